#pragma once
// The consultations over the cash book of the current branch: its movements (Caja) of a date
// range in one currency, the withdrawals and contributions (CajaGas) of one rubro, and the
// totals by rubro; and their printed listings. Every typed value is bound; names come from joins,
// not from a stored function per row.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "treasury/caja.h"

#include <QChar>
#include <QString>

namespace platform {
class Dataset;
class Query;
} // namespace platform

struct TFiltroMovimientosCaja
{
    TReporteCaja tipo = CjHistorico;
    TDateTime desde = 0;
    TDateTime hasta = 0;
    QChar divisa = QLatin1Char('P');
    bool soloCajaActiva = true; // only the rows no closing stamped yet
    QString usuario; // the user who made the voucher; empty: every user
};

// "Movimientos de Caja del dd-mm-yy al dd-mm-yy en <currency>", with the kind's suffix.
QString TituloMovimientosCaja(const TFiltroMovimientosCaja &f);
// Opens the movements query on q (columns Fecha, Hora, Detalle, ModoPagoSTR, RubroSTR,
// DetalleSTR, EntroPesos, SalioPesos, DivisaStr, TipoCompOriSTR, NroCompOriStr, CodEmpreOri,
// ClaseEmp, CodRubApRtCaja, Id_CjaRubGas, Id_Comprobante, User), ordered by date and time.
void AbrirMovimientosCaja(platform::Query &q, const TFiltroMovimientosCaja &f);

struct TTotalesCaja
{
    TImporte Ingresos, Egresos;
    TImporte Saldo() const { return Ingresos - Egresos; }
};
// Sums two columns over every row of an open dataset (its current row is kept).
TTotalesCaja SumarColumnas(platform::Dataset &q, const char *ingreso, const char *egreso);

// The CajaGas rows of the rubro code between the dates (columns Codigo, Fecha, Descripcion,
// Importe, ValDivisa, Divisa, DivisaStr, Ingreso, Egreso, AnioMes, Id_Comprobante); annulled rows
// are listed only when asked.
void AbrirGastosDeRubro(
    platform::Query &q, qint32 codigo, TDateTime desde, TDateTime hasta, bool conAnulados);
// The rubro's name in the current entity; empty when there is none.
QString NombreRubroCaja(qint32 codigo);
// One row per rubro code with movements between the dates (Codigo, Nombre, Divisa, DivisaStr,
// TotalIngresos, TotalEgresos).
void AbrirTotalesPorRubros(platform::Query &q, TDateTime desde, TDateTime hasta);
// Income and expense of the rows in that currency (Divisa) only, in local money.
TTotalesCaja SumarEnDivisa(platform::Dataset &q, QChar divisa);

// Previews the movements listing (running balance, counts and totals per page and at the end);
// "Consulta sin Resultado." when the query is empty.
void ImprimirCajaMovimientos(platform::Dataset &q, const QString &titulo);
// "Detalle Gastos del Rubro" over the rubro movements query.
void ImprimirGastosDeRubro(platform::Dataset &q, const QString &titulo);
// "Totales Por Rubros de Caja" over the totals query.
void ImprimirTotalesPorRubros(platform::Dataset &q, const QString &titulo);
