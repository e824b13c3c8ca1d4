#pragma once
// Registration of the mail and outside integrations subsystem's services (called once at
// start-up).

void RegistrarServiciosIntegraciones();
