#pragma once
// A code field whose text turns into capitals as it is edited (typed or pasted), with the cursor
// left where the user had it. EditsEnMayusculas converts the keys instead, for whole forms.

#include <QLineEdit>

inline QLineEdit *MayusculasAlEditar(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}
