/*
 * Lists the movements of one company between two dates, with cost and price totals, and draws the
 * same rows as a bar chart by date. MostrarMovimientosEmpresa settles the company and the period,
 * then creates the form, fills it through Mostrar and runs it. Mostrar opens the query first,
 * because the grid, the chart and the voucher button all work on its rows. ArmarGrafico makes the
 * bar sets and the axes; SeriesVisibles, called from there and from the two check boxes, decides
 * which sets are in the series and scales the value axis.
 */
#include "articles/pantalla/frmarticulosmuestramovxempresa.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

TFrmArticulosMuestraMovXEmpresa::TFrmArticulosMuestraMovXEmpresa(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Movimientos de Empresa"), false, QStringLiteral("&Salir"))
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosMuestraMovXEmpresa");
    MyQMovs = CrearConsultaDtMod(this, "MyQMovs");
    cxGrdMovs = CrearGrillaDatos(this, "cxGrdMovs");
    raiz->addWidget(cxGrdMovs, 1);

    Grafico = CrearControl<QChartView>(this, "Grafico");
    Grafico->setRenderHint(QPainter::Antialiasing);
    Grafico->hide();
    raiz->addWidget(Grafico, 1);
    auto *series = new QHBoxLayout;
    ChkTotVenta = new QCheckBox(QStringLiteral("Tot.Venta"), this);
    ChkTotVenta->setChecked(true);
    ChkTotCosto = new QCheckBox(QStringLiteral("Tot.Costo"), this);
    for (auto *c : { ChkTotVenta, ChkTotCosto }) {
        connect(c, &QCheckBox::toggled, this, &TFrmArticulosMuestraMovXEmpresa::SeriesVisibles);
        c->hide();
        series->addWidget(c);
    }
    series->addStretch();
    raiz->addLayout(series);

    auto *totales = new QHBoxLayout;
    LblTotalCosto = CrearControl<QLabel>(this, "LblTotalCosto");
    LblTotalPrecio = CrearControl<QLabel>(this, "LblTotalPrecio");
    totales->addWidget(new QLabel(QStringLiteral("Totales  $ :"), this));
    totales->addWidget(new QLabel(QStringLiteral("Costo"), this));
    totales->addWidget(LblTotalCosto);
    totales->addSpacing(16);
    totales->addWidget(new QLabel(QStringLiteral("Precio"), this));
    totales->addWidget(LblTotalPrecio);
    totales->addStretch();
    raiz->addLayout(totales);

    AgregarBotones(FilaBotones(), this,
        { { BtnGrafico, "BtnGrafico", QStringLiteral("Mostrar Gráfico") },
            { BtnVerComprobante, "BtnVerComprobante", QStringLiteral("&Ver Comprobante") } },
        0);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setVisible(false);
    connect(
        BtnGrafico, &QPushButton::clicked, this, &TFrmArticulosMuestraMovXEmpresa::AlternarGrafico);
    connect(BtnVerComprobante, &QPushButton::clicked, this,
        &TFrmArticulosMuestraMovXEmpresa::VerComprobante);
    resize(1000, 560);
}

