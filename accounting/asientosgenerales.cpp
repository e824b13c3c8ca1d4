/*
 * Turns a period's vouchers into one journal entry in two calls: the first picks the voucher ids
 * and has the builders fill the entry in memory, the second writes the entry and its links inside
 * one unit of work. Between them the caller holds both the entry and the id list, so the second
 * call can check again for vouchers booked in the meantime. Ids reach the queries through one
 * temporary table per connection, and a new load replaces the previous list.
 */
#include "accounting/asientosgenerales.h"

#include "accounting/asientosauto.h"
#include "accounting/dtmodcontab.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Long lists of vouchers travel through a table of the connection, not inside a statement.
const QString kTablaIds = QStringLiteral("TmpIdsAsientoGeneral");

// Empties the table first, so ids left by an earlier call on the same connection don't mix in.
// Inserts go in groups of 1000 bound values: 2500 ids take three statements. IGNORE drops a
// repeated id instead of failing on the primary key.
void cargarIds(platform::Connection *c, const QString &ids)
{
    EjecutarEnUnidad(c,
        { QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS %1").arg(kTablaIds),
            QStringLiteral("  (Id BIGINT NOT NULL PRIMARY KEY) ENGINE=MEMORY") });
    EjecutarEnUnidad(c, { QStringLiteral("DELETE FROM %1").arg(kTablaIds) });
    const QStringList lista = ids.split(u',', Qt::SkipEmptyParts);
    constexpr int kTanda = 1000;
    for (qsizetype desde = 0; desde < lista.size(); desde += kTanda) {
        const QStringList tanda = lista.mid(desde, kTanda);
        QStringList valores;
        for (int i = 0; i < tanda.size(); ++i)
            valores << QStringLiteral("(:i%1)").arg(i);
        EjecutarEnUnidad(c,
            { QStringLiteral("INSERT IGNORE INTO %1 (Id) VALUES").arg(kTablaIds),
                valores.join(u',') },
            [&](platform::Query &q) {
                for (int i = 0; i < tanda.size(); ++i)
                    q.paramByName(QStringLiteral("i%1").arg(i)).setAsInteger(tanda[i].toLongLong());
            });
    }
}

// Opens the query itself and joins its first column; no rows give an empty string.
QString listaIds(platform::Query &q)
{
    QStringList ids;
    q.open();
    for (q.first(); !q.eof(); q.next())
        ids << QString::number(q.field(0).asInteger());
    return ids.join(u',');
}

// The vouchers of the list without a live link to an entry.
QString noAsentados(const QString &ids)
{
    if (ids.isEmpty())
        return {};
    // A temporary table is visible just to the connection that created it, so this load and the
    // query below must share one.
    cargarIds(DtMod->MyConnection, ids);
    auto q = ConsultaDtMod({ QStringLiteral("SELECT T.Id FROM %1 AS T").arg(kTablaIds),
        QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM ContabRAsientosComprobantes AS R"),
        QStringLiteral("                  WHERE (R.Id_Comp = T.Id) AND NOT (R.Estado = 22))"),
        QStringLiteral("ORDER BY T.Id") });
    return listaIds(*q);
}

// Every state but annulled and deleted.
SetOfEstadoComprobante estadosVigentes()
{
    SetOfEstadoComprobante s;
    for (int e = 0; e <= 255; ++e)
        if (e != 3 && e != 22)
            s.incluir(e);
    return s;
}

// With NoProcesados, a period list "12,15,18" where 15 has a live link comes back as "12,18".
QString idsDelPeriodo(const SetOfTipoComprobante &tipos, const TPedidoAsientoGeneral &p)
{
    QString ids;
    GetIdsComprobantes(0, tipos, estadosVigentes(), p.Desde, p.Hasta, ids);
    return p.NoProcesados ? noAsentados(ids) : ids;
}

} // namespace

// Tabs beyond Cobros skip the building and still return true with an empty list, so the caller
// must look at idsProcesados before storing.
bool GenerarAsientoGeneral(const TPedidoAsientoGeneral &p, TAsientoConDetalle &asiento,
    QString &idsProcesados, const std::function<bool()> &seguir)
{
    idsProcesados.clear();
    asiento = TAsientoConDetalle();
    auto cancelado = [&] { return seguir && !seguir(); };
    const int tab = int(p.Pestania);
    if (tab <= int(TPestaniaAsientoGeneral::Cobros)) {
        if (!ValidarFechaEjercicio(true, p.Fecha))
            return false;
        asiento.A.Fecha = p.Fecha;
        asiento.A.Concepto = p.Concepto.left(120);
        // The cast works because the first four tabs and TTipoAsientoAuto share the values 0 to 3;
        // reordering either enum would pick the wrong vouchers with no compile error.
        const auto tipo = TTipoAsientoAuto(tab);
        const bool compraVenta
            = tipo == TTipoAsientoAuto::Compras || tipo == TTipoAsientoAuto::Ventas;
        SetOfTipoComprobante primero, segundo;
        switch (tipo) {
        case TTipoAsientoAuto::Compras:
            primero = TiposFacturasCompra + TiposNotasDebitoCompra;
            segundo = TiposNotasCreditoCompra;
            break;
        case TTipoAsientoAuto::Ventas:
            primero = TiposFacturas + TiposNotasDebito;
            segundo = TiposNotasCredito;
            break;
        case TTipoAsientoAuto::Pagos:
            primero = TiposPagos;
            break;
        case TTipoAsientoAuto::Cobros:
            primero = SetOfTipoComprobante { TipoCmp::Cobro } + TiposRecibos;
            break;
        }
        // Nothing half-built leaves here: a cancel or a failure clears the entry and the list.
        auto abandonar = [&] {
            asiento = TAsientoConDetalle();
            idsProcesados.clear();
            return false;
        };
        // The invoices (or the only list), then the credit notes, built onto the same entry.
        QString mError;
        for (const SetOfTipoComprobante *tipos : { &primero, &segundo }) {
            if (tipos == &segundo && !compraVenta)
                break;
            if (cancelado())
                return abandonar();
            QString ids = idsDelPeriodo(*tipos, p);
            if (cancelado())
                return abandonar();
            // A group without vouchers is skipped, not treated as an error: a period with credit
            // notes but no invoices still gets its entry.
            if (ids.isEmpty())
                continue;
            const bool armado = compraVenta
                ? ArmaAsientoCompraVentas(tipo, p.Agrupado, ids, *tipos, asiento, mError)
                : ArmaAsientoCobrosPagos(tipo, p.Agrupado, ids, asiento, mError);
            if (!armado) {
                MsjError(mError);
                return abandonar();
            }
            // Joined after the build because a sales build may add receipts to ids. If the
            // invoices come back as "12,15,40" and the credit notes as "20", the result is
            // "12,15,40,20".
            idsProcesados += (idsProcesados.isEmpty() ? QString() : QStringLiteral(",")) + ids;
        }
    }
    if (idsProcesados.isEmpty())
        MsjInformacion(QStringLiteral("No se encuetran comprobantes disponibles para procesar."));
    return true;
}

