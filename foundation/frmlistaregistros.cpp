/*
 * Runs a maintenance list whose rows are saved and deleted by functions of the form instead of
 * through the dataset. Lista serves for reading: after GuardarFila or eliminar succeeds it is
 * refreshed and the controls are filled again. The Editando flag tells whether the panel is open
 * and m_idEditado which row it belongs to, 0 for a new one.
 */
#include "foundation/frmlistaregistros.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QPushButton>
#include <utility>

TFrmListaRegistrosABM::TFrmListaRegistrosABM(
    QWidget *owner, const QString &caption, const QString &campoId, TEliminacionFila eliminacion)
    : TFrmDlgBase(owner, caption, false)
    , m_campoId(campoId)
    , m_eliminacion(std::move(eliminacion))
{
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
}

// Needs Lista and the four buttons in place; the constructor creates only the grid.
void TFrmListaRegistrosABM::Conectar()
{
    ConectarClics(this,
        { { BtnNuevo, &TFrmListaRegistrosABM::Nuevo }, { BtnEdita, &TFrmListaRegistrosABM::Edita },
            { BtnElimina, &TFrmListaRegistrosABM::Elimina },
            { BtnGrabar, &TFrmListaRegistrosABM::Grabar } });
    connect(Lista, &platform::Dataset::afterScroll, this, [this] {
        if (!Editando)
            MostrarFila();
    });
}

qint32 TFrmListaRegistrosABM::IdActual() const
{
    // The 0 returned here is what makes Edita and Elimina do nothing on an empty list.
    if (!Lista->isActive() || Lista->isEmpty())
        return 0;
    return qint32(Lista->fieldByName(m_campoId).asInteger());
}

void TFrmListaRegistrosABM::HabilitarEdicion(bool habilitar)
{
    Editando = habilitar;
    for (QWidget *w : ControlesEdicion)
        w->setEnabled(habilitar);
    Grilla->setEnabled(!habilitar);
}

void TFrmListaRegistrosABM::Nuevo()
{
    if (Editando)
        return;
    m_idEditado = 0;
    HabilitarEdicion(true);
    LimpiarControles();
    CampoFoco->setFocus();
}

void TFrmListaRegistrosABM::Edita()
{
    if (Editando || IdActual() == 0)
        return;
    m_idEditado = IdActual();
    HabilitarEdicion(true);
    CampoFoco->setFocus();
}

bool TFrmListaRegistrosABM::Grabar()
{
    if (!Editando)
        return true;
    qint32 id = m_idEditado;
    // On failure the panel stays open with the typed text, so the user can correct it.
    if (!GuardarFila(id))
        return false;
    HabilitarEdicion(false);
    Lista->refresh();
    // The refresh may move the current row, so it is found again by id: after editing row 7 the
    // list stands on 7.
    Lista->locate(m_campoId, id);
    MostrarFila();
    return true;
}

void TFrmListaRegistrosABM::CancelarEdicion()
{
    HabilitarEdicion(false);
    // Replaces the abandoned text with the values of the current row.
    MostrarFila();
}

void TFrmListaRegistrosABM::Elimina()
{
    if (Editando || IdActual() == 0)
        return;
    if (!MsjConfirmacion(m_eliminacion.pregunta + Lista->fieldByName(m_eliminacion.campo).asString()
            + m_eliminacion.cierre))
        return;
    // The list is read again only if the deletion succeeded.
    if (m_eliminacion.eliminar(IdActual()))
        Lista->refresh();
    MostrarFila();
}

bool TFrmListaRegistrosABM::Validar()
{
    // Accepting the dialog saves an open edit first; with none open, Grabar returns true at once.
    return Grabar();
}
