/*
 * Lists, creates, edits and deletes the points of sale of an entity, moving rows of PuntosDeVentas
 * into TRPuntoDeVenta records through leerFila. Creation runs in a fixed order: normalise the
 * number, check and insert under a table lock, and only then prepare the settings, the numerators
 * and, for the fiscal class, the fiscal data row. Deletion is refused while vouchers use the point
 * of sale, and otherwise marks the rows with Estado 22 instead of removing them. Refusals that the
 * user can correct are shown here with MsjError, so callers only look at the returned value.
 */
#include "vouchers/datospuntosdeventa.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

namespace {

// Reads the current row by column name, so the query must supply every column named here; both
// callers use SELECT * for that reason.
TRPuntoDeVenta leerFila(const platform::Query &q)
{
    TRPuntoDeVenta pv;
    pv.IdPtoVta = qint32(q.fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
    pv.IdEntidad = q.fieldByName(QStringLiteral("Id_Entidad")).asInteger();
    pv.IdPtoVtaClase = quint8(q.fieldByName(QStringLiteral("Id_PtoVtaClase")).asInteger());
    pv.NroPtoVta = q.fieldByName(QStringLiteral("NroPtoVta")).asString();
    pv.Descripcion = q.fieldByName(QStringLiteral("Descripcion")).asString();
    pv.CodActividad = q.fieldByName(QStringLiteral("CodActividad")).asInteger();
    pv.TipoPapel = quint8(q.fieldByName(QStringLiteral("TipoPapel")).asInteger());
    pv.MismoNroFactNDebNCre
        = q.fieldByName(QStringLiteral("MismoNroFactNDebNCre")).asInteger() != 0;
    pv.RemitoEmiteGuiaT = q.fieldByName(QStringLiteral("RemitoEmiteGuiaT")).asInteger() != 0;
    pv.Estado = quint8(q.fieldByName(QStringLiteral("Estado")).asInteger());
    return pv;
}

// The number is compared as it is given, without padding, so pass it as NormalizarNroPtoVta
// returns it. exceptoId leaves one row out, so that a point of sale being edited does not clash
// with itself; 0 is passed for a new one.
bool existeNro(qint64 idEntidad, const QString &nro, qint32 exceptoId)
{
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND(NroPtoVta = :nro)"),
            QStringLiteral("      AND(Id_PtoVta <> :excepto)AND") + ArmaFiltroSistema(0x20) });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    q->paramByName(QStringLiteral("nro")).setAsString(nro);
    q->paramByName(QStringLiteral("excepto")).setAsInteger(exceptoId);
    q->open();
    return q->fieldByName(QStringLiteral("Result")).asInteger() > 0;
}

// Shows the message itself, so callers just return. A description made only of spaces counts as
// empty.
bool descripcionValida(const QString &descripcion)
{
    if (!descripcion.trimmed().isEmpty())
        return true;
    MsjError(QStringLiteral("Debe asignar una Descripción."));
    return false;
}

} // namespace

QString NormalizarNroPtoVta(const QString &texto)
{
    const QString digitos = SoloNumeros(texto.trimmed());
    // No digits gives an empty string and not "0000", which lets AltaPuntoDeVenta tell a missing
    // number from number zero. With digits, "12" becomes "0012" and "PV 3" becomes "0003".
    if (digitos.isEmpty())
        return {};
    return RellenarIzquierda(digitos, 4, QLatin1Char('0'));
}

QList<TRClasePtoVta> ClasesPtoVta()
{
    QList<TRClasePtoVta> r;
    if (!DtModConectado())
        return r;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_PtoVtaClase, MetodoEmision"),
        QStringLiteral("FROM PuntosDeVentas_Clases"), QStringLiteral("ORDER BY Id_PtoVtaClase") });
    for (q->first(); !q->eof(); q->next())
        r.append({ quint8(q->field(0).asInteger()), q->field(1).asString() });
    return r;
}

QList<TRPuntoDeVenta> PuntosDeVentaEntidad(qint64 idEntidad)
{
    QList<TRPuntoDeVenta> r;
    if (!DtModConectado())
        return r;
    // Numbers stored by AltaPuntoDeVenta are padded to four digits, so even in text order 0002
    // comes before 0010.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND") + ArmaFiltroSistema(0x20),
            QStringLiteral("ORDER BY NroPtoVta") },
        QStringLiteral("entidad"), idEntidad);
    for (q->first(); !q->eof(); q->next())
        r.append(leerFila(*q));
    return r;
}

