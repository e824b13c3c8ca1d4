/*
 * Reads the tax perceptions and withholdings of a period, shows them as printed listings and turns
 * each row into a fixed-layout text line for export. The gross income part gathers its rows once
 * into the temporary table IBBTmp, which the grid query and the report then read, so ArmarIBBTmp
 * has to run before either. The other taxes open a dataset directly; the same line function feeds
 * both the grid preview and the file, reading columns through TFilaDatos. Their listings take the
 * ids of the dataset's rows and query those rows again.
 */
#include "taxbooks/siap/regimenessiap.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/report/fixedlabel.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/siap/importessiap.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QProgressDialog>

using namespace archivofiscal;

namespace {

constexpr TFiltroSistema kFiltro = 97; // annulled and deleted rows out, current entity

// The alias must be the one the table carries in the FROM clause of the query being built, because
// the returned condition is pasted into that SQL as it stands.
QString filtro(const QString &alias)
{
    return ArmaFiltroSistema(kFiltro, alias);
}

// Call it after setSql, with a text that contains both :desde and :hasta. Every period query here
// uses these two names, so one helper serves them all.
void fechas(platform::Query &q, QDate desde, QDate hasta)
{
    FechaParam(q.paramByName(QStringLiteral("desde")), desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
}

// Separates the two perception regimes from the two withholding ones. The answer decides the
// voucher whose number is shown, the Id_TipoAnticipoTributo looked for and the wording of messages
// and report lines.
bool esPercepcion(TRegimenIB r)
{
    return r == TRegimenIB::PercepcionesCompras || r == TRegimenIB::PercepcionesVentas;
}

} // namespace

// Builds an SQL expression, not a value: f is the alias of the voucher and t that of its voucher
// type. With abbreviation FA, point of sale 3 and number 1234 the server returns "FA
// 0003-00001234"; with a NULL or empty point of sale, the number follows unpadded, "FA 1234". The
// outer IFNULLs matter because CONCAT gives NULL as soon as one argument is NULL.
QString SqlNombreAbrevYNroLegal(const QString &f, const QString &t)
{
    return QStringLiteral(
        "CONCAT(IFNULL(%2.NombreAbreviado, ''), ' ', IF(%1.NroPtoVta IS NULL OR "
        "%1.NroPtoVta = '', IFNULL(%1.NroComprobante, ''), CONCAT(LPAD(%1.NroPtoVta, "
        "4, '0'), '-', LPAD(IFNULL(%1.NroComprobante, ''), 8, '0'))))")
        .arg(f, t);
}

// ---- Gross income by fortnight ----------------------------------------------------------------

TPeriodoIB PeriodoIB(int anio, int mes, bool primera, bool segunda)
{
    // Starts from the whole month and narrows it only when exactly one fortnight is chosen; both
    // or neither leave the month entire. For February 2024 the month is 1 to 29, the first
    // fortnight 1 to 15 and the second 16 to 29, since the second moves only the start.
    const QDate primero(anio, mes, 1);
    TPeriodoIB p { primero, primero.addDays(primero.daysInMonth() - 1) };
    if (primera && !segunda)
        p.Hasta = QDate(anio, mes, 15);
    else if (segunda && !primera)
        p.Desde = QDate(anio, mes, 16);
    return p;
}

// Withholdings in payments have no row of their own in the table: they are the default text, as
// they are again for the condition in ArmarIBBTmp.
QString TituloIB(TRegimenIB regimen)
{
    return TextoSegunTabla(regimen,
        { { TRegimenIB::PercepcionesCompras, "Percepciones en Compras" },
            { TRegimenIB::PercepcionesVentas, "Percepciones en Ventas" },
            { TRegimenIB::RetencionesCobros, "Retenciones en Cobros" } },
        "Retenciones en Pagos");
}

QString MensajeSinIB(TRegimenIB regimen)
{
    return esPercepcion(regimen) ? QStringLiteral("No se registran Percepciones en el periodo.")
                                 : QStringLiteral("No se registran Retenciones en el periodo.");
}

// Rebuilds IBBTmp for one regime and period and returns the result of the INSERT's execSql. A
// MySQL temporary table is seen only by the connection that created it, so whatever reads IBBTmp
// later has to use the same one.
int ArmarIBBTmp(TRegimenIB regimen, const TPeriodoIB &periodo)
{
    // Dropping first lets the user ask for another period or regime in the same session; otherwise
    // the CREATE below would fail on the table left by the previous run.
    auto q = ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS IBBTmp") });
    q->execSql();
    q->setSql({ QStringLiteral("CREATE TEMPORARY TABLE IBBTmp ("),
        QStringLiteral("  Id_Comprobante BIGINT, Fecha DATE, Comprobante VARCHAR(50),"),
        QStringLiteral(
            "  CodigoEmpresa VARCHAR(10), NombreEmpresa VARCHAR(120), NroCuit VARCHAR(20),"),
        QStringLiteral("  Id_Provincia SMALLINT, CodProvAfip INT, Porc DECIMAL(20,9),"),
        QStringLiteral("  BaseImp DECIMAL(20,9), Importe DECIMAL(20,9), KEY (Id_Comprobante))") });
    q->execSql();
    const bool percepcion = esPercepcion(regimen);
    // Perceptions are sorted into purchases or sales by the type held in the tax line,
    // withholdings into receipts or payments by the type of the voucher joined as F.
    const QString condicion = TextoSegunTabla(regimen,
        { { TRegimenIB::PercepcionesCompras, "EsComprobanteDeCompra(COT.TipoCompCertificado)" },
            { TRegimenIB::PercepcionesVentas, "EsComprobanteDeVenta(COT.TipoCompCertificado)" },
            { TRegimenIB::RetencionesCobros, "EsComprobanteDeCobro(F.TipoComprobante)" } },
        "EsComprobanteDePago(F.TipoComprobante)");
    // Perceptions in purchases count by the voucher's VAT-book date, the rest by the line's date.
    const QString periodoSql = regimen == TRegimenIB::PercepcionesCompras
        ? QStringLiteral("AND (F.FechaLibroIVA BETWEEN :desde AND :hasta)")
        : QStringLiteral("AND (COT.Fecha >= :desde) AND (COT.Fecha <= :hasta)");
    // The INSERT names no columns, so the SELECT must keep the order of the CREATE TABLE above.
    // The LEFT() lengths 10, 120 and 20 equal the widths declared there; change both together.
    // CodProvAfip is derived from the province id, 2 becoming 902. A perception shows the number
    // of its own voucher, a withholding that of its certificate.
    q->setSql({ QStringLiteral("INSERT INTO IBBTmp"),
        QStringLiteral("SELECT COT.Id_Comprobante, COT.Fecha,"),
        QStringLiteral("  GetNombreAbrevYNroLegalComprobante(")
            + (percepcion ? QStringLiteral("COT.Id_Comprobante")
                          : QStringLiteral("COT.Id_CompCertificado"))
            + QStringLiteral("),"),
        QStringLiteral(
            "  LEFT(F.CodigoEmpresa, 10), LEFT(F.NombreEmpresa, 120), LEFT(F.NroCUIT, 20),"),
        QStringLiteral(
            "  COT.Id_Provincia, COT.Id_Provincia + 900, COT.Porc, COT.BaseImp, COT.Importe"),
        QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS COT"),
        QStringLiteral("LEFT JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante"),
        QStringLiteral("WHERE ") + condicion,
        QStringLiteral("  AND (COT.Id_Tributo = 2) AND (COT.Id_TipoAnticipoTributo = ")
            + (percepcion ? QStringLiteral("1)") : QStringLiteral("2)")),
        QStringLiteral("  ") + periodoSql, QStringLiteral("  AND NOT (IFNULL(F.Estado, 0) = 22)"),
        QStringLiteral("  AND ") + filtro(QStringLiteral("COT")),
        QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo") });
    // Both forms of periodoSql use :desde and :hasta, so the binding does not depend on the
    // regime.
    fechas(*q, periodo.Desde, periodo.Hasta);
    return q->execSql();
}

// Needs ArmarIBBTmp to have run before on the same connection. The query is closed first so that
// it can be reopened after each rebuild of the table.
void AbrirIBBTmp(platform::Query &q)
{
    q.close();
    q.setSql({ QStringLiteral("SELECT * FROM IBBTmp") });
    q.open();
}

// Describes a two-level listing over IBBTmp: one row for each voucher and, beneath it, the
// voucher's lines by province. It only describes; the data is read when the report is run.
TDescripcionGrilla DescripcionReporteIB(TRegimenIB regimen, const QString &mes, int anio)
{
    TDescripcionGrilla d;
    d.Titulo = TituloIB(regimen);
    // The month comes as text from the caller and is joined as given: "Marzo" and 2024 with sales
    // perceptions make "Percepciones en Ventas de Marzo 2024". The same text names the output
    // file.
    d.TituloEtiqueta = TituloIB(regimen) + QStringLiteral(" de ") + mes + QLatin1Char(' ')
        + QString::number(anio);
    d.NombreArchivo = d.TituloEtiqueta;
    d.TitulosEnPagina = true;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmSiapIB"));

    TNivelGrilla v;
    // IBBTmp has a row for each tax line, so a voucher taxed by two provinces appears twice there;
    // grouping by Id_Comprobante brings it back to one heading row. MIN picks one value for each
    // column of the group, which for BaseImp is the smallest base among the lines, not their sum.
    v.Sql
        .Linea(QStringLiteral("SELECT Id_Comprobante, MIN(Fecha) AS Fecha, MIN(Comprobante) AS "
                              "Comprobante, MIN(CodigoEmpresa) AS CodigoEmpresa,"))
        .Linea(QStringLiteral("  MIN(NombreEmpresa) AS NombreEmpresa, MIN(NroCuit) AS NroCuit, "
                              "MIN(BaseImp) AS BaseImp"))
        .Linea(QStringLiteral(
            "FROM IBBTmp GROUP BY Id_Comprobante ORDER BY MIN(Fecha), Id_Comprobante"));
    v.Columnas = { ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 36),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 50),
        ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("CUIT"), 26),
        ColumnaImporte(QStringLiteral("BaseImp"), QStringLiteral("Base Imp."), 24) };
    // The total is taken over Importe, a column that belongs to the detail level. The function
    // replaces the fixed caption with one naming the voucher, read from row f of the heading
    // table.
    v.TotalGrupo = TTotalGrupo { QStringLiteral("Total IBB :"), { QStringLiteral("Importe") },
        [](const TTablaGrilla &t, int f) {
            return QStringLiteral("Total IBB ") + t.Texto(f, QStringLiteral("Comprobante"))
                + QStringLiteral(" :");
        } };

