/*
 * Builds the temporary table TmpCompLIVA, the vouchers of the VAT book with their amounts spread
 * over columns, by SQL. ArmarTmpCompLIVA is the entry: it joins the text of ScriptTmpCompLIVA
 * (ids, rates, perceptions, wide rows, corrections), the currency conversion and, on request, the
 * summary OTTmp, and runs it statement by statement. The script and select functions just return
 * text; they agree on column names through kTasas, ColumnasPercepcion and
 * ColumnasImporteTmpCompLIVA, so a new amount has to enter those lists as well. The result stays
 * on the connection until BorrarTmpCompLIVA.
 */
#include "taxbooks/datoslibroiva.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/volcadosql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/interruptible.h"
#include "platform/db/query.h"
#include "platform/db/scriptrunner.h"
#include "taxbooks/formatoslibroiva.h"
#include "vouchers/divisassucursal.h"

#include <QStringList>

namespace {

// The VAT rates of the book's columns: rate id and column suffix, in table order.
struct TTasaLIVA
{
    // Value of Id_TasaIVA in ComprobantesTasasIva; it also names the intermediate columns, so rate
    // 5 travels as B5 (base) and I5 (tax).
    int Id;
    // Ending of the final columns: "21" gives GrabadoIVA21 and IVA21.
    const char *Sufijo;
};
constexpr TTasaLIVA kTasas[] = { { 2, "Exento" }, { 3, "0" }, { 9, "025" }, { 4, "105" },
    { 5, "21" }, { 6, "27" }, { 8, "5" } };

// Has to equal the number of PercIBB columns in the catalogue, because the loops over provinces
// use it to index that list.
constexpr int kProvincias = 24;
constexpr int kTributoIngBrutos = 2;
constexpr int kAnticipoPercepcion = 1;

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

// The perception columns in catalogue order: province n is the n-th.
QStringList ColumnasPercepcion()
{
    QStringList r;
    for (const TCampoLIVA &c : CamposLIVA()) {
        const QString n = QString::fromLatin1(c.NomCampo);
        if (n.startsWith(QLatin1String("PercIBB")))
            r << n;
    }
    // Checked in debug builds. SelectTmpCompLIVA reads this list by position up to 24, so both the
    // count and the catalogue's order matter: a column moved there would show another province's
    // amount.
    Q_ASSERT(r.size() == kProvincias);
    return r;
}

QString ListaEnteros(const QList<int> &v)
{
    QStringList r;
    for (int n : v)
        r << QString::number(n);
    return r.join(u',');
}

QString ListaTipos(const SetOfTipoComprobante &tipos)
{
    const QString t = ConjuntoATexto(tipos);
    return t.isEmpty() ? QStringLiteral("-1") : t; // no type: no row, never a syntax error
}

// The vouchers of the book: period, entity, not deleted, points of sale, class, province.
QString CondicionesVouchers(const TParametrosLibroIVA &p)
{
    // Both ends of the period are included. All the conditions use the alias F, so the text fits a
    // query that names Facturas that way.
    QString w = QStringLiteral("WHERE (F.FechaLibroIva >= %1)AND(F.FechaLibroIva <= %2)")
                    .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta));
    const QString filtro = ArmaFiltroSistema(33, QStringLiteral("F"));
    if (!filtro.isEmpty())
        w += QStringLiteral("\n  AND") + filtro;
    // An empty list of points of sale sets no restriction, unlike an empty set of types, which
    // ListaTipos turns into a condition no voucher meets.
    if (!p.PtosVta.isEmpty())
        w += QStringLiteral("\n     AND(F.Id_PtoVta IN (%1))").arg(ListaEnteros(p.PtosVta));
    w += QStringLiteral("\nAND(F.TipoComprobante IN(%1))").arg(ListaTipos(TiposClaseLIva(p.Clase)));
    if (p.FiltraPorProvincia)
        w += QStringLiteral("\nAND(F.CodigoProvincia = %1)").arg(p.CodProv);
    return w;
}

