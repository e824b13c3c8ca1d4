/*
 * Loads, checks and writes application users and keeps the identity of the session. A log-in runs
 * through ValidarLoginUsuario, which finds the row by name, verifies the typed password against
 * the stored hash and then fills UsuarioActual and g_pruebaSesion. Changes to users, passwords,
 * grants and links go through LlamarRutinaUsuarios, which sends that identity and proof ahead of
 * the values; before a log-in they travel as user 0 and NULL. UsuariosSheduler and UsuariosLog are
 * written with direct statements instead. RegistrarServiciosUsuario hands the lower layers
 * functions that read UsuarioActual at the moment they are called.
 */
#include "session/usuarios.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/insercionfilas.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/contrasenias.h"
#include "session/logusuariofilas.h"
#include "session/permisos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

// IdUsuario 0 means nobody has logged in; the end-of-session hook tests exactly that.
// ValidarLoginUsuario replaces the whole record at once, so fields of two users are never mixed
// there.
TRUsuario UsuarioActual;

namespace {

// Limit in characters for the log-in name and the full name, applied both on reading and on
// writing.
constexpr int kLargoTexto = 60;
std::function<QString()> g_passAdminInicial;
// The proof of the logged-in user's password, for the users' stored procedures.
QString g_pruebaSesion;

// Expects a dataset standing on a row that has every column named here, which is why the callers
// select *. Fields are read by name, so the column order of the table does not matter.
void copiarUsuario(const platform::Dataset &q, TRUsuario &u)
{
    auto logico
        = [&q](const char *campo) { return q.fieldByName(QLatin1String(campo)).asBoolean(); };
    u.IdUsuario = qint32(EnteroCampo(q, "Id_Usuario"));
    u.FechaAlta = QDateAFecha(q.fieldByName(QStringLiteral("FechaAlta")).asDate());
    u.Usuario = TextoCampo(q, "Usuario").left(kLargoTexto);
    u.Nombre = TextoCampo(q, "Nombre").left(kLargoTexto);
    // The stored hash is longer than the other texts and is kept whole.
    u.PassW = q.fieldByName(QStringLiteral("PassW")).asString();
    // The record holds 8 bits for the profile and the state, so the columns must stay within 0 to
    // 255; a 256 would arrive as 0.
    u.IdPerfil = quint8(EnteroCampo(q, "Id_Perfil"));
    u.IdEmpVendedor = EnteroCampo(q, "Id_EmpVendedor");
    u.FiltraSisXVendedor = logico("FiltraSisXVendedor");
    u.FiltraSisXEntActiva = logico("FiltraSisXEntActiva");
    u.FiltraSisXSucActiva = logico("FiltraSisXSucActiva");
    u.Estado = quint8(EnteroCampo(q, "Estado"));
}

// The first row, by name without regard to letter case, among the rows the state condition
// leaves. Id 0 when there is none.
TRUsuario buscarPorNombre(const QString &nombre, TFiltroSistema filtroEstado)
{
    // Stays at its defaults when no row comes back, and that is how callers recognise a miss:
    // IdUsuario is 0.
    TRUsuario u;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Usuarios"),
        QStringLiteral("WHERE (LOWER(Usuario) = LOWER(:usuario))AND")
            + ArmaFiltroSistema(filtroEstado),
        // A live row goes before an annulled one of the same name.
        QStringLiteral("ORDER BY (Estado = 20) DESC, Id_Usuario"), QStringLiteral("LIMIT 1;") });
    q->paramByName(QStringLiteral("usuario")).setAsString(nombre);
    q->open();
    if (!q->isEmpty())
        copiarUsuario(*q, u);
    return u;
}

// u must come from the database, so that PassW is the stored hash; a record filled by a dialog
// holds the password as typed and cannot be verified against.
bool contraseniaValida(const TRUsuario &u, const QString &tipeada)
{
    return VerificarContrasenia(tipeada, u.PassW);
}

// First column of the first row as an int, and 0 when there is no row. With a null param the
// statement has no parameter and valor is ignored.
int escalarEntero(const QStringList &sql, const char *param, qint64 valor)
{
    auto q = ConsultaDtMod(sql);
    if (param)
        q->paramByName(QLatin1String(param)).setAsInteger(valor);
    q->open();
    return q->isEmpty() ? 0 : int(q->field(0).asInteger());
}

