#pragma once
// The operations subsystem's services: the expedition hooks of the layers below, registered at
// start-up.

void RegistrarServiciosOperaciones();
