/*
 * Marks the vouchers of one delivery run as delivered on a working copy, which goes back to the
 * run only through Guardar. Preparar keeps the run's id, builds the copy and fills the grid. The
 * grid menu and the typed id both end in MarcarComprobante with the confirmed state. Both test
 * Estado on the current row of MyQRepDetTMP, so the row must be the voucher's own before the test.
 */
#include "operations/repartos/frmrepartosconfirma.h"

#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/delegadocolorfila.h"
#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/repartos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFrmRepartosConfirma::TFrmRepartosConfirma(QWidget *owner)
    : TFrmCopiaReparto(owner, QStringLiteral("Confirmación de Repartos"), QStringLiteral("Salir"))
{
    setObjectName(QStringLiteral("FrmRepartosConfirma"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Confirmación de Repartos"), this));
    Grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Vouchers still pending in orange.
    Grilla->setItemDelegate(new TDelegadoColorFila(this, [this](int fila) -> std::optional<QColor> {
        // Reads by row number instead of from the current record, so each painted row is judged by
        // its own state.
        const platform::Query &q = *MyQRepDetTMP;
        const int estado = q.fieldByName(QStringLiteral("Estado")).index();
        if (q.valueAt(fila, estado).toInt() != EstadoRepartoActivo)
            return std::nullopt;
        return QColor(255, 184, 113);
    }));
    raiz->addWidget(Grilla, 1);
    auto *botones = CrearFilaBotones(this,
        { { BtnConfirmarComp, "BtnConfirmarComp",
            QStringLiteral("Confirmar Comprobante [INS]") } });
    botones->addStretch(1);
    botones->addLayout(FilaBotones());
    raiz->addLayout(botones);

    MenuGrilla = new QMenu(this);
    ActConfirmar = MenuGrilla->addAction(QStringLiteral("Confirmar"));
    Grilla->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grilla, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The item's text and enabled state depend on the current row, so they are set again
        // before each popup.
        PrepararMenu();
        MenuGrilla->popup(Grilla->viewport()->mapToGlobal(p));
    });
    connect(ActConfirmar, &QAction::triggered, this, &TFrmRepartosConfirma::ConfirmarActual);
    connect(BtnConfirmarComp, &QPushButton::clicked, this,
        &TFrmRepartosConfirma::ConfirmarComprobanteId);
    resize(900, 560);
}

void TFrmRepartosConfirma::Preparar(qint64 idReparto)
{
    IdRep = idReparto;
    AModificado = false;
    // The copy has to exist before Refrescar lists it, and it starts with no changes, hence
    // AModificado cleared above.
    CrearCopiaConfirmacionReparto(idReparto);
    Refrescar();
}

void TFrmRepartosConfirma::Refrescar()
{
    // The fragment opens with a comma because it extends a column list. EstadoSTR is for display;
    // the numeric Estado is still needed by the row colour and the confirmation tests.
    RefrescarCopia(QStringLiteral(", GetNombreEstado(Estado)AS EstadoSTR"),
        { { "Fecha", QStringLiteral("Fecha") }, { "CompStr", QStringLiteral("Comprobantte") },
            { "NombreEmpresa", QStringLiteral("Cliente") },
            { "DireccionEntrega", QStringLiteral("Dirección") },
            { "Comentario", QStringLiteral("Comentario") }, { "Total", QStringLiteral("Total") },
            { "EstadoSTR", QStringLiteral("Estado") } });
}

void TFrmRepartosConfirma::PrepararMenu()
{
    // An id of 0 means there is no current voucher: the item then carries no voucher name and is
    // disabled.
    const qint32 id = IdComprobanteActual();
    ActConfirmar->setText(QStringLiteral("Confirmar ")
        + (id ? TextoCampo(*MyQRepDetTMP, "CompStr") : QString()) + QStringLiteral(" ?"));
    ActConfirmar->setEnabled(
        id != 0 && EnteroCampo(*MyQRepDetTMP, "Estado") != EstadoRepartoConfirmado);
}

void TFrmRepartosConfirma::ConfirmarActual()
{
    const qint32 id = IdComprobanteActual();
    // Repeats the test that enables the menu item, so a call with no row or with a confirmed
    // voucher changes nothing.
    if (id == 0 || EnteroCampo(*MyQRepDetTMP, "Estado") == EstadoRepartoConfirmado)
        return;
    MarcarComprobante(id, EstadoRepartoConfirmado);
}

void TFrmRepartosConfirma::ConfirmarComprobanteId()
{
    // A refusal and a successful mark both lead back to the prompt; cancelling it is the way out.
    for (;;) {
        qint32 id = 0;
        if (!DialogosRepartos().PedirIdComprobante(
                QStringLiteral("Ingrese ID del Comprobante"), id))
            return;
        // rechazo keeps the first reason found and the later checks are skipped. Their order
        // matters: locate moves to the voucher's row, so the Estado read last belongs to the id
        // just typed.
        QString rechazo = RechazoComprobanteReparto(id);
        if (rechazo.isEmpty() && !ComprobanteEnCopiaReparto(id))
            rechazo = QStringLiteral("El comprobante ") + GetNombreYNroComprobante(id)
                + QStringLiteral(" no se encuentra en el reparto.");
        if (rechazo.isEmpty() && !MyQRepDetTMP->locate(QStringLiteral("Id_Comp"), id))
            rechazo = QStringLiteral("Comprobante Inexistente.");
        if (rechazo.isEmpty() && EnteroCampo(*MyQRepDetTMP, "Estado") == EstadoRepartoConfirmado)
            rechazo = QStringLiteral("El comprobante ") + GetNombreYNroComprobante(id)
                + QStringLiteral(" ya se encuentra confirmado.");
        if (!rechazo.isEmpty()) {
            MsjInformacion(rechazo);
            continue;
        }
        MarcarComprobante(id, EstadoRepartoConfirmado);
    }
}

bool TFrmRepartosConfirma::Guardar()
{
    MyQRepDetTMP->checkBrowseMode();
    // When saving fails AModificado stays as it was, so changes still count as unsaved.
    if (!GuardarConfirmacionReparto(IdRep))
        return false;
    AModificado = false;
    return true;
}

void MostrarRepartoConfirma(const QString &titulo, qint64 idReparto)
{
    // Lives until the function returns, so it is still in force while Ejecutar runs.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmRepartosConfirma> frm(PropietarioDialogo());
    if (!titulo.isEmpty())
        frm->setWindowTitle(titulo);
    frm->Preparar(idReparto);
    frm.Ejecutar();
}