// Deletes or changes the state of a user's rows of one table.
bool estadoFilas(const char *tabla, qint32 idUsuario, bool borrar, quint8 estado,
    const char *columnaLink = nullptr, qint64 idLink = 0)
{
    // Table and column names are pasted into the text, so they must be constants of the code; the
    // values are bound. Each parameter is bound under the same condition that put its mark in the
    // statement, and the two have to change together.
    QStringList sql;
    if (borrar)
        sql << QStringLiteral("DELETE FROM ") + QLatin1String(tabla);
    else
        sql << QStringLiteral("UPDATE ") + QLatin1String(tabla)
            << QStringLiteral("  SET Estado:= :estado");
    QString where = QStringLiteral("WHERE (Id_Usuario = :usuario)");
    if (columnaLink)
        where += QStringLiteral("AND(") + QLatin1String(columnaLink) + QStringLiteral(" = :link)");
    sql << where;
    return EjecutarDtMod(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
        if (!borrar)
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
        if (columnaLink)
            q.paramByName(QStringLiteral("link")).setAsInteger(idLink);
    });
}

// Distinct entities or branches: the same one linked twice (the user properties form does not
// look for an existing link) counts once, or the entity choice would take one branch for several.
int cantidadLinks(const char *tabla, const char *columna, qint32 idUsuario)
{
    // Without a connection the answer is also 0, so a caller cannot tell that from a user with no
    // links.
    if (idUsuario == 0 || !DtModConectado())
        return 0;
    // For rows with branches 5, 5 and 7 the DISTINCT makes the result 2.
    return escalarEntero(
        { QStringLiteral("SELECT COUNT(DISTINCT %1)AS Result").arg(QLatin1String(columna)),
            QStringLiteral("FROM ") + QLatin1String(tabla),
            QStringLiteral("WHERE (Id_Usuario = :usuario)AND") + ArmaFiltroSistema(0x60) },
        "usuario", idUsuario);
}

// Newest means the highest key of the link table, not the highest entity or branch id: with link
// 10 to entity 7 and link 11 to entity 3, the answer is 3.
qint64 ultimoLink(const char *tabla, const char *columna, const char *clave, qint32 idUsuario)
{
    if (idUsuario == 0 || !DtModConectado())
        return 0;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT %1 AS Result").arg(QLatin1String(columna)),
            QStringLiteral("FROM ") + QLatin1String(tabla),
            QStringLiteral("WHERE (Id_Usuario = :usuario)AND") + ArmaFiltroSistema(0x60),
            QStringLiteral("ORDER BY %1 DESC LIMIT 1;").arg(QLatin1String(clave)) },
        QStringLiteral("usuario"), idUsuario);
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

} // namespace

void LimpiarRegistroUsuario(TRUsuario &usuario)
{
    usuario = TRUsuario();
}

void LimpiarRegistroFtp(TRFtp &ftp)
{
    ftp = TRFtp();
}

// Puts no condition on the state, so annulled and deleted users load too and the caller must look
// at Estado. The record is cleared first, hence empty whenever the answer is false.
bool CargarUsuario(qint32 idUsuario, TRUsuario &usuario)
{
    LimpiarRegistroUsuario(usuario);
    if (idUsuario == 0 || !DtModConectado())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Usuarios"),
                           QStringLiteral("WHERE (Id_Usuario = :usuario)"),
                           QStringLiteral("ORDER BY Id_Usuario DESC LIMIT 1;") },
        QStringLiteral("usuario"), idUsuario);
    if (q->isEmpty())
        return false;
    copiarUsuario(*q, usuario);
    return true;
}

namespace {

// An active user by name, its password checked when `comprobarClave`; the record stays cleared
// when there is none or the password is wrong.
bool cargarPorNombre(
    const QString &nombre, const QString &passW, bool comprobarClave, TRUsuario &usuario)
{
    // Cleared before the arguments are read: nombre and passW must not refer to fields of this
    // same record, or they would be empty by the next line.
    LimpiarRegistroUsuario(usuario);
    if (nombre.isEmpty() || !DtModConectado())
        return false;
    // The 0x20 condition lets annulled users through, unlike the 0x60 of ExisteUsuario, so the
    // ordering in buscarPorNombre decides when a live and an annulled user share a name.
    TRUsuario u = buscarPorNombre(nombre, 0x20);
    if (u.IdUsuario == 0 || (comprobarClave && !contraseniaValida(u, passW)))
        return false;
    // Copied only after the password test, so a failed attempt leaves no data of the user with the
    // caller.
    usuario = u;
    return true;
}

} // namespace

