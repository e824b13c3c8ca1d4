#pragma once
// The dialogs the subscription screens ask through; tests answer them here. Every fallback is the
// real dialog; a cancelled one answers false.

#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QString>

struct TRCompDetalle;

struct TDialogosAbonos
{
    // The subscription editor (modal) on an id (0: a new one, whose id comes back).
    platform::Hook<void(const QString &titulo, qint32 &idAbono)> EditarAbono;
    // Several companies of any class; ids: their ids joined by commas.
    platform::Hook<bool(QString &ids)> SeleccionarEmpresas;
    // The line dialog ("Seleccione un Ítem", "Editar Ítem") with that price type.
    platform::Hook<bool(const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon)>
        EditarRenglon;
    platform::Hook<void(qint64 idArticulo)> MostrarDatosArticulo;
    platform::Hook<void(qint64 idEmpresa)> MostrarDatosEmpresa;
    // The voucher list picker over a period's vouchers.
    platform::Hook<void(const QString &titulo, const QString &ids)> VerFacturas;
    // The period to bill: its text and its first and last days, starting at desde.
    platform::Hook<bool(
        const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta)>
        PedirPeriodo;
    platform::Hook<bool(const QString &titulo, TDateTime &fecha)> PedirFecha;
    // Some vouchers of the list; ids becomes those kept.
    platform::Hook<bool(const QString &titulo, QString &ids)> SeleccionarComprobantes;
    // The text viewer of a report.
    platform::Hook<void(const QString &titulo, const QString &texto)> MostrarTexto;

    TDialogosAbonos();
};

TDialogosAbonos &DialogosAbonos();