bool CargarPuntoDeVenta(qint32 idPtoVta, TRPuntoDeVenta &pv)
{
    // Reset first, so a false result leaves a default record and not the previous contents.
    pv = {};
    if (!DtModConectado())
        return false;
    // Unlike the list above, this applies no system filter: the row is found by its id whatever
    // its Estado, and the caller can read that state in pv.
    auto q = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentas"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)") },
        QStringLiteral("id"), idPtoVta);
    if (q->isEmpty())
        return false;
    pv = leerFila(*q);
    return true;
}

bool ExisteNroPtoVta(qint64 idEntidad, const QString &nroPtoVta, qint32 exceptoId)
{
    return DtModConectado() && existeNro(idEntidad, nroPtoVta, exceptoId);
}

qint32 AltaPuntoDeVenta(
    qint64 idEntidad, quint8 clase, const QString &nroPtoVta, const QString &descripcion)
{
    if (!DtModConectado())
        return 0;
    const QString nro = NormalizarNroPtoVta(nroPtoVta);
    if (nro.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Número de Punto de Venta."));
        return 0;
    }
    if (!descripcionValida(descripcion))
        return 0;
    qint32 id = 0;
    // Kept outside the block so that the duplicate message appears once the lock is released;
    // otherwise the other workstations would wait until the user closed it.
    bool duplicado = false;
    {
        // The check and the insertion under one lock, so that two workstations cannot both take
        // the number.
        platform::UnitOfWork unidad(
            DtMod->MyConnection->sqlDatabase(), QStringLiteral("PuntosDeVentas WRITE"));
        // Without the lock the check below would prove nothing, so the creation stops with an
        // exception before anything is written.
        if (!unidad.isActive())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(),
                QStringLiteral("LOCK TABLES PuntosDeVentas WRITE"));
        duplicado = existeNro(idEntidad, nro, 0);
        if (!duplicado) {
            auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO PuntosDeVentas(Id_Entidad, "
                                                    "Id_PtoVtaClase, NroPtoVta, Descripcion)"),
                QStringLiteral("VALUES (:entidad, :clase, :nro, :descripcion)") });
            q->paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
            q->paramByName(QStringLiteral("clase")).setAsInteger(clase);
            q->paramByName(QStringLiteral("nro")).setAsString(nro);
            TextoParam(q->paramByName(QStringLiteral("descripcion")),
                PrimeraLetraMayuscula(descripcion.trimmed()), 40);
            q->execSql();
            // MySQL keeps LAST_INSERT_ID per connection, so insertions from other workstations do
            // not affect it, but it must be read before this connection inserts anything else.
            auto ultimo = LeerDtMod({ QStringLiteral("SELECT LAST_INSERT_ID() AS Result") });
            id = qint32(ultimo->fieldByName(QStringLiteral("Result")).asInteger());
        }
        unidad.commit();
    }
    if (duplicado) {
        MsjError(QStringLiteral("Ya existe un Punto de Ventas con : ") + nro);
        return 0;
    }
    // These steps come after the block because, under LOCK TABLES, MySQL lets the session use only
    // the locked tables, and PuntosDeVentasDatosFiscales is not one of them. They also need the id
    // that the insertion produced.
    InicializarRegPtoVta(id, idEntidad);
    InicializarNumeradoresPtoVta(id);
    if (clase == ClasePtoVtaFiscal)
        AsegurarDatosFiscalesPtoVta(id);
    return id;
}

bool ModificarPuntoDeVenta(
    qint32 idPtoVta, const QString &descripcion, quint8 clase, qint64 codActividad)
{
    if (!DtModConectado() || !descripcionValida(descripcion))
        return false;
    // NroPtoVta is not among the columns written, so an edit cannot create a duplicate number and
    // needs neither the lock nor the check made on creation.
    const bool ok = EjecutarDtMod(
        { QStringLiteral("UPDATE PuntosDeVentas"),
            QStringLiteral("SET Descripcion = :descripcion, Id_PtoVtaClase = :clase,"),
            QStringLiteral("    CodActividad = :actividad"),
            QStringLiteral("WHERE (Id_PtoVta = :id)") },
        [&](platform::Query &q) {
            TextoParam(q.paramByName(QStringLiteral("descripcion")),
                PrimeraLetraMayuscula(descripcion.trimmed()), 40);
            q.paramByName(QStringLiteral("clase")).setAsInteger(clase);
            EnteroParam(q.paramByName(QStringLiteral("actividad")), codActividad);
            q.paramByName(QStringLiteral("id")).setAsInteger(idPtoVta);
        },
        QStringLiteral("No se pudo grabar el Punto de Venta"));
    // A point of sale changed to the fiscal class gets its fiscal row here if it has none;
    // changing it to another class leaves an existing row in place.
    if (ok && clase == ClasePtoVtaFiscal)
        AsegurarDatosFiscalesPtoVta(idPtoVta);
    return ok;
}