// An empty password switches the check off and loads by name alone. Where the password has to
// prove who is asking, CargarUsuarioConClave is the one to call.
bool CargarUsuarioPorNombre(const QString &nombre, const QString &passW, TRUsuario &usuario)
{
    return cargarPorNombre(nombre, passW, !passW.isEmpty(), usuario);
}

bool CargarUsuarioConClave(const QString &nombre, const QString &passW, TRUsuario &usuario)
{
    return cargarPorNombre(nombre, passW, true, usuario);
}

// The name of an annulled or deleted user counts as free here.
bool ExisteUsuario(const QString &nombre)
{
    if (nombre.isEmpty() || !DtModConectado())
        return false;
    return buscarPorNombre(nombre, 0x60).IdUsuario != 0;
}

// credenciales carries the password as typed, and it must not be UsuarioActual itself: that record
// is overwritten before the proof is computed, and PassW would then be the hash.
bool ValidarLoginUsuario(const TRUsuario &credenciales, bool mostrarMensaje)
{
    // No user is loaded on this path, so UsuarioActual and the proof keep whatever they held
    // before.
    if (EsSupervisor())
        return true;
    bool resultado = false;
    if (ExisteUsuario(credenciales.Usuario)) {
        TRUsuario u = buscarPorNombre(credenciales.Usuario, 0x60);
        if (u.IdUsuario != 0 && contraseniaValida(u, credenciales.PassW)) {
            // Loaded into a local record so that a failed read leaves the previous session user
            // and proof untouched.
            TRUsuario cargado;
            resultado = CargarUsuario(u.IdUsuario, cargado);
            if (resultado) {
                UsuarioActual = cargado;
                // The proof needs the typed password together with the stored hash. UsuarioActual
                // keeps just the hash, so it could not be worked out later from the record.
                g_pruebaSesion = PruebaContrasenia(credenciales.PassW, cargado.PassW);
            }
        }
    }
    if (!resultado && mostrarMensaje)
        MsjError(QStringLiteral("El Nombre de Usuario o la contraseña, sin incorrectos"));
    return resultado;
}

int CantidadUsuarios()
{
    if (!DtModConectado())
        return 0;
    return escalarEntero(
        { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Usuarios"),
            QStringLiteral("WHERE") + ArmaFiltroSistema(0x20) },
        nullptr, 0);
}

// Looks at every row whatever its state. MAX over an empty table is NULL, which IFNULL turns into
// 0.
int GetUltimoIdUsuario()
{
    if (!DtModConectado())
        return 0;
    return escalarEntero({ QStringLiteral("SELECT IFNULL(MAX(Id_Usuario), 0)AS Result"),
                             QStringLiteral("FROM Usuarios") },
        nullptr, 0);
}

// Sources in order: the hook, the ini setting, the built-in word. An installed hook has the last
// word even when it returns an empty text.
QString GetPassAdminInicial()
{
    if (g_passAdminInicial)
        return g_passAdminInicial();
    const QString valor = LeerIniTexto(IniSeccion, QStringLiteral("PassAdminInicial"));
    return valor.isEmpty() ? QStringLiteral("admin") : valor;
}

std::function<QString()> FijarPassAdminInicial(std::function<QString()> fuente)
{
    // After the swap fuente holds the previous hook, so the caller can keep it and put it back
    // later; passing an empty function returns to the ini.
    std::swap(g_passAdminInicial, fuente);
    return fuente;
}

void CrearUsuarioAdminInicial(TRUsuario usuario)
{
    // The connection is tested first because CantidadUsuarios also answers 0 without one. Annulled
    // users count, so a table holding only those gets no new administrator.
    if (!DtModConectado() || CantidadUsuarios() != 0)
        return;
    LimpiarRegistroUsuario(usuario);
    usuario.Usuario = QStringLiteral("admin");
    usuario.Nombre = QStringLiteral("Administrador");
    usuario.IdPerfil = 1;
    usuario.Estado = 20;
    // Left in clear on purpose of the call below: InsertarUsuario does the hashing, and a hash put
    // here would be hashed a second time.
    usuario.PassW = GetPassAdminInicial();
    InsertarUsuario(usuario, true);
}

// A reference to the live value, not a snapshot: a later log-in changes what it shows.
const QString &PruebaSesionUsuario()
{
    return g_pruebaSesion;
}

