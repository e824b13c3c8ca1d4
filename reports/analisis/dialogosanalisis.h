#pragma once
// The parameter dialogs that the voucher analyses and the statistical charts ask besides those of
// every report (reports/dialogosreportes.h): each answers true for OK; the real dialogs by
// default, answered by tests with platform::ScopedHook.

#include "articles/articulos.h"
#include "platform/hook.h"

#include <QString>
#include <QtGlobal>

struct TDialogosAnalisis
{
    // "Movimientos a Incluir": the type list, its title and the sales points of sale.
    platform::Hook<bool(QString &tipos, QString &titulo, QString &ptosVta)> MovimientosAIncluir;
    // Categories: the plain comma list and the text as typed.
    platform::Hook<bool(QString &lista, QString &texto)> Rubros;
    // The article browser over those categories, active articles only.
    platform::Hook<bool(const QString &rubros, TRArticulo &articulo)> Articulo;
    // An article by its code, under that title.
    platform::Hook<bool(const QString &titulo, TRArticulo &articulo)> CodigoArticulo;
    // One of the current entity's points of sale, any class.
    platform::Hook<bool(quint16 &idPtoVta)> PuntoDeVenta;
    // A number under that title; the value is left alone on cancel.
    platform::Hook<bool(const QString &titulo, double &valor)> Valor;
    // The printer set-up dialog; the chosen printer's name (empty: the system's default).
    platform::Hook<bool(QString &impresora)> Impresora;

    TDialogosAnalisis();
};

TDialogosAnalisis &DialogosAnalisis();
