#pragma once
// Article sets ("Conjuntos de Rubros"): numbered, named groups of categories written as a
// code-list text. Codes are per entity: the next one is the highest not deleted plus 1.

#include <QString>

namespace platform {
class Connection;
}

struct TRConjuntoRubros
{
    qint64 IdConjunto = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    int CodConjunto = 0;
    QString Nombre;
    QString ConjuntoRubros = QStringLiteral("0-2047");
    QString Nota;
    bool Activo = true;
};

// True for a category text made only of digits, commas and hyphens that names at least one
// category ("1,5-7"); what the category boxes of sets and price lists accept.
bool TextoRubrosValido(const QString &texto);

// The code "&Nuevo" proposes: the highest code of the entity's sets that are not deleted, plus
// 1; 1 when there is none (the set of all articles has code 0).
int ProximoCodConjunto(platform::Connection *conexion, qint64 idEntidad);

// Stores a new set under the table's lock. Its code is checked again there: when another
// workstation took it meanwhile, the set gets the next free code. Returns the new id (and leaves
// it, with the code used, in `c`); throws platform::DatabaseError, storing nothing, on failure.
qint64 InsertarConjuntoRubros(platform::Connection *conexion, TRConjuntoRubros &c);
