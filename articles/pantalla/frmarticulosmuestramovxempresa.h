#pragma once
// "Movimientos de Empresa": the voucher lines of articles sold to or bought from one company
// between two dates, with cost and price totals, a bar chart by date and a jump to the voucher.

#include "articles/stock/movimientosempresa.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

#include <QDate>

class QChart;
class QChartView;
class QBarSet;
class QBarSeries;
class QValueAxis;

class TFrmArticulosMuestraMovXEmpresa : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosMuestraMovXEmpresa(QWidget *owner = nullptr);

    TTotalesMovEmpresa Totales;
    platform::Query *MyQMovs;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdMovs;
    QLabel *LblTotalCosto, *LblTotalPrecio;
    QPushButton *BtnGrafico, *BtnVerComprobante;
    QChartView *Grafico;
    QCheckBox *ChkTotVenta, *ChkTotCosto;
    QBarSeries *Barras = nullptr; // the series shown (checked ones only)
    QValueAxis *EjeY = nullptr;
    QBarSet *SerieVenta = nullptr, *SerieCosto = nullptr;
    // The dates of the chart's bars, in order.
    QStringList Categorias;

    void Mostrar(qint64 idEmpresa, const QDate &desde, const QDate &hasta);
    void AlternarGrafico();
    void VerComprobante();

private:
    void ArmarGrafico();
    void SeriesVisibles();
};

// With conEmpresa the company of that id, otherwise the one chosen in the company browser; then
// the dates. Nothing shown when either is cancelled.
void MostrarMovimientosEmpresa(bool conEmpresa, qint64 idEmpresa);