void TFrmArticulosMuestraMovXEmpresa::Mostrar(
    qint64 idEmpresa, const QDate &desde, const QDate &hasta)
{
    MyQMovs->close();
    MyQMovs->setSql(SQLMovimientosEmpresa());
    VincularMovimientosEmpresa(*MyQMovs, idEmpresa, desde, hasta);
    MyQMovs->open();
    MyQMovs->fieldByName(QStringLiteral("Cantidad")).setDisplayFormat(GetMascaraUnidades());
    for (const char *c : { "PrecioCosto", "Precio", "CostoTotal", "PrecioTotal" })
        MyQMovs->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraImporte());
    MyQMovs->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/MM/yy"));
    MostrarColumnas(cxGrdMovs, MyQMovs,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("TipoCompABrev"), QStringLiteral("Tipo") },
            { QStringLiteral("NroCompLegal"), QStringLiteral("Nro. Comprobante") },
            { QStringLiteral("CodigoArticulo"), QStringLiteral("Código") },
            { QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción") },
            { QStringLiteral("Cantidad"), QStringLiteral("Cantidad") },
            { QStringLiteral("PrecioCosto"), QStringLiteral("P.U. Costo") },
            { QStringLiteral("Precio"), QStringLiteral("Precio Un.") },
            { QStringLiteral("DivisaAbrev"), QStringLiteral("Divisa") } },
        QStringLiteral("DescripcionArticulo"));
    // Columns count from 0 in the order of the list above: Fecha 0, TipoCompABrev 1, NroCompLegal
    // 2. A column inserted before the number moves this index.
    cxGrdMovs->resizeColumnToContents(2); // the voucher number whole
    // The totals are asked for with the same company and dates rather than summed from the rows,
    // so a change in what the query selects must be matched there.
    Totales = TotalesMovimientosEmpresa(idEmpresa, desde, hasta);
    LblTotalCosto->setText(TextoImporteForm(Totales.Costo));
    LblTotalPrecio->setText(TextoImporteForm(Totales.Precio));
    BtnVerComprobante->setEnabled(!MyQMovs->isEmpty());
    ArmarGrafico();
}

// Needs MyQMovs open. The map keeps the dates in ascending order, so the bars run chronologically,
// and a day without lines gets no place on the axis: sales of 100.00 and 50.50 on 3 March and of
// 20.00 on 7 March give two neighbouring categories, 150.50 and 20.00.
void TFrmArticulosMuestraMovXEmpresa::ArmarGrafico()
{
    // One bar per date: the sums of that day's lines (exact, drawn as reals).
    QMap<QDate, std::pair<TImporte, TImporte>> porFecha;
    const int fecha = MyQMovs->fieldByName(QStringLiteral("Fecha")).index();
    const int venta = MyQMovs->fieldByName(QStringLiteral("PrecioTotal")).index();
    const int costo = MyQMovs->fieldByName(QStringLiteral("CostoTotal")).index();
    // Read by row, not through the fields, so that the grid's current row stays where it is; the
    // computed totals may carry more decimals than an amount holds.
    const auto importeDeFila = [this](int fila, int columna) {
        // A value that does not parse as a number counts as zero, so one such row does not stop
        // the chart.
        return TImporte::ParseRedondeando(MyQMovs->valueAt(fila, columna).toString(),
            TImporte::Escala, TModoRedondeo::MitadAlejandoseDeCero)
            .value_or(TImporte());
    };
    for (int i = 0; i < MyQMovs->recordCount(); ++i) {
        auto &suma = porFecha[MyQMovs->valueAt(i, fecha).toDate()];
        suma.first += importeDeFila(i, venta);
        suma.second += importeDeFila(i, costo);
    }
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Gráfico Movimiento de Empresa"));
    // The sets belong to the form: a hidden one is taken out of the series, not destroyed.
    if (Barras)
        for (QBarSet *b : Barras->barSets())
            Barras->take(b);
    // The loop above has already taken the sets out of the old series, which would otherwise be
    // left pointing at deleted ones. On the first call both pointers must be null.
    delete SerieVenta;
    delete SerieCosto;
    SerieVenta = new QBarSet(QStringLiteral("Tot.Venta"), this);
    SerieCosto = new QBarSet(QStringLiteral("Tot.Costo"), this);
    Categorias.clear();
    // Categories and values are added in the same pass, so the nth value of each set belongs to
    // the nth date.
    for (auto it = porFecha.cbegin(); it != porFecha.cend(); ++it) {
        Categorias << it.key().toString(QStringLiteral("dd/MM/yy"));
        *SerieVenta << it.value().first.ADoubleAproximado();
        *SerieCosto << it.value().second.ADoubleAproximado();
    }
    auto *barras = new QBarSeries;
    // Qt attaches an axis only to a series that is in the same chart, so addSeries and addAxis
    // come before attachAxis. The chart owns the series and the axes from then on.
    chart->addSeries(barras);
    auto *ejeX = new QBarCategoryAxis;
    ejeX->append(Categorias);
    chart->addAxis(ejeX, Qt::AlignBottom);
    barras->attachAxis(ejeX);
    auto *ejeY = new QValueAxis;
    EjeY = ejeY;
    ejeY->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(ejeY, Qt::AlignLeft);
    barras->attachAxis(ejeY);
    chart->legend()->setVisible(true);
    // Fetched before setChart, which replaces it without deleting it. Its deletion takes the old
    // series and axes along, so Barras is moved to the new series first.
    QChart *anterior = Grafico->chart();
    Grafico->setChart(chart);
    Barras = barras;
    delete anterior; // released by the view
    SeriesVisibles();
}