    TNivelGrilla p;
    const QString concepto = esPercepcion(regimen) ? QStringLiteral("Percepción IBB de ")
                                                   : QStringLiteral("Retención IBB de ");
    // The concept prefix is bound as a parameter and joined to the province name by the server.
    // IFNULL keeps the prefix when the province has no name, where CONCAT would otherwise give
    // NULL.
    p.Sql.Linea(QStringLiteral("SELECT Id_Comprobante, Id_Provincia,"))
        .Linea(
            QStringLiteral("  CONCAT(:concepto, IFNULL(kztables.GetNombreProvincia(Id_Provincia), "
                           "'')) AS Concepto, Porc, Importe"))
        .Linea(QStringLiteral("FROM IBBTmp ORDER BY Id_Comprobante, Id_Provincia"))
        .Valor(QStringLiteral("concepto"), concepto);
    // Links a detail row to its heading through Id_Comprobante. Both level queries select that
    // column for this purpose although neither shows it, so it cannot be dropped from either.
    p.CampoEnlace = QStringLiteral("Id_Comprobante");
    p.CampoPadre = QStringLiteral("Id_Comprobante");
    TColumnaGrilla porc = ColumnaImporte(QStringLiteral("Porc"), QStringLiteral("Porc."), 16);
    p.Columnas = { ColumnaTexto(QStringLiteral("Concepto"), QStringLiteral("Concepto"), 90), porc,
        ColumnaImporte(QStringLiteral("Importe"), QStringLiteral("Importe"), 24, true) };
    d.Niveles = { v, p };
    d.NivelTotales = 1;
    return d;
}