namespace detail {

TResultadoAsiento GrabarAsientoGeneral(platform::Connection *c, const TContextoAsiento &ctx,
    const TAsientoConDetalle &asiento, const QString &idsComp, bool noProcesados)
{
    TResultadoAsiento r;
    // An empty list is accepted and stores the entry without links.
    if (!idsComp.isEmpty() && !EsListaIdsValida(idsComp)) {
        r.Mensaje = QStringLiteral("La lista de comprobantes del Asiento no es válida.");
        return r;
    }
    try {
        // Read committed lets a statement after the lock see what others committed while this unit
        // waited; one snapshot for the whole unit could hide a voucher's new link.
        platform::UnitOfWork unidad(
            c->sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
        if (!unidad.isActive())
            throw EKzError(unidad.errorText());
        // The settings row first: every store of an entry and its links waits here, so what
        // is read below is what the others committed.
        TomarContabDatos(ctx.IdContabDato, c);
        cargarIds(c, idsComp);
        if (noProcesados) {
            platform::Query asentado(c);
            asentado.setSql({ QStringLiteral("SELECT R.Id_Comp FROM %1 AS T").arg(kTablaIds),
                QStringLiteral("JOIN ContabRAsientosComprobantes AS R ON (R.Id_Comp = T.Id)"),
                QStringLiteral("WHERE NOT (R.Estado = 22)"), QStringLiteral("LIMIT 1") });
            asentado.open();
            if (!asentado.isEmpty()) {
                // Leaves without a commit. The readable voucher name is looked up just for the
                // main connection; another one gets the bare id.
                r.Mensaje = QStringLiteral("El comprobante %1 fue asentado mientras se generaba "
                                           "el Asiento: no se grabó nada. Vuelva a generarlo.")
                                .arg(c == DtMod->MyConnection
                                        ? GetNombreAbrevYNroComprobante(
                                            qint32(asentado.field(0).asInteger()))
                                        : QString::number(asentado.field(0).asInteger()));
                return r;
            }
        }
        r = GrabarAsientoNuevo(c, ctx, asiento, {});
        if (!r.Ok)
            return r;
        // Must follow the entry's insert, which supplies r.IdAsiento. The type is copied from
        // Facturas, and the join means an id without a row there gets no link.
        EjecutarEnUnidad(c,
            { QStringLiteral("INSERT INTO ContabRAsientosComprobantes(Id_Asiento, Id_Comp, "
                             "TipoComp)"),
                QStringLiteral("SELECT :id, F.Id_Comprobante, F.TipoComprobante"),
                QStringLiteral("FROM %1 AS T").arg(kTablaIds),
                QStringLiteral("JOIN Facturas AS F ON (F.Id_Comprobante = T.Id)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(r.IdAsiento);
            });
        if (!unidad.commit()) {
            // r still holds the success of GrabarAsientoNuevo; without the reset the caller would
            // get Ok and the id of an entry that was not committed.
            r = TResultadoAsiento();
            r.Mensaje = QStringLiteral("No se pudo grabar el Asiento: ") + unidad.errorText();
        }
    } catch (const EKzError &e) {
        r = TResultadoAsiento();
        r.Mensaje = e.mensaje();
    } catch (const platform::DatabaseError &e) {
        r = TResultadoAsiento();
        r.Mensaje = QStringLiteral("No se pudo grabar el Asiento: ") + e.message();
    }
    return r;
}

} // namespace detail

TResultadoAsiento GrabarAsientoGeneral(
    const TAsientoConDetalle &asiento, const QString &idsComp, bool noProcesados)
{
    detail::TContextoAsiento ctx;
    TResultadoAsiento r;
    if (!DtModConectado() || !detail::ContextoAsientoDelPuesto(ctx, r))
        return r;
    return detail::GrabarAsientoGeneral(DtMod->MyConnection, ctx, asiento, idsComp, noProcesados);
}
