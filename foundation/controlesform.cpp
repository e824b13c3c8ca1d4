/*
 * Small factories that give hand-built forms their controls, each with a parent and an object
 * name. The button functions all go through CrearBoton, so a change there reaches rows, panels and
 * record buttons alike. Widgets belong to the parent passed in, while layouts are left for the
 * caller to place.
 */
#include "foundation/controlesform.h"

#include "foundation/aspecto.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *CrearBoton(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would press
    // it.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *CrearFilaBotones(
    QWidget *padre, std::initializer_list<TBotonFila> botones, bool alDerecha)
{
    // The row has no parent yet, so the caller must add it to a layout or set it on a widget.
    auto *fila = new QHBoxLayout;
    if (alDerecha)
        fila->addStretch(1);
    for (const TBotonFila &b : botones) {
        b.Destino = CrearBoton(padre, b.Nombre, b.Texto);
        fila->addWidget(b.Destino);
    }
    if (!alDerecha)
        fila->addStretch(1);
    return fila;
}

QWidget *CrearPanelBotones(
    QWidget *padre, const char *nombre, std::initializer_list<TBotonFila> botones)
{
    auto *panel = new QWidget(padre);
    panel->setObjectName(QLatin1String(nombre));
    QHBoxLayout *fila = CrearFilaBotones(panel, botones);
    // Without its own margins the panel lines up with its neighbours in the outer layout.
    fila->setContentsMargins(0, 0, 0, 0);
    panel->setLayout(fila);
    return panel;
}

TBotonesRegistro CrearBotonesRegistro(QWidget *padre, QBoxLayout *fila)
{
    auto crear = [&](const char *nombre, const char *texto, TBotonRegistro cual) {
        QPushButton *b = CrearBoton(padre, nombre, QLatin1String(texto));
        PrepararBotonRegistro(b, cual);
        fila->addWidget(b);
        return b;
    };
    // Braced initialization runs left to right, so the buttons are created, and added to the row,
    // from first to last.
    return { crear("BtnPrimero", "|<", TBotonRegistro::Primero),
        crear("BtnAnterior", "<", TBotonRegistro::Anterior),
        crear("BtnSiguiente", ">", TBotonRegistro::Siguiente),
        crear("BtnUltimo", ">|", TBotonRegistro::Ultimo) };
}

QLineEdit *CrearEdit(QWidget *padre, const char *nombre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setMaxLength(largo);
    return e;
}

QGroupBox *CrearGrupo(QWidget *padre, const QString &titulo, const char *nombre)
{
    auto *g = new QGroupBox(titulo, padre);
    g->setObjectName(QLatin1String(nombre));
    // Given the group as parent, the layout installs itself there; callers reach it through
    // g->layout().
    new QVBoxLayout(g);
    return g;
}

platform::Query *CrearConsultaLectura(QObject *padre, const char *nombre)
{
    platform::Query *q = CrearConsultaDtMod(padre, nombre);
    q->setReadOnly(true);
    return q;
}
