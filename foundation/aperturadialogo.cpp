/*
 * Prepares a hand-built dialog; the returned layout is already installed on it and belongs to it.
 */
#include "foundation/aperturadialogo.h"

#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout *AbrirDialogo(QWidget *dialogo, const char *nombre, const QString &titulo)
{
    dialogo->setObjectName(QString::fromLatin1(nombre));
    if (!titulo.isEmpty())
        dialogo->setWindowTitle(titulo);
    return new QVBoxLayout(dialogo);
}
