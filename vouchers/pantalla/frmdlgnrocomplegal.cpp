/*
 * Asks for a point of sale and a number as free text and hands both back through the caller's
 * strings. PedirNroCompLegal fills the edits, runs the dialog and copies the texts out; on OK,
 * Validar insists on the number alone. No database is consulted, so nothing here tells whether the
 * number is already taken.
 */
#include "vouchers/pantalla/frmdlgnrocomplegal.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/editmayusculas.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmDlgNroCompLegal::TFrmDlgNroCompLegal(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Número Comprobante"), false)
{
    setObjectName(QStringLiteral("FrmDlgNroCompLegal"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    // Blank, "-", ".", digits, letters and "_" only.
    const auto *permitidos = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[ \\-.0-9A-Za-z_]*")), this);
    // Both edits share one validator, so the dialog owns it. Its pattern also matches an empty
    // text, which is why Validar has to look for a missing number.
    EdtSuc = CrearEdit(this, "EdtSuc", 4);
    EdtSuc->setValidator(permitidos);
    EdtNro = CrearEdit(this, "EdtNro", 20);
    EdtNro->setValidator(permitidos);
    MayusculasAlEditar(EdtSuc);
    MayusculasAlEditar(EdtNro);
    DisponerFilas(f, { { "Pto.Vta.:", EdtSuc }, { "Número :", EdtNro } })
        ->setContentsMargins(0, 0, 0, 0);
    v->addWidget(f);
    v->addLayout(FilaBotones());
}

bool TFrmDlgNroCompLegal::Validar()
{
    return CampoCompleto(
        EdtNro, QStringLiteral("Debe completar Número de comprobante."), TAvisoCampo::Informacion);
}

bool PedirNroCompLegal(const QString &titulo, bool sucEditable, QString &suc, QString &nro)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDlgNroCompLegal> f(PropietarioDialogo());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    // For example "3" is shown as "0003". On OK the caller receives this padded text, even when
    // the edit was disabled.
    f->EdtSuc->setText(
        suc.isEmpty() ? QStringLiteral("0001") : RellenarIzquierda(suc, 4, QLatin1Char('0')));
    f->EdtSuc->setEnabled(sucEditable);
    f->EdtNro->setText(nro);
    if (f.Ejecutar() != QMessageBox::Ok || !f.get())
        return false;
    // The caller's strings are written only past the OK test, so Cancel leaves them as they came,
    // an empty suc included.
    suc = f->EdtSuc->text();
    nro = f->EdtNro->text();
    return true;
}
