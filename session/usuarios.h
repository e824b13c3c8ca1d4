#pragma once
// The application user: its record, the session record UsuarioActual that every subsystem reads,
// and the routines of the users data module: loading, the log-in check, the first
// administrator, writing users and their links to entities, branches and denied points of sale,
// and the user activity log. Every routine works on the main connection (DtMod->MyConnection)
// and returns false, 0 or an empty text on failure.

#include "foundation/kzfechas.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>

struct TRUsuario
{
    qint32 IdUsuario = 0; // 0: no user
    TDateTime FechaAlta = 0; // the date only
    QString Usuario; // log-in name
    QString Nombre;
    // As typed (in the dialogs) or as stored (after loading: the hash, see contrasenias.h).
    QString PassW;
    quint8 IdPerfil = 0;
    qint64 IdEmpVendedor = 0; // company id of the linked seller (ids are 64-bit)
    bool FiltraSisXVendedor = false;
    bool FiltraSisXEntActiva = false;
    bool FiltraSisXSucActiva = false;
    quint8 Estado = 0; // 20 active, 3 annulled, 22 deleted
};

// One FTP server of the uploads.
struct TRFtp
{
    QString Server; // at most 80
    quint16 Port = 0;
    QString User; // at most 40
    QString Psw; // at most 40
    QString PathInic; // at most 80, the starting folder
};

// The logged-in user: empty until the first log-in, replaced at every later one.
extern TRUsuario UsuarioActual;

void LimpiarRegistroUsuario(TRUsuario &usuario);
void LimpiarRegistroFtp(TRFtp &ftp);

// ---- Loading and checking ------------------------------------------------------------------

bool CargarUsuario(qint32 idUsuario, TRUsuario &usuario);
// By name (letter case ignored), not deleted; when a password is given it must match a stored
// hash (a value in clear never matches).
bool CargarUsuarioPorNombre(const QString &nombre, const QString &passW, TRUsuario &usuario);
// As CargarUsuarioPorNombre, but the password is always checked, an empty one included.
bool CargarUsuarioConClave(const QString &nombre, const QString &passW, TRUsuario &usuario);
// A user of that name that is neither annulled nor deleted.
bool ExisteUsuario(const QString &nombre);
// The log-in check of the typed name and password; on success UsuarioActual holds the user and
// the session keeps the proof of its password for the users' stored procedures.
// The supervisor account passes at once and UsuarioActual is left as it is.
bool ValidarLoginUsuario(const TRUsuario &credenciales, bool mostrarMensaje);
// Users that are not deleted (annulled ones count).
int CantidadUsuarios();
int GetUltimoIdUsuario();
// Creates "admin" (profile 1, the defaults of that profile) when Usuarios holds no user that is
// not deleted. The record is a copy: the caller's typed credentials are left alone.
void CrearUsuarioAdminInicial(TRUsuario usuario = {});

// The initial administrator password: the setting "PassAdminInicial" of the ini file's main
// section, "admin" when it is missing. A hook (empty: the ini) replaces the source; returns the
// hook it replaces.
QString GetPassAdminInicial();
std::function<QString()> FijarPassAdminInicial(std::function<QString()> fuente);

// ---- Writing users and links ---------------------------------------------------------------

// The connection account may not write users, passwords, permissions or action grants: the
// stored procedures of routines/Usuarios.sql do, after checking the caller. This calls one with
// the session's user and proof of its password first, then the values (bound, never pasted);
// with salida, an OUT value last, which is returned. A refusal throws platform::DatabaseError.
qint64 LlamarRutinaUsuarios(const char *rutina, const QVariantList &valores, bool salida = false);
// The proof of the session user's password (see contrasenias.h); empty before a log-in.
const QString &PruebaSesionUsuario();

// Stores the record with its password hashed and links the new user to every active entity and
// branch, in one call; conPerfil adds the grants of its profile. Sets IdUsuario (0 on failure)
// and PassW to the stored hash.
bool InsertarUsuario(TRUsuario &usuario, bool conPerfil = false);
// The same, letting the server's refusal through as platform::DatabaseError; with unico a name
// that a live user has (letter case ignored) is refused while the users' rows are held, and
// IdUsuario is then -1.
void GrabarUsuarioNuevo(TRUsuario &usuario, bool conPerfil, bool unico);
// Name, profile, seller and filters of an existing user (the properties form); throws as above.
void GrabarDatosUsuario(const TRUsuario &usuario);
// Stores a new password (hashed) for the user.
bool SetPassWUsuario(qint32 idUsuario, const QString &passW);
// Deletes (borrar) the user or sets its state, and does the same to its branch links,
// permissions, action grants and working hours; entity links and denied points stay.
bool SetEstadoUsuario(qint32 idUsuario, bool borrar, quint8 estado);
bool SetEstadoUsuarioSucursales(qint32 idUsuario, bool borrar, quint8 estado);
bool SetEstadoUsuarioPermisos(qint32 idUsuario, bool borrar, quint8 estado);
bool SetEstadoUsuarioALists(qint32 idUsuario, bool borrar, quint8 estado);
bool SetEstadoUsuarioAListsEspeciales(qint32 idUsuario, bool borrar, quint8 estado);
bool SetEstadoUsuarioSheduler(qint32 idUsuario, bool borrar, quint8 estado);

bool InsertarUsuarioEntidad(qint32 idUsuario, qint64 idEntidad);
bool InsertarUsuarioSucursal(qint32 idUsuario, qint32 idSucursal);
bool InsertarUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta);
bool SetEstadoUsuarioEntidad(qint32 idUsuario, bool borrar, quint8 estado, qint64 idEntidad);
bool SetEstadoUsuarioSucursal(qint32 idUsuario, qint32 idSucursal, bool borrar, quint8 estado);
bool SetEstadoUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta, bool borrar, quint8 estado);

// ---- Reading links -------------------------------------------------------------------------

int CantidadEntidadesUsuario(qint32 idUsuario);
int CantidadSucursalesUsuario(qint32 idUsuario);
qint64 GetUltimaEntidadUsuario(qint32 idUsuario);
qint32 GetUltimaSucursalUsuario(qint32 idUsuario);

// ---- Activity log --------------------------------------------------------------------------

// One row of UsuariosLog for UsuarioActual; nothing with an empty action or with the ini flag
// "NoUsersLog". A database error reaches the caller (platform::DatabaseError).
void RegistrarLogUsuario(const QString &accion, const QString &tabla = {}, qint64 idKeyTabla = 0,
    quint8 estadoTabla = 0);

// Installs what the lower layers ask of the session: the seller of UsuarioActual for the
// standard row filter, the user-scoped filter, the "Fin de sesion" row before a disconnect, the
// user's name and the rules of AplicarPermisos. Called once at start-up.
void RegistrarServiciosUsuario();
