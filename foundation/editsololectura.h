#pragma once
// A line edit that only shows a value.

class QLineEdit;
class QWidget;

// Read-only and out of the focus chain (Tab and clicks skip it); largo > 0 limits its length.
QLineEdit *CrearEditSoloLectura(QWidget *padre, const char *nombre, int largo = 0);
