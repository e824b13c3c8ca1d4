#pragma once
// Registration of the printing subsystem's menu commands (called once at start-up).

void RegistrarServiciosImpresion();
