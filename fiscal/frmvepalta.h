#pragma once
// "Alta de VEP": the date, concept and amount of one electronic payment form for the organism
// chosen before it; MostrarVEPAlta asks for organisms and records one VEP each until the user
// stops choosing.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TEditImporte;

class TFrmVEPAlta : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmVEPAlta(QWidget *owner = nullptr);

    // The organism of this pass (cleared between passes).
    TREmpresa Emp;

    QDateTimeEdit *DtTmPckFecha; // "Fecha"
    QLineEdit *EdtConcepto; // "Concepto"
    // Control kinds in the cx/Jv/dx names: Btn buttons, CalcEdit amount boxes.
    TEditImporte *JvCalcEdtImporte; // "Importe"
    QPushButton *cxBtnAceptar; // "&Aceptar [F2]"
    QPushButton *cxBtnCancel; // "&Cancelar"
    QPushButton *BitBtnXPVerCtaCte; // "&Ver Cta.Cte.[F8]"

    // The pass for the organism: caption and proposed concept "VEP de " + its name.
    void PrepararOrganismo(const TREmpresa &organismo);
    // The organism's current-account statement.
    void BitBtnXPVerCtaCteClick();
    // The concept's first character in upper case.
    void EdtConceptoExit();

protected:
    // The date within the active period, a concept and an amount other than 0.
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
};

// The whole dialogue: organism, form, voucher, again; ends when no organism is chosen, the form
// is cancelled or a voucher cannot be stored.
void MostrarVEPAlta();
