#pragma once
// Registers with the session what it calls of this subsystem (the entity and branch choice and
// forms). Called once at start-up, in RegistrarSubsistemas.

void RegistrarServiciosEmpresas();
