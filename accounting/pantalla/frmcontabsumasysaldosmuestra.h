#pragma once
// "Consulta General de Sumas y Saldos": the sums and balance of every account with lines in the
// range, their spreadsheet and the printed "Balance de comprobación de Sumas y Saldos", which
// groups the accounts under their level-1 account with each group's totals.

#include "accounting/pantalla/frmcontabconsultaejercicio.h"

class TFrmContabSumasYSaldosMuestra : public TFrmContabConsultaEjercicio
{
    Q_OBJECT
public:
    explicit TFrmContabSumasYSaldosMuestra(QWidget *owner = nullptr);

    QPushButton *BtnExcel;

    void Consultar() override;
    void Imprimir() override;
    // "Exportar a Excel".
    void ExportarExcel();
    void ArmarReporte(platform::report::Report &r);
};

TModalResult MostrarSumasYSaldos();
