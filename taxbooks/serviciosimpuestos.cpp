#include "taxbooks/serviciosimpuestos.h"

#include "session/comandosmenu.h"
#include "taxbooks/pantalla/frmlibroivaabm.h"

void RegistrarServiciosImpuestos()
{
    FijarComandoMenu(QStringLiteral("ActCompLIVADefinir"), [] { MostrarFormatosLibroIVA(); });
}
