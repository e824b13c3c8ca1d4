/*
 * Turns a saved delivery run into printed reports or an Excel workbook. ImprimirReparto loads the
 * run and lets its grouping choose: 1 prints the vouchers and then a summary of their articles,
 * any other value prints the run by article. The run's own reports and the workbook take their
 * rows from lineasReparto, so they group and leave out lines alike. Each report is described first
 * and then read, laid out and shown, in that order, by a TReporteGrilla.
 */
#include "operations/repartos/impresionreparto.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/repartos.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/report/elements.h"
#include "platform/xlsxexport.h"
#include "printing/columnasgrilla.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>

namespace {

using platform::report::Align;

// The run's lines grouped by voucher (1) or by article (2), removed lines left out, with the
// voucher's name, the seller's code and the units not in whole packages.
TSqlGrilla lineasReparto(qint64 idReparto, int agrupa)
{
    // The inner query groups the lines and the outer one applies the database functions to each
    // grouped row. Loose units are the quantity less the packages times the package size: 30 units
    // in 2 packages of 12 leave 30 - 24 = 6, and an article with size 0 or null keeps all 30. By
    // voucher, Total is not summed, unlike quantities and weight, so a voucher with three lines
    // brings its amount once. The loose units have a meaning only when grouping by article, where
    // all lines share one package size.
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT T.*,"))
        .Linea(QStringLiteral("       GetNombreAbrevYNroLegalComprobante(T.Id_Comp)AS CompStr,"))
        .Linea(QStringLiteral("       GetCodEmpresaXId(T.Id_Vendedor)AS CodVendedor,"))
        .Linea(QStringLiteral("       IF((IFNULL(GetCantidadXPaqueteArticulo(T.Id_Articulo), 0) = 0), T.Cantidad,"))
        .Linea(QStringLiteral("          (T.Cantidad - (IFNULL(T.Paquetes, 0) * GetCantidadXPaqueteArticulo(T.Id_Articulo))))"))
        .Linea(QStringLiteral("         AS CantidadSinPaquetes"))
        .Linea(QStringLiteral("FROM (SELECT MIN(Id_RepartoDet) AS Id_RepartoDet, Id_Reparto, MIN(NroRenglon) AS NroRenglon,"))
        .Linea(QStringLiteral("             Id_PtoVta, Id_Comp, Fecha, TipoComprobante, Id_Empresa,"))
        .Linea(QStringLiteral("             CONCAT(IFNULL(CodigoEmpresa, ''), IFNULL(NombreEmpresa, ''))AS CodigoEmpresa,"))
        .Linea(QStringLiteral("             NombreEmpresa, NroCUIT, DireccionEntrega, LocalidadEntrega, CodigoProvincia,"))
        .Linea(QStringLiteral("             ProvinciaEntrega, Id_PaisEntrega, Id_Vendedor, Id_Venta, Id_Articulo,"))
        .Linea(QStringLiteral("             CodigoArticulo, CodigoArticuloExtenso, DescripcionArticulo,"))
        .Linea(QStringLiteral("             SUM(Cantidad)AS Cantidad, SUM(Piezas)AS Piezas, SUM(Paquetes)AS Paquetes,"))
        .Linea(QStringLiteral("             Total, SUM(Peso)AS Peso, Comentario, Imprime, Estado"))
        .Linea(QStringLiteral("      FROM RepartosDet"))
        .Linea(QStringLiteral("      WHERE (Id_Reparto = :id)AND NOT(Estado = 22)"))
        .Linea(agrupa == 1 ? QStringLiteral("      GROUP BY Id_Comp") : QStringLiteral("      GROUP BY Id_Articulo"))
        .Linea(QStringLiteral("     ) AS T"))
        .Linea(agrupa == 1 ? QStringLiteral("ORDER BY T.NroRenglon") : QStringLiteral("ORDER BY T.NroRenglon, T.CodigoArticulo"))
        .Valor(QStringLiteral("id"), idReparto);
    // clang-format on
    return s;
}

// The run's live vouchers as a comma list.
QString idsComprobantesReparto(qint64 idReparto)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Comp FROM RepartosDet"),
                           QStringLiteral("WHERE (Id_Reparto = :id) AND NOT (Estado = 22)"),
                           QStringLiteral("GROUP BY Id_Comp ORDER BY MIN(NroRenglon)") },
        QStringLiteral("id"), idReparto);
    QStringList ids;
    for (q->first(); !q->eof(); q->next())
        ids << QString::number(q->field(0).asInteger());
    return ids.join(u',');
}