// The column list of the main table, without its FROM: the aliases F, T, P and the rest are
// supplied by the joins in ScriptTmpCompLIVA, and the two must change together. The voucher number
// is assembled here, so that point of sale 3 and number 125 read 0003-00000125; without a point of
// sale the number is taken as it is, up to 30 characters. The accounting code comes from a
// subquery limited to one row, so a company with several does not multiply its vouchers.
QString SelectTmpCompLIVA()
{
    QStringList c;
    c << L("F.Id_Comprobante") << L("F.TipoComprobante AS TComp")
      << L("TC.Nombre AS TipoComprobante") << L("TC.NombreAbreviado AS TipoAbrevComprobante")
      << L("LCC.CodCustom AS TipoCustom")
      // The legal number, after the type's letter when the format asks for it.
      << L("CAST(CONCAT(IF(IFNULL(LF.AnteponerLetraCompANro, FALSE), "
           "IFNULL(GetModeloComprobante(F.TipoComprobante), ''), ''), "
           "IF(F.NroPtoVta IS NULL OR F.NroPtoVta = '', LEFT(F.NroComprobante, 30), "
           "CONCAT(LPAD(F.NroPtoVta, 4, '0'), '-', LPAD(F.NroComprobante, 8, '0')))) "
           "AS CHAR(30)) AS NroComprobante")
      << L("F.Fecha") << L("F.CodigoVendedor") << L("F.Estado") << L("ES.Nombre AS EstadoNombre")
      << L("F.CodigoEmpresa") << L("F.NombreEmpresa") << L("F.NroCUIT") << L("F.CodCondIva")
      << L("CAST(PV.CodActividad AS CHAR(10)) AS CodActividad")
      << L("CV.NOMBREABREVIADO AS CondIVA") << L("LCI.CodCondIVACustom AS CondIVACustom")
      << L("LTD.CodTDocCustom AS TDocEmpresaCustom")
      << L("(SELECT X.CuentaContable FROM EmpresasAux AS X WHERE X.Id_Emp = F.Id_Empresa "
           "ORDER BY X.Id_EmpAux LIMIT 1) AS CuentaContable")
      << L("EC.Categoria AS CatEmpresa");
    for (const char *f :
        { "FechaPago", "FechaLibroIVA", "Usuario", "Vence", "PorNroComprobante", "CodigoProvincia",
            "CodigoEmisor", "NroPtoVta", "Divisa", "CotizacionDivisa", "CodigoGarante",
            "DireccionEmpresa", "LocalidadEmpresa", "ProvinciaEmpresa", "NroCompHasta", "Hora" })
        c << L("F.") + L(f);
    // Amounts are cut to two decimals, not rounded: 10.129 becomes 10.12.
    c << L("TRUNCATE(F.SubTotal, 2) AS SubTotal") << L("TRUNCATE(F.IVA, 2) AS IVA");
    // A rate the voucher does not have stays NULL rather than 0, since truncating NULL gives NULL.
    for (const TTasaLIVA &t : kTasas)
        c << QStringLiteral("TRUNCATE(T.B%1, 2) AS GrabadoIVA%2").arg(t.Id).arg(L(t.Sufijo));
    for (const TTasaLIVA &t : kTasas)
        c << QStringLiteral("TRUNCATE(T.I%1, 2) AS IVA%2").arg(t.Id).arg(L(t.Sufijo));
    const QStringList perc = ColumnasPercepcion();
    // Pairs P1 to P24 of the perceptions query with the catalogue's names; P1 takes the first of
    // them.
    for (int n = 1; n <= kProvincias; ++n)
        c << QStringLiteral("TRUNCATE(P.P%1, 2) AS %2").arg(n).arg(perc[n - 1]);
    // Made 0 when absent because the corrections subtract it from NetoNoGravado, and a NULL there
    // would wipe out the whole amount.
    c << L("TRUNCATE(IFNULL(P.NoGravados, 0), 2) AS PercConceptoNoGravados");
    for (const char *f : { "Total", "Saldo", "ImporteComisionVendedor" })
        c << QStringLiteral("TRUNCATE(F.%1, 2) AS %1").arg(L(f));
    // Placeholders that the corrections fill in later. The cast gives the new table decimal
    // columns; a bare 0 would create integer ones and lose the cents.
    c << L("CAST(0 AS DECIMAL(20,9)) AS Monotributo")
      << L("CAST(0 AS DECIMAL(20,9)) AS Exportacion");
    for (const char *f : { "NetoGravado", "NetoNoGravado", "ImpRetPercImpInternos",
             "ImpRetPercunitaria", "ImpRetPercIngBrutos", "ImpRetPercGanancias" })
        c << QStringLiteral("TRUNCATE(F.%1, 2) AS %1").arg(L(f));
    // A VAT withholding voucher is itself the withheld amount, so its total goes in this column;
    // other types use their own field.
    c << QStringLiteral("TRUNCATE(IF(F.TipoComprobante = %1, F.Total, F.ImpRetPercIVA), 2) "
                        "AS ImpRetPercIVA")
             .arg(TipoCmp::RetencionIVA);
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       "));
}

