/*
 * Lists the stored price-list formats in a grid and lets the user create, edit, mark as deleted or
 * print the current one. MostrarFormatosListasPrecios builds the dialog, calls Preparar and runs
 * it modally. The actions take their target from the grid's row through IdActual and re-read the
 * query through Refrescar, so the query's cursor is the state they share. Editing itself is left
 * to EditarListaPrecios and printing to ImprimirListaPrecios.
 */
#include "articles/pantalla/frmlistadepreciosformatos.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmlistasdepreciosdatos.h"
#include "articles/precios/listapreciosrpt.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the widgets and sets the SQL text only; the query stays closed until Preparar, which must
// run before the dialog is shown.
TFrmListaDePreciosFormatos::TFrmListaDePreciosFormatos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Formatos Listas De Precios"), false)
{
    setObjectName(QStringLiteral("FrmListaDePreciosFormatos"));
    MyQListas = CrearConsultaDtMod(this, "MyQListas");
    MyQListas->setSql(
        { QStringLiteral("SELECT Id_ListaPrecio, Titulo, FechaUltImp, Estado FROM ListasPrecios"),
            QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()),
            QStringLiteral("ORDER BY Titulo") });
    auto *raiz = new QVBoxLayout(this);
    Grilla = CrearGrillaDatos(this, "Grilla");
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") } }));
    raiz->addLayout(FilaBotones());
    BtnCancelar->setText(QStringLiteral("Salir"));
    ConectarClics(this,
        { { BtnNuevo, &TFrmListaDePreciosFormatos::Nuevo },
            { BtnEdita, &TFrmListaDePreciosFormatos::Edita },
            { BtnElimina, &TFrmListaDePreciosFormatos::Elimina },
            { BtnImprimir, &TFrmListaDePreciosFormatos::Imprimir } });
    resize(520, 420);
}

void TFrmListaDePreciosFormatos::Preparar(bool mantenimiento, TArticulosOrdenadosX orden)
{
    OrdX = orden;
    MyQListas->open();
    Grilla->setDataset(MyQListas);
    // Hides every column first and then shows two by name, so a column added to the SELECT stays
    // out of sight. Id_ListaPrecio is hidden but must remain in the query, since IdActual reads
    // it.
    for (int i = 0; i < MyQListas->fieldCount(); ++i)
        MyQListas->field(i).setVisible(false);
    MyQListas->fieldByName(QStringLiteral("Titulo")).setVisible(true);
    MyQListas->fieldByName(QStringLiteral("Titulo"))
        .setDisplayLabel(QStringLiteral("Descripción Lista"));
    MyQListas->fieldByName(QStringLiteral("FechaUltImp")).setVisible(true);
    MyQListas->fieldByName(QStringLiteral("FechaUltImp"))
        .setDisplayLabel(QStringLiteral("Ultima Impresión"));
    MyQListas->fieldByName(QStringLiteral("FechaUltImp"))
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Comes after the field settings above, so that the grid's columns are rebuilt with them.
    Grilla->datasetModel()->refreshColumns();
    Grilla->horizontalHeader()->setStretchLastSection(true);
    for (QPushButton *b : { BtnNuevo, BtnEdita, BtnElimina })
        b->setVisible(mantenimiento);
    PrepararFormArticulos(this);
    Grilla->setFocus();
}

qint32 TFrmListaDePreciosFormatos::IdActual() const
{
    // 0 stands for "no current row"; Edita, Elimina and Imprimir do nothing when they get it.
    if (!MyQListas->isActive() || MyQListas->isEmpty())
        return 0;
    return qint32(MyQListas->fieldByName(QStringLiteral("Id_ListaPrecio")).asInteger());
}

void TFrmListaDePreciosFormatos::Refrescar(qint32 id)
{
    MyQListas->refresh();
    // With id 0 no row is looked for, as after Elimina.
    if (id != 0)
        MyQListas->locate(QStringLiteral("Id_ListaPrecio"), id);
}

void TFrmListaDePreciosFormatos::Nuevo()
{
    qint32 id = 0;
    if (EditarListaPrecios(true, id) == QMessageBox::Ok)
        Refrescar(id);
}

void TFrmListaDePreciosFormatos::Edita()
{
    qint32 id = IdActual();
    if (id == 0)
        return;
    EditarListaPrecios(false, id);
    // Runs whatever the editor returned: even a cancelled edit may have changed the row, because
    // LimpiarMarca posts at once.
    Refrescar(id);
}

void TFrmListaDePreciosFormatos::Elimina()
{
    const qint32 id = IdActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar Lista de precio : ")
            + MyQListas->fieldByName(QStringLiteral("Titulo")).asString()))
        return;
    // The row stays in the table; only its Estado changes, to 22.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ListasPrecios SET Estado = 22"),
        QStringLiteral("WHERE (Id_ListaPrecio = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->execSql();
    Refrescar(0);
}

void TFrmListaDePreciosFormatos::Imprimir()
{
    const qint32 id = IdActual();
    if (id == 0)
        return;
    // TeclaDialogo tests this same enabled state, so neither the button nor F7 can start a second
    // print while one is running.
    BtnImprimir->setEnabled(false);
    ImprimirListaPrecios(id, OrdX);
    BtnImprimir->setEnabled(true);
    Refrescar(id);
}

bool TFrmListaDePreciosFormatos::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F7 && ev->modifiers() == Qt::NoModifier) {
        // While the button is disabled F7 is still consumed, but it starts nothing.
        if (BtnImprimir->isEnabled())
            Imprimir();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult MostrarFormatosListasPrecios(
    bool mantenimiento, TArticulosOrdenadosX orden, qint32 &id)
{
    TDialogoTemporal<TFrmListaDePreciosFormatos> f(PropietarioDialogo());
    f->Preparar(mantenimiento, orden);
    const TModalResult r = f.Ejecutar();
    // The row is reported however the dialog was closed, not just on OK; an empty list gives 0. If
    // the dialog no longer exists, the caller's id is left as it was.
    if (f.get())
        id = f->IdActual();
    return r;
}