// Values are bound by position, so their order must be that of the procedure's parameters, without
// the leading user and proof. The routine name is pasted into the statement and must be a constant
// of the code.
qint64 LlamarRutinaUsuarios(const char *rutina, const QVariantList &valores, bool salida)
{
    if (!DtMod)
        throw platform::DatabaseError(QStringLiteral("Sin conexión con la base de datos."));
    QStringList marcas;
    // The two extra marks are for the session user and its proof. UsrClave with 2 values becomes
    // CALL UsrClave(?, ?, ?, ?); UsrAlta with 11 values gets 13 marks and then @usr_salida.
    for (int i = 0; i < valores.size() + 2; ++i)
        marcas << QStringLiteral("?");
    if (salida)
        marcas << QStringLiteral("@usr_salida");
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    q.prepare(QStringLiteral("CALL %1(%2)")
                  .arg(QLatin1String(rutina), marcas.join(QStringLiteral(", "))));
    q.addBindValue(UsuarioActual.IdUsuario);
    // A missing proof goes as a NULL typed as text, not as an empty string.
    q.addBindValue(g_pruebaSesion.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(g_pruebaSesion));
    for (const QVariant &v : valores)
        q.addBindValue(v);
    // The server's own text is preferred, since it carries the reason of a refusal; the error is
    // copied out before the throw.
    auto fallar = [&q] {
        const QSqlError e = q.lastError();
        throw platform::DatabaseError(
            e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode().toInt());
    };
    // A routine writes several rows: all of them or none, joined to the caller's unit if any.
    TTransaccion t;
    // Opened before the CALL so that its rows fall inside the unit. Each failure below leaves by
    // exception before confirmar is reached.
    if (!t.abierta())
        throw platform::DatabaseError(t.ultimoError());
    if (!q.exec())
        fallar();
    qint64 r = 0;
    if (salida) {
        // User variables belong to one server connection, so the value has to be read through the
        // same connection that ran the CALL. Reusing q drops the prepared statement, which is no
        // longer needed.
        if (!q.exec(QStringLiteral("SELECT @usr_salida")) || !q.next())
            fallar();
        r = q.value(0).toLongLong();
    }
    if (!t.confirmar())
        throw platform::DatabaseError(t.ultimoError());
    return r;
}

namespace {

// A text as TextoParam binds it (trimmed, repaired, cut; NULL when empty), and a number of
// which 0 means none as EnteroParam does.
QVariant textoValor(const QString &texto)
{
    // Cut before the conversion, so the limit applies to the text itself and not to the quotes of
    // the literal.
    const QString literal = TextoSQL(texto.left(kLargoTexto));
    if (literal == QLatin1String("NULL"))
        return QVariant(QMetaType(QMetaType::QString));
    // Takes off the surrounding quotes, because the value is bound: 'Ana' has 5 characters, and
    // mid(1, 3) gives Ana.
    return literal.mid(1, literal.size() - 2);
}

QVariant enteroValor(qint64 valor)
{
    return valor == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(valor);
}

} // namespace

void GrabarUsuarioNuevo(TRUsuario &usuario, bool conPerfil, bool unico)
{
    // Reset before the call, so the record does not keep an old id if the routine throws.
    usuario.IdUsuario = 0;
    const QString hash = HashContrasenia(usuario.PassW);
    const qint64 id = LlamarRutinaUsuarios("UsrAlta",
        { textoValor(usuario.Usuario), textoValor(usuario.Nombre), hash,
            enteroValor(usuario.IdPerfil), enteroValor(usuario.IdEmpVendedor),
            usuario.FiltraSisXVendedor, usuario.FiltraSisXEntActiva, usuario.FiltraSisXSucActiva,
            int(usuario.Estado), conPerfil, unico },
        true);
    usuario.IdUsuario = qint32(id);
    // PassW changes only once the user is stored. After a refusal it still holds the typed
    // password and the same record can be sent again; after a success it holds the hash, and
    // storing it again would hash the hash.
    if (id > 0)
        usuario.PassW = hash;
}

// For callers that want a yes or no: the server's refusal goes to the log and becomes false. Names
// are not checked for duplicates, since unico is sent as false.
bool InsertarUsuario(TRUsuario &usuario, bool conPerfil)
{
    usuario.IdUsuario = 0;
    if (!DtModConectado())
        return false;
    try {
        GrabarUsuarioNuevo(usuario, conPerfil, false);
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        usuario.IdUsuario = 0;
        return false;
    }
    return usuario.IdUsuario > 0;
}