QString Tipos(const SetOfTipoComprobante &t)
{
    return ListaTipos(t);
}

// Builds the list of a SET clause: columns A and B with "0" give "A = 0, B = 0".
QString Asignar(const QStringList &columnas, const char *valor)
{
    QStringList r;
    for (const QString &c : columnas)
        r << c + QStringLiteral(" = ") + L(valor);
    return r.join(QStringLiteral(", "));
}

QStringList ColumnasTasas(const char *prefijo)
{
    QStringList r;
    for (const TTasaLIVA &t : kTasas)
        r << L(prefijo) + L(t.Sufijo);
    return r;
}

} // namespace

QString NombreClaseLIva(TClaseLIva clase)
{
    return TextoSegunTabla(
        clase, { { TClaseLIva::Ventas, "Ventas" }, { TClaseLIva::Compras, "Compras" } }, "Recibos");
}

// Decides which voucher types enter each book; CondicionesVouchers turns the set into the IN list
// of the query.
SetOfTipoComprobante TiposClaseLIva(TClaseLIva clase)
{
    switch (clase) {
    case TClaseLIva::Ventas: {
        SetOfTipoComprobante t = TiposFacturas + TiposNotasDebito + TiposNotasCredito;
        // One type replaces the other, so tickets and Z closings never enter the same book
        // together.
        if (OpcionSucursal("IncluyeCierresZEnIVA")) {
            t.excluir(TipoCmp::Ticket);
            t.incluir(TipoCmp::CierreZ);
        }
        return t;
    }
    case TClaseLIva::Compras:
        return TiposFacturasCompra + TiposNotasDebitoCompra + TiposNotasCreditoCompra
            + SetOfTipoComprobante { TipoCmp::RetencionIVA, TipoCmp::DebitoBanco,
                  TipoCmp::DespachoAPlaza, TipoCmp::GastoBancario };
    // Shares the return after the switch, which also serves a value outside the enumeration.
    case TClaseLIva::Recibos:
        break;
    }
    return TiposRecibos;
}

// The amount columns of TmpCompLIVA. Both the currency conversion and the clearing of annulled
// vouchers go through this list, so an amount added to SelectTmpCompLIVA but not here would keep
// its original currency and would still count when annulled.
const QStringList &ColumnasImporteTmpCompLIVA()
{
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned.
    static const QStringList r = [] {
        QStringList c { L("SubTotal"), L("IVA") };
        c << ColumnasTasas("GrabadoIVA") << ColumnasTasas("IVA") << ColumnasPercepcion();
        for (const char *f : { "PercConceptoNoGravados", "Total", "Saldo",
                 "ImporteComisionVendedor", "Monotributo", "Exportacion", "NetoGravado",
                 "NetoNoGravado", "ImpRetPercImpInternos", "ImpRetPercunitaria",
                 "ImpRetPercIngBrutos", "ImpRetPercGanancias", "ImpRetPercIVA" })
            c << L(f);
        return c;
    }();
    return r;
}

