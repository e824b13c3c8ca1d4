#pragma once
// The company data sheet: a one-page printout of a company's general data and, when filled in,
// its personal and labour data; shown in the report preview, from which it prints.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>

// Builds the sheet of the company into the report; false (nothing built) for id 0 or an unknown
// company. `lineas`: up to ten additional lines (an empty one is left out, each keeps its
// position); `conEncabezado` adds the listing header (entity and branch) and the program's line.
bool ArmarDatosEmpresa(platform::report::Report &r, qint64 idEmpresa, const QStringList &lineas,
    bool firma, bool conEncabezado);

// The sheet of the master form ("&Imprimir Ficha"): with the listing header; nothing for id 0.
void ImprimirDatosEmpresa(qint64 idEmpresa, bool firma);
// The projects' variant: ten additional lines of up to 120 characters, no listing header.
void ImprimirDatosEmpresaProyecto(qint64 idEmpresa, const QStringList &lineas, bool firma);
