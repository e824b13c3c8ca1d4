#pragma once
// What the session asks of the companies subsystem, which sits above it: the choice of the
// working entity and branch and the entity and branch forms. The companies subsystem registers
// them at start-up (RegistrarServiciosEmpresas); without a registration each routine tells the
// user and answers false or Cancel.

#include "foundation/mensajes.h"

#include <QtGlobal>
#include <functional>

struct TServiciosEntidades
{
    // Chooses and activates the working entity and branch; false ends the caller's flow.
    std::function<bool()> ElegirEntidadSucursalActiva;
    // Activates remembered ids when the database has them, else runs the choice.
    std::function<bool(qint64 idEntidad, qint32 idSucursal)> RestablecerEntidadSucursal;
    // Plain picker of an entity and branch (in/out), nothing activated.
    std::function<TModalResult(qint64 &idEntidad, qint16 &idSucursal)> SeleccionarEntidadSucursal;
    // Entity maintenance, standing on the id (in/out).
    std::function<TModalResult(qint64 &idEntidad)> MostrarDatosEntidades;
    // Branch maintenance of one entity, standing on the branch (in/out).
    std::function<TModalResult(qint32 &idSucursal, qint64 idEntidad)> MostrarDatosSucursales;
};

// Installs the services; returns the ones they replace.
TServiciosEntidades FijarServiciosEntidades(TServiciosEntidades servicios);

bool ServicioElegirEntidadSucursalActiva();
bool ServicioRestablecerEntidadSucursal(qint64 idEntidad, qint32 idSucursal);
TModalResult ServicioSeleccionarEntidadSucursal(qint64 &idEntidad, qint16 &idSucursal);
TModalResult ServicioMostrarDatosEntidades(qint64 &idEntidad);
TModalResult ServicioMostrarDatosSucursales(qint32 &idSucursal, qint64 idEntidad);
