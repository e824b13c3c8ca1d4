#pragma once
// Controls of a form tied to data, both ways.
//
// TEnlaceCampos: a settings form's controls tied to columns of the current row of a dataset. The
// values are read when the form opens and written back only when it is accepted, in one edit of
// each row, so that nothing reaches the row while the form is open: a refresh of the table in
// between (a deposit picked, another form) can neither post half of the changes nor lose them.
//
// TEnlaceRegistro: a master form's controls tied to members of its record, named by the columns
// of the record's column table (foundation/registrocolumnas.h), so that the form shows and takes
// each member as the table stores it.

#include "foundation/registrocolumnas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

class QSpinBox;
class QWidget;

namespace platform {
class Dataset;
}

class TEnlaceCampos
{
public:
    void Casilla(QCheckBox *control, platform::Dataset *ds, const QString &campo);
    // A check box with that caption, named "DBChk" + campo, added to the layout of `padre` and
    // tied to the column; the settings forms list theirs as rows of column and caption.
    QCheckBox *NuevaCasilla(
        QWidget *padre, platform::Dataset *ds, const QString &campo, const QString &leyenda);
    void NuevasCasillas(QWidget *padre, platform::Dataset *ds,
        std::initializer_list<std::pair<const char *, const char *>> filas);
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

namespace enlacecampos {
enum class TControlMiembro { Texto, Importe, Casilla, Lista };
// The member into the control: texts as they are; amounts with the system's decimal comma and at
// least `decimales` decimals, never losing one; lists on the item whose data is the value (0 and
// none are one value), or on an item added for a value the list lacks, so that saving never
// changes it behind the user's back.
void Mostrar(QWidget *control, TControlMiembro tipo, int decimales, const TRefCampo &campo);
// The control into the member: texts trimmed; amounts as typed in the system's format ("." groups
// thousands, "," separates decimals), cut to nine decimals, 0 when empty or not a number; lists
// the current item's data.
void Tomar(const QWidget *control, TControlMiembro tipo, const TRefCampo &campo);
// Stands the list on the item whose data is the value (no value, NULL and 0 are one value), or on
// an item added for a value the list lacks; no signal is sent.
void ElegirValor(QComboBox *cbo, const QVariant &valor);
// An amount as an edit box of the system's format holds it (see Tomar).
TImporte ImporteDeEdicion(const QString &texto);
} // namespace enlacecampos

template <class R> class TEnlaceRegistro
{
public:
    explicit TEnlaceRegistro(std::span<const TColumnaRegistro<R>> columnas)
        : m_columnas(columnas)
    { }

    void Texto(QLineEdit *control, const char *columna)
    {
        agregar(control, enlacecampos::TControlMiembro::Texto, columna);
    }
    void Importe(QLineEdit *control, const char *columna, int decimales)
    {
        agregar(control, enlacecampos::TControlMiembro::Importe, columna, decimales);
    }
    void Casilla(QCheckBox *control, const char *columna)
    {
        agregar(control, enlacecampos::TControlMiembro::Casilla, columna);
    }
    void Lista(QComboBox *control, const char *columna)
    {
        agregar(control, enlacecampos::TControlMiembro::Lista, columna);
    }

    // Every control from the record.
    void Cargar(const R &r) const
    {
        R &registro = const_cast<R &>(r); // the accessors only hand out addresses
        for (const Enlace &e : m_enlaces)
            if (e.control)
                enlacecampos::Mostrar(e.control, e.tipo, e.decimales, e.columna->campo(registro));
    }
    // Every member from its control.
    void Leer(R &r) const
    {
        for (const Enlace &e : m_enlaces)
            if (e.control)
                enlacecampos::Tomar(e.control, e.tipo, e.columna->campo(r));
    }

private:
    struct Enlace
    {
        QPointer<QWidget> control;
        enlacecampos::TControlMiembro tipo;
        const TColumnaRegistro<R> *columna;
        int decimales;
    };
    void agregar(QWidget *control, enlacecampos::TControlMiembro tipo, const char *columna,
        int decimales = 0)
    {
        const TColumnaRegistro<R> *c = BuscarColumna(m_columnas, columna);
        if (!c)
            throw std::invalid_argument(std::string("Columna desconocida: ") + columna);
        m_enlaces.push_back({ control, tipo, c, decimales });
    }

    std::span<const TColumnaRegistro<R>> m_columnas;
    std::vector<Enlace> m_enlaces;
};
