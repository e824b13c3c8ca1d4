/*
 * Writes the SQL of the ledgers and trial balances over the entry lines, from one filter. The
 * Preparar functions leave the caller's query closed, with its text and parameters set, for the
 * caller to open; the printed trial balance runs its queries itself and returns the result in
 * groups. The text and the parameters are made by separate functions that test the same filter
 * fields, so a new condition has to be added to both.
 */
#include "accounting/mayores.h"

#include "accounting/dtmodcontab.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QDate>
#include <QHash>

// The entity and the active year are those of the moment of the call; a filter kept for later does
// not follow a change. The account and the level-1 group are left for the caller to set.
TFiltroMayores FiltroMayoresActual(TDateTime desde, TDateTime hasta)
{
    TFiltroMayores f;
    f.IdEntidad = GetIdEntidad();
    f.IdEjercicio = IdEjercicioActivo();
    f.Desde = desde;
    f.Hasta = hasta;
    return f;
}

namespace {

// One end is enough to bring in the date condition. With both empty the date is not tested at all,
// so a line with a NULL date would count too, which BETWEEN would leave out.
bool conFechas(const TFiltroMayores &f)
{
    return !EsFechaVacia(f.Desde) || !EsFechaVacia(f.Hasta);
}

// The WHERE of the lines (alias D) and, after setSql, its parameters.
QStringList condicionLineas(const TFiltroMayores &f)
{
    // Each optional marker has its twin in parametros under the same test; they have to change
    // together, or a marker is left without a value.
    QStringList w { QStringLiteral("WHERE (D.Id_Entidad = :ent) AND (D.Id_Ejercicio = :ej)"),
        QStringLiteral("  AND NOT (D.Estado = 22)") };
    if (f.IdCuenta != 0)
        w << QStringLiteral("  AND (D.Id_CuentaContab = :cta)");
    if (conFechas(f))
        w << QStringLiteral("  AND (D.Fecha BETWEEN :desde AND :hasta)");
    return w;
}

void parametros(platform::Query &q, const TFiltroMayores &f)
{
    q.paramByName(QStringLiteral("ent")).setAsInteger(f.IdEntidad);
    q.paramByName(QStringLiteral("ej")).setAsInteger(f.IdEjercicio);
    if (f.IdCuenta != 0)
        q.paramByName(QStringLiteral("cta")).setAsInteger(f.IdCuenta);
    if (conFechas(f)) {
        // An open end reaches every date of that side.
        FechaParam(q.paramByName(QStringLiteral("desde")),
            EsFechaVacia(f.Desde) ? QDate(1900, 1, 1) : FechaAQDate(f.Desde));
        // From 1 March 2024 with no end date, the range runs from 2024-03-01 to 9999-12-31.
        FechaParam(q.paramByName(QStringLiteral("hasta")),
            EsFechaVacia(f.Hasta) ? QDate(9999, 12, 31) : FechaAQDate(f.Hasta));
    }
    // Only sumasPorCuenta writes this marker, so a filter meant for the line queries keeps
    // IdCuentaNivel1 at 0.
    if (f.IdCuentaNivel1 != 0)
        q.paramByName(QStringLiteral("nivel1")).setAsInteger(f.IdCuentaNivel1);
}

// Sums per account of the lines (alias T), grouped on the line table alone so that the index of
// entity, year, account and date serves the grouping; the accounts are joined to the sums.
QStringList sumasPorCuenta(const TFiltroMayores &f, const QString &debe, const QString &haber)
{
    // debe and haber are column names written into the text, so they must be fixed names and never
    // user input. Accounts without lines in the filter do not appear. The join to P drops lines
    // outside the level-1 group, while the left join to C keeps the sums of an account whose row
    // is gone, with a NULL code.
    QStringList s { QStringLiteral("FROM (SELECT D.Id_CuentaContab,"),
        QStringLiteral("        IFNULL(SUM(D.ValorDebe), 0) AS %1,").arg(debe),
        QStringLiteral("        IFNULL(SUM(D.ValorHaber), 0) AS %1").arg(haber),
        QStringLiteral("      FROM ContabAsientosDetalle AS D") };
    if (f.IdCuentaNivel1 != 0)
        s << QStringLiteral("      JOIN ContabCuentas AS P ON (P.Id_CuentaContab = "
                            "D.Id_CuentaContab) AND (P.Id_CCPadre1 = :nivel1)");
    for (const QString &w : condicionLineas(f))
        s << QStringLiteral("      ") + w;
    s << QStringLiteral("      GROUP BY D.Id_CuentaContab) AS T")
      << QStringLiteral("LEFT JOIN ContabCuentas AS C ON (C.Id_CuentaContab = T.Id_CuentaContab)");
    return s;
}

// The parameters come from the text, so setSql has to run before they are given values.
void preparar(platform::Query &q, const QStringList &sql, const TFiltroMayores &f)
{
    q.close();
    q.setSql(sql);
    parametros(q, f);
}

// Lines with their entry and the running balance of each account.
QStringList detalle(const TFiltroMayores &f, bool variasCuentas)
{
    // The same order serves the running sum and the final list, so the balance advances line by
    // line as it is read: 100 debit, 30 credit and 50 debit give 100, 70 and 120. The line id
    // settles ties. The sum starts at the first line in the filter and carries nothing from
    // earlier dates.
    const QString orden = QStringLiteral("D.Fecha, A.NroAsiento, D.Id_AsientoDet");
    QStringList s { QStringLiteral("SELECT D.Id_AsientoDet, D.Id_CuentaContab, D.Id_Asiento, "
                                   "D.Fecha, A.NroAsiento,"),
        QStringLiteral("  A.Concepto AS CptAsiento, D.ValorDebe, D.ValorHaber,"),
        QStringLiteral("  SUM(IFNULL(D.ValorDebe, 0) - IFNULL(D.ValorHaber, 0)) OVER (%1ORDER BY "
                       "%2 ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS Saldo")
            .arg(variasCuentas ? QStringLiteral("PARTITION BY D.Id_CuentaContab ") : QString(),
                orden) };
    // Saldo is the last column for a single account; the comma is needed only when the account
    // columns follow.
    if (variasCuentas)
        s.back() += QLatin1Char(',');
    if (variasCuentas)
        s << QStringLiteral("  C.Codigo AS CodCuenta, C.Descripcion AS DescCuenta");
    s << QStringLiteral("FROM ContabAsientosDetalle AS D")
      << QStringLiteral("LEFT JOIN ContabAsientos AS A ON (A.Id_Asiento = D.Id_Asiento)");
    if (variasCuentas)
        s << QStringLiteral(
            "LEFT JOIN ContabCuentas AS C ON (C.Id_CuentaContab = D.Id_CuentaContab)");
    s << condicionLineas(f);
    // The account id after the code keeps accounts with equal or NULL codes from mixing their
    // lines, which would make the balances jump between them.
    s << QStringLiteral("ORDER BY ")
            + (variasCuentas ? QStringLiteral("C.Codigo, D.Id_CuentaContab, ") : QString()) + orden;
    return s;
}

} // namespace

