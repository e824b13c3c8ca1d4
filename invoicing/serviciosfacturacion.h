#pragma once
// Registration of what the invoicing subsystem gives the layers below it (called once at
// start-up by RegistrarSubsistemas).

void RegistrarServiciosFacturacion();