// Log-in name, password and state are not sent, so changes to them in the record are not stored by
// this call.
void GrabarDatosUsuario(const TRUsuario &usuario)
{
    LlamarRutinaUsuarios("UsrGrabar",
        { usuario.IdUsuario, usuario.Nombre.left(kLargoTexto), int(usuario.IdPerfil),
            enteroValor(usuario.IdEmpVendedor), usuario.FiltraSisXVendedor,
            usuario.FiltraSisXEntActiva, usuario.FiltraSisXSucActiva });
}

// Takes the password as typed, never a hash, because it is hashed here.
bool SetPassWUsuario(qint32 idUsuario, const QString &passW)
{
    if (idUsuario <= 0)
        return false;
    try {
        LlamarRutinaUsuarios("UsrClave", { idUsuario, HashContrasenia(passW) });
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        return false;
    }
    return true;
}

namespace {
// tipo tells the routine which grants to touch, and the wrappers below fix it: 0 permissions, 1
// action lists, 2 special action lists. A user id of 0 or less counts as done, as there is nothing
// to change.
bool estadoGrants(int tipo, qint32 idUsuario, bool borrar, quint8 estado)
{
    if (idUsuario <= 0)
        return true;
    try {
        LlamarRutinaUsuarios("UsrEstadoGrants", { tipo, idUsuario, borrar, int(estado) });
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        return false;
    }
    return true;
}
} // namespace

namespace {
// Links of a user: entities (0), branches (1), denied points of sale (2); written only by the
// users' routines. idLink 0 in a change of state: every link of the kind.
enum TVinculo { VinculoEntidad = 0, VinculoSucursal = 1, VinculoPtoVtaDenegado = 2 };

// Turns the exception of a refused or failed call into a logged false, the convention of the link
// functions below.
bool llamarVinculo(const char *rutina, const QVariantList &valores)
{
    try {
        LlamarRutinaUsuarios(rutina, valores);
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        return false;
    }
    return true;
}

// Unlike a change of state, adding a link without valid ids is a failure, not a call with nothing
// to do.
bool agregarVinculo(TVinculo tipo, qint32 idUsuario, qint64 idLink)
{
    if (idUsuario <= 0 || idLink <= 0)
        return false;
    return llamarVinculo("UsrVinculoAgregar", { int(tipo), idUsuario, idLink });
}

bool estadoVinculo(TVinculo tipo, qint32 idUsuario, qint64 idLink, bool borrar, quint8 estado)
{
    // NULL makes the routine act on every link of the kind. Callers that mean a single link must
    // stop a missing id before coming here.
    const QVariant link = idLink > 0 ? QVariant(idLink) : QVariant(QMetaType(QMetaType::LongLong));
    return llamarVinculo("UsrVinculoEstado", { int(tipo), idUsuario, link, borrar, int(estado) });
}
} // namespace

bool SetEstadoUsuario(qint32 idUsuario, bool borrar, quint8 estado)
{
    if (idUsuario <= 0)
        return true;
    try {
        LlamarRutinaUsuarios("UsrEstado", { idUsuario, borrar, int(estado) });
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        return false;
    }
    return true;
}

// Passes 0 as the link, so every branch link of the user is affected.
bool SetEstadoUsuarioSucursales(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoVinculo(VinculoSucursal, idUsuario, 0, borrar, estado);
}

bool SetEstadoUsuarioPermisos(qint32 idUsuario, bool borrar, quint8 estado)
{
    return estadoGrants(0, idUsuario, borrar, estado);
}

bool SetEstadoUsuarioALists(qint32 idUsuario, bool borrar, quint8 estado)
{
    return estadoGrants(1, idUsuario, borrar, estado);
}

bool SetEstadoUsuarioAListsEspeciales(qint32 idUsuario, bool borrar, quint8 estado)
{
    return estadoGrants(2, idUsuario, borrar, estado);
}

// Goes straight to the table with a DELETE or UPDATE, not through a stored procedure as its
// neighbours do.
bool SetEstadoUsuarioSheduler(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosSheduler", idUsuario, borrar, estado);
}

bool InsertarUsuarioEntidad(qint32 idUsuario, qint64 idEntidad)
{
    return agregarVinculo(VinculoEntidad, idUsuario, idEntidad);
}

bool InsertarUsuarioSucursal(qint32 idUsuario, qint32 idSucursal)
{
    return agregarVinculo(VinculoSucursal, idUsuario, idSucursal);
}

