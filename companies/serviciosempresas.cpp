#include "companies/serviciosempresas.h"

#include "companies/frmelegirentidad.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "session/servicios.h"

void RegistrarServiciosEmpresas()
{
    TServiciosEntidades s;
    s.ElegirEntidadSucursalActiva = [] { return ElegirEntidadSucursalActiva(); };
    s.RestablecerEntidadSucursal
        = [](qint64 e, qint32 su) { return RestablecerEntidadSucursal(e, su); };
    s.SeleccionarEntidadSucursal
        = [](qint64 &e, qint16 &su) { return SeleccionarEntidadSucursal(e, su); };
    s.MostrarDatosEntidades = [](qint64 &e) { return MostrarDatosEntidades(e); };
    s.MostrarDatosSucursales = [](qint32 &su, qint64 e) { return MostrarDatosSucursales(su, e); };
    FijarServiciosEntidades(std::move(s));
}
