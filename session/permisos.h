#pragma once
// What the logged-in user may do: numbered permissions tested at the point of an operation,
// profiles, the action grants applied to the actions of a form or data module, and the
// user-scoped row filter that adds the user's denied points of sale to the standard filter.
// Grants are read again at every check: nothing is cached per session.

#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"

#include <QString>
#include <functional>

class QObject;
struct TRUsuario;

// Permission held by UsuarioActual (the supervisor holds every one). Without a current user the
// session is broken: error box and the program ends.
bool TienePermiso(int idPermiso, bool mostrarMensaje);
// As TienePermiso, without the supervisor's exemption; `valor` is the grant's value with every
// "." turned into ",", empty when the permission is not held.
bool GetValorPermiso(int idPermiso, bool mostrarMensaje, QString &valor);
// Code list of the article categories the user may use ("0-2047": every one), and the same
// expanded to the plain comma list of an SQL IN.
QString GetRubrosPermitidos();
QString GetListaRubrosPermitidos();

bool TienePerfil(const SetOfByte &perfiles, bool mostrarMensaje);
QString GetDescripcionPerfil(quint8 idPerfil);
// Asks (up to three times) for the name and password of an active user of exactly that profile;
// UsuarioActual is not changed. The supervisor passes at once.
bool ConfirmarUsuarioPerfil(quint8 idPerfil);
// The prompt for the confirmation: fills Usuario and PassW of the record, false when cancelled.
// Set by the connection dialog; without it nobody can confirm. Returns the hook it replaces.
using TFnPedirUsuarioClave = std::function<bool(TRUsuario &usuario)>;
TFnPedirUsuarioClave FijarPedirConfirmacionUsuario(TFnPedirUsuarioClave pedir);

// Replaces the user's numbered permissions and action grants by the defaults of the profile
// (the catalogue rows whose Id_Perfil >= idPerfil); special grants are kept. One unit: on a
// failure the old grants stay. False on a database error.
bool SetPerfilUsuario(quint8 idPerfil, qint32 idUsuario);

// The rules behind AplicarPermisos (registered by RegistrarServiciosUsuario): the action grants
// of UsuarioActual applied to every named QAction that a form (a QWidget) or a data module owns.
// Every action is hidden, then the catalogued and granted ones are shown, and enabled when the
// grant is active (always for the supervisor); the special catalogue can show and enable an
// action as well. Actions without an object name (Qt's own, such as a menu's action) are left
// alone.
void AplicarPermisosUsuario(QObject *componente);

// ---- User-scoped row filter ----------------------------------------------------------------

// "(3,7)": the points of sale denied to UsuarioActual (rows not deleted); false and empty when
// there are none.
bool GetPtosVtaDenegados(QString &lista);
// The standard filter for UsuarioActual: bits 0, 1 and 4 only when the user is limited that way,
// plus bit 3 (0x08): the denied points of sale.
QString FiltroPtosVtaDenegados(TFiltroSistema flags, const QString &alias);
// The same condition spliced into the SQL of a query or script (other components: nothing).
void AplicarFiltroPtosVtaDenegados(TFiltroSistema flags, const QString &alias, QObject *componente);
