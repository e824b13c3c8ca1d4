/*
 * Shows the project models as a list with an edit panel, and adds below it the articles and the
 * picture that belong to the current model. The base class drives the list and calls the overrides
 * here: MostrarFila fills the controls, LeerControles copies them back into MyQModelos, and
 * FilaMovida reloads the items and sets the buttons. Name and observation travel through that
 * query, while items and pictures are written with their own SQL statements, so each of those
 * actions has to re-read what it changed. Rows of the item table are marked with a state, not
 * removed. Two free functions serve callers: one runs the form as a dialog, the other looks up a
 * model's name.
 */
#include "operations/proyectos/frmproyectosmodelosabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "printing/encabezadolistado.h"
#include "session/permisos.h"
#include "vouchers/registroscomprobantes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Value EliminarItem writes into Estado. Since mostrarDetalle reads just the rows with Estado 20,
// a row marked with this one leaves the grid but stays in the table.
constexpr quint8 kEliminado = 22;

// The item id travels in the UserRole data of column 0, where mostrarDetalle puts it. The result
// is 0 when the grid has no current row or the cell is missing, and callers take 0 as nothing
// chosen.
qint64 IdItem(const QTableWidget *g)
{
    const QTableWidgetItem *item = g->currentRow() < 0 ? nullptr : g->item(g->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

} // namespace

TFrmProyectosModelosABM::TFrmProyectosModelosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Modelos de Proyectos"),
        { QStringLiteral("Id_ProyMod"),
            { { QStringLiteral("Modelo"), QStringLiteral("Modelos de Proyecto") } } })
{
    setObjectName(QStringLiteral("FrmProyectosModelosABM"));
    MyQModelos = CrearConsultaLectura(this, "MyQModelos");
    // LeerControles writes into the fields of this query, so it has to accept changes, and the
    // updating table tells it where they belong.
    MyQModelos->setReadOnly(false);
    MyQModelos->setUpdatingTable(QStringLiteral("ProyectosModelos"));
    MyQModelos->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM ProyectosModelos") });
    AplicarFiltroSistema(33, {}, MyQModelos);
    // Lista is inherited: from here on the base class and this form work on the same query and
    // share its current row.
    Lista = MyQModelos;
    EditModelo = CrearEdit(Panel, "EditModelo", 80);
    MemoObservacion = CrearControl<QPlainTextEdit>(Panel, "MemoObservacion");
    DisponerFilas(
        Panel, { { "Tipo de Proyecto :", EditModelo }, { "Observación :", MemoObservacion } });

    GridDetalle = CrearGrillaLectura(
        { QStringLiteral("Codigo"), QStringLiteral("Cantidad"), QStringLiteral("Descripcion") },
        this);
    GridDetalle->setObjectName(QStringLiteral("GridDetalle"));
    BtnAgregarItem
        = CrearControl<QPushButton>(this, "BtnAgregarItem", QString::fromUtf8("Agregar"));
    BtnEditaItem = CrearControl<QPushButton>(this, "BtnEditaItem", QString::fromUtf8("&Edita"));
    BtnEliminaItem
        = CrearControl<QPushButton>(this, "BtnEliminaItem", QString::fromUtf8("&Elimina"));
    PnlDetalle = CrearControl<QGroupBox>(this, "PnlDetalle", QStringLiteral("Observaciones"));
    auto *detalle = new QVBoxLayout(PnlDetalle);
    detalle->addWidget(GridDetalle);
    auto *botonesDetalle = new QHBoxLayout;
    for (QPushButton *b : { BtnAgregarItem, BtnEditaItem, BtnEliminaItem })
        botonesDetalle->addWidget(b);
    botonesDetalle->addStretch();
    detalle->addLayout(botonesDetalle);

    PnlImagen = new QWidget(this);
    BtnAgregarImagen = CrearControl<QPushButton>(
        PnlImagen, "BtnAgregarImagen", QString::fromUtf8("&Agregar Imagen"));
    BtnVerImagen
        = CrearControl<QPushButton>(PnlImagen, "BtnVerImagen", QString::fromUtf8("&Ver Imagen"));
    BtnEliminarImagen = CrearControl<QPushButton>(
        PnlImagen, "BtnEliminarImagen", QString::fromUtf8("&Eliminar Imagen"));
    auto *imagen = new QHBoxLayout(PnlImagen);
    for (QPushButton *b : { BtnAgregarImagen, BtnVerImagen, BtnEliminarImagen })
        imagen->addWidget(b);
    imagen->addStretch();
    // The base class has already built the layout, so the two panels are appended at its end. The
    // item panel gets the stretch and takes the spare height; the picture buttons keep their
    // natural size.
    if (auto *raiz = qobject_cast<QBoxLayout *>(layout())) {
        raiz->addWidget(PnlDetalle, 1);
        raiz->addWidget(PnlImagen);
    }

    ConectarClics(this,
        { { BtnAgregarItem, &TFrmProyectosModelosABM::AgregarItem },
            { BtnEditaItem, &TFrmProyectosModelosABM::EditarItem },
            { BtnEliminaItem, &TFrmProyectosModelosABM::EliminarItem },
            { BtnAgregarImagen, &TFrmProyectosModelosABM::AgregarImagen },
            { BtnVerImagen, &TFrmProyectosModelosABM::VerImagen },
            { BtnEliminarImagen, &TFrmProyectosModelosABM::EliminarImagen } });
    resize(640, 620);
}

