/*
 * Works out the change for a cash payment. CalcularVuelto sets up the dialog, runs it and hands
 * back the amounts; the dialog keeps the amount to collect in m_aCobrar and derives the change
 * from it whenever it is needed. RecibidoCambiado is the centre: typing, a new amount to collect
 * and acceptance go through it, and it refreshes the change and the accept button together.
 */
#include "invoicing/pantalla/frmdlgvuelto.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/importesreglas.h"
#include "vouchers/pantalla/editimporte.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TImporte kMaximoRecibido = TImporte(qint64(9999999999));

QLineEdit *panelImporte(QWidget *padre, const char *nombre)
{
    auto *e = CrearControl<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel *etiquetaDivisa(QWidget *padre, const char *nombre)
{
    auto *l = CrearControl<QLabel>(padre, nombre, QStringLiteral("$"));
    return l;
}

} // namespace

TFrmDlgVuelto::TFrmDlgVuelto(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Calculo de Importe Vuelto"), true)
{
    setObjectName(QStringLiteral("FrmDlgVuelto"));
    setWindowFlags((windowFlags() | Qt::WindowContextHelpButtonHint) & ~Qt::WindowCloseButtonHint
        & ~Qt::WindowSystemMenuHint);
    BitBtnXPAceptar = BtnAceptar;
    BitBtnXPAceptar->setObjectName(QStringLiteral("BitBtnXPAceptar"));
    BitBtnXPAceptar->setDefault(true);
    BitBtnXPAceptar->setEnabled(false);
    // No way out but the received amount.
    BtnCancelar->hide();

    cxCrEdtImpACobrar = panelImporte(this, "cxCrEdtImpACobrar");
    JvCalcEdtImporteRecibido
        = new TEditImporte(this, "JvCalcEdtImporteRecibido", TImporte(), kMaximoRecibido);
    JvCalcEdtImporteRecibido->setToolTip(QStringLiteral(
        "El Importe Recibido debe ser ingresado Manualmente por el Operador Obligatoriamente."));
    cxCrEdtImpVuelto = panelImporte(this, "cxCrEdtImpVuelto");
    cxCrEdtImpVuelto->setStyleSheet(
        QStringLiteral("QLineEdit { background: yellow; font-weight: bold; }"));
    JvLblDivACobrar = etiquetaDivisa(this, "JvLblDivACobrar");
    JvLblDivRecibido = etiquetaDivisa(this, "JvLblDivRecibido");
    JvLblDivVuelto = etiquetaDivisa(this, "JvLblDivVuelto");

    // A line each: caption, currency, amount.
    const struct
    {
        const char *Titulo;
        QWidget *Divisa, *Importe;
    } filas[] = { { "Importe a Cobrar", JvLblDivACobrar, cxCrEdtImpACobrar },
        { "Importe Recibido", JvLblDivRecibido, JvCalcEdtImporteRecibido },
        { "Su Vuelto es", JvLblDivVuelto, cxCrEdtImpVuelto } };
    auto *g = new QGridLayout;
    int r = 0;
    for (const auto &f : filas) {
        g->addWidget(new QLabel(QString::fromUtf8(f.Titulo), this), r, 0);
        g->addWidget(f.Divisa, r, 1);
        g->addWidget(f.Importe, r++, 2);
    }
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(g);
    raiz->addLayout(FilaBotones());
    setEnterAcepta(true);

    connect(
        JvCalcEdtImporteRecibido, &TEditImporte::Tecleado, this, [this] { RecibidoCambiado(); });
    // With nothing set yet the change is zero, so this leaves the accept button enabled until a
    // caller sets the amounts.
    RecibidoCambiado();
}

// ImporteSuperior should be set first, as CalcularVuelto does: the button state is worked out here
// from both.
void TFrmDlgVuelto::FijarImporteACobrar(const TImporte &importe)
{
    m_aCobrar = importe;
    cxCrEdtImpACobrar->setText(TEditImporte::TextoAgrupado(importe));
    RecibidoCambiado();
}

void TFrmDlgVuelto::FijarDivisa(const QString &nombreCorto)
{
    for (QLabel *l : { JvLblDivACobrar, JvLblDivRecibido, JvLblDivVuelto })
        l->setText(nombreCorto);
}

// An invalid entry counts as zero received: with 150 to collect, the change is then -150.
TImporte TFrmDlgVuelto::ImporteRecibido() const
{
    return JvCalcEdtImporteRecibido->EsValido() ? JvCalcEdtImporteRecibido->Valor() : TImporte();
}

void TFrmDlgVuelto::RecibidoCambiado()
{
    const TImporte vuelto = Vuelto();
    cxCrEdtImpVuelto->setText(TEditImporte::TextoAgrupado(vuelto));
    // 1,500 to collect with 2,000 received gives 500 and the button is on; with 1,200 it gives
    // -300, and the button goes off only if ImporteSuperior is set. An exact payment gives zero
    // and passes.
    BitBtnXPAceptar->setEnabled(!(ImporteSuperior && vuelto.EsNegativo()));
}

bool TFrmDlgVuelto::Validar()
{
    // Acceptance takes the same test as the button, on the amount as it stands now.
    RecibidoCambiado();
    return BitBtnXPAceptar->isEnabled();
}

bool TFrmDlgVuelto::TeclaDialogo(QKeyEvent *ev)
{
    // There is no cancel: Esc does nothing.
    if (ev->key() == Qt::Key_Escape)
        return true;
    return TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmDlgVuelto::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    // The focus is set after the base has handled the show event, so that the operator can type
    // the cash at once.
    JvCalcEdtImporteRecibido->setFocus(Qt::OtherFocusReason);
}

TModalResult CalcularVuelto(const QString &divisa, bool importeSuperior, TImporte &importeACobrar,
    TImporte &efectivoRecibido)
{
    // Enter accepts the amount here, so it must not move the focus as Tab.
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmDlgVuelto> dlg(PropietarioDialogo());
    dlg->ImporteSuperior = importeSuperior;
    dlg->FijarImporteACobrar(importeACobrar);
    dlg->FijarDivisa(divisa);
    const TModalResult r = dlg.Ejecutar();
    // If the dialog no longer exists after running, both amounts stay as the caller passed them.
    if (!dlg.get())
        return r;
    const TImporte recibido = dlg->ImporteRecibido();
    // With 1,000 to collect and 600.559 received, both outputs become 600.55; with 1,200 received,
    // the amount stays 1,000 and the cash is 1,200. Vuelto() reads the dialog's own copy of the
    // amount, so overwriting the reference does not disturb it.
    const TImporte recibido2 = importes::TruncarDecimales(2, recibido);
    // A received amount short of the total is a partial payment of what was received.
    importeACobrar
        = dlg->Vuelto().EsNegativo() ? recibido2 : importes::TruncarDecimales(2, importeACobrar);
    efectivoRecibido = recibido2;
    return r;
}
