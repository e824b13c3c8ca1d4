#pragma once
// Controls and look-up queries the data forms build by hand, named so that tests can find them.

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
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
// One button of a row: where the form keeps it, its object name and its caption.
struct TBotonFila
{
    QPushButton *&Destino;
    const char *Nombre;
    QString Texto;
};
// A row of CrearBoton buttons in the given order, packed to the left (alDerecha: to the right).
QHBoxLayout *CrearFilaBotones(
    QWidget *padre, std::initializer_list<TBotonFila> botones, bool alDerecha = false);
// The same row on a named panel of its own, without margins, so that a mode can hide it whole.
QWidget *CrearPanelBotones(
    QWidget *padre, const char *nombre, std::initializer_list<TBotonFila> botones);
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
