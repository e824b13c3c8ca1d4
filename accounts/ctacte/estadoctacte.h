#pragma once
// The statement of a company's current account: its rows of a period with the running balance
// worked out by the server in the same query, the balances before, within, after the period and
// in all, and its printed report. Grid, panel and report read under one filter (entity, not
// annulled, not deleted, without the points of sale denied to the user), so the panel's sums
// always add up to the rows the user sees.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "platform/report/report.h"

#include <QString>
#include <QStringList>

namespace platform {
class Query;
}

// The condition of every read of the statement, on the columns of that alias.
QString FiltroEstadoCtaCte(const QString &alias);

// The rows of :empresa dated from :desde to :hasta (both included) with an amount, ordered by
// date and then by id, with Debe, Haber and the running balance Saldo starting at the balance
// before :desde. With the voucher balances, SaldoComprobante is the voucher's open balance
// (negatives as 0) and SaldoComprobanteAcum their running sum; without them the two columns are
// left out (the grid does not show them).
QStringList SQLEstadoCtaCte(bool saldosComprobante);
// The same columns, without the voucher balances, over every row of the connection's temporary
// CCTmp (amounts of 0 included), the running balance starting at 0.
QStringList SQLPreviaCtaCte();
// Binds the company and the period to a query of that text.
void VincularEstadoCtaCte(platform::Query &q, qint64 idEmpresa, TDateTime desde, TDateTime hasta);

struct TSaldosCtaCte
{
    TImporte Anterior; // before desde
    TImporte Periodo; // desde to hasta
    TImporte Posterior; // after hasta
    TImporte Total;
    int Movimientos = 0; // rows of the period
};
// The four balances and the count of the period, in one query.
TSaldosCtaCte LeerSaldosCtaCte(qint64 idEmpresa, TDateTime desde, TDateTime hasta);
// The same for an open query of SQLEstadoCtaCte on that company and period: the balance before
// and the period's come from its running balance, so only the rows after the period are read.
TSaldosCtaCte SaldosDeEstado(
    const platform::Query &q, qint64 idEmpresa, TDateTime desde, TDateTime hasta);

// "Deudor" above 0, "Acreedor" below, empty at 0.
QString LadoSaldo(const TImporte &saldo);

// "Cuenta Corriente de " + code and name, and " - Periodo dd-mm-yy al dd-mm-yy" unless the
// period is the one without dates.
QString TituloCtaCte(const TREmpresa &e, TDateTime desde, TDateTime hasta);

// The printed statement over an open query of SQLEstadoCtaCte: one line per row with the row's
// running balance, on every page after the first the balance brought forward, and a summary with
// the sums, the balances and the period.
class TRptCtaCteEmpresa
{
public:
    TRptCtaCteEmpresa();
    TRptCtaCteEmpresa(const TRptCtaCteEmpresa &) = delete;
    TRptCtaCteEmpresa &operator=(const TRptCtaCteEmpresa &) = delete;

    // Sets the rows, period and balances; the title label takes `titulo`.
    void Preparar(platform::Query *q, const QString &titulo, TDateTime desde, TDateTime hasta,
        const TSaldosCtaCte &saldos);

    platform::report::Report QrCtaCteDeEmpresa;
    platform::report::Label *QRLblTitulo = nullptr;
    // Kept while the report prints.
    TImporte SaldoReng, SaldoAlDebe, SaldoAlHaber;

private:
    platform::Query *m_q = nullptr;
    TDateTime m_desde = 0, m_hasta = 0;
    TSaldosCtaCte m_saldos;
    platform::report::Band *m_detalle = nullptr;
};
