#include "invoicing/serviciosfacturacion.h"

#include "invoicing/frmfacturador.h"
#include "session/serviciosprincipal.h"

void RegistrarServiciosFacturacion()
{
    TServiciosPrincipal &s = ServiciosPrincipal();
    s.FacturadorAbierto.provide([] { return FrmFacturador && FrmFacturador->isVisible(); });
    s.CerrarFacturador.provide([] {
        if (FrmFacturador)
            FrmFacturador->Cerrar();
    });
}
