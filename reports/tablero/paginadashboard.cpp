/*
 * Runs a dashboard page as a window of its own and draws its charts. MostrarPaginaDashboard loads
 * the page, shows it and waits in a local event loop; Salir stores the exit code and closes,
 * hideEvent then emits Oculta, and that ends the loop so the code can be returned. The chart
 * builders turn a list of labelled amounts into a new QChart, which FijarGrafico hands to a view.
 */
#include "reports/tablero/paginadashboard.h"

#include "foundation/controlesform.h"
#include "foundation/dtmodfiltro.h"
#include "reports/tablero/frmdashboardconfig.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QValueAxis>
#include <algorithm>

TVistaGrafico::TVistaGrafico(QWidget *padre, const char *nombre)
    : QChartView(padre)
{
    setObjectName(QLatin1String(nombre));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(280, 200);
}

void TVistaGrafico::mouseDoubleClickEvent(QMouseEvent *ev)
{
    QChartView::mouseDoubleClickEvent(ev);
    emit DobleClic();
}

TPaginaDashboard::TPaginaDashboard(const char *nombre, const QString &titulo)
{
    setObjectName(QLatin1String(nombre));
    setWindowTitle(titulo);
    // MostrarPaginaDashboard owns the page and reads mr after the window has closed, so closing
    // must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1100, 720);
}

void TPaginaDashboard::Salir(quint8 codigo)
{
    // The code goes in before close(), because closing hides the page and ends the loop that
    // returns mr.
    mr = codigo;
    close();
}

void TPaginaDashboard::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Escape) {
        Salir(SalidaCerrar);
        return;
    }
    QWidget::keyPressEvent(ev);
}

void TPaginaDashboard::hideEvent(QHideEvent *ev)
{
    QWidget::hideEvent(ev);
    emit Oculta();
}

QPushButton *TPaginaDashboard::Boton(
    const char *nombre, const QString &texto, std::function<void()> accion)
{
    QPushButton *b = CrearBoton(this, nombre, texto);
    connect(b, &QPushButton::clicked, this, std::move(accion));
    return b;
}

bool TPaginaDashboard::LeerConfig()
{
    IdEnt = GetIdEntidad();
    return LeerOCrearConfigDashboard(Config);
}

void TPaginaDashboard::Actualizar()
{
    IdEnt = GetIdEntidad();
    // Read into a local first: when the read fails, the settings already in Config stay and the
    // page is computed from them.
    TRDashboardConfig c;
    if (LeerConfigDashboard(IdEnt, c))
        Config = c;
    Calcular();
}

QHBoxLayout *TPaginaDashboard::BotonesVolver()
{
    auto *botones = new QHBoxLayout;
    BtnVolver = Boton("BtnVolver", QStringLiteral("<<"), [this] { Salir(SalidaVolver); });
    BtnActualizar = Boton("BtnActualizar", QStringLiteral("&Actualizar"), [this] { Actualizar(); });
    BtnSalir = Boton("BtnSalir", QStringLiteral("&Salir"), [this] { Salir(SalidaCerrar); });
    botones->addWidget(BtnVolver);
    botones->addStretch();
    botones->addWidget(BtnActualizar);
    botones->addWidget(BtnSalir);
    return botones;
}

void FijarGrafico(QChartView *vista, QChart *chart)
{
    // setChart gives the old chart back to the caller, so it is freed here, once the view no
    // longer uses it.
    QChart *anterior = vista->chart();
    vista->setChart(chart);
    delete anterior;
}

quint8 MostrarPaginaDashboard(std::unique_ptr<TPaginaDashboard> pagina)
{
    pagina->mr = SalidaCerrar;
    if (!pagina->Cargar())
        return SalidaCerrar;
    QEventLoop bucle;
    QObject::connect(pagina.get(), &TPaginaDashboard::Oculta, &bucle, &QEventLoop::quit);
    pagina->show();
    pagina->raise();
    pagina->activateWindow();
    // A page already hidden again at this point has emitted Oculta before the loop ran; exec()
    // would then wait for a signal that has passed.
    if (pagina->isVisible())
        bucle.exec();
    return pagina->mr;
}