QString tituloReparto(const TRReparto &r)
{
    QString t = r.Descripcion;
    // A run without a driver leaves this part out, so the caption goes from the description
    // straight to the state.
    if (!r.Repartidor.isEmpty())
        t += QStringLiteral(" - Repartidor : ") + r.Repartidor;
    return t + QStringLiteral(" - Estado : ") + GetNombreEstado(r.Estado);
}

// "Zona :" and the zone's description above the first line, when the run has a zone.
void bandaZona(TReporteGrilla &rep, const TRReparto &r)
{
    if (r.IdZona == 0)
        return;
    auto q = LeerDtMod({ QStringLiteral("SELECT GetDescripcionZona(:zona) AS Zona") },
        QStringLiteral("zona"), r.IdZona);
    auto &banda = rep.Reporte.addBand(platform::report::BandKind::Title, 20);
    auto *l = banda.add<platform::report::Label>();
    l->name = QStringLiteral("QRLblZona");
    l->text = QStringLiteral("Zona : ") + TextoCampo(*q, "Zona");
    l->rect = QRectF(0, 2, 400, 14);
    l->font.setPointSizeF(8);
    l->font.setBold(true);
    // Goes to the front of the body, ahead of what Armar has put there. That is why mostrar calls
    // this function after Armar and before Mostrar.
    rep.Reporte.body.insert(rep.Reporte.body.begin(), { &banda, 0 });
}

bool mostrar(TReporteGrilla &rep, const TRReparto &r)
{
    // With nothing to print the user is told and no layout is made.
    if (!rep.Leer()) {
        MsjConsultaSinResultado(0);
        return false;
    }
    rep.Armar();
    bandaZona(rep, r);
    rep.Mostrar();
    return true;
}

TImporte sumaTotal(const TTablaGrilla &t)
{
    // Expects one row per voucher, as grouping 1 gives. On ungrouped lines a voucher's amount
    // would be added once for each of its lines.
    TImporte total;
    for (int f = 0; f < int(t.Filas.size()); ++f)
        total += t.Importe(f, QStringLiteral("Total"));
    return total;
}

// A run's print: its title, caption and file name, one level of its lines in that form with those
// columns, and the final totals without a count.
TDescripcionGrilla descripcionReparto(
    const TRReparto &r, int forma, std::vector<TColumnaGrilla> columnas)
{
    TDescripcionGrilla d;
    d.Titulo = r.Descripcion;
    d.TituloEtiqueta = tituloReparto(r);
    d.NombreArchivo = r.Descripcion;
    TNivelGrilla n;
    // forma is the grouping passed to lineasReparto, 1 for a row per voucher and 2 for a row per
    // article, so the columns given must suit it.
    n.Sql = lineasReparto(r.IdReparto, forma);
    n.Columnas = std::move(columnas);
    d.Niveles.push_back(std::move(n));
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    return d;
}

void reportePorComprobantes(const TRReparto &r)
{
    // ImprimeTotal governs only the Total column; the closing line adds the amounts up whether or
    // not that column is printed.
    TDescripcionGrilla d = descripcionReparto(r, 1,
        ColumnasPorComprobante({ QStringLiteral("CompStr"), QStringLiteral("CodigoEmpresa"),
                                   QStringLiteral("LocalidadEntrega"),
                                   QStringLiteral("DireccionEntrega"), QStringLiteral("Peso"),
                                   QStringLiteral("CodVendedor"), QStringLiteral("Comentario") },
            r.ImprimeTotal));
    // The column widths add up to 208 with Total and 190 without it, against 159 in the article
    // report.
    d.Apaisado = true;
    const QString comentario = r.Comentario;
    const TImporte vuelto = r.SeEntregaVuelto;
    // The sum is taken when the summary is asked for, from the table passed in, because no rows
    // have been read at this point. The comment and the change are captured as copies and do not
    // depend on r.
    d.LineasResumen = [comentario, vuelto](const TTablaGrilla &t) {
        return QStringList { QStringLiteral("Observación : ") + comentario,
            LineaTotalAEntregar(vuelto, sumaTotal(t)) };
    };
    TReporteGrilla rep(std::move(d));
    mostrar(rep, r);
}