QString OrdenTmpCompLIVA(bool ordenPorTipo, const QString &alias)
{
    // The dot is added here, so callers pass the bare alias: "T" gives T.Fecha, and an empty one
    // leaves the names unqualified.
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    return ordenPorTipo
        ? QStringLiteral(
            "ORDER BY %1TipoAbrevComprobante, %1FechaLibroIva, %1Fecha, %1NroComprobante")
              .arg(a)
        : QStringLiteral(
            "ORDER BY %1FechaLibroIva, %1Fecha, %1TipoAbrevComprobante, %1NroComprobante")
              .arg(a);
}

// Updates that run on the finished table, in this order. Sales and purchases have their own first
// step; receipts get just the two common ones at the end. Each statement closes with a semicolon,
// since ArmarTmpCompLIVA splits the joined text into statements.
QString ScriptCorreccionesTmpCompLIVA(TClaseLIva clase)
{
    QStringList s;
    if (clase == TClaseLIva::Ventas) {
        // Monotributo and Exportacion arrive as 0 from the select; the rows that qualify take
        // their whole total, by the customer's VAT condition here and by the voucher type in the
        // next statement.
        s << QStringLiteral(
            "UPDATE TmpCompLIVA\n  SET Monotributo:= Total\nWHERE(CodCondIva = %1);")
                 .arg(CondIVAMonotributo);
        s << QStringLiteral("UPDATE TmpCompLIVA\n  SET Exportacion:= Total\nWHERE(TComp IN(%1));")
                 .arg(Tipos(TiposLetraE));
    } else if (clase == TClaseLIva::Compras) {
        // Letter-C purchases carry no VAT of their own: their whole total is the supplier's
        // simplified regime. Every rate column is emptied, the 2.5 % and 5 % ones as well.
        const QStringList ceros { L("SubTotal"), L("IVA"), L("NetoGravado"), L("NetoNoGravado"),
            L("ImpRetPercImpInternos"), L("ImpRetPercunitaria"), L("ImpRetPercIngBrutos"),
            L("ImpRetPercGanancias"), L("ImpRetPercIVA") };
        // Total is not among the columns emptied, so it can still be copied to Monotributo. The
        // rate columns go to NULL, the same value the select gives a rate that is absent.
        s << QStringLiteral("UPDATE TmpCompLIVA\n  SET %1, %2, %3, Monotributo = Total\n"
                            "WHERE(TComp IN(%4));")
                 .arg(Asignar(ceros, "0"), Asignar(ColumnasTasas("IVA"), "NULL"),
                     Asignar(ColumnasTasas("GrabadoIVA"), "NULL"), Tipos(TiposLetraC));
    }
    // Takes the non-taxed concepts out of the non-taxed net, as they have a column of their own,
    // and sets the sign by type. With 100 and concepts of 30 an invoice keeps 70 and a credit note
    // -70, whatever sign the stored amount had.
    s << QStringLiteral("UPDATE TmpCompLIVA\n  SET NetoNoGravado:= IF(TComp IN(%1), "
                        "-ABS(NetoNoGravado - PercConceptoNoGravados), "
                        "ABS(NetoNoGravado - PercConceptoNoGravados));")
             .arg(Tipos(TiposNotasCredito + TiposNotasCreditoCompra));
    // An annulled voucher counts for nothing: every amount, not only those its rows carried, so
    // that no sum over the table (the spreadsheet's footer) takes any of it.
    s << QStringLiteral("UPDATE TmpCompLIVA\n  SET %1\nWHERE (Estado = 3);")
             .arg(Asignar(ColumnasImporteTmpCompLIVA(), "0"));
    return s.join(u'\n');
}

