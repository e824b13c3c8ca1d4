// Entities, branches, their activities, the company classes of a new entity, the scope of the
// entity and branch choice and the activation of the chosen pair, on a full company database.

#include "companies/clasesempresa.h"
#include "foundation/kzstring.h"
#include "platform/db/query.h"
#include "tests/companies/entidades_prueba.h"
#include "tests/support/msjguion.h"

namespace {

// Opens a query the caller has prepared and returns one column as text, in the query's order. It
// opens the query anew on each call, so two columns can be read from the same prepared query.
QStringList idsDe(platform::Query &q, const char *campo)
{
    QStringList r;
    q.open();
    for (q.first(); !q.eof(); q.next())
        r << q.fieldByName(QLatin1String(campo)).asString();
    return r;
}

} // namespace

// The classes of a new entity are written once, from the initial list. Entity 7 already has one
// active class, which shows that such an entity is left as it is and not completed to 19.
TEST_F(EntidadesTest, ClassesOfANewEntityAreWrittenOnce)
{
    // Cut to 32 bits this id would be 3329505599, the entity that must have no classes at the end.
    const qint64 entidad = 30712345671999; // past 32 bits
    exec("INSERT INTO Empresas_Clases (Tipo, Id_Entidad, Nombre, Orden, Activo) VALUES "
         "('C', 7, 'Cliente', 2, TRUE)");
    MsjGuion guion;
    InicializarClasesEmpresa(entidad);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = %1")
                           .arg(entidad)),
        19);
    // The rows as written, in order.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Tipo, Nombre, IFNULL(NombrePlural, '?'), EsSistema, "
                                      "Orden, Activo FROM Empresas_Clases WHERE Id_Entidad = %1 "
                                      "ORDER BY Orden")
                           .arg(entidad)));
    // The rows are compared with the list they were written from. It has to be in rising Orden
    // itself, because the query returns the rows in that order.
    const auto &clases = ClasesEmpresaIniciales();
    ASSERT_EQ(clases.size(), 19u);
    for (const TRClaseEmpresaInicial &c : clases) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString(c.Tipo));
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.Nombre));
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.NombrePlural));
        // EsSistema holds a text, not a flag: "All" marks the two system classes, "*" and "A".
        EXPECT_EQ(q.value(3).toString() == QLatin1String("All"),
            c.Tipo == QLatin1Char('*') || c.Tipo == QLatin1Char('A'))
            << c.Nombre;
        EXPECT_EQ(q.value(4).toInt(), c.Orden);
        // "*" is the one class written as inactive, which leaves 18 active ones out of the 19.
        EXPECT_EQ(q.value(5).toBool(), c.Tipo != QLatin1Char('*')) << c.Nombre;
    }
    // Already with active classes: nothing more, for it or for the other entity.
    InicializarClasesEmpresa(entidad);
    InicializarClasesEmpresa(7);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = %1")
                           .arg(entidad)),
        19);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = 7"), 1);
    // The 32-bit cut of the id is another entity and got nothing.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = %1")
                           .arg(entidad % 4294967296LL)),
        0);
    EXPECT_TRUE(guion.pedidos().empty());
}

// Follows an entity from insert to update. The id is built from the digits of its CUIT, and the
// texts, dates and logo are checked by loading the row again.
TEST_F(EntidadesTest, NewEntityTakesItsIdFromItsCuit)
{
    // The CUIT must be a valid one, or the insert could fail for a reason this test is not about.
    ASSERT_TRUE(ValidarCUIT(QStringLiteral("30712345671")));
    MsjGuion guion;
    TREntidad e;
    e.RazonSocial = QStringLiteral("Peña's Hnos SA");
    e.NroCUIT = QStringLiteral("30-71234567-1");
    e.CodigoProvincia = 3;
    e.Direccion = QStringLiteral("Ituzaingó 45");
    e.FechaInicAct = CodificarFecha(2020, 2, 29);
    const qint64 id = InsertarEntidad(e);
    ASSERT_NE(id, 0);
    // The new id comes back twice, as the result and in the record.
    EXPECT_EQ(e.IdEntidad, id);
    EXPECT_TRUE(QString::number(id).startsWith(QLatin1String("30712345671"))) << id;
    // The 11 digits of the CUIT are followed by three more, which leave room for several entities
    // with the same CUIT.
    EXPECT_EQ(QString::number(id).size(), 14);
    // A second entity of the same CUIT gets an id of its own.
    TREntidad otra = e;
    // otra is a copy that still carries the first id. The insert must give it a new one and not
    // reuse what the record holds.
    const qint64 id2 = InsertarEntidad(otra);
    ASSERT_NE(id2, 0);
    EXPECT_NE(id2, id);

    TREntidad leida;
    ASSERT_TRUE(CargarEntidad(id, leida));
    EXPECT_EQ(leida.NroCUIT, QStringLiteral("30712345671")); // digits only
    // The VAT condition was not set in the record, so 2 is its default.
    EXPECT_EQ(leida.CodCondIVA, 2);
    EXPECT_EQ(leida.Direccion, QStringLiteral("Ituzaingó 45"));
    // Quotes are written as the system writes every text, never into the SQL.
    EXPECT_EQ(leida.RazonSocial, QStringLiteral("Peña´s Hnos SA"));
    EXPECT_EQ(leida.FechaInicAct, CodificarFecha(2020, 2, 29));
    EXPECT_FALSE(EsFechaVacia(leida.FechaAlta)); // the server's time of the insert
    EXPECT_EQ(CantidadEntidades(), 2);
    EXPECT_TRUE(guion.pedidos().empty());

    leida.RazonSocial = QStringLiteral("Otro nombre");
    // The length is given because the bytes include a zero: without it the array would end after
    // three bytes. All 8 must come back from the database.
    leida.Logo = QByteArray("\xff\xd8\xff\x00jpeg", 8);
    leida.FechaInicAct = 0; // no date: stored as NULL
    ASSERT_TRUE(ActualizarEntidad(leida));
    TREntidad otraVez;
    ASSERT_TRUE(CargarEntidad(id, otraVez));
    EXPECT_EQ(otraVez.RazonSocial, QStringLiteral("Otro nombre"));
    EXPECT_EQ(otraVez.FechaInicAct, 0);
    EXPECT_EQ(otraVez.Logo, leida.Logo);
}

