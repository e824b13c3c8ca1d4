#pragma once
// Controls of a settings form tied to columns of the current row of a dataset. The values are
// read when the form opens and written back only when it is accepted, in one edit of each row,
// so that nothing reaches the row while the form is open: a refresh of the table in between
// (a deposit picked, another form) can neither post half of the changes nor lose them.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace platform {
class Dataset;
}

class TEnlaceCampos
{
public:
    void Casilla(QCheckBox *control, platform::Dataset *ds, const QString &campo);
    void Entero(QSpinBox *control, platform::Dataset *ds, const QString &campo);
    void Texto(QLineEdit *control, platform::Dataset *ds, const QString &campo);
    // The item whose data (or, for items without data, whose text) equals the value; a value
    // that is not in the list leaves no item chosen and is never overwritten.
    void Lista(QComboBox *control, platform::Dataset *ds, const QString &campo);
    // A decimal number typed in the system's format, never negative, with at most `enteros`
    // integer digits and `decimales` decimals; `etiqueta` names it in the message.
    void Decimal(QLineEdit *control, platform::Dataset *ds, const QString &campo, int enteros,
        int decimales, const QString &etiqueta);

    // Every control from its row (rows without a current record leave the controls alone).
    void Cargar();
    // Refuses the first decimal box that holds no valid number: message and focus; false then.
    bool Validar() const;
    // Some control of the row holds a value other than the row's.
    bool Modificado(const platform::Dataset *ds) const;
    // Writes the changed values into the row and posts it. On failure the edit is cancelled and
    // the error thrown (platform::DatabaseError).
    void Grabar(platform::Dataset *ds) const;

private:
    enum class Tipo { Casilla, Entero, Texto, Lista, Decimal };
    struct Enlace
    {
        QPointer<QWidget> control;
        Tipo tipo;
        platform::Dataset *ds;
        QString campo;
        int enteros = 0;
        int decimales = 0;
        QString etiqueta;
    };
    void agregar(QWidget *control, Tipo tipo, platform::Dataset *ds, const QString &campo);
    static bool valorControl(const Enlace &e, QVariant &valor);
    static QVariant valorCampo(const Enlace &e);
    static bool distinto(const Enlace &e);

    std::vector<Enlace> m_enlaces;
};
