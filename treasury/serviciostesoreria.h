#pragma once
// Registration of the treasury subsystem's services (called once at start-up).

void RegistrarServiciosTesoreria();
