#pragma once
// What the three dashboard pages share: a top-level window shown without modality whose show
// routine processes messages until the page is hidden and returns its exit code `mr`; Esc and
// the window's close end it with 0. Also the chart view that tells a double click, and the
// series and labels every chart is drawn from.

#include "reports/tablero/datostablero.h"

#include <QChartView>
#include <QWidget>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The exit codes of the pages.
enum TSalidaDashboard : quint8 {
    SalidaCerrar = 0,
    SalidaArticulos = 4,
    SalidaMes = 6,
    SalidaVolver = 7,
};

class TVistaGrafico : public QChartView
{
    Q_OBJECT
public:
    explicit TVistaGrafico(QWidget *padre, const char *nombre);

signals:
    void DobleClic();

protected:
    void mouseDoubleClickEvent(QMouseEvent *ev) override;
};

class TPaginaDashboard : public QWidget
{
    Q_OBJECT
public:
    explicit TPaginaDashboard(const char *nombre, const QString &titulo);

    quint8 mr = SalidaCerrar;
    qint64 IdEnt = 0;
    TRDashboardConfig Config;
    // Reads the settings (creating them first when missing) and computes the page; false when
    // the page cannot be shown.
    virtual bool Cargar() = 0;
    // Computes the page from the settings read.
    virtual void Calcular() = 0;
    // Re-reads the settings row and computes the page again.
    void Actualizar();
    // Sets the exit code and closes the page.
    void Salir(quint8 codigo);

    // The row of the pages reached from the main one: back ("<<", code 7), refresh and exit.
    QPushButton *BtnVolver = nullptr, *BtnActualizar = nullptr, *BtnSalir = nullptr;

signals:
    void Oculta();

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void hideEvent(QHideEvent *ev) override;
    QPushButton *Boton(const char *nombre, const QString &texto, std::function<void()> accion);
    // The entity and its settings row (made first when missing); false when there is none.
    bool LeerConfig();
    // BtnVolver, BtnActualizar and BtnSalir in a row.
    QHBoxLayout *BotonesVolver();
};

// Puts the chart in the view (which owns it) and frees the one it replaces.
void FijarGrafico(QChartView *vista, QChart *chart);

// Creates the page, loads it and, when loading succeeds, shows it and waits until it is hidden;
// the page's exit code (0 when it did not load).
quint8 MostrarPaginaDashboard(std::unique_ptr<TPaginaDashboard> pagina);

// A column chart with one bar set per point (each its own legend entry and colour).
QChart *GraficoColumnas(const QString &titulo, const TSerieTablero &puntos);
// A column chart over the labels of the points (one column each, one colour).
QChart *GraficoPeriodo(const QString &titulo, const TSerieTablero &puntos);
// A line chart over the labels of the points.
QChart *GraficoLineas(const QString &titulo, const TSerieTablero &puntos);
// A pie chart.
QChart *GraficoTorta(const QString &titulo, const TSerieTablero &puntos);
double ValorGrafico(const TImporte &importe);