bool InsertarUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta)
{
    return agregarVinculo(VinculoPtoVtaDenegado, idUsuario, idPtoVta);
}

// The test of idEntidad is what keeps this to one link: a 0 let through would become NULL in
// estadoVinculo and reach all the user's entities. The branch and point-of-sale versions below
// rely on the same test.
bool SetEstadoUsuarioEntidad(qint32 idUsuario, bool borrar, quint8 estado, qint64 idEntidad)
{
    return idUsuario <= 0 || idEntidad <= 0
        || estadoVinculo(VinculoEntidad, idUsuario, idEntidad, borrar, estado);
}

bool SetEstadoUsuarioSucursal(qint32 idUsuario, qint32 idSucursal, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || idSucursal <= 0
        || estadoVinculo(VinculoSucursal, idUsuario, idSucursal, borrar, estado);
}

bool SetEstadoUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || idPtoVta <= 0
        || estadoVinculo(VinculoPtoVtaDenegado, idUsuario, idPtoVta, borrar, estado);
}

int CantidadEntidadesUsuario(qint32 idUsuario)
{
    return cantidadLinks("UsuariosEntidades", "Id_Entidad", idUsuario);
}

int CantidadSucursalesUsuario(qint32 idUsuario)
{
    return cantidadLinks("UsuariosSucursales", "Id_Sucursal", idUsuario);
}

qint64 GetUltimaEntidadUsuario(qint32 idUsuario)
{
    return ultimoLink("UsuariosEntidades", "Id_Entidad", "Id_UsrEnt", idUsuario);
}

qint32 GetUltimaSucursalUsuario(qint32 idUsuario)
{
    return qint32(ultimoLink("UsuariosSucursales", "Id_Sucursal", "Id_UsrSuc", idUsuario));
}

void RegistrarLogUsuario(
    const QString &accion, const QString &tabla, qint64 idKeyTabla, quint8 estadoTabla)
{
    // A single row is a list of one, so the rules about the ini flag, the empty action and the
    // connection live in one place.
    RegistrarLogUsuario(accion, tabla, { { idKeyTabla, estadoTabla } });
}

// All the rows share the action and the table and differ in key and state. Database errors are not
// caught here, in contrast to the writing functions above.
void RegistrarLogUsuario(
    const QString &accion, const QString &tabla, const QList<std::pair<qint64, quint8>> &filas)
{
    const QString a = accion.left(80);
    if (a.isEmpty() || filas.isEmpty() || LeerIniFlag(IniSeccion, QStringLiteral("NoUsersLog"))
        || !DtModConectado())
        return;
    // One template serves all the rows: for each index the callback binds that row's values and
    // returns its text, which joins the INSERT.
    TFilaLiteral fila({ QStringLiteral("(:usuario, :accion, :tabla, :clave, :estado)") });
    InsertarFilasEnUnidad(
        QStringLiteral("INSERT INTO UsuariosLog(Id_Usuario, Accion, Tabla, Id_KeyTabla, "
                       "EstadoTabla)VALUES"),
        int(filas.size()), [&](int i) {
            return fila.Texto([&](platform::Query &q) {
                q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
                TextoParam(q.paramByName(QStringLiteral("accion")), a, 80);
                // No table is an empty text, not NULL.
                TextoVacioParam(q.paramByName(QStringLiteral("tabla")), tabla, 30);
                q.paramByName(QStringLiteral("clave")).setAsInteger(filas[i].first);
                q.paramByName(QStringLiteral("estado")).setAsInteger(filas[i].second);
            });
        });
}

void RegistrarServiciosUsuario()
{
    // The functions capture nothing and read UsuarioActual when they are called, so one
    // registration at start-up stays valid through every later log-in.
    FijarIdVendedorUsuario([] { return UsuarioActual.IdEmpVendedor; });
    FijarFiltroPtosVtaDenegados([](TFiltroSistema flags, const QString &alias) {
        return FiltroPtosVtaDenegados(flags, alias);
    });
    // Before a log-in (the administrator's preparation connection) there is no session to end.
    FijarRegistroFinDeSesion([] {
        if (UsuarioActual.IdUsuario != 0)
            RegistrarLogUsuario(QStringLiteral("Fin de sesion"));
    });
    FijarNombreUsuarioActual([] { return UsuarioActual.Usuario; });
    FijarAplicarPermisos([](QObject *componente) { AplicarPermisosUsuario(componente); });
}
