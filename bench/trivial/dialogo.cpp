// The reference of the start-up benchmark: the smallest Qt program that paints a dialog like the
// log-in (labels, two fields, two buttons), linked with Qt Widgets only. Prints the mark of its
// first painting and ends.

#include "app/marcainicio.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog d;
    d.setObjectName(QStringLiteral("Dialogo"));
    d.setWindowTitle(QStringLiteral("Conexión"));
    auto *form = new QFormLayout(&d);
    form->addRow(QStringLiteral("Usuario"), new QLineEdit(&d));
    auto *clave = new QLineEdit(&d);
    clave->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Contraseña"), clave);
    auto *botones = new QHBoxLayout;
    botones->addWidget(new QPushButton(QStringLiteral("&Aceptar"), &d));
    botones->addWidget(new QPushButton(QStringLiteral("&Cancelar"), &d));
    form->addRow(botones);
    TMarcaInicio marca(QStringLiteral("Dialogo"), [] { QCoreApplication::quit(); });
    app.installEventFilter(&marca);
    d.show();
    return app.exec();
}
