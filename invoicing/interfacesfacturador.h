#pragma once
// What the invoicing screen needs from subsystems above it: the company's account balance and
// the fiscal printer of a point of sale. Each provider registers at start-up; tests swap them
// with platform::ScopedHook.

#include "foundation/importe.h"
#include "platform/hook.h"

#include <QString>
#include <QtGlobal>
#include <optional>

struct TInterfacesFacturador
{
    // The company's current-account balance. Fallback: 0.
    platform::Hook<TImporte(qint32 idEmpresa)> GetSaldoEmpresa { [](qint32) { return TImporte(); } };
    // Initialises the fiscal printer of the point of sale; its model on success. Fallback: the
    // printer cannot be initialised (the user is told).
    platform::Hook<bool(qint64 idPtoVta, int &modelo)> InicializarImpFiscalModelo;

    // The user picks a point of sale of the entity among all classes; false when cancelled.
    // Fallback: the point-of-sale picker.
    platform::Hook<bool(quint16 &idPtoVta)> ElegirPuntoDeVenta;

    // A percentage the user confirms or changes (2 decimals); empty when cancelled. Fallback:
    // the number dialog.
    platform::Hook<std::optional<TImporte>(const QString &titulo, const TImporte &valor)>
        PedirPorcentaje;

    // The current value of a currency (letter 'P' when none); 0 when unknown. Fallback: the
    // Valor of the currency's row.
    platform::Hook<TImporte(QChar divisa)> GetValorDivisa;

    TInterfacesFacturador();
};

TInterfacesFacturador &InterfacesFacturador();
