#pragma once
// "Totales de IVA": the VAT bases and amounts of a payment corrected rate by rate, one row for
// every VAT rate of the entity. Only "&Aceptar [F2]" writes the changes back.

#include "foundation/frmdlgbase.h"
#include "vouchers/registroscomprobantes.h"

#include <vector>

class QLabel;
class TEditImporte;

class TFrmTasasIVATotales : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmTasasIVATotales(QWidget *owner, const TARCompIVA &iva);

    struct TFila
    {
        quint8 IdTasaIVA = 0;
        TImporte PorcIVA;
        QLabel *Etiqueta = nullptr;
        TEditImporte *Base = nullptr;
        TEditImporte *IVA = nullptr;
    };
    std::vector<TFila> Filas;
    QLabel *LblTotalBases;
    QLabel *LblTotalIVA;
    bool Modifico = false;

    // The rows written into the array: a base replaces its rate's slot, a zero base frees it,
    // a rate without slot takes the first free one.
    void Aplicar(TARCompIVA &iva) const;

private:
    void Totalizar();
};

// 1 accepted (the array changed when something was typed), 2 cancelled (unchanged).
int MostrarTasasIVATotales(TARCompIVA &iva);