double ValorGrafico(const TImporte &importe)
{
    return importe.toString().toDouble();
}

namespace {

QChart *nuevo(const QString &titulo)
{
    auto *c = new QChart;
    c->setTitle(titulo);
    c->legend()->setAlignment(Qt::AlignBottom);
    return c;
}

// Adds the axis to the chart on that side and binds the series to it.
void eje(QChart *c, QAbstractSeries *serie, QAbstractAxis *a, Qt::Alignment lado)
{
    // attachAxis needs the axis and the series in the same chart, so callers add the series before
    // calling this.
    c->addAxis(a, lado);
    serie->attachAxis(a);
}

QBarCategoryAxis *categorias(QChart *c, const QStringList &etiquetas)
{
    auto *x = new QBarCategoryAxis;
    x->append(etiquetas);
    c->addAxis(x, Qt::AlignBottom);
    return x;
}

} // namespace

QChart *GraficoColumnas(const QString &titulo, const TSerieTablero &puntos)
{
    QChart *c = nuevo(titulo);
    auto *serie = new QBarSeries;
    for (const TPuntoTablero &p : puntos) {
        // One set with one value per point: three points give three bars side by side in a single
        // category.
        auto *set = new QBarSet(p.Etiqueta);
        *set << ValorGrafico(p.Valor);
        serie->append(set);
    }
    c->addSeries(serie);
    eje(c, serie, new QValueAxis, Qt::AlignLeft);
    return c;
}

QChart *GraficoLineas(const QString &titulo, const TSerieTablero &puntos)
{
    QChart *c = nuevo(titulo);
    c->legend()->hide();
    auto *serie = new QLineSeries;
    serie->setPointsVisible(true);
    QStringList etiquetas;
    // Both limits start at 0, so the scale includes zero whatever the values are.
    double menor = 0, mayor = 0;
    for (int i = 0; i < puntos.size(); ++i) {
        const double v = ValorGrafico(puntos[i].Valor);
        serie->append(i, v);
        etiquetas << puntos[i].Etiqueta;
        menor = std::min(menor, v);
        mayor = std::max(mayor, v);
    }
    c->addSeries(serie);
    categorias(c, etiquetas);
    // From 0 (or below), so that a single point or a flat line still has a scale.
    auto *y = new QValueAxis;
    // Values 100 and 200 give 0 to 210; all zeros, or no points, give 0 to 1.
    y->setRange(menor, mayor > menor ? mayor * 1.05 : menor + 1);
    eje(c, serie, y, Qt::AlignLeft);
    // The category axis spans the point indexes.
    auto *xv = new QValueAxis;
    // Point i sits in the middle of label i: three points span -0.5 to 2.5. An empty list still
    // gets -0.5 to 0.5.
    xv->setRange(-0.5, qMax(0.5, puntos.size() - 0.5));
    xv->setVisible(false);
    eje(c, serie, xv, Qt::AlignBottom);
    return c;
}

QChart *GraficoPeriodo(const QString &titulo, const TSerieTablero &puntos)
{
    QChart *c = nuevo(titulo);
    c->legend()->hide();
    auto *serie = new QBarSeries;
    auto *set = new QBarSet(titulo);
    QStringList etiquetas;
    for (const TPuntoTablero &p : puntos) {
        *set << ValorGrafico(p.Valor);
        etiquetas << p.Etiqueta;
    }
    // A single set gives one bar per label; values and labels are filled in the same loop, so
    // their positions agree.
    serie->append(set);
    c->addSeries(serie);
    serie->attachAxis(categorias(c, etiquetas));
    eje(c, serie, new QValueAxis, Qt::AlignLeft);
    return c;
}

QChart *GraficoTorta(const QString &titulo, const TSerieTablero &puntos)
{
    QChart *c = nuevo(titulo);
    auto *serie = new QPieSeries;
    for (const TPuntoTablero &p : puntos)
        serie->append(p.Etiqueta, ValorGrafico(p.Valor));
    c->addSeries(serie);
    return c;
}
