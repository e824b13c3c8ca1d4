#pragma once
// The grants of one user, as an administrator edits them: numbered permissions, action lists and
// special action lists, each form with the catalogue beside the user's live grants; and the
// profile picker. Every change is written at once.

#include "foundation/frmdlgbase.h"
#include "session/admusuarios.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class DataGrid;
class Dataset;
class Query;
} // namespace platform

// What the three grant forms share; each kind sets its texts and its double click.
class TFrmUsuariosGrants : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmUsuariosGrants(TTipoGrant tipo, QWidget *owner = nullptr);

    TRUsuario RUsuario;
    QLabel *LblTitulo;
    QLabel *LblDisponibles;
    QLabel *LblUsuario;
    platform::Query *MyQDisponibles; // the temporary copy of the catalogue
    platform::Query *MyQUsuario; // the user's live grants
    platform::DataGrid *DBGridDisponibles;
    platform::DataGrid *DBGridUsuario;
    QPushButton *BtnAgregar;
    QPushButton *BtnAgregarTodos;
    QPushButton *BtnQuitar;
    QPushButton *BtnQuitarTodos;
    QPushButton *BtnCopiar;
    QPushButton *BtnSalir;

    TTipoGrant Tipo() const { return m_tipo; }
    // Loads the user, sets the title, copies the catalogue and opens the user's grants. Throws
    // platform::DatabaseError.
    bool Cargar(qint32 idUsuario);

    void Agregar();
    void AgregarTodos();
    void Quitar();
    void QuitarTodos();
    void Copiar();
    // Permissions: asks for the grant's value; action lists: flips Activo.
    void DobleClicGrant();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    QList<int> filasElegidas(platform::DataGrid *grid, bool conActual) const;
    qint64 valorFila(platform::Dataset *ds, int fila, const char *campo) const;
    void refrescarGrants();
    void habilitarBotones();

    TTipoGrant m_tipo;
};

class TFrmUsuariosPermisos : public TFrmUsuariosGrants
{
    Q_OBJECT
public:
    explicit TFrmUsuariosPermisos(QWidget *owner = nullptr)
        : TFrmUsuariosGrants(TTipoGrant::Permisos, owner)
    { }
};

class TFrmUsuariosActionsList : public TFrmUsuariosGrants
{
    Q_OBJECT
public:
    explicit TFrmUsuariosActionsList(QWidget *owner = nullptr)
        : TFrmUsuariosGrants(TTipoGrant::Acciones, owner)
    { }
};

class TFrmUsuariosActionsListEspeciales : public TFrmUsuariosGrants
{
    Q_OBJECT
public:
    explicit TFrmUsuariosActionsListEspeciales(QWidget *owner = nullptr)
        : TFrmUsuariosGrants(TTipoGrant::AccionesEspeciales, owner)
    { }
};

// Each shows the user's grants of its kind modally; nothing for user 0 or for a caller who may
// not administer users. Always 0.
int MostrarPermisosUsuario(qint32 idUsuario);
int MostrarAccionesUsuario(qint32 idUsuario);
int MostrarAccionesEspecialesUsuario(qint32 idUsuario);

// "Perfiles": the active profiles.
class TFrmUsuariosPerfiles : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmUsuariosPerfiles(QWidget *owner = nullptr);

    QListWidget *LstPerfiles;
    // Fills the list from kztables.Perfiles. Throws platform::DatabaseError.
    void Cargar();
    // Id_Perfil of the row under the cursor; 0 when none.
    quint8 IdPerfilActual() const;

protected:
    void showEvent(QShowEvent *ev) override;
};

// Shows the profiles; `idPerfil` gets the one under the cursor whichever way the form closed.
TModalResult SeleccionarPerfil(quint8 &idPerfil);
