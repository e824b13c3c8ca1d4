/*
 * Builds one grouped SQL statement for sellers or collectors and shows it either in a grid dialog
 * or as a printed report. MostrarTotalesVendedoresCobradores asks for the period and, for sellers,
 * the categories, then puts the statement inside a report description. The dialog receives that
 * whole description and runs its first level's SQL for the grid, so screen and report share
 * period, filters and order. Reporte must be filled before the dialog is run, because the report
 * button and F7 print from it.
 */
#include "reports/analisis/totalesvendedores.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/expresionessql.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "reports/analisis/comunanalisis.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TFiltroSistema kEntidadSucursalVivos = 99;
const QString kMascara = QStringLiteral("#,##0.00");

// Abbreviation of the branch's default currency, asked of the database through its own functions.
// With no row it returns an empty text, and the captions built from it then simply carry no
// currency.
QString divisaSucursal()
{
    TSqlGrilla s;
    s.Linea(QStringLiteral("SELECT GetNombreAbrDivisa(GetMonedaDefSucursal(:sucursal)) AS Abr"))
        .Valor(QStringLiteral("sucursal"), GetIdSucursal());
    const TTablaGrilla t = LeerFilas(s);
    return t.Filas.empty() ? QString() : t.Texto(0, QStringLiteral("Abr")).trimmed();
}

// Only the seller title names the categories, since the collector statement does not filter by
// them and the text would be empty there.
QString tituloEtiqueta(bool vendedores, TDateTime desde, TDateTime hasta, const QString &texto)
{
    if (!vendedores)
        return QStringLiteral("Totales por Cobradores entre el ") + FechaTitulo(desde)
            + QStringLiteral(" y ") + FechaTitulo(hasta);
    return QStringLiteral("Totales por Vendedores entre el ") + FechaTitulo(desde)
        + QStringLiteral(" y ") + FechaTitulo(hasta) + QStringLiteral(" de los Rubos(") + texto
        + u')';
}

} // namespace

QString AyudaTotalesVendedoresCobradores(bool vendedores)
{
    return vendedores
        ? QStringLiteral("La Base para el Cálculo de la Comisión del Vendedor, No es sobre el "
                         "Total del Comprobante, sino es sobre el  NetoGravado + NetoNoGravado "
                         "del mismo, y no se incluyen en dicha base ningún tipo de Impuesto o "
                         "Retención, ya sea unitaria o Total. ")
        : QStringLiteral("La Base para el Cálculo de la Comisión del Cobrador, No es sobre el "
                         "Total del Cobro, sino es sobre el Total Efectivo+Total Divisa+Total "
                         "Cheques del mismo, y no se incluyen en dicha base ningun tipo de "
                         "Impuesto o Retención, ya sea unitaria o Total. ");
}

// Both branches return the same column names (Id_Vendedor, Codigo, Nombre, Total, ImpComi), which
// the grid, the summing loop and the report columns rely on. A column renamed in one branch must
// be renamed in the other and in those readers.
TSqlGrilla SqlTotalesVendedoresCobradores(
    bool vendedores, TDateTime desde, TDateTime hasta, const QString &rubros)
{
    TSqlGrilla s;
    // clang-format off
    if (vendedores) {
        // Sellers are summed from sales lines. Each line's unit amount is converted by its own
        // exchange rate before the quantity multiplies it: an amount of 90 at a rate of 2 for 3
        // units adds 540. Lines whose seller has no name stay in the result under a fixed text. An
        // empty category list becomes IN (NULL), which matches no row, where empty parentheses
        // would be a syntax error.
        s.Linea(QStringLiteral("SELECT V.Id_Vendedor, V.CodigoVendedor AS Codigo,"))
            .Linea(QStringLiteral("       IFNULL(GetNombreEmpresaXId(V.Id_Vendedor), 'Sin vendedor asignado') AS Nombre,"))
            .Linea(QStringLiteral("       SUM((") + SqlDescuentosVenta(QStringLiteral("V.Precio")) + QStringLiteral(" * V.CotizacionDivisa) * V.Cantidad) AS Total,"))
            .Linea(QStringLiteral("       SUM((V.ComisionVendedor * V.CotizacionDivisa) * V.Cantidad) AS ImpComi"))
            .Linea(QStringLiteral("FROM Ventas AS V"))
            .Linea(QStringLiteral("WHERE (V.Fecha >= :desde) AND (V.Fecha <= :hasta)"))
            .Linea(QStringLiteral("AND EsComprobanteDeVenta(V.TipoComprobante)"))
            .Linea(QStringLiteral("AND (V.Rubro IN (") + (rubros.isEmpty() ? QStringLiteral("NULL") : rubros) + QStringLiteral("))"));
        // The last argument must be the alias used in this branch's FROM, V here and F for
        // collectors. The filter goes in before GROUP BY because it extends the WHERE clause.
        AgregarFiltroUsuario(s, kEntidadSucursalVivos, QStringLiteral("V"));
        s.Linea(QStringLiteral("GROUP BY V.Id_Vendedor"));
    } else {
        // Collectors are summed from whole vouchers, not lines, so no quantity takes part.
        // Vouchers with seller id 0 are left out here, whereas the seller branch keeps them as a
        // row.
        s.Linea(QStringLiteral("SELECT F.Id_Vendedor, F.CodigoVendedor AS Codigo,"))
            .Linea(QStringLiteral("       GetNombreEmpresaXId(F.Id_Vendedor) AS Nombre,"))
            .Linea(QStringLiteral("       SUM(F.Total * F.CotizacionDivisa) AS Total,"))
            .Linea(QStringLiteral("       SUM(F.ImporteComisionVendedor * F.CotizacionDivisa) AS ImpComi"))
            .Linea(QStringLiteral("FROM Facturas AS F"))
            .Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"))
            .Linea(QStringLiteral("AND EsComprobanteDeCobro(F.TipoComprobante)"))
            .Linea(QStringLiteral("AND F.Id_Vendedor <> 0"));
        AgregarFiltroUsuario(s, kEntidadSucursalVivos, QStringLiteral("F"));
        s.Linea(QStringLiteral("GROUP BY F.Id_Vendedor"));
    }
    // clang-format on
    s.Linea(QStringLiteral("ORDER BY Total DESC"));
    // Both branches use the same :desde and :hasta markers, so one call fills them for either
    // mode.
    ValoresDesdeHasta(s, desde, hasta);
    return s;
}

