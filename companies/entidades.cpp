/*
 * Loads, checks and saves entities and their branches, assigns activities to entities, and decides
 * which entity and branch a user may choose and makes that choice current. Records travel through
 * column tables that serve both reading and writing, while a few fields, such as the CUIT, the
 * logo and the branch code, are bound by hand. The choice starts from a scope, which the two
 * Preparar routines turn into queries that the caller opens. Rows in state 22 are left out of the
 * counts and the choice lists. Activation sets up the entity first and its branch afterwards.
 */
#include "companies/entidades.h"

#include "companies/clasesempresa.h"
#include "companies/columnasentidad.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaporclave.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "session/usuarios.h"

#include <QSet>
#include <functional>
#include <memory>

namespace {

// The text must match the stored CUIT exactly, so the caller passes bare digits. A database error
// goes up to the caller as an exception.
QSet<qint64> idsEntidadesConCUIT(const QString &cuit)
{
    QSet<qint64> r;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Entidad"), QStringLiteral("FROM Entidades"),
        QStringLiteral("WHERE (NroCUIT = :cuit)") });
    q->paramByName(QStringLiteral("cuit")).setAsString(cuit);
    q->open();
    for (q->first(); !q->eof(); q->next())
        r.insert(q->field(0).asInteger());
    return r;
}

// The columns of the table, then the CUIT as its digits and the logo as its bytes.
void parametrosEntidad(platform::Query &q, const TREntidad &e)
{
    // Serves both the INSERT and the UPDATE, which name :NroCUIT and :Logo outside the generated
    // column lists.
    EnlazarRegistro(ColumnasEntidad(), e, q, SeEscribeSiempre);
    q.paramByName(QStringLiteral("NroCUIT")).setAsString(SoloNumeros(e.NroCUIT).left(20));
    // An empty logo is written as NULL. An update from a record whose logo was not loaded
    // therefore erases the stored one.
    if (e.Logo.isEmpty())
        q.paramByName(QStringLiteral("Logo")).setNull();
    else
        q.paramByName(QStringLiteral("Logo")).setValue(e.Logo);
}

// "Cod - Nombre" when the branch has a code; the choice lists show it so.
const QString kNombreSucursal = QStringLiteral(
    "       kztables.StrIf((IFNULL(CodSucursal, '') = ''),Nombre, CONCAT(CodSucursal, ' - "
    "',Nombre))AS Nombre,");

} // namespace

// ---- Entities ------------------------------------------------------------------------------

void CopiarEntidad(const platform::Dataset &ds, TREntidad &e)
{
    // Starts from a blank record, so that a reused variable does not keep the logo of the entity
    // it held before.
    e = TREntidad();
    LeerRegistro(ColumnasEntidad(), ds, e);
    e.CodPostal = e.CodPostal.trimmed();
    // The logo is optional: a dataset that does not select the column is accepted and leaves it
    // empty.
    if (const platform::Field *f = ds.findField(QStringLiteral("Logo")))
        e.Logo = f->asBytes();
}

// The record is emptied before any check, so after a false result the caller holds a blank entity
// and not the previous one.
bool CargarEntidad(qint64 idEntidad, TREntidad &entidad)
{
    entidad = TREntidad();
    if (idEntidad == 0 || !DtModConectado())
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM Entidades"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)"), QStringLiteral("LIMIT 1;") },
        QStringLiteral("entidad"), idEntidad);
    if (q->isEmpty())
        return false;
    CopiarEntidad(*q, entidad);
    return true;
}

// Returns the text for the user, or an empty one when the data pass. Checks stop at the first
// failure, and `campo`, which may be null, then receives the name of that field; otherwise it is
// left untouched.
QString ValidarDatosEntidad(const TREntidad &entidad, QString *campo)
{
    if (entidad.RazonSocial.trimmed().isEmpty()) {
        if (campo)
            *campo = QStringLiteral("RazonSocial");
        return QStringLiteral("Debe especificar una Razon Social.");
    }
    // Tests only that some digit is present: "--" is refused, while the length and the check digit
    // are not looked at.
    if (SoloNumeros(entidad.NroCUIT).isEmpty()) {
        if (campo)
            *campo = QStringLiteral("NroCUIT");
        return QStringLiteral("Debe especificar un CUIT.");
    }
    return {};
}

