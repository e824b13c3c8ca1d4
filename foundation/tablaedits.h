#pragma once
// The line edits of a hand-built form written as a table instead of one statement each:
//
//     CrearEdits(Panel, { { EdCodigo, "EdCodigo", 10 }, { EdNombre, "EdNombre", 60 } });

#include <initializer_list>

class QLineEdit;
class QWidget;

// One line edit: where the form keeps it, its object name and the width of its column.
struct TEditFila
{
    QLineEdit *&Destino;
    const char *Nombre;
    int Largo;
};

// Each edit of the table, in its order, as CrearEdit makes it (foundation/controlesform.h).
void CrearEdits(QWidget *padre, std::initializer_list<TEditFila> edits);
// The same as CrearEditLectura makes it (foundation/editsololectura.h): shown, not edited.
void CrearEditsLectura(QWidget *padre, std::initializer_list<TEditFila> edits);
