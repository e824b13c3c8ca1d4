#pragma once
// "Seleccione el Concepto No Gravado": one non-taxed concept of a voucher entered by hand,
// carrying the group of its tax.

#include "vouchers/pantalla/frmdlgotrotributo.h"

class TFrmDlgConceptosNoGravados : public TFrmDlgOtroTributo
{
    Q_OBJECT
public:
    explicit TFrmDlgConceptosNoGravados(QWidget *owner = nullptr);
};

// The same contract as PedirPercepcion, without province (always 0); the base is not shown.
TModalResult PedirConceptoNoGravado(const QString &titulo, TROtrosTributos &registro);