QStringList ColumnasPercepcionProvincias()
{
    return ColumnasPercepcion();
}

// One row per voucher with its rates side by side. The inner query numbers the rows of each
// voucher and rate by key, and the outer one keeps number 1 and spreads them into columns. A
// voucher with rate 5, base 1000 and tax 210 gives B5 = 1000 and I5 = 210, the other rates being
// NULL. State 22 is filtered before numbering, so a deleted row cannot take the first place from a
// live one.
QString SelectTasasIVAComprobantes(const QString &tablaIds)
{
    // The first live row of each rate, by key.
    QStringList tasas;
    // After the filter at most one row per rate remains, so MAX merely picks the value that is not
    // NULL; negative amounts come through unchanged.
    for (const TTasaLIVA &t : kTasas)
        tasas << QStringLiteral("MAX(IF(X.Id_TasaIVA = %1, X.BaseImp, NULL)) AS B%1, "
                                "MAX(IF(X.Id_TasaIVA = %1, X.ImporteIVA, NULL)) AS I%1")
                     .arg(t.Id);
    QStringList ids;
    for (const TTasaLIVA &t : kTasas)
        ids << QString::number(t.Id);
    return QStringLiteral(
        "SELECT X.Id_Comprobante,\n  %1\n"
        "FROM (SELECT I.Id_Comprobante, I.Id_TasaIVA, I.BaseImp, I.ImporteIVA,\n"
        "        ROW_NUMBER() OVER (PARTITION BY I.Id_Comprobante, I.Id_TasaIVA "
        "ORDER BY I.Id_CompTasasIVA) AS N\n"
        "      FROM %3 AS C\n"
        "      JOIN ComprobantesTasasIva AS I ON I.Id_Comprobante = C.Id_Comprobante\n"
        "      WHERE I.Estado <> 22 AND I.Id_TasaIVA IN (%2)) AS X\n"
        "WHERE X.N = 1\nGROUP BY X.Id_Comprobante")
        .arg(tasas.join(QStringLiteral(",\n  ")), ids.join(u','), tablaIds);
}

// Same layout as the rates query, with one difference: the test for the first row sits in each
// column and not in the WHERE, because the sum of non-taxed concepts needs all the live rows of
// the voucher, repeated ones included.
QString SelectPercepcionesProvincias(const QString &tablaIds)
{
    // Other taxes: the first live gross-income perception of each province, by key, and the
    // sum of the concepts not taxed.
    QStringList perc;
    for (int n = 1; n <= kProvincias; ++n)
        perc << QStringLiteral("MAX(IF(X.N = 1 AND X.Prov = %1, X.Importe, NULL)) AS P%1").arg(n);
    // The province when the row is a gross-income perception, otherwise -1. The other taxes thus
    // fall in a group of their own that matches none of the columns 1 to 24, and they do not
    // disturb the numbering of the real provinces.
    const QString prov = QStringLiteral(
        "IF(O.Id_TipoAnticipoTributo = %1 AND O.Id_Tributo = %2, O.Id_Provincia, -1)")
                             .arg(kAnticipoPercepcion)
                             .arg(kTributoIngBrutos);
    return QStringLiteral(
        "SELECT X.Id_Comprobante,\n  %1,\n"
        "  SUM(IF(X.EsCptoNoGravado, X.Importe, NULL)) AS NoGravados\n"
        "FROM (SELECT O.Id_Comprobante, O.Importe, O.EsCptoNoGravado, %2 AS Prov,\n"
        "        ROW_NUMBER() OVER (PARTITION BY O.Id_Comprobante, %2 "
        "ORDER BY O.Id_OtroTributo) AS N\n"
        "      FROM %3 AS C\n"
        "      JOIN ComprobantesFacturasOtrosTributos AS O ON O.Id_Comprobante = C.Id_Comprobante\n"
        "      WHERE O.Estado <> 22) AS X\n"
        "GROUP BY X.Id_Comprobante")
        .arg(perc.join(QStringLiteral(",\n  ")), prov, tablaIds);
}

