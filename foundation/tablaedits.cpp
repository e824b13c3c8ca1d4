/*
 * Creates a form's line edits from a table, one per row.
 */
#include "foundation/tablaedits.h"

#include "foundation/controlesform.h"
#include "foundation/editsololectura.h"

void CrearEdits(QWidget *padre, std::initializer_list<TEditFila> edits)
{
    // Destino is a reference, so assigning through a const row sets the form's own pointer.
    for (const TEditFila &e : edits)
        e.Destino = CrearEdit(padre, e.Nombre, e.Largo);
}

void CrearEditsLectura(QWidget *padre, std::initializer_list<TEditFila> edits)
{
    for (const TEditFila &e : edits)
        e.Destino = CrearEditLectura(padre, e.Nombre, e.Largo);
}
