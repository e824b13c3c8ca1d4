/*
 * Moves values between form controls and data in two separate ways. TEnlaceCampos keeps a list of
 * links from a control to a dataset field: Cargar fills the controls from the current row,
 * Modificado compares both sides and Grabar writes back the links that differ. For this,
 * valorCampo and valorControl bring field and control to comparable values. Grabar passes over a
 * control without a usable value, so Validar has to run before it for a bad decimal to be noticed.
 * The enlacecampos functions keep no links: they show and take one record member at a time through
 * a TRefCampo.
 */
#include "foundation/enlacecampos.h"

#include "foundation/decimaltexto.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "platform/db/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

bool filaActual(const platform::Dataset *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

// Compares as text the item's data or, when it has none, its caption: an item with data 3 matches
// a field that reads "3". NULL and unlisted values give -1, which leaves the combo with nothing
// selected.
int indiceLista(const QComboBox *c, const QVariant &valor)
{
    if (valor.isNull())
        return -1;
    const QString buscado = valor.toString();
    for (int i = 0; i < c->count(); ++i) {
        const QVariant dato = c->itemData(i);
        const QString texto = dato.isValid() ? dato.toString() : c->itemText(i);
        if (texto == buscado)
            return i;
    }
    return -1;
}

} // namespace

// The static casts elsewhere rely on the public methods pairing each Tipo with its own control
// class. Links keep the order in which they were added, and Validar and Grabar go through them in
// that order.
void TEnlaceCampos::agregar(
    QWidget *control, Tipo tipo, platform::Dataset *ds, const QString &campo)
{
    Enlace e;
    e.control = control;
    e.tipo = tipo;
    e.ds = ds;
    e.campo = campo;
    m_enlaces.push_back(e);
}

void TEnlaceCampos::Casilla(QCheckBox *control, platform::Dataset *ds, const QString &campo)
{
    agregar(control, Tipo::Casilla, ds, campo);
}

QCheckBox *TEnlaceCampos::NuevaCasilla(
    QWidget *padre, platform::Dataset *ds, const QString &campo, const QString &leyenda)
{
    auto *c = new QCheckBox(leyenda, padre);
    c->setObjectName(QStringLiteral("DBChk") + campo);
    Casilla(c, ds, campo);
    // The parent must already have a layout, as it is used without a check.
    padre->layout()->addWidget(c);
    return c;
}

void TEnlaceCampos::NuevasCasillas(QWidget *padre, platform::Dataset *ds,
    std::initializer_list<std::pair<const char *, const char *>> filas)
{
    for (const auto &[campo, leyenda] : filas)
        NuevaCasilla(padre, ds, QString::fromUtf8(campo), QString::fromUtf8(leyenda));
}

void TEnlaceCampos::Entero(QSpinBox *control, platform::Dataset *ds, const QString &campo)
{
    agregar(control, Tipo::Entero, ds, campo);
}

void TEnlaceCampos::Texto(QLineEdit *control, platform::Dataset *ds, const QString &campo)
{
    agregar(control, Tipo::Texto, ds, campo);
}

void TEnlaceCampos::Lista(QComboBox *control, platform::Dataset *ds, const QString &campo)
{
    agregar(control, Tipo::Lista, ds, campo);
}

void TEnlaceCampos::Decimal(QLineEdit *control, platform::Dataset *ds, const QString &campo,
    int enteros, int decimales, const QString &etiqueta)
{
    agregar(control, Tipo::Decimal, ds, campo);
    // The link just appended is the last one. Its limits serve valorControl, its label the message
    // of Validar.
    m_enlaces.back().enteros = enteros;
    m_enlaces.back().decimales = decimales;
    m_enlaces.back().etiqueta = etiqueta;
}

QVariant TEnlaceCampos::valorCampo(const Enlace &e)
{
    const platform::Field &f = e.ds->fieldByName(e.campo);
    switch (e.tipo) {
    case Tipo::Casilla:
        return f.asBoolean();
    case Tipo::Entero:
        return f.asInteger();
    case Tipo::Texto:
        return f.asString();
    case Tipo::Lista:
        // NULL stays a null QVariant instead of becoming empty text, so that Cargar selects
        // nothing and distinto can tell it from an empty item.
        return f.isNull() ? QVariant() : QVariant(f.asString());
    case Tipo::Decimal:
        // Passing through TImporte gives the text the same form that valorControl produces, as
        // distinto compares the two as strings.
        return ImporteCampo(f).toString();
    }
    return {};
}

