/*
 * Escapes typed search text for a LIKE pattern and ties a check box to a grid's selection.
 */
#include "foundation/muestrabusqueda.h"

#include <QAbstractItemView>
#include <QCheckBox>

QString LiteralLike(const QString &texto)
{
    QString t = texto.trimmed();
    // The escape character is doubled first; done last, it would also double the marks added
    // below. "5%_!" becomes "5!%!_!!".
    t.replace(u'!', QStringLiteral("!!"));
    t.replace(u'%', QStringLiteral("!%"));
    t.replace(u'_', QStringLiteral("!_"));
    return t;
}

void ConectarSeleccionarTodo(QCheckBox *casilla, QAbstractItemView *grilla)
{
    QObject::connect(casilla, &QCheckBox::toggled, grilla, [grilla](bool todos) {
        if (todos)
            grilla->selectAll();
        else
            grilla->clearSelection();
        grilla->setFocus();
    });
}
