#include "articles/serviciosarticulos.h"
#include "companies/serviciosempresas.h"
#include "foundation/appmsg.h"
#include "session/inicio.h"
#include "vouchers/servicioscomprobantes.h"

int main(int argc, char *argv[])
{
    TKzApplication app(argc, argv);
    // Lower subsystems reach the higher ones only through the hooks registered here.
    RegistrarServiciosComprobantes();
    RegistrarServiciosEmpresas();
    RegistrarServiciosArticulos();
    return EjecutarPrograma(QApplication::arguments());
}
