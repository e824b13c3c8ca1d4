/*
 * Edits the insumos that make up one article, with a quantity for each, in a modal dialog. Changes
 * go to m_trabajo, and Refrescar lists it again after each one; nothing is saved until closeEvent
 * offers to do so through Guardar. The tree takes the place of the grid on request and shows the
 * deeper levels as well. In both views a double click on an insumo that has insumos of its own
 * opens another dialog like this one for it.
 */
#include "articles/pantalla/frmarticulosinsumosabm.h"

#include "articles/insumos/arbolinsumos.h"
#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "foundation/botonaccion.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tablalectura.h"
#include "platform/db/query.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr quint8 kTipoInsumo = 4;

// valor goes in as the quantity to start from and comes back as the one entered; on false the
// callers give up without using it.
bool pedirCantidad(double &valor)
{
    return PedirValor(QStringLiteral("Indique Cantidad de Unitdades"), false, valor)
        == QMessageBox::Ok;
}

} // namespace

TFrmArticulosInsumosABM::TFrmArticulosInsumosABM(
    qint64 idArticulo, const QString &titulo, QWidget *owner)
    : QDialog(owner)
    , m_trabajo(idArticulo)
{
    setObjectName(QStringLiteral("FrmArticulosInsumosABM"));
    CargarArticulo(ArtOrdXId, idArticulo, A);
    setWindowTitle(titulo.isEmpty()
            ? QStringLiteral("Composición de %1 - %2").arg(A.Codigo.trimmed(), A.Descripcion)
            : titulo);
    auto *raiz = new QVBoxLayout(this);
    Grilla = CrearTablaLectura(this, nullptr,
        { QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
            QStringLiteral("Unidad"), QStringLiteral("Tiene Insumos") });
    Grilla->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(Grilla, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
        // Depends on the exact text that Refrescar writes in this column. The inner dialog has its
        // own m_trabajo, so its edits are apart from the ones pending here.
        if (Grilla->item(fila, 4)->text() == QStringLiteral("SI"))
            MostrarInsumosArticulo({}, 1, Grilla->item(fila, 0)->data(Qt::UserRole).toLongLong());
    });
    raiz->addWidget(Grilla, 1);
    Arbol = CrearControl<QTreeWidget>(this, "Arbol");
    Arbol->setHeaderLabels({ QStringLiteral("Arbol de Insumos"), QStringLiteral("Cantidad"),
        QStringLiteral("Unidad"), QStringLiteral("Tiene Insumos"), QStringLiteral("Nivel") });
    Arbol->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Arbol->header()->setStretchLastSection(false);
    Arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The form starts with the grid; AlternarArbol takes its state from this hidden flag.
    Arbol->hide();
    connect(Arbol, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *it) {
        if (it->text(3) == QStringLiteral("SI"))
            MostrarInsumosArticulo({}, 1, it->data(0, Qt::UserRole).toLongLong());
    });
    raiz->addWidget(Arbol, 1);
    auto *pie = new QHBoxLayout;
    BtnNuevo = CrearBotonAccion(
        this, QStringLiteral("&Nuevo Insumo"), &TFrmArticulosInsumosABM::Nuevo, pie);
    BtnEdita
        = CrearBotonAccion(this, QStringLiteral("&Edita"), &TFrmArticulosInsumosABM::Edita, pie);
    BtnElimina = CrearBotonAccion(
        this, QStringLiteral("&Elimina"), &TFrmArticulosInsumosABM::Elimina, pie);
    BtnArbol = CrearBotonAccion(
        this, QStringLiteral("&Ver Arbol"), &TFrmArticulosInsumosABM::AlternarArbol, pie);
    pie->addStretch();
    BtnSalir = CrearBotonAccion(this, QStringLiteral("Salir"), &QDialog::close, pie);
    raiz->addLayout(pie);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado);
    // Returns 0 when the browser is left without a choice, and Nuevo takes that as giving up.
    ElegirInsumo = [] {
        TRArticulo elegido;
        const TSOBTiposArticulos tipos { kTipoInsumo };
        return MostrarArticulos(ArtOrdXDescripcion, 2, {}, tipos, true, true, true, elegido)
                == QMessageBox::Ok
            ? elegido.IdArticulo
            : qint64(0);
    };
    // The work list has to be loaded before Refrescar can show it.
    m_trabajo.Cargar();
    Refrescar();
    resize(640, 360);
}