// Returns the new id and also stores it in the caller's record; 0 means that no id was obtained.
// The caller's NroCUIT is changed to its digits on the way.
qint64 InsertarEntidad(TREntidad &entidad)
{
    if (!DtModConectado())
        return 0;
    const QString razon = ValidarDatosEntidad(entidad);
    if (!razon.isEmpty()) {
        MsjInformacion(razon);
        return 0;
    }
    // Must come before the first lookup: the lookups before and after the insert compare exact
    // text, and the insert stores this same form.
    entidad.NroCUIT = SoloNumeros(entidad.NroCUIT).left(20);
    // The id comes from the insert trigger (the CUIT digits and a random tail): the new row is
    // the one of that CUIT that was not there before.
    QSet<qint64> antes;
    // The snapshot has to be taken before the INSERT, or the new row could not be told from the
    // old ones. If it fails, nothing has been written yet.
    try {
        antes = idsEntidadesConCUIT(entidad.NroCUIT);
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar la Entidad.\n") + e.message());
        return 0;
    }
    // Values go by position, so both halves keep the order id, CUIT, generated columns, logo. The
    // two generated lists must use the same table and flag to stay aligned. The NULL id leaves the
    // value to the trigger.
    const bool ok = EjecutarDtMod(
        { QStringLiteral("INSERT INTO Entidades(Id_Entidad, NroCUIT, ")
                + ListaColumnasRegistro(ColumnasEntidad(), SeEscribeEnAlta)
                + QStringLiteral(", Logo)VALUES"),
            QStringLiteral("(NULL, :NroCUIT, ")
                + ListaValoresRegistro(ColumnasEntidad(), SeEscribeEnAlta)
                + QStringLiteral(", :Logo);") },
        [&entidad](platform::Query &q) { parametrosEntidad(q, entidad); },
        QStringLiteral("No se pudo grabar la Entidad"));
    if (!ok)
        return 0;
    // Takes what the second lookup has and the first had not: with {301, 305} before and {301,
    // 305, 309} after, the id is 309. If several are new, the highest wins; if none is, the result
    // is 0.
    qint64 id = 0;
    try {
        for (qint64 nuevo : idsEntidadesConCUIT(entidad.NroCUIT))
            if (!antes.contains(nuevo))
                id = qMax(id, nuevo);
    } catch (const platform::DatabaseError &e) {
        // The row is already stored at this point. The message therefore speaks of reading, and
        // the record keeps the IdEntidad it came with.
        MsjError(QStringLiteral("No se pudo leer la Entidad grabada.\n") + e.message());
        return 0;
    }
    entidad.IdEntidad = id;
    return id;
}

// Expects a fully loaded record, because all the columns of the change list, the CUIT and the logo
// are overwritten from it. An id of 0 is refused without a message, invalid data with one.
bool ActualizarEntidad(const TREntidad &entidad)
{
    if (entidad.IdEntidad == 0)
        return false;
    const QString razon = ValidarDatosEntidad(entidad);
    if (!razon.isEmpty()) {
        MsjInformacion(razon);
        return false;
    }
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Entidades"),
            QStringLiteral("  SET NroCUIT = :NroCUIT, ")
                + ListaAsignacionesRegistro(ColumnasEntidad(), SeEscribeEnCambio)
                + QStringLiteral(", Logo = :Logo"),
            QStringLiteral("WHERE (Id_Entidad = :entidad);") },
        [&entidad](platform::Query &q) {
            // Binds the values of SET; the key of the WHERE is not one of them and is bound on the
            // next line.
            parametrosEntidad(q, entidad);
            q.paramByName(QStringLiteral("entidad")).setAsInteger(entidad.IdEntidad);
        },
        QStringLiteral("No se pudo grabar la Entidad"));
}

