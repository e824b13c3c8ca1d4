#pragma once
// What settling a stored voucher needs from the subsystems above invoicing: the current-account
// ledger, the cash book and the collections (imputation of unpaid vouchers, the composition of a
// collection, collections stored without a form, commissions). Each registers its routines at
// start-up; tests swap them with platform::ScopedHook. A routine nobody provides does what its
// fallback says: a missing form tells "Disponible próximamente." and counts as not accepted.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <functional>
#include <optional>

// What a voucher's current-account movement takes from the database, read with the draft: the
// company's currency letter ('P' when it has none), that currency's value (0 when the catalogue
// lacks it) and the short name of the voucher's type.
struct TCtaCteLeida
{
    QChar divisa;
    TImporte valor;
    QString abreviado;
};

struct TServiciosCobroComprobante
{
    // The voucher's current-account movement; false when not written. Fallback: nothing, false.
    platform::Hook<bool(const TRComprobante &comp)> InsertarCtaCte;
    // The voucher's movement built before the save's unit of work, for the unit to insert with
    // the stored voucher (the routine gives false, or throws, when refused); leida: what the save
    // already read for it with the draft (none: the routine reads it). Fallback: no routine (the
    // movement is then inserted after the commit, as InsertarCtaCte does).
    platform::Hook<std::function<bool(const TRComprobante &guardado)>(
        const TRComprobante &comp, const std::optional<TCtaCteLeida> &leida)>
        PrepararCtaCte;
    // The voucher has a current-account movement. Fallback: false.
    platform::Hook<bool(qint32 idComprobante)> CargarCtaCteXComprobante;
    // Deletes (borrar) or re-states the voucher's movements. Fallback: nothing, false.
    platform::Hook<bool(qint32 idComprobante, bool borrar, quint8 estado)> AnularCtaCteXComprobante;
    // The cash-book detail row of the voucher with the rubro letter and that text. Fallback:
    // nothing.
    platform::Hook<void(const TRComprobante &comp, const QString &rubro, const QString &concepto)>
        InsertarCajaDetComprobante;
    // A cash movement of the voucher (mode "C", the voucher's currency and rate) with the rubro
    // letter, text and signed amount. Fallback: nothing.
    platform::Hook<void(const TRComprobante &comp, const QString &rubro, const QString &detalle,
        const TImporte &importe)>
        InsertarCajaComprobante;

    // The unpaid vouchers of the company to apply the amount to (automatic: without asking);
    // Ok when accepted. Fallback: the automatic one keeps the list as it is and accepts; the
    // form says "Disponible próximamente." and is not accepted.
    platform::Hook<TModalResult(TOperCobranza op, bool automatico, TAComprobantesImpagos &lista,
        const TREmpresa &emp, TImporte &importeAImputar)>
        MostrarImputarComprobantesImpagos;
    // The composition of the collection (means of payment); Ok when accepted. Fallback:
    // "Disponible próximamente.", not accepted.
    platform::Hook<TModalResult(TOperCobranza op, qint32 idComprobante,
        TAComprobantesImpagos &lista, TImporte &importeAImputar, const TREmpresa &emp)>
        MostrarCobrosPagosConformacion;
    // A collection or payment stored without a form, in local cash or from the company's balance;
    // true when stored. Fallback: "Disponible próximamente.", false.
    platform::Hook<bool(TOperCobranza op, qint32 idComprobante, TAComprobantesImpagos &lista,
        const TImporte &importe, const TREmpresa &emp, TDateTime fecha)>
        GrabarCobroPagoEnEfectivo;
    platform::Hook<bool(TOperCobranza op, qint32 idComprobante, TAComprobantesImpagos &lista,
        const TImporte &importe, const TREmpresa &emp, TDateTime fecha)>
        GrabarCobroPagoConSaldoCtaCte;
    // The application rows of a voucher over the list, and the list's balances. Fallback:
    // nothing.
    platform::Hook<void(const TRComprobante &comp, TAComprobantesImpagos &lista)>
        GrabarRelacionPagoAfectados;
    platform::Hook<void(TAComprobantesImpagos &lista, TDateTime fecha)> ActualizarSaldosAfectados;
    // The seller's commission of a sale settled through the list, and of a discount voucher.
    // Fallback: nothing.
    platform::Hook<void(const TRComprobante &comp, TAComprobantesImpagos &lista)>
        PagarComisionesVendedor;
    platform::Hook<void(const TRComprobante &comp)> PagarComisionesVendedorDescuento;

    TServiciosCobroComprobante();
};

TServiciosCobroComprobante &ServiciosCobroComprobante();
