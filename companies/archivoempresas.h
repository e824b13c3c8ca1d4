#pragma once
// The company export file (".zpx"): a plain sequence of 1464-byte company records, no header.
// Numbers are little-endian, texts a length byte and their capacity of Windows-1252 characters,
// dates IEEE doubles counting days from 1899-12-30. Read and written field by field.

#include "companies/empresa.h"

#include <QByteArray>
#include <QString>
#include <functional>

constexpr int TamanioRegistroEmpresa = 1464;

QByteArray CodificarRegistroEmpresa(const TREmpresa &e);
// Reads one record (at least TamanioRegistroEmpresa bytes). Length bytes are clamped to their
// field's capacity; amounts come back as the shortest decimal text of the stored double; an amount
// that is not a number (NaN, infinite) reads as 0 and sets *importeInvalido.
TREmpresa DecodificarRegistroEmpresa(const QByteArray &registro, bool *importeInvalido = nullptr);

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

// The file choice of the two commands: (title, suggested name, save?) -> chosen path, empty when
// cancelled. Tests replace it; returns the one it replaces.
using TElegirArchivoEmpresas
    = std::function<QString(const QString &titulo, const QString &nombre, bool guardar)>;
TElegirArchivoEmpresas FijarElegirArchivoEmpresas(TElegirArchivoEmpresas elegir);
