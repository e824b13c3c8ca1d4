#pragma once
// Registration of the reports' services and menu commands (called once at start-up).

void RegistrarServiciosReportes();
