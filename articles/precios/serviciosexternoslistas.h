#pragma once
// What the article listings ask of the printing subsystem, filled in its registration.

#include "platform/hook.h"
#include "platform/report/report.h"

struct TServiciosExternosListas
{
    // The common listing title lines alone (the listing keeps its fonts and its own footer);
    // without the printing subsystem the listing prints without them.
    platform::Hook<void(platform::report::Report &r)> ArmarEncabezadoListadoSimple {
        [](platform::report::Report &) {}
    };
};

TServiciosExternosListas &ServiciosExternosListas();
