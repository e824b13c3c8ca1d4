/*
 * Asks for a point of sale and a voucher number and returns them as texts. DesdeLista decides how
 * the point of sale is entered: picked from the stored ones, with its id kept as item data, or
 * typed as digits. PedirSucursalYNumero presets the controls from its arguments, runs the dialog
 * and writes them back after an OK. Validar keeps the dialog from accepting an empty field.
 */
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmComprobantesSucursalYNumero::TFrmComprobantesSucursalYNumero(QWidget *owner, bool desdeLista)
    : TFrmDlgBase(owner, QStringLiteral("Comprobante"), false)
    , DesdeLista(desdeLista)
{
    setObjectName(QStringLiteral("FrmComprobantesSucursalYNumero"));
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    // The pattern also matches an empty text, so the validator limits the characters while Validar
    // deals with missing values. Both edits can share it, and the dialog owns it.
    const auto *digitos
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    CmbPtoVta = CrearControl<QComboBox>(this, "CmbPtoVta");
    CmbPtoVta->setEditable(!desdeLista);
    // A combo box has a line edit only while it is editable; in list mode lineEdit() would be
    // null.
    if (!desdeLista) {
        CmbPtoVta->lineEdit()->setMaxLength(4);
        CmbPtoVta->lineEdit()->setValidator(digitos);
    }
    EdtNro = CrearEdit(this, "EdtNro", 20);
    EdtNro->setAlignment(Qt::AlignRight);
    EdtNro->setValidator(digitos);
    h->addWidget(new QLabel(QStringLiteral("Pto.Vta.:"), this));
    h->addWidget(CmbPtoVta);
    h->addWidget(new QLabel(QStringLiteral("-"), this));
    h->addWidget(new QLabel(QStringLiteral("Número :"), this));
    h->addWidget(EdtNro, 1);
    v->addLayout(h);
    v->addLayout(FilaBotones());

    if (desdeLista) {
        auto q = LeerDtMod({ QStringLiteral("SELECT Id_PtoVta, NroPtoVta"),
            QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("WHERE ") + ArmaFiltroSistema(33),
            QStringLiteral("ORDER BY NroPtoVta") });
        // The number is the visible text and the id travels as item data, where IdPtoVtaElegido
        // and findData look for it.
        for (q->first(); !q->eof(); q->next())
            CmbPtoVta->addItem(q->field(1).asString(), q->field(0).asInteger());
    }
}

// Gives 0 when the point of sale was typed or no item is current, so 0 means no stored id.
qint32 TFrmComprobantesSucursalYNumero::IdPtoVtaElegido() const
{
    return DesdeLista && CmbPtoVta->currentIndex() >= 0 ? qint32(CmbPtoVta->currentData().toInt())
                                                        : 0;
}

// Checks the point of sale first, so with both fields empty that is the message shown.
bool TFrmComprobantesSucursalYNumero::Validar()
{
    if (CmbPtoVta->currentText().trimmed().isEmpty())
        return RechazarCampo(CmbPtoVta, QStringLiteral("Debe completar punto de venta."));
    return CampoCompleto(EdtNro, QStringLiteral("Debe completar número."));
}

TModalResult PedirSucursalYNumero(
    bool desdeLista, quint16 &idPtoVta, QString &nroPtoVta, QString &nro)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmComprobantesSucursalYNumero> f(PropietarioDialogo(), desdeLista);
    // Id 0 leaves the first item chosen. An id that is not listed makes findData return -1, which
    // clears the choice, and Validar then demands one.
    if (desdeLista && idPtoVta != 0)
        f->CmbPtoVta->setCurrentIndex(f->CmbPtoVta->findData(qint32(idPtoVta)));
    if (!desdeLista)
        f->CmbPtoVta->setEditText(nroPtoVta);
    f->EdtNro->setText(nro);
    const TModalResult r = f.Ejecutar();
    // On cancel the three arguments keep the caller's values.
    if (r != QMessageBox::Ok || !f.get())
        return r;
    if (desdeLista)
        idPtoVta = quint16(f->IdPtoVtaElegido());
    // The number stays a text, so leading zeros survive: "0003" comes back as "0003".
    nroPtoVta = f->CmbPtoVta->currentText();
    nro = f->EdtNro->text();
    return r;
}