// False means there is nothing usable to write: a null control, a list without a selection, or a
// decimal that does not parse, is negative or exceeds its limits. The output value is then left
// untouched.
bool TEnlaceCampos::valorControl(const Enlace &e, QVariant &valor)
{
    if (!e.control)
        return false;
    switch (e.tipo) {
    case Tipo::Casilla:
        valor = static_cast<QCheckBox *>(e.control.data())->isChecked();
        return true;
    case Tipo::Entero:
        valor = qint64(static_cast<QSpinBox *>(e.control.data())->value());
        return true;
    case Tipo::Texto:
        valor = static_cast<QLineEdit *>(e.control.data())->text();
        return true;
    case Tipo::Lista: {
        auto *c = static_cast<QComboBox *>(e.control.data());
        if (c->currentIndex() < 0)
            return false;
        const QVariant dato = c->currentData();
        valor = dato.isValid() ? dato.toString() : c->currentText();
        return true;
    }
    case Tipo::Decimal: {
        const std::optional<TImporte> v
            = TImporte::ParseUsuario(static_cast<QLineEdit *>(e.control.data())->text());
        if (!v || v->EsNegativo() || !v->CabeEn(e.enteros, e.decimales))
            return false;
        valor = v->toString();
        return true;
    }
    }
    return false;
}

// A control without a usable value counts as unchanged, so Modificado does not report it and
// Grabar leaves its field alone.
bool TEnlaceCampos::distinto(const Enlace &e)
{
    QVariant v;
    if (!valorControl(e, v))
        return false;
    const QVariant actual = valorCampo(e);
    if (e.tipo == Tipo::Casilla)
        return v.toBool() != actual.toBool();
    if (e.tipo == Tipo::Entero)
        return v.toLongLong() != actual.toLongLong();
    // A NULL list field differs from whatever item is chosen, even one with empty text, which a
    // comparison of strings alone would take as equal.
    return actual.isNull() || v.toString() != actual.toString();
}

void TEnlaceCampos::Cargar()
{
    for (const Enlace &e : m_enlaces) {
        if (!e.control || !filaActual(e.ds))
            continue;
        const QVariant v = valorCampo(e);
        switch (e.tipo) {
        case Tipo::Casilla:
            static_cast<QCheckBox *>(e.control.data())->setChecked(v.toBool());
            break;
        case Tipo::Entero:
            // The spin box clamps to its range, which must therefore cover the column's values:
            // 150 in a box limited to 99 would show 99 and count as modified.
            static_cast<QSpinBox *>(e.control.data())->setValue(int(v.toLongLong()));
            break;
        case Tipo::Texto:
            static_cast<QLineEdit *>(e.control.data())->setText(v.toString());
            break;
        case Tipo::Lista: {
            auto *c = static_cast<QComboBox *>(e.control.data());
            c->setCurrentIndex(indiceLista(c, v));
            break;
        }
        case Tipo::Decimal:
            static_cast<QLineEdit *>(e.control.data())
                ->setText(TImporte::DesdeTexto(v.toString()).toStringSistema(2));
            break;
        }
    }
}

