#pragma once
// What the current accounts ask of the mail subsystem, which sits above them and provides it at
// start-up.

#include "companies/empresa.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"

namespace platform::report {
class Report;
}

struct TServiciosMailCuentas
{
    // Mails the statement's report as a PDF to the company for the period (it tells the user
    // how it went).
    platform::Hook<void(
        platform::report::Report &reporte, const TREmpresa &e, TDateTime hasta, TDateTime desde)>
        EnviarCtaCtePorMail { [](platform::report::Report &, const TREmpresa &, TDateTime,
                                  TDateTime) { detail::disponibleProximamente(); } };
};

TServiciosMailCuentas &ServiciosMailCuentas();
