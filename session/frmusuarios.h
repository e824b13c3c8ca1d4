#pragma once
// "Usuarios": the list of the application users, where an administrator adds and deletes users
// and opens their grants and properties; in pick mode the same list chooses a user.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFrmUsuariosABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmUsuariosABM(bool administracion, QWidget *owner = nullptr);

    platform::Query *MyQUsr;
    QLineEdit *EdFiltro; // the filter row of the list
    platform::DataGrid *DBGridUsuarios;
    QLabel *LblSinUsuarios;
    QWidget *PnlBtnEdit;
    QPushButton *BtnNuevo;
    QPushButton *BtnEliminar;
    QPushButton *BtnAcciones;
    QPushButton *BtnPermisos;
    QPushButton *BtnAccionesEspeciales;
    QPushButton *BtnPropiedades;

    // Opens the list; throws EKzError "No posee los Privilegios Administrativos para realizar
    // esta función." when it cannot be read.
    void Abrir();
    qint32 IdUsuarioActual() const;
    // Stands on the row of that user name; false when not listed.
    bool LocalizarUsuario(const QString &usuario);

    void Nuevo();
    void Eliminar();
    void Permisos();
    void Acciones();
    void AccionesEspeciales();
    void Propiedades();

private:
    void RegistroMovido();
    void Refrescar();
    void Filtrar();
};

// Administration (`administracion` true) or pick mode. `idUsuario` gets the user under the cursor
// whichever button closed the form; callers use it only on OK. A caller who may not administer
// users gets Cancel and 0.
TModalResult MostrarUsuariosABM(bool administracion, qint32 &idUsuario);
