#pragma once
// A maintenance list whose rows are records stored and deleted by routines of their own subsystem
// (with their checks, messages and columns) instead of being written by the list, as
// TFrmListaABM (foundation/frmlistaabm.h) writes its rows: the controls hold the row being added
// or edited apart from the list until the routine stores it, and the list is then read again
// standing on the stored row. Subclasses create the list query, the buttons (in their own order
// and captions) and the panel, then call Conectar().

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

#include <QList>
#include <QString>

class QPushButton;
class QWidget;

// How a row is deleted: the question (its text, followed by the value of a list field and what
// closes it) and the routine that deletes the row by its id, false after telling the user.
struct TEliminacionFila
{
    QString pregunta;
    QString campo;
    QString cierre;
    bool (*eliminar)(qint32 id);
};

class TFrmListaRegistrosABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    platform::Query *Lista = nullptr; // set by the subclass before Conectar
    platform::DataGrid *Grilla;
    QPushButton *BtnNuevo = nullptr;
    QPushButton *BtnEdita = nullptr;
    QPushButton *BtnElimina = nullptr;
    QPushButton *BtnGrabar = nullptr;
    bool Editando = false;

    // The id of the current row; 0 with an empty or closed list.
    qint32 IdActual() const;
    void Nuevo();
    void Edita();
    // Stores the row being added or edited; false when it was refused (the edit goes on).
    bool Grabar();
    void CancelarEdicion();
    void Elimina();

protected:
    TFrmListaRegistrosABM(QWidget *owner, const QString &caption, const QString &campoId,
        TEliminacionFila eliminacion);

    // Ties the buttons to their actions and shows each row the list moves to while not editing.
    void Conectar();
    // The controls of a new row, and of the current row (or empty ones with no row).
    virtual void LimpiarControles() = 0;
    virtual void MostrarFila() = 0;
    // Stores the controls as the row id (0: a new one, whose id it sets); false after telling
    // the user.
    virtual bool GuardarFila(qint32 &id) = 0;
    // Enables ControlesEdicion for an edit (or disables them after it) and the list the other way.
    virtual void HabilitarEdicion(bool habilitar);
    // Saves the pending edit: the OK of a list that picks a row.
    bool Validar() override;

    // What an edit enables, and the control that takes the focus when one starts.
    QList<QWidget *> ControlesEdicion;
    QWidget *CampoFoco = nullptr;

private:
    QString m_campoId;
    TEliminacionFila m_eliminacion;
    qint32 m_idEditado = 0;
};