void reportePorArticulos(const TRReparto &r)
{
    const QString ids = idsComprobantesReparto(r.IdReparto);
    // The amount to hand in counts the invoices; delivery notes carry no money.
    TImporte total;
    QStringList nombres;
    // An empty list would leave "IN ()", which is not valid SQL, so the query is skipped and the
    // total stays without invoices.
    if (!ids.isEmpty()) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, TipoComprobante, Total"),
            QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (") + ids + QStringLiteral("))") });
        q->open();
        // The type decides what counts: for an invoice of 1000 and a delivery note of 400 the
        // total is 1000.
        for (q->first(); !q->eof(); q->next())
            if (!TiposRemitos.contiene(int(EnteroCampo(*q, "TipoComprobante"))))
                total += ImporteCampo(*q, "Total");
        // Names come from the id list and not from the query above, which keeps the run's order.
        // They include the delivery notes, so the printed count can be higher than the number of
        // invoices in the total.
        for (const QString &id : ids.split(u','))
            nombres << GetNombreAbrevYNroComprobante(id.toInt()) + QStringLiteral(" ; ");
    }
    TDescripcionGrilla d = descripcionReparto(r, 2,
        { ColumnaReparto(QStringLiteral("CodigoArticulo"), QStringLiteral("Codigo"), 25),
            ColumnaReparto(
                QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 90),
            ColumnaReparto(QStringLiteral("CantidadSinPaquetes"), QStringLiteral("Unidades"), 22,
                Align::Right, QStringLiteral("0.00"), true),
            ColumnaReparto(QStringLiteral("Paquetes"), QStringLiteral("Bultos"), 22, Align::Right,
                QStringLiteral("0"), true) });
    // Nothing shows where there is nothing: a blank in place of 0.
    d.TextoCelda
        = [](const TTablaGrilla &t, int fila, const TColumnaGrilla &c) -> std::optional<QString> {
        if ((c.Campo == QLatin1String("CantidadSinPaquetes")
                || c.Campo == QLatin1String("Paquetes"))
            && t.Importe(fila, c.Campo).EsCero())
            return QString();
        // No replacement: the cell keeps its normal text.
        return std::nullopt;
    };
    const TImporte vuelto = r.SeEntregaVuelto;
    const int cantidad = int(nombres.size());
    const QString lista = nombres.join(QString());
    // total is the amount worked out from the invoices. A row grouped by article may join lines of
    // several vouchers, so its Total field cannot be added up here as the voucher report does.
    d.LineasResumen = [vuelto, total, cantidad, lista](const TTablaGrilla &t) {
        TImporte bultos, unidades;
        // Packages and loose units are added separately: rows with 2 packages and 6 units, and 1
        // package and 0 units, give 3.00 and 6.00.
        for (int f = 0; f < int(t.Filas.size()); ++f) {
            bultos += t.Importe(f, QStringLiteral("Paquetes"));
            unidades += t.Importe(f, QStringLiteral("CantidadSinPaquetes"));
        }
        return QStringList { QStringLiteral("Total Bultos : ")
                + FormatearNumero(QStringLiteral("0.00"), bultos)
                + QStringLiteral("    Total Unid : ")
                + FormatearNumero(QStringLiteral("0.00"), unidades),
            LineaTotalAEntregar(vuelto, total),
            QStringLiteral("Comprobantes Intervinientes (") + QString::number(cantidad)
                + QStringLiteral(") :"),
            lista };
    };
    TReporteGrilla rep(std::move(d));
    mostrar(rep, r);
}