// Counts the entities of the whole table, without regard to which ones the user may choose.
int CantidadEntidades()
{
    if (!DtModConectado())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*)AS Result"),
        QStringLiteral("FROM Entidades"), QStringLiteral("WHERE NOT(Estado = 22)") });
    q->open();
    return q->isEmpty() ? 0 : int(q->field(0).asInteger());
}

// Looks for the pair of entity and activity before inserting it. Rows in state 22 do not count, so
// an activity whose earlier row is in that state can be assigned again, as a new row. False covers
// a missing id, a repeated activity and a failed insert alike.
bool AsignarActividadEntidad(qint64 idEntidad, qint64 codActividad, const QString &descripcion)
{
    if (idEntidad == 0 || codActividad == 0 || !DtModConectado())
        return false;
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Entidades_Actividades"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND(CodActividad = :codigo)"),
            QStringLiteral("      AND NOT(Estado = 22)") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    q->paramByName(QStringLiteral("codigo")).setAsInteger(codActividad);
    q->open();
    if (!q->isEmpty() && q->field(0).asInteger() > 0) {
        MsjInformacion(QStringLiteral("La Actividad ya se encuentra asignada."));
        return false;
    }
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO Entidades_Actividades(Id_Entidad, CodActividad, "
                         "DescActividad)VALUES"),
            QStringLiteral("(:entidad, :codigo, :descripcion);") },
        [&](platform::Query &i) {
            i.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
            i.paramByName(QStringLiteral("codigo")).setAsInteger(codActividad);
            // The description is cut to 170 characters before it is bound.
            i.paramByName(QStringLiteral("descripcion")).setAsString(descripcion.left(170));
        },
        QStringLiteral("No se pudo asignar la Actividad"));
}

// Takes the id of the assignment row, not the activity code that AsignarActividadEntidad receives.
bool QuitarActividadEntidad(qint64 idEntActividades)
{
    return MarcarEliminadoDtMod("Entidades_Actividades", "Id_EntActividades", idEntActividades,
        QStringLiteral("No se pudo quitar la Actividad"));
}

// ---- Branches ------------------------------------------------------------------------------

void CopiarSucursal(const platform::Dataset &ds, TRSucursal &s)
{
    s = TRSucursal();
    LeerRegistro(ColumnasSucursal(), ds, s);
    // A code made only of blanks becomes empty; once saved so, the choice lists show the branch by
    // its name alone.
    s.CodSucursal = s.CodSucursal.trimmed();
    s.CodPostal = s.CodPostal.trimmed();
}

// Gives no hint of the branch's state in its result; ActivarEntidadSucursal looks at Estado itself
// after loading.
bool CargarSucursal(qint32 idSucursal, TRSucursal &sucursal)
{
    sucursal = TRSucursal();
    if (idSucursal == 0 || !DtModConectado())
        return false;
    auto q
        = AbrirFilaPorId(QStringLiteral("Sucursales"), QStringLiteral("Id_Sucursal"), idSucursal);
    if (q->isEmpty())
        return false;
    CopiarSucursal(*q, sucursal);
    return true;
}

// Builds a branch out of the entity's own data, so the entity must already be stored. Returns the
// new branch id, or 0 when the entity cannot be loaded or the insert fails.
qint32 CrearSucursalEntidad(qint64 idEntidad)
{
    TREntidad e;
    if (!CargarEntidad(idEntidad, e))
        return 0;
    // Branch ids are one signed byte: past 127 the server refuses the row, which is told below.
    std::unique_ptr<platform::Query> q;
    // The parameter :nombre appears twice, so one binding fills both Nombre and TituloPantalla
    // with the entity's RazonSocial.
    const bool ok = EjecutarDtMod(
        { QStringLiteral("INSERT INTO Sucursales(Id_Entidad, Nombre, TituloPantalla, "
                         "CodigoProvincia, Direccion, Localidad, CodPostal)VALUES"),
            QStringLiteral("(:entidad, :nombre, :nombre, :provincia, :direccion, :localidad, "
                           ":cp);") },
        [&e](platform::Query &i) {
            i.paramByName(QStringLiteral("entidad")).setAsInteger(e.IdEntidad);
            // Each text is bound with its own limit here, since these columns are written by hand
            // and not through the column table. The name gets 40 and the address 30.
            TextoParam(i.paramByName(QStringLiteral("nombre")), e.RazonSocial, 40);
            EnteroParam(i.paramByName(QStringLiteral("provincia")), e.CodigoProvincia);
            TextoParam(i.paramByName(QStringLiteral("direccion")), e.Direccion, 30);
            TextoParam(i.paramByName(QStringLiteral("localidad")), e.Localidad, 40);
            TextoParam(i.paramByName(QStringLiteral("cp")), e.CodPostal, 10);
        },
        QStringLiteral("No se pudo crear la Sucursal"));
    if (!ok)
        return 0;
    // When the connection reports no id for the insert, the highest branch id of the entity is
    // used instead.
    const qint32 r = qint32(UltimoIdDtMod());
    return r != 0 ? r : qint32(GetMaxIdSucursal(idEntidad));
}

