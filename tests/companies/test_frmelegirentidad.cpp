// The entity and branch choice driven as a user would, offscreen, on a full company database:
// the first entity and branch of an empty database, the lists each kind of user is offered, the
// silent paths, remembered ids and the plain picker.

#include "companies/frmelegirentidad.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/companies/entidades_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;
using dialogos::Escribir;

// Clicks a row of a grid as the user does.
void clicFila(platform::DataGrid *g, int fila)
{
    // visualRect() answers in viewport coordinates, which is why the click goes to viewport() and
    // not to the grid itself. The form has to be on screen and the grid filled by then, or the
    // rectangle is empty and the click selects nothing.
    const QRect r = g->visualRect(g->model()->index(fila, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Adds to the shared fixture a way to become a brand-new user without passing through the log-in,
// and a count of the link rows a user holds.
class FrmElegirEntidadTest : public EntidadesTest
{
protected:
    // Inserts the user and makes them the current one by filling UsuarioActual directly. The id is
    // read back by name, so a name should be used only once within a test.
    qint32 usuarioSinVinculos(const char *nombre)
    {
        exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Nombre, Id_Perfil, Estado) VALUES "
                            "('%1', '%1', 20, 20)")
                 .arg(QLatin1String(nombre)));
        const qint32 id
            = qint32(cantidad(QStringLiteral("SELECT Id_Usuario FROM Usuarios WHERE Usuario = '%1'")
                                  .arg(QLatin1String(nombre))));
        // Starting from a blank record keeps anything of the previous user, such as the one of an
        // earlier loop case, from leaking into this one.
        UsuarioActual = TRUsuario();
        UsuarioActual.IdUsuario = id;
        UsuarioActual.Usuario = QString::fromLatin1(nombre);
        return id;
    }
    // Only rows in state 20 count. The table passed in must have both an Id_Usuario and an Estado
    // column.
    qint64 vinculos(const char *tabla, qint32 usuario)
    {
        return cantidad(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Usuario = %2 AND Estado = 20")
                .arg(QLatin1String(tabla))
                .arg(usuario));
    }
};

} // namespace