// Writes none of the columns that ModificarPuntoDeVenta writes, so either one can be saved without
// overwriting the other's values.
bool GuardarOpcionesPtoVta(
    qint32 idPtoVta, quint8 tipoPapel, bool mismoNroFactNDebNCre, bool remitoEmiteGuiaT)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE PuntosDeVentas"),
            QStringLiteral("SET TipoPapel = :papel, MismoNroFactNDebNCre = :mismo,"),
            QStringLiteral("    RemitoEmiteGuiaT = :guia"),
            QStringLiteral("WHERE (Id_PtoVta = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("papel")).setAsInteger(tipoPapel);
            q.paramByName(QStringLiteral("mismo")).setAsBoolean(mismoNroFactNDebNCre);
            q.paramByName(QStringLiteral("guia")).setAsBoolean(remitoEmiteGuiaT);
            q.paramByName(QStringLiteral("id")).setAsInteger(idPtoVta);
        },
        QStringLiteral("No se pudo grabar el Punto de Venta"));
}

qint64 ContarComprobantesPtoVta(qint32 idPtoVta)
{
    // Here 0 can also mean no connection. EliminarPuntoDeVenta does not take it for "no vouchers",
    // because CargarPuntoDeVenta has already returned false in that case.
    if (!DtModConectado())
        return 0;
    // Every branch counts: a voucher of another branch still carries this point of sale's
    // numbers, and deleting the point of sale would orphan its settings and layouts.
    auto q
        = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM Facturas"),
                        QStringLiteral("WHERE (Id_PtoVta = :id)AND") + ArmaFiltroSistema(0x20) },
            QStringLiteral("id"), idPtoVta);
    // COUNT(*) without GROUP BY always returns one row, so there is no empty result to test for.
    return q->fieldByName(QStringLiteral("Result")).asInteger();
}

bool EliminarPuntoDeVenta(qint32 idPtoVta)
{
    TRPuntoDeVenta pv;
    // Loaded first to make sure that the row exists and to have its number and description for the
    // question below.
    if (!CargarPuntoDeVenta(idPtoVta, pv))
        return false;
    const qint64 cantidad = ContarComprobantesPtoVta(idPtoVta);
    if (cantidad > 0) {
        MsjError(QStringLiteral("Operación imposible de realizar, ya que exiten (")
            + QString::number(cantidad) + QStringLiteral(") Comprobantes con ese punto de venta."));
        return false;
    }
    // Asked before the unit of work is opened, so no transaction stays open while the user
    // decides.
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Seguro de borrar el punto de venta : ")
            + pv.NroPtoVta + QLatin1Char(' ') + pv.Descripcion + QStringLiteral(" ?")))
        return false;
    // Both tables are marked in one unit of work, so that the point of sale and its fiscal data
    // change state together.
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    for (const char *tabla : { "PuntosDeVentas", "PuntosDeVentasDatosFiscales" }) {
        auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + QLatin1String(tabla),
            QStringLiteral("SET Estado = 22"), QStringLiteral("WHERE (Id_PtoVta = :id)") });
        q->paramByName(QStringLiteral("id")).setAsInteger(idPtoVta);
        q->execSql();
    }
    return unidad.commit();
}

// Can be called on every save: it inserts only when no row with Estado 20 exists. A fiscal row
// marked 22 by EliminarPuntoDeVenta does not count, so a new one would be added beside it.
bool AsegurarDatosFiscalesPtoVta(qint32 idPtoVta)
{
    if (!DtModConectado())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS Result"),
                           QStringLiteral("FROM PuntosDeVentasDatosFiscales"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)AND(Estado = 20)") },
        QStringLiteral("id"), idPtoVta);
    if (q->fieldByName(QStringLiteral("Result")).asInteger() > 0)
        return true;
    // Every other column takes the table's defaults (model 8, port 3, 9600 baud...).
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO PuntosDeVentasDatosFiscales(Id_PtoVta, Marca)"),
            QStringLiteral("VALUES (:id, 'Hasar')") },
        [&](platform::Query &p) { p.paramByName(QStringLiteral("id")).setAsInteger(idPtoVta); },
        QStringLiteral("No se pudo crear los datos fiscales del Punto de Venta"));
}
