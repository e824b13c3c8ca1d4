/*
 * Runs the shared cycle of a maintenance list: browse a dataset in a grid, add or edit a row in
 * the panel, save it or delete it. The subclass sets Lista, then calls Abrir, which opens it and
 * picks maintenance or pick mode. Whether a row is being edited is asked of the dataset itself
 * through Editando, while HabilitarEdicion keeps the panel and the grid in step with it.
 * MostrarFila carries the current row to the controls and LeerControles carries them back before
 * the post.
 */
#include "foundation/frmlistaabm.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmListaABM::TFrmListaABM(QWidget *owner, const QString &caption)
    : TFrmDlgBase(owner, caption, false)
{
    auto *raiz = new QVBoxLayout(this);
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    raiz->addWidget(Grilla, 1);

    PnlCodDesc = CrearControl<QWidget>(this, "PnlCodDesc");
    auto *panel = new QVBoxLayout(PnlCodDesc);
    panel->setContentsMargins(0, 0, 0, 0);
    Panel = new QWidget(PnlCodDesc);
    panel->addWidget(Panel);
    raiz->addWidget(PnlCodDesc);

    PnlEditBtns = CrearPanelBotones(this, "PnlEditBtns",
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("&Grabar") } });
    raiz->addWidget(PnlEditBtns);
    raiz->addLayout(FilaBotones());

    ConectarClics(this,
        { { BtnNuevo, &TFrmListaABM::Nuevo }, { BtnEdita, &TFrmListaABM::Edita },
            { BtnElimina, &TFrmListaABM::Elimina }, { BtnGrabar, &TFrmListaABM::Grabar } });
    // A double click chooses the row in pick mode; in maintenance mode it does nothing.
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (!ModoABM)
            Aceptar();
    });
    HabilitarEdicion(false);
}

// Lista must be set first. Call this once per form, as each call adds another afterScroll
// connection.
void TFrmListaABM::Abrir(bool modoABM)
{
    ModoABM = modoABM;
    Lista->open();
    Grilla->setDataset(Lista);
    // Hides every field first, so that the grid shows just those named by Columnas; refreshColumns
    // must come after both loops to pick up the change.
    for (int i = 0; i < Lista->fieldCount(); ++i)
        Lista->field(i).setVisible(false);
    for (const auto &[campo, titulo] : Columnas()) {
        Lista->fieldByName(campo).setVisible(true);
        Lista->fieldByName(campo).setDisplayLabel(titulo);
    }
    Grilla->datasetModel()->refreshColumns();
    Grilla->horizontalHeader()->setStretchLastSection(true);
    Grilla->setFocus();
    // Scrolling is ignored during an edit, or MostrarFila would overwrite what the user has typed.
    connect(Lista, &platform::Dataset::afterScroll, this, [this] {
        if (!Editando()) {
            MostrarFila();
            FilaMovida();
        }
    });
    PnlCodDesc->setVisible(modoABM);
    PnlEditBtns->setVisible(modoABM);
    MostrarFila();
    FilaMovida();
}

bool TFrmListaABM::Editando() const
{
    return Lista && Lista->isEditing();
}

qint64 TFrmListaABM::IdActual() const
{
    if (!Lista || !Lista->isActive() || Lista->isEmpty())
        return 0;
    return Lista->fieldByName(CampoId()).asInteger();
}

void TFrmListaABM::HabilitarEdicion(bool habilitar)
{
    PnlCodDesc->setEnabled(habilitar);
    BtnGrabar->setEnabled(habilitar);
    // The grid is locked while the panel is open, so that the user cannot leave the row being
    // edited.
    Grilla->setEnabled(!habilitar);
}

void TFrmListaABM::Refrescar()
{
    // A deleted row leaves the list; the filter of the query excludes it.
    Lista->refresh();
    MostrarFila();
    FilaMovida();
}

void TFrmListaABM::Nuevo()
{
    // A pending edit is dropped without asking, then a new row is started.
    if (Editando())
        Lista->cancel();
    Lista->append();
    // Called by hand, because the afterScroll handler skips rows in edit.
    MostrarFila();
    HabilitarEdicion(true);
    CampoFoco()->setFocus();
}

void TFrmListaABM::Edita()
{
    if (Lista->isEmpty() || Editando())
        return;
    Lista->edit();
    HabilitarEdicion(true);
    CampoFoco()->setFocus();
}

void TFrmListaABM::Elimina()
{
    if (Lista->isEmpty() || Editando())
        return;
    const QString pregunta = PreguntaEliminar();
    // The order matters: an empty question ends the deletion before anything is asked, and
    // PuedeEliminar runs only after the user's yes.
    if (pregunta.isEmpty() || !MsjConfirmacion(pregunta) || !PuedeEliminar())
        return;
    try {
        // Shared lists without a state column (bank institutions) lose the row itself.
        if (!Lista->findField(QStringLiteral("Estado"))) {
            Lista->remove();
        } else {
            Lista->edit();
            // State 22 marks the row as deleted; it stays in the table.
            Lista->fieldByName(QStringLiteral("Estado")).setAsInteger(22);
            Lista->post();
        }
    } catch (const platform::DatabaseError &e) {
        // Leaves the edit state that a failed post may have kept, so that the list can be browsed
        // again.
        Lista->cancel();
        MsjError(e.message());
        return;
    }
    Refrescar();
}

bool TFrmListaABM::Grabar()
{
    if (!Editando())
        return true;
    if (Lista->state() == platform::DatasetState::Insert && !ValidarAlta()) {
        // A refused new row is discarded here and the panel goes back to the current row. Validar
        // tests first and keeps the row instead.
        Lista->cancel();
        HabilitarEdicion(false);
        MostrarFila();
        return false;
    }
    try {
        // Read before the entity and state are stamped, so that the stamps have the last word over
        // the controls.
        LeerControles();
        // Lists shared by every entity (payment terms) have no entity column.
        if (platform::Field *entidad = Lista->findField(QStringLiteral("Id_Entidad")))
            entidad->setAsInteger(GetIdEntidad());
        // A form that edits the state itself (active or blocked) keeps what it chose; shared
        // lists without a state column have none to set.
        if (platform::Field *estado = Lista->findField(QStringLiteral("Estado"))) {
            // Without EditaEstado an existing state is overwritten too: any value becomes 20 on
            // saving.
            if (!EditaEstado() || estado->isNull())
                estado->setAsInteger(20);
        }
        Lista->post();
    } catch (const platform::DatabaseError &e) {
        // The row stays in edit so that the user can correct it.
        MsjError(e.message());
        return false;
    }
    HabilitarEdicion(false);
    Refrescar();
    return true;
}

bool TFrmListaABM::Validar()
{
    // Keeps a refused new row open for correction. A row that passes is checked again inside
    // Grabar, so ValidarAlta must tolerate two calls in a row.
    if (Lista->state() == platform::DatasetState::Insert && !ValidarAlta()) {
        CampoFoco()->setFocus();
        return false;
    }
    return !Editando() || Grabar();
}
