/*
 * Replaces a company's movements up to a day with one voucher that carries their balance. The read
 * and the update share the condition kMovimientos and its binder, so the rows summed and the rows
 * marked are chosen by the same company, entity and day. Inside one unit the order matters: lock
 * and sum the rows, compare with the balance shown, post the voucher, then mark only up to the
 * highest id read, which keeps the new voucher's row out of the purge.
 */
#include "accounts/ctacte/purgactacte.h"

#include "accounts/comprobanteinterno.h"
#include "accounts/ctacte.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/numeracion/numeracion.h"

namespace {

// Written by the purge and skipped by the sum in leer, so rows already purged add nothing to a
// later purge.
constexpr quint8 kEliminado = 22;

// The purged movements: the company's in the current entity up to the day, whatever their state.
const QString kMovimientos = QStringLiteral(
    "WHERE (Id_Empresa = :empresa) AND (Id_Entidad = :entidad) AND (Fecha <= :hasta)");

void vincular(platform::Query &q, qint64 idEmpresa, TDateTime hasta)
{
    q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    FechaParam(q.paramByName(QStringLiteral("hasta")), FechaAQDate(hasta));
}

struct TLeidos
{
    TImporte Saldo;
    qint64 UltimoId = 0;
};

// Annulled and deleted rows are marked too but add nothing.
TLeidos leer(qint64 idEmpresa, TDateTime hasta, bool bloquear)
{
    // SUM and MAX give NULL over no rows, hence the IFNULL to 0. With rows of 100 and -30 and an
    // annulled one of 50, Saldo is 70, yet the annulled row still counts for UltimoId.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IFNULL(SUM(IF(Estado IN (3, 22), 0, Importe)), "
                                            "0) AS Saldo, IFNULL(MAX(Id_CCEmpre), 0) AS UltimoId"),
        QStringLiteral("FROM CCEmpre ") + kMovimientos
            + (bloquear ? QStringLiteral(" FOR UPDATE") : QString()) });
    vincular(*q, idEmpresa, hasta);
    q->open();
    return { ImporteCampo(*q, "Saldo"), EnteroCampo(*q, "UltimoId") };
}

// The consolidated voucher and its ledger row, inside the caller's unit.
qint64 consolidar(const TREmpresa &e, const TPurgaCtaCte &purga)
{
    // The caller skips an amount of 0, so the other branch means a negative one: -250.00 becomes a
    // credit voucher with a Total of 250.00.
    const quint8 tipo = purga.Importe > TImporte() ? TipoCmp::DebitoCtaCte : TipoCmp::CreditoCtaCte;
    TRComprobante c;
    c.Fecha = purga.Hasta;
    if (!ObtenerProximoNumero(e, tipo, c))
        throw EKzError(QStringLiteral("No se pudo numerar el comprobante del saldo consolidado."));
    // Set again because the numbering was handed c; the voucher keeps the purge's day whatever
    // that call left in it.
    c.Fecha = purga.Hasta;
    c.Hora = purga.Hasta;
    c.Total = purga.Importe.Abs();
    c.SubTotal = c.Total;
    // Not an open voucher.
    c.Saldo = TImporte();
    c.Concepto = purga.Concepto.left(80);
    const QChar divisa = e.Divisa.isNull() ? QChar(u'P') : e.Divisa;
    c.Divisa = char(divisa.toLatin1());
    c.CotizacionDivisa = GetValorDivisa(divisa);
    AsentarComprobanteInterno(c,
        QStringLiteral("El servidor no dio el número interno del comprobante."),
        QStringLiteral("No se pudo asentar el saldo consolidado."));
    return c.IdComprobante;
}

} // namespace

TImporte SaldoPurgaCtaCte(qint64 idEmpresa, TDateTime hasta)
{
    // Read without a lock, so the figure can be outdated when the purge runs; SaldoMostrado exists
    // to detect that.
    return leer(idEmpresa, hasta, false).Saldo;
}

TResultadoPurga PurgarCtaCteEmpresa(
    const TREmpresa &e, const TPurgaCtaCte &purga, qint64 *idComprobante)
{
    bool cambiado = false;
    qint64 id = 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            cambiado = false;
            id = 0;
            const TLeidos leidos = leer(e.IdEmpresa, purga.Hasta, true);
            if (purga.SaldoMostrado && leidos.Saldo != *purga.SaldoMostrado) {
                cambiado = true;
                return;
            }
            if (!purga.Importe.EsCero())
                id = consolidar(e, purga);
            // Exactly the rows read: a movement posted meanwhile, and the consolidated one, stay.
            EjecutarEnUnidad({ QStringLiteral("UPDATE CCEmpre SET Estado = :estado ") + kMovimientos
                                 + QStringLiteral(" AND (Id_CCEmpre <= :ultimo)") },
                [&](platform::Query &q) {
                    vincular(q, e.IdEmpresa, purga.Hasta);
                    q.paramByName(QStringLiteral("estado")).setAsInteger(kEliminado);
                    q.paramByName(QStringLiteral("ultimo")).setAsInteger(leidos.UltimoId);
                });
        },
        QStringLiteral("No se pudo eliminar la Cta.Cte. de la empresa."));
    // id may already be set when a later step fails, so it is handed out only after a completed
    // purge.
    if (idComprobante)
        *idComprobante = ok && !cambiado ? id : 0;
    if (!ok)
        return TResultadoPurga::Fallida;
    return cambiado ? TResultadoPurga::SaldoCambiado : TResultadoPurga::Hecha;
}
