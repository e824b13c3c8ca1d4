#pragma once
// What the small maintenance lists share (zones, company categories, deposits, payment terms...):
// a list with an edit panel and the buttons "&Nuevo", "&Edita", "&Elimina" and "&Grabar" in
// maintenance mode, the list alone in pick mode, rows deleted softly by state 22 and stamped with
// the current entity when saved (a list without a state column deletes the row itself). Subclasses
// say which fields the panel edits (laid out with DisponerFilas, foundation/disposicionform.h) and
// what is checked.

#include "foundation/frmdlgbase.h"

#include <QList>
#include <QPair>

class QPushButton;
class QWidget;

namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmListaABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmListaABM(QWidget *owner, const QString &caption);

    bool ModoABM = false;
    platform::Query *Lista = nullptr; // set by the subclass before Abrir
    platform::DataGrid *Grilla;
    QWidget *PnlCodDesc;
    QWidget *PnlEditBtns;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnGrabar;

    // Opens the list and shows the panels of the mode.
    void Abrir(bool modoABM);
    void Nuevo();
    void Edita();
    void Elimina();
    // Saves the row being added or edited; false when it was refused or failed.
    bool Grabar();
    bool Editando() const;
    // The id of the current row; 0 with an empty list.
    qint64 IdActual() const;

protected:
    // The edit panel's contents (laid out by the subclass) and the control that takes the focus.
    virtual QWidget *CampoFoco() const = 0;
    // Current row -> controls, and controls -> the row being edited.
    virtual void MostrarFila() = 0;
    virtual void LeerControles() = 0;
    virtual QString CampoId() const = 0;
    // The columns the list shows: field name and title.
    virtual QList<QPair<QString, QString>> Columnas() const = 0;
    // The deletion question; empty refuses the deletion (after telling the user why).
    virtual QString PreguntaEliminar() = 0;
    // Checks made once the user said yes; false refuses the deletion after telling why.
    virtual bool PuedeEliminar() { return true; }
    // Checks a new row before it is saved; false after telling the user.
    virtual bool ValidarAlta() { return true; }
    // The form's own controls set the state of the rows it saves; otherwise they are saved active.
    virtual bool EditaEstado() const { return false; }
    // Enables what depends on the current row.
    virtual void FilaMovida() { }

    bool Validar() override;

    QWidget *Panel; // the subclass puts its controls here (inside PnlCodDesc)

private:
    void HabilitarEdicion(bool habilitar);
    void Refrescar();
};
