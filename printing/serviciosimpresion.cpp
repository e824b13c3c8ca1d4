#include "printing/serviciosimpresion.h"

#include "foundation/mensajes.h"
#include "printing/kzforms.h"
#include "session/comandosmenu.h"

void RegistrarServiciosImpresion()
{
    // "Convertir Version de Formularios"
    FijarComandoMenu(QStringLiteral("dxBarButton65"), [] {
        const int n = ConvertirFormulariosFrm();
        MsjInformacion(QStringLiteral("Formularios convertidos a la versión actual: %1.").arg(n));
    });
}
