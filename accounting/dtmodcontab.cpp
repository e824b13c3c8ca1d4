/*
 * Keeps the current entity's accounting settings and its active fiscal year in two module-wide
 * variables and refreshes them from the database. AbrirContabDatos fills the settings, creating
 * the row if it is missing, and can go on to CargarEjercicioActivo, which fills the year that the
 * date checks compare against. The getters for the next number and the two switches open the
 * settings again at each call, while ContabDatos and IdEjercicioActivo only return what was last
 * loaded. The rest deals with the unit of work and row lock used for writing, and with the links
 * between entries and vouchers.
 */
#include "accounting/dtmodcontab.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// Current entity, not deleted.
constexpr TFiltroSistema kFiltroEntidad = 0x21;

// The fiscal year held in memory. Id 0 means none is loaded; both dates are then 0 and
// ValidarFechaEjercicio accepts no date.
struct TEjercicio
{
    qint32 Id = 0;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
    QString Periodo;
};

// Shared by the whole subsystem: ContabDatos hands out a reference to it, so a caller holding that
// reference sees the values change whenever anyone opens the settings again. Copy it to keep a
// before and an after.
TRContabDatos g_datos;
TEjercicio g_ejercicio;

void leerDatos(const platform::Query &q, TRContabDatos &d)
{
    d = TRContabDatos();
    d.IdContabDato = EnteroCampo(q, "Id_ContabDato");
    d.IdEntidad = EnteroCampo(q, "Id_Entidad");
    d.CantidadNiveles = int(EnteroCampo(q, "PCCantidadNiveles"));
    // Columns are numbered from 1 and the array from 0: PCLargoNivel1 goes to LargoNivel[0] and
    // PCLargoNivel7 to LargoNivel[6]. All seven are read, even those beyond CantidadNiveles.
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n)
        d.LargoNivel[n] = int(EnteroCampo(q, QStringLiteral("PCLargoNivel%1").arg(n + 1)));
    d.MaskCuenta = TextoCampo(q, "MaskCuenta");
    d.IdEjercicioActivo = qint32(EnteroCampo(q, "Id_EjercicioActivo"));
    d.ProxNroAsiento = EnteroCampo(q, "ProxNroAsiento");
    d.IdCtaDefCptosVenta = EnteroCampo(q, "Id_CtaDefCptosVenta");
    d.IdCtaDefCptosCompra = EnteroCampo(q, "Id_CtaDefCptosCompra");
    d.PreguntaImputacionCtaNuevoObjeto = EnteroCampo(q, "PreguntaImputacionCtaNuevoObjeto") != 0;
    d.GeneraAsientosAuto = EnteroCampo(q, "GeneraAsientosAuto") != 0;
}

// The entity's live settings row into g_datos; false when there is none.
bool leerFilaDatos()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM ContabDatos"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad), QStringLiteral("LIMIT 1") });
    // Without a row g_datos keeps its previous contents, so callers must look at the result before
    // using it.
    if (q->isEmpty())
        return false;
    leerDatos(*q, g_datos);
    return true;
}

} // namespace

const TRContabDatos &ContabDatos()
{
    return g_datos;
}