// Text of the statements that create and correct TmpCompLIVA. The ids are selected first, so the
// filter is written once and the two detail queries read just the vouchers of the book.
// :IdFormatoLIVA stays in the text as a parameter, bound by ArmarTmpCompLIVA.
QString ScriptTmpCompLIVA(const TParametrosLibroIVA &p)
{
    const QString donde = CondicionesVouchers(p);
    QStringList s;
    // Clears the remains of an earlier run on the same connection; otherwise the CREATE statements
    // would fail on an existing name.
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCompLIVA, TmpLIVAIds, TmpLIVATasas, "
                        "TmpLIVAPerc;");
    s << QStringLiteral("CREATE TEMPORARY TABLE TmpLIVAIds (PRIMARY KEY (Id_Comprobante))\n"
                        "SELECT F.Id_Comprobante FROM Facturas AS F\n%1;")
             .arg(donde);

    // The detail query groups by voucher, so the key is unique and the later join adds no rows;
    // the perceptions table works the same way.
    s << QStringLiteral("CREATE TEMPORARY TABLE TmpLIVATasas (PRIMARY KEY (Id_Comprobante))\n")
            + SelectTasasIVAComprobantes(QStringLiteral("TmpLIVAIds")) + u';';

    s << QStringLiteral("CREATE TEMPORARY TABLE TmpLIVAPerc (PRIMARY KEY (Id_Comprobante))\n")
            + SelectPercepcionesProvincias(QStringLiteral("TmpLIVAIds")) + u';';

    // The joins to the catalogues and detail tables are LEFT so that a voucher without a match,
    // such as one with no rates, still appears in the book. LibroIvaFormatos is joined by the
    // chosen format alone and not by a voucher field, so the same settings apply to all the rows.
    s << QStringLiteral(
        "CREATE TEMPORARY TABLE TmpCompLIVA(%1\nFROM FACTURAS AS F\n"
        "JOIN TmpLIVAIds AS C ON C.Id_Comprobante = F.Id_Comprobante\n"
        "LEFT JOIN LibroIvaFormatos AS LF ON LF.Id_LibroIVAFormato = :IdFormatoLIVA\n"
        "LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante\n"
        "LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado\n"
        "LEFT JOIN PuntosDeVentas AS PV ON PV.Id_PtoVta = F.Id_PtoVta\n"
        "LEFT JOIN kztables.CondicionesIVAVur AS CV ON CV.Tipo = F.CodCondIva\n"
        "LEFT JOIN LibroIvaCodCompsCustom AS LCC ON LCC.Id_Entidad = F.Id_Entidad "
        "AND LCC.TipoSistema = F.TipoComprobante\n"
        "LEFT JOIN LibroIvaCodCondIVACustom AS LCI ON LCI.Id_Entidad = F.Id_Entidad "
        "AND LCI.CodCondIVASistema = F.CodCondIva\n"
        "LEFT JOIN LibroIvaTipoDocCustom AS LTD ON LTD.Id_Entidad = F.Id_Entidad "
        "AND LTD.CodTDocSistema = F.TipoDocumento\n"
        "LEFT JOIN Empresas AS E ON E.Id_Empresa = F.Id_Empresa\n"
        "LEFT JOIN Empresas_Categorias AS EC ON EC.Id_Categoria = E.Id_Categoria\n"
        "LEFT JOIN TmpLIVATasas AS T ON T.Id_Comprobante = F.Id_Comprobante\n"
        "LEFT JOIN TmpLIVAPerc AS P ON P.Id_Comprobante = F.Id_Comprobante\n"
        "%2);")
             .arg(SelectTmpCompLIVA(), OrdenTmpCompLIVA(p.OrdenPorTipo));
    // The helpers can go now: their values are already in TmpCompLIVA, which is all the
    // corrections read.
    s << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpLIVAIds, TmpLIVATasas, TmpLIVAPerc;");
    s << ScriptCorreccionesTmpCompLIVA(p.Clase);
    return s.join(u'\n');
}

