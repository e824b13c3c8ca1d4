/*
 * Builds the printed cash closing: a summary by kind of value, then the movements grouped in
 * sections, for a stored closing or, when the id is 0, for the period still open.
 * ArmarReporteCierreCaja runs each entry of kSecciones through filasSeccion, which queries its
 * rows and appends them to one vector; the detail band later prints that vector line by line. A
 * section's total is known only after its rows, so it is printed at the right of the next
 * section's title, and the last one in the summary band.
 */
#include "treasury/reportecierrecaja.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/report/arialfont.h"
#include "platform/report/elements.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/report.h"
#include "treasury/cierrecaja.h"
#include "treasury/divisas.h"
#include "vouchers/listadocolumnas.h"

#include <QDate>
#include <memory>
#include <vector>

using namespace platform::report;

namespace {

constexpr double kRenglon = 15;

// Chooses what filasSeccion puts in the Comprobante, Empresa and Extra cells. Contado, Simple and
// Tarjetas fill none of them; Cuenta fills the first two; Rubro and RubroDivisa fill the first and
// last; Padre and Cheques fill only Extra.
enum class TColumnas { Contado, Cuenta, Rubro, RubroDivisa, Simple, Padre, Cheques, Tarjetas };

// One entry gives both the query of a section and its printed captions. The letter has meaning
// only together with the table: "T" selects bank transfers in CajaDet but card payments in Caja.
// The columns must suit the table as well, since Cheques reads Banco and NroCheque, which only the
// Caja query returns.
struct TSeccion
{
    const char *titulo;
    const char *total;
    const char *tabla; // "CajaDet" by rubro letter, "Caja" by payment mode
    const char *letra;
    TColumnas columnas;
};

// clang-format off
const TSeccion kSecciones[] = {
    { "Comprobantes de Contado :", "Totales Comprobantes de Contado :", "CajaDet", "F", TColumnas::Contado },
    { "Cobros :", "Totales Cobros CtaCte :", "CajaDet", "J", TColumnas::Cuenta },
    { "Pagos :", "Total Pagos :", "CajaDet", "E", TColumnas::Cuenta },
    { "Retiros de Efectivo de Caja :", "Total Retiros de Caja :", "CajaDet", "R", TColumnas::Rubro },
    { "Retiros de Divisas de Caja :", "Totales Retiros Divisa de Caja :", "CajaDet", "K", TColumnas::RubroDivisa },
    { "Aporte de Efectivo a Caja :", "Totales Aportes Efectivo a Caja :", "CajaDet", "A", TColumnas::Rubro },
    { "Aporte de Divisas a Caja :", "Totales Aportes Divisa a Caja :", "CajaDet", "S", TColumnas::Rubro },
    { "Cambio de Divisas :", "Totales Cambio Divisas :", "CajaDet", "B", TColumnas::Simple },
    { "Comprobantes a Cta Cte :", "Totales Comprobantes a Cta Cte :", "CajaDet", "C", TColumnas::Simple },
    { "Cobros Delegados a 3ros :", "Total Cobros Delegados a 3ros :", "CajaDet", "U", TColumnas::Simple },
    { "Retenciones de I.V.A. :", "Total Retenciones I.V.A. :", "CajaDet", "V", TColumnas::Padre },
    { "Retenciones de Ganancias :", "Total Retenciones Ganancias :", "CajaDet", "G", TColumnas::Padre },
    { "Retenciones Ingresos Brutos :", "Total Retenciones Ing. Brutos :", "CajaDet", "I", TColumnas::Padre },
    { "Retenciones Patronales S.U.S.S.", "Total Retenciones Patr. S.U.S.S. :", "CajaDet", "P", TColumnas::Padre },
    { "Transferencias Bancarias Recibidas :", "Total Transf. Bco Recibidas :", "CajaDet", "T", TColumnas::Padre },
    { "Operaciones con Cheques :", "Total  Operaciones con Cheques :", "Caja", "H", TColumnas::Cheques },
    { "Cobros con Tarjeta de Crédito :", "Total  Operaciones con Tarjetas :", "Caja", "T", TColumnas::Tarjetas },
};
// clang-format on

// One printed line: a section's title (with the previous section's total at its
// right), a row of a section, or the last total.
struct TRenglon
{
    // When true, the detail band blanks the cells and prints only the two captions.
    bool titulo = false;
    QString izquierda; // the title's caption
    QString derecha; // the previous total's caption and amount
    QStringList celdas; // Fecha, Hora, Comprobante, Empresa, Concepto, Extra, Importe
};

// The rows of one section of the period (the closing's, or the open one).
TImporte filasSeccion(const TSeccion &s, qint64 idCierre, std::vector<TRenglon> &renglones)
{
    // Picks one of two queries. Both alias their description as Texto and return Fecha, Hora and
    // Importe, so the loop below can treat those alike; the other columns differ. NroStr joins
    // point of sale and number, padded to eight digits: 4 and 123 give '4-00000123'. RubGas and
    // Padre are subqueries with LIMIT 1, so a voucher with several expense rows or several
    // invoices still gives one printed line, with the first by id.
    const bool det = QLatin1String(s.tabla) == QLatin1String("CajaDet");
    // Rows not yet taken by a closing have a NULL Id_Cierre. That text has no :cierre, which is
    // why the parameter is bound further down only for a nonzero id.
    const QString periodo = idCierre ? QStringLiteral("(X.Id_Cierre = :cierre)")
                                     : QStringLiteral("(X.Id_Cierre IS NULL)");
    // clang-format off
    const QStringList sql = det ? QStringList {
        QStringLiteral("SELECT X.Fecha, X.Hora, X.Concepto AS Texto, X.Importe, X.CodEmpreOri, X.Divisa,"),
        QStringLiteral("IFNULL(T.NombreAbreviado, '') AS TipoStr,"),
        QStringLiteral("IF(IFNULL(X.NroCompOri, '') = '', '', CONCAT(IFNULL(X.NroPtoVtaCompOri, ''), '-', LPAD(X.NroCompOri, 8, '0'))) AS NroStr,"),
        QStringLiteral("(SELECT R.CODIGO FROM CajaGas G JOIN CajaRub R ON R.Id_CajaRub = G.Id_CjaRubGas"),
        QStringLiteral(" WHERE G.Id_Comprobante = X.Id_Comprobante ORDER BY G.Id_CajaGas LIMIT 1) AS RubGas,"),
        QStringLiteral("(SELECT CONCAT(IFNULL(T2.NombreAbreviado, ''), ' ', F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0'))"),
        QStringLiteral(" FROM ComprobantesFormaPagoDetalle P JOIN Facturas F ON F.Id_Comprobante = P.Id_Comprobante"),
        QStringLiteral(" LEFT JOIN TiposComprobantes T2 ON T2.Tipo = F.TipoComprobante"),
        QStringLiteral(" WHERE P.Id_ComprobanteModoPago = X.Id_Comprobante ORDER BY P.Id_CompFormaPagoDet LIMIT 1) AS Padre"),
        QStringLiteral("FROM CajaDet X LEFT JOIN TiposComprobantes T ON T.Tipo = X.TipoCompOri"),
        QStringLiteral("WHERE (X.Rubro = :letra) AND %1 AND ").arg(periodo) + ArmaFiltroSistema(0x63, QStringLiteral("X")),
        QStringLiteral("ORDER BY X.Fecha, X.Hora, X.Id_CajaDet") }
    : QStringList {
        QStringLiteral("SELECT X.Fecha, X.Hora, X.Detalle AS Texto, X.Importe, X.Banco, X.NroCheque, X.Divisa"),
        QStringLiteral("FROM Caja X"),
        QStringLiteral("WHERE (X.ModoPago = :letra) AND %1 AND ").arg(periodo) + ArmaFiltroSistema(0x63, QStringLiteral("X")),
        QStringLiteral("ORDER BY X.Fecha, X.Hora, X.Id_Caja") };
    // clang-format on
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("letra")).setAsString(QLatin1String(s.letra));
    if (idCierre)
        q->paramByName(QStringLiteral("cierre")).setAsInteger(idCierre);
    q->open();
    // A section without rows returns this initial total; its title and total are printed all the
    // same.
    TImporte total;
    for (q->first(); !q->eof(); q->next()) {
        const TImporte importe = ImporteCampo(*q, "Importe");
        total += importe;
        TRenglon r;
        const QString fecha
            = FechaAQDate(FechaCampo(*q, "Fecha")).toString(QStringLiteral("dd/MM/yy"));
        // Drops the seconds: "14:35:20" becomes "14:35".
        const QString hora = TextoCampo(*q, "Hora").left(5);
        QString comp, empresa, extra;
        switch (s.columnas) {
        case TColumnas::Cuenta:
            empresa = TextoCampo(*q, "CodEmpreOri");
            // Intended: Cuenta needs the voucher text too, and the test on s.columnas below keeps
            // the expense code out of it.
            [[fallthrough]];
        case TColumnas::Rubro:
        case TColumnas::RubroDivisa:
            // With both parts empty this leaves a lone space, removed by the trimmed() where the
            // cells are filled.
            comp = TextoCampo(*q, "TipoStr") + QLatin1Char(' ') + TextoCampo(*q, "NroStr");
            if (s.columnas != TColumnas::Cuenta)
                extra = TextoCampo(*q, "RubGas");
            if (s.columnas == TColumnas::RubroDivisa)
                extra += QStringLiteral("  ") + TextoCampo(*q, "Divisa");
            break;
        case TColumnas::Padre:
            extra = TextoCampo(*q, "Padre");
            break;
        case TColumnas::Cheques:
            extra = TextoCampo(*q, "Banco") + QLatin1Char(' ') + TextoCampo(*q, "NroCheque")
                + QLatin1Char(' ') + TextoCampo(*q, "Divisa");
            break;
        default:
            break;
        }
        // The order must match the x and ancho arrays of the detail band, which prints cell i in
        // label i.
        r.celdas = { fecha, hora, comp.trimmed(), empresa, TextoCampo(*q, "Texto"), extra.trimmed(),
            ImporteConMascara(importe) };
        renglones.push_back(r);
    }
    return total;
}

