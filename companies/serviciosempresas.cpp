#include "companies/serviciosempresas.h"

#include "companies/frmelegirentidad.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "session/servicios.h"

void RegistrarServiciosEmpresas()
{
    TServiciosEntidades &s = ServiciosEntidades();
    s.ElegirEntidadSucursalActiva.provide(ElegirEntidadSucursalActiva);
    s.RestablecerEntidadSucursal.provide(RestablecerEntidadSucursal);
    s.SeleccionarEntidadSucursal.provide(SeleccionarEntidadSucursal);
    s.MostrarDatosEntidades.provide(MostrarDatosEntidades);
    s.MostrarDatosSucursales.provide(MostrarDatosSucursales);
}
