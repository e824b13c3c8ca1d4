/*
 * Lets the user pick one active price type from a grid and keeps the main data module's look-up in
 * step with the choice. SeleccionarTipoDePrecio calls Abrir, which fills the grid and stands on
 * the type now in use, then runs the dialog and reads TipoActual. A double click and the Enter key
 * in the grid both end in Aceptar.
 */
#include "articles/pantalla/frmtiposdeprecios.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFrmTiposDePrecios::TFrmTiposDePrecios(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Tipo de Precios"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmTiposDePrecios");
    MyQTiposPrecios = CrearConsultaDtMod(this, "MyQTiposPrecios");
    cxGrdTiposPrecios = CrearGrillaDatos(this, "cxGrdTiposPrecios");
    // The filter sees Enter before the grid can consume it.
    cxGrdTiposPrecios->installEventFilter(this);
    raiz->addWidget(cxGrdTiposPrecios, 1);
    raiz->addLayout(FilaBotones());
    connect(cxGrdTiposPrecios, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    resize(260, 300);
}

void TFrmTiposDePrecios::Abrir()
{
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM TipoDePrecios"),
        QStringLiteral("WHERE Activo") };
    // Without permission 17, type 1 is left out of the query itself, so it can be neither shown
    // nor chosen.
    if (!TienePermiso(17, false))
        sql << QStringLiteral("AND NOT(Tipo = 1)");
    sql << QStringLiteral("ORDER BY Tipo");
    MyQTiposPrecios->setSql(sql);
    MyQTiposPrecios->open();
    MostrarColumnas(cxGrdTiposPrecios, MyQTiposPrecios,
        { { QStringLiteral("Nombre"), QStringLiteral("Nombre") } });
    // The look-up may be absent, closed or empty; its Tipo is read only when none of these holds.
    if (DtMod && DtMod->MyQTipPrecios->isActive() && !DtMod->MyQTipPrecios->isEmpty())
        MyQTiposPrecios->locate(QStringLiteral("Tipo"),
            DtMod->MyQTipPrecios->fieldByName(QStringLiteral("Tipo")).asInteger());
    cxGrdTiposPrecios->setFocus();
}

quint8 TFrmTiposDePrecios::TipoActual() const
{
    return quint8(IdFilaActual(MyQTiposPrecios, QStringLiteral("Tipo")));
}

bool TFrmTiposDePrecios::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == cxGrdTiposPrecios && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Aceptar();
            // Returning true ends the key event here, so the grid does not handle the same Enter
            // again.
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult SeleccionarTipoDePrecio(quint8 &tipo)
{
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmTiposDePrecios> f(PropietarioDialogo());
    f->Abrir();
    const TModalResult r = f.Ejecutar();
    // Type 0 counts as no choice: tipo and the look-up then keep their values, although the
    // dialog's result is still returned.
    if (r == QMessageBox::Ok && f.get() && f->TipoActual() != 0) {
        tipo = f->TipoActual();
        if (DtMod && DtMod->MyQTipPrecios->isActive())
            DtMod->MyQTipPrecios->locate(QStringLiteral("Tipo"), tipo);
    }
    return r;
}
