#pragma once
// The dialogs the appointment screens ask through; tests answer them here. Every fallback is the
// real dialog; a cancelled one answers false.

#include "platform/hook.h"

#include <QString>
#include <QtGlobal>

struct TRCompDetalle;
struct TREmpresa;

struct TDialogosTurnos
{
    // A company of the class (the company browser), loaded into e.
    platform::Hook<bool(const QString &titulo, char clase, TREmpresa &e)> ElegirEmpresa;
    // The voucher-line dialog, proposing the article's price of that type.
    platform::Hook<bool(const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon)>
        EditarRenglon;
    // A point of sale of the current entity (any class), starting at the given one.
    platform::Hook<bool(quint16 &idPtoVta)> ElegirPuntoDeVenta;

    TDialogosTurnos();
};

TDialogosTurnos &DialogosTurnos();
