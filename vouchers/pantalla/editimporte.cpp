/*
 * A line edit for amounts that shows grouped text with two decimals when idle and a plain number
 * while it has the focus. Typing passes the validator, then Interpretar updates the value and its
 * validity and Tecleado is emitted. Losing the focus in a visible window puts back a valid value,
 * shows it grouped and emits Salida. m_valor holds the last accepted amount and m_alEntrar the one
 * to return to.
 */
#include "vouchers/pantalla/editimporte.h"

#include "foundation/kzredondeo.h"
#include "foundation/mensajes.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Ten characters typed at most (the grouped display is set, not typed); a sign only where the
// edit takes negative values.
class ValidadorImporte : public QValidator
{
public:
    ValidadorImporte(bool conSigno, QObject *padre)
        : QValidator(padre)
        , m_forma(conSigno ? QStringLiteral("\\A-?[0-9]*[.,]?[0-9]*\\z")
                           : QStringLiteral("\\A[0-9]*[.,]?[0-9]*\\z"))
    { }
    // Invalid, rather than Intermediate, makes the edit refuse the key at once. The limits are
    // tested later, in Interpretar.
    State validate(QString &texto, int &) const override
    {
        return texto.size() <= 10 && m_forma.match(texto).hasMatch() ? Acceptable : Invalid;
    }

private:
    QRegularExpression m_forma;
};

} // namespace

TEditImporte::TEditImporte(
    QWidget *padre, const char *nombre, const TImporte &minimo, const TImporte &maximo)
    : QLineEdit(padre)
    , m_minimo(minimo)
    , m_maximo(maximo)
{
    setObjectName(QString::fromLatin1(nombre));
    setAlignment(Qt::AlignRight);
    setValidator(new ValidadorImporte(minimo < TImporte(), this));
    // textEdited fires for the user's typing only, so the setText calls of this class are not
    // parsed again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &texto) {
        Interpretar(texto);
        emit Tecleado();
    });
    Mostrar();
}

void TEditImporte::FijarValor(const TImporte &valor)
{
    m_valor = valor;
    m_alEntrar = valor;
    m_valido = true;
    if (hasFocus())
        setText(valor.toStringSistema(0));
    else
        Mostrar();
}

// For -1234567.5 the sign is set aside, leaving 1234567.50; separators go in from the right at
// positions 4 and 1, and with point and comma it reads -1.234.567,50.
QString TEditImporte::TextoAgrupado(const TImporte &valor)
{
    QString t = valor.toString(2, TModoRedondeo::MitadAlejandoseDeCero);
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype punto = t.indexOf(u'.');
    QString entero = t.left(punto);
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, SeparadorMilesSistema);
    return (negativo ? QStringLiteral("-") : QString()) + entero + SeparadorDecimalSistema
        + t.mid(punto + 1);
}

bool TEditImporte::Comprobar()
{
    if (m_valido)
        return true;
    AvisarLimites();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TEditImporte::AvisarLimites()
{
    MsjInformacion(QStringLiteral("El valor debe ser un número entre %1 y %2.")
                       .arg(TextoAgrupado(m_minimo), TextoAgrupado(m_maximo)));
}

// Empty text or a lone minus is taken as zero without parsing. A refused text leaves m_valor at
// the last accepted amount and only clears m_valido.
void TEditImporte::Interpretar(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("-")) {
        m_valor = TImporte();
        m_valido = true;
        return;
    }
    const auto v = TImporte::ParseUsuario(t);
    m_valido = v && *v >= m_minimo && *v <= m_maximo;
    if (m_valido)
        m_valor = *v;
}

void TEditImporte::Mostrar()
{
    if (m_valido)
        setText(TextoAgrupado(m_valor));
}

void TEditImporte::focusInEvent(QFocusEvent *ev)
{
    m_alEntrar = m_valor;
    if (m_valido)
        setText(m_valor.toStringSistema(0));
    QLineEdit::focusInEvent(ev);
    selectAll();
}

void TEditImporte::focusOutEvent(QFocusEvent *ev)
{
    QLineEdit::focusOutEvent(ev);
    // Opening a popup or switching windows does not count as leaving the field: the plain text
    // stays and no message interrupts.
    if (ev->reason() == Qt::PopupFocusReason || ev->reason() == Qt::ActiveWindowFocusReason)
        return;
    // A value out of its limits is not kept: the user is told and the value it had on entry
    // returns.
    const bool visible = window()->isVisible();
    if (!m_valido && visible) {
        AvisarLimites();
        m_valor = m_alEntrar;
        m_valido = true;
    }
    Mostrar();
    if (visible)
        emit Salida();
}
