#pragma once
// Hands the voucher routines that the foundation and the session call to them
// (TServiciosComprobantes). The program calls it once at start-up, before the log-in.

void RegistrarServiciosComprobantes();
