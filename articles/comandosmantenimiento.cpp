#include "articles/comandosmantenimiento.h"

#include "articles/frmactualpreciosabm.h"
#include "articles/frmarticuloscambiarubro.h"
#include "articles/frmtoolscambiacodigo.h"
#include "articles/frmtoolscambiacosto.h"
#include "session/comandosmenu.h"

void RegistrarComandosMantenimientoArticulos()
{
    FijarComandoMenu(QStringLiteral("ActActualizacionPrecios"), [] { MostrarActualizacionesPrecios(); });
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaRubro"), [] { MostrarCambiaRubro(); });
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaCodigo"), [] { MostrarCambiaCodigo(0); });
    FijarComandoMenu(QStringLiteral("ActEmpresasCambiaCodigo"), [] { MostrarCambiaCodigo(1); });
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaCosto"), [] { MostrarCambiaCosto(); });
}
