#pragma once
// "Seleccione la Percepción": one perception of a voucher entered by hand; "Ingresos Brutos"
// asks for its province, which names the concept.

#include "foundation/qtwidgetsfwd.h"
#include "vouchers/pantalla/frmdlgotrotributo.h"

class TFrmDlgPercepciones : public TFrmDlgOtroTributo
{
    Q_OBJECT
public:
    explicit TFrmDlgPercepciones(QWidget *owner = nullptr);

    QWidget *PnlProvincia; // "Provincia :", shown for "Ingresos Brutos" only
    QComboBox *CmbProvincia;

protected:
    void TributoElegido() override;
    quint8 IdProvincia() const override;

private:
    void ProvinciaElegida();
};

// On OK the record receives type 1, the tax and its group, agent 0, the province (0 when none),
// concept, percentage, base and amount; its BaseImp is the base shown. An empty caption keeps
// the default.
TModalResult PedirPercepcion(const QString &titulo, TROtrosTributos &registro);