// True means the row can be expected to exist, not that this call inserted it: INSERT IGNORE also
// succeeds when the entity already has one. The values are not loaded here; AbrirContabDatos reads
// the row again afterwards.
bool CrearContabDatos()
{
    if (!DtModConectado() || GetIdEntidad() == 0)
        return false;
    try {
        // The unique key on the entity makes a second workstation's insert a no-op.
        EjecutarEnUnidad(
            { QStringLiteral("INSERT IGNORE INTO ContabDatos(Id_Entidad)VALUES(:ent)") },
            [](platform::Query &q) {
                q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
            });
        return true;
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

bool AbrirContabDatos(bool cargarEjercicio)
{
    if (!DtModConectado() || GetIdEntidad() == 0) {
        MsjError(QStringLiteral("No hay una entidad elegida para la contabilidad."));
        return false;
    }
    // One creation attempt and one more read: a refused insert is told, never retried.
    if (!leerFilaDatos() && !(CrearContabDatos() && leerFilaDatos())) {
        MsjError(QStringLiteral("No se pudo crear la configuración contable de la entidad."));
        return false;
    }
    return !cargarEjercicio || CargarEjercicioActivo();
}

bool CargarEjercicioActivo()
{
    // Cleared before anything is looked up, so a failed load leaves no year at all rather than the
    // one of an earlier call or another entity.
    g_ejercicio = TEjercicio();
    // The id comes from the database, not from g_datos, so a year activated on another workstation
    // is picked up without opening the settings first.
    const qint32 id = GetIdEjercicioActivo();
    if (id != 0) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM ContabEjercicios"),
            QStringLiteral("WHERE (Id_Ejercicio = :id);") });
        q->paramByName(QStringLiteral("id")).setAsInteger(id);
        q->open();
        if (!q->isEmpty()) {
            // Set only once the row has been found: a nonzero Id therefore guarantees that the
            // dates and Periodo were read with it.
            g_ejercicio.Id = id;
            g_ejercicio.Desde = FechaCampo(*q, "FDesde");
            g_ejercicio.Hasta = FechaCampo(*q, "FHasta");
            g_ejercicio.Periodo = TextoCampo(*q, "Periodo");
            return true;
        }
    }
    MsjError(QStringLiteral("No se encuentran Ejercicios esteblecidos."));
    return false;
}

qint32 IdEjercicioActivo()
{
    return g_ejercicio.Id;
}

qint32 GetIdEjercicioActivo()
{
    if (!DtModConectado())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_EjercicioActivo FROM ContabDatos"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(kFiltroEntidad), QStringLiteral("LIMIT 1;") });
    q->open();
    return q->isEmpty() ? 0 : qint32(EnteroCampo(*q, "Id_EjercicioActivo"));
}

QString GetPeriodoEjercicio(qint32 idEjercicio)
{
    if (idEjercicio == 0 || !DtModConectado())
        return {};
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Periodo FROM ContabEjercicios WHERE (Id_Ejercicio = :id)") },
        QStringLiteral("id"), idEjercicio);
    return q->isEmpty() ? QString() : TextoCampo(*q, "Periodo");
}

void GetFechasEjercicio(TDateTime &desde, TDateTime &hasta)
{
    desde = g_ejercicio.Desde;
    hasta = g_ejercicio.Hasta;
}

// Compares calendar days, not moments: with a year closing on 31/12, a date of 31/12 at 18:00 is
// still inside. It relies on the year loaded earlier by CargarEjercicioActivo; with none loaded,
// every date counts as outside.
bool ValidarFechaEjercicio(bool mostrarMensaje, TDateTime fecha)
{
    if (EsFechaVacia(fecha))
        return false;
    const QDate dia = FechaAQDate(fecha);
    const bool dentro = g_ejercicio.Id != 0 && dia >= FechaAQDate(g_ejercicio.Desde)
        && dia <= FechaAQDate(g_ejercicio.Hasta);
    if (!dentro && mostrarMensaje)
        MsjInformacion(dia.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" se encuentra fuera del periodo correspondiente al Ejercicio ")
            + GetPeriodoEjercicio(GetIdEjercicioActivo()));
    return dentro;
}

// Reads without locking, so the number is not reserved and another workstation may take it. Code
// that assigns numbers must read it through TomarContabDatos inside a unit. Returns 0 when the
// settings cannot be opened.
qint64 GetProxNroAsiento()
{
    return AbrirContabDatos(false) ? g_datos.ProxNroAsiento : 0;
}

bool GeneraAsientosAuto()
{
    return AbrirContabDatos(false) && g_datos.GeneraAsientosAuto;
}

bool PreguntaImputacionCtaNuevoObjeto()
{
    return AbrirContabDatos(false) && g_datos.PreguntaImputacionCtaNuevoObjeto;
}

