#pragma once
// The dialogs and article screens the line grid of the invoicing screen opens (replacements,
// lots and series, vehicles, stock, the article's master form, notes, movements and images, the
// price update). Without a window each answers "cancelled" (nothing chosen, shown or asked); the
// window side provides the real screens at start-up (RegistrarDialogosGrilla), and tests swap them
// with platform::ScopedHook.

#include "articles/articulos.h"
#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QList>
#include <QString>

struct TDialogosGrilla
{
    // The user picks a replacement of an inactive article; OK with it loaded.
    platform::Hook<TModalResult(qint64 idArticulo, TRArticulo &reemplazo)> SeleccionarReemplazo;
    // The lots and series of the article offered in those states for `unidades` units, of any
    // supplier (lots entered on the article carry none); "&ABM" is offered when `permiteABM`
    // (the voucher brings stock in). 1 with the chosen ids as comma lists.
    platform::Hook<int(qint64 idArticulo, const QList<int> &estados, int unidades, bool permiteABM,
        QString &idsLotes, QString &idsSeries)>
        MostrarLotesSeries;
    // The vehicle browser on the article in those states, starting from the line's vehicles in
    // `ids` (new ones may be entered on a purchase); 1 with the chosen ids in `ids`.
    platform::Hook<int(const QString &titulo, bool compra, qint64 idArticulo,
        const SetOfByte &estados, QString &ids)>
        MostrarVehiculos;
    // The lot dialog, starting from the line's lot; true with the values accepted.
    platform::Hook<bool(QString &lote, TDateTime &vtoLote, QString &partida, TDateTime &vtoPartida)>
        PedirLotePartida;
    // The customs dispatch of an imported article: the picker (1 chosen, 12 domestic goods,
    // otherwise none) and, in customs dispatches, the dispatch editor first (1 accepted).
    platform::Hook<int(qint64 idArticulo, qint64 &idDespacho)> SeleccionarDespacho;
    platform::Hook<int(qint64 &idDespacho)> MostrarDespachos;
    platform::Hook<void(qint64 idArticulo)> MostrarStockPorDeposito;
    platform::Hook<void(qint64 idArticulo)> MostrarDatosArticulo;
    platform::Hook<void(bool esCompra, int tipo, qint64 idArticulo, qint64 idEmpresa)>
        MostrarMovArticuloDeEmpresa;
    platform::Hook<void(qint64 idArticulo)> MostrarImagenesArticulo;
    platform::Hook<void(const TRArticulo &articulo, const TImporte &nuevoCosto)>
        ActualizarPreciosArticulo;
    // The price update run unseen: the article repriced from a new cost with its stored markups
    // (a stored purchase that updates costs); false when it was not (the save is then undone).
    platform::Hook<bool(qint64 idArticulo, const TImporte &nuevoCosto)> RecalcularPreciosXCosto;
    // The article's notes, when a line takes an article that has some.
    platform::Hook<void(qint64 idArticulo)> MostrarNotasArticulo;
    // The company's bought and sold articles (Ctrl+F4) and its master form (F5).
    platform::Hook<void(qint64 idEmpresa)> MostrarMovimientosEmpresa;
    platform::Hook<void(qint64 idEmpresa)> MostrarDatosEmpresa;

    TDialogosGrilla();
};

TDialogosGrilla &DialogosGrilla();
