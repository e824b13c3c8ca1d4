#include "session/servicios.h"

#include <utility>

namespace {

TServiciosEntidades &servicios()
{
    static TServiciosEntidades s;
    return s;
}

void faltaServicio()
{
    MsjError(QStringLiteral("La elección de Entidad y Sucursal no está disponible."));
}

} // namespace

TServiciosEntidades FijarServiciosEntidades(TServiciosEntidades nuevos)
{
    return std::exchange(servicios(), std::move(nuevos));
}

bool ServicioElegirEntidadSucursalActiva()
{
    if (!servicios().ElegirEntidadSucursalActiva) {
        faltaServicio();
        return false;
    }
    return servicios().ElegirEntidadSucursalActiva();
}

bool ServicioRestablecerEntidadSucursal(qint64 idEntidad, qint32 idSucursal)
{
    if (!servicios().RestablecerEntidadSucursal) {
        faltaServicio();
        return false;
    }
    return servicios().RestablecerEntidadSucursal(idEntidad, idSucursal);
}

TModalResult ServicioSeleccionarEntidadSucursal(qint64 &idEntidad, qint16 &idSucursal)
{
    if (!servicios().SeleccionarEntidadSucursal) {
        faltaServicio();
        return QMessageBox::Cancel;
    }
    return servicios().SeleccionarEntidadSucursal(idEntidad, idSucursal);
}

TModalResult ServicioMostrarDatosEntidades(qint64 &idEntidad)
{
    if (!servicios().MostrarDatosEntidades) {
        faltaServicio();
        return QMessageBox::Cancel;
    }
    return servicios().MostrarDatosEntidades(idEntidad);
}

TModalResult ServicioMostrarDatosSucursales(qint32 &idSucursal, qint64 idEntidad)
{
    if (!servicios().MostrarDatosSucursales) {
        faltaServicio();
        return QMessageBox::Cancel;
    }
    return servicios().MostrarDatosSucursales(idSucursal, idEntidad);
}
