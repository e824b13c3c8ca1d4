/*
 * Shows one voucher's expedition history in a read-only grid and leads from a row to the screen of
 * its state. The free function finds the expedition row of the voucher, builds the dialog, loads
 * it and runs it. The constructor only creates the controls, so Abrir has to be called before the
 * dialog is executed.
 */
#include "operations/expedicion/frmexpedicioncomprobante.h"

#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "operations/expedicion/frmexpedicionestado.h"
#include "operations/expedicion/tableroexpedicion.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmExpedicionComprobante::TfrmExpedicionComprobante(
    QWidget *owner, qint32 idComp, qint64 idExpComp)
    : TFrmDlgSalida(owner,
        QStringLiteral("Estado de Expedición del Comprobante : ")
            + GetNombreAbrevYNroComprobante(idComp),
        QStringLiteral("&Salir"))
    , IdComp(idComp)
    , IdExpComp(idExpComp)
{
    setObjectName(QStringLiteral("frmExpedicionComprobante"));
    MyQExpComp = CrearConsultaLectura(this, "MyQExpComp");
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(FilaBotones());
    connect(
        Grilla, &QAbstractItemView::doubleClicked, this, &TfrmExpedicionComprobante::AbrirEstado);
    resize(720, 360);
}

void TfrmExpedicionComprobante::Abrir()
{
    PrepararHistorialExpedicion(*MyQExpComp, IdExpComp);
    MyQExpComp->open();
    // The hidden id columns are not for the user: AbrirEstado reads two of them from the current
    // record to know which state to open and which row to return to.
    MostrarEnGrilla(Grilla, MyQExpComp,
        { CampoOculto("Id_ExpCompEstados"), CampoOculto("Id_ExpComp"), CampoOculto("Id_EstadoExp"),
            CampoTitulo("EstadoExpStr", QStringLiteral("Estado de Expedición")),
            CampoTitulo("FAlta", QStringLiteral("Alta")),
            CampoTitulo("FBaja", QStringLiteral("Fin")),
            CampoTitulo("TTranscurrido", QStringLiteral("Tiempo Transcurrido")),
            CampoTitulo("EstadoSTR", QStringLiteral("Estado")) });
}

void TfrmExpedicionComprobante::AbrirEstado()
{
    if (MyQExpComp->isEmpty())
        return;
    // The row id is taken before the state screen opens, because that screen may confirm the state
    // and so end this row and add another. After the refresh the cursor is put back by id, not by
    // position.
    const qint64 fila = EnteroCampo(*MyQExpComp, "Id_ExpCompEstados");
    MostrarExpedicionEstado(IdComp, IdExpComp, quint8(EnteroCampo(*MyQExpComp, "Id_EstadoExp")));
    MyQExpComp->refresh();
    MyQExpComp->locate(QStringLiteral("Id_ExpCompEstados"), fila);
}

void MostrarExpedicionComprobante(qint32 idComp)
{
    const qint64 idExp = IdExpedicionComprobante(idComp);
    if (idExp == 0)
        return;
    TDialogoTemporal<TfrmExpedicionComprobante> frm(PropietarioDialogo(), idComp, idExp);
    frm->Abrir();
    frm.Ejecutar();
}
