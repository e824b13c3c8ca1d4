#pragma once
// Registration of the current-accounts subsystem's services (called once at start-up).

void RegistrarServiciosCuentas();
