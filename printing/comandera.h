#pragma once
// The ticket printer of a point of sale of class 6: a 40-column plain-text ticket of the voucher
// whose companion rows are open, written straight to the serial device of the port that the ini
// section "Comandera" names ("COMPort", copies "CantCopias"), in Windows-1252 with CR LF.

#include <QString>

// One copy of the ticket, lines ended by CR LF.
QString ArmarTicketComandera();

// The device of serial port n: the ini value "Dispositivo" of section "Comandera" when set,
// else "/dev/ttyS" + (n - 1).
QString DispositivoPuertoComandera(int puerto);

// Writes the copies one after the other, then a line break, to the port. False, after telling
// the user, when the port is missing or 0 or the device cannot be opened or fully written.
bool ImprimirTicketComandera();
