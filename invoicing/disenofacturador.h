#pragma once
// How the invoicing screen is laid out in each mode: the line grid's columns (order, titles,
// widths, which show and which are read-only), which panels show, the heading's colours, and the
// bottom buttons that bring the company's pending vouchers into the draft. Pure rules: the
// screen reads the branch's options and the user's switches into TOpcionesPantalla and applies
// what these return.

#include "invoicing/facturador.h"

#include <QColor>
#include <QList>
#include <QString>

// The branch options and the user's switches the layout depends on.
struct TOpcionesPantalla
{
    bool CodExtensoAlFacturar = false;
    bool ImprimePaquetesEnFactura = false;
    bool ImprimePiezasEnFactura = false;
    bool UsaMarcasEnArticulos = false;
    bool ImprimeObsArticuloEnFactura = false;
    bool EditaPrecio = false;
    // The user's switches (actions available).
    bool UsaVehiculos = false;
    bool UsaLotesSeries = false;
    bool UsaDepositos = false;
};

// Packages are kept beside units: not on purchases nor on service vouchers.
bool UsaPaquetesEnModo(TFacturador modo, const TOpcionesPantalla &op);

struct TColumnaRenglon
{
    QString Campo;
    QString Titulo;
    int Ancho = 0; // 0: the grid's default
    bool Visible = false;
    bool SoloLectura = false;
    bool ConBoton = false; // an ellipsis button opens the line's vehicles or lot
};

// Every grid column in the grid's order, with the mode's visibility and read-only rules.
QList<TColumnaRenglon> ColumnasRenglones(TFacturador modo, const TOpcionesPantalla &op);
// The column the grid starts on: the bar code when it replaces the code.
QString PrimeraColumnaRenglones(const TOpcionesPantalla &op);

struct TDisenioPantalla
{
    QColor TituloInicio;
    QColor TituloFin;
    QColor SombraTitulo;
    bool Empresa = true; // company panel
    bool Datos = true; // seller, account, currency and point-of-sale panel
    bool Totales = true;
    bool Vendedor = true;
    bool PuntoVenta = true;
    bool Deposito = false;
    bool Derecho = false; // right panel
    bool Misc = false; // its export data / price update / fonts box
    bool ModificarPrecios = false;
    bool Express = false; // express buttons
    bool EmpresaExpress = false;
    bool AsignarLotesSeries = false;
    bool ConsultarStock = false;
};

TDisenioPantalla DisenioPantalla(TFacturador modo, const TOpcionesPantalla &op);

// ---- Buttons of the company's pending vouchers ------------------------------------------------

// What the counts of the company's pending vouchers are taken for: the types counted on sales
// or purchases.
struct TConteosPendientes
{
    qint64 Remitos = 0;
    qint64 Presupuestos = 0;
    qint64 OrdenesTrabajo = 0;
    qint64 Pedidos = 0;
};

struct TBoton
{
    bool Visible = false;
    bool Habilitado = false;
    QString Texto;
};

struct TBotonesPendientes
{
    TBoton Remitos;
    TBoton Presupuestos;
    TBoton Pedidos;
    TBoton OrdenTrabajo;
    TBoton CopiarSimilar;
    TBoton ChequesRechazados;
};

// The buttons of an active voucher of that draft type. `nombreRemito` is the name of type 25;
// `pedidos` and `ordenTrabajo` tell whether the user sees those features.
TBotonesPendientes BotonesPendientes(TFacturador modo, int tipo, const TConteosPendientes &c,
    bool pedidos, bool ordenTrabajo, const QString &nombreRemito);

// Status line of the screen, first panel.
QString TextoAyudaTeclas();
