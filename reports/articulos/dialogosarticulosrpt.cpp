/*
 * Gives each dialog hook a default that opens the real dialog, hands it the caller's variables by
 * reference and reduces its modal result to a bool. Callers reach the hooks through one shared
 * instance, so a hook replaced there is replaced for all of them.
 */
#include "reports/articulos/dialogosarticulosrpt.h"

#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmdepositosabm.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "reports/articulos/frmordenranking.h"
#include "reports/filtroscomprobantes.h"

namespace {

// Any result other than OK counts as false, so a caller goes on only after an explicit OK.
bool ok(TModalResult r)
{
    return r == QMessageBox::Ok;
}

} // namespace

TDialogosArticulosRpt::TDialogosArticulosRpt()
    : TipoDePrecio([](quint8 &tipo) { return ok(SeleccionarTipoDePrecio(tipo)); })
    , Rubros([](QString &lista, QString &texto) { return ok(SeleccionarRubros(lista, texto)); })
    , Deposito([](const QString &titulo, int &idDeposito) {
        return ok(MostrarDepositos(titulo, false, idDeposito));
    })
    , Depositos([](const QString &titulo, int &idDeposito, QString &ids) {
        return ok(SeleccionarDepositos(titulo, idDeposito, ids));
    })
    , MovimientosAIncluir([](QString &tipos, QString &titulo) {
        QString ptosVta; // the ranking does not use the points of sale
        return ok(PedirMovimientosAIncluir(tipos, titulo, ptosVta));
    })
    , OrdenRanking([](QString &orden) { return ok(SeleccionarOrdenRanking(orden)); })
    , Articulos([](QString &ids) {
        return ok(SeleccionarArticulos(
            ArtOrdXDescripcion, 2, QString(), SetOfByte { 1 }, true, true, false, ids));
    })
{ }

TDialogosArticulosRpt &DialogosArticulosRpt()
{
    // Built at the first call and kept until the program ends.
    static TDialogosArticulosRpt d;
    return d;
}
