#pragma once
// Registration of the tax books' services (called once at start-up).

void RegistrarServiciosImpuestos();
