#pragma once
// What the pick lists share: the typed search text and the "select all" box of a multiple pick.

#include <QString>

class QAbstractItemView;
class QCheckBox;

// The trimmed text taken literally in a LIKE pattern with ESCAPE '!'.
QString LiteralLike(const QString &texto);
// Checking the box selects every row of the grid, unchecking clears the selection; the grid then
// takes the focus.
void ConectarSeleccionarTodo(QCheckBox *casilla, QAbstractItemView *grilla);
