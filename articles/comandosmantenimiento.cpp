#include "articles/comandosmantenimiento.h"

#include "articles/frmactualpreciosabm.h"
#include "session/comandosmenu.h"

void RegistrarComandosMantenimientoArticulos()
{
    FijarComandoMenu(QStringLiteral("ActActualizacionPrecios"), [] { MostrarActualizacionesPrecios(); });
}
