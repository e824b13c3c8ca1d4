#pragma once
// "Consulta General de Mayores": the accounts with lines in the range (or the one chosen) with
// their totals, the detail of the current account with its running balance, the entry of a
// detail line, and the "Reporte General de Mayores".

#include "accounting/pantalla/frmcontabconsultaejercicio.h"

class QGroupBox;

class TFrmContabMayoresMuestra : public TFrmContabConsultaEjercicio
{
    Q_OBJECT
public:
    explicit TFrmContabMayoresMuestra(QWidget *owner = nullptr);

    platform::Query *MyQMayoresDet;
    platform::DataGrid *GrillaDet;
    QGroupBox *GrpDetalle;
    QLineEdit *EdtCuenta;
    QPushButton *BtnCuenta, *BtnBorrarCuenta;
    qint64 IdCuentaFiltro = 0;

    // "..." of "Cuenta :" and its eraser.
    void ElegirCuenta();
    void BorrarCuenta();
    void Consultar() override;
    void Imprimir() override;
    // The detail of the current account, read again.
    void ActualizarDetalle();
    // Opens the entry of the current detail line, then reads the detail again.
    void VerAsiento();
    // The report as it prints; false when the progress window was cancelled.
    bool ArmarReporte(platform::report::Report &r);

private:
    bool m_armando = false; // the print walks the list: no detail per account
};

TModalResult MostrarMayores();