// Each refusal must return 0, show exactly one message and write no row.
TEST_F(EntidadesTest, EntityWithoutNameOrCuitIsRefused)
{
    struct Caso
    {
        const char *razon;
        const char *cuit;
        const char *mensaje;
    };
    // Blanks alone do not count as a name, and "--" has no digits left once its hyphens are
    // removed, so both are refused like an empty text.
    const Caso casos[] = {
        { "", "20111111112", "Debe especificar una Razon Social." },
        { "   ", "20111111112", "Debe especificar una Razon Social." },
        { "Nombre", "", "Debe especificar un CUIT." },
        { "Nombre", "--", "Debe especificar un CUIT." },
    };
    for (const Caso &c : casos) {
        // A new script for each case, so the count of one message belongs to that case alone.
        MsjGuion guion;
        TREntidad e;
        e.RazonSocial = QString::fromUtf8(c.razon);
        e.NroCUIT = QString::fromUtf8(c.cuit);
        EXPECT_EQ(InsertarEntidad(e), 0) << c.razon << "/" << c.cuit;
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Entidades"), 0);
}

// A new branch copies name and address from its entity. The address is made longer than the
// branch's column to show that it is cut, not refused.
TEST_F(EntidadesTest, NewBranchStartsWithTheEntityData)
{
    dosEntidades();
    exec("UPDATE Entidades SET Direccion = 'Una dirección bastante larga que no cabe en 30', "
         "Localidad = 'Rosario', CodPostal = '2000', CodigoProvincia = 12 WHERE Id_Entidad = "
         "20111111112001");
    MsjGuion guion;
    const qint32 id = CrearSucursalEntidad(kUno);
    // The branches set up by dosEntidades go up to id 5, so a new one must come after them.
    ASSERT_GT(id, 5);
    TRSucursal s;
    ASSERT_TRUE(CargarSucursal(id, s));
    EXPECT_EQ(s.IdEntidad, kUno);
    EXPECT_EQ(s.Nombre, QStringLiteral("Uno SA"));
    EXPECT_EQ(s.TituloPantalla, QStringLiteral("Uno SA"));
    EXPECT_EQ(s.Localidad, QStringLiteral("Rosario"));
    EXPECT_EQ(s.CodPostal, QStringLiteral("2000"));
    EXPECT_EQ(s.CodigoProvincia, 12);
    // The cut counts characters: ó is one of them and the final q is the 30th.
    EXPECT_EQ(s.Direccion, QStringLiteral("Una dirección bastante larga q")); // the column's 30
    // A branch without a code (NULL) still shows its name in the choice list.
    platform::Query lista(DtMod->MyConnection);
    PrepararSucursalesEleccion(lista, AlcanceTotal(), kUno);
    // With a code the name is shown as "N - Norte". Joining a NULL code in SQL would make the
    // whole text NULL, so the new branch has to fall back to its bare name.
    EXPECT_EQ(idsDe(lista, "Nombre"),
        (QStringList {
            QStringLiteral("Central"), QStringLiteral("N - Norte"), QStringLiteral("Uno SA") }));

    s.CodSucursal = QStringLiteral("S1");
    s.Titulo1 = QStringLiteral("Primer título");
    s.LineaEspecial2 = QStringLiteral("Línea");
    ASSERT_TRUE(ActualizarSucursal(s));
    TRSucursal leida;
    ASSERT_TRUE(CargarSucursal(id, leida));
    EXPECT_EQ(leida.CodSucursal, QStringLiteral("S1"));
    EXPECT_EQ(leida.Titulo1, QStringLiteral("Primer título"));
    EXPECT_EQ(leida.LineaEspecial2, QStringLiteral("Línea"));
    EXPECT_TRUE(guion.pedidos().empty());

    // No branch for an entity that is not there.
    EXPECT_EQ(CrearSucursalEntidad(123), 0);
}

// Takes the last id the column can hold, 127, so that the next branch would need 128. The creation
// must fail with an error message and without writing a row.
TEST_F(EntidadesTest, BranchIdsEndAtTheColumnLimit)
{
    dosEntidades();
    exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (127, 30712345671002, "
         "'Última')");
    MsjGuion guion;
    EXPECT_EQ(CrearSucursalEntidad(kDos), 0);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("No se pudo crear la Sucursal")));
    // The five branches of the setup and the one inserted here; the failed attempt added none.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Sucursales"), 6);
}