namespace {

// An amount of a row in another currency, converted at the row's rate (rate 0: unchanged).
QString Convertido(const QString &importe, const QString &fila, const TImporte &valor)
{
    const QString extranjera = QStringLiteral(
        "IFNULL(NULLIF(%1Divisa, ''), 'P') <> :MonedaLIVA AND %1CotizacionDivisa <> 0")
                                   .arg(fila);
    // A currency worth 0 makes every converted amount 0, as the currency routines do.
    const QString conv = valor.EsCero() ? QStringLiteral("%1 * 0").arg(importe)
                                        : QStringLiteral("ROUND(%1 * %2CotizacionDivisa / %3, 2)")
                                              .arg(importe, fila, valor.toString());
    return QStringLiteral("IF(%1, %2, %3)").arg(extranjera, conv, importe);
}

// Converts the amounts in place. Each assignment depends on its own column, Divisa and
// CotizacionDivisa, and the last two are not modified, so the order of the assignments does not
// matter. The WHERE repeats the test of Convertido to leave the other rows untouched.
QString ScriptConversion(const TImporte &valor)
{
    QStringList a;
    for (const QString &c : ColumnasImporteTmpCompLIVA())
        a << c + QStringLiteral(" = ") + Convertido(c, QString(), valor);
    return QStringLiteral("UPDATE TmpCompLIVA\n  SET %1\n"
                          "WHERE IFNULL(NULLIF(Divisa, ''), 'P') <> :MonedaLIVA "
                          "AND CotizacionDivisa <> 0;")
        .arg(a.join(QStringLiteral(",\n      ")));
}

// Summary of the other taxes by tax and province. It reads the original amounts of
// ComprobantesFacturasOtrosTributos, so they are converted here; this works after ScriptConversion
// because that update leaves the currency and rate of TmpCompLIVA as they were. Annulled vouchers
// and rows with a zero base take no part.
QString ScriptOTTmp(const TImporte &valor)
{
    const QString base = Convertido(QStringLiteral("O.BaseImp"), QStringLiteral("T."), valor);
    const QString importe = Convertido(QStringLiteral("O.Importe"), QStringLiteral("T."), valor);
    // Each amount is truncated before it is summed, so the total is the sum of two-decimal
    // figures. The first arg call fills two places and leaves %3, the comparison sign, for the
    // calls below.
    const QString select = QStringLiteral(
        "SELECT O.Id_Tributo, O.Id_Provincia, MIN(O.Concepto) AS Cpto, MIN(O.Porc) AS Porc,\n"
        "       SUM(TRUNCATE(%1, 2)) AS BaseImp, SUM(TRUNCATE(%2, 2)) AS Importe\n"
        "FROM TmpCompLIVA AS T\n"
        "JOIN ComprobantesFacturasOtrosTributos AS O ON O.Id_Comprobante = T.Id_Comprobante\n"
        "WHERE (O.BaseImp %3 0) AND O.Estado NOT IN (22, 3) AND (T.Estado <> 3)\n"
        "GROUP BY O.Id_Tributo, O.Id_Provincia\nORDER BY O.Id_Tributo, O.Id_Provincia")
                               .arg(base, importe);
    // Positive and negative bases are grouped separately, so credits do not cancel against
    // charges: bases of 100 and -40 for the same tax and province give two rows, not one of 60.
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS OTTmp;\n"
                          "CREATE TEMPORARY TABLE OTTmp (%1);\n"
                          "INSERT INTO OTTmp %2;")
        .arg(select.arg(QStringLiteral(">")), select.arg(QStringLiteral("<")));
}

} // namespace

