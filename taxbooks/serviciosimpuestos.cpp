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
    FijarComandoMenu(QStringLiteral("ActSiapIBPerEnCompras"), MostrarSiapIBPerEnCompras);
    FijarComandoMenu(QStringLiteral("ActSiapIBPerEnVentas"), MostrarSiapIBPerEnVentas);
    FijarComandoMenu(QStringLiteral("ActSiapIBRetEnCobros"), MostrarSiapIBRetEnCobros);
    FijarComandoMenu(QStringLiteral("ActSiapIBRetEnPagos"), MostrarSiapIBRetEnPagos);
    FijarComandoMenu(QStringLiteral("ActSiapIvaPerEnCompras"), MostrarSiapIvaPerEnCompras);
    FijarComandoMenu(QStringLiteral("ActSiapIvaRetEnCobros"), MostrarSiapIVARetEnCobros);
    FijarComandoMenu(QStringLiteral("ActSiapSussRetEnCobros"), MostrarSiapSUSSRetEnCobros);
    FijarComandoMenu(QStringLiteral("ActSiapGanRetEnCobros"), MostrarSiapGanRetEnCobros);
    FijarComandoMenu(QStringLiteral("ActSiapGanRetEnPagos"), MostrarSiapGanRetEnPagos);
    FijarComandoMenu(QStringLiteral("ActSiapCitiVentas"), MostrarSiapCitiVentas);
    FijarComandoMenu(QStringLiteral("ActSiapCitiCompras"), MostrarSiapCitiCompras);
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