void TFrmArticulosInsumosABM::Refrescar()
{
    // The statement comes from m_trabajo, so the grid includes changes that are not saved yet.
    auto q = LeerDtMod(m_trabajo.SQLLista());
    Grilla->setRowCount(0);
    for (q->first(); !q->eof(); q->next()) {
        const int fila = Grilla->rowCount();
        Grilla->insertRow(fila);
        auto *cod = new QTableWidgetItem(
            q->fieldByName(QStringLiteral("CodInsumo")).asString().trimmed());
        // The id kept here is what editing, deleting and the double click work with; the code is
        // only shown.
        cod->setData(Qt::UserRole, q->fieldByName(QStringLiteral("Id_ArtInsumo")).asInteger());
        Grilla->setItem(fila, 0, cod);
        Grilla->setItem(
            fila, 1, new QTableWidgetItem(q->fieldByName(QStringLiteral("DescInsumo")).asString()));
        Grilla->setItem(fila, 2,
            new QTableWidgetItem(
                DecimalParaMostrar(q->fieldByName(QStringLiteral("Cantidad")).asDecimal())));
        Grilla->setItem(fila, 3,
            new QTableWidgetItem(q->fieldByName(QStringLiteral("UnidadStr")).asString().trimmed()));
        Grilla->setItem(fila, 4,
            new QTableWidgetItem(q->fieldByName(QStringLiteral("TieneInsumos")).asBoolean()
                    ? QStringLiteral("SI")
                    : QStringLiteral("NO")));
    }
    // Emptying the table loses the current row, so after a change the selection returns to the
    // first one and the buttons have a row to act on.
    if (Grilla->rowCount() > 0 && Grilla->currentRow() < 0)
        Grilla->selectRow(0);
    BtnEdita->setEnabled(Grilla->rowCount() > 0);
    BtnElimina->setEnabled(Grilla->rowCount() > 0);
    LblEstado->setText(QStringLiteral("Insumos : %1").arg(Grilla->rowCount()));
}

void TFrmArticulosInsumosABM::AlternarArbol()
{
    // isHidden reports the widget's own flag, and so it is right even when the dialog itself is
    // not on screen. The tree is rebuilt each time it is shown, which picks up the edits made
    // since.
    const bool ver = Arbol->isHidden();
    if (ver)
        CargarArbol();
    Arbol->setVisible(ver);
    Grilla->setVisible(!ver);
    // These buttons act on the grid's current row, so they go away along with the grid.
    for (auto *b : { BtnNuevo, BtnEdita, BtnElimina })
        b->setVisible(!ver);
    BtnArbol->setText(ver ? QStringLiteral("Ocultar Arbol") : QStringLiteral("&Ver Arbol"));
}

void TFrmArticulosInsumosABM::CargarArbol()
{
    // The first level as listed here (edits not yet saved included), deeper ones as stored.
    const QVector<TNodoInsumo> nodos = ArbolInsumos(
        A.IdArticulo, TImporte::Parse(QStringLiteral("1")).value(), m_trabajo.tabla());
    Arbol->clear();
    QVector<QTreeWidgetItem *> padres; // the last item of each level
    // The nodes must come parent first, each followed by its descendants, and go down at most one
    // level at a time, since a node at level n hangs from the last item of level n - 1, held in
    // padres[n - 2].
    for (const TNodoInsumo &n : nodos) {
        auto *it
            = n.Nivel == 1 ? new QTreeWidgetItem(Arbol) : new QTreeWidgetItem(padres[n.Nivel - 2]);
        it->setText(0, QStringLiteral("%1 - %2").arg(n.Codigo, n.Descripcion));
        it->setData(0, Qt::UserRole, n.IdArtInsumo);
        it->setText(1, DecimalParaMostrar(n.Cantidad.toString()));
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(2, n.Unidad);
        it->setText(3, n.TieneInsumos ? QStringLiteral("SI") : QStringLiteral("NO"));
        it->setText(4, QString::number(n.Nivel));
        if (n.Ciclo)
            it->setToolTip(0, QStringLiteral("El insumo se contiene a sí mismo: no se despliega."));
        if (n.Nivel == 1) {
            QFont f = it->font(0);
            f.setBold(true);
            for (int c = 0; c < Arbol->columnCount(); ++c) {
                it->setFont(c, f);
                it->setBackground(c, palette().alternateBase());
            }
        }
        // Cuts off the deeper levels of the branch just left. After levels 1, 2, 3 a new level 2
        // node leaves two entries and replaces the second, so a following level 3 node hangs from
        // it and not from the old one.
        padres.resize(n.Nivel);
        padres[n.Nivel - 1] = it;
    }
    Arbol->expandAll();
    // Starts at 1 because the first column stretches over the remaining width.
    for (int c = 1; c < Arbol->columnCount(); ++c)
        Arbol->resizeColumnToContents(c);
}