// Order matters here: the list must be open before locate can search it, and the row must be
// settled before the controls and buttons are filled from it. An id of 0 means no preference and
// skips the search.
void TFrmProyectosModelosABM::AbrirEn(bool modoABM, qint32 idModelo)
{
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(this);
    m_perfil1 = TienePerfil(SetOfByte { 1 }, false);
    Abrir(modoABM);
    if (idModelo != 0)
        MyQModelos->locate(QStringLiteral("Id_ProyMod"), idModelo);
    if (!modoABM)
        setWindowTitle(QStringLiteral("Seleccione el Tipo de Proyecto"));
    // Items and pictures change only in maintenance mode, and only for profile 1.
    const bool edita = modoABM && m_perfil1;
    PnlEditBtns->setVisible(edita);
    for (QPushButton *b :
        { BtnAgregarItem, BtnEditaItem, BtnEliminaItem, BtnAgregarImagen, BtnEliminarImagen })
        b->setVisible(edita);
    // Viewing changes nothing, so this button asks for maintenance mode but not for profile 1,
    // unlike the five set in the loop above.
    BtnVerImagen->setVisible(modoABM);
    // The search may have moved the current row after the list was opened, so both the edit panel
    // and the item and picture part are filled again explicitly.
    MostrarFila();
    FilaMovida();
}

QWidget *TFrmProyectosModelosABM::CampoFoco() const
{
    return EditModelo;
}

// With the query closed or empty there is no record to read, and both controls are cleared so that
// the text of an earlier row does not stay on screen.
void TFrmProyectosModelosABM::MostrarFila()
{
    const bool hay = MyQModelos->isActive() && !MyQModelos->isEmpty();
    EditModelo->setText(
        hay ? MyQModelos->fieldByName(QStringLiteral("Modelo")).asString() : QString());
    MemoObservacion->setPlainText(
        hay ? MyQModelos->fieldByName(QStringLiteral("Observacion")).asString() : QString());
}

void TFrmProyectosModelosABM::LeerControles()
{
    // Blanks are trimmed first, so that the capital falls on the first real letter and not on a
    // leading space. The cut to 80 characters comes last and bounds what is stored.
    MyQModelos->fieldByName(QStringLiteral("Modelo"))
        .setAsString(PrimeraLetraMayuscula(EditModelo->text().trimmed()).left(80));
    MyQModelos->fieldByName(QStringLiteral("Observacion"))
        .setAsString(MemoObservacion->toPlainText());
    // Filled just when still null: a new model gets the workstation's current date, and editing an
    // existing one keeps the date it had.
    if (MyQModelos->fieldByName(QStringLiteral("FechaAlta")).isNull())
        MyQModelos->fieldByName(QStringLiteral("FechaAlta")).setAsDate(QDate::currentDate());
}

