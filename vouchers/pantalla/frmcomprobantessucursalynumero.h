#pragma once
// "Comprobante": a point-of-sale number and a voucher number, to find a stored voucher.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmComprobantesSucursalYNumero : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmComprobantesSucursalYNumero(QWidget *owner, bool desdeLista);

    QComboBox *CmbPtoVta; // "Pto.Vta.:" (a list, or typed when not from the list)
    QLineEdit *EdtNro; // "Número :"
    bool DesdeLista = false;

    qint32 IdPtoVtaElegido() const;

protected:
    bool Validar() override;
};

// With desdeLista the point of sale is one of the entity's and its id is returned; otherwise it is
// typed (vouchers numbered by their issuer) and idPtoVta is left as it was. On OK nroPtoVta and
// nro get the two texts.
TModalResult PedirSucursalYNumero(
    bool desdeLista, quint16 &idPtoVta, QString &nroPtoVta, QString &nro);
