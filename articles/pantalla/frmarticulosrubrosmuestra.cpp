/*
 * Lists the rows of Articulos_Rubros, either to return the chosen codes or to reach the editor of
 * one row. Abrir sets the mode and loads the first list, so it must run before the dialog is
 * executed. From then on Listar rebuilds the whole statement from the search text and the mode
 * flags whenever the text or view changes or a row was edited. MyQRubros feeds the grid, and
 * Editar works on its current record. Edits are also carried to the shared category query in
 * DtMod.
 */
#include "articles/pantalla/frmarticulosrubrosmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosrubrosabm.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Refreshes a query that is already in use; if the data module does not exist or the query is not
// active, there is nothing to bring up to date.
void refrescarRubrosDtMod()
{
    if (DtMod && DtMod->MyQArticulosRubros->isActive())
        DtMod->MyQArticulosRubros->refresh();
}

} // namespace

TFrmArticulosRubrosMuestra::TFrmArticulosRubrosMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Rubros Artículos"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosRubrosMuestra");
    MyQRubros = CrearConsultaDtMod(this, "MyQRubros");
    auto *busca = new QHBoxLayout;
    EdtBusca = CrearEdit(this, "EdtBusca", 80);
    busca->addWidget(new QLabel(QStringLiteral("Busca"), this));
    busca->addWidget(EdtBusca, 1);
    raiz->addLayout(busca);
    cxGrdRubros = CrearGrillaDatos(this, "cxGrdRubros");
    raiz->addWidget(cxGrdRubros, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnMostrar, "BtnMostrar", QStringLiteral("Mostrar Todos") } }));
    raiz->addLayout(FilaBotones());
    EdtBusca->installEventFilter(this);
    // textEdited reports typing and not setText, and the list is queried again on each such
    // change.
    connect(EdtBusca, &QLineEdit::textEdited, this, [this] { Listar(); });
    connect(BtnEdita, &QPushButton::clicked, this, &TFrmArticulosRubrosMuestra::Editar);
    connect(BtnMostrar, &QPushButton::clicked, this, &TFrmArticulosRubrosMuestra::AlternarVista);
    // The visibility of this button stands for the mode, since Abrir shows it for maintenance
    // alone. Elsewhere a double click accepts the row.
    connect(cxGrdRubros, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdita->isVisible())
            Editar();
        else
            Aceptar();
    });
    resize(480, 520);
}

