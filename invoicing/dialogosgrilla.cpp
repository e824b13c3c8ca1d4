#include "invoicing/dialogosgrilla.h"

#include "articles/frmarticulosabm.h"
#include "articles/frmdespachosabm.h"
#include "articles/frmdespachosmuestra.h"
#include "articles/frmarticulosactprecios.h"
#include "articles/frmarticulosimagenes.h"
#include "articles/frmarticuloslotesseriesabm.h"
#include "articles/frmarticulosmuestramovdearticulo.h"
#include "articles/frmarticulosmuestramovxempresa.h"
#include "articles/frmarticulosreemplazos.h"
#include "articles/frmvehiculosmuestra.h"
#include "articles/stock.h"
#include "companies/serviciosexternosempresas.h"
#include "invoicing/pantalla/dialogoslote.h"

TDialogosGrilla::TDialogosGrilla()
    : SeleccionarReemplazo([](qint64 id, TRArticulo &a) { return SeleccionarReemplazoArticulo(id, a); })
    , MostrarLotesSeries([](qint64 id, const QList<int> &estados, int unidades, bool permiteABM,
                             QString &lotes, QString &series) {
        return ::MostrarLotesSeries(id, 0, estados, unidades, permiteABM, lotes, series);
    })
    , MostrarVehiculos([](const QString &titulo, bool compra, qint64 id, const SetOfByte &estados,
                           QString &ids) { return ::MostrarVehiculos(titulo, compra, id, estados, ids); })
    , PedirLotePartida([](QString &lote, TDateTime &vtoLote, QString &partida, TDateTime &vtoPartida) {
        return ::PedirLotePartida(QString(), lote, vtoLote, partida, vtoPartida);
    })
    , SeleccionarDespacho([](qint64 idArticulo, qint64 &id) {
        return ::SeleccionarDespacho(QString(), true, idArticulo, id);
    })
    , MostrarDespachos([](qint64 &id) { return ::MostrarDespachos(id); })
    , MostrarStockPorDeposito([](qint64 id) { ::MostrarStockPorDeposito(id); })
    , MostrarDatosArticulo([](qint64 id) { ::MostrarDatosArticulo(id); })
    , MostrarMovArticuloDeEmpresa([](bool compra, int tipo, qint64 id, qint64 emp) {
        ::MostrarMovArticuloDeEmpresa(compra, tipo, id, emp);
    })
    , MostrarImagenesArticulo([](qint64 id) { ::MostrarImagenesArticulo(id); })
    , ActualizarPreciosArticulo([](const TRArticulo &a, const TImporte &costo) {
        ::ActualizarPreciosArticulo(a, false, costo);
    })
    , MostrarMovimientosEmpresa([](qint64 emp) { ::MostrarMovimientosEmpresa(true, emp); })
    , MostrarDatosEmpresa([](qint64 emp) { servicios::MostrarDatosEmpresa(emp); })
{ }

TDialogosGrilla &DialogosGrilla()
{
    static TDialogosGrilla d;
    return d;
}