// Each AlMostrarse callback is registered before the step that opens its form, because a modal
// call does not return until its form closes. The nesting therefore follows the order of the
// forms: entity, branch (cancelled), branch again, choice.
TEST_F(FrmElegirEntidadTest, FirstEntityAndBranchOfAnEmptyDatabase)
{
    const qint32 admin = iniciarSesion(QStringLiteral("admin")); // no entity yet: no links
    MsjGuion guion;
    // The counter and the flag prove that the callbacks ran. Expectations inside a callback that
    // never fires would otherwise pass unnoticed.
    int formsSucursal = 0;
    bool eleccionMostrada = false;

    AlMostrarse<TFrmEntidadesABM>([&](TFrmEntidadesABM *f) {
        // A new entity at once, even for a user who may not add more.
        EXPECT_EQ(f->Modo(), TFrmEntidadesABM::TModo::Nueva);
        EXPECT_FALSE(f->BtnNueva->isVisible());
        EXPECT_TRUE(f->EdRazonSocial->isEnabled());
        EXPECT_TRUE(f->EdCUIT->isEnabled());

        // Nothing typed: refused, the form stays.
        QTest::keyClick(f, Qt::Key_F2);
        // F2 is the accept key, and an accepted form would already be hidden here. The refusal
        // also leaves the first of the two messages compared further down.
        EXPECT_TRUE(f->isVisible());

        // The typed text begins with a lower-case ñ, so the capital expected below also covers a
        // letter outside ASCII.
        Completar(f->EdRazonSocial, QStringLiteral("ñandú srl"));
        // The trade name follows the legal name.
        EXPECT_EQ(f->EdRazonSocial->text(), QStringLiteral("Ñandú srl"));
        EXPECT_EQ(f->EdNombreFantasia->text(), QStringLiteral("Ñandú srl"));
        // The digit follows from the weights 5,4,3,2,7,6,5,4,3,2 over 3071234567: the sum is 142,
        // 142 mod 11 is 10, and 11 - 10 = 1. So 9 is refused with a message and 1 is accepted on
        // the next line.
        Completar(f->EdCUIT, QStringLiteral("30-71234567-9")); // wrong check digit
        Completar(f->EdCUIT, QStringLiteral("30-71234567-1"));
        Completar(f->EdDireccion, QStringLiteral("Ruta 9 km 5"));
        Completar(f->EdLocalidad, QStringLiteral("Funes"));

        // Has to be in place before the F2 that ends the entity callback, since the branch form
        // follows from that key.
        AlMostrarse<TFrmSucursalesABM>([&](TFrmSucursalesABM *s) {
            ++formsSucursal;
            // Created at once with the entity's data, ready to be completed.
            EXPECT_EQ(s->EdNombre->text(), QStringLiteral("Ñandú srl"));
            EXPECT_EQ(s->EdLocalidad->text(), QStringLiteral("Funes"));
            EXPECT_TRUE(s->EdTitulo1->isEnabled());
            // Cancelled: the form comes back until it is accepted.
            AlMostrarse<TFrmSucursalesABM>([&](TFrmSucursalesABM *s2) {
                ++formsSucursal;
                EXPECT_FALSE(s2->EdTitulo1->isEnabled()); // the branch exists: view mode
                // In view mode the title cannot be typed, so editing is switched on first.
                QTest::mouseClick(s2->BtnEdita, Qt::LeftButton);
                Completar(s2->EdTitulo1, QStringLiteral("Casa Central"));
                AlMostrarse<TFrmEntidadesSucursales>([&](TFrmEntidadesSucursales *e) {
                    eleccionMostrada = true;
                    EXPECT_FALSE(e->DBGridEntidades->isVisible()); // one entity
                    EXPECT_EQ(e->CantidadSucursales(), 1);
                    EXPECT_EQ(e->JvlblNomSistema->text(), QStringLiteral("Ñandú srl"));
                    // No row is clicked before accepting: with a single entity and a single
                    // branch, the form already stands on them.
                    QTest::keyClick(e, Qt::Key_F2);
                });
                QTest::keyClick(s2, Qt::Key_F2);
            });
            // Cancelling does not remove the branch, which was stored when the form first opened.
            // The count of one row in Sucursales further down confirms that the second showing
            // reused it.
            QTest::mouseClick(s->BtnCancelar, Qt::LeftButton);
        });
        // This key sets the whole chain above in motion, so nothing may be registered after it.
        QTest::keyClick(f, Qt::Key_F2);
    });

    ASSERT_TRUE(ElegirEntidadSucursalActiva());
    EXPECT_EQ(formsSucursal, 2);
    EXPECT_TRUE(eleccionMostrada);
    // The whole list is compared, in order. It thus also shows that the valid number, the
    // cancelled branch form and the final choice raised no message of their own.
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Debe especificar una Razon Social."),
            QStringLiteral("El Nro de C.U.I.T. no es válido.") }));

    const qint64 entidad = GetIdEntidad();
    // The id is the eleven CUIT digits followed by more digits, as in 20333333334003 used by later
    // tests. Only the prefix is checked, so the test does not depend on the suffix.
    EXPECT_TRUE(QString::number(entidad).startsWith(QLatin1String("30712345671"))) << entidad;
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Entidades"), 1);
    // The number was typed with hyphens but is stored as bare digits.
    EXPECT_EQ(valor("SELECT NroCUIT FROM Entidades").toString(), QStringLiteral("30712345671"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Sucursales"), 1);
    EXPECT_EQ(GetIdSucursal(), cantidad("SELECT Id_Sucursal FROM Sucursales"));
    EXPECT_EQ(valor("SELECT Titulo1 FROM Sucursales").toString(), QStringLiteral("Casa Central"));
    // Creating the entity also fills Empresas_Clases with rows carrying its id; nothing in this
    // test inserts them.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_Clases WHERE Id_Entidad = %1")
                           .arg(entidad)),
        19);
    // The first choice became the user's links: the next log-in goes straight in.
    EXPECT_EQ(vinculos("UsuariosSucursales", admin), 1);
    EXPECT_EQ(vinculos("UsuariosEntidades", admin), 1);
    // Drops the two messages of the first choice, so that the empty list expected below speaks for
    // the second call alone.
    guion.limpiar();
    ASSERT_TRUE(ElegirEntidadSucursalActiva());
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(GetIdEntidad(), entidad);
}

