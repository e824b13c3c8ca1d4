#pragma once
// "Conexión": the one dialog through which a session opens, reopens or checks itself on the main
// connection. The user picks a connection profile, may correct the database, types a user name
// and password; the dialog connects (ordinary users through the database's connection account,
// "supervisor" and "tecnico" through their own) and hands the typed name and password back for
// the application-level check.

#include "foundation/frmdlgbase.h"
#include "session/conexiones.h"
#include "session/usuarios.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

enum TModoConexion {
    MCConectar, // start-up log-in
    MCCambiarUsr, // another user on the current connection
    MCCambiarConexion, // log in through another profile
    MCConectarMySql, // server administrator, database "mysql" on the default server
    MCConectarSupervisor, // "supervisor" with the password only
    MCChkUsr, // ask a name and password without touching the connection
};

class TFrmConexion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmConexion(QWidget *owner = nullptr);
    ~TFrmConexion() override;

    TModoConexion MConexion = MCConectar;
    int FRetries = 3;
    TRUsuario UsuarioInterface;

    QLabel *LblProducto;
    QLabel *LblVersion;
    QLabel *LblSitio;
    QLabel *LblConexiones;
    QComboBox *CmbConexiones;
    QPushButton *BtnAdmConexiones;
    QLabel *LblDB;
    QLineEdit *EdDB;
    QLabel *LblUsuario;
    QComboBox *CmbUsuario;
    QPushButton *BtnLimpiarUsuario;
    QLineEdit *EdPassW;
    QCheckBox *ChkGuardarUsuario;
    QPushButton *BtnDefaultServer;
    QPushButton *BtnConectar; // BtnAceptar of the base
    QPushButton *BtnSalir; // BtnCancelar of the base
    QTimer *TimerFront;
    QTimer *TmNoConection;

    void PrepararDialogoConexion();
    // The connect step behind "&Conectar"; true when the connection is open (in MCChkUsr, when
    // the typed values were taken).
    bool ConectarSesion();
    void CargarConexiones();
    // The profile currently chosen in the combo (0: none).
    qint32 IdConexionActual() const;
    // The self-cancel timer has fired.
    bool Vencido() const { return m_vencido; }

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
    void changeEvent(QEvent *ev) override;

private:
    void llenarComboConexiones();
    void llenarComboUsuarios();
    void elegirConexion(int indice);
    void seleccionarConexionEnUso();
    void administrarConexiones();
    void limpiarUsuario();
    void seleccionarTexto(QComboBox *combo, const QString &texto);
    void cancelarPorTiempo();

    std::unique_ptr<TArchivoConexiones> m_archivo;
    QList<TRConexion> m_conexiones; // in the combo's order
    // Server and port of the connection in use, for a change of user without a matching profile.
    QString m_servidorEnUso;
    QString m_puertoEnUso;
    bool m_vencido = false;
    int m_plazo = 0; // milliseconds without connecting before the dialog gives up
    bool m_ventanaHija = false; // a window opened from the dialog was up at the last look
    bool m_sinIntentos = false;
    friend bool MostrarConexion(TModoConexion modo, TRUsuario &usuario);
};

// Runs the dialog in the mode. On OK copies the record back (Usuario and PassW as typed; PassW
// empty for the privileged accounts) and returns true; otherwise the caller's record is untouched.
bool MostrarConexion(TModoConexion modo, TRUsuario &usuario);

// Why the last MostrarConexion ended, so that the start can tell the user why it stops.
enum class TCierreConexion { Conectado, Salir, SinIntentos, Vencido };
TCierreConexion UltimoCierreConexion();

// The dialog only notes the user to remember ("Guardar Usuario"); the name is stored, and offered
// next time, once the log-in check accepted it. Call after a successful check; false when there
// was nothing to remember.
bool RecordarUsuarioAceptado(const QString &usuario);

// ---- Seams and hooks ------------------------------------------------------------------------

// The dialog cancels itself this many ms after it is created (60000); tests shorten it. Returns
// the value it replaces; 0 or less restores the default.
int FijarIntervaloCancelacionConexion(int ms);
// Tells why the session ends after the dialog gave up waiting. Nobody may be at the workstation:
// the notice closes by itself, so that the program still ends.
void AvisarCierrePorTiempoConexion();

// The MySQL account and password through which ordinary users reach a database (full name).
// The default: CuentaConexion of the name and ClaveUsuarioConexion of the account. Returns the
// hook it replaces; an empty function restores the default.
using TFnCuentaConexion
    = std::function<bool(const QString &baseDatos, QString &usuario, QString &clave)>;
TFnCuentaConexion FijarCuentaConexion(TFnCuentaConexion cuenta);

// Makes this dialog (mode MCChkUsr) the prompt of the user confirmations. Called at start-up.
void RegistrarDialogoConexion();
