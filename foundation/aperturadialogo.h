#pragma once
// The opening of a hand-built dialog: its object name (by which tests find it), its caption and the
// column layout its sections stack in, one call instead of three at the top of every constructor.

#include <QString>

class QVBoxLayout;
class QWidget;

// Names `dialogo`, captions it with `titulo` (an empty one leaves the caption as it is: a base
// class may have set it) and gives it a new vertical layout, returned for the form to fill.
QVBoxLayout *AbrirDialogo(QWidget *dialogo, const char *nombre, const QString &titulo = {});
