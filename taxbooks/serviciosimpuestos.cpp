/*
 * Connects the tax menu to its screens at start-up. Each menu action is tied by its text name to a
 * routine, through two overloads: one where several actions share a screen and differ in the case
 * they pass, one where each action has its own routine. It also hands the articles module the
 * routine that picks a COT article code. No screen is opened here; each routine waits for its
 * command.
 */
#include "taxbooks/serviciosimpuestos.h"

#include "articles/serviciosexternosarticulos.h"
#include "session/comandosmenu.h"
#include "taxbooks/cot/pantalla/frmarbacotabm.h"
#include "taxbooks/cot/pantalla/frmcodigoartcot.h"
#include "taxbooks/ganancias/formulariosganancias.h"
#include "taxbooks/ingresosbrutos/pantalla/frmarba.h"
#include "taxbooks/ingresosbrutos/pantalla/frmoperacionesibb.h"
#include "taxbooks/pantalla/frmlibroivaabm.h"
#include "taxbooks/pantalla/frmlibroivaseteo.h"
#include "taxbooks/pantalla/frmsiap.h"
#include "taxbooks/pantalla/frmsiapreginfo.h"

#include <initializer_list>
#include <utility>

namespace {

// One menu command for each action, each showing its own case on the same screen.
template <typename T>
void fijarComandos(std::initializer_list<std::pair<const char *, T>> acciones, void (*mostrar)(T))
{
    // The lambda outlives this call, so it copies the routine pointer and the case; the list's
    // elements are gone once the call ends. ActSiapCitiVentas, for example, ends up calling
    // MostrarSiapCiti(TCiti::Ventas).
    for (const auto &[accion, caso] : acciones)
        FijarComandoMenu(QString::fromLatin1(accion), [mostrar, c = caso] { mostrar(c); });
}

// One menu command for each action, each with its own routine.
void fijarComandos(std::initializer_list<std::pair<const char *, void (*)()>> acciones)
{
    for (const auto &[accion, mostrar] : acciones)
        FijarComandoMenu(QString::fromLatin1(accion), mostrar);
}

} // namespace

void RegistrarServiciosImpuestos()
{
    // Lets the articles side call this routine without including the tax books' headers.
    ServiciosExternosArticulos().SeleccionarCodigoArtCOT.provide(&SeleccionarCodigoArtCOT);
    fijarComandos(
        { { "ActARBACOT", MostrarArbaCOT }, { "ActCompLIVADefinir", MostrarFormatosLibroIVA } });
    // Naming the type ties the cases to the screen's parameter: a case of another enum does not
    // compile. The action names are plain text, so a misspelt one does compile.
    fijarComandos<TClaseLIva>(
        { { "ActCompLIVAVentas", TClaseLIva::Ventas }, { "ActCompLIVACompra", TClaseLIva::Compras },
            { "ActCompLIVARecibos", TClaseLIva::Recibos } },
        MostrarLibroIVASeteo);
    fijarComandos<TRegimenIB>({ { "ActSiapIBPerEnCompras", TRegimenIB::PercepcionesCompras },
                                  { "ActSiapIBPerEnVentas", TRegimenIB::PercepcionesVentas },
                                  { "ActSiapIBRetEnCobros", TRegimenIB::RetencionesCobros },
                                  { "ActSiapIBRetEnPagos", TRegimenIB::RetencionesPagos } },
        MostrarSiapIB);
    fijarComandos<TRegimenSufrido>(
        { { "ActSiapIvaPerEnCompras", TRegimenSufrido::IvaPercepcionesCompras },
            { "ActSiapIvaRetEnCobros", TRegimenSufrido::IvaRetencionesCobros },
            { "ActSiapSussRetEnCobros", TRegimenSufrido::SussRetencionesCobros },
            { "ActSiapGanRetEnCobros", TRegimenSufrido::GananciasRetencionesCobros } },
        MostrarSiapSufrido);
    fijarComandos<TCiti>(
        { { "ActSiapCitiVentas", TCiti::Ventas }, { "ActSiapCitiCompras", TCiti::Compras } },
        MostrarSiapCiti);
    // These routines take no argument, so the list goes to the plain overload.
    fijarComandos({ { "ActSiapGanRetEnPagos", MostrarSiapGanRetEnPagos },
        { "ActSiapRegInfoComprasVentas", MostrarSiapRegInfoComprasVentas },
        { "ActIBBArbaNetPercEnVentas", MostrarArbaIBBPerPracticadas },
        { "ActIBBArbaNetRetEnPagos", MostrarArbaIBBRetPracticadas },
        { "ActIBBAGIPPercRet_Practicadas", MostrarAGIPPercRetPracticadas },
        { "ActIBBAGIPPercRet_Sufridas", MostrarAGIPPercRetSufridas },
        { "ActIBBSifereWebRetPercSufridas", MostrarSifereRetPercSufridas },
        { "ActSiapGanImpForm799sPagoACuenta", ImprimirF799PagoACuenta },
        { "ActSiapGanImpRetGanSueldo", RegistrarRetGananciasSueldo },
        { "ActSiapGanImpRetGanDevolucion", RegistrarDevolucionRetGanancias } });
}