// Rewrites the columns of the change list for one branch. CodSucursal stands apart from that list
// because it needs a different rule for empty text.
bool ActualizarSucursal(const TRSucursal &s)
{
    if (s.IdSucursal == 0)
        return false;
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Sucursales"),
            QStringLiteral("  SET CodSucursal = :CodSucursal, ")
                + ListaAsignacionesRegistro(ColumnasSucursal(), SeEscribeEnCambio),
            QStringLiteral("WHERE (Id_Sucursal = :sucursal);") },
        [&s](platform::Query &q) {
            // The code is compared with '' by the lists: keep it an empty text, not NULL.
            TextoVacioParam(q.paramByName(QStringLiteral("CodSucursal")), s.CodSucursal, 10);
            // Uses the same flag as the assignment list above, so the bound values match the
            // parameters that the list names.
            EnlazarRegistro(ColumnasSucursal(), s, q, SeEscribeEnCambio);
            q.paramByName(QStringLiteral("sucursal")).setAsInteger(s.IdSucursal);
        },
        QStringLiteral("No se pudo grabar la Sucursal"));
}

// ---- Choice --------------------------------------------------------------------------------

TAlcanceEleccion AlcanceEleccionUsuario()
{
    // The user's assignments are counted only for an ordinary user with an id. For a supervisor or
    // an id of 0 the counts keep their initial values and no query is made.
    TAlcanceEleccion a;
    a.Supervisor = EsSupervisor();
    a.IdUsuario = UsuarioActual.IdUsuario;
    if (!a.Supervisor && a.IdUsuario != 0) {
        a.EntidadesUsuario = CantidadEntidadesUsuario(a.IdUsuario);
        a.SucursalesUsuario = CantidadSucursalesUsuario(a.IdUsuario);
    }
    return a;
}

// A scope marked as supervisor without asking who is logged in, for work that is not tied to a
// user's assignments.
TAlcanceEleccion AlcanceTotal()
{
    TAlcanceEleccion a;
    a.Supervisor = true;
    return a;
}

// Only prepares the query; the caller opens it. With `soloEntidad` at 0 it covers all the entities
// in scope, otherwise just that one, still subject to the scope.
void PrepararEntidadesEleccion(
    platform::Query &q, const TAlcanceEleccion &alcance, qint64 soloEntidad)
{
    QStringList sql { QStringLiteral("SELECT Id_Entidad,"), QStringLiteral("       RazonSocial,"),
        QStringLiteral("       NroCUIT,"), QStringLiteral("       Logo"),
        QStringLiteral("FROM Entidades"), QStringLiteral("WHERE NOT(Estado = 22)") };
    // Both the entity and the user's link to it must be outside state 22, so either one is enough
    // to take the entity off the list.
    if (alcance.FiltraEntidades())
        sql << QStringLiteral("      AND(Id_Entidad IN (SELECT Id_Entidad")
            << QStringLiteral("                         FROM UsuariosEntidades")
            << QStringLiteral("                         WHERE (Id_Usuario = :usuario)AND "
                              "NOT(Estado = 22)))");
    if (soloEntidad != 0)
        sql << QStringLiteral("      AND(Id_Entidad = :entidad)");
    q.close();
    q.setSql(sql);
    // The conditions that added the text are repeated for the bindings. Change them together,
    // because each parameter exists only when its clause was added.
    if (alcance.FiltraEntidades())
        q.paramByName(QStringLiteral("usuario")).setAsInteger(alcance.IdUsuario);
    if (soloEntidad != 0)
        q.paramByName(QStringLiteral("entidad")).setAsInteger(soloEntidad);
}

