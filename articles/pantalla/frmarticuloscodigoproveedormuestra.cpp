/*
 * Lets the user pick one of the supplier codes recorded for an article, using two linked grids.
 * The constructor lists the suppliers, and a change of supplier makes CargarCodigos read that
 * supplier's codes from the database. The accept button follows CodigoElegido, so it needs a
 * current code that is not empty. SeleccionarCodigoProveedorArticulo loads the article first,
 * skips the dialog when there is no supplier and hands the code out on acceptance.
 */
#include "articles/pantalla/frmarticuloscodigoproveedormuestra.h"

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmArticulosCodigoProveedorMuestra::TFrmArticulosCodigoProveedorMuestra(
    const TRArticulo &articulo, QWidget *owner)
    : QDialog(owner)
    , A(articulo)
{
    auto *raiz = AbrirDialogo(
        this, "FrmArticulosCodigoProveedorMuestra", QStringLiteral("Códigos de Proveedor"));
    LblArticulo = new QLabel(A.Codigo.trimmed() + QStringLiteral(" - ") + A.Descripcion, this);
    raiz->addWidget(LblArticulo);
    auto *grillas = new QHBoxLayout;
    GrdProveedores
        = CrearGrillaLectura({ QStringLiteral("Cod."), QStringLiteral("Proveedor") }, this);
    GrdCodigos = CrearGrillaLectura({ QStringLiteral("Código Proveedor") }, this);
    grillas->addWidget(GrdProveedores, 2);
    grillas->addWidget(GrdCodigos, 1);
    raiz->addLayout(grillas, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
        true));

    // The suppliers are listed before the signals are connected, so no codes are queried while the
    // rows are being added.
    for (const qint64 prov : GetProveedoresArticulo(A.IdArticulo)) {
        const int f = GrdProveedores->rowCount();
        GrdProveedores->insertRow(f);
        GrdProveedores->setItem(f, 0, new QTableWidgetItem(GetCodigoEmpresa(prov).trimmed()));
        GrdProveedores->setItem(f, 1, new QTableWidgetItem(GetNombreEmpresa(prov)));
        // CargarCodigos takes the supplier's id from here; the visible code is for display.
        GrdProveedores->item(f, 0)->setData(Qt::UserRole, prov);
    }
    connect(GrdProveedores, &QTableWidget::itemSelectionChanged, this,
        &TFrmArticulosCodigoProveedorMuestra::CargarCodigos);
    connect(GrdCodigos, &QTableWidget::itemSelectionChanged, this,
        [this] { BtnAceptar->setEnabled(!CodigoElegido().isEmpty()); });
    connect(GrdCodigos, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click accepts under the same condition as the button, so an empty code cannot
        // get through this way.
        if (BtnAceptar->isEnabled())
            accept();
    });
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (GrdProveedores->rowCount() > 0)
        GrdProveedores->selectRow(0);
    // This call also covers an article without suppliers, where no row is selected and no signal
    // comes: the code list stays empty and the button is disabled.
    CargarCodigos();
    resize(560, 320);
}

int TFrmArticulosCodigoProveedorMuestra::CantidadProveedores() const
{
    return GrdProveedores->rowCount();
}

QString TFrmArticulosCodigoProveedorMuestra::CodigoElegido() const
{
    const int f = GrdCodigos->currentRow();
    // The cell is tested as well as the row because CargarCodigos inserts a row before it sets its
    // item.
    return f < 0 || !GrdCodigos->item(f, 0) ? QString() : GrdCodigos->item(f, 0)->text();
}

void TFrmArticulosCodigoProveedorMuestra::CargarCodigos()
{
    GrdCodigos->setRowCount(0);
    const int fp = GrdProveedores->currentRow();
    if (fp >= 0) {
        // Takes the rows with Estado 20 and a code that is not null. A code of blanks is still
        // listed, but it is trimmed to empty text, and so the accept button stays disabled on it.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CodigoProv FROM Articulos_Proveedores"),
            QStringLiteral("WHERE (Estado = 20)AND(Id_Proveedor = :p)AND(Id_Articulo = :a)"),
            QStringLiteral("      AND NOT(CodigoProv IS NULL) ORDER BY CodigoProv") });
        q->paramByName(QStringLiteral("p"))
            .setAsInteger(GrdProveedores->item(fp, 0)->data(Qt::UserRole).toLongLong());
        q->paramByName(QStringLiteral("a")).setAsInteger(A.IdArticulo);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const int f = GrdCodigos->rowCount();
            GrdCodigos->insertRow(f);
            GrdCodigos->setItem(f, 0, new QTableWidgetItem(q->field(0).asString().trimmed()));
        }
    }
    if (GrdCodigos->rowCount() > 0)
        GrdCodigos->selectRow(0);
    // Needed when the new list is empty, since then no row is selected that would update the
    // button.
    BtnAceptar->setEnabled(!CodigoElegido().isEmpty());
}

void TFrmArticulosCodigoProveedorMuestra::keyPressEvent(QKeyEvent *ev)
{
    if (!TeclaF2Acepta(ev, BtnAceptar))
        QDialog::keyPressEvent(ev);
}

TModalResult SeleccionarCodigoProveedorArticulo(qint64 idArticulo, QString &codigo)
{
    TRArticulo art;
    if (idArticulo == 0 || !CargarArticulo(ArtOrdXId, idArticulo, art))
        return QMessageBox::NoButton;
    // The guard lasts until the function returns, and being declared before the dialog it is
    // released after it.
    TEnterComoTabGuard enterComoTab(true);
    TFrmArticulosCodigoProveedorMuestra f(art, PropietarioDialogo());
    // The constructor has already filled the supplier grid, so the count is known before anything
    // is shown.
    if (f.CantidadProveedores() == 0)
        return QMessageBox::NoButton;
    if (f.exec() != QDialog::Accepted)
        return QMessageBox::Cancel;
    codigo = f.CodigoElegido();
    return QMessageBox::Ok;
}