// Returns true with the table ready and "filas" set, or false when "seguir" or the runner stopped
// the work, with the tables dropped and "filas" at 0. Temporary tables belong to a connection, so
// the runner has to work on the same one that the later readings use.
bool ArmarTmpCompLIVA(const TParametrosLibroIVA &p, bool conOTTmp, int &filas,
    const std::function<bool()> &seguir, platform::InterruptibleRunner *ejecutor)
{
    filas = 0;
    const QChar moneda = GetMonedaSucursal();
    // 'P' is the reference currency and is worth 1 without a lookup; the other currencies are
    // divided by their current value.
    const TImporte valor = moneda == u'P' ? TImporte(1) : GetValorDivisa(moneda);
    QString script = ScriptTmpCompLIVA(p) + u'\n' + ScriptConversion(valor);
    if (conOTTmp)
        script += u'\n' + ScriptOTTmp(valor);
    // Saved before running and with the parameters still unbound, so the text is available even if
    // a statement fails.
    GuardarSQLDebug(QStringLiteral("LibroIVA"), QStringLiteral("TmpCompLIVA"), script);

    for (const QString &sentencia : platform::splitSqlScript(script)) {
        // Asked between statements; one already running is stopped through the runner, not here.
        if (seguir && !seguir()) {
            BorrarTmpCompLIVA();
            return false;
        }
        // Binds each parameter just in the statements whose text names it, as most of the script
        // has none.
        const auto ligar = [&](platform::Query &q) {
            if (sentencia.contains(QLatin1String(":IdFormatoLIVA")))
                q.paramByName(QStringLiteral("IdFormatoLIVA")).setAsInteger(p.IdFormato);
            if (sentencia.contains(QLatin1String(":MonedaLIVA")))
                q.paramByName(QStringLiteral("MonedaLIVA")).setAsString(QString(moneda));
        };
        if (!ejecutor) {
            EjecutarEnUnidad({ sentencia }, ligar);
            continue;
        }
        // The runner takes finished SQL text. This query is not executed: it serves to bind the
        // values and expand them into the statement.
        platform::Query q(DtMod->MyConnection);
        q.setSql({ sentencia });
        ligar(q);
        if (!ejecutor->run(q.expandedSql())) {
            try {
                BorrarTmpCompLIVA();
            } catch (const platform::DatabaseError &) {
                BorrarTmpCompLIVA(); // the interruption may have reached the next statement
            }
            return false;
        }
    }
    // Counts the rows of the finished table, annulled vouchers included, as those keep their row
    // with the amounts at 0.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM TmpCompLIVA") });
    filas = int(q->field(0).asInteger());
    return true;
}

// Removes the result and the helper tables, whichever exist, so it can be called after a complete
// run, after a partial one or twice in a row.
void BorrarTmpCompLIVA()
{
    // Temporary tables disappear with their session, so without a connection there is nothing left
    // to drop.
    if (!DtModConectado())
        return;
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCompLIVA, OTTmp, "
                                      "TmpLIVAIds, TmpLIVATasas, TmpLIVAPerc") });
}

QString MensajeLibroIVASinComprobantes(const TParametrosLibroIVA &p)
{
    QString m = QStringLiteral("No se encuentran comprobantes en el periodo");
    if (p.FiltraPorProvincia) {
        // The name comes from a database function; the province is added to the message just when
        // the book was filtered by it.
        auto q = LeerDtMod({ QStringLiteral("SELECT kztables.GetNombreProvincia(:prov)") },
            QStringLiteral("prov"), p.CodProv);
        m += QStringLiteral(" de la provincia de ") + q->field(0).asString().trimmed();
    }
    return m;
}
