#pragma once
// "Estado Actual de Caja": the current branch's cash for the open period, and,
// opened for closing, the closing itself (after the fiscal printer's Z closing
// when asked).

#include "foundation/frmdlgbase.h"
#include "treasury/cierrecaja.h"

class QAction;
class QLabel;
class QPushButton;

class TFrmCajaMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmCajaMuestra(QWidget *owner, bool realizaCierre);

    bool RealizaCierre;
    bool YaCerro = false;
    QAction *ActFiscal;
    QLabel *LblInicio;
    // Opening, movements and totals: local cash, foreign cash, cards (not in the
    // opening), cheques.
    QLabel *LblInicioContado, *LblInicioDivisa, *LblInicioCheques;
    QLabel *LblMovContado, *LblMovDivisa, *LblMovTarjetas, *LblMovCheques;
    QLabel *LblTotContado, *LblTotDivisa, *LblTotTarjetas, *LblTotCheques;
    QLabel *LblTotal;
    QPushButton *BtnCerrarCaja;
    QPushButton *BtnCierreZ;

    TEstadoCaja Estado;

    // Reads the state up to the date and shows it.
    void AbrirConsultasCaja(TDateTime fecha);
    // "&Cerrar Caja": once per showing; the date, the confirmation and the
    // amounts to leave are asked, then the closing runs and its report prints.
    void RealizarCierreCaja();
    // "Cierre-Z Fiscal": the printer's Z closing, then the cash closing when it
    // was stored.
    void CierreZFiscal();

private:
    qint64 m_ultimoCierre = 0;
};

void MostrarCajaMuestra(bool realizaCierre);