// The branch counterpart of PrepararEntidadesEleccion, with the entity always required. It does
// not check whether the user may choose that entity; EntidadSucursalElegibles asks that first.
void PrepararSucursalesEleccion(
    platform::Query &q, const TAlcanceEleccion &alcance, qint64 idEntidad)
{
    // CONCAT yields NULL as soon as one part is NULL, hence the IFNULL around each. A branch with
    // a town but no address still shows the town, followed by a comma.
    QStringList sql { QStringLiteral("SELECT Id_Sucursal,"), QStringLiteral("       Id_Entidad,"),
        kNombreSucursal,
        QStringLiteral(
            "       CONCAT(IFNULL(Localidad, ''), ', ', IFNULL(Direccion, ''))AS LocProv"),
        QStringLiteral("FROM Sucursales"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("      AND(Id_Entidad = :entidad)") };
    if (alcance.FiltraSucursales())
        sql << QStringLiteral("      AND(Id_Sucursal IN (SELECT Id_Sucursal")
            << QStringLiteral("                          FROM UsuariosSucursales")
            << QStringLiteral("                          WHERE (Id_Usuario = :usuario)AND "
                              "NOT(Estado = 22)))");
    // The fixed order comes last because the scope's condition still belongs to the WHERE.
    sql << QStringLiteral("ORDER BY Id_Sucursal");
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    if (alcance.FiltraSucursales())
        q.paramByName(QStringLiteral("usuario")).setAsInteger(alcance.IdUsuario);
}

// Runs the same queries that fill the choice lists, so a pair is accepted exactly when both lists
// would offer it under this scope.
bool EntidadSucursalElegibles(const TAlcanceEleccion &alcance, qint64 idEntidad, qint32 idSucursal)
{
    if (idEntidad == 0 || idSucursal == 0 || !DtModConectado())
        return false;
    platform::Query ent(DtMod->MyConnection);
    // Limited to the one entity, so an empty result is the whole answer and the branches need not
    // be read.
    PrepararEntidadesEleccion(ent, alcance, idEntidad);
    ent.open();
    if (ent.isEmpty())
        return false;
    platform::Query suc(DtMod->MyConnection);
    PrepararSucursalesEleccion(suc, alcance, idEntidad);
    suc.open();
    // The query already holds only branches of this entity within the scope, so finding the id
    // among them settles the question.
    return suc.locate(QStringLiteral("Id_Sucursal"), idSucursal);
}

// Makes the pair current for the session. The user's scope is not among its own tests; that
// question belongs to EntidadSucursalElegibles.
bool ActivarEntidadSucursal(qint64 idEntidad, qint32 idSucursal)
{
    if (!DtMod || idEntidad == 0 || idSucursal == 0)
        return false;
    // Never an entity with a branch of another one.
    TRSucursal s;
    // All of this is tested before anything is repositioned, so a wrong pair leaves the current
    // entity and branch as they were. For example, branch 3 of entity 10 is refused when asked for
    // with entity 20.
    if (!CargarSucursal(idSucursal, s) || s.IdEntidad != idEntidad || s.Estado == 22)
        return false;
    if (!PosicionarEntidad(idEntidad))
        return false;
    // The entity's record, VAT rates and company classes are set up once the entity is in place
    // and before the branch is touched.
    CrearRegEntidad(idEntidad);
    InicializarTasasIVA(idEntidad);
    InicializarClasesEmpresa(idEntidad);
    if (!PosicionarSucursal(idSucursal))
        return false;
    // Reached only when both positions succeeded, so the branch's settings are never prepared for
    // a branch that could not be selected.
    InicializarRegSucursal(idSucursal, idEntidad);
    return true;
}
