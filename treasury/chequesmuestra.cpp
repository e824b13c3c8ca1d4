/*
 * Builds the SELECT statements behind the cheque lists and adds up the portfolio figures from a
 * loaded result. Each statement is a list of lines in a fixed order: the shared columns, the WHERE
 * line, further conditions starting with AND, and ORDER BY last. TotalesCartera works on the rows
 * in memory and finds its columns by the names that ColumnasChequesMuestra selects, so the two
 * must change together.
 */
#include "treasury/chequesmuestra.h"

#include "foundation/dtmodfiltro.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace {

// The state RechazarCheque gives a cheque; such a cheque may still be in the portfolio.
constexpr quint8 kRechazado = 44;

// Zero ids are skipped: 5, 0, 9 gives NOT IN (5,9). With nothing left the line is empty, since
// MySQL rejects an empty NOT IN list.
QString excluidos(const QList<qint64> &ids)
{
    QStringList l;
    for (qint64 id : ids)
        if (id != 0)
            l << QString::number(id);
    return l.isEmpty() ? QString()
                       : QStringLiteral("  AND (Id_Cheque NOT IN (%1))").arg(l.join(u','));
}

QString filtro()
{
    return QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61);
}

} // namespace

// NroInterno is text, so the numeric alias is there for sorting: as text "10" would come before
// "9". A null number counts as 0.
QString ColumnasChequesMuestra()
{
    return QStringLiteral(
        "SELECT Id_Cheque, NroInterno, IF(NroInterno IS NULL, 0, CAST(NroInterno AS UNSIGNED)) "
        "AS NroInternoNumerico, NroCheque, RecibidoDe, FechaDeposito, Importe, CodigoBanco, "
        "FechaRecibido, Estado, IF(NoALaOrden, 'X', ' ') AS NoALaOrdenSTR, "
        "IF(EnCartera, 'Sí', ' ') AS EnCarteraSTR, EnCartera FROM Cheques");
}

bool ChequeADepositar(TDateTime fechaDeposito, TDateTime ahora)
{
    // Both ends are included and the time of day counts: with ahora at 45000.5, whole dates from
    // 44971 to 45000 pass, while 44970 and 45001 do not.
    return !EsFechaVacia(fechaDeposito) && fechaDeposito >= ahora - 30 && fechaDeposito <= ahora;
}

// A result lacking one of the four columns gives zero totals instead of an error.
TTotalesCartera TotalesCartera(const platform::Dataset &ds, TDateTime ahora)
{
    TTotalesCartera t;
    const platform::Field *enCartera = ds.findField(QStringLiteral("EnCartera"));
    const platform::Field *estado = ds.findField(QStringLiteral("Estado"));
    const platform::Field *importe = ds.findField(QStringLiteral("Importe"));
    const platform::Field *fecha = ds.findField(QStringLiteral("FechaDeposito"));
    if (!enCartera || !estado || !importe || !fecha)
        return t;
    const int iCartera = ds.fieldNames().indexOf(enCartera->name());
    const int iEstado = ds.fieldNames().indexOf(estado->name());
    const int iImporte = ds.fieldNames().indexOf(importe->name());
    const int iFecha = ds.fieldNames().indexOf(fecha->name());
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (!ds.valueAt(r, iCartera).toBool())
            continue;
        // Counted before the state is tested, so rejected cheques are in the count but not in the
        // amounts: 100, 200 and a rejected 50 give 3 cheques and 300.
        ++t.EnCarteraCant;
        if (ds.valueAt(r, iEstado).toInt() == kRechazado)
            continue;
        // An amount that cannot be parsed adds zero, though its cheque is still counted.
        const TImporte imp
            = TImporte::Parse(ds.valueAt(r, iImporte).toString()).value_or(TImporte());
        t.EnCarteraImporteTotal += imp;
        if (ChequeADepositar(QDateAFecha(ds.valueAt(r, iFecha).toDate()), ahora)) {
            ++t.ADepoHoyCant;
            t.ADepoHoyImporteTotal += imp;
        }
    }
    return t;
}

QStringList SqlChequesEnCartera(const QList<qint64> &idsExcluidos)
{
    return { ColumnasChequesMuestra(), filtro(), QStringLiteral("  AND (EnCartera)"),
        excluidos(idsExcluidos), QStringLiteral("ORDER BY FechaDeposito") };
}

// The flag picks the side of the cheque that must match the company, and the date of that same
// side for the order.
QStringList SqlChequesEmpresa(bool recibidos, qint64 idEmpresa, const QList<qint64> &idsExcluidos)
{
    return { ColumnasChequesMuestra(), filtro(),
        QStringLiteral("  AND (%1 = %2)")
            .arg(recibidos ? QStringLiteral("Id_RecibidoDe") : QStringLiteral("Id_EntregadoA"))
            .arg(idEmpresa),
        excluidos(idsExcluidos),
        recibidos ? QStringLiteral("ORDER BY FechaRecibido")
                  : QStringLiteral("ORDER BY FechaEgreso") };
}

// Conditions add up, but for the title the last of the first three filters wins; the date filters
// then append their period to it.
QStringList SqlChequesMuestra(const TFiltroChequesMuestra &f, QString &titulo)
{
    QStringList sql = { ColumnasChequesMuestra(), filtro() };
    titulo = QStringLiteral("Cheques");
    if (f.SoloEnCartera) {
        titulo = QStringLiteral("Cheques en Cartera");
        sql << QStringLiteral("  AND (EnCartera)");
    }
    if (f.PorEmpresa) {
        sql << QStringLiteral("  AND ((Id_RecibidoDe = %1) OR (Id_EntregadoA = %1))")
                   .arg(f.IdEmpresa);
        titulo = QStringLiteral("Cheques de la Empresa ") + f.CodNomEmpresa;
    }
    if (f.EntregadosAFuturo) {
        // A null EnCartera counts as not in the portfolio. The date is compared with the database
        // server's day, today included.
        sql << QStringLiteral("  AND (NOT IFNULL(EnCartera, 0)) AND (FechaDeposito >= CURDATE()) "
                              "AND (Id_RecibidoDe = %1)")
                   .arg(f.IdEmpresa);
        titulo = QStringLiteral("Cheques de la Empresa ") + f.CodNomEmpresa
            + QStringLiteral(" Entregados a 3ros.");
    }
    const auto fecha
        = [](TDateTime d) { return FechaAQDate(d).toString(QStringLiteral("dd/MM/yyyy")); };
    if (f.PorFechaRecibido) {
        sql << QStringLiteral("  AND (FechaRecibido BETWEEN %1 AND %2)")
                   .arg(FechaSQL(f.Desde), FechaSQL(f.Hasta));
        titulo += QStringLiteral(" Recibidos del ") + fecha(f.Desde) + QStringLiteral(" al ")
            + fecha(f.Hasta);
    }
    if (f.PorFechaDeposito) {
        sql << QStringLiteral("  AND (FechaDeposito BETWEEN %1 AND %2)")
                   .arg(FechaSQL(f.Desde), FechaSQL(f.Hasta));
        titulo += QStringLiteral(" Fecha Deposito del ") + fecha(f.Desde) + QStringLiteral(" al ")
            + fecha(f.Hasta);
    }
    // With no filter, or only the deposit period, the order is by internal number; any other
    // filter sorts by deposit date.
    sql << (f.SoloEnCartera || f.PorEmpresa || f.PorFechaRecibido || f.EntregadosAFuturo
            ? QStringLiteral("ORDER BY FechaDeposito")
            : QStringLiteral("ORDER BY NroInternoNumerico"));
    return sql;
}