// Prints what IBBTmp holds at that moment, so regimen, mes and anio must be those it was filled
// with: here they only choose titles and captions.
void MostrarReporteIB(TRegimenIB regimen, const QString &mes, int anio)
{
    using namespace platform::report;
    TReporteGrilla r(DescripcionReporteIB(regimen, mes, anio));
    // With no rows the user is told so and nothing is laid out, which is why the province totals
    // below are queried only after this test.
    if (!r.Leer()) {
        MsjConsultaSinResultado(0);
        return;
    }
    // The grid's own bands are laid out first; the province totals are then appended to the same
    // report body, and so come after the listing.
    r.Armar();
    // The totals by province, then the whole total.
    const TTablaGrilla prov = LeerFilas(
        TSqlGrilla {}
            .Linea(QStringLiteral("SELECT Id_Provincia, IFNULL(kztables.GetNombreProvincia("
                                  "Id_Provincia), '') AS Provincia, SUM(Importe) AS TotalProv"))
            .Linea(QStringLiteral("FROM IBBTmp GROUP BY Id_Provincia ORDER BY Id_Provincia")));
    // Each row of IBBTmp falls in exactly one province group, a NULL province forming its own, so
    // adding up the groups gives the total of the whole table without another query.
    TImporte total;
    for (size_t i = 0; i < prov.Filas.size(); ++i)
        total += prov.Importe(int(i), QStringLiteral("TotalProv"));
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(8);
    QFont negrita = fuente;
    negrita.setBold(true);
    // Width between the margins. The amounts are placed in a 160-wide box starting at ancho - 160,
    // so titles, province rows and the final total share the same right edge.
    const double ancho
        = r.Reporte.pageSizePixels().width() - r.Reporte.margins.left() - r.Reporte.margins.right();
    Band &cab = r.Reporte.addBand(BandKind::Detail, 40);
    fixedLabel(cab, QStringLiteral("QRLblTotalesProvincias"),
        QStringLiteral("Totales por Provincias"), { 0, 8, ancho, 14 }, negrita);
    fixedLabel(cab, QStringLiteral("QRLblTitProvincia"), QStringLiteral("Provincia"),
        { 0, 24, 300, 14 }, negrita);
    fixedLabel(cab, QStringLiteral("QRLblTitTotalProv"), QStringLiteral("Total"),
        { ancho - 160, 24, 160, 14 }, negrita, Align::Right);
    // One band serves all the provinces: it is printed once for each row of prov, and its two
    // labels are refilled just before each printing.
    Band &linea = r.Reporte.addBand(BandKind::Detail, 16);
    Label *nombre
        = fixedLabel(linea, QStringLiteral("QRDBTxtPronicia"), {}, { 0, 1, 300, 14 }, fuente);
    Label *importe = fixedLabel(linea, QStringLiteral("QRDBTxtTotalProv"), {},
        { ancho - 160, 1, 160, 14 }, fuente, Align::Right);
    // The table is captured by value, so the band carries its own copy of the rows, while the
    // labels are captured as pointers and must live as long as the report. ctx.iteration is used
    // as the row number in prov, which is why the body entries below carry that index.
    linea.beforePrint = [prov, nombre, importe](Band &, const PrintContext &ctx) {
        nombre->text = prov.Texto(ctx.iteration, QStringLiteral("Provincia"));
        importe->text = FormatearNumero(
            GetMascaraImporte(), prov.Importe(ctx.iteration, QStringLiteral("TotalProv")));
    };
    Band &fin = r.Reporte.addBand(BandKind::Detail, 22);
    fixedLabel(
        fin, QStringLiteral("QRLblTotal"), QStringLiteral("Total"), { 0, 4, 300, 14 }, negrita);
    fixedLabel(fin, QStringLiteral("QRLblTotalGeneral"),
        FormatearNumero(GetMascaraImporte(), total), { ancho - 160, 4, 160, 14 }, negrita,
        Align::Right);
    // The order of these entries is the order on paper: heading, a line for each province, then
    // the total. The body keeps the bands' addresses, so the bands must remain where they are
    // until Mostrar has finished.
    r.Reporte.body.push_back({ &cab, 0 });
    for (size_t i = 0; i < prov.Filas.size(); ++i)
        r.Reporte.body.push_back({ &linea, int(i) });
    r.Reporte.body.push_back({ &fin, 0 });
    r.Mostrar();
}

// ---- VAT, social security and income tax suffered --------------------------------------------