// Balances are debit less credit, so a credit balance is negative: 100 against 140 gives -40.
void PrepararCuentasMayor(platform::Query &q, const TFiltroMayores &f)
{
    QStringList sql { QStringLiteral("SELECT T.Id_CuentaContab, C.Codigo AS CodCuenta, "
                                     "C.Descripcion AS DescCuenta,"),
        QStringLiteral("  T.TtlDebe, T.TtlHaber, T.TtlDebe - T.TtlHaber AS TtlSaldo") };
    sql << sumasPorCuenta(f, QStringLiteral("TtlDebe"), QStringLiteral("TtlHaber"))
        << QStringLiteral("ORDER BY C.Codigo, T.Id_CuentaContab");
    preparar(q, sql, f);
}

// One running balance covers all the lines, so f.IdCuenta should be set; with 0 the accounts would
// be added into each other.
void PrepararDetalleMayor(platform::Query &q, const TFiltroMayores &f)
{
    preparar(q, detalle(f, false), f);
}

// The balance starts again with each account, so this one also serves a filter without an account.
void PrepararDetalleMayores(platform::Query &q, const TFiltroMayores &f)
{
    preparar(q, detalle(f, true), f);
}

// The same figures as PrepararCuentasMayor under other column names, which readers look up by
// name.
void PrepararSumasYSaldos(platform::Query &q, const TFiltroMayores &f)
{
    QStringList sql { QStringLiteral("SELECT T.Id_CuentaContab, C.Codigo AS CodCuenta, "
                                     "C.Descripcion AS DescCuenta,"),
        QStringLiteral("  T.SumasAlDebe, T.SumasAlHaber, T.SumasAlDebe - T.SumasAlHaber AS "
                       "Saldo") };
    sql << sumasPorCuenta(f, QStringLiteral("SumasAlDebe"), QStringLiteral("SumasAlHaber"))
        << QStringLiteral("ORDER BY C.Codigo, T.Id_CuentaContab");
    preparar(q, sql, f);
}

// Level 1 is an account without a level-1 parent, whether stored as NULL or 0. The order by id
// becomes the order of the groups in the printed balance.
void PrepararCuentasNivel1(platform::Query &q, qint64 idEntidad)
{
    q.close();
    q.setSql({ QStringLiteral("SELECT Id_CuentaContab, Codigo, Descripcion"),
        QStringLiteral("FROM ContabCuentas"),
        QStringLiteral("WHERE (Id_Entidad = :ent) AND NOT (Estado = 22)"),
        QStringLiteral("  AND (IFNULL(Id_CCPadre1, 0) = 0)"),
        QStringLiteral("ORDER BY Id_CuentaContab") });
    q.paramByName(QStringLiteral("ent")).setAsInteger(idEntidad);
}

