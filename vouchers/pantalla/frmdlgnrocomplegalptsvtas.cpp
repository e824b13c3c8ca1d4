/*
 * Lets the user pick a point of sale from the database and type or accept a voucher number for it.
 * The constructor fills the list and selects the starting entry, PedirNroCompLegalPtoVta puts in
 * the first number, and PtoVtaElegido replaces it whenever the user picks from the list. TC
 * decides whether numbers are proposed at all: with 0 the number is left to the caller and the
 * user.
 */
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/editmayusculas.h"
#include "foundation/kzini.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmDlgNroCompLegalPtsVtas::TFrmDlgNroCompLegalPtsVtas(
    QWidget *owner, quint8 tipoComp, qint32 idPtoVta)
    : TFrmDlgBase(owner, QStringLiteral("Número Comprobante"), false)
    , TC(tipoComp)
    , IdPV(idPtoVta != 0 ? idPtoVta : qint32(GetDefaultIdPtoVta()))
{
    setObjectName(QStringLiteral("FrmDlgNroCompLegalPtsVtas"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    CmbPtoVta = CrearControl<QComboBox>(this, "CmbPtoVta");
    EdtNro = CrearEdit(this, "EdtNro", 8);
    EdtNro->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Z]*")), EdtNro));
    MayusculasAlEditar(EdtNro);
    DisponerFilas(f, { { "Pto.Vta.:", CmbPtoVta }, { "Número :", EdtNro } })
        ->setContentsMargins(0, 0, 0, 0);
    v->addWidget(f);
    v->addLayout(FilaBotones());

    auto *q = CrearConsultaDtMod(this, "MyQPtosVtas");
    q->setSql({ QStringLiteral("SELECT *, CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc"),
        QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("ORDER BY NroPtoVta") });
    // The filter works on the query's SQL setup, so it has to come after setSql and before open.
    AplicarFiltroPtosVtaDenegados(33, QString(), q);
    q->open();
    // Each entry shows the number and carries the id as its data; the two getters below read them
    // back from there.
    for (q->first(); !q->eof(); q->next())
        CmbPtoVta->addItem(q->fieldByName(QStringLiteral("NroPtoVta")).asString(),
            q->fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
    // findData gives -1 when IdPV is not among the listed rows, for instance because the filter
    // removed it; the combo then starts with nothing selected.
    CmbPtoVta->setCurrentIndex(CmbPtoVta->findData(IdPV));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the
    // selection just made does not trigger a proposal.
    connect(CmbPtoVta, &QComboBox::activated, this, &TFrmDlgNroCompLegalPtsVtas::PtoVtaElegido);
}

void TFrmDlgNroCompLegalPtsVtas::PtoVtaElegido()
{
    if (TC == 0 || CmbPtoVta->currentIndex() < 0)
        return;
    // Installations that share point-of-sale numbers across entities go by the number text.
    EdtNro->setText(!IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel"))
            ? GetProxNroSegunComprobantesNroPtoVta(NroPtoVtaElegido(), TC)
            : GetProxNroSegunComprobantes(IdPtoVtaElegido(), TC));
}

qint32 TFrmDlgNroCompLegalPtsVtas::IdPtoVtaElegido() const
{
    return qint32(CmbPtoVta->currentData().toInt());
}

QString TFrmDlgNroCompLegalPtsVtas::NroPtoVtaElegido() const
{
    return CmbPtoVta->currentText();
}

bool TFrmDlgNroCompLegalPtsVtas::Validar()
{
    return CampoCompleto(
        EdtNro, QStringLiteral("Debe completar Número de comprobante."), TAvisoCampo::Informacion);
}

bool PedirNroCompLegalPtoVta(const QString &titulo, bool ptoVtaEditable, quint8 tipoComp,
    qint32 &idPtoVta, QString &nroPtoVta, QString &nro)
{
    TDialogoTemporal<TFrmDlgNroCompLegalPtsVtas> f(PropietarioDialogo(), tipoComp, idPtoVta);
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    // A nonzero type ignores the nro received and proposes one for IdPV, the id after the default
    // was resolved. With type 0 the caller's number is shown and survives a change of point of
    // sale.
    f->EdtNro->setText(tipoComp != 0 ? GetProxNroSegunComprobantes(f->IdPV, tipoComp) : nro);
    f->CmbPtoVta->setEnabled(ptoVtaEditable);
    // OK without a selected point of sale counts as a cancel, because there would be no id to
    // return; the three outputs then stay untouched.
    if (f.Ejecutar() != QMessageBox::Ok || !f.get() || f->CmbPtoVta->currentIndex() < 0)
        return false;
    idPtoVta = f->IdPtoVtaElegido();
    nroPtoVta = f->NroPtoVtaElegido();
    nro = f->EdtNro->text();
    return true;
}
