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
    for (const auto &[accion, caso] : acciones)
        FijarComandoMenu(QString::fromLatin1(accion), [mostrar, c = caso] { mostrar(c); });
}

} // namespace

void RegistrarServiciosImpuestos()
{
    ServiciosExternosArticulos().SeleccionarCodigoArtCOT.provide(&SeleccionarCodigoArtCOT);
    FijarComandoMenu(QStringLiteral("ActARBACOT"), MostrarArbaCOT);
    FijarComandoMenu(QStringLiteral("ActCompLIVADefinir"), [] { MostrarFormatosLibroIVA(); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVAVentas"), [] { MostrarLibroIVASeteo(TClaseLIva::Ventas); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVACompra"), [] { MostrarLibroIVASeteo(TClaseLIva::Compras); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVARecibos"), [] { MostrarLibroIVASeteo(TClaseLIva::Recibos); });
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
    FijarComandoMenu(QStringLiteral("ActSiapGanRetEnPagos"), MostrarSiapGanRetEnPagos);
    FijarComandoMenu(
        QStringLiteral("ActSiapRegInfoComprasVentas"), MostrarSiapRegInfoComprasVentas);
    FijarComandoMenu(QStringLiteral("ActIBBArbaNetPercEnVentas"), MostrarArbaIBBPerPracticadas);
    FijarComandoMenu(QStringLiteral("ActIBBArbaNetRetEnPagos"), MostrarArbaIBBRetPracticadas);
    FijarComandoMenu(
        QStringLiteral("ActIBBAGIPPercRet_Practicadas"), MostrarAGIPPercRetPracticadas);
    FijarComandoMenu(QStringLiteral("ActIBBAGIPPercRet_Sufridas"), MostrarAGIPPercRetSufridas);
    FijarComandoMenu(
        QStringLiteral("ActIBBSifereWebRetPercSufridas"), MostrarSifereRetPercSufridas);
    FijarComandoMenu(QStringLiteral("ActSiapGanImpForm799sPagoACuenta"), ImprimirF799PagoACuenta);
    FijarComandoMenu(QStringLiteral("ActSiapGanImpRetGanSueldo"), RegistrarRetGananciasSueldo);
    FijarComandoMenu(
        QStringLiteral("ActSiapGanImpRetGanDevolucion"), RegistrarDevolucionRetGanancias);
}
