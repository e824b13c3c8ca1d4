/*
 * Keeps a dialog over the saved general price updates, from which one can be created, viewed,
 * applied, restored or deleted. The grid is the only state: Refrescar rebuilds it from the
 * database, IdActual reads the current update's number back from it, and moverse derives the
 * buttons from the current row. Nueva, Eliminar and AplicarRestaurar each do their work outside
 * the grid and then call Refrescar, so the list and the buttons follow the stored data again.
 */
#include "articles/pantalla/frmactualpreciosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmactualprecios.h"
#include "articles/precios/actualizacionprecios.h"
#include "foundation/aperturadialogo.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order ties three things together: the headings given to the grid in the constructor, the
// texts built for a row in Refrescar, and these indexes. A new column has to be inserted at the
// same place in all three. ColCantidad stays last, because it is the loop limit when the cells are
// filled.
enum Col {
    ColId,
    ColFecha,
    ColConcepto,
    ColProductos,
    ColPrecio,
    ColPorc,
    ColActualizo,
    ColCantidad
};

} // namespace

TFrmActualPreciosABM::TFrmActualPreciosABM(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz
        = AbrirDialogo(this, "FrmActualPreciosABM", QStringLiteral("Actualización de Precios"));
    GrdLista = CrearGrillaLectura(
        { QStringLiteral("Id"), QStringLiteral("F.Alta"), QStringLiteral("Concepto"),
            QStringLiteral("Productos"), QStringLiteral("Precio"), QStringLiteral("Porc.Act"),
            QStringLiteral("Actualizo") },
        this);
    GrdLista->setObjectName(QStringLiteral("GrdLista"));
    // Hidden but still needed: IdActual reads the update's number from this column's text.
    GrdLista->setColumnHidden(ColId, true);
    GrdLista->horizontalHeader()->setSectionResizeMode(ColConcepto, QHeaderView::Stretch);
    GrdLista->horizontalHeader()->setSectionResizeMode(ColActualizo, QHeaderView::Interactive);
    raiz->addWidget(GrdLista, 1);
    LblVacia = new QLabel(QStringLiteral("Sin Actualizaciones"), this);
    LblVacia->setAlignment(Qt::AlignCenter);
    raiz->addWidget(LblVacia);

    ActActualizacionPreciosAplicar = new QAction(QStringLiteral("&Aplicar Actualización"), this);
    // Unnamed: the grants leave it alone (permission 18 is checked when it runs).
    ActActualizacionPreciosRestaurar
        = new QAction(QStringLiteral("&Restaurar Actualización"), this);
    ActActualizacionPreciosRestaurar->setObjectName(
        QStringLiteral("ActActualizacionPreciosRestaurar"));
    addAction(ActActualizacionPreciosAplicar);
    addAction(ActActualizacionPreciosRestaurar);

    auto *pie = new QHBoxLayout;
    BtnNueva = new QPushButton(QStringLiteral("&Nueva"), this);
    BtnNueva->setToolTip(QStringLiteral("Nueva actualización de Precios"));
    BtnElimina = new QPushButton(QStringLiteral("&Elimina"), this);
    BtnAplicar = new QPushButton(ActActualizacionPreciosAplicar->text(), this);
    BtnRestaurar = new QPushButton(ActActualizacionPreciosRestaurar->text(), this);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    // QDialog makes its push buttons auto-default, so without this Enter could press one of them,
    // for example start a deletion.
    for (auto *b : { BtnNueva, BtnElimina, BtnAplicar, BtnRestaurar }) {
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    pie->addStretch(1);
    BtnAceptar->setAutoDefault(false);
    pie->addWidget(BtnAceptar);
    raiz->addLayout(pie);
    connect(BtnNueva, &QPushButton::clicked, this, &TFrmActualPreciosABM::Nueva);
    connect(BtnElimina, &QPushButton::clicked, this, &TFrmActualPreciosABM::Eliminar);
    // The button and the action added to the dialog end in the same handler; the action's lambda
    // fixes the direction, true to apply and false to restore.
    connect(BtnAplicar, &QPushButton::clicked, ActActualizacionPreciosAplicar, &QAction::trigger);
    connect(
        BtnRestaurar, &QPushButton::clicked, ActActualizacionPreciosRestaurar, &QAction::trigger);
    connect(ActActualizacionPreciosAplicar, &QAction::triggered, this,
        [this] { AplicarRestaurar(true); });
    connect(ActActualizacionPreciosRestaurar, &QAction::triggered, this,
        [this] { AplicarRestaurar(false); });
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(GrdLista, &QTableWidget::itemSelectionChanged, this, &TFrmActualPreciosABM::moverse);
    // Opens the saved update in the editor's show mode. The local copy is there because the editor
    // takes the number by reference; the list is not reloaded afterwards.
    connect(GrdLista, &QTableWidget::cellDoubleClicked, this, [this] {
        qint64 id = IdActual();
        if (id != 0)
            EditarActualizacionPrecios(false, id);
    });
    // Has to come before the first Refrescar, which ends in moverse, and moverse combines the
    // enabled state of the two actions with the state of the row.
    AplicarPermisos(this);
    Refrescar();
    resize(820, 460);
}

qint64 TFrmActualPreciosABM::IdActual() const
{
    // Returns 0 when there is no current row or its number cell is missing, and the callers take 0
    // as "nothing to act on".
    const int r = GrdLista->currentRow();
    return r < 0 || !GrdLista->item(r, ColId) ? 0 : GrdLista->item(r, ColId)->text().toLongLong();
}

void TFrmActualPreciosABM::Refrescar(qint64 idAct)
{
    // Productos counts the detail lines ticked in Actualizar whose Estado is not 22. The null-safe
    // <=> matters: with a plain = a line whose Estado is NULL would give NULL and drop out of the
    // count, while here it is counted.
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT C.Id_ActualPrecio, C.FechaAlta, C.Descripcion,"),
            QStringLiteral("  (SELECT COUNT(*) FROM ActualPreciosDetalle AS D WHERE "
                           "D.Id_ActualPrecio = C.Id_ActualPrecio"),
            QStringLiteral("     AND D.Actualizar AND NOT (D.Estado <=> 22)) AS Productos,"),
            QStringLiteral("  (SELECT T.Nombre FROM TipoDePrecios AS T WHERE T.Tipo = "
                           "C.FTipoPrecio) AS Precio, C.PorcActual, C.Actualizo"),
            QStringLiteral("FROM ActualPrecios AS C"),
            QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(97, QStringLiteral("C")),
            QStringLiteral("ORDER BY C.Id_ActualPrecio") });
    q->open();
    // Read before the rows are cleared, since IdActual depends on them. Without an explicit number
    // the list tries to stay on the update that was current.
    const qint64 previo = idAct != 0 ? idAct : IdActual();
    // moverse uses the ColActualizo cell without testing that it exists, so selection signals stay
    // off while rows are being removed or are only partly filled.
    GrdLista->blockSignals(true);
    GrdLista->setRowCount(0);
    int fila = -1;
    for (q->first(); !q->eof(); q->next()) {
        const int r = GrdLista->rowCount();
        GrdLista->insertRow(r);
        const qint64 id = q->field(0).asInteger();
        if (id == previo)
            fila = r;
        const QStringList textos { QString::number(id),
            q->field(1).asDate().toString(QStringLiteral("dd/MM/yy")),
            q->field(2).asString().trimmed(), q->field(3).asString(),
            q->field(4).asString().trimmed(), TextoImporteForm(ImporteCampo(q->field(5))),
            q->field(6).asBoolean() ? QStringLiteral("Sí") : QStringLiteral("No") };
        for (int c = 0; c < ColCantidad; ++c) {
            auto *it = new QTableWidgetItem(textos[c]);
            if (c == ColProductos || c == ColPorc)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The raw flag travels with the cell, so moverse decides from a boolean and not from
            // the displayed "Sí" or "No".
            it->setData(
                Qt::UserRole, c == ColActualizo ? QVariant(q->field(6).asBoolean()) : QVariant());
            GrdLista->setItem(r, c, it);
        }
    }
    GrdLista->blockSignals(false);
    // When the wanted number is no longer listed, the last row, which has the highest number, is
    // taken. With updates 3, 5 and 8, deleting 5 leaves fila at -1 and selects row 1, update 8.
    if (GrdLista->rowCount() > 0)
        GrdLista->selectRow(fila >= 0 ? fila : GrdLista->rowCount() - 1);
    LblVacia->setVisible(GrdLista->rowCount() == 0);
    // Called directly because an empty list selects nothing and so gives no signal; the buttons
    // would keep the state of the row that is gone.
    moverse();
}