void TFrmArticulosMuestraMovXEmpresa::SeriesVisibles()
{
    if (!Barras)
        return;
    // Both sets are taken out and put back in a fixed order, so sales stay before costs whichever
    // box was clicked last. A set whose box was off is not in the series, hence the test.
    for (QBarSet *b : { SerieVenta, SerieCosto })
        if (Barras->barSets().contains(b))
            Barras->take(b);
    if (ChkTotVenta->isChecked())
        Barras->append(SerieVenta);
    if (ChkTotCosto->isChecked())
        Barras->append(SerieCosto);
    // The value axis does not follow sets added after it was attached: it is set here.
    qreal minimo = 0, maximo = 0;
    for (QBarSet *b : Barras->barSets())
        for (int i = 0; i < b->count(); ++i) {
            minimo = qMin(minimo, b->at(i));
            maximo = qMax(maximo, b->at(i));
        }
    if (EjeY) {
        // Both limits start from 0, so the axis includes zero. Values of 200 and -50 give a range
        // of -50 to 210; with nothing ticked or only zeros the limits are equal and the range
        // becomes 0 to 1 instead of an empty one.
        EjeY->setRange(minimo, maximo > minimo ? maximo * 1.05 : minimo + 1);
        // Works on the range just set, widening it to round tick values, so it comes second.
        EjeY->applyNiceNumbers();
    }
}

void TFrmArticulosMuestraMovXEmpresa::AlternarGrafico()
{
    // isHidden reads the widget's own flag, not whether the window is on screen, so the toggle
    // does not depend on the dialog being shown.
    const bool ver = Grafico->isHidden();
    Grafico->setVisible(ver);
    ChkTotVenta->setVisible(ver);
    ChkTotCosto->setVisible(ver);
    cxGrdMovs->setVisible(!ver);
    BtnVerComprobante->setVisible(!ver);
    BtnGrafico->setText(
        ver ? QStringLiteral("Ocultar Gráfico") : QStringLiteral("Mostrar Gráfico"));
}

void TFrmArticulosMuestraMovXEmpresa::VerComprobante()
{
    if (MyQMovs->isEmpty())
        return;
    ServiciosExternosArticulos().AbrirComprobante(
        MyQMovs->fieldByName(QStringLiteral("Id_Comprobante")).asInteger(),
        int(MyQMovs->fieldByName(QStringLiteral("TipoComprobante")).asInteger()));
}

// With conEmpresa the company is loaded by idEmpresa, and a failed load ends the call quietly.
// Without it idEmpresa is ignored and the user picks a company in the browser, where an OK that
// leaves the id at 0 ends the call too.
void MostrarMovimientosEmpresa(bool conEmpresa, qint64 idEmpresa)
{
    TREmpresa e;
    LimpiarRegistroEmpresa(e);
    if (conEmpresa) {
        if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, QVariant(idEmpresa), e))
            return;
    } else if (MostrarEmpresas(QString(), TEmpresasOrdenadasX::EmpOrdXCodigo, true,
                   ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0) {
        return;
    }
    TDateTime desde = 0, hasta = 0;
    if (PedirRangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return;
    TDialogoTemporal<TFrmArticulosMuestraMovXEmpresa> f(PropietarioDialogo());
    PrepararFormArticulos(f.get());
    f->setWindowTitle(QStringLiteral("Movimientos de Empresa: ") + e.Codigo.trimmed()
        + QStringLiteral(" - ") + e.Nombre);
    f->Mostrar(e.IdEmpresa, FechaAQDate(desde), FechaAQDate(hasta));
    f.Ejecutar();
}
