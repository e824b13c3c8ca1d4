#pragma once
// Buying or selling foreign currency with the branch's local cash: a withdrawal voucher (108) and
// a contribution voucher (109), each with its Caja and CajaDet rows (rubro B, "Cambio"), stored
// together in one READ COMMITTED unit under their numerators' row locks.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>

struct TRCompraVentaDivisa
{
    bool Compra = true; // false: a sale
    QChar Divisa;
    TImporte Cantidad; // of the foreign currency
    TImporte Cotizacion; // typed, in local money
    TDateTime Fecha = 0;
    TDateTime Hora = 0;
};

// Quantity times rate, to the cent.
TImporte TotalCompraVentaDivisa(const TImporte &cantidad, const TImporte &cotizacion);

// Stores both vouchers and their rows; retiro and aporte receive them. Refused with a message
// and false, nothing written: the local currency ("No se puede Comprar/Vender la Divisa Base del
// Sistema"), no currency, a quantity or rate not above 0, or a failure at any step.
bool GrabarCompraVentaDivisa(const TRCompraVentaDivisa &op, TRComprobante *retiro = nullptr,
    TRComprobante *aporte = nullptr);
