/*
 * Gives each dialog of the invoicing grid a default that chooses, shows and asks nothing, and
 * keeps them all in one table shared by the whole program. Callers reach a dialog through
 * DialogosGrilla() and run the hook they find there.
 */
#include "invoicing/dialogosgrilla.h"

// Without a window nothing is chosen, shown or asked: the edit goes on as after "Cancelar".
TDialogosGrilla::TDialogosGrilla()
    : SeleccionarReemplazo([](qint64, TRArticulo &) { return TModalResult(QMessageBox::Cancel); })
    , MostrarLotesSeries(
          [](qint64, const QList<int> &, int, bool, QString &, QString &) { return 0; })
    , MostrarVehiculos(
          [](const QString &, bool, qint64, const SetOfByte &, QString &) { return 0; })
    , PedirLotePartida([](QString &, TDateTime &, QString &, TDateTime &) { return false; })
    , SeleccionarDespacho([](qint64, qint64 &) { return 0; })
    , MostrarDespachos([](qint64 &) { return 0; })
    , MostrarStockPorDeposito([](qint64) {})
    , MostrarDatosArticulo([](qint64) {})
    , MostrarMovArticuloDeEmpresa([](bool, int, qint64, qint64) {})
    , MostrarImagenesArticulo([](qint64) {})
    , ActualizarPreciosArticulo([](const TRArticulo &, const TImporte &) {})
    , RecalcularPreciosXCosto([](qint64, const TImporte &) { return false; })
    , MostrarNotasArticulo([](qint64) {})
    , MostrarMovimientosEmpresa([](qint64) {})
    , MostrarDatosEmpresa([](qint64) {})
{ }

TDialogosGrilla &DialogosGrilla()
{
    // Built on the first call, so a registration made at start-up finds the defaults in place and
    // replaces them.
    static TDialogosGrilla d;
    return d;
}