// The run's lines with the columns a user reads, to a workbook named after the run.
void exportarReparto(const TRReparto &r)
{
    // Any grouping other than 1 counts as by article, the same split ImprimirReparto makes for the
    // printed reports.
    const TSqlGrilla s = lineasReparto(r.IdReparto, r.TipoAgrupaPor == 1 ? 1 : 2);
    auto q = ConsultaDtMod(s.Lineas);
    // The SQL text holds only the :id marker; its value travels apart in s and must be bound
    // before the query is opened.
    LigarSqlGrilla(*q, s);
    q->open();
    struct TCol
    {
        const char *campo;
        const char *titulo;
        platform::XlsxKind tipo;
    };
    // One table drives both the cells and the headings, so a column added here appears in both at
    // the same position. The kind must suit the field, since it picks the conversion below.
    const TCol cols[] = { { "Fecha", "Fecha", platform::XlsxKind::Date },
        { "CodigoEmpresa", "CodigoEmpresa", platform::XlsxKind::Text },
        { "NombreEmpresa", "NombreEmpresa", platform::XlsxKind::Text },
        { "NroCUIT", "NroCUIT", platform::XlsxKind::Text },
        { "DireccionEntrega", "DireccionEntrega", platform::XlsxKind::Text },
        { "LocalidadEntrega", "LocalidadEntrega", platform::XlsxKind::Text },
        { "ProvinciaEntrega", "ProvinciaEntrega", platform::XlsxKind::Text },
        { "Total", "Total", platform::XlsxKind::Number },
        { "Peso", "Peso", platform::XlsxKind::Number },
        { "Comentario", "Comentario", platform::XlsxKind::Text },
        { "Imprime", "Imprime", platform::XlsxKind::Boolean },
        { "CompStr", "CompStr", platform::XlsxKind::Text },
        { "CodVendedor", "CodVendedor", platform::XlsxKind::Text } };
    std::vector<std::vector<QVariant>> filas;
    for (q->first(); !q->eof(); q->next()) {
        std::vector<QVariant> fila;
        for (const TCol &c : cols) {
            const platform::Field &f = q->fieldByName(QLatin1String(c.campo));
            // A null becomes an empty value, so the sheet does not show a 0, a date or a false
            // that the run does not have. Amounts are handed over as the text of the TImporte,
            // while their column stays numeric.
            if (f.isNull())
                fila.emplace_back();
            else if (c.tipo == platform::XlsxKind::Number)
                fila.emplace_back(ImporteCampo(*q, c.campo).toString());
            else if (c.tipo == platform::XlsxKind::Date)
                fila.emplace_back(f.asDate());
            else if (c.tipo == platform::XlsxKind::Boolean)
                fila.emplace_back(f.asBoolean());
            else
                fila.emplace_back(f.asString());
        }
        filas.push_back(std::move(fila));
    }
    platform::XlsxSheet hoja;
    for (const TCol &c : cols) {
        platform::XlsxColumn x;
        x.title = QLatin1String(c.titulo);
        x.kind = c.tipo;
        // Only number columns take a format, translated from the amount mask used in the program.
        if (c.tipo == platform::XlsxKind::Number)
            x.numberFormat = platform::excelFormatFromMask(GetMascaraImporte());
        hoja.columns << x;
    }
    hoja.rowCount = int(filas.size());
    // The sheet refers to filas and does not hold a copy, so filas must stay alive and unchanged
    // until writeXlsx has finished. Rows and columns are looked up in the order they were filled,
    // which is that of cols.
    hoja.value = [&filas](int f, int c) { return filas[size_t(f)][size_t(c)]; };
    QString propuesto;
    try {
        // The description is free text and may not yield a file name; the EKzError raised then is
        // answered with a fixed name, so the export goes on.
        propuesto = LimpiarNombreArchivo(r.Descripcion);
    } catch (const EKzError &) {
        propuesto = QStringLiteral("Reparto");
    }
    const QString archivo = PedirArchivoExcel(propuesto);
    // No file chosen: the export ends without a message.
    if (archivo.isEmpty())
        return;
    QString error;
    // A failed write is reported through the return value and error, not by the exception that
    // ImprimirReparto catches, so it is told here.
    if (!platform::writeXlsx(archivo, hoja, &error))
        MsjError(error);
}

} // namespace

TColumnaGrilla ColumnaReparto(const QString &campo, const QString &titulo, double ancho,
    platform::report::Align alineacion, const QString &mascara, bool totaliza)
{
    // Begins as a plain text column, then alignment, mask and totalling are replaced with the
    // arguments.
    TColumnaGrilla c = ColumnaTexto(campo, titulo, ancho);
    c.Alineacion = alineacion;
    c.Mascara = mascara;
    c.Totaliza = totaliza;
    return c;
}

std::vector<TColumnaGrilla> ColumnasPorComprobante(const QStringList &campos, bool conTotal)
{
    const QString mascara = GetMascaraImporte();
    // campos is read by position: voucher, company code, locality, address, weight, seller and
    // remarks. A change of order puts data under the wrong heading. value() gives an empty name
    // when the list is short, where an index would run past its end. Fecha and Total are fixed
    // names that the caller's query has to supply.
    std::vector<TColumnaGrilla> c { ColumnaReparto(QStringLiteral("Fecha"), QStringLiteral("Fecha"),
                                        14, Align::Left, QStringLiteral("dd/mm/yy")),
        ColumnaReparto(campos.value(0), QStringLiteral("Comprobante"), 30),
        ColumnaReparto(campos.value(1), QStringLiteral("Cod.Emp"), 30),
        ColumnaReparto(campos.value(2), QStringLiteral("Localidad"), 22) };
    // Columns print in the order they are added, so Total has to go in here to stand between
    // locality and address.
    if (conTotal)
        c.push_back(ColumnaReparto(
            QStringLiteral("Total"), QStringLiteral("Total"), 18, Align::Right, mascara, true));
    c.push_back(ColumnaReparto(campos.value(3), QStringLiteral("Dirección"), 34));
    c.push_back(
        ColumnaReparto(campos.value(4), QStringLiteral("Peso"), 14, Align::Right, mascara, true));
    c.push_back(ColumnaReparto(campos.value(5), QStringLiteral("Vendedor"), 14));
    c.push_back(ColumnaReparto(campos.value(6), QStringLiteral("Observación"), 32));
    return c;
}

