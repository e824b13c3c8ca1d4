#pragma once
// The general ledger and the trial balance of a fiscal year, as the server computes them: sums
// per account, running balances and group totals come in the query's rows; codes, descriptions,
// entry numbers and concepts by joins. The forms, their prints and the measurements open these
// same statements.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace platform {
class Query;
}

// The lines a ledger or trial balance reads: of an entity and fiscal year, not deleted, between
// the dates when either is set, of one account (IdCuenta) or of the accounts under one level-1
// account (IdCuentaNivel1) when given.
struct TFiltroMayores
{
    qint64 IdEntidad = 0;
    qint32 IdEjercicio = 0;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
    qint64 IdCuenta = 0;
    qint64 IdCuentaNivel1 = 0;
};

// The filter of the current entity and active fiscal year between the dates.
TFiltroMayores FiltroMayoresActual(TDateTime desde, TDateTime hasta);

// One row per account with lines: Id_CuentaContab, CodCuenta, DescCuenta, TtlDebe, TtlHaber,
// TtlSaldo, ordered by the code's text.
void PrepararCuentasMayor(platform::Query &q, const TFiltroMayores &f);
// The lines of one account: Id_AsientoDet, Id_CuentaContab, Id_Asiento, Fecha, NroAsiento,
// CptAsiento, ValorDebe, ValorHaber and Saldo, the running balance from zero at the first line;
// lines of one date in the order of their entry's number and their own id.
void PrepararDetalleMayor(platform::Query &q, const TFiltroMayores &f);
// The same for every account with lines, the running balance starting again at each account, in
// the order of PrepararCuentasMayor.
void PrepararDetalleMayores(platform::Query &q, const TFiltroMayores &f);
// Trial balance: Id_CuentaContab, CodCuenta, DescCuenta, SumasAlDebe, SumasAlHaber, Saldo.
void PrepararSumasYSaldos(platform::Query &q, const TFiltroMayores &f);

// The printed trial balance: the accounts grouped under their level-1 account, with the group
// totals, and the general totals of the printed accounts.
struct TCuentaSumas
{
    qint64 IdCuenta = 0;
    QString Codigo;
    QString Descripcion;
    TImporte Debe, Haber, Saldo;
};
struct TGrupoSumas
{
    TCuentaSumas Titulo; // the level-1 account and its group totals
    std::vector<TCuentaSumas> Cuentas;
};
struct TSumasYSaldosImpresion
{
    std::vector<TGrupoSumas> Grupos;
    TImporte TotalDebe, TotalHaber, TotalSaldo;
};
// The level-1 accounts of the entity (not deleted, no first ancestor) in ascending id:
// Id_CuentaContab, Codigo, Descripcion.
void PrepararCuentasNivel1(platform::Query &q, qint64 idEntidad);
// Every account with lines, with its level-1 ancestor (IdNivel1) and that group's totals
// (SumasAlDebePadre, SumasAlHaberPadre, SaldoPadre), ordered by the code's text.
void PrepararSumasYSaldosAgrupados(platform::Query &q, const TFiltroMayores &f);
// Reads both on the query's connection into the printed groups.
TSumasYSaldosImpresion ArmarSumasYSaldosImpresion(platform::Query &q, const TFiltroMayores &f);