// A name is typed before Escape so that there is something to lose: neither the half-filled entity
// nor an active id may remain.
TEST_F(FrmElegirEntidadTest, GivingUpTheFirstEntityEndsTheChoice)
{
    iniciarSesion(QStringLiteral("admin"));
    MsjGuion guion;
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        Completar(f->EdRazonSocial, QStringLiteral("A medias"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_FALSE(ElegirEntidadSucursalActiva());
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Entidades"), 0);
    EXPECT_EQ(GetIdEntidad(), 0);
}

// The start of a fresh installation: one entity and one branch typed into the database by hand,
// the first administrator created at the log-in (before or after them) and several log-ins.
// The one entity is listed once, the choice is asked at most once and no log-in adds link rows;
// the same entity and branch linked twice change none of that.
TEST_F(FrmElegirEntidadTest, FirstAdministratorGetsItsOneEntityOnceAtEveryLogIn)
{
    struct Caso
    {
        const char *que;
        bool adminAntes; // created on the empty database, so without links
        // Adds a second link row for the same pair on top of the one the administrator already
        // has.
        bool vinculosRepetidos;
        // Whether the choice form is expected at the first log-in; at the second and third it
        // never is.
        bool eleccionPrimerIngreso;
    };
    // An administrator created once the entity exists is linked to it from the start and is not
    // asked. One created earlier has no links, so the first log-in asks and the answer becomes the
    // link.
    const Caso casos[] = {
        { "admin created with the entity there", false, false, false },
        { "admin created before the entity", true, false, true },
        { "the same entity and branch linked twice", false, true, false },
    };
    // Without supervisor rights the lists are narrowed to the user's links, which the
    // FiltraEntidades() check at the end relies on.
    supervisor(false);
    // Supplies the initial administrator's password and puts the previous provider back in the
    // destructor. That way a failed ASSERT, which returns from the test at once, does not leave
    // this provider set for other tests.
    struct PassAdmin
    {
        std::function<QString()> previa
            = FijarPassAdminInicial([] { return QStringLiteral("admin"); });
        ~PassAdmin() { FijarPassAdminInicial(previa); }
    } passAdmin;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Link tables are emptied before users, branches and entities, and branches before
        // entities, so no step leaves a row pointing to one already deleted.
        for (const char *tabla :
            { "UsuariosSucursales", "UsuariosEntidades", "Usuarios", "Sucursales", "Entidades" })
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        // The row of the previous case's user has just been deleted, so the session must forget it
        // too.
        LimpiarRegistroUsuario(UsuarioActual);
        if (c.adminAntes)
            CrearUsuarioAdminInicial();
        // Id_Entidad is not given here; the test reads it back below instead of assuming a value.
        exec("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('30712345671', 'Unica SA')");
        exec("INSERT INTO Sucursales (Id_Entidad, Nombre) "
             "SELECT Id_Entidad, 'Central' FROM Entidades");
        if (!c.adminAntes)
            CrearUsuarioAdminInicial();
        // Each table holds exactly one row at this point, so these queries need no WHERE;
        // cantidad() serves here to read an id, not to count.
        const qint64 entidad = cantidad("SELECT Id_Entidad FROM Entidades");
        const qint32 sucursal = qint32(cantidad("SELECT Id_Sucursal FROM Sucursales"));
        const qint32 admin = qint32(cantidad("SELECT Id_Usuario FROM Usuarios"));
        ASSERT_GT(admin, 0);
        if (c.vinculosRepetidos) {
            // As the user properties form writes them when the same pair is added again.
            ASSERT_TRUE(InsertarUsuarioEntidad(admin, entidad));
            ASSERT_TRUE(InsertarUsuarioSucursal(admin, sucursal));
        }
        // The link made for the administrator, plus the repeated one where the case adds it: 1 + 1
        // = 2, otherwise 1.
        const qint64 filasAntes = c.vinculosRepetidos ? 2 : 1;

        // The first round may ask and store the answer. The second and third must find the links
        // and go in without asking or adding rows.
        for (int ingreso = 1; ingreso <= 3; ++ingreso) {
            SCOPED_TRACE(ingreso);
            TRUsuario tipeado;
            tipeado.Usuario = QStringLiteral("admin");
            tipeado.PassW = QStringLiteral("admin");
            MsjGuion guion;
            ASSERT_TRUE(ValidarLoginUsuario(tipeado, true));
            ASSERT_EQ(UsuarioActual.IdUsuario, admin);

            // A polling timer is used instead of AlMostrarse because here the form may rightly not
            // appear at all, and because a second showing in the same log-in has to be counted.
            // The timer keeps firing inside the modal form's own event loop.
            int mostrado = 0;
            QTimer sondeo;
            sondeo.setInterval(5);
            QObject::connect(&sondeo, &QTimer::timeout, [&] {
                auto *f
                    = qobject_cast<TFrmEntidadesSucursales *>(QApplication::activeModalWidget());
                // Most ticks may find no modal widget or one of another class; the cast then gives
                // null and the tick is skipped.
                if (!f || !f->isVisible())
                    return;
                ++mostrado;
                EXPECT_EQ(f->CantidadEntidades(), 1);
                // The rows of the model are checked besides the form's own count, so a repeated
                // link cannot show up as a second line in the grid.
                EXPECT_EQ(f->DBGridEntidades->model()->rowCount(), 1);
                EXPECT_FALSE(f->DBGridEntidades->isVisible());
                EXPECT_EQ(f->CantidadSucursales(), 1);
                QTest::keyClick(f, Qt::Key_F2);
            });
            sondeo.start();
            ASSERT_TRUE(ElegirEntidadSucursalActiva());
            sondeo.stop();
            // The condition groups as (first log-in and expected) ? 1 : 0. For the administrator
            // created before the entity the three rounds give 1, 0, 0; for the other two cases 0,
            // 0, 0.
            EXPECT_EQ(mostrado, ingreso == 1 && c.eleccionPrimerIngreso ? 1 : 0);
            EXPECT_TRUE(guion.pedidos().empty());
            EXPECT_EQ(GetIdEntidad(), entidad);
            EXPECT_EQ(GetIdSucursal(), sucursal);
            // The links stay as they were after the first choice.
            EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosEntidades"), filasAntes);
            EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosSucursales"), filasAntes);
            // These count distinct entities and branches, not link rows: with the pair linked
            // twice there are 2 rows, yet the answer stays 1.
            EXPECT_EQ(CantidadEntidadesUsuario(admin), 1);
            EXPECT_EQ(CantidadSucursalesUsuario(admin), 1);
        }

        // Only what the user is offered is listed, each entity and branch once.
        const TAlcanceEleccion alcance = AlcanceEleccionUsuario();
        EXPECT_TRUE(alcance.FiltraEntidades());
        platform::Query ent(DtMod->MyConnection);
        // The helper only prepares the query for the given scope; opening it is left to the
        // caller.
        PrepararEntidadesEleccion(ent, alcance);
        ent.open();
        EXPECT_EQ(ent.recordCount(), 1);
        platform::Query suc(DtMod->MyConnection);
        PrepararSucursalesEleccion(suc, alcance, entidad);
        suc.open();
        EXPECT_EQ(suc.recordCount(), 1);
    }
}

TEST_F(FrmElegirEntidadTest, ChoiceListsFollowTheUser)
{
    // The later expectations rest on this data: kUno has branches 1 and 2, kDos has branch 3, and
    // kUno is listed first.
    dosEntidades();
    struct Caso
    {
        const char *quien;
        bool supervisor;
        int entidadesListadas;
        int filaEntidad; // row clicked in the entity grid
        int filaSucursal; // row clicked in the branch grid
        qint64 entidad;
        qint32 sucursal;
    };
    // Traced through the grids: row 1 then row 0 gives kDos and branch 3; row 0 then row 1 gives
    // kUno and branch 2; row 0 twice gives kUno and branch 1.
    const Caso casos[] = {
        { "supervisor", true, 2, 1, 0, kDos, 3 },
        { "linked to all", false, 2, 0, 1, kUno, 2 },
        { "no links", false, 2, 0, 0, kUno, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.quien);
        supervisor(c.supervisor);
        qint32 usuario = 0;
        // The label also selects how the user is made, here and at the end of the loop, so
        // rewording it in the table changes what the case tests.
        if (QLatin1String(c.quien) == QLatin1String("linked to all"))
            usuario = iniciarSesion(QStringLiteral("todo"));
        else
            usuario = usuarioSinVinculos(c.supervisor ? "super" : "nuevo");
        MsjGuion guion;
        bool mostrado = false;
        AlMostrarse<TFrmEntidadesSucursales>([&](TFrmEntidadesSucursales *f) {
            mostrado = true;
            EXPECT_TRUE(f->DBGridEntidades->isVisible());
            EXPECT_EQ(f->CantidadEntidades(), c.entidadesListadas);
            // The entity is clicked first because the branch grid lists the branches of the
            // current entity; in the other order the branch row would belong to another list.
            clicFila(f->DBGridEntidades, c.filaEntidad);
            clicFila(f->DBGridSucursales, c.filaSucursal);
            QTest::keyClick(f, Qt::Key_F2);
        });
        ASSERT_TRUE(ElegirEntidadSucursalActiva());
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(GetIdEntidad(), c.entidad);
        EXPECT_EQ(GetIdSucursal(), c.sucursal);
        EXPECT_TRUE(guion.pedidos().empty());
        // Two entities were offered, but only the chosen pair is stored as the user's links.
        if (QLatin1String(c.quien) == QLatin1String("no links")) {
            EXPECT_EQ(vinculos("UsuariosEntidades", usuario), 1);
            EXPECT_EQ(vinculos("UsuariosSucursales", usuario), 1);
        }
    }
}

TEST_F(FrmElegirEntidadTest, LinkedUsersGoStraightInOrAreStopped)
{
    dosEntidades();
    struct Caso
    {
        const char *quien;
        qint64 entidadVinculada; // 0: none
        qint32 sucursalVinculada; // 0: none
        bool ok;
        const char *mensaje;
    };
    // A branch link alone does not bring its entity with it, and a link to a deleted entity counts
    // as none. In the third case branch 1 belongs to kUno while the user is linked to kDos, so the
    // choice fails without a message.
    const Caso casos[] = {
        { "one entity, one branch", kDos, 3, true, nullptr },
        { "only a branch, among two entities", 0, 3, false, "Usuario sin Entidades asignadas." },
        { "one entity, a branch of another", kDos, 1, false, nullptr },
        { "a deleted entity", 20333333334003, 4, false, "Usuario sin Entidades asignadas." },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.quien);
        // Gives u1 to u4, a different name per case, because usuarioSinVinculos finds the new id
        // by name.
        const QByteArray nombre = "u" + QByteArray::number(++n);
        const qint32 u = usuarioSinVinculos(nombre.constData());
        if (c.entidadVinculada) {
            ASSERT_TRUE(InsertarUsuarioEntidad(u, c.entidadVinculada));
        }
        if (c.sucursalVinculada) {
            ASSERT_TRUE(InsertarUsuarioSucursal(u, c.sucursalVinculada));
        }
        MsjGuion guion;
        // Read just before the call, so a refusal is compared with whatever the session holds,
        // including an entity left active by an earlier case.
        const qint64 antes = GetIdEntidad();
        // No form shows in any of these.
        EXPECT_EQ(ElegirEntidadSucursalActiva(), c.ok);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // A null text means that no message at all is expected, whether the choice succeeds or
        // fails.
        if (c.mensaje)
            EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(c.mensaje) });
        else
            EXPECT_TRUE(guion.pedidos().empty());
        if (c.ok) {
            EXPECT_EQ(GetIdEntidad(), c.entidadVinculada);
            EXPECT_EQ(GetIdSucursal(), c.sucursalVinculada);
        } else {
            EXPECT_EQ(GetIdEntidad(), antes);
        }
    }
}

