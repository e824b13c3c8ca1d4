/*
 * Asks for one line of text, with an optional length limit and an option that forbids a blank
 * answer. PedirLinea and PedirLineaLargo both go through pedirLinea, which sets the limit, the
 * obligatory flag and the starting text before it runs the dialog. Validar then refuses an
 * incomplete text when Obl is set.
 */
#include "foundation/frmlinea.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzwindows.h"
#include "foundation/rechazocampo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Width of the form as designed, and the margin between the form's edge and the edit's.
constexpr int kAnchoDiseno = 560;
constexpr int kMargenEdit = 35;

} // namespace

TFrmLinea::TFrmLinea(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Titulo"), true)
{
    setObjectName(QStringLiteral("FrmLinea"));
    EditLinea = CrearControl<QLineEdit>(this, "EditLinea");
    EditLinea->setMaxLength(100);
    EditLinea->setMinimumWidth(0);

    auto *raiz = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    fila->addWidget(EditLinea);
    fila->addStretch(1);
    raiz->addLayout(fila);
    raiz->addLayout(FilaBotones());
    // The buttons must not keep the narrow forms from their width.
    for (QPushButton *b : { BtnAceptar, BtnCancelar })
        b->setMinimumWidth(0);
    EditLinea->setFixedWidth(kAnchoDiseno - kMargenEdit);
    setFixedWidth(kAnchoDiseno);
    setEnterAcepta(true);
}

void TFrmLinea::setObligatorio(bool obligatorio)
{
    // The accept button takes the place of the hidden cancel button; Esc still cancels.
    Obl = obligatorio;
    BtnCancelar->setVisible(!obligatorio);
}

void TFrmLinea::setLargoMaximo(int largo)
{
    // Zero or less keeps the 100 characters and the full width set in the constructor.
    if (largo <= 0)
        return;
    EditLinea->setMaxLength(largo);
    // From 69 characters on, the form keeps its designed 560 pixels; only the text limit changes.
    if (largo >= 69)
        return;
    // Eight pixels per character with a floor of 220: 27 would give 216 and takes 220, 28 gives
    // 224. A limit of 40 makes a form of 320 and an edit of 285.
    const int ancho = largo <= 27 ? 220 : largo * 8;
    EditLinea->setFixedWidth(ancho - kMargenEdit);
    setFixedWidth(ancho);
}

bool TFrmLinea::Validar()
{
    return !Obl || CampoCompleto(EditLinea, QStringLiteral("El texto ingresado es Incorrecto."));
}

namespace {

TModalResult pedirLinea(
    QWidget *owner, const QString &titulo, QString &texto, int largo, bool obligatorio)
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmLinea> dlg(owner);
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    dlg->setLargoMaximo(largo);
    dlg->setObligatorio(obligatorio);
    // QLineEdit cuts a starting text longer than the limit: with a limit of 10, a text of 12
    // characters loses its last two.
    dlg->EditLinea->setText(texto);
    dlg->EditLinea->selectAll();
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok)
        texto = dlg->EditLinea->text();
    return r;
}

} // namespace

TModalResult PedirLineaLargo(
    const QString &titulo, QString &texto, quint8 largoMaximo, bool obligatorio)
{
    return pedirLinea(PropietarioDialogo(), titulo, texto, largoMaximo, obligatorio);
}

TModalResult PedirLinea(const QString &titulo, QString &texto, bool obligatorio)
{
    // The 0 leaves the default limit in force, and the dialog runs without an owner.
    return pedirLinea(nullptr, titulo, texto, 0, obligatorio);
}