QString TFrmProyectosModelosABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar el Tipo de Proyecto?");
}

// Asks the database for the answer and not for the picture, so no image data is transferred. A
// NULL column and a zero-length one both count as no picture, and a current id of 0 answers false
// without a query.
bool TFrmProyectosModelosABM::TieneImagen() const
{
    if (IdActual() == 0)
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT (Imagen IS NOT NULL AND LENGTH(Imagen) > 0) "
                                        "AS Hay"),
                           QStringLiteral("FROM ProyectosModelos WHERE (Id_ProyMod = :id)") },
        QStringLiteral("id"), IdActual());
    return !q->isEmpty() && EnteroCampo(*q, "Hay") != 0;
}

// The items must be loaded first, because the Edita and Elimina buttons depend on the resulting
// row count. A model holds one picture at most, so adding and deleting are never enabled together.
// For a model with a picture and no items, Agregar, Ver Imagen and Eliminar Imagen are enabled,
// and Edita, Elimina and Agregar Imagen are not.
void TFrmProyectosModelosABM::FilaMovida()
{
    mostrarDetalle();
    const bool modelo = IdActual() != 0;
    // Kept in a variable because TieneImagen runs a query each time and three buttons need the
    // answer.
    const bool imagen = TieneImagen();
    BtnAgregarItem->setEnabled(modelo);
    BtnEditaItem->setEnabled(GridDetalle->rowCount() > 0);
    BtnEliminaItem->setEnabled(GridDetalle->rowCount() > 0);
    BtnAgregarImagen->setEnabled(modelo && !imagen);
    BtnVerImagen->setEnabled(imagen);
    BtnEliminarImagen->setEnabled(imagen);
}

void TFrmProyectosModelosABM::mostrarDetalle()
{
    // Emptied before the id is checked, so that moving to no model leaves an empty grid and not
    // the items of the previous one.
    GridDetalle->setRowCount(0);
    if (IdActual() == 0)
        return;
    // The detail table holds the article's id; its code and description are obtained by database
    // functions while reading. Rows marked as deleted are left out by the Estado condition.
    auto q
        = LeerDtMod({ QStringLiteral("SELECT *,"),
                        QStringLiteral("       GetCodArticulo(Id_Articulo)AS Codigo,"),
                        QStringLiteral("       GetDescripcionArticulo(Id_Articulo)AS Descripcion"),
                        QStringLiteral("FROM ProyectosModeloDetalle"),
                        QStringLiteral("WHERE (Estado = 20)AND(Id_ProyMod = :id)"),
                        QStringLiteral("ORDER BY Id_ProyModDet") },
            QStringLiteral("id"), IdActual());
    for (q->first(); !q->eof(); q->next()) {
        const int fila = GridDetalle->rowCount();
        GridDetalle->insertRow(fila);
        const qint64 id = EnteroCampo(*q, "Id_ProyModDet");
        const QStringList celdas { TextoCampo(*q, "Codigo"),
            ImporteCampo(*q, "Cantidad").toString(2, TModoRedondeo::MitadAlejandoseDeCero),
            TextoCampo(*q, "Descripcion") };
        for (int c = 0; c < celdas.size(); ++c) {
            auto *item = new QTableWidgetItem(celdas[c]);
            // Each cell carries the row's id, though IdItem reads it from column 0 alone.
            item->setData(Qt::UserRole, id);
            GridDetalle->setItem(fila, c, item);
        }
    }
    // Selecting the first row gives EditarItem and EliminarItem a row to act on as soon as their
    // buttons are enabled. It also means that the selection returns to the top after every reload.
    if (GridDetalle->rowCount() > 0)
        GridDetalle->setCurrentCell(0, 0);
}