TEST_F(FrmElegirEntidadTest, RememberedIdsMissingLeadToTheChoice)
{
    dosEntidades();
    supervisor(true);
    MsjGuion guion;
    // Both there: activated without a form.
    ASSERT_TRUE(RestablecerEntidadSucursal(kDos, 3));
    EXPECT_EQ(GetIdEntidad(), kDos);
    EXPECT_EQ(GetIdSucursal(), 3);

    struct Caso
    {
        const char *que;
        qint64 entidad;
        qint32 sucursal;
    };
    // In the third case both ids exist, but branch 3 belongs to kDos. Checking each id by itself
    // would accept it; the pair has to match.
    const Caso casos[] = {
        { "no such entity", 99999999999001, 3 },
        { "no such branch", kUno, 77 },
        { "branch of another entity", kUno, 3 },
        { "deleted entity", 20333333334003, 4 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        bool mostrado = false;
        AlMostrarse<TFrmEntidadesSucursales>([&](TFrmEntidadesSucursales *f) {
            mostrado = true;
            clicFila(f->DBGridEntidades, 0);
            clicFila(f->DBGridSucursales, 1);
            QTest::keyClick(f, Qt::Key_F2);
        });
        ASSERT_TRUE(RestablecerEntidadSucursal(c.entidad, c.sucursal));
        // After the first round kUno and branch 2 are already active, so from then on the ids
        // alone would not show that the user was asked again; this flag does.
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(GetIdEntidad(), kUno);
        EXPECT_EQ(GetIdSucursal(), 2);
    }
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmElegirEntidadTest, PickerWritesBackWithoutActivating)
{
    dosEntidades();
    supervisor(false);
    usuarioSinVinculos("picker");
    // The active pair (kUno, 1) differs from both the starting pair (kDos, 3) and the picked one
    // (kUno, 2), so the checks can tell the session apart from the values written back.
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    MsjGuion guion;

    qint64 entidad = kDos;
    // The picker writes through this variable, so its type has to be exactly the one the function
    // takes; a non-const reference does not bind to another integer type.
    qint16 sucursal = 3;
    AlMostrarse<TFrmEntidadesSucursales>([&](TFrmEntidadesSucursales *f) {
        // Starts on the given pair; everything live is listed.
        EXPECT_EQ(f->IdEntidadActual(), kDos);
        EXPECT_EQ(f->IdSucursalActual(), 3);
        EXPECT_EQ(f->CantidadEntidades(), 2);
        // Moving from kDos to kUno refills the branch grid with two rows, of which row 1 is branch
        // 2.
        clicFila(f->DBGridEntidades, 0);
        EXPECT_EQ(f->CantidadSucursales(), 2);
        // A double click on a branch accepts.
        const QPoint p
            = f->DBGridSucursales->visualRect(f->DBGridSucursales->model()->index(1, 0)).center();
        // The single click selects the row, as it would before a real double click. The point is
        // worked out once so that both events land on the same spot.
        QTest::mouseClick(f->DBGridSucursales->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(f->DBGridSucursales->viewport(), Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(SeleccionarEntidadSucursal(entidad, sucursal), QMessageBox::Ok);
    EXPECT_EQ(entidad, kUno);
    EXPECT_EQ(sucursal, 2);
    // The session stays where it was.
    EXPECT_EQ(GetIdEntidad(), kUno);
    EXPECT_EQ(GetIdSucursal(), 1);

    // The variables still hold the pair picked before, so Escape must return Cancel and leave
    // exactly those values in place.
    AlMostrarse<TFrmEntidadesSucursales>(
        [](TFrmEntidadesSucursales *f) { QTest::keyClick(f, Qt::Key_Escape); });
    EXPECT_EQ(SeleccionarEntidadSucursal(entidad, sucursal), QMessageBox::Cancel);
    EXPECT_EQ(entidad, kUno);
    EXPECT_EQ(sucursal, 2);
    EXPECT_TRUE(guion.pedidos().empty());
}
