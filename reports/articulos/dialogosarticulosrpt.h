#pragma once
// The dialogs the article listings and the company ranking ask, each answering true for OK; the
// real dialogs by default, answered by tests with platform::ScopedHook.

#include "platform/hook.h"

#include <QString>
#include <QtGlobal>

struct TDialogosArticulosRpt
{
    // "Tipo de Precios"; the main data module's price-type look-up stands on the chosen type.
    platform::Hook<bool(quint8 &tipo)> TipoDePrecio;
    // "Rubros": the categories as a plain comma list and as typed (with ranges).
    platform::Hook<bool(QString &lista, QString &texto)> Rubros;
    // One deposit picked under that title.
    platform::Hook<bool(const QString &titulo, int &idDeposito)> Deposito;
    // Several deposits: one id in idDeposito (ids empty) or the list in ids (idDeposito 0).
    platform::Hook<bool(const QString &titulo, int &idDeposito, QString &ids)> Depositos;
    // The movement kinds to include: the voucher types as a comma list and their title.
    platform::Hook<bool(QString &tipos, QString &titulo)> MovimientosAIncluir;
    // "Seleccione Orden" of the ranking: "Código", "Nombre", "TotVta", "Diferencia" or
    // "Porcentaje".
    platform::Hook<bool(QString &orden)> OrdenRanking;
    // The article browser with multiple selection: the chosen ids as a comma list ("12,15").
    platform::Hook<bool(QString &ids)> Articulos;

    TDialogosArticulosRpt();
};

TDialogosArticulosRpt &DialogosArticulosRpt();
