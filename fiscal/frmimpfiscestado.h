#pragma once
// "Estado Controlador Fiscal": the model, registration data and state of a point of sale's
// fiscal printer, read-only, and the documents it printed that were not stored, which a
// supervisor may resolve.

#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmImpFiscEstado : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmImpFiscEstado(QWidget *parent = nullptr);

    // Control kinds in the cx/Jv/dx names: Edt text boxes, Lbl labels.
    QLineEdit *cxTextEdtImpFiscalMarcaModelo;
    QLineEdit *cxTextEdtID;
    QLineEdit *cxTextEdtRazonSocial;
    QLineEdit *cxMaskEdtCUIT;
    QLineEdit *cxMaskEdtFInicFisc;
    QLineEdit *cxMaskEdtPtoVta;
    QLineEdit *cxMaskEdtFinicAct;
    QLineEdit *cxMaskEdtCodIngBrut;
    QLineEdit *cxTextEdtCondIva;
    QLineEdit *cxTextEdtIdFiscal;
    QLineEdit *cxMaskEdtStatusImpresor;
    QLineEdit *cxMaskEdtStatusControlador;
    QLineEdit *cxMaskEdtStatusAuxiliar;
    QLineEdit *cxMaskEdtStatusDocumento;
    QLineEdit *cxMaskEdtNroUltDocBC;
    QLineEdit *cxMaskEdtNroUltDocA;
    QLineEdit *cxMaskEdtNroUltNCBC;
    QLineEdit *cxMaskEdtNroUltNCA;
    QLineEdit *cxMaskEdtlNroUltRemito;
    QLabel *JvLblStatusImpresorStr;
    QLabel *JvLblStatusControladorStr;
    // Printed and not stored: one row each (its id in the first cell's data).
    QTableWidget *TblFiscalesPendientes;
    QPushButton *BtnResolverPendiente;

    // Lists the point of sale's pending documents.
    void CargarPendientes(qint32 idPtoVta);

private:
    qint32 m_idPtoVta = 0;
    int filaElegida() const; // -1: none
    void resolverPendiente();
};
