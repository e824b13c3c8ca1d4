#include "companies/serviciosempresas.h"

#include "companies/archivoempresas.h"
#include "companies/frmelegirentidad.h"
#include "companies/frmempresasmuestra.h"
#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "companies/frmzonasabm.h"
#include "session/comandosmenu.h"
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

    FijarComandoMenu(QStringLiteral("ActEmpresasMuestra"), [] {
        TREmpresa e;
        MostrarEmpresas({}, EmpOrdXNombre, true, ClasesEmpresa(QStringLiteral("*")), e);
    });
    FijarComandoMenu(QStringLiteral("ActEmpresasZonasDatos"), [] {
        qint32 zona = 0;
        MostrarZonas(true, zona);
    });
    FijarComandoMenu(QStringLiteral("ActTAdminExportaEmpresas"), [] { ExportarEmpresas(); });
    FijarComandoMenu(QStringLiteral("ActTAdminImportaEmpresas"), [] { ImportarEmpresas(); });
}