// An activity is identified by entity and code together, and removing it marks the row instead of
// deleting it.
TEST_F(EntidadesTest, ActivitiesAreAssignedOnceAndMarkedDeleted)
{
    dosEntidades();
    MsjGuion guion;
    ASSERT_TRUE(
        AsignarActividadEntidad(kUno, 620100, QStringLiteral("Servicios de 'consultores'")));
    // Refused although the description is different, because the description is not part of what
    // makes an assignment unique.
    EXPECT_FALSE(AsignarActividadEntidad(kUno, 620100, QStringLiteral("otra vez")));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("La Actividad ya se encuentra asignada."));
    // The same code for another entity is another assignment.
    EXPECT_TRUE(AsignarActividadEntidad(kDos, 620100, QStringLiteral("x")));
    // The single quotes are stored as typed here, unlike those in an entity's name, which are
    // replaced.
    EXPECT_EQ(valor("SELECT DescActividad FROM Entidades_Actividades WHERE Id_Entidad = "
                    "20111111112001")
                  .toString(),
        QStringLiteral("Servicios de 'consultores'"));

    // The removal works by the row's own id, not by entity and code. kUno has a single row at this
    // point, so the query gives one value.
    const qint64 fila = cantidad(
        "SELECT Id_EntActividades FROM Entidades_Actividades WHERE Id_Entidad = 20111111112001");
    // The row stays in the table with state 22, and the duplicate check must pass over it for the
    // same code to be assigned again.
    ASSERT_TRUE(QuitarActividadEntidad(fila));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT Estado FROM Entidades_Actividades WHERE "
                                      "Id_EntActividades = %1")
                           .arg(fila)),
        22);
    // Once deleted it may be assigned again.
    EXPECT_TRUE(AsignarActividadEntidad(kUno, 620100, QStringLiteral("de nuevo")));
}

