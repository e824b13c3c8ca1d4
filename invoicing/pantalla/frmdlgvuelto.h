#pragma once
// "Calculo de Importe Vuelto": the operator types the cash handed over and sees the change.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"

class QLabel;
class QLineEdit;
class TEditImporte;

class TFrmDlgVuelto : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgVuelto(QWidget *owner = nullptr);

    // Control kinds in the cx/Jv/dx names: CalcEdit amount boxes, Edt text boxes, Lbl labels.
    QLineEdit *cxCrEdtImpACobrar; // "Importe a Cobrar"
    TEditImporte *JvCalcEdtImporteRecibido; // "Importe Recibido"
    QLineEdit *cxCrEdtImpVuelto; // "Su Vuelto es"
    QLabel *JvLblDivACobrar;
    QLabel *JvLblDivRecibido;
    QLabel *JvLblDivVuelto;
    QPushButton *BitBtnXPAceptar; // "&Aceptar [F2]"
    // The received amount must cover the amount to collect.
    bool ImporteSuperior = false;

    void FijarImporteACobrar(const TImporte &importe);
    void FijarDivisa(const QString &nombreCorto);
    TImporte ImporteACobrar() const { return m_aCobrar; }
    TImporte ImporteRecibido() const;
    TImporte Vuelto() const { return ImporteRecibido() - m_aCobrar; }

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void RecibidoCambiado();
    TImporte m_aCobrar;
};

// Shows the change calculator for the amount to collect. Whatever the result, the amount to
// collect comes back cut to 2 decimals, or, when the received cash falls short (a partial
// payment), as the received amount cut to 2 decimals; `efectivoRecibido` is the received amount
// cut to 2 decimals. Ok when accepted.
TModalResult CalcularVuelto(const QString &divisa, bool importeSuperior, TImporte &importeACobrar,
    TImporte &efectivoRecibido);
