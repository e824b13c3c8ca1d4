#pragma once
// The company export file (".zpx"): a plain sequence of 1464-byte company records, no header.
// Numbers are little-endian, texts a length byte and their capacity of Windows-1252 characters,
// amounts and dates IEEE doubles (days from 1899-12-30). Its fields: companies/columnasempresa.h.

#include "companies/empresa.h"
#include "foundation/registrofijo.h"

#include <QByteArray>
#include <QString>

constexpr int TamanioRegistroEmpresa = 1464;

QByteArray CodificarRegistroEmpresa(const TREmpresa &e);
// Reads one record (at least TamanioRegistroEmpresa bytes), as DecodificarRegistroFijo does.
TREmpresa DecodificarRegistroEmpresa(
    const QByteArray &registro, TImportesArchivo *importes = nullptr);

// Writes every company (of the current entity; every entity for the supervisor) as loaded by
// CargarEmpresa. The file is replaced whole or not at all. False after telling the user.
bool ExportarEmpresasArchivo(const QString &archivo);
// Replaces the companies (of the current entity; every entity for the supervisor) by those of the
// file, in file order, after the user confirms; they take the current entity and branch. Refused,
// with a message, when other rows (vouchers, accounts, details) point at the companies to replace,
// when the file holds no record or ends in a part shorter than a record, or when a record has an
// amount that is not a number; a record the server refuses is named with the reason. Nothing
// changes unless every record was stored. True when the companies were replaced.
bool ImportarEmpresasArchivo(const QString &archivo);

// The menu commands: ask for the file, then the routines above.
void ExportarEmpresas();
void ImportarEmpresas();
