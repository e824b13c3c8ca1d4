#pragma once
// The dashboard's main page "Estado de Situación": assets against liabilities and their result,
// a clock, and the figures that open the report behind them. Also the navigation loop that F12
// runs between the three pages.

#include "foundation/temporizador.h"
#include "reports/tablero/paginadashboard.h"

#include <QDateTime>

class QBarSet;

class TFrmDashboardPpal : public TPaginaDashboard
{
    Q_OBJECT
public:
    TFrmDashboardPpal();
    ~TFrmDashboardPpal() override;

    bool Cargar() override;
    // Rebuilds the temporary tables and recomputes everything.
    void Calcular() override;

    QDateTime FechaHora;
    TFigurasPosicion Figuras;

    QLabel *LblTitulo, *LblFecha, *LblAviso;
    TVistaGrafico *ChartActivos, *ChartPasivos, *ChartResultado;
    QPushButton *BtnArticulos, *BtnMes, *BtnConfigurar;
    std::unique_ptr<TTemporizador> TmFecha;

    // The bar of a figure, by its field name ("VTActFSaldosAlDebe"); null when it is off.
    QBarSet *Barra(const QString &campo) const;
    // What clicking a figure opens.
    void ClicFigura(const QString &campo);

private:
    void MostrarReloj();
    QHash<QString, QBarSet *> m_barras;
};

// The chain behind F12: the main page, and from it the articles page (code 4) or the month page
// (code 6), each returning to a freshly loaded main page with code 7.
void MostrarDashboard();
