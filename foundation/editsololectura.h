#pragma once
// A line edit that only shows a value.

class QLineEdit;
class QWidget;

// Read-only but in the focus chain, so that the user can reach what it shows and copy it; largo > 0
// limits its length (a longer value is cut, as in an editable field of that column).
QLineEdit *CrearEditLectura(QWidget *padre, const char *nombre, int largo = 0);
// Read-only and out of the focus chain (Tab and clicks skip it); largo > 0 limits its length.
QLineEdit *CrearEditSoloLectura(QWidget *padre, const char *nombre, int largo = 0);
