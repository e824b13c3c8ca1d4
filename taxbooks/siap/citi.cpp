/*
 * Produces the CITI files and listings. AbrirCiti loads the query, ExportarCiti checks the CUIT of
 * the rows and then has LineaCiti build one text line a row, and MostrarReporteCiti reads the same
 * vouchers again by their ids. Sales and purchases share this path and part only where the voucher
 * filter, the type codes, the line layout and the titles differ. The query must be open before
 * exporting, and its column aliases are the names the later steps look up.
 */
#include "taxbooks/siap/citi.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "reports/marcoreporte.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/siap/importessiap.h"
#include "taxbooks/siap/regimenessiap.h"

using namespace archivofiscal;

QString CodigoTipoCiti(TCiti citi, int tipo)
{
    using namespace TipoCmp;
    // Fiscal variants share the code of the plain type. The sales query takes whatever
    // EsComprobanteDeVenta accepts, so a type missing from this table goes out as "--".
    if (citi == TCiti::Ventas)
        return TextoSegunTabla(tipo,
            { { FacturaA, "01" }, { FacturaAFiscal, "01" }, { NotaDebitoA, "02" },
                { NotaCreditoA, "03" }, { FacturaB, "06" }, { FacturaBFiscal, "06" },
                { NotaDebitoB, "07" }, { NotaCreditoB, "08" }, { FacturaE, "19" },
                { NotaDebitoE, "20" }, { NotaCreditoE, "21" }, { Ticket, "83" } },
            "--");
    // The same eight types as the IN list in AbrirCiti; a type added to only one of them is either
    // never selected or written as "--".
    return TextoSegunTabla(tipo,
        { { CompraA, "01" }, { CompraB, "06" }, { CompraC, "11" }, { CompraM, "51" },
            { NotaDebitoCompraA, "02" }, { NotaDebitoCompraB, "07" }, { NotaDebitoCompraC, "12" },
            { NotaDebitoCompraM, "52" } },
        "--");
}

QString TipoDocumentoCitiVentas(int tipo, const QString &cuit)
{
    using namespace TipoCmp;
    const bool a
        = tipo == FacturaA || tipo == FacturaAFiscal || tipo == NotaDebitoA || tipo == NotaCreditoA;
    const bool b
        = tipo == FacturaB || tipo == FacturaBFiscal || tipo == NotaDebitoB || tipo == NotaCreditoB;
    // Lengths are of the stored text, separators included: "30-12345678-9" has 13 characters and
    // gives "80" for types A and B.
    if ((a || b) && cuit.size() > 8)
        return QStringLiteral("80");
    // Longer texts of type B have already returned, so those arriving here have eight characters
    // or fewer: "12345678" gives "96" for type B, while type A falls through to "--".
    if (b && cuit.size() < 13)
        return QStringLiteral("96");
    return QStringLiteral("--");
}

void AbrirCiti(platform::Query &q, TCiti citi, QDate desde, QDate hasta)
{
    q.close();
    // Both dates are included. The left join keeps vouchers whose type has no row in
    // TiposComprobantes. A NULL fails the NOT tests, so a sale with no Estado or a purchase with
    // no IVA is left out. Ending the order with the id gives vouchers that tie on the rest a fixed
    // sequence, which the listing repeats.
    q.setSql({ QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.TipoComprobante, F.NroPtoVta, "
                              "F.NroComprobante,"),
        QStringLiteral("  ") + SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("T"))
            + QStringLiteral(" AS Comprobante,"),
        QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, F.IVA, F.Total,"),
        QStringLiteral("  F.NetoGravado, F.NetoNoGravado,"),
        QStringLiteral("  CAST('' AS CHAR(1)) AS LineaAExportar, 0 AS CrtExp"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"),
        QStringLiteral("WHERE (F.Fecha BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND ") + ArmaFiltroSistema(97, QStringLiteral("F")),
        citi == TCiti::Ventas
            ? QStringLiteral("  AND EsComprobanteDeVenta(F.TipoComprobante) AND NOT (F.Estado = 3)")
            : QStringLiteral("  AND F.TipoComprobante IN (")
                + ConjuntoATexto(SetOfByte { TipoCmp::CompraA, TipoCmp::CompraB, TipoCmp::CompraC,
                    TipoCmp::CompraM, TipoCmp::NotaDebitoCompraA, TipoCmp::NotaDebitoCompraB,
                    TipoCmp::NotaDebitoCompraC, TipoCmp::NotaDebitoCompraM })
                + QStringLiteral(") AND NOT (F.IVA = 0)"),
        QStringLiteral("ORDER BY F.Fecha, F.NroPtoVta, F.TipoComprobante, F.NroComprobante, "
                       "F.Id_Comprobante") });
    FechaParam(q.paramByName(QStringLiteral("desde")), desde);
    FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
    q.open();
}

