#pragma once
// "Retiro de Caja" / "Aporte de Caja": money taken out of or put into the branch's cash against a
// cash rubro, in any currency, recorded as its voucher (108 or 109) with its cash rows.

#include "foundation/frmdlgbase.h"
#include "treasury/retirosaportes.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

class TFrmCajaRetiroMoneda : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmCajaRetiroMoneda(QWidget *owner, TOperCaja operacion);

    TOperCaja TipoOpCaja;
    QComboBox *CmbRubro;
    QLineEdit *EdtConcepto;
    QComboBox *CmbDivisa;
    QLineEdit *EdtImporte;
    QDateEdit *DtpFecha;

    // The stored voucher once accepted.
    TRComprobante Comprobante;
    // The cheque operations: the cheque typed or picked before the form, and the bank of an own
    // cheque.
    TRCheque Cheque;
    TREmpresa Banco;

    // The current entity's rubros, the currencies neither annulled nor deleted (the branch's own
    // first), the server's date.
    void Abrir();
    // "&Aceptar [F2]" is enabled exactly with an amount other than 0 and a concept.
    void HabilitarAceptar();
    // A cheque operation: caption, concept, currency and amount come from the cheque.
    void ConCheque(const TRCheque &cheque, const TREmpresa &banco);

protected:
    // Records the operation; a refused date or a failure keeps the form open, an exceeded monthly
    // limit is told and closes the form as cancelled.
    bool Validar() override;

private:
    // The typed amount when it is above 0 and within the maximum; none otherwise.
    std::optional<TImporte> ImporteIngresado() const;
};

// The form of the operation; on OK the voucher is printed when its type has a layout.
void MostrarCajaRetiroMoneda(TOperCaja operacion);
