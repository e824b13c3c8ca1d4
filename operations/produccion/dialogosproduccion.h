#pragma once
// The dialogs the production screens ask through; tests answer them here. Every fallback is the
// real dialog; a cancelled one answers false.

#include "foundation/importe.h"
#include "platform/hook.h"

#include <QString>

struct TRCompDetalle;
struct TREmpresa;

struct TDialogosProduccion
{
    // The article to produce and its quantity (the voucher line dialog).
    platform::Hook<bool(const QString &titulo, TRCompDetalle &renglon)> ElegirArticulo;
    // A quantity.
    platform::Hook<bool(const QString &titulo, TImporte &cantidad)> PedirCantidad;
    // A customer order (type 6, not invoiced); its id.
    platform::Hook<bool(const QString &titulo, qint64 &idPedido)> ElegirPedido;
    // A deposit of the entity in pick mode.
    platform::Hook<bool(const QString &titulo, qint64 &idDeposito)> ElegirDeposito;
    // A company of class 'E', starting at the given one.
    platform::Hook<bool(const QString &titulo, qint64 &idEmpresa)> ElegirResponsable;
    // A line of text (the order's description).
    platform::Hook<bool(const QString &titulo, QString &texto)> PedirDescripcion;
    // A read-only note (the shortage warning).
    platform::Hook<void(const QString &titulo, const QString &texto)> MostrarNota;
    // The editor on an order (0: a new one); its modal result.
    platform::Hook<int(const QString &titulo, qint64 &idProduccion)> EditarProduccion;

    TDialogosProduccion();
};

TDialogosProduccion &DialogosProduccion();
