#pragma once

#include "einvoice-server/soapclient.h"
#include "einvoice-server/tcredenciales.h"

namespace tributel {

// What the registry and voucher-check classes share: their own login ticket, CUIT, client and
// error properties, and a query whose refusals (faults, unreadable answers) become the error
// text instead of a failed call.
struct TConsulta : TCredenciales
{
    bool login(const QString &certificado, const QString &clavePrivada, const QString &url,
        const QString &servicio);
    // False, with the error set, while no login gave a ticket.
    bool conTicket(const char *metodo);
    // Runs the query with the error cleared; a fault or an unreadable answer is its error.
    template <typename F> void consultar(F &&query)
    {
        asignarError(0, QString());
        try {
            query();
        } catch (const SoapFault &f) {
            asignarError(-1, f.faultString());
        } catch (const TributelError &e) {
            asignarError(-1, QString::fromStdString(e.what()));
        }
    }
};

} // namespace tributel
