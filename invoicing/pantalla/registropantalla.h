#pragma once
// What the invoicing window side gives the rest of the program at start-up: the real dialogs
// behind the ports of the voucher being edited (whose fallbacks answer "cancelled") and what the
// main window asks of the open invoicing window. Called by RegistrarServiciosFacturacion.

void RegistrarPantallaFacturador();
