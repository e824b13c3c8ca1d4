#pragma once
// The entity's own codes that the VAT book shows in place of the system's: voucher types, VAT
// conditions and document types, one row per entity and system code in each mapping table.
// Each screen edits a temporary copy on the user's connection and copies the codes back.

#include <QString>

namespace platform {
class Connection;
}

enum class TCodigosLIVA { Comprobantes, CondicionesIVA, TiposDocumento };

struct TDefCodigosLIVA
{
    const char *Tabla; // the mapping table
    const char *Clave; // its key
    const char *Sistema; // the system code
    const char *Propio; // the own code
    const char *Tmp; // the temporary copy
    const char *Nombre; // the copy's display column
    const char *NombreSQL; // how the display column is worked out from Ori's system code
    const char *Caption;
    const char *TituloNombre; // grid captions
    const char *TituloPropio;
};

const TDefCodigosLIVA &DefCodigosLIVA(TCodigosLIVA tabla);

// Fills the entity's rows when it has none (the voucher types with their defaults, the others
// from the active VAT conditions and document types, own codes empty). Rows that exist are
// skipped, so two workstations filling at once leave one set. The rows inserted. On the main
// connection, or on the one given.
int LlenarCodigosLIVA(
    TCodigosLIVA tabla, qint64 idEntidad, platform::Connection *conexion = nullptr);
// The script that (re)builds the temporary copy of the entity's rows.
QString ScriptCopiaCodigosLIVA(TCodigosLIVA tabla, qint64 idEntidad);
// Copies the own codes of the temporary copy back to the mapping table and drops the copy, in
// one unit of work; false when it did not commit.
bool GuardarCodigosLIVA(TCodigosLIVA tabla);
