#pragma once
// The layout of a maintenance form written as data: rows of a caption and its control, in one or
// more columns of such pairs, optionally inside titled groups. A form lists its rows once,
//
//     DisponerFilas(Panel, { { "Código :", DBEditCodigo }, { "Descripción :", DBEditDesc },
//                            TFilaForm::Nota(QStringLiteral("@CS = Código de Sucursal")) });
//
// instead of building each label and placing each widget by hand. A caption with "&" gives its
// control the shortcut.

#include <QList>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

class TFilaForm
{
public:
    // A caption and its control; an empty caption leaves the caption's cell empty.
    TFilaForm(const char *titulo, QWidget *control);
    TFilaForm(const QString &titulo, QWidget *control);
    // A caption the form keeps (to hide or rename it later) and its control.
    TFilaForm(QLabel *titulo, QWidget *control);
    // Several controls side by side after the caption; the first takes the spare width.
    TFilaForm(const char *titulo, std::initializer_list<QWidget *> controles);
    // A control across the whole line (all columns).
    static TFilaForm Ancho(QWidget *control);
    // A line of plain text across the whole line.
    static TFilaForm Nota(const QString &texto);

private:
    friend QGridLayout *DisponerFilas(QWidget *, const QList<TFilaForm> &, int);
    TFilaForm() = default;

    QString m_titulo;
    QLabel *m_etiqueta = nullptr;
    QList<QWidget *> m_controles;
    bool m_ancho = false;
    bool m_nota = false;
};

// Lays the rows out on `panel` (which must have no layout yet) in `columnas` pairs of caption and
// control per line, left to right and then down; the control columns take the spare width.
QGridLayout *DisponerFilas(QWidget *panel, const QList<TFilaForm> &filas, int columnas = 1);
// A titled group (named `nombre`, for tests) holding the rows, laid out as above.
QGroupBox *GrupoFilas(QWidget *padre, const char *nombre, const QString &titulo,
    const QList<TFilaForm> &filas, int columnas = 1);
