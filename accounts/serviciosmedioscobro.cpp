/*
 * Gives the treasury's pickers and dialogs fallbacks that answer like a cancelled or empty choice,
 * so callers need not test for registration.
 */
#include "accounts/serviciosmedioscobro.h"

TServiciosMediosCobro::TServiciosMediosCobro()
    : SeleccionarChequeEnCartera([](const QList<qint64> &, TChequeConformacion &) { return false; })
    , ChequeEnCarteraXNroInterno(
          [](qint64, TChequeConformacion &) { return TChequeXNroInterno::NoExiste; })
    , IngresarChequeNuevo(
          [](const QString &, const QString &, TChequeConformacion &) { return false; })
    , NumerosLibresChequera([](qint32) { return QStringList(); })
    , MostrarBancosABM([](QString &) { return false; })
    , MostrarTarjetasABM([] { return false; })
{ }

TServiciosMediosCobro &ServiciosMediosCobro()
{
    // Built at the first call, whatever the order of static initialisation.
    static TServiciosMediosCobro s;
    return s;
}