void TFrmActualPreciosABM::moverse()
{
    const int r = GrdLista->currentRow();
    // hay is tested first in the next line, so the cell is not touched when there is no row. With
    // an empty list the three buttons end up disabled.
    const bool hay = r >= 0 && GrdLista->rowCount() > 0;
    const bool aplicada = hay && GrdLista->item(r, ColActualizo)->data(Qt::UserRole).toBool();
    // An update is either pending or applied: a pending one can be deleted or applied, an applied
    // one can only be restored, and must be restored before it can be deleted.
    BtnElimina->setEnabled(hay && !aplicada);
    BtnAplicar->setEnabled(hay && !aplicada && ActActualizacionPreciosAplicar->isEnabled());
    BtnRestaurar->setEnabled(hay && aplicada && ActActualizacionPreciosRestaurar->isEnabled());
}

void TFrmActualPreciosABM::Nueva()
{
    // The editor replaces this 0 with the number of the update it saved, and Refrescar then stands
    // on the new row.
    qint64 id = 0;
    if (EditarActualizacionPrecios(true, id) == QMessageBox::Ok)
        Refrescar(id);
}

void TFrmActualPreciosABM::Eliminar()
{
    const int r = GrdLista->currentRow();
    const qint64 id = IdActual();
    // The button's state doubles as the rule that an applied update is not deleted, so it is
    // tested here too, for calls that do not come from a click.
    if (id == 0 || !BtnElimina->isEnabled())
        return;
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Desea Eliminar la Actulización : ")
            + GrdLista->item(r, ColConcepto)->text()))
        return;
    EliminarActualizacionPrecios(id);
    Refrescar();
}

void TFrmActualPreciosABM::AplicarRestaurar(bool aplicar)
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    // Checked here as well as on the action: a stale enabled button must not reach the data.
    if (!TienePermiso(kPermisoModificarPrecios, true))
        return;
    // Counted before asking, so that the question tells the user how many products are about to
    // change.
    const int productos = ProductosActualizacionPrecios(id);
    if (!MsjConfirmacion(QStringLiteral(
            "Seguro de realizar la %1 de Precios, este proceso modificará %2 productos. Continua?")
                             .arg(aplicar ? QStringLiteral("Actualización")
                                          : QStringLiteral("Restauración"))
                             .arg(productos)))
        return;
    AplicarActualizacionPrecios(id, aplicar);
    // Stays on the same update, whose flag is read again, so the buttons can switch between
    // applying and restoring.
    Refrescar(id);
}

TModalResult MostrarActualizacionesPrecios()
{
    TDialogoTemporal<TFrmActualPreciosABM> dlg(PropietarioDialogo());
    return dlg.Ejecutar();
}
