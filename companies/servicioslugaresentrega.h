#pragma once
// What the delivery places form asks of higher subsystems: the map page of a place (integrations
// provides it in its registration; until then the button says so).

#include "companies/empresa.h"
#include "companies/serviciosexternosempresas.h"
#include "platform/hook.h"

struct TServiciosLugaresEntrega
{
    // The map page with the branch and the delivery place of the company.
    platform::Hook<void(const TREmpresa &e, const TRLugarEntrega &lugar)> MostrarMapaLugarEntrega {
        [](const TREmpresa &, const TRLugarEntrega &) { detail::disponibleProximamente(); }
    };
};

TServiciosLugaresEntrega &ServiciosLugaresEntrega();