// Each row repeats the totals of its group: accounts with 100/30 and 50/80 both carry 150, 110 and
// 40. Group 0 gathers the accounts that have no level-1 parent.
void PrepararSumasYSaldosAgrupados(platform::Query &q, const TFiltroMayores &f)
{
    // The group totals are window sums over the accounts' sums: the lines are read once.
    QStringList sql { QStringLiteral("SELECT T.Id_CuentaContab, C.Codigo AS CodCuenta, "
                                     "C.Descripcion AS DescCuenta,"),
        QStringLiteral("  IFNULL(C.Id_CCPadre1, 0) AS IdNivel1,"),
        QStringLiteral("  T.SumasAlDebe, T.SumasAlHaber, T.SumasAlDebe - T.SumasAlHaber AS "
                       "Saldo,"),
        QStringLiteral("  SUM(T.SumasAlDebe) OVER (PARTITION BY IFNULL(C.Id_CCPadre1, 0)) AS "
                       "SumasAlDebePadre,"),
        QStringLiteral("  SUM(T.SumasAlHaber) OVER (PARTITION BY IFNULL(C.Id_CCPadre1, 0)) AS "
                       "SumasAlHaberPadre,"),
        QStringLiteral("  SUM(T.SumasAlDebe - T.SumasAlHaber) OVER (PARTITION BY "
                       "IFNULL(C.Id_CCPadre1, 0)) AS SaldoPadre") };
    sql << sumasPorCuenta(f, QStringLiteral("SumasAlDebe"), QStringLiteral("SumasAlHaber"))
        << QStringLiteral("ORDER BY C.Codigo, T.Id_CuentaContab");
    preparar(q, sql, f);
}

// Uses the caller's query twice, first for the groups and then for the sums, so whatever it held
// before is lost.
TSumasYSaldosImpresion ArmarSumasYSaldosImpresion(platform::Query &q, const TFiltroMayores &f)
{
    TSumasYSaldosImpresion r;
    PrepararCuentasNivel1(q, f.IdEntidad);
    q.open();
    // Maps an account id to an index and not to a pointer, because the elements may move while
    // Grupos grows.
    QHash<qint64, size_t> grupo;
    for (q.first(); !q.eof(); q.next()) {
        TGrupoSumas g;
        g.Titulo.IdCuenta = EnteroCampo(q, "Id_CuentaContab");
        g.Titulo.Codigo = TextoCampo(q, "Codigo");
        g.Titulo.Descripcion = TextoCampo(q, "Descripcion");
        // Taken before the push, the size is the index this group is about to have.
        grupo.insert(g.Titulo.IdCuenta, r.Grupos.size());
        r.Grupos.push_back(std::move(g));
    }
    // The printed balance covers all the groups, so only the level-1 filter is dropped; the
    // account and the dates still apply.
    TFiltroMayores todas = f;
    todas.IdCuentaNivel1 = 0;
    PrepararSumasYSaldosAgrupados(q, todas);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Lines of a level-1 account itself, or under a deleted one, belong to no group.
        const auto it = grupo.constFind(EnteroCampo(q, "IdNivel1"));
        // A row skipped here is left out of the grand totals as well, so these match the sum of
        // the group titles.
        if (it == grupo.constEnd())
            continue;
        TGrupoSumas &g = r.Grupos[*it];
        // The group totals are the same in all its rows, so the first one is enough. A group
        // without rows stays in the result with no accounts.
        if (g.Cuentas.empty()) {
            g.Titulo.Debe = ImporteCampo(q, "SumasAlDebePadre");
            g.Titulo.Haber = ImporteCampo(q, "SumasAlHaberPadre");
            g.Titulo.Saldo = ImporteCampo(q, "SaldoPadre");
        }
        TCuentaSumas c;
        c.IdCuenta = EnteroCampo(q, "Id_CuentaContab");
        c.Codigo = TextoCampo(q, "CodCuenta");
        c.Descripcion = TextoCampo(q, "DescCuenta");
        c.Debe = ImporteCampo(q, "SumasAlDebe");
        c.Haber = ImporteCampo(q, "SumasAlHaber");
        c.Saldo = ImporteCampo(q, "Saldo");
        r.TotalDebe += c.Debe;
        r.TotalHaber += c.Haber;
        r.TotalSaldo += c.Saldo;
        // Has to come after the totals, since c is moved from here.
        g.Cuentas.push_back(std::move(c));
    }
    q.close();
    return r;
}
