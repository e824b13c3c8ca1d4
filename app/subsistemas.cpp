#include "app/subsistemas.h"

#include "accounts/servicioscuentas.h"
#include "articles/serviciosarticulos.h"
#include "companies/serviciosempresas.h"
#include "fiscal/kzfiscal.h"
#include "fiscal/serviciosfe.h"
#include "invoicing/serviciosfacturacion.h"
#include "printing/serviciosimpresion.h"
#include "session/inicio.h"
#include "treasury/serviciostesoreria.h"
#include "vouchers/servicioscomprobantes.h"

void RegistrarSubsistemas()
{
    RegistrarServiciosSesion();
    RegistrarServiciosEmpresas();
    RegistrarServiciosArticulos();
    RegistrarServiciosComprobantes();
    RegistrarServiciosImpresion();
    RegistrarServiciosFacturacion();
    RegistrarServiciosFiscal();
    RegistrarServiciosFE();
    RegistrarServiciosCuentas();
    RegistrarServiciosTesoreria();
}
