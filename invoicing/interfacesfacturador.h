#pragma once
// What the invoicing screen needs from subsystems above it (the company's account balance, the
// fiscal printer of a point of sale, the currencies) and the dialogs it asks through. Each
// provider registers at start-up; tests swap them with platform::ScopedHook.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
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

    // The current value of a currency (letter 'P' when none); 0 when unknown. Fallback: 0.
    platform::Hook<TImporte(QChar divisa)> GetValorDivisa;
    // The branch's equivalent currency letter; null without one. Fallback: none.
    platform::Hook<QChar()> GetMonedaEqSucursal;
    // The currency's abbreviated name ("U$S"); empty when unknown. Fallback: empty.
    platform::Hook<QString(QChar divisa)> GetNombreAbrDivisa;
    // The currency list as a picker; the letter of the row current when it closed. Fallback:
    // cancelled.
    platform::Hook<TModalResult(QChar &divisa)> MostrarDivisas { [](QChar &) {
        return TModalResult(QMessageBox::Cancel);
    } };

    // The seller picker of the start of a voucher; OK with the record loaded in full. Fallback:
    // the company-code dialog over sellers.
    platform::Hook<TModalResult(TREmpresa &vendedor)> ElegirVendedor;
    // The supplier's legal number of a purchase (point of sale and number); false when
    // cancelled. Fallback: the legal-number dialog.
    platform::Hook<bool(const QString &titulo, QString &nroPtoVta, QString &numero)>
        PedirNroCompLegal;
    // One date (purchase quotes); OK with the date written back. Fallback: the date dialog.
    platform::Hook<TModalResult(const QString &titulo, TDateTime &fecha)> PedirFecha;
    // The voucher date, VAT-book date and due date of a purchase; OK with the three written
    // back. Fallback: the purchase dates dialog ("Condiciones de Comprobante").
    platform::Hook<TModalResult(TDateTime &fecha, TDateTime &fechaLibro, TDateTime &vence)>
        PedirFechasCompra;

    // The article browser (order, price type, allowed categories, article types, sale and
    // purchase views); OK with the chosen article. Fallback: the article browser.
    platform::Hook<TModalResult(int orden, quint8 tipoPrecio, const QString &rubros,
        const SetOfByte &tipos, bool esParaVenta, bool esParaCompra, TRArticulo &articulo)>
        MostrarArticulos;
    // One of the article's supplier codes; OK with the code chosen, 0 when the article has none.
    // Fallback: the supplier -> codes picker.
    platform::Hook<TModalResult(qint64 idArticulo, QString &codigo)>
        SeleccionarCodigoProveedorArticulo;

    TInterfacesFacturador();
};

TInterfacesFacturador &InterfacesFacturador();

// The article's active supplier codes, in order.
QStringList CodigosProveedorArticulo(qint64 idArticulo);
