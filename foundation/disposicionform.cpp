/*
 * Form rows written as data become cells of one grid. The constructors and factories only record
 * what a row holds; DisponerFilas then walks the list with a line counter and a pair counter,
 * makes the labels that are still wanting and places the widgets. GrupoFilas does the same inside
 * a titled box.
 */
#include "foundation/disposicionform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

TFilaForm::TFilaForm(const char *titulo, QWidget *control)
    : TFilaForm(QString::fromUtf8(titulo), control)
{ }

TFilaForm::TFilaForm(const QString &titulo, QWidget *control)
    : m_titulo(titulo)
    , m_controles { control }
{ }

TFilaForm::TFilaForm(QLabel *titulo, QWidget *control)
    : m_etiqueta(titulo)
    , m_controles { control }
{ }

TFilaForm::TFilaForm(const char *titulo, std::initializer_list<QWidget *> controles)
    : m_titulo(QString::fromUtf8(titulo))
    , m_controles(controles)
{ }

TFilaForm TFilaForm::Ancho(QWidget *control)
{
    TFilaForm f;
    f.m_controles = { control };
    f.m_ancho = true;
    return f;
}

TFilaForm TFilaForm::Nota(const QString &texto)
{
    TFilaForm f;
    f.m_titulo = texto;
    f.m_ancho = true;
    f.m_nota = true;
    return f;
}

QGridLayout *DisponerFilas(QWidget *panel, const QList<TFilaForm> &filas, int columnas)
{
    // With 0 columns the test that ends a line would never be met, as par is already 1 there.
    columnas = qMax(1, columnas);
    auto *g = new QGridLayout(panel);
    int linea = 0;
    int par = 0; // pair of columns the next row takes on this line
    for (const TFilaForm &f : filas) {
        if (f.m_ancho) {
            if (par > 0)
                ++linea;
            // A note has no controls, so m_nota is tested before constFirst.
            QWidget *w = f.m_nota ? new QLabel(f.m_titulo, panel) : f.m_controles.constFirst();
            g->addWidget(w, linea++, 0, 1, 2 * columnas);
            par = 0;
            continue;
        }
        QLabel *etiqueta = f.m_etiqueta;
        if (!etiqueta && !f.m_titulo.isEmpty())
            etiqueta = new QLabel(f.m_titulo, panel);
        if (etiqueta) {
            // The buddy receives the focus from the caption's shortcut, so a row that is not a
            // note needs at least one control.
            etiqueta->setBuddy(f.m_controles.constFirst());
            // Pair par owns grid columns 2 * par and 2 * par + 1: the second pair uses 2 and 3.
            g->addWidget(etiqueta, linea, 2 * par);
        }
        if (f.m_controles.size() == 1) {
            g->addWidget(f.m_controles.constFirst(), linea, 2 * par + 1);
        } else {
            auto *h = new QHBoxLayout;
            for (QWidget *w : f.m_controles)
                h->addWidget(w, w == f.m_controles.constFirst() ? 1 : 0);
            g->addLayout(h, linea, 2 * par + 1);
        }
        if (++par == columnas) {
            par = 0;
            ++linea;
        }
    }
    for (int c = 0; c < columnas; ++c)
        g->setColumnStretch(2 * c + 1, 1);
    return g;
}

QGroupBox *GrupoFilas(QWidget *padre, const char *nombre, const QString &titulo,
    const QList<TFilaForm> &filas, int columnas)
{
    auto *grupo = new QGroupBox(titulo, padre);
    grupo->setObjectName(QLatin1String(nombre));
    DisponerFilas(grupo, filas, columnas);
    return grupo;
}
