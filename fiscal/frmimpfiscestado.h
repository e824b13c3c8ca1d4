#pragma once
// "Estado Controlador Fiscal": the model, registration data and state of a point of sale's
// fiscal printer, read-only.

#include <QDialog>

class QLabel;
class QLineEdit;

class TFrmImpFiscEstado : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmImpFiscEstado(QWidget *parent = nullptr);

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
};