QString LineaCiti(TCiti citi, const TFilaDatos &q)
{
    const int tipo = int(q.Entero("TipoComprobante"));
    const QString cuit = q.Texto("NroCuit");
    // "30-12345678-9" becomes "30123456789". It enters the line without padding, so its length
    // sets where the later columns start.
    const QString cuitDigitos = Sin(cuit, QStringLiteral("-/"));
    const QString fecha = Fecha(q.Fecha("Fecha"), QStringLiteral("yyyyMMdd"));
    const QString numero = q.Texto("NroComprobante");
    // Amounts without their sign.
    const TImportesFilaSIAP monto(q, ImporteCentavos, TSigno::Absoluto);
    const QString ceros15(15, QLatin1Char('0'));
    if (citi == TCiti::Ventas) {
        QString l = QStringLiteral("1") + fecha + CodigoTipoCiti(citi, tipo) + QStringLiteral("1")
            + Ceros(q.Texto("NroPtoVta"), 4) + Ceros(numero, 20) + Ceros(numero, 20)
            + TipoDocumentoCitiVentas(tipo, cuit) + cuitDigitos
            + Nombre(q.Texto("NombreEmpresa"), 30) + monto("Total", 15) + monto("NetoNoGravado", 15)
            + monto("NetoGravado", 15) + QStringLiteral("2100") + monto("IVA", 15);
        // Six blocks of 15 zeros, 90 characters; dropping one would shift everything after it.
        for (int i = 0; i < 6; ++i)
            l += ceros15;
        l += QStringLiteral("00") + QStringLiteral("000") + QString(10, QLatin1Char('0'))
            + QStringLiteral("1") + QStringLiteral("0") + QString(14, QLatin1Char('0'))
            + QString(8, QLatin1Char('0')) + QString(8, QLatin1Char('0'))
            + QString(75, QLatin1Char('0')) + QString(8, QLatin1Char('0')) + ceros15;
        return l;
    }
    // right(8) keeps the last eight characters of the number: "000112345678" leaves "12345678",
    // and a shorter number stays whole. VAT is the only amount read from the row here.
    return CodigoTipoCiti(citi, tipo) + Ceros(q.Texto("NroPtoVta"), 4) + Ceros(numero.right(8), 20)
        + fecha + cuitDigitos + Nombre(q.Texto("NombreEmpresa"), 25) + monto("IVA", 12)
        + QString(11, QLatin1Char('0')) + QString(25, QLatin1Char(' '))
        + QString(12, QLatin1Char('0'));
}

QString NombreArchivoCiti(TCiti citi, QDate desde, QDate hasta)
{
    // March 2024 gives "CITIVentas_01-03-24 al 31-03-24.txt"; the dates use hyphens, since a slash
    // cannot be part of a file name.
    return (citi == TCiti::Ventas ? QStringLiteral("CITIVentas_") : QStringLiteral("CITICompras_"))
        + desde.toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(" al ")
        + hasta.toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(".txt");
}

bool ExportarCiti(TCiti citi, const platform::Dataset &q, const QString &ruta)
{
    if (!q.isActive()) {
        MsjError(QStringLiteral("La query no fue ejecutada."));
        return false;
    }
    const int cuit = IndiceCampo(q, QStringLiteral("NroCuit"));
    // A separate pass before writing starts, so a bad CUIT in the last row leaves no half-written
    // file.
    for (int i = 0; i < q.recordCount(); ++i) {
        if (ValidarCUIT(q.valueAt(i, cuit).toString(), false))
            continue;
        const QString codigo
            = q.valueAt(i, IndiceCampo(q, QStringLiteral("CodigoEmpresa"))).toString().trimmed();
        const QString nombre
            = q.valueAt(i, IndiceCampo(q, QStringLiteral("NombreEmpresa"))).toString().trimmed();
        MsjError(QStringLiteral("La Empresa ") + codigo + QStringLiteral(" - ") + nombre
            + QStringLiteral(" posee un CUIT incorrecto."));
        return false;
    }
    return EscribirArchivoLineas(
        q, ruta, [citi](const TFilaDatos &f) { return LineaCiti(citi, f); }, false);
}

void MostrarReporteCiti(TCiti citi, platform::Dataset &q)
{
    // The listing is tied to the rows loaded, not to the dates, so vouchers entered since are not
    // added, though the values are read afresh.
    const QString ids = ListaIds(IdsDeFilas(q, QStringLiteral("Id_Comprobante")));
    TDescripcionGrilla d;
    d.Titulo = citi == TCiti::Ventas ? QStringLiteral("C.I.T.I. Ventas")
                                     : QStringLiteral("C.I.T.I. Compras");
    d.TituloEtiqueta = d.Titulo;
    d.NombreArchivo = d.Titulo;
    d.TituloConteoFinal = QStringLiteral("Total");
    TNivelGrilla n;
    // FIND_IN_SET takes the whole id list as one bound text and compares complete entries: 12 is
    // not found in "112,5".
    n.Sql
        .Linea(
            QStringLiteral("SELECT F.Fecha, GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) "
                           "AS Comprobante, F.NroCUIT AS NroCuit, F.NombreEmpresa, F.IVA, F.Total"))
        .Linea(QStringLiteral("FROM Facturas AS F WHERE FIND_IN_SET(F.Id_Comprobante, :ids)"))
        .Linea(QStringLiteral("ORDER BY F.Fecha, F.NroPtoVta, F.TipoComprobante, F.NroComprobante, "
                              "F.Id_Comprobante"))
        .Valor(QStringLiteral("ids"), ids);
    TColumnaGrilla fecha = ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"));
    fecha.Mascara = QStringLiteral("dd/mm/yy");
    // Each first argument names a column or alias of the SELECT above.
    n.Columnas
        = { fecha, ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 36),
              ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("C.U.I.T."), 26),
              ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 56),
              ColumnaImporte(QStringLiteral("IVA"), QStringLiteral("I.V.A."), 24, true),
              ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Importe"), 24, true) };
    d.Niveles = { n };
    MostrarReporteGrilla(d);
}
