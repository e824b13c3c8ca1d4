#pragma once
// A line edit for a number or an amount: CrearEdit's edit (named, `largo` characters at most)
// with its text against the right edge, as figures line up in a column.

class QLineEdit;
class QWidget;

QLineEdit *CrearEditNumero(QWidget *padre, const char *nombre, int largo);
