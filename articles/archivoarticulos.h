#pragma once
// The article export file (".zpx"): a plain sequence of 1008-byte article records, no header.
// Numbers are little-endian, doubles IEEE, texts a length byte and their capacity of Windows-1252
// characters, dates doubles counting days from 1899-12-30 (0: none); every unused byte is 0.
// Export and import act on the current entity's articles only.

#include "articles/articulos.h"
#include "foundation/registrofijo.h"

#include <QByteArray>
#include <QString>

constexpr int TamanioRegistroArticulo = 1008;

QByteArray CodificarRegistroArticulo(const TRArticulo &a);
// Reads one record (at least TamanioRegistroArticulo bytes). Length bytes are clamped to their
// field's capacity; amounts come back as the shortest decimal text of the stored double; an amount
// that is not a number (NaN, infinite) reads as 0 and sets *importeInvalido.
TRArticulo DecodificarRegistroArticulo(
    const QByteArray &registro, TImportesArchivo *importes = nullptr);

// Writes every article of the current entity (any state), as loaded by CargarArticulo, in id
// order. The file is replaced whole or not at all. False after telling the user (also when the
// entity has no articles).
bool ExportarArticulosArchivo(const QString &archivo);
// Replaces the current entity's articles by those of the file, in file order, with new ids and
// the current entity and branch, after the user confirms; with one VAT rate chosen for all, every
// article takes it. Refused with a message, changing nothing, when the file is not a whole number
// of records or holds none, when a record has an amount that is not a number (the message names
// the record, as it names one the server refuses), or when other rows (stock, vouchers, lots, bills
// of materials, prices, supplier codes...) point at the entity's articles. Base-article ids are
// moved to the new ids of the same file. One unit of work: nothing changes unless every record was
// stored.
bool ImportarArticulosArchivo(const QString &archivo);

// Tables (with the column) whose rows point at the current entity's articles; empty when none.
QStringList TablasQueUsanArticulosEntidad();

// The menu commands: ask for the file, then the routines above. Nothing without the article
// data module.
void ExportarArticulos();
void ImportarArticulos();
