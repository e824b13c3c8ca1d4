#include "taxbooks/serviciosimpuestos.h"

#include "session/comandosmenu.h"
#include "taxbooks/pantalla/frmlibroivaabm.h"
#include "taxbooks/pantalla/frmlibroivaseteo.h"

void RegistrarServiciosImpuestos()
{
    FijarComandoMenu(QStringLiteral("ActCompLIVADefinir"), [] { MostrarFormatosLibroIVA(); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVAVentas"), [] { MostrarLibroIVASeteo(TClaseLIva::Ventas); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVACompra"), [] { MostrarLibroIVASeteo(TClaseLIva::Compras); });
    FijarComandoMenu(
        QStringLiteral("ActCompLIVARecibos"), [] { MostrarLibroIVASeteo(TClaseLIva::Recibos); });
}
