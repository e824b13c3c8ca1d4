#pragma once
// The company ranking's grid with the totals under it; "&Reporte [F7]" previews the report.

#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"
#include "reports/articulos/rankingempresas.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TFrmEmpresasRptRanking : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEmpresasRptRanking(QWidget *owner = nullptr);

    platform::Query *MyQCompraVenta;
    platform::DataGrid *cxGridEmpCompraVentaDBTableView;
    QLabel *LblTotalVentas, *LblTotalCostos, *LblTotalDiferencia, *JvLblTotPorcentaje, *LblDivSis;
    QPushButton *BtnReporte, *BtnSalir;

    // Opens the result of those parameters and fills the totals; false with the message shown
    // when the statement cannot run. `Vacio()` tells an empty result.
    bool Abrir(const TParametrosRanking &p);
    bool Vacio() const;
    // Previews the report of the open result, the grid detached meanwhile.
    void Reporte();

    TImporte TotalVentas, TotalCostos, TotalDiferencia;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    TParametrosRanking m_p;
    TSqlGrilla m_sql;
};
