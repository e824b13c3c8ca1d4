#pragma once
// A field that only shows its text but, unlike CrearEditSoloLectura's, takes the focus on a click
// so that the user can select and copy what it shows (Tab still passes it by).

#include <QLineEdit>

inline QLineEdit *HacerEditCopiable(QLineEdit *e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}
