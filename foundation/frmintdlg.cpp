/*
 * Asks for a whole number in a dialog and hands it back through a reference. PedirEntero and
 * PedirEnteroLargo differ in the range they pass to pedirEnteroEn, which fills the dialog, runs it
 * and reads the spin edit after OK. The spin edit keeps the last set number, m_valor, beside the
 * text being typed; value() prefers the text and falls back on m_valor when the text is no number
 * in range. Stepping, setRange and setValue write both, while typing changes the text alone.
 */
#include "foundation/frmintdlg.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

// ---- TSpinEdit64 ----------------------------------------------------------------------------

TSpinEdit64::TSpinEdit64(QWidget *parent)
    : QAbstractSpinBox(parent)
    , m_min(std::numeric_limits<qint64>::min())
    , m_max(std::numeric_limits<qint64>::max())
{
    lineEdit()->setText(QStringLiteral("0"));
}

// Leaves valor untouched on failure. Text too large for 64 bits already fails in the conversion,
// before the range test.
bool TSpinEdit64::leer(const QString &texto, qint64 &valor) const
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < m_min || v > m_max)
        return false;
    valor = v;
    return true;
}

qint64 TSpinEdit64::value() const
{
    qint64 v = 0;
    return leer(lineEdit()->text(), v) ? v : m_valor;
}

void TSpinEdit64::setValue(qint64 valor)
{
    // Clamps instead of refusing: with a range of 0 to 100, 250 is stored and shown as 100.
    m_valor = qBound(m_min, valor, m_max);
    lineEdit()->setText(QString::number(m_valor));
}

void TSpinEdit64::setRange(qint64 minimo, qint64 maximo)
{
    m_min = minimo;
    // An inverted range shrinks to its lower end: 10 and 5 give 10 to 10.
    m_max = qMax(minimo, maximo);
    // Pulls the stored number into the new range; text typed since the last setValue is
    // overwritten.
    setValue(m_valor);
}

void TSpinEdit64::stepBy(int pasos)
{
    // Steps from the typed text when it is valid. With a maximum of 10, five steps up from 8 find
    // 8 > 10 - 5 and stop at 10.
    const qint64 actual = value();
    qint64 nuevo = 0;
    // Saturate instead of overflowing at the ends of the range.
    if (pasos > 0)
        nuevo = actual > m_max - pasos ? m_max : actual + pasos;
    else
        nuevo = actual < m_min - pasos ? m_min : actual + pasos;
    setValue(nuevo);
    lineEdit()->selectAll();
}

QValidator::State TSpinEdit64::validate(QString &input, int &) const
{
    const QString t = input.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return QValidator::Intermediate;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return QValidator::Invalid;
    // An out-of-range number may still be on its way to a valid one, so it passes while its sign
    // fits the range: with 10 to 99, 5 is Intermediate and -5 is Invalid.
    if (v > m_max || v < m_min)
        return (v < 0 && m_min < 0) || (v > 0 && m_max > 0) ? QValidator::Intermediate
                                                            : QValidator::Invalid;
    return QValidator::Acceptable;
}

void TSpinEdit64::fixup(QString &input) const
{
    // Returns to the last set number, not to the last valid text: after setValue(5), typing 12 and
    // then a lone minus gives 5.
    input = QString::number(m_valor);
}

QAbstractSpinBox::StepEnabled TSpinEdit64::stepEnabled() const
{
    const qint64 v = value();
    StepEnabled e = StepNone;
    if (v < m_max)
        e |= StepUpEnabled;
    if (v > m_min)
        e |= StepDownEnabled;
    return e;
}

// ---- TFrmIntDlg -----------------------------------------------------------------------------

TFrmIntDlg::TFrmIntDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Titulo"), true)
{
    setObjectName(QStringLiteral("FrmIntDlg"));
    JvSpnEditCant = CrearControl<TSpinEdit64>(this, "JvSpnEditCant");
    JvSpnEditCant->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(JvSpnEditCant);
    raiz->addLayout(FilaBotones());
    setEnterAcepta(true);

    // Brought to the front again and again so that no other window hides it while it waits.
    TimerFront = new QTimer(this);
    TimerFront->setObjectName(QStringLiteral("TimerFront"));
    TimerFront->setInterval(4000);
    connect(TimerFront, &QTimer::timeout, this, [this] { TraerAlFrente(); });
}

void TFrmIntDlg::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    JvSpnEditCant->setFocus();
    JvSpnEditCant->selectAll();
    TimerFront->start();
}

void TFrmIntDlg::hideEvent(QHideEvent *ev)
{
    TimerFront->stop();
    TFrmDlgBase::hideEvent(ev);
}

namespace {

TModalResult pedirEnteroEn(const QString &titulo, qint64 &valor, qint64 minimo, qint64 maximo)
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmIntDlg> dlg(PropietarioDialogo());
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    dlg->JvSpnEditCant->setRange(minimo, maximo);
    dlg->JvSpnEditCant->setValue(valor);
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok)
        valor = dlg->JvSpnEditCant->value();
    return r;
}

} // namespace

TModalResult PedirEntero(const QString &titulo, qint32 &valor)
{
    qint64 v = valor;
    const TModalResult r = pedirEnteroEn(
        titulo, v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    // The cast loses no digits, because value() stays within the 32-bit range passed above.
    if (r == QMessageBox::Ok)
        valor = qint32(v);
    return r;
}

TModalResult PedirEnteroLargo(const QString &titulo, qint64 &valor)
{
    return pedirEnteroEn(
        titulo, valor, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}
