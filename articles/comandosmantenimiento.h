#pragma once
// Menu actions of the general price updates and of the maintenance tools.

void RegistrarComandosMantenimientoArticulos();
