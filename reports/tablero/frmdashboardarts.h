#pragma once
// The dashboard's articles page: invoiced sales over a day (by hour), a month (by day) or a year
// (by month), in money or quantities, drilled down from article sets to their categories, the
// articles of a category and their variants, each list with its line chart.

#include "reports/tablero/paginadashboard.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class QTableWidget;

class TFrmDashboardArts : public TPaginaDashboard
{
    Q_OBJECT
public:
    TFrmDashboardArts();

    bool Cargar() override;
    // The period display, the global chart and the sets, after any change of period or measure.
    void Calcular() override;
    // One day, month or year forward (or back), by the period chosen.
    void Paso(int sentido);

    QDate CurDate;
    TFiltroArts Filtro;
    bool UsaVarientes = false;

    QRadioButton *RbAnual, *RbMensual, *RbDiario, *RbValores, *RbCantidades;
    QComboBox *CmbxMes, *CmbxAnio;
    QLabel *cxLblDay;
    QDateEdit *cxDtDay;
    QPushButton *BtnAnterior, *BtnSiguiente;
    TVistaGrafico *ChartGlobal, *ChartConj, *ChartRubro, *ChartArts, *ChartArtsVar;
    QGroupBox *GrpConj, *GrpRubros, *GrpArts, *GrpArtsVar;
    QTableWidget *GrdConj, *GrdRubros, *GrdArts, *GrdArtsVar;

    QList<TFilaConjunto> Conjuntos;
    QList<TFilaRubro> Rubros;
    QList<TFilaArticuloTablero> Articulos, Variantes;

private:
    void PeriodoMostrado();
    void ConjuntoElegido();
    void RubroElegido();
    void ArticuloElegido();
    void VarianteElegida();
    bool m_cargando = false;
    QGridLayout *grilla = nullptr;
};

quint8 MostrarDashboardArts();
