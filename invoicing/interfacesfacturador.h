#pragma once
// What the voucher being edited needs from subsystems above it (the company's account balance,
// the fiscal printer of a point of sale, the currencies) and the dialogs it asks through. Each
// provider registers at start-up: every dialog answers "cancelled" until the window side
// provides the real one. Tests swap them with platform::ScopedHook.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class TEdicionComprobante;

struct TServiciosFacturador
{
    // The company's current-account balance. Fallback: 0.
    platform::Hook<TImporte(qint32 idEmpresa)> GetSaldoEmpresa { [](qint32) {
        return TImporte();
    } };
    // Initialises the fiscal printer of the point of sale; its model on success. Fallback: the
    // printer cannot be initialised (the user is told).
    platform::Hook<bool(qint64 idPtoVta, int &modelo)> InicializarImpFiscalModelo;

    // The current-account display of the draft's company refreshed. Fallback: nothing.
    platform::Hook<void(TEdicionComprobante &ed)> RefrescarCtaCte { [](TEdicionComprobante &) {} };

    // The user picks a point of sale of the entity among all classes; false when cancelled.
    platform::Hook<bool(quint16 &idPtoVta)> ElegirPuntoDeVenta { [](quint16 &) { return false; } };

    // A percentage the user confirms or changes (2 decimals); empty when cancelled.
    platform::Hook<std::optional<TImporte>(const QString &titulo, const TImporte &valor)>
        PedirPorcentaje { [](const QString &, const TImporte &) {
            return std::optional<TImporte>();
        } };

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

    // The seller picker of the start of a voucher; OK with the record loaded in full.
    platform::Hook<TModalResult(TREmpresa &vendedor)> ElegirVendedor { [](TREmpresa &) {
        return cancelado();
    } };
    // The price-type picker ("Tipo de Precios") of a company that asks for one; OK with the type.
    platform::Hook<TModalResult(quint8 &tipo)> SeleccionarTipoDePrecio { [](quint8 &) {
        return cancelado();
    } };
    // The supplier's legal number of a purchase (point of sale and number); false when
    // cancelled.
    platform::Hook<bool(const QString &titulo, QString &nroPtoVta, QString &numero)>
        PedirNroCompLegal { [](const QString &, QString &, QString &) { return false; } };
    // One date (purchase quotes); OK with the date written back.
    platform::Hook<TModalResult(const QString &titulo, TDateTime &fecha)> PedirFecha {
        [](const QString &, TDateTime &) { return cancelado(); }
    };
    // The voucher date, VAT-book date and due date of a purchase ("Condiciones de Comprobante");
    // OK with the three written back.
    platform::Hook<TModalResult(TDateTime &fecha, TDateTime &fechaLibro, TDateTime &vence)>
        PedirFechasCompra { [](TDateTime &, TDateTime &, TDateTime &) { return cancelado(); } };

    // The article browser (order, price type, allowed categories, article types, sale and
    // purchase views); OK with the chosen article.
    platform::Hook<TModalResult(int orden, quint8 tipoPrecio, const QString &rubros,
        const SetOfByte &tipos, bool esParaVenta, bool esParaCompra, TRArticulo &articulo)>
        MostrarArticulos { [](int, quint8, const QString &, const SetOfByte &, bool, bool,
                               TRArticulo &) { return cancelado(); } };
    // One of the article's supplier codes; OK with the code chosen, 0 when the article has none.
    platform::Hook<TModalResult(qint64 idArticulo, QString &codigo)>
        SeleccionarCodigoProveedorArticulo { [](qint64, QString &) { return cancelado(); } };
    // The express purchase's choices: the supplier (false: cancelled), the voucher type among
    // invoices and notes received (0: cancelled) and its one line (false: cancelled).
    platform::Hook<bool(TREmpresa &proveedor)> ElegirProveedor { [](TREmpresa &) {
        return false;
    } };
    platform::Hook<quint8()> ElegirTipoCompra { [] { return quint8(0); } };
    platform::Hook<bool(TRCompDetalle &renglon)> EditarRenglonComprobante { [](TRCompDetalle &) {
        return false;
    } };

    TServiciosFacturador();

private:
    static TModalResult cancelado() { return QMessageBox::Cancel; }
};

TServiciosFacturador &ServiciosFacturador();

// The article's active supplier codes, in order.
QStringList CodigosProveedorArticulo(qint64 idArticulo);