bool TEnlaceCampos::Validar() const
{
    for (const Enlace &e : m_enlaces) {
        // A disabled edit is not checked, since the user could not correct it.
        if (e.tipo != Tipo::Decimal || !e.control || !e.control->isEnabled())
            continue;
        QVariant v;
        if (valorControl(e, v))
            continue;
        MsjInformacion(QStringLiteral("El valor de \"%1\" no es válido: escriba un número no "
                                      "negativo con hasta %2 decimales.")
                           .arg(e.etiqueta)
                           .arg(e.decimales));
        // Stops at the first bad value and puts the cursor there, so one message is shown per
        // attempt.
        e.control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TEnlaceCampos::Modificado(const platform::Dataset *ds) const
{
    if (!filaActual(ds))
        return false;
    for (const Enlace &e : m_enlaces)
        if (e.ds == ds && distinto(e))
            return true;
    return false;
}

void TEnlaceCampos::Grabar(platform::Dataset *ds) const
{
    if (!filaActual(ds))
        return;
    // The row is put in edit mode and posted even when no link differs; Modificado tells
    // beforehand whether there is something to save.
    ds->edit();
    try {
        for (const Enlace &e : m_enlaces) {
            if (e.ds != ds || !distinto(e))
                continue;
            QVariant v;
            // The result can be ignored: distinto has just obtained a value from this same
            // control.
            valorControl(e, v);
            platform::Field &f = ds->fieldByName(e.campo);
            if (e.tipo == Tipo::Decimal)
                f.setAsDecimal(v.toString());
            else
                f.setValue(v);
        }
        ds->post();
    } catch (...) {
        // A failed write or post must not leave the row half edited. The original error still
        // reaches the caller.
        if (ds->isEditing())
            ds->cancel();
        throw;
    }
}

// ---- Record members ------------------------------------------------------------------------

namespace enlacecampos {

namespace {

// The value a list item stands for: no value, NULL and 0 are all "none".
QString claveLista(const QVariant &x)
{
    // Trimming comes first, so " 0 " is also none, while "00" stays a value of its own.
    const QString t = x.isNull() ? QString() : x.toString().trimmed();
    return t == QLatin1String("0") ? QString() : t;
}

QVariant valorLista(const TRefCampo &campo)
{
    // A null character becomes empty text, which claveLista takes as none. Members that are
    // neither character nor text are read as whole numbers.
    if (auto *c = std::get_if<QChar *>(&campo))
        return (*c)->isNull() ? QString() : QString(**c);
    if (auto *t = std::get_if<QString *>(&campo))
        return **t;
    return registrocolumnas::Entero(campo);
}

} // namespace

void ElegirValor(QComboBox *cbo, const QVariant &valor)
{
    // Handlers connected to the combo must not take this selection for a choice made by the user.
    const QSignalBlocker bloqueo(cbo);
    const QString v = claveLista(valor);
    for (int i = 0; i < cbo->count(); ++i)
        if (claveLista(cbo->itemData(i)) == v) {
            cbo->setCurrentIndex(i);
            return;
        }
    // An unlisted value gets an item of its own: 7 is added with caption "7" and data 7, so Tomar
    // gives back the same value instead of another item's.
    cbo->addItem(v, valor);
    cbo->setCurrentIndex(cbo->count() - 1);
}

TImporte ImporteDeEdicion(const QString &texto)
{
    QString t = texto.trimmed();
    // Dots are dropped as thousands separators before the comma becomes the decimal point; in the
    // other order the new point would be lost. "1.234,5" gives "1234.5", and "12.50" gives "1250".
    t.remove(u'.').replace(u',', u'.');
    // Text that cannot be parsed gives a default TImporte, with no sign of it to the caller.
    return TImporte::Parse(CortarDecimal(t, TImporte::Escala)).value_or(TImporte());
}

// The type must fit both the control's class and the member held: the casts are unchecked, and
// std::get throws on another alternative. Only Importe uses the number of decimals.
void Mostrar(QWidget *control, TControlMiembro tipo, int decimales, const TRefCampo &campo)
{
    switch (tipo) {
    case TControlMiembro::Texto:
        static_cast<QLineEdit *>(control)->setText(*std::get<QString *>(campo));
        break;
    case TControlMiembro::Importe:
        static_cast<QLineEdit *>(control)->setText(
            std::get<TImporte *>(campo)->toStringSistema(decimales));
        break;
    case TControlMiembro::Casilla:
        static_cast<QCheckBox *>(control)->setChecked(*std::get<bool *>(campo));
        break;
    case TControlMiembro::Lista:
        ElegirValor(static_cast<QComboBox *>(control), valorLista(campo));
        break;
    }
}

void Tomar(const QWidget *control, TControlMiembro tipo, const TRefCampo &campo)
{
    switch (tipo) {
    case TControlMiembro::Texto:
        *std::get<QString *>(campo) = static_cast<const QLineEdit *>(control)->text().trimmed();
        break;
    case TControlMiembro::Importe:
        *std::get<TImporte *>(campo)
            = ImporteDeEdicion(static_cast<const QLineEdit *>(control)->text());
        break;
    case TControlMiembro::Casilla:
        *std::get<bool *>(campo) = static_cast<const QCheckBox *>(control)->isChecked();
        break;
    case TControlMiembro::Lista: {
        // Without a selection the data is invalid, and the member becomes a null character, empty
        // text or 0.
        const QVariant dato = static_cast<const QComboBox *>(control)->currentData();
        if (auto *c = std::get_if<QChar *>(&campo)) {
            // Only the first character is kept: "AB" is stored as "A".
            const QString t = dato.toString();
            **c = t.isEmpty() ? QChar() : t.at(0);
        } else if (auto *t = std::get_if<QString *>(&campo)) {
            **t = dato.toString();
        } else {
            registrocolumnas::FijarEntero(campo, dato.toLongLong());
        }
        break;
    }
    }
}

} // namespace enlacecampos
