#pragma once
// The read-only tables of the hand-built forms.

#include <QAbstractItemView>
#include <QStringList>

class QTableWidget;
class QWidget;

// A table whose rows the user picks and never edits: the column titles, whole-row selection in
// that mode and no row numbers; named `nombre` (for tests) unless null.
QTableWidget *CrearTablaLectura(QWidget *padre, const char *nombre, const QStringList &titulos,
    QAbstractItemView::SelectionMode modo = QAbstractItemView::SingleSelection);
