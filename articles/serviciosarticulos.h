#pragma once
// Registers the menu routines of this subsystem. Called once at start-up.

void RegistrarServiciosArticulos();
