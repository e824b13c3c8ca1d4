/*
 * Plugs the article, stock and company screens into the ports that the line grid calls, so the
 * grid code needs no include of those forms. RegistrarDialogosGrilla gives each port a lambda that
 * passes its arguments on, adding fixed values where the screen takes more than the port offers.
 * The lambdas capture nothing, so they stay valid in the shared TDialogosGrilla object after the
 * function returns. Registration has to come before the grid's first use of a port.
 */
#include "invoicing/pantalla/dialogosgrillapantalla.h"

#include "articles/pantalla/frmarticulomensajes.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosactprecios.h"
#include "articles/pantalla/frmarticulosimagenes.h"
#include "articles/pantalla/frmarticuloslotesseriesabm.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/frmarticulosmuestramovxempresa.h"
#include "articles/pantalla/frmarticulosreemplazos.h"
#include "articles/pantalla/frmdespachosabm.h"
#include "articles/pantalla/frmdespachosmuestra.h"
#include "articles/pantalla/frmvehiculosmuestra.h"
#include "articles/stock/stock.h"
#include "companies/serviciosexternosempresas.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/pantalla/dialogoslote.h"

void RegistrarDialogosGrilla()
{
    TDialogosGrilla &d = DialogosGrilla();
    d.SeleccionarReemplazo.provide(
        [](qint64 id, TRArticulo &a) { return SeleccionarReemplazoArticulo(id, a); });
    // The lots and the series travel back through the two string references.
    d.MostrarLotesSeries.provide([](qint64 id, const QList<int> &estados, int unidades,
                                     bool permiteABM, QString &lotes, QString &series) {
        return ::MostrarLotesSeries(id, 0, estados, unidades, permiteABM, lotes, series);
    });
    d.MostrarVehiculos.provide(
        [](const QString &titulo, bool compra, qint64 id, const SetOfByte &estados, QString &ids) {
            return ::MostrarVehiculos(titulo, compra, id, estados, ids);
        });
    // The empty title makes PedirLotePartida keep the dialog's own caption.
    d.PedirLotePartida.provide(
        [](QString &lote, TDateTime &vtoLote, QString &partida, TDateTime &vtoPartida) {
            return ::PedirLotePartida(QString(), lote, vtoLote, partida, vtoPartida);
        });
    d.SeleccionarDespacho.provide([](qint64 idArticulo, qint64 &id) {
        return ::SeleccionarDespacho(QString(), true, idArticulo, id);
    });
    // The id is a reference here, so the screen can hand back the dispatch chosen.
    d.MostrarDespachos.provide([](qint64 &id) { return ::MostrarDespachos(id); });
    d.MostrarStockPorDeposito.provide([](qint64 id) { ::MostrarStockPorDeposito(id); });
    d.MostrarDatosArticulo.provide([](qint64 id) { ::MostrarDatosArticulo(id); });
    d.MostrarMovArticuloDeEmpresa.provide([](bool compra, int tipo, qint64 id, qint64 emp) {
        ::MostrarMovArticuloDeEmpresa(compra, tipo, id, emp);
    });
    d.MostrarImagenesArticulo.provide([](qint64 id) { ::MostrarImagenesArticulo(id); });
    d.ActualizarPreciosArticulo.provide([](const TRArticulo &a, const TImporte &costo) {
        ::ActualizarPreciosArticulo(a, false, costo);
    });
    // Unlike ActualizarPreciosArticulo above, this port passes the screen's result back to the
    // grid.
    d.RecalcularPreciosXCosto.provide(
        [](qint64 id, const TImporte &costo) { return ::RecalcularPreciosXCosto(id, costo); });
    d.MostrarNotasArticulo.provide([](qint64 id) { ::MostrarNotasArticulo(id); });
    d.MostrarMovimientosEmpresa.provide([](qint64 emp) { ::MostrarMovimientosEmpresa(true, emp); });
    // The company form is itself reached through another service object, looked up when the port
    // is called and not while registering.
    d.MostrarDatosEmpresa.provide(
        [](qint64 emp) { ServiciosExternosEmpresas().MostrarDatosEmpresa(emp); });
}