// The same three lists are prepared for four kinds of user. Links narrow the choice, while having
// none, or being a supervisor, leaves every live entity and branch on offer.
TEST_F(EntidadesTest, ChoiceOffersTheUsersLinksOrEverything)
{
    dosEntidades();
    const qint32 conTodo = iniciarSesion(QStringLiteral("todo")); // linked to every live one
    exec("INSERT INTO Usuarios (Usuario, Nombre, Id_Perfil, Estado) VALUES ('nadie', 'n', 20, "
         "20), ('solouno', 's', 20, 20)");
    const qint32 sinVinculos
        = qint32(cantidad("SELECT Id_Usuario FROM Usuarios WHERE Usuario = 'nadie'"));
    const qint32 soloUno
        = qint32(cantidad("SELECT Id_Usuario FROM Usuarios WHERE Usuario = 'solouno'"));
    // This user gets one link that counts, to kDos, and others that must not widen his list of
    // entities: a deleted entity and, below, a link that is itself marked deleted.
    ASSERT_TRUE(InsertarUsuarioEntidad(soloUno, kDos));
    ASSERT_TRUE(InsertarUsuarioEntidad(soloUno, 20333333334003)); // deleted entity
    ASSERT_TRUE(InsertarUsuarioSucursal(soloUno, 3));
    ASSERT_TRUE(InsertarUsuarioSucursal(soloUno, 1)); // another entity's branch
    // A deleted link does not count.
    ASSERT_TRUE(InsertarUsuarioEntidad(soloUno, kUno));
    ASSERT_TRUE(SetEstadoUsuarioEntidad(soloUno, false, 22, kUno));

    struct Caso
    {
        const char *quien;
        qint32 usuario;
        bool supervisor;
        const char *entidades;
        const char *sucursalesUno;
        const char *sucursalesDos;
    };
    // Entity and branch links work separately. The last user is not offered kUno among the
    // entities, yet asking for its branches gives 1, which he is linked to, and not 2. As
    // supervisor the same user gets everything live.
    const Caso casos[] = {
        { "linked to all", conTodo, false, "20111111112001,30712345671002", "1,2", "3" },
        { "no links", sinVinculos, false, "20111111112001,30712345671002", "1,2", "3" },
        { "supervisor", soloUno, true, "20111111112001,30712345671002", "1,2", "3" },
        { "links to one", soloUno, false, "30712345671002", "1", "3" },
    };
    for (const Caso &c : casos) {
        // The role and the user id have to be in place before the scope is taken on the lines
        // below, because it is worked out from the current user.
        supervisor(c.supervisor);
        UsuarioActual.IdUsuario = c.usuario;
        const TAlcanceEleccion a = AlcanceEleccionUsuario();
        platform::Query q(DtMod->MyConnection);
        PrepararEntidadesEleccion(q, a);
        EXPECT_EQ(idsDe(q, "Id_Entidad").join(u','), QString::fromLatin1(c.entidades)) << c.quien;
        PrepararSucursalesEleccion(q, a, kUno);
        EXPECT_EQ(idsDe(q, "Id_Sucursal").join(u','), QString::fromLatin1(c.sucursalesUno))
            << c.quien;
        PrepararSucursalesEleccion(q, a, kDos);
        EXPECT_EQ(idsDe(q, "Id_Sucursal").join(u','), QString::fromLatin1(c.sucursalesDos))
            << c.quien;
    }
    // The branch names of the lists.
    supervisor(true);
    platform::Query q(DtMod->MyConnection);
    PrepararSucursalesEleccion(q, AlcanceEleccionUsuario(), kUno);
    EXPECT_EQ(idsDe(q, "Nombre").join(u'|'), QStringLiteral("Central|N - Norte"));
    EXPECT_EQ(
        idsDe(q, "LocProv").join(u'|'), QStringLiteral("Rosario, Sarmiento 1|Rosario, Oroño 2"));

    // A user-typed id never reaches the SQL as text.
    PrepararEntidadesEleccion(q, AlcanceEleccionUsuario(), kDos);
    // The third argument narrows the list to one entity, here kDos, even for a supervisor.
    EXPECT_EQ(idsDe(q, "Id_Entidad"), QStringList { QStringLiteral("30712345671002") });
}

// The cases run in order on one session: after the two valid pairs the current one is kDos with
// branch 3, and each refused pair must leave it there.
TEST_F(EntidadesTest, ActivationMakesThePairCurrent)
{
    dosEntidades();
    MsjGuion guion;
    struct Caso
    {
        qint64 entidad;
        qint32 sucursal;
        bool ok;
    };
    const Caso casos[] = {
        { kUno, 2, true },
        { kDos, 3, true },
        { kUno, 3, false }, // a branch of another entity
        { kUno, 5, false }, // a deleted branch
        { 999, 1, false }, // no such entity
        { kUno, 0, false },
    };
    for (const Caso &c : casos) {
        // Taken before each call, so a refusal is compared with the pair that was really active at
        // that moment.
        const qint64 antesE = GetIdEntidad();
        const int antesS = GetIdSucursal();
        EXPECT_EQ(ActivarEntidadSucursal(c.entidad, c.sucursal), c.ok)
            << c.entidad << "/" << c.sucursal;
        if (c.ok) {
            EXPECT_EQ(GetIdEntidad(), c.entidad);
            EXPECT_EQ(GetIdSucursal(), c.sucursal);
            // Activating an entity also gives it its classes: 18 active ones, as "*" is written
            // inactive.
            EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_Clases WHERE "
                                              "Id_Entidad = %1 AND Activo")
                                   .arg(c.entidad)),
                18);
        } else {
            // A refused pair leaves the session where it was.
            EXPECT_EQ(GetIdEntidad(), antesE);
            EXPECT_EQ(GetIdSucursal(), antesS);
        }
    }
    EXPECT_TRUE(guion.pedidos().empty());

    UsuarioActual.IdUsuario = 0;
    supervisor(true);
    // The check covers the pair and not each id alone. Branch 3 exists but belongs to kDos, so it
    // is refused with kUno, and the deleted entity is refused even to a supervisor.
    EXPECT_TRUE(EntidadSucursalElegibles(AlcanceEleccionUsuario(), kUno, 1));
    EXPECT_FALSE(EntidadSucursalElegibles(AlcanceEleccionUsuario(), kUno, 3));
    EXPECT_FALSE(EntidadSucursalElegibles(AlcanceEleccionUsuario(), 20333333334003, 4));
}
