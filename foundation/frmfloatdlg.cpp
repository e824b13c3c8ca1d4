#include "foundation/frmfloatdlg.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/kznumeros.h"
#include "foundation/kzwindows.h"
#include "foundation/rechazocampo.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QValidator>

namespace {

constexpr double kMaximo = 1e18;
constexpr int kLargoMaximo = 20;
const QString kFormato = QStringLiteral("#,##0.00");

// Digits, grouping points and one decimal comma (and a leading minus when negatives are
// allowed); at most 20 characters besides the grouping points.
class TValidadorReal : public QValidator
{
public:
    TValidadorReal(bool negativos, QObject *parent)
        : QValidator(parent)
        , m_patron(
              QRegularExpression::anchoredPattern(negativos ? QStringLiteral("-?[0-9.]*(,[0-9]*)?")
                                                            : QStringLiteral("[0-9.]*(,[0-9]*)?")))
    { }
    State validate(QString &input, int &) const override
    {
        if (!m_patron.match(input).hasMatch())
            return Invalid;
        if (QString(input).remove(u'.').size() > kLargoMaximo)
            return Invalid;
        return Acceptable;
    }

private:
    QRegularExpression m_patron;
};

// The value as typed for editing: every decimal it has, no grouping.
QString TextoEdicion(double valor)
{
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

} // namespace

TFrmFloatDlg::TFrmFloatDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Float"), true)
{
    setObjectName(QStringLiteral("FrmFloatDlg"));
    JvCalcEdit = CrearControl<QLineEdit>(this, "JvCalcEdit");
    JvCalcEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    JvCalcEdit->installEventFilter(this);
    connect(JvCalcEdit, &QLineEdit::textEdited, this, [this] { m_formateado = false; });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(JvCalcEdit);
    raiz->addLayout(FilaBotones());
    setSinLimite(false);
    // The figure has the keys from the start: digits typed at once must not reach a button.
    JvCalcEdit->setFocus();
}

void TFrmFloatDlg::setSinLimite(bool sinLimite)
{
    m_sinLimite = sinLimite;
    delete JvCalcEdit->validator();
    JvCalcEdit->setValidator(new TValidadorReal(sinLimite, JvCalcEdit));
}

void TFrmFloatDlg::setValor(double valor)
{
    m_valor = valor;
    MostrarValor();
}

void TFrmFloatDlg::MostrarValor()
{
    // The display format while the edit waits without the focus; every decimal while editing.
    m_formateado = !JvCalcEdit->hasFocus();
    if (m_formateado) {
        JvCalcEdit->setText(FormatearNumero(kFormato, m_valor));
    } else {
        JvCalcEdit->setText(TextoEdicion(m_valor));
        JvCalcEdit->selectAll();
    }
}

bool TFrmFloatDlg::LeerValor(double &valor) const
{
    // The formatted text is rounded for the eye; the value behind it is whole.
    if (m_formateado) {
        valor = m_valor;
        return true;
    }
    QString t = JvCalcEdit->text().trimmed();
    if (t.isEmpty()) {
        valor = 0;
        return true;
    }
    // With a decimal comma the points group thousands; without one a point is the decimal mark.
    if (t.contains(u','))
        t.remove(u'.');
    else if (t.count(u'.') == 1)
        t.replace(u'.', u',');
    else
        t.remove(u'.');
    bool ok = false;
    const double v = TextoARealDef(t, 0, &ok);
    if (ok)
        valor = v;
    return ok;
}

bool TFrmFloatDlg::Validar()
{
    double v = 0;
    if (!LeerValor(v))
        return RechazarCampo(
            JvCalcEdit, QStringLiteral("El valor ingresado no es un número válido."));
    if (!m_sinLimite && (v < 0 || v > kMaximo))
        return RechazarCampo(JvCalcEdit, QStringLiteral("El valor debe estar entre 0 y 1E18."));
    return true;
}

bool TFrmFloatDlg::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == JvCalcEdit && (ev->type() == QEvent::FocusOut || ev->type() == QEvent::FocusIn)) {
        const bool r = TFrmDlgBase::eventFilter(obj, ev);
        double v = 0;
        if (LeerValor(v))
            setValor(v);
        return r;
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult PedirValor(const QString &titulo, bool sinLimite, double &valor)
{
    TDialogoTemporal<TFrmFloatDlg> dlg(nullptr);
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Valor") : titulo);
    dlg->setSinLimite(sinLimite);
    dlg->setValor(valor);
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok)
        dlg->LeerValor(valor);
    return r;
}