const TRegimenSufridoInfo &InfoRegimenSufrido(TRegimenSufrido regimen)
{
    // The rows are found by the numeric value of the enum, so they must follow its order, and a
    // new regime needs its row here or the index runs past the end. The last text is the amount
    // column, which has to exist in the query for that regime: Importe for the tax lines, Total
    // for the vouchers. Being static, the table keeps the returned reference valid.
    static const TRegimenSufridoInfo kInfo[] = {
        { QStringLiteral("IVA - Percepciones en Compras"), QStringLiteral("IVA-Per_en_Compras.txt"),
            QStringLiteral("IVA - Percepciones en Compras"), QStringLiteral("Importe") },
        { QStringLiteral("IVA - Retenciones en Cobros"), QStringLiteral("Iva-Ret_en_Cobros.txt"),
            QStringLiteral("IVA - Retenciones en Cobros"), QStringLiteral("Total") },
        { QStringLiteral("S.U.S.S - Retenciones Patronales en Cobros "),
            QStringLiteral("Suss-Ret_en_Cobros.txt"),
            QStringLiteral("S.U.S.S - Retenciones Patronales en Cobros"), QStringLiteral("Total") },
        { QStringLiteral("Ganancias - Retenciones en Cobros"),
            QStringLiteral("RetGan_en_Cobros.txt"),
            QStringLiteral("Ganancias - Retenciones en Cobros"), QStringLiteral("Total") },
    };
    return kInfo[int(regimen)];
}