// Used after a picture is changed by a direct UPDATE, which the open list query knows nothing
// about. Refreshing brings the new Imagen value into the field VerImagen reads, and locate goes
// back to the same model before the controls are filled.
void TFrmProyectosModelosABM::recargar(qint64 id)
{
    MyQModelos->refresh();
    MyQModelos->locate(QStringLiteral("Id_ProyMod"), id);
    MostrarFila();
    FilaMovida();
}

void TFrmProyectosModelosABM::AgregarImagen()
{
    const qint64 id = IdActual();
    // Repeats the condition that enables the button, so a stored picture is not overwritten even
    // if the method is called some other way.
    if (id == 0 || TieneImagen())
        return;
    const QString archivo = MsjAbrirArchivo(
        QStringLiteral("Imagen del Tipo de Proyecto"), QStringLiteral("Jpeg (*.Jpg *.jpg)"));
    if (archivo.isEmpty())
        return;
    QImage imagen(archivo);
    // A file that cannot be decoded gives a null QImage; the method stops here and the stored row
    // is left untouched.
    if (imagen.isNull()) {
        MsjError(QStringLiteral("No se pudo leer la imagen ") + archivo);
        return;
    }
    // What gets stored is the decoded picture encoded again as JPEG, not the bytes of the chosen
    // file.
    const QByteArray jpeg = ImagenAStreamJPEG(imagen);
    if (EjecutarDtMod({ QStringLiteral("UPDATE ProyectosModelos SET Imagen = :imagen"),
                          QStringLiteral("WHERE (Id_ProyMod = :id)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("imagen")).setValue(jpeg);
                q.paramByName(QStringLiteral("id")).setAsInteger(id);
            }))
        recargar(id);
}

// Whether there is a picture is asked of the database, but the picture itself comes from the blob
// field of the already loaded list. This is why recargar must refresh that list after each change.
void TFrmProyectosModelosABM::VerImagen()
{
    if (!TieneImagen())
        return;
    QImage imagen;
    BlobAImagen(MyQModelos->fieldByName(QStringLiteral("Imagen")), imagen);
    ImprimirImagen(MyQModelos->fieldByName(QStringLiteral("Modelo")).asString(), imagen, 1);
}

void TFrmProyectosModelosABM::EliminarImagen()
{
    const qint64 id = IdActual();
    // TieneImagen is already false when no model is current, so the id needs no test of its own,
    // and the question appears just when there is something to delete.
    if (!TieneImagen()
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar la imagen guardada?")))
        return;
    if (EjecutarDtMod({ QStringLiteral("UPDATE ProyectosModelos SET Imagen = NULL"),
                          QStringLiteral("WHERE (Id_ProyMod = :id)") },
            [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); }))
        recargar(id);
}

// The item is described in the dialog and inserted at once, without waiting for the model itself
// to be saved. The INSERT does not name Estado, so the table's default decides it, and
// mostrarDetalle shows the row when that is 20.
void TFrmProyectosModelosABM::AgregarItem()
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    TRCompDetalle r;
    // Accepting the dialog without an article leaves IdArticulo at 0 and is treated like a cancel.
    if (!DialogosProyectos().EditarRenglon(QStringLiteral("Seleccione un Ítem"), 2, r)
        || r.IdArticulo == 0)
        return;
    EjecutarDtMod({ QStringLiteral("INSERT INTO ProyectosModeloDetalle(Id_ProyMod, Id_Articulo, "
                                   "Cantidad)VALUES"),
                      QStringLiteral("(:modelo, :articulo, :cantidad);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("modelo")).setAsInteger(id);
            q.paramByName(QStringLiteral("articulo")).setAsInteger(r.IdArticulo);
            ImporteParam(
                q.paramByName(QStringLiteral("cantidad")), importes::Redondear2(r.Cantidad));
        });
    // Items live in their own table, so the model list needs no refresh; reloading the grid and
    // the button states is enough.
    FilaMovida();
}

// The row is read again from the table, because the grid has just display text and lacks the
// article's id. The record r then goes to the dialog with the present values and comes back with
// the new ones.
void TFrmProyectosModelosABM::EditarItem()
{
    const qint64 item = IdItem(GridDetalle);
    if (item == 0)
        return;
    auto q
        = LeerDtMod({ QStringLiteral("SELECT Id_Articulo, Cantidad,"),
                        QStringLiteral("       GetCodArticulo(Id_Articulo)AS Codigo,"),
                        QStringLiteral("       GetDescripcionArticulo(Id_Articulo)AS Descripcion"),
                        QStringLiteral("FROM ProyectosModeloDetalle WHERE (Id_ProyModDet = :id)") },
            QStringLiteral("id"), item);
    if (q->isEmpty())
        return;
    TRCompDetalle r;
    r.IdArticulo = qint32(EnteroCampo(*q, "Id_Articulo"));
    r.CodigoArticulo = TextoCampo(*q, "Codigo");
    r.DescripcionArticulo = TextoCampo(*q, "Descripcion");
    r.Cantidad = ImporteCampo(*q, "Cantidad");
    if (!DialogosProyectos().EditarRenglon(QStringLiteral("Editar el Ítem"), 2, r)
        || r.IdArticulo == 0)
        return;
    // The id was taken before the dialog opened, so the update goes to the item chosen then,
    // whatever the grid's current row is now.
    EjecutarDtMod({ QStringLiteral("UPDATE ProyectosModeloDetalle SET Id_Articulo = :articulo,"),
                      QStringLiteral("  Cantidad = :cantidad WHERE (Id_ProyModDet = :id)") },
        [&](platform::Query &u) {
            u.paramByName(QStringLiteral("articulo")).setAsInteger(r.IdArticulo);
            ImporteParam(
                u.paramByName(QStringLiteral("cantidad")), importes::Redondear2(r.Cantidad));
            u.paramByName(QStringLiteral("id")).setAsInteger(item);
        });
    FilaMovida();
}

void TFrmProyectosModelosABM::EliminarItem()
{
    const qint64 item = IdItem(GridDetalle);
    if (item == 0)
        return;
    // IdItem returned a non-zero id, which proves that there is a current row and that its first
    // cell exists, so the pointer can be used without a check.
    const QString codigo = GridDetalle->item(GridDetalle->currentRow(), 0)->text();
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar el Item ") + codigo + QLatin1Char('?')))
        return;
    EjecutarDtMod({ QStringLiteral("UPDATE ProyectosModeloDetalle SET Estado = :estado"),
                      QStringLiteral("WHERE (Id_ProyModDet = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("estado")).setAsInteger(kEliminado);
            q.paramByName(QStringLiteral("id")).setAsInteger(item);
        });
    FilaMovida();
}

// The reference idModelo is written just after an OK in pick mode. On cancel, or in maintenance
// mode, the caller keeps the value it passed in.
TModalResult MostrarModelosProyecto(bool modoABM, qint32 &idModelo)
{
    TDialogoTemporal<TFrmProyectosModelosABM> f(PropietarioDialogo());
    f->AbrirEn(modoABM, idModelo);
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get() && !modoABM)
        idModelo = qint32(f->IdActual());
    return r;
}

// A model that is deleted or belongs to another entity gives an empty name, just as an unknown id
// does, so callers cannot tell these cases apart.
QString NombreModeloProyecto(qint32 idModelo)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Modelo FROM ProyectosModelos"),
        QStringLiteral("WHERE (Id_ProyMod = :id) AND (Estado = 20) AND (Id_Entidad = :ent)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idModelo);
    q->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    q->open();
    return q->isEmpty() ? QString() : TextoCampo(*q, "Modelo");
}