void TFrmArticulosRubrosMuestra::Abrir(bool mantenimiento, bool multiSel, bool conCantidades)
{
    Mantenimiento = mantenimiento;
    // Maintenance forces the counts because its active view filters on them in Listar; with the
    // constant 0 that list would come out empty.
    ConCantidades = conCantidades || mantenimiento;
    BtnEdita->setVisible(mantenimiento);
    BtnMostrar->setVisible(mantenimiento);
    cxGrdRubros->setSelectionMode(
        multiSel ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    Listar();
    cxGrdRubros->setFocus();
}

void TFrmArticulosRubrosMuestra::Listar()
{
    QStringList sql { QStringLiteral("SELECT AR.CodRubro,AR.Nombre,AR.Activo,") };
    // Both branches give a column of the same name and width. The padding makes text that sorts
    // like numbers: 7 becomes fourteen spaces and a 7, which comes before 12 with thirteen spaces.
    // The constant spares one subquery per category.
    if (ConCantidades)
        sql << QStringLiteral("LPAD((SELECT COUNT(*)FROM Articulos AS A")
            << QStringLiteral("      WHERE (A.Rubro = AR.CodRubro)")
            << QStringLiteral("         AND ") + FiltroPtosVtaDenegados(33, QStringLiteral("A"))
            << QStringLiteral("      ),15,' ') AS CantArtEnRubro");
    else
        sql << QStringLiteral("LPAD(0,15,' ') AS CantArtEnRubro");
    sql << QStringLiteral("FROM Articulos_Rubros AS AR");
    const QString busca = EdtBusca->text();
    QStringList condiciones;
    // This condition brings in the :busca parameter, so the binding further down must keep the
    // same test.
    if (!busca.isEmpty())
        condiciones << QStringLiteral("(AR.Nombre LIKE :busca)");
    if (SoloActivos)
        condiciones << QStringLiteral("AR.Activo");
    // WHERE cannot refer to a column alias, which is why the test on the count goes into a HAVING
    // after it.
    if (!condiciones.isEmpty())
        sql << QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND "));
    // The maintenance view's active list holds only categories that have articles.
    if (Mantenimiento && SoloActivos)
        sql << QStringLiteral("HAVING NOT(CantArtEnRubro = 0)");
    sql << QStringLiteral("ORDER BY AR.CodRubro");
    MyQRubros->close();
    MyQRubros->setSql(sql);
    // The text may stand anywhere in the name: "ali" is bound as "%ali%". Binding follows setSql
    // because the parameter belongs to the new statement.
    if (!busca.isEmpty())
        MyQRubros->paramByName(QStringLiteral("busca")).setAsString(u'%' + busca + u'%');
    MyQRubros->open();
    QList<QPair<QString, QString>> columnas { { QStringLiteral("CodRubro"),
                                                  QStringLiteral("Rubro") },
        { QStringLiteral("Nombre"), QStringLiteral("Nombre") } };
    if (ConCantidades)
        columnas.append({ QStringLiteral("CantArtEnRubro"), QStringLiteral("Cantidad") });
    MostrarColumnas(cxGrdRubros, MyQRubros, columnas);
}

void TFrmArticulosRubrosMuestra::Editar()
{
    if (MyQRubros->isEmpty())
        return;
    // Noted before Listar reopens the query, which loses the position.
    const int fila = MyQRubros->recNo();
    if (EditarRubro(MyQRubros->fieldByName(QStringLiteral("CodRubro")).asString())
        != QMessageBox::Ok)
        return;
    Listar();
    refrescarRubrosDtMod();
    // The list can be shorter after an edit, for instance when the category was made inactive:
    // from row 8 of 8, with 7 left, the position becomes 7.
    if (!MyQRubros->isEmpty())
        MyQRubros->setRecNo(std::min(fila, MyQRubros->recordCount()));
}

void TFrmArticulosRubrosMuestra::AlternarVista()
{
    SoloActivos = !SoloActivos;
    // The caption names the view that the next click brings, not the one on screen.
    BtnMostrar->setText(
        SoloActivos ? QStringLiteral("Mostrar Todos") : QStringLiteral("&Mostrar Activos"));
    Listar();
}

QString TFrmArticulosRubrosMuestra::CodigosSeleccionados() const
{
    const QString sel = IdsSeleccionados(cxGrdRubros, MyQRubros, QStringLiteral("CodRubro"));
    if (!sel.isEmpty())
        return sel;
    // A single choice is the current row even when the grid shows no selection.
    if (cxGrdRubros->selectionMode() == QAbstractItemView::SingleSelection && !MyQRubros->isEmpty())
        return MyQRubros->fieldByName(QStringLiteral("CodRubro")).asString();
    // In multiple selection, no marked rows means an empty result, even if the dialog was
    // accepted.
    return {};
}

bool TFrmArticulosRubrosMuestra::eventFilter(QObject *obj, QEvent *ev)
{
    // Down moves from the search box into the list; returning true keeps the key from reaching the
    // edit as well.
    if (obj == EdtBusca && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        if (k == Qt::Key_Down) {
            cxGrdRubros->setFocus();
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult SeleccionarRubroArticulo(bool multiSel, bool conCantidades, QString &codigos)
{
    codigos.clear();
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmArticulosRubrosMuestra> f(PropietarioDialogo());
    f->Abrir(false, multiSel, conCantidades);
    const TModalResult r = f.Ejecutar();
    // The codes come from the dialog's own grid and query, so they are fetched before f goes out
    // of scope and only if it still holds a dialog.
    if (r == QMessageBox::Ok && f.get())
        codigos = f->CodigosSeleccionados();
    return r;
}

void MostrarRubrosArticulos()
{
    TEnterComoTabGuard enterComoTab(false);
    {
        TDialogoTemporal<TFrmArticulosRubrosMuestra> f(PropietarioDialogo());
        f->Abrir(true, false, true);
        f.Ejecutar();
    }
    // Runs after the inner block has ended the life of f, and whatever the result was, since edits
    // are saved one by one while the list is open.
    refrescarRubrosDtMod();
}
