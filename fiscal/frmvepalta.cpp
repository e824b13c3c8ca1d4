#include "fiscal/frmvepalta.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "fiscal/vepalta.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/rechazocampo.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/pantalla/editimporte.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TImporte kMaximoImporte = TImporte(qint64(999999999));
const QString kTitulo = QStringLiteral("Alta de VEP ");

} // namespace

TFrmVEPAlta::TFrmVEPAlta(QWidget *owner)
    : TFrmDlgBase(owner, kTitulo, true)
{
    setObjectName(QStringLiteral("FrmVEPAlta"));
    // A tool window without border icons: the buttons and the keys are the only ways out.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setPosicion(TPosicion::Principal);

    cxBtnAceptar = BtnAceptar;
    cxBtnAceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
    cxBtnAceptar->setDefault(true);
    cxBtnCancel = BtnCancelar;
    cxBtnCancel->setObjectName(QStringLiteral("cxBtnCancel"));
    BitBtnXPVerCtaCte
        = CrearControl<QPushButton>(this, "BitBtnXPVerCtaCte", QStringLiteral("&Ver Cta.Cte.[F8]"));
    BitBtnXPVerCtaCte->setAutoDefault(false);
    FilaBotones()->insertWidget(0, BitBtnXPVerCtaCte);

    DtTmPckFecha = CrearControl<QDateTimeEdit>(this, "DtTmPckFecha");
    DtTmPckFecha->setCalendarPopup(true);
    DtTmPckFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdtConcepto = CrearControl<QLineEdit>(this, "EdtConcepto");
    EdtConcepto->setMaxLength(80);
    // Negative amounts are admitted (a credit of the organism); zero is not.
    // The limit is the value's, not a text length: a length would cut the grouped display.
    JvCalcEdtImporte = new TEditImporte(this, "JvCalcEdtImporte", -kMaximoImporte, kMaximoImporte);

    auto *campos = new QWidget(this);
    DisponerFilas(campos,
        { { "Fecha", DtTmPckFecha }, { "Concepto", EdtConcepto }, { "Importe", JvCalcEdtImporte } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(campos);
    raiz->addLayout(FilaBotones());
    resize(520, height());

    connect(BitBtnXPVerCtaCte, &QPushButton::clicked, this, &TFrmVEPAlta::BitBtnXPVerCtaCteClick);
    connect(EdtConcepto, &QLineEdit::editingFinished, this, &TFrmVEPAlta::EdtConceptoExit);
}

void TFrmVEPAlta::PrepararOrganismo(const TREmpresa &organismo)
{
    Emp = organismo;
    const QString titulo = (QStringLiteral("VEP de ") + organismo.Nombre.trimmed()).left(127);
    setWindowTitle(titulo);
    EdtConcepto->setText(titulo);
}

void TFrmVEPAlta::BitBtnXPVerCtaCteClick()
{
    if (Emp.IdEmpresa != 0)
        ServiciosExternosEmpresas().MostrarCtaCteEmpresa(Emp);
}

void TFrmVEPAlta::EdtConceptoExit()
{
    const QString t = EdtConcepto->text();
    if (!t.isEmpty() && t.at(0).isLower())
        EdtConcepto->setText(t.at(0).toUpper() + t.mid(1));
}

bool TFrmVEPAlta::Validar()
{
    // After an uncertain save the checks below need the link back first.
    if (!ReabrirConexionTrasGrabacionIncierta())
        return false;
    if (!VerificarPeriodoActivo(QDateTimeAFecha(DtTmPckFecha->dateTime()))) {
        DtTmPckFecha->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!CampoCompleto(EdtConcepto, QStringLiteral("Debe completar el campo de Concepto."),
            TAvisoCampo::Informacion))
        return false;
    // A text that is no amount is told as such, and keeps what the user typed.
    if (!JvCalcEdtImporte->Comprobar())
        return false;
    if (JvCalcEdtImporte->Valor().EsCero())
        return RechazarCampo(JvCalcEdtImporte,
            QStringLiteral("Debe completar el campo de Importe."), TAvisoCampo::Informacion);
    EdtConceptoExit();
    return true;
}

bool TFrmVEPAlta::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F8 && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        BitBtnXPVerCtaCteClick();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmVEPAlta::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    EdtConcepto->setFocus(Qt::OtherFocusReason);
}

void MostrarVEPAlta()
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmVEPAlta> dlg(PropietarioDialogo());
    PrepararFormArticulos(dlg.get());
    AplicarDecimalesEdits(dlg.get(), quint8(GetDecimalesImporte()));
    for (;;) {
        if (!dlg.get())
            return;
        dlg->DtTmPckFecha->setDateTime(FechaAQDateTime(GetFechaHoraServidor()));
        dlg->Emp = TREmpresa();
        TREmpresa organismo;
        if (IngresarCodigoEmpresa(QStringLiteral("Seleccione Organismo"), organismo, false,
                ClasesEmpresa(QStringLiteral("F")))
            != QMessageBox::Ok)
            return;
        // A blocked organism is skipped with the company check's own message.
        if (VerificarEmpresaBloqueada(organismo.IdEmpresa, true))
            continue;
        dlg->PrepararOrganismo(organismo);
        // Every attempt to store this VEP carries one mark: after a lost reply, the next attempt
        // says which VEP was stored instead of storing another. A failed one shows the form
        // again with what was typed.
        const QString marca = NuevaMarcaGrabacion();
        TRComprobante vep;
        for (;;) {
            if (dlg.Ejecutar() != QMessageBox::Ok || !dlg.get())
                return;
            if (GrabarVEP(dlg->Emp, QDateTimeAFecha(dlg->DtTmPckFecha->dateTime()),
                    dlg->EdtConcepto->text(), dlg->JvCalcEdtImporte->Valor(), vep, marca))
                break;
        }
        MsjInformacion(QStringLiteral("VEP creado exitosamente."));
        dlg->JvCalcEdtImporte->FijarValor(TImporte());
    }
}