// The label starts with no text and is returned, so callers set the text at once or keep the
// pointer for a beforePrint.
Label *etiqueta(Band &b, const QString &nombre, double x, double y, double ancho, double puntos,
    bool negrita = false, Align alineacion = Align::Left)
{
    return fixedLabel(b, nombre, QString(), QRectF(x, y, ancho, kRenglon),
        arialFont(puntos, negrita), alineacion);
}

} // namespace

void ArmarReporteCierreCaja(const TRComprobante &cierre, Report &r)
{
    // An id of 0 selects the open period throughout: the title says the print has no value, the
    // state is read from the cash desk instead of a closing, and the sections take the rows
    // without a closing.
    const qint64 id = cierre.IdComprobante;
    r.title = id ? QStringLiteral("Cierre de Caja Nº ") + cierre.NroComprobante
                 : QStringLiteral("Muestra Cierre de Caja - Sin Valor");
    r.margins = QMarginsF(38, 38, 38, 38);

    // The summary: opening, the period's movements and what is handed in.
    const TEstadoCaja e = id ? LeerEstadoCierre(id) : LeerEstadoCaja(CodificarFecha(9999, 12, 31));
    // Shared ownership, because the detail band's callback reads the lines while printing, after
    // this function has returned.
    auto renglones = std::make_shared<std::vector<TRenglon>>();
    // These two run one section behind the loop. The title "Cobros :" carries "Totales
    // Comprobantes de Contado :" with its amount, and the first title has nothing at its right.
    TImporte anterior;
    const char *tituloAnterior = nullptr;
    for (const TSeccion &s : kSecciones) {
        TRenglon t;
        t.titulo = true;
        t.izquierda = QString::fromUtf8(s.titulo);
        if (tituloAnterior)
            t.derecha = QString::fromUtf8(tituloAnterior) + QLatin1Char(' ')
                + ImporteConMascara(anterior);
        // Pushed before filasSeccion appends the rows, so the title comes above them; t has to be
        // complete here, as the vector takes a copy.
        renglones->push_back(t);
        anterior = filasSeccion(s, id, *renglones);
        tituloAnterior = s.total;
    }

    Band &cab = r.addBand(BandKind::PageHeader, 40);
    Label *pagina = etiqueta(cab, QStringLiteral("QRLblPagina"), 0, 0, 120, 8);
    // ctx.page counts from 0, so the first page prints as 1.
    cab.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };
    // The date of printing, not that of the closing.
    etiqueta(cab, QStringLiteral("QRLblFecha"), AnchoListado - 200, 0, 200, 8, false, Align::Right)
        ->text
        = QStringLiteral("Fecha : ")
        + FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy"));
    etiqueta(cab, QStringLiteral("QRLblTitulo"), 0, 18, AnchoListado, 12, true)->text = r.title;

    Band &resumen = r.addBand(BandKind::Title, 100);
    const QString local = GetNombreAbrDivisa(GetMonedaLocalCaja());
    // Used by both the headings and the values of fila; with the same width and right alignment
    // the amounts line up under their titles.
    const double xs[] = { 160, 300, 440, 580 };
    const char *columnas[] = { "Divisa", "Divisa Extranjera", "Cheques", "Tarjetas" };
    for (int i = 0; i < 4; ++i)
        etiqueta(resumen, QStringLiteral("QRLblCol%1").arg(i), xs[i], 0, 130, 9, true, Align::Right)
            ->text
            = QString::fromLatin1(columnas[i]);
    // Row n is placed at 18 * (n + 1), below the headings: rows 0, 1 and 2 start at 18, 36 and 54.
    // The last ends at 69, clear of the opening line at 76. A row can have at most four values,
    // one for each entry of xs.
    const auto fila = [&](int n, const char *titulo, const QStringList &valores) {
        etiqueta(resumen, QStringLiteral("QRLblFila%1").arg(n), 0, 18.0 * (n + 1), 160, 9, true)
            ->text
            = QString::fromLatin1(titulo);
        for (int i = 0; i < valores.size(); ++i)
            etiqueta(resumen, QStringLiteral("QRLblValor%1%2").arg(n).arg(i), xs[i], 18.0 * (n + 1),
                130, 9, false, Align::Right)
                ->text
                = valores.at(i);
    };
    // Cards have no opening balance, hence the empty fourth value.
    fila(0, "Saldo al Inicio",
        { ImporteConMascara(e.InicioDivisaSis), ImporteConMascara(e.InicioDivisaExt),
            ImporteConMascara(e.InicioCheques), QString() });
    fila(1, "Operaciones del Turno",
        { ImporteConMascara(e.IngresoDivisaSis), ImporteConMascara(e.IngresoDivisaExt),
            ImporteConMascara(e.IngresoCheques), ImporteConMascara(e.IngresoTarjetas) });
    // Opening plus the period's movement for each kind: 1000 at the start and 250 taken in give
    // 1250. Cards show the movement alone.
    fila(2, "Importe Rendido",
        { ImporteConMascara(e.InicioDivisaSis + e.IngresoDivisaSis),
            ImporteConMascara(e.InicioDivisaExt + e.IngresoDivisaExt),
            ImporteConMascara(e.InicioCheques + e.IngresoCheques),
            ImporteConMascara(e.IngresoTarjetas) });
    // An empty opening date leaves only the caption, without a date or time.
    etiqueta(resumen, QStringLiteral("QRLblInicio"), 0, 76, 400, 9)->text
        = QStringLiteral("Inicio Caja : ")
        + (EsFechaVacia(e.InicioFecha)
                ? QString()
                : FechaAQDate(e.InicioFecha).toString(QStringLiteral("dd/MM/yyyy"))
                    + QLatin1Char(' ')
                    + FechaAQTime(e.InicioHora).toString(QStringLiteral("HH:mm:ss")));
    Q_UNUSED(local);

    Band &detalle = r.addBand(BandKind::Detail, kRenglon + 3);
    // The band repeats once per line, so the vector must be complete by now; lines added later
    // would not be counted.
    detalle.printCount = int(renglones->size());
    // Each column starts 2 units after the previous one ends: 0 + 46 leads to 48, and 500 + 130 to
    // 632. Changing a width means moving the columns after it.
    const double x[] = { 0, 48, 84, 180, 240, 500, 632 };
    const double ancho[] = { 46, 34, 94, 58, 258, 130, 86 };
    std::vector<Label *> celdas;
    for (int i = 0; i < 7; ++i)
        celdas.push_back(etiqueta(detalle, QStringLiteral("QRDBTxt%1").arg(i), x[i], 1, ancho[i], 8,
            false, i == 6 ? Align::Right : Align::Left));
    // These two labels lie over the cell labels in the same band. They do not collide because a
    // title line has blank cells and a movement line has both captions empty.
    Label *izquierda = etiqueta(detalle, QStringLiteral("QRLblSeccion"), 0, 1, 330, 9, true);
    Label *derecha = etiqueta(detalle, QStringLiteral("QRLblTotalAnterior"), 330, 1,
        AnchoListado - 330, 9, true, Align::Right);
    // Captures copies of the shared pointer and of the label pointers, since the locals are gone
    // by the time of printing. Each text is set on every pass, or a label would keep what the
    // previous line put there.
    detalle.beforePrint = [renglones, celdas, izquierda, derecha](Band &, const PrintContext &ctx) {
        const TRenglon &f = renglones->at(size_t(ctx.iteration));
        izquierda->text = f.izquierda;
        derecha->text = f.derecha;
        for (size_t i = 0; i < celdas.size(); ++i)
            celdas[i]->text = f.titulo ? QString() : f.celdas.value(int(i));
    };

    // After the loop the pair holds the last section's caption and total, which no later title
    // could carry.
    Band &fin = r.addBand(BandKind::Summary, 24);
    etiqueta(fin, QStringLiteral("QRLblTotalFinal"), 0, 4, AnchoListado, 9, true, Align::Right)
        ->text
        = QString::fromUtf8(tituloAnterior) + QLatin1Char(' ') + ImporteConMascara(anterior);
}

// A cierre with id 0 prints the provisional version of the open period.
void ImprimirCajaCierre(const TRComprobante &cierre)
{
    Report r;
    ArmarReporteCierreCaja(cierre, r);
    MostrarListado(r);
}
