#pragma once
// The data side of the user administration: who may administer users, the grants an
// administrator gives or takes away (numbered permissions, action lists and special action
// lists), the creation and deletion of users from the users list, and the SQL of the lists the
// administration forms show. Writes throw platform::DatabaseError for the caller's handler,
// except where a routine says it answers false.

#include "session/usuarios.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The three kinds of grant of a user.
enum class TTipoGrant { Permisos, Acciones, AccionesEspeciales };

// Names of the tables and columns of one kind of grant (constants, safe to write into SQL).
struct TDefGrant
{
    const char *tablaGrants; // the user's grants
    const char *claveGrant; // primary key of a grant row
    const char *columnaId; // catalogue id in the grant row
    const char *columnaNombre; // action name copied into the grant row; nullptr for permissions
    const char *catalogo; // kztables catalogue
    const char *columnaIdCatalogo;
    const char *temporal; // the connection's temporary copy of the catalogue
};
const TDefGrant &DefGrant(TTipoGrant tipo);

// The caller may administer users: profile 1 ("Administrador") and permission 24, each with its
// message when missing. The supervisor passes both.
bool PuedeAdministrarUsuarios();

// ---- Grants --------------------------------------------------------------------------------

// Drops and fills again the temporary copy of the active catalogue rows for this connection, so
// that a form shows the catalogue of the moment it opened; the action catalogues' copy carries
// each action's caption as column "Leyenda".
void PrepararCatalogoGrants(TTipoGrant tipo);
// The user's live grants (parameter :usuario), with the catalogue's name as column "Permiso"
// (permissions) or "ActionList" and the caption "Leyenda" of the temporary copy (action lists,
// after PrepararCatalogoGrants).
QStringList SqlGrantsUsuario(TTipoGrant tipo);

// Adds the catalogue row to the user's live grants; false when the user holds it already.
// Permission 25 (article categories) added alone gets the value "0-2047".
bool AgregarGrantUsuario(TTipoGrant tipo, const TRUsuario &usuario, qint64 idCatalogo);
// Adds every row of the temporary catalogue the user does not hold yet; returns how many.
int AgregarTodosGrantsUsuario(TTipoGrant tipo, const TRUsuario &usuario);
// Marks the grant rows (ids of the grant table, all of this user) with state 22.
void QuitarGrantsUsuario(TTipoGrant tipo, qint32 idUsuario, const QList<qint64> &idsGrant);
// Marks every grant of that kind of the user with state 22.
void QuitarTodosGrantsUsuario(TTipoGrant tipo, qint32 idUsuario);
// Replaces the user's grants of that kind by copies of the live grants of another user (action
// lists keep their Activo; permission values are not copied), as one unit. False, with nothing
// changed, when the other user is the same one.
bool CopiarGrantsUsuario(TTipoGrant tipo, const TRUsuario &usuario, qint32 idOrigen);
// The value of one permission grant.
void SetValorPermisoUsuario(qint64 idGrant, const QString &valor);
// Flips Activo of one action grant.
void InvertirActivoGrantUsuario(TTipoGrant tipo, qint64 idGrant);

// ---- Users ---------------------------------------------------------------------------------

// The users list: every user that is not deleted, with the description of its active profile as
// column "Perfil".
QStringList SqlUsuariosABM();

enum class TResultadoAltaUsuario { Creado, NombreVacio, Existente, Fallo, SinPermisosPerfil };
// A new user from the name, password and profile of the record: refused when the name is empty
// or a live user has it; stored with its password hashed, linked to every active entity and
// branch, and given the grants of its profile, all as one unit of work: on Fallo or
// SinPermisosPerfil (the grants could not be written) nothing is stored and IdUsuario is 0; on
// Creado IdUsuario holds the new id.
TResultadoAltaUsuario AltaUsuario(TRUsuario &usuario);

// Deletes a user by state 22 (its branch links and grants too). The account named exactly
// "supervisor" is never deleted here.
bool PuedeEliminarUsuario(const QString &nombre);
bool EliminarUsuario(qint32 idUsuario, const QString &nombre);

// ---- Properties of one user ----------------------------------------------------------------

// Profiles whose users have a linked seller: 50 "Vendedor" and 60 "Cobrador".
bool PerfilConVendedor(quint8 idPerfil);
// The SQL of the properties form's queries (parameters :usuario, :entidad, :empresa).
QStringList SqlUsuarioPropiedades();
QStringList SqlPerfiles();
QStringList SqlVendedorUsuario();
QStringList SqlEntidadesUsuario();
QStringList SqlSucursalesUsuario();
QStringList SqlPtosVtaDenegadosUsuario();

// Runs one step of a form; whatever it throws goes to the application's handler (the error box
// and the log when the handler is not there). True when the step ran to the end.
bool EjecutarPasoAdmUsuarios(const std::function<void()> &paso);
