#pragma once
// The statement of a company's account mailed as a PDF.

#include "companies/empresa.h"
#include "foundation/kzfechas.h"

namespace platform::report {
class Report;
}

// Asks the account and the message, writes the report in a private temporary folder, sends it
// and removes the folder whatever happened; tells the user the outcome.
void EnviarCtaCtePorMail(
    platform::report::Report &reporte, const TREmpresa &e, TDateTime hasta, TDateTime desde);
