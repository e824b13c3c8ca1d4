#pragma once
// What the session asks of the companies subsystem, which sits above it: the choice of the
// working entity and branch and the entity and branch forms. The companies subsystem provides
// them in its registration (RegistrarServiciosEmpresas); without it each call tells the user
// and answers false or Cancel.

#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QtGlobal>

namespace detail {
// "La elección de Entidad y Sucursal no está disponible." and the answer given.
template <typename R> R faltaServicioEntidades(R respuesta)
{
    MsjError(QStringLiteral("La elección de Entidad y Sucursal no está disponible."));
    return respuesta;
}
} // namespace detail

struct TServiciosEntidades
{
    // Chooses and activates the working entity and branch; false ends the caller's flow.
    platform::Hook<bool()> ElegirEntidadSucursalActiva { [] {
        return detail::faltaServicioEntidades(false);
    } };
    // Activates remembered ids when the database has them, else runs the choice.
    platform::Hook<bool(qint64 idEntidad, qint32 idSucursal)> RestablecerEntidadSucursal {
        [](qint64, qint32) { return detail::faltaServicioEntidades(false); }
    };
    // Plain picker of an entity and branch (in/out), nothing activated.
    platform::Hook<TModalResult(qint64 &idEntidad, qint16 &idSucursal)> SeleccionarEntidadSucursal {
        [](qint64 &, qint16 &) { return detail::faltaServicioEntidades(QMessageBox::Cancel); }
    };
    // Entity maintenance, standing on the id (in/out).
    platform::Hook<TModalResult(qint64 &idEntidad)> MostrarDatosEntidades { [](qint64 &) {
        return detail::faltaServicioEntidades(QMessageBox::Cancel);
    } };
    // Branch maintenance of one entity, standing on the branch (in/out).
    platform::Hook<TModalResult(qint32 &idSucursal, qint64 idEntidad)> MostrarDatosSucursales {
        [](qint32 &, qint64) { return detail::faltaServicioEntidades(QMessageBox::Cancel); }
    };
};

TServiciosEntidades &ServiciosEntidades();
