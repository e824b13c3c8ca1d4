#pragma once
// "Propiedades de Usuario": the name, profile, password, seller and filters of one user, and its
// links to entities, branches and denied points of sale. Links, grant resets and a changed
// profile are written at once; the other columns when the form is accepted (or with F2).

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TFrmUsuariosPropiedades : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmUsuariosPropiedades(QWidget *owner = nullptr);

    // The profile when the form opened, or the last one whose change was confirmed.
    quint8 IdPerfilOri = 0;

    platform::Query *MyQUsr;
    platform::Query *MyQPerfiles;
    platform::Query *MyQEmp;
    platform::Query *MyQEnt;
    platform::Query *MyQSuc;
    platform::Query *MyQPVDen;

    QLineEdit *EdUsuario;
    QLineEdit *EdNombre;
    QListWidget *LstPerfil;
    QLineEdit *EdPassW;
    QPushButton *BtnCambiarPassW;
    QWidget *PnlVendedor;
    QLineEdit *EdVendedor;
    QPushButton *BtnBuscarVendedor;
    QPushButton *BtnLimpiarVendedor;
    QCheckBox *ChkFiltraSisXVendedor;
    QCheckBox *ChkFiltraSisXEntActiva;
    QCheckBox *ChkFiltraSisXSucActiva;
    platform::DataGrid *DBGridEntidades;
    platform::DataGrid *DBGridSucursales;
    platform::DataGrid *DBGridPtosVta;
    QPushButton *BtnAgregarEntidad;
    QPushButton *BtnEliminaEntidad;
    QPushButton *BtnAgregarSucursal;
    QPushButton *BtnEliminaSucursal;
    QPushButton *BtnAgregarPtoVta;
    QPushButton *BtnEliminaPtoVta;

    // Opens the user's row and its lists; false (with a message) when the user is not there.
    // Throws platform::DatabaseError.
    bool Cargar(qint32 idUsuario);
    qint32 IdUsuario() const { return m_idUsuario; }

    // Leaving the profile box: a changed profile is stored and the grants replaced on Yes, or the
    // earlier profile written back on No.
    void SalirPerfil();
    void CambiarContrasenia();
    void BuscarVendedor();
    void LimpiarVendedor();
    void AgregarEntidad();
    void EliminaEntidad();
    void AgregarSucursal();
    void EliminaSucursal();
    void AgregarPtoVta();
    void EliminaPtoVta();
    // Stores the row's pending changes (and a new password); throws platform::DatabaseError.
    void GrabarFila();
    bool HayCambios() const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void editarFila();
    void mostrarFila();
    void seleccionarPerfil(quint8 idPerfil);
    void abrirVendedor();
    void abrirDetallesEntidad();
    void ajustarPanelVendedor();

    qint32 m_idUsuario = 0;
    bool m_cargando = false;
    bool m_hayClaveNueva = false;
    QString m_claveNueva;
};

TModalResult MostrarPropiedadesUsuario(qint32 idUsuario);

// Pickers of the subsystems above the session, registered at start-up: a seller (a company of
// class "V"; in/out id) and a point of sale of an entity (in/out id). Without them the buttons
// answer "Disponible próximamente.". Each returns the picker it replaces.
using TFnSeleccionarVendedorUsuario = std::function<TModalResult(qint64 &idEmpresa)>;
TFnSeleccionarVendedorUsuario FijarSeleccionarVendedorUsuario(TFnSeleccionarVendedorUsuario fn);
using TFnSeleccionarPtoVtaUsuario = std::function<TModalResult(qint64 idEntidad, qint64 &idPtoVta)>;
TFnSeleccionarPtoVtaUsuario FijarSeleccionarPtoVtaUsuario(TFnSeleccionarPtoVtaUsuario fn);
