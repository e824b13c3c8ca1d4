// The invoicing screen's line grid wired to its context menu, the express buttons, the cell
// buttons, and the totals edits around it (general discount, perceptions, subtotal and totals).

#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/directivas/directivasventas.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/pantalla/menurenglones.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kPermisoDescuentoGeneral = 8;

} // namespace

// The menu object holds the line operations, so the context menu, the cell buttons and the express
// buttons run the same code. It is created first because the lambdas below dereference
// PopupMnDetalle when they fire. Run this once per screen: a second call would connect each lambda
// again and one click would act twice.
void TFrmFacturador::ConectarGrilla()
{
    PopupMnDetalle = new TMenuRenglones(*this);
    DBGrdFact->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrdFact, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Nothing pops up until the voucher has started. The point arrives in viewport
        // coordinates, as Qt does for scroll areas, hence the mapping through viewport().
        if (Edicion().InicializoComp)
            PopupMnDetalle->popup(DBGrdFact->viewport()->mapToGlobal(p));
    });
    connect(DBGrdFact, &TGrillaRenglones::botonCelda, this, [this](const QString &campo) {
        if (campo == QLatin1String("TieneVehiculo"))
            PopupMnDetalle->SetVehiculo();
        else if (campo == QLatin1String("TieneLote"))
            PopupMnDetalle->SetLote();
    });
    connect(JvXPBtnAgregarItemExpress, &QPushButton::clicked, this,
        [this] { PopupMnDetalle->BuscarArtculo1Click(true); });
    connect(JvXPBtnEliminarItemExpress, &QPushButton::clicked, this,
        [this] { PopupMnDetalle->Eliminartem1Click(); });
    connect(JvXPBtnDescItemExpress, &QPushButton::clicked, this,
        [this] { PopupMnDetalle->AplicarDescuentoalItem1Click(); });
    connect(JvXPBtnModPrecio, &QPushButton::clicked, this,
        [this] { PopupMnDetalle->JvXPBtnModPrecioClick(); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        DBGrdFact->setFocus();
        // The event is posted, not sent: the grid gets the Return after this click handler ends,
        // and Qt's queue owns and deletes the event.
        QCoreApplication::postEvent(
            DBGrdFact, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    });

    // The totals edits: the discount is typed, the others send the focus back to the grid.
    for (QLineEdit *e :
        { DBEditPorcDesc, DBEditImpTtlPercs, DBEditSubTotal, DBEditIVA, DBEditTotal })
        e->installEventFilter(this);
    DBEditImpTtlPercs->setReadOnly(true);
    // editingFinished comes on Return and again on losing the focus. DBEditPorcDescExit clears the
    // modified mark before it moves the focus, so one typed discount is applied once.
    connect(DBEditPorcDesc, &QLineEdit::editingFinished, this, [this] {
        if (DBEditPorcDesc->isModified())
            DBEditPorcDescExit();
    });
}

void TFrmFacturador::DBEditPorcDescEnter()
{
    // A stock movement, or a voucher not started yet, gives the focus straight back to the grid.
    if (Edicion().EsMovIntStk || !Edicion().InicializoComp) {
        DBGrdFact->setFocus();
        return;
    }
    const platform::Query &cab = *Edicion().MyQCompTMP();
    // The grant is checked first and the sales directive only when it passes; a refusal by either
    // returns the focus to the grid.
    if (!TienePermiso(kPermisoDescuentoGeneral, true)
        || !VerificarDirectivasDeVentas(quint8(TDirectivaVenta::DenegarDescuentos),
            EnteroCampo(cab, "Id_Empresa"), EnteroCampo(cab, "Id_Vendedor"), true, TImporte(),
            EnteroCampo(cab, "Id_PtoVta"), Edicion().Art.IdArticulo))
        DBGrdFact->setFocus();
}

void TFrmFacturador::DBEditPorcDescExit()
{
    DBEditPorcDesc->setModified(false);
    if (!Edicion().InicializoComp)
        return;
    // The totals are recalculated only when the new discount is taken, but shown again in both
    // cases.
    if (FijarDescuentoGeneral(Edicion(), DBEditPorcDesc->text().trimmed()))
        CalcularTotalesComprobante(Edicion());
    MostrarTotales();
    DBGrdFact->setFocus();
}

bool TFrmFacturador::eventFilter(QObject *objeto, QEvent *ev)
{
    auto *e = qobject_cast<QLineEdit *>(objeto);
    if (!e)
        return QWidget::eventFilter(objeto, ev);
    const bool descuento = e == DBEditPorcDesc;
    if (ev->type() == QEvent::FocusIn) {
        // Queued, so that Qt finishes delivering this focus change before the handler moves the
        // focus again.
        if (descuento)
            QMetaObject::invokeMethod(
                this, [this] { DBEditPorcDescEnter(); }, Qt::QueuedConnection);
        else if (Edicion().InicializoComp && e != DBEditImpTtlPercs)
            QMetaObject::invokeMethod(
                DBGrdFact, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return false;
    }
    if (ev->type() == QEvent::FocusOut && e == DBEditImpTtlPercs)
        return false;
    // From here on only keys typed in the discount or the perceptions edit matter.
    if (ev->type() != QEvent::KeyPress || (!descuento && e != DBEditImpTtlPercs))
        return false;
    auto *k = static_cast<QKeyEvent *>(ev);
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Escape:
        // Escape applies a modified discount just as Tab does; it does not undo the typing.
        if (descuento && e->isModified())
            DBEditPorcDescExit();
        DBGrdFact->setFocus();
        return true;
    case Qt::Key_F1:
        DBEditPorcDesc->setFocus();
        return true;
    default:
        break;
    }
    const QString t = k->text();
    // Backspace, arrows and other keys without one printable character go on to the edit.
    if (t.size() != 1 || !t.at(0).isPrint())
        return false;
    const QChar c = t.at(0);
    const bool admitido = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('.')
        || c == platform::displaySeparators().decimal;
    // Returning true swallows the key: "7" gives false and reaches the edit, while "a" or "-"
    // gives true and is dropped.
    return !admitido;
}