qint64 TFrmArticulosInsumosABM::IdInsumoActual() const
{
    const int fila = Grilla->currentRow();
    // 0 stands for no current row, and Edita stops on it.
    return fila < 0 ? 0 : Grilla->item(fila, 0)->data(Qt::UserRole).toLongLong();
}

void TFrmArticulosInsumosABM::Nuevo()
{
    // The loop repeats only after an insumo that is already listed; giving up in the browser or at
    // the quantity leaves it, and so does a successful addition.
    for (;;) {
        // With no ElegirInsumo set, the result is the same as choosing nothing.
        const qint64 id = ElegirInsumo ? ElegirInsumo() : 0;
        if (id == 0)
            return;
        if (m_trabajo.Contiene(id)) {
            m_trabajo.Agregar(id, QStringLiteral("0")); // shows "ya se encuentra asignado."
            continue; // and the browser opens again
        }
        double cantidad = 1;
        if (!pedirCantidad(cantidad))
            return;
        m_trabajo.Agregar(id, DecimalDeReal(cantidad, 2));
        Refrescar();
        return;
    }
}

void TFrmArticulosInsumosABM::Edita()
{
    const qint64 id = IdInsumoActual();
    if (id == 0)
        return;
    double cantidad = Grilla->item(Grilla->currentRow(), 2)->text().replace(u',', u'.').toDouble();
    if (!pedirCantidad(cantidad))
        return;
    m_trabajo.CambiarCantidad(id, DecimalDeReal(cantidad, 2));
    Refrescar();
}

void TFrmArticulosInsumosABM::Elimina()
{
    const int fila = Grilla->currentRow();
    // The row is tested first, because the question reads the description from its cell.
    if (fila < 0
        || !MsjConfirmacion(
            QStringLiteral("Seguro de eliminar el Insumo %1?").arg(Grilla->item(fila, 1)->text())))
        return;
    m_trabajo.Eliminar(IdInsumoActual());
    Refrescar();
}

void TFrmArticulosInsumosABM::closeEvent(QCloseEvent *ev)
{
    // Without changes the question is skipped. Guardar is handed over for GuardarAlCerrar to call,
    // and a Cancel from it keeps the dialog open with the edits intact.
    if (m_trabajo.modificado()
        && GuardarAlCerrar(windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"),
               [this] { return m_trabajo.Guardar(); })
            == QMessageBox::Cancel) {
        ev->ignore();
        return;
    }
    QDialog::closeEvent(ev);
}

void TFrmArticulosInsumosABM::keyPressEvent(QKeyEvent *ev)
{
    // Both keys go through close(), so closeEvent gets its chance to ask about unsaved changes.
    if (ev->key() == Qt::Key_F2 || ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(ev);
}

int MostrarInsumosArticulo(const QString &titulo, quint8, qint64 idArticulo)
{
    // Returns 0, which is neither Ok nor Cancel, without building the dialog.
    if (idArticulo == 0)
        return 0;
    // An empty title, as the double clicks pass, makes the constructor compose one from the
    // article's code and description.
    TFrmArticulosInsumosABM f(idArticulo, titulo);
    return f.exec() == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}