QString LineaTotalAEntregar(const TImporte &vuelto, const TImporte &total)
{
    // The change counts as money to hand in: with change of 500 and vouchers for 12000 the line
    // shows 500 and then 12500.
    return QStringLiteral("Total a Entregar con cambio en efectivo incluido \"")
        + ImporteConMascara(vuelto) + QStringLiteral("\" : ") + ImporteConMascara(vuelto + total);
}

TDescripcionGrilla ResumenArticulosReparto(
    const QString &titulo, const QString &ids, const QString &rubros)
{
    TDescripcionGrilla d;
    d.Titulo = titulo;
    d.TituloEtiqueta = titulo;
    TNivelGrilla n;
    // Adds up the sales lines of the given vouchers by article. The ids are written into the SQL
    // text and not bound, so the list is checked first; one that fails becomes NULL, and IN (NULL)
    // matches no row, giving an empty summary instead of a broken query.
    n.Sql.Linea(QStringLiteral("SELECT V.Id_Articulo,"))
        .Linea(QStringLiteral("       V.CodigoArticulo,"))
        .Linea(QStringLiteral("       V.CodigoArticuloExtenso,"))
        .Linea(QStringLiteral("       V.DescripcionArticulo,"))
        .Linea(QStringLiteral("       SUM(V.Cantidad) AS CantidadTotal"))
        .Linea(QStringLiteral("FROM Ventas AS V"))
        .Linea(QStringLiteral("WHERE (V.Id_Comprobante IN (")
            + (EsListaIdsValida(ids) ? ids : QStringLiteral("NULL")) + QStringLiteral("))"));
    // An empty list sets no category condition, so all articles count. A list that fails the check
    // matches nothing, so a bad filter never widens the summary.
    if (!rubros.isEmpty())
        n.Sql.Linea(QStringLiteral("   AND (V.Rubro IN (")
            + (EsListaIdsValida(rubros) ? rubros : QStringLiteral("NULL")) + QStringLiteral("))"));
    n.Sql.Linea(QStringLiteral("GROUP BY V.Id_Articulo"))
        .Linea(QStringLiteral("ORDER BY V.DescripcionArticulo"));
    n.Columnas = { ColumnaReparto(QStringLiteral("CodigoArticulo"), QStringLiteral("Codigo"), 25),
        ColumnaReparto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 100),
        ColumnaReparto(QStringLiteral("CantidadTotal"), QStringLiteral("Cantidad"), 25,
            Align::Right, GetMascaraUnidades()) };
    d.Niveles.push_back(std::move(n));
    return d;
}

void ImprimirReparto(qint64 idReparto, bool exportar)
{
    // The list passes 0 when it has no current run.
    if (idReparto == 0)
        return;
    TRReparto r;
    // A run that cannot be loaded ends here, before the user is asked for categories.
    if (!CargarReparto(idReparto, r))
        return;
    QString rubros, texto;
    // The article summary of the voucher report keeps to the categories the user chooses.
    if (r.TipoAgrupaPor == 1 && !DialogosRepartos().Rubros(rubros, texto))
        return;
    try {
        // Tested before the grouping, because exportarReparto handles both groupings itself.
        if (exportar) {
            exportarReparto(r);
            return;
        }
        if (r.TipoAgrupaPor != 1) {
            reportePorArticulos(r);
            return;
        }
        reportePorComprobantes(r);
        // Without live vouchers there is nothing to sum up.
        const QString ids = idsComprobantesReparto(idReparto);
        if (ids.isEmpty())
            return;
        TReporteGrilla resumen(
            ResumenArticulosReparto(QStringLiteral("Reparto : Resumen de Artículos"), ids, rubros));
        // An empty summary, for example when no article belongs to the chosen categories, is
        // skipped silently: the voucher report has already been shown, so the "no result" message
        // of mostrar would mislead.
        if (resumen.Leer()) {
            resumen.Armar();
            resumen.Mostrar();
        }
    } catch (const platform::DatabaseError &e) {
        // Covers database errors from either report and from the workbook's query; other
        // exceptions go on to the caller.
        MsjError(QStringLiteral("No se pudo imprimir el Reparto.\n") + e.message());
    }
}