// Opens the rows of one regime. Purchase perceptions are read from the tax lines, one row for each
// line; the other three are vouchers of a given type, one row for each voucher. The columns
// therefore differ, and LineaRegimenSufrido must be given the same regime that was opened here.
void AbrirRegimenSufrido(platform::Query &q, TRegimenSufrido regimen, QDate desde, QDate hasta)
{
    q.close();
    if (regimen == TRegimenSufrido::IvaPercepcionesCompras) {
        // LineaAExportar and CrtExp come back as an empty text and a zero: they only give the grid
        // two columns, whose visible text MostrarLineasEnGrilla computes.
        q.setSql({ QStringLiteral("SELECT COT.Id_OtroTributo, COT.Id_Comprobante, COT.Fecha,"),
            QStringLiteral(
                "  GetNombreAbrevYNroLegalComprobante(COT.Id_Comprobante) AS Comprobante,"),
            QStringLiteral(
                "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.NroComprobante,"),
            QStringLiteral("  COT.CodigoRegimen, COT.Porc, COT.Importe,"),
            QStringLiteral("  CAST('' AS CHAR(1)) AS LineaAExportar, 0 AS CrtExp"),
            QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS COT"),
            QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante"),
            QStringLiteral("WHERE EsComprobanteDeCompra(F.TipoComprobante)"),
            QStringLiteral("  AND (COT.Fecha BETWEEN :desde AND :hasta) AND (COT.Id_Tributo = 3)"),
            QStringLiteral("  AND NOT (F.Estado = 22) AND (F.Id_Entidad = COT.Id_Entidad)"),
            QStringLiteral("  AND ") + filtro(QStringLiteral("COT")),
            QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo") });
    } else {
        // VAT withholding is the starting value, and the two tests below replace it for social
        // security and income tax.
        quint8 tipo = TipoCmp::RetencionIVA;
        if (regimen == TRegimenSufrido::SussRetencionesCobros)
            tipo = TipoCmp::RetencionPatronal;
        else if (regimen == TRegimenSufrido::GananciasRetencionesCobros)
            tipo = TipoCmp::RetencionGanancia;
        // The VAT withholdings also leave out the points of sale denied to the user.
        QString filtroF = filtro(QStringLiteral("F"));
        if (regimen == TRegimenSufrido::IvaRetencionesCobros) {
            const QString denegados = FiltroPtosVtaDenegados(0x08, QStringLiteral("F")).trimmed();
            // The AND is added only when there is something to join, since a trailing AND would
            // break the SQL for a user with no denied points of sale.
            if (!denegados.isEmpty())
                filtroF += QStringLiteral(" AND ") + denegados;
        }
        q.setSql({ QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.TipoComprobante,"),
            QStringLiteral("  GetNombreComprobante(F.TipoComprobante) AS TipoComprobanteSTR,"),
            QStringLiteral(
                "  CONCAT(IFNULL(F.NroPtoVta, ''), '-', LPAD(IFNULL(F.NroComprobante, ''), "
                "8, '0')) AS NroComprobanteLegal,"),
            QStringLiteral(
                "  GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS Comprobante,"),
            QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, "
                           "F.NroComprobante, F.Total,"),
            QStringLiteral("  CAST('' AS CHAR(1)) AS LineaAExportar, 0 AS CrtExp"),
            QStringLiteral("FROM Facturas AS F"),
            QStringLiteral("WHERE (F.TipoComprobante = :tipo)"),
            QStringLiteral("  AND (F.Fecha BETWEEN :desde AND :hasta)"),
            QStringLiteral("  AND ") + filtroF,
            QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante") });
        // Bound inside this branch because the query for purchase perceptions has no :tipo
        // parameter.
        q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    }
    fechas(q, desde, hasta);
    q.open();
}

// Shows in the grid the line each row would export and its length, computed on demand by the
// function that also writes the file. The dataset is held by reference, so it must outlive these
// two computed columns; the line function is copied.
void MostrarLineasEnGrilla(platform::DataGrid *grilla, const platform::Dataset &q,
    const std::function<QString(const TFilaDatos &)> &linea)
{
    // Both columns come from the same call, so the length shown is that of the text shown. A line
    // that cannot be built, for instance because an amount overflows its field, puts the error
    // message in the line cell and leaves the length blank, instead of letting the exception
    // escape into the grid's painting.
    auto vista = [&q, linea](int fila, bool largo) {
        TFilaDatos f(q);
        f.Fila = fila;
        try {
            const QString l = linea(f);
            return largo ? QString::number(l.size()) : l;
        } catch (const std::exception &e) {
            return largo ? QString() : QString::fromUtf8(e.what());
        }
    };
    grilla->setComputedText(
        QStringLiteral("LineaAExportar"), [vista](int fila) { return vista(fila, false); });
    grilla->setComputedText(
        QStringLiteral("CrtExp"), [vista](int fila) { return vista(fila, true); });
}

QString RegimenPercepcionIva(const QString &codigo)
{
    // The number the text starts with, as the server reads it: "", "abc" and "0" are 0.
    const QString t = codigo.trimmed();
    // Counts the leading digits, then looks for one other than zero. "493" and "12a" are returned
    // as they came, blanks included, while "000", "abc" and an empty text give "241". Working on
    // characters instead of converting to an integer means a long run of digits cannot overflow.
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    bool distintoDeCero = false;
    for (qsizetype i = 0; i < n; ++i)
        if (t.at(i) != QLatin1Char('0'))
            distintoDeCero = true;
    return distintoDeCero ? codigo : QStringLiteral("241");
}

QVariant TFilaDatos::valor(const char *columna) const
{
    // A line reads its columns in much the same order on every row: the search starts after the
    // column read last.
    const size_t n = m_indices.size();
    // Tries each remembered column once, starting at m_siguiente and wrapping round. After reading
    // the second of three columns m_siguiente is 2, so the third is found at the first try; after
    // the third it is 3, and 3 % 3 goes back to the first. With nothing remembered the loop does
    // not run, so there is no division by zero.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (m_siguiente + k) % n;
        if (m_indices[i].first == columna) {
            m_siguiente = i + 1;
            return m_q.valueAt(Fila, m_indices[i].second);
        }
    }
    // First use of this column: its position is looked up by name and kept for the following rows.
    // The positions belong to the column layout of the open dataset, so a query reopened with
    // other columns needs a new TFilaDatos. A name the dataset lacks throws and is not remembered.
    const int indice = IndiceCampo(m_q, QLatin1String(columna));
    if (indice < 0)
        throw platform::DatabaseError(
            QStringLiteral("No se encontró el campo '%1'.").arg(QLatin1String(columna)));
    m_indices.emplace_back(columna, indice);
    m_siguiente = m_indices.size();
    return m_q.valueAt(Fila, indice);
}

QString TFilaDatos::Texto(const char *columna) const
{
    return valor(columna).toString();
}

qint64 TFilaDatos::Entero(const char *columna) const
{
    // NULL and text that is not a number both give 0, so a caller cannot tell them from a real
    // zero.
    return valor(columna).toLongLong();
}

namespace {

// A decimal as the server sends it ("-1234.500000000": at most 18 whole digits and 9 decimals)
// read straight into its exact value; anything else is left to the general reader.
std::optional<TImporte> decimalDelServidor(QStringView t)
{
    // Read through a pointer: every row of a file passes here several times.
    const char16_t *p = t.utf16();
    // The text is not copied, so the pointers are good only while the string viewed by t exists.
    // The end is compared before each read because a view need not finish in a zero character.
    const char16_t *const fin = p + t.size();
    const bool negativo = p != fin && *p == u'-';
    if (negativo)
        ++p;
    const auto digito = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    quint64 entero = 0;
    int enteros = 0;
    // Stops at a nineteenth digit: eighteen always fit in the 64-bit accumulator, so the
    // multiplication by ten cannot overflow.
    for (; p != fin && digito(*p); ++p, ++enteros) {
        if (enteros == 18)
            return std::nullopt;
        entero = entero * 10 + quint64(*p - u'0');
    }
    // A text without whole digits, such as ".5", "-" or an empty one, goes to the general reader;
    // so does "12." at the similar test further down.
    if (enteros == 0)
        return std::nullopt;
    quint64 fraccion = 0;
    int decimales = 0;
    if (p != fin && *p == u'.') {
        for (++p; p != fin && digito(*p); ++p, ++decimales) {
            if (decimales == TImporte::Escala)
                return std::nullopt;
            fraccion = fraccion * 10 + quint64(*p - u'0');
        }
        if (decimales == 0)
            return std::nullopt;
    }
    // Something is left after the number, such as a blank, a second point or an exponent, so the
    // fast reading is abandoned rather than returning part of the value.
    if (p != fin)
        return std::nullopt;
    // Pads the fraction to the full scale. With nine decimals, "1234.5" arrives with fraccion 5
    // and one decimal, and eight multiplications make it 500000000.
    for (; decimales < TImporte::Escala; ++decimales)
        fraccion *= 10;
    // Widening to TCrudo before multiplying matters: eighteen whole digits and nine decimals need
    // 27 digits, more than 64 bits hold. The sign is applied last, to the joined value, so "-0.50"
    // stays negative although its whole part is zero.
    const TImporte::TCrudo crudo = TImporte::TCrudo(entero) * TImporte::Unidad + fraccion;
    return TImporte::DesdeCrudo(negativo ? -crudo : crudo);
}

} // namespace

TImporte TFilaDatos::Importe(const char *columna) const
{
    return ImporteDelServidor(valor(columna));
}

// NULL counts as zero. Floating values are converted with rounding; everything else goes through
// its text, first by the quick exact reading and then, if that declines, by the general one, which
// receives the text trimmed.
TImporte ImporteDelServidor(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return TImporte::DesdeDoubleAproximado(v.toDouble(), TModoRedondeo::MitadAlejandoseDeCero);
    const QString t = v.toString();
    if (const std::optional<TImporte> x = decimalDelServidor(t))
        return *x;
    return TImporte::DesdeTexto(t.trimmed());
}

QDate TFilaDatos::Fecha(const char *columna) const
{
    const QVariant v = valor(columna);
    // A column may arrive as a date or as date and time; in the second case the time is dropped.
    // NULL gives an invalid QDate, not an exception.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// Builds the export line of the current row by joining its fields with no separator, so the order
// and width of each piece are the format itself. CodigoRegimen and Importe exist only in the query
// for purchase perceptions and Total only in the others: a regime that does not match the open
// query ends in the exception of TFilaDatos::valor.
QString LineaRegimenSufrido(TRegimenSufrido regimen, const TFilaDatos &f)
{
    const QString cuit = f.Texto("NroCuit");
    const QString numero = f.Texto("NroComprobante");
    const QDate fecha = f.Fecha("Fecha");
    const TImportesFilaSIAP monto(f, ImportePunto, TSigno::MenosTrasCeros);
    switch (regimen) {
    case TRegimenSufrido::IvaPercepcionesCompras: {
        // The voucher number is written twice in a row, each time in the 8-character form, between
        // the date and the amount.
        const QString nro = Ceros(numero, 8);
        return TextoAnsi(RegimenPercepcionIva(f.Texto("CodigoRegimen"))) + TextoAnsi(cuit)
            + Fecha(fecha, QStringLiteral("dd/MM/yyyy")) + nro + nro + monto("Importe", 16);
    }
    case TRegimenSufrido::IvaRetencionesCobros:
        return QStringLiteral("214") + TextoAnsi(cuit) + Fecha(fecha, QStringLiteral("dd/MM/yyyy"))
            + Ceros(numero, 16) + monto("Total", 16);
    case TRegimenSufrido::SussRetencionesCobros:
        // Here the CUIT goes without hyphens, "20-12345678-9" becoming "20123456789", and the date
        // runs from year to day, unlike the other regimes.
        return Sin(cuit, QStringLiteral("-")) + Fecha(fecha, QStringLiteral("yyyy/MM/dd"))
            + Ceros(numero, 10) + monto("Total", 15);
    case TRegimenSufrido::GananciasRetencionesCobros:
        // Income tax is completed by the return after the switch, which also leaves no path
        // without a value. Its date has a two-digit year: 5 March 2024 is written "050324".
        break;
    }
    return TextoAnsi(cuit) + Ceros(numero, 10) + Fecha(fecha, QStringLiteral("ddMMyy"))
        + monto("Total", 15);
}

// Ignores case and returns the first match, or -1 if there is none. Callers must test for -1
// before using it as a column position.
int IndiceCampo(const platform::Dataset &q, const QString &columna)
{
    const QStringList campos = q.fieldNames();
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Joins the ids with commas and no blanks, {7, 12} giving "7,12". The exact form matters because
// the reports pass it to FIND_IN_SET, which would not match an item preceded by a blank.
QString ListaIds(const QList<qint64> &ids)
{
    QStringList t;
    t.reserve(ids.size());
    for (qint64 id : ids)
        t << QString::number(id);
    return t.join(QLatin1Char(','));
}

QList<qint64> IdsDeFilas(const platform::Dataset &q, const QString &columna)
{
    QList<qint64> r;
    const int campo = IndiceCampo(q, columna);
    // The column is tested in the loop condition, so a dataset without it yields an empty list.
    // The ids follow the order of the rows, and repeated ones are kept.
    for (int i = 0; campo >= 0 && i < q.recordCount(); ++i)
        r << q.valueAt(i, campo).toLongLong();
    return r;
}

// Returns zero for a closed dataset or a missing column instead of raising an error, and skips
// NULL amounts.
TImporte SumarColumna(platform::Dataset &q, const QString &columna)
{
    TImporte total;
    if (!q.isActive())
        return total;
    const int campo = IndiceCampo(q, columna);
    if (campo < 0)
        return total;
    for (int i = 0; i < q.recordCount(); ++i) {
        const QVariant v = q.valueAt(i, campo);
        if (!v.isNull())
            total += TImporte::DesdeTexto(v.toString());
    }
    return total;
}

QString NombreComprobanteFila(const platform::Dataset &q, int fila)
{
    // The voucher and the company under whichever of their names the list has.
    QStringList partes;
    // Each pair holds two alternative column names, the second being looked up only if the dataset
    // lacks the first. A pair with neither adds nothing.
    for (const auto &[c, otro] : { std::pair { "Comprobante", "NroCompletoComprobante" },
             std::pair { "NombreEmpresa", "NomEmp" } }) {
        int i = IndiceCampo(q, QLatin1String(c));
        if (i < 0)
            i = IndiceCampo(q, QLatin1String(otro));
        if (i >= 0)
            partes << q.valueAt(fila, i).toString().trimmed();
    }
    // The id is used only when the dataset has none of the four columns. A column that exists but
    // is blank still adds its empty text, and so prevents this.
    if (partes.isEmpty())
        partes << q.valueAt(fila, IndiceCampo(q, QStringLiteral("Id_Comprobante"))).toString();
    return partes.join(QLatin1Char(' '));
}

// Builds every line in memory and saves only at the end, so cancelling or an amount that does not
// fit returns false before GuardarArchivoFiscal is reached. Exceptions other than EDesbordeCampo
// pass on to the caller.
bool EscribirArchivoLineas(const platform::Dataset &q, const QString &ruta,
    const std::function<QString(const TFilaDatos &)> &linea, bool reemplazar)
{
    if (!q.isActive()) {
        MsjError(QStringLiteral("La query no fue ejecutada."));
        return false;
    }
    TArchivoFiscal archivo(ruta);
    const int n = q.recordCount();
    // The maximum is kept at 1 or more because a QProgressDialog ranging from 0 to 0 shows a busy
    // indicator without an end; an empty dataset still reaches its final value below.
    QProgressDialog progreso(
        QStringLiteral("Generando archivo..."), QStringLiteral("Cancelar"), 0, qMax(n, 1));
    progreso.setWindowModality(Qt::ApplicationModal);
    progreso.setMinimumDuration(500);
    // Declared outside the try because the loop advances fila.Fila itself: when a line throws, the
    // handler still knows which row it was and can name the voucher.
    TFilaDatos fila(q);
    try {
        for (fila.Fila = 0; fila.Fila < n; ++fila.Fila) {
            // True at rows 0, 1024, 2048 and so on. Only there is the bar moved and the Cancel
            // button attended to, which keeps the cost of handling events away from the other
            // rows.
            if ((fila.Fila & 1023) == 0) {
                progreso.setValue(fila.Fila);
                QApplication::processEvents();
                if (progreso.wasCanceled())
                    return false;
            }
            archivo.Agregar(linea(fila));
        }
    } catch (const EDesbordeCampo &e) {
        // The progress window is application-modal, so it is closed before the message box opens.
        progreso.close();
        MsjError(
            QStringLiteral("El comprobante %1 tiene un importe que no cabe en el archivo (%2). "
                           "No se generó el archivo.")
                .arg(NombreComprobanteFila(q, fila.Fila), e.Detalle));
        return false;
    }
    progreso.setValue(qMax(n, 1));
    return GuardarArchivoFiscal(archivo, reemplazar ? TSiExiste::Reemplazar : TSiExiste::Rechazar);
}

void MostrarReporteRegimenSufrido(TRegimenSufrido regimen, platform::Dataset &q)
{
    const TRegimenSufridoInfo &info = InfoRegimenSufrido(regimen);
    // The listing reads the same rows again, by their ids (bound, in list order).
    const bool porTributo = regimen == TRegimenSufrido::IvaPercepcionesCompras;
    // The ids must be of the same kind as those the SQL below searches: tax lines for purchase
    // perceptions, vouchers for the rest. A voucher with two perceptions has two tax lines, and
    // voucher ids could not tell them apart.
    const QString ids = ListaIds(IdsDeFilas(
        q, porTributo ? QStringLiteral("Id_OtroTributo") : QStringLiteral("Id_Comprobante")));
    TDescripcionGrilla d;
    d.Titulo = info.Titulo;
    d.TituloEtiqueta = info.Titulo;
    d.NombreArchivo = info.Titulo;
    d.TituloConteoFinal = QStringLiteral("Cantidad :");
    TNivelGrilla n;
    // A reference into n, so the lines added through s end up in the level itself. The level is
    // copied into d.Niveles at the end, and changes to n after that would not reach the report.
    TSqlGrilla &s = n.Sql;
    if (porTributo) {
        s.Linea(QStringLiteral(
                    "SELECT COT.Fecha, GetNombreAbrevYNroLegalComprobante(COT.Id_Comprobante) "
                    "AS Comprobante, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, "
                    "COT.CodigoRegimen, COT.Importe"))
            .Linea(QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS COT"))
            .Linea(QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante"))
            .Linea(QStringLiteral("WHERE FIND_IN_SET(COT.Id_OtroTributo, :ids)"))
            .Linea(QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo"));
    } else {
        s.Linea(
             QStringLiteral("SELECT F.Fecha, GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) "
                            "AS Comprobante, CONCAT(IFNULL(F.NroPtoVta, ''), '-', "
                            "LPAD(IFNULL(F.NroComprobante, ''), 8, '0')) AS NroComprobanteLegal, "
                            "F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.Total"))
            .Linea(QStringLiteral("FROM Facturas AS F WHERE FIND_IN_SET(F.Id_Comprobante, :ids)"))
            .Linea(QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante"));
    }
    s.Valor(QStringLiteral("ids"), ids);
    // Every column named here has to be in the SELECT chosen above. NroComprobanteLegal exists
    // only in the voucher query, and only VAT withholdings show it; the other regimes use the
    // abbreviated name and number.
    n.Columnas = { ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(regimen == TRegimenSufrido::IvaRetencionesCobros
                ? QStringLiteral("NroComprobanteLegal")
                : QStringLiteral("Comprobante"),
            QStringLiteral("Comprobante"), 36),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 56),
        ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("CUIT"), 26) };
    // CodigoRegimen is selected only by the tax line query, so its column is added under the same
    // condition.
    if (porTributo)
        n.Columnas.push_back(
            ColumnaTexto(QStringLiteral("CodigoRegimen"), QStringLiteral("Cod.Reg"), 14));
    // The amount column comes from InfoRegimenSufrido, Importe or Total, and agrees with the
    // column each of the two SELECTs returns.
    n.Columnas.push_back(ColumnaImporte(info.ColumnaImporte, QStringLiteral("Importe"), 24, true));
    d.Niveles = { n };
    MostrarReporteGrilla(d);
}

// ---- Withheld in payments (SICORE) -------------------------------------------------------------

void AbrirRetencionesPagos(platform::Query &q, QDate desde, QDate hasta)
{
    // Opens the income tax and VAT withholdings made in payments, one row for each certificate.
    // The inner query X picks a single payment order, the first one affected that passes the
    // Estado test, and the lowest tax line id; joining those tables directly would repeat a
    // certificate with several of them. The LEFT JOINs keep certificates without order or tax
    // line, and F.Concepto then takes the place of the order number. Point of sale 3 and number 52
    // give "0000-3-000052".
    q.close();
    // clang-format off
    q.setSql({
        QStringLiteral("SELECT F.Id_Comprobante, F.TipoComprobante, F.Fecha, F.NroComprobante,"),
        QStringLiteral("  CONCAT('0000-', IFNULL(F.NroPtoVta, ''), '-', LPAD(IFNULL(F.NroComprobante, ''), 6, '0')) AS NroComprobanteLegal,"),
        QStringLiteral("  IF(OP.Id_Comprobante IS NULL, F.Concepto, ") + SqlNombreAbrevYNroLegal(QStringLiteral("OP"), QStringLiteral("TOP")) + QStringLiteral(") AS NroOrdenPago,"),
        QStringLiteral("  F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.Total, F.Concepto,"),
        QStringLiteral("  X.IdOrden, OP.NroPtoVta AS OrdenNroPtoVta, OP.NroComprobante AS OrdenNroComprobante,"),
        QStringLiteral("  OP.Total AS OrdenTotal, E.TipoDocumento AS TipoDocEmpresa,"),
        QStringLiteral("  T.EsInscripto AS TribEsInscripto, T.EsDevolucion AS TribEsDevolucion,"),
        QStringLiteral("  T.CodigoRegimen AS TribCodigoRegimen, T.BaseImp AS TribBaseImp"),
        QStringLiteral("FROM (SELECT F.Id_Comprobante,"),
        QStringLiteral("        (SELECT CS.Id_ComprobanteAfectado FROM ComprobantesAfectadosSaldos AS CS"),
        QStringLiteral("         WHERE CS.Id_Comprobante = F.Id_Comprobante AND NOT (CS.Estado IN (3, 22))"),
        QStringLiteral("         ORDER BY CS.Id_CompAfectadosSaldos LIMIT 1) AS IdOrden,"),
        QStringLiteral("        (SELECT MIN(OT.Id_OtroTributo) FROM ComprobantesFacturasOtrosTributos AS OT"),
        QStringLiteral("         WHERE OT.Id_CompCertificado = F.Id_Comprobante AND NOT (OT.Estado = 22)) AS IdTributo"),
        QStringLiteral("      FROM Facturas AS F"),
        QStringLiteral("      WHERE (F.TipoComprobante IN (:tipoGanancias, :tipoIva))"),
        QStringLiteral("        AND (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"),
        QStringLiteral("        AND ") + filtro(QStringLiteral("F")) + QStringLiteral(") AS X"),
        QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = X.Id_Comprobante"),
        QStringLiteral("LEFT JOIN Facturas AS OP ON OP.Id_Comprobante = X.IdOrden"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS TOP ON TOP.Tipo = OP.TipoComprobante"),
        QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = F.Id_Empresa"),
        QStringLiteral("LEFT JOIN ComprobantesFacturasOtrosTributos AS T ON T.Id_OtroTributo = X.IdTributo"),
        QStringLiteral("ORDER BY F.Fecha, NroComprobanteLegal, F.Id_Comprobante"),
    });
    // clang-format on
    q.paramByName(QStringLiteral("tipoGanancias")).setAsInteger(TipoCmp::RetencionGananciaPagos);
    // Two voucher types share this list, so each has its own parameter in the IN clause.
    q.paramByName(QStringLiteral("tipoIva")).setAsInteger(TipoCmp::RetencionIVAPagos);
    fechas(q, desde, hasta);
    q.open();
}

// Prints the rows of the open dataset by reading them again through their ids, so the listing
// covers the same certificates as the grid. periodo is only text for the heading and filters
// nothing.
void MostrarReporteRetencionesPagos(platform::Dataset &q, const QString &periodo)
{
    const QString ids = ListaIds(IdsDeFilas(q, QStringLiteral("Id_Comprobante")));
    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("Ganancias - Retenciones en Pagos");
    d.TituloEtiqueta = QStringLiteral("Ganancias - Retenciones en Pagos - Período : ") + periodo;
    d.NombreArchivo = d.Titulo;
    d.TituloConteoFinal = QStringLiteral("Cantidad :");
    TNivelGrilla n;
    // Finds the payment order with the same subquery as AbrirRetencionesPagos: lowest
    // Id_CompAfectadosSaldos, states 3 and 22 left out. The two have to change together, or grid
    // and paper would name different orders. When the name comes back NULL, F.Concepto is shown
    // instead.
    n.Sql.Linea(QStringLiteral("SELECT F.Fecha, IFNULL(GetNombreAbrevYNroLegalComprobante(("))
        .Linea(QStringLiteral(
            "    SELECT CS.Id_ComprobanteAfectado FROM ComprobantesAfectadosSaldos AS CS"))
        .Linea(QStringLiteral(
            "    WHERE CS.Id_Comprobante = F.Id_Comprobante AND NOT (CS.Estado IN (3, 22))"))
        .Linea(QStringLiteral(
            "    ORDER BY CS.Id_CompAfectadosSaldos LIMIT 1)), F.Concepto) AS NroOrdenPago,"))
        .Linea(QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.Total"))
        .Linea(QStringLiteral("FROM Facturas AS F WHERE FIND_IN_SET(F.Id_Comprobante, :ids)"))
        .Linea(QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante"))
        .Valor(QStringLiteral("ids"), ids);
    n.Columnas = { ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("NroOrdenPago"), QStringLiteral("Comprobante"), 40),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 56),
        ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("Cuit"), 26),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 24, true) };
    d.Niveles = { n };
    MostrarReporteGrilla(d);
}