// Wraps the statement in a one-level report. The id column is selected by the SQL but not listed
// among the columns, so it isn't printed. The label title keeps its punctuation, while Titulo is
// the same text passed through LimpiarTextoAlfanumerico.
TDescripcionGrilla DescripcionTotalesVendedoresCobradores(bool vendedores, TDateTime desde,
    TDateTime hasta, const QString &rubros, const QString &textoRubros)
{
    TNivelGrilla n;
    n.Sql = SqlTotalesVendedoresCobradores(vendedores, desde, hasta, rubros);
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Código"), 20),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 80),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Totales"), 30, true),
        ColumnaImporte(QStringLiteral("ImpComi"), QStringLiteral("Comisión"), 30, true),
    };
    TDescripcionGrilla d;
    d.TituloEtiqueta = tituloEtiqueta(vendedores, desde, hasta, textoRubros);
    d.Titulo = LimpiarTextoAlfanumerico(d.TituloEtiqueta);
    // The totals under their columns; the count is not part of this report.
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmComprobantesCobradoresTotales"));
    d.Niveles = { n };
    return d;
}

TFrmComprobantesCobradoresTotales::TFrmComprobantesCobradoresTotales(
    bool vendedores, const QString &titulo, QWidget *owner)
    : TFrmDlgBase(owner, titulo, false)
    , MsjAyuda(AyudaTotalesVendedoresCobradores(vendedores))
{
    setObjectName(QStringLiteral("FrmComprobantesCobradoresTotales"));
    MyQTotales = CrearConsultaDtMod(this, "MyQTotales");
    cxGrdTotales = CrearControl<platform::DataGrid>(this, "cxGrdTotales");
    cxGrdTotales->setEditable(false);
    LblTotalBase = CrearControl<QLabel>(this, "LblTotalBase");
    LblTotalComision = CrearControl<QLabel>(this, "LblTotalComision");
    LblDivSis = CrearControl<QLabel>(this, "LblDivSis");
    for (QLabel *l : { LblTotalBase, LblTotalComision })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnReporte = CrearControl<QPushButton>(this, "BtnReporte", QStringLiteral("&Reporte [F7]"));
    BtnAyuda = CrearControl<QPushButton>(this, "BtnAyuda", QStringLiteral("&Ayuda"));
    // Each button is inserted at position 0, so the later one ends up first: help, then report,
    // then whatever the row already held. Turning autoDefault off keeps Enter from pressing them
    // by way of the focus.
    for (QPushButton *b : { BtnReporte, BtnAyuda }) {
        b->setAutoDefault(false);
        FilaBotones()->insertWidget(0, b);
    }
    auto *totales = new QHBoxLayout;
    totales->addStretch(1);
    totales->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    totales->addWidget(LblTotalBase);
    totales->addWidget(LblTotalComision);
    totales->addWidget(LblDivSis);
    auto *l = new QVBoxLayout(this);
    l->addWidget(cxGrdTotales, 1);
    l->addLayout(totales);
    l->addLayout(FilaBotones());
    resize(760, 480);
    ConectarClics(this,
        { { BtnReporte, &TFrmComprobantesCobradoresTotales::MostrarReporte },
            { BtnAyuda, &TFrmComprobantesCobradoresTotales::Ayuda } });
}