// Dereferences the data module, so callers check DtModConectado before declaring a unit. Read
// committed matters after waiting for a lock: later reads in the unit then see what the other
// workstation has just committed.
TUnidadContab::TUnidadContab()
    : platform::UnitOfWork(DtMod->MyConnection->sqlDatabase(), {}, Isolation::ReadCommitted)
{ }

// Needs an open unit on the same connection: the row lock lasts until the transaction ends, and
// without one it would be released as soon as the statement finished. Check for an empty result
// before reading the number.
std::unique_ptr<platform::Query> TomarContabDatos(qint64 idContabDato, platform::Connection *c)
{
    auto q = std::make_unique<platform::Query>(c ? c : DtMod->MyConnection);
    q->setSql({ QStringLiteral("SELECT ProxNroAsiento FROM ContabDatos"),
        QStringLiteral("WHERE (Id_ContabDato = :id) FOR UPDATE") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idContabDato);
    q->open();
    return q;
}

bool EnUnidadDeTrabajoContab()
{
    return DtModConectado() && platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) > 0;
}

// ---- Links between entries and vouchers -------------------------------------------------

bool ComprobanteAsentado(qint64 idComprobante)
{
    if (idComprobante == 0 || !DtModConectado())
        return false;
    try {
        // COUNT gives one row even when nothing matches, so the field is read without testing for
        // an empty result.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result"),
            QStringLiteral("FROM ContabRAsientosComprobantes"),
            QStringLiteral("WHERE (Id_Comp = :id)AND(Estado = 20);") });
        q->paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        q->open();
        return EnteroCampo(*q, "Result") != 0;
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

namespace {

// Opens the query itself, so parameters must be bound beforehand, and the SELECT must name its
// column Id. Rows 4, 9 and 12 give "4,9,12"; no rows give an empty string.
QString listaDeIds(platform::Query &q)
{
    QStringList ids;
    q.open();
    for (q.first(); !q.eof(); q.next())
        ids << QString::number(EnteroCampo(q, "Id"));
    return ids.join(QLatin1Char(','));
}

} // namespace

QString ComprobantesDeAsiento(qint64 idAsiento)
{
    if (idAsiento == 0 || !DtModConectado())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comp AS Id"),
        QStringLiteral("FROM ContabRAsientosComprobantes"),
        QStringLiteral("WHERE (Id_Asiento = :id)"),
        QStringLiteral("      AND NOT(Estado = 22);") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idAsiento);
    return listaDeIds(*q);
}

void FiltrarComprobantesNoAsentados(QString &ids)
{
    // An empty list has to leave here, because IN() without values is not valid SQL.
    if (ids.isEmpty())
        return;
    if (!EsListaIdsValida(ids) || !DtModConectado()) {
        ids.clear();
        return;
    }
    // The list is digits and commas only: it may be written into the text.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante AS Id"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante IN(%1))").arg(ids),
        QStringLiteral("      AND NOT ComprobanteEnAsientoContable(Id_Comprobante);") });
    // The list is rebuilt from the rows found, so the order and repetitions of the input are not
    // kept: "9,5,5" with 9 already booked comes back as "5".
    ids = listaDeIds(*q);
}

// Marks the rows with Estado 22 instead of deleting them. Dropping the links from state 20 is what
// makes ComprobanteAsentado answer false for those vouchers again.
bool EliminarAsiento(qint64 idAsiento)
{
    if (idAsiento == 0 || !DtModConectado())
        return false;
    try {
        // Opened before the loop so that the three updates stand or fall together; otherwise an
        // entry could be marked while its lines or links stayed live.
        TUnidadContab t;
        for (const char *tabla :
            { "ContabAsientos", "ContabAsientosDetalle", "ContabRAsientosComprobantes" })
            EjecutarEnUnidad({ QStringLiteral("UPDATE %1").arg(QLatin1String(tabla)),
                                 QStringLiteral("  SET Estado:= 22"),
                                 QStringLiteral("WHERE (Id_Asiento = :id);") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("id")).setAsInteger(idAsiento);
                });
        return t.commit();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}
