#pragma once
// Controls and look-up queries the data forms build by hand, named so that tests can find them.

#include <QString>

class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace platform {
class Query;
}

// A push button that Enter does not press: Enter moves between fields in these forms.
QPushButton *CrearBoton(QWidget *padre, const char *nombre, const QString &texto);
// The four record-navigation buttons (BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo), added to
// fila in that order.
struct TBotonesRegistro
{
    QPushButton *Primero;
    QPushButton *Anterior;
    QPushButton *Siguiente;
    QPushButton *Ultimo;
};
TBotonesRegistro CrearBotonesRegistro(QWidget *padre, QBoxLayout *fila);
// A line edit that takes at most largo characters, the width of its column.
QLineEdit *CrearEdit(QWidget *padre, const char *nombre, int largo);
// A titled group whose controls stand one under the other.
QGroupBox *CrearGrupo(QWidget *padre, const QString &titulo, const char *nombre);
// A read-only query on the main data module's connection (none while DtMod does not exist).
platform::Query *CrearConsultaLectura(QObject *padre, const char *nombre);
