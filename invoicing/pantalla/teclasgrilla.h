#pragma once
// The invoicing window's line grid at the keyboard: which cell was left and where the grid
// stands, the grid's key map, the characters typed into a cell, and a replacement article typed
// into the first column. What the typed value does to the line is the edit's (celdasgrilla.h).

#include <QChar>
#include <QString>
#include <Qt>

class TFrmFacturador;

// The cell of that field was left after it was typed into: the edit's cell logic, told whether
// the grid stands on its last column (the line's total).
void ValidarCeldaDetalle(TFrmFacturador &frm, const QString &campo);
bool EnUltimaColumna(const TFrmFacturador &frm);

// The grid's key map; true when the key was consumed. `tecla` may be replaced (Down -> Tab).
bool TeclaGrillaDetalle(TFrmFacturador &frm, int &tecla, Qt::KeyboardModifiers modificadores);
// A character typed into a cell of that field; false when it is dropped. It may be upper-cased.
bool TeclaPresionadaGrillaDetalle(TFrmFacturador &frm, const QString &campo, QChar &c);

// The grid answers the edit's requests: a replacement article's code is typed into the line's
// first column and entered.
void ConectarCeldasGrilla(TFrmFacturador &frm);
