#pragma once
// Registration of the accounting subsystem's services (called once at start-up).

void RegistrarServiciosContabilidad();
