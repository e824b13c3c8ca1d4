#pragma once
// The dialogs of a collection or payment; each answers with the real one, tests answer them with
// platform::ScopedHook.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "platform/hook.h"

#include "vouchers/registroscomprobantes.h"
#include <QString>

class TImputacionImpagos;
class TConformacionCobro;

struct TDialogosCobros
{
    // The company (a bank of class 'B' for a deposit or a cheque sale); false when none chosen.
    platform::Hook<bool(TOperCobranza op, TREmpresa &empresa)> ElegirEmpresa;
    // The amount to apply: 1 accepted, 2 cancelled, 3 back.
    platform::Hook<int(const TREmpresa &empresa, TImporte &importe)> ImporteAImputar;
    // The unpaid vouchers by hand: 1 accepted, 2 cancelled, 3 back.
    platform::Hook<int(TImputacionImpagos &imputacion)> ImputarComprobantesImpagos;
    // The composition form over the model: 1 saved, 2 cancelled, 3 back.
    platform::Hook<int(TConformacionCobro &conformacion)> ConformarCobro;
    // The receipt's legal number (titled with its type): point of sale and number.
    platform::Hook<bool(const QString &titulo, bool ptoVtaEditable, quint8 tipo, qint32 &idPtoVta,
        QString &nroPtoVta, QString &nro)>
        PedirNroRecibo;
    // "Totales de IVA" over a payment's VAT rows: 1 accepted, 2 cancelled (rows unchanged).
    platform::Hook<int(TARCompIVA &iva)> TasasIVATotales;
    // "Seleccione una Nota de Credito" over the ids: true with the chosen one.
    platform::Hook<bool(const QString &ids, TRComprobante &nc)> SeleccionarNotaCredito;

    TDialogosCobros();
};

TDialogosCobros &DialogosCobros();
