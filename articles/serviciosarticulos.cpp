#include "articles/serviciosarticulos.h"

#include "articles/frmcodificacionabm.h"
#include "session/comandosmenu.h"

void RegistrarServiciosArticulos()
{
    FijarComandoMenu(QStringLiteral("ActTAdminABMCodificacion"), [] { MostrarCodificacion(); });
}