// Can be called again on the same form: it closes the query first and starts the sums from zero.
// The field formats and captions are set after open(), when the fields exist.
bool TFrmComprobantesCobradoresTotales::Abrir(const TSqlGrilla &sql)
{
    MyQTotales->close();
    MyQTotales->setSql(sql.Lineas);
    // Every value is bound as a date, which suits the period's two limits. A parameter of another
    // type added to the statement would need its own binding here.
    for (const auto &[nombre, valor] : sql.Valores)
        MyQTotales->paramByName(nombre).setAsDate(valor.toDate());
    MyQTotales->open();
    FormatearCamposReales(MyQTotales);
    for (const char *c : { "Total", "ImpComi" })
        MyQTotales->fieldByName(QLatin1String(c)).setDisplayFormat(kMascara);
    TotalBase = TotalComi = TImporte();
    for (MyQTotales->first(); !MyQTotales->eof(); MyQTotales->next()) {
        // Each row's amount becomes a TImporte before it is added, with halves rounded away from
        // zero, so the totals are summed as TImporte and not as floating point.
        TotalBase += ImporteCampo(*MyQTotales, "Total", TModoRedondeo::MitadAlejandoseDeCero);
        TotalComi += ImporteCampo(*MyQTotales, "ImpComi", TModoRedondeo::MitadAlejandoseDeCero);
    }
    MyQTotales->first();
    const QString divisa = divisaSucursal();
    MyQTotales->fieldByName(QStringLiteral("Total"))
        .setDisplayLabel(QStringLiteral("Total Oper ") + divisa);
    MyQTotales->fieldByName(QStringLiteral("ImpComi"))
        .setDisplayLabel(QStringLiteral("Total Comi ") + divisa);
    cxGrdTotales->setDataset(MyQTotales);
    // Columns are matched to fields through fieldIndex, which can be negative for a column with no
    // field; the check keeps such a column from being used as an index. The id is needed by the
    // query for grouping but tells the user nothing, so its column is hidden.
    for (int c = 0; c < cxGrdTotales->model()->columnCount(); ++c) {
        const int campo = cxGrdTotales->fieldIndex(c);
        if (campo >= 0 && MyQTotales->field(campo).name() == QLatin1String("Id_Vendedor"))
            cxGrdTotales->setColumnHidden(c, true);
    }
    LblTotalBase->setText(FormatearNumero(GetMascaraImporte(), TotalBase));
    LblTotalComision->setText(FormatearNumero(GetMascaraImporte(), TotalComi));
    LblDivSis->setText(divisa);
    return !MyQTotales->isEmpty();
}

void TFrmComprobantesCobradoresTotales::MostrarReporte()
{
    // The preview runs from the stored description, not from the open query. Afterwards the grid
    // goes back to its first row.
    MostrarReporteGrilla(Reporte);
    MyQTotales->first();
}

void TFrmComprobantesCobradoresTotales::Ayuda()
{
    MsjInformacion(MsjAyuda);
}

// F7 alone or with Shift opens the report; with Ctrl or Alt it goes to the base class like any
// other key. Returning true marks the key as handled.
bool TFrmComprobantesCobradoresTotales::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F7 && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        MostrarReporte();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// A cancelled dialog returns before any totals statement is built. In collector mode both category
// texts stay empty, and neither the collector SQL nor its title reads them.
int MostrarTotalesVendedoresCobradores(bool vendedores, bool soloReporte)
{
    TDateTime desde = 0, hasta = 0;
    if (!DialogosReportes().RangoFechas(
            QStringLiteral("Totales Movimientos Entre Fechas"), desde, hasta))
        return 0;
    QString rubros, textoRubros;
    if (vendedores) {
        if (!DialogosAnalisis().Rubros(rubros, textoRubros))
            return 0;
        // The list is joined into the SQL text rather than bound as a value, so it goes through
        // ListaEnteros before the statement is built.
        rubros = ListaEnteros(rubros);
    }
    const TDescripcionGrilla d
        = DescripcionTotalesVendedoresCobradores(vendedores, desde, hasta, rubros, textoRubros);
    if (soloReporte) {
        MostrarReporteGrilla(d);
        return 0;
    }
    const QString caption = (vendedores ? QStringLiteral("Totales Vendedores ")
                                        : QStringLiteral("Totales Cobradores "))
        + FechaTitulo(desde) + QStringLiteral(" y ") + FechaTitulo(hasta);
    TDialogoTemporal<TFrmComprobantesCobradoresTotales> f(
        vendedores, caption, PropietarioDialogo());
    f->Reporte = d;
    // The query is opened before the dialog is run, so an empty period gives only a message and no
    // empty grid appears.
    if (!f->Abrir(d.Niveles[0].Sql)) {
        MsjConsultaSinResultado(0);
        return 0;
    }
    return int(f.Ejecutar());
}
