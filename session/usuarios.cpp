#include "session/usuarios.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "session/contrasenias.h"
#include "session/permisos.h"

#include <memory>

TRUsuario UsuarioActual;

namespace {

constexpr int kLargoTexto = 60;
std::function<QString()> g_passAdminInicial;

void copiarUsuario(const platform::Dataset &q, TRUsuario &u)
{
    auto texto = [&q](const char *campo) {
        return q.fieldByName(QLatin1String(campo)).asString().left(kLargoTexto);
    };
    auto entero
        = [&q](const char *campo) { return q.fieldByName(QLatin1String(campo)).asInteger(); };
    auto logico
        = [&q](const char *campo) { return q.fieldByName(QLatin1String(campo)).asBoolean(); };
    u.IdUsuario = qint32(entero("Id_Usuario"));
    u.FechaAlta = q.fieldByName(QStringLiteral("FechaAlta")).asDate();
    u.Usuario = texto("Usuario");
    u.Nombre = texto("Nombre");
    // The stored hash is longer than the other texts and is kept whole.
    u.PassW = q.fieldByName(QStringLiteral("PassW")).asString();
    u.IdPerfil = quint8(entero("Id_Perfil"));
    u.IdEmpVendedor = entero("Id_EmpVendedor");
    u.FiltraSisXVendedor = logico("FiltraSisXVendedor");
    u.FiltraSisXEntActiva = logico("FiltraSisXEntActiva");
    u.FiltraSisXSucActiva = logico("FiltraSisXSucActiva");
    u.Estado = quint8(entero("Estado"));
}

// The first row, by name without regard to letter case, among the rows the state condition
// leaves. Id 0 when there is none.
TRUsuario buscarPorNombre(const QString &nombre, TFiltroSistema filtroEstado)
{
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

bool guardarHash(qint32 idUsuario, const QString &hash);

// Checks the typed password against the row; a clear-text value that matched is replaced by its
// hash at once, so that it is accepted in clear only this once.
bool contraseniaValida(TRUsuario &u, const QString &tipeada)
{
    bool legado = false;
    if (!VerificarContrasenia(tipeada, u.PassW, &legado))
        return false;
    if (legado) {
        const QString hash = HashContrasenia(tipeada);
        if (guardarHash(u.IdUsuario, hash))
            u.PassW = hash;
        else
            RegistrarLog(
                QStringLiteral("No se pudo guardar el resumen de la contraseña del usuario %1.")
                    .arg(u.Usuario));
    }
    return true;
}

int entero(const QStringList &sql, const char *param, qint64 valor)
{
    auto q = ConsultaDtMod(sql);
    if (param)
        q->paramByName(QLatin1String(param)).setAsInteger(valor);
    q->open();
    return q->isEmpty() ? 0 : int(q->field(0).asInteger());
}

// Deletes or changes the state of a user's rows of one table.
bool estadoFilas(const char *tabla, qint32 idUsuario, bool borrar, quint8 estado,
    const char *columnaLink = nullptr, qint64 idLink = 0, bool unaSola = false)
{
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
    if (unaSola)
        sql << QStringLiteral("LIMIT 1;");
    return EjecutarDtMod(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
        if (!borrar)
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
        if (columnaLink)
            q.paramByName(QStringLiteral("link")).setAsInteger(idLink);
    });
}

bool insertarLink(const char *tabla, const char *columna, qint32 idUsuario, qint64 idLink)
{
    if (idUsuario <= 0 || idLink <= 0)
        return false;
    return EjecutarDtMod({ QStringLiteral("INSERT INTO %1(FechaAlta, Id_Usuario, %2)")
                            .arg(QLatin1String(tabla), QLatin1String(columna)),
                        QStringLiteral("VALUES(SYSDATE(), :usuario, :link);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
            q.paramByName(QStringLiteral("link")).setAsInteger(idLink);
        });
}

// Distinct entities or branches: the same one linked twice (the user properties form does not
// look for an existing link) counts once, or the entity choice would take one branch for several.
int cantidadLinks(const char *tabla, const char *columna, qint32 idUsuario)
{
    if (idUsuario == 0 || !DtModConectado())
        return 0;
    return entero(
        { QStringLiteral("SELECT COUNT(DISTINCT %1)AS Result").arg(QLatin1String(columna)),
            QStringLiteral("FROM ") + QLatin1String(tabla),
            QStringLiteral("WHERE (Id_Usuario = :usuario)AND") + ArmaFiltroSistema(0x60) },
        "usuario", idUsuario);
}

qint64 ultimoLink(const char *tabla, const char *columna, const char *clave, qint32 idUsuario)
{
    if (idUsuario == 0 || !DtModConectado())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT %1 AS Result").arg(QLatin1String(columna)),
        QStringLiteral("FROM ") + QLatin1String(tabla),
        QStringLiteral("WHERE (Id_Usuario = :usuario)AND") + ArmaFiltroSistema(0x60),
        QStringLiteral("ORDER BY %1 DESC LIMIT 1;").arg(QLatin1String(clave)) });
    q->paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
    q->open();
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

bool CargarUsuario(qint32 idUsuario, TRUsuario &usuario)
{
    LimpiarRegistroUsuario(usuario);
    if (idUsuario == 0 || !DtModConectado())
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Usuarios"),
        QStringLiteral("WHERE (Id_Usuario = :usuario)"),
        QStringLiteral("ORDER BY Id_Usuario DESC LIMIT 1;") });
    q->paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
    q->open();
    if (q->isEmpty())
        return false;
    copiarUsuario(*q, usuario);
    return true;
}

bool CargarUsuarioPorNombre(const QString &nombre, const QString &passW, TRUsuario &usuario)
{
    LimpiarRegistroUsuario(usuario);
    if (nombre.isEmpty() || !DtModConectado())
        return false;
    TRUsuario u = buscarPorNombre(nombre, 0x20);
    if (u.IdUsuario == 0)
        return false;
    if (!passW.isEmpty() && !contraseniaValida(u, passW))
        return false;
    usuario = u;
    return true;
}

bool CargarUsuarioConClave(const QString &nombre, const QString &passW, TRUsuario &usuario)
{
    LimpiarRegistroUsuario(usuario);
    if (nombre.isEmpty() || !DtModConectado())
        return false;
    TRUsuario u = buscarPorNombre(nombre, 0x20);
    if (u.IdUsuario == 0 || !contraseniaValida(u, passW))
        return false;
    usuario = u;
    return true;
}

bool ExisteUsuario(const QString &nombre)
{
    if (nombre.isEmpty() || !DtModConectado())
        return false;
    return buscarPorNombre(nombre, 0x60).IdUsuario != 0;
}

bool ValidarLoginUsuario(const TRUsuario &credenciales, bool mostrarMensaje)
{
    if (EsSupervisor())
        return true;
    bool resultado = false;
    if (ExisteUsuario(credenciales.Usuario)) {
        TRUsuario u = buscarPorNombre(credenciales.Usuario, 0x60);
        if (u.IdUsuario != 0 && contraseniaValida(u, credenciales.PassW)) {
            TRUsuario cargado;
            resultado = CargarUsuario(u.IdUsuario, cargado);
            if (resultado)
                UsuarioActual = cargado;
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
    return entero({ QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Usuarios"),
                      QStringLiteral("WHERE") + ArmaFiltroSistema(0x20) },
        nullptr, 0);
}

int GetUltimoIdUsuario()
{
    if (!DtModConectado())
        return 0;
    return entero({ QStringLiteral("SELECT IFNULL(MAX(Id_Usuario), 0)AS Result"),
                      QStringLiteral("FROM Usuarios") },
        nullptr, 0);
}

QString GetPassAdminInicial()
{
    if (g_passAdminInicial)
        return g_passAdminInicial();
    const QString valor = LeerIniTexto(IniSeccion, QStringLiteral("PassAdminInicial"));
    return valor.isEmpty() ? QStringLiteral("admin") : valor;
}

std::function<QString()> FijarPassAdminInicial(std::function<QString()> fuente)
{
    std::swap(g_passAdminInicial, fuente);
    return fuente;
}

void CrearUsuarioAdminInicial(TRUsuario usuario)
{
    if (!DtModConectado() || CantidadUsuarios() != 0)
        return;
    LimpiarRegistroUsuario(usuario);
    usuario.Usuario = QStringLiteral("admin");
    usuario.Nombre = QStringLiteral("Administrador");
    usuario.IdPerfil = 1;
    usuario.Estado = 20;
    usuario.PassW = GetPassAdminInicial();
    if (InsertarUsuario(usuario))
        SetPerfilUsuario(1, usuario.IdUsuario);
}

bool InsertarUsuario(TRUsuario &usuario)
{
    usuario.IdUsuario = 0;
    if (!DtModConectado())
        return false;
    const QString hash = HashContrasenia(usuario.PassW);
    qint32 id = 0;
    try {
        // The user and its links are one unit: a failure leaves neither behind.
        TBloqueoTablas bloqueo(QStringLiteral("Usuarios WRITE, UsuariosEntidades WRITE, "
                                              "UsuariosSucursales WRITE, Entidades READ, "
                                              "Sucursales READ"));
        auto q = ConsultaDtMod(
            { QStringLiteral("INSERT INTO Usuarios(FechaAlta, Usuario, Nombre, PassW, "
                             "Id_Perfil, Id_EmpVendedor, FiltraSisXVendedor, "
                             "FiltraSisXEntActiva, FiltraSisXSucActiva, Estado)"),
                QStringLiteral("VALUES(SYSDATE(), :usuario, :nombre, :passw, :perfil, :vendedor, "
                               ":filtravendedor, :filtraentidad, :filtrasucursal, :estado);") });
        TextoParam(q->paramByName(QStringLiteral("usuario")), usuario.Usuario, kLargoTexto);
        TextoParam(q->paramByName(QStringLiteral("nombre")), usuario.Nombre, kLargoTexto);
        q->paramByName(QStringLiteral("passw")).setAsString(hash);
        EnteroParam(q->paramByName(QStringLiteral("perfil")), usuario.IdPerfil);
        EnteroParam(q->paramByName(QStringLiteral("vendedor")), usuario.IdEmpVendedor);
        q->paramByName(QStringLiteral("filtravendedor")).setAsBoolean(usuario.FiltraSisXVendedor);
        q->paramByName(QStringLiteral("filtraentidad")).setAsBoolean(usuario.FiltraSisXEntActiva);
        q->paramByName(QStringLiteral("filtrasucursal")).setAsBoolean(usuario.FiltraSisXSucActiva);
        EnteroParam(q->paramByName(QStringLiteral("estado")), usuario.Estado);
        q->execSql();
        // The table is locked: the highest id is the row just written.
        id = GetUltimoIdUsuario();
        auto links
            = ConsultaDtMod({ QStringLiteral("INSERT INTO UsuariosEntidades(FechaAlta, Id_Usuario, "
                                             "Id_Entidad)"),
                QStringLiteral("SELECT CURDATE(), :usuario, Id_Entidad"),
                QStringLiteral("FROM Entidades"), QStringLiteral("WHERE (Estado = 20);") });
        links->paramByName(QStringLiteral("usuario")).setAsInteger(id);
        links->execSql();
        links->setSql({ QStringLiteral("INSERT INTO UsuariosSucursales(FechaAlta, Id_Usuario, "
                                       "Id_Sucursal)"),
            QStringLiteral("SELECT CURDATE(), :usuario, Id_Sucursal"),
            QStringLiteral("FROM Sucursales"), QStringLiteral("WHERE (Estado = 20);") });
        links->paramByName(QStringLiteral("usuario")).setAsInteger(id);
        links->execSql();
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(e.message());
        return false;
    }
    usuario.IdUsuario = id;
    if (id != 0)
        usuario.PassW = hash;
    return id != 0;
}

bool SetPassWUsuario(qint32 idUsuario, const QString &passW)
{
    return idUsuario > 0 && guardarHash(idUsuario, HashContrasenia(passW));
}

namespace {
bool guardarHash(qint32 idUsuario, const QString &hash)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Usuarios"), QStringLiteral("  SET PassW:= :passw"),
            QStringLiteral("WHERE (Id_Usuario = :usuario)"), QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("passw")).setAsString(hash);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
        });
}
} // namespace

bool SetEstadoUsuario(qint32 idUsuario, bool borrar, quint8 estado)
{
    if (idUsuario <= 0)
        return true;
    const bool r = estadoFilas("Usuarios", idUsuario, borrar, estado, nullptr, 0, true);
    if (r) {
        SetEstadoUsuarioSucursales(idUsuario, borrar, estado);
        SetEstadoUsuarioPermisos(idUsuario, borrar, estado);
        SetEstadoUsuarioALists(idUsuario, borrar, estado);
        SetEstadoUsuarioAListsEspeciales(idUsuario, borrar, estado);
        SetEstadoUsuarioSheduler(idUsuario, borrar, estado);
    }
    return r;
}

bool SetEstadoUsuarioSucursales(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosSucursales", idUsuario, borrar, estado);
}

bool SetEstadoUsuarioPermisos(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosPermisos", idUsuario, borrar, estado);
}

bool SetEstadoUsuarioALists(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosALists", idUsuario, borrar, estado);
}

bool SetEstadoUsuarioAListsEspeciales(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosAListsEspeciales", idUsuario, borrar, estado);
}

bool SetEstadoUsuarioSheduler(qint32 idUsuario, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || estadoFilas("UsuariosSheduler", idUsuario, borrar, estado);
}

bool InsertarUsuarioEntidad(qint32 idUsuario, qint64 idEntidad)
{
    return insertarLink("UsuariosEntidades", "Id_Entidad", idUsuario, idEntidad);
}

bool InsertarUsuarioSucursal(qint32 idUsuario, qint32 idSucursal)
{
    return insertarLink("UsuariosSucursales", "Id_Sucursal", idUsuario, idSucursal);
}

bool InsertarUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta)
{
    return insertarLink("UsuariosPuntosDeVentasDenegados", "Id_PtoVta", idUsuario, idPtoVta);
}

bool SetEstadoUsuarioEntidad(qint32 idUsuario, bool borrar, quint8 estado, qint64 idEntidad)
{
    return idUsuario <= 0 || idEntidad <= 0
        || estadoFilas("UsuariosEntidades", idUsuario, borrar, estado, "Id_Entidad", idEntidad);
}

bool SetEstadoUsuarioSucursal(qint32 idUsuario, qint32 idSucursal, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || idSucursal <= 0
        || estadoFilas("UsuariosSucursales", idUsuario, borrar, estado, "Id_Sucursal", idSucursal);
}

bool SetEstadoUsuarioPtoVtaDenegado(qint32 idUsuario, qint64 idPtoVta, bool borrar, quint8 estado)
{
    return idUsuario <= 0 || idPtoVta <= 0
        || estadoFilas(
            "UsuariosPuntosDeVentasDenegados", idUsuario, borrar, estado, "Id_PtoVta", idPtoVta);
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
    const QString a = accion.left(80);
    if (a.isEmpty() || LeerIniFlag(IniSeccion, QStringLiteral("NoUsersLog")) || !DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO UsuariosLog(Id_Usuario, Accion, Tabla, "
                                            "Id_KeyTabla, EstadoTabla)VALUES"),
        QStringLiteral("(:usuario, :accion, :tabla, :clave, :estado);") });
    q->paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
    TextoParam(q->paramByName(QStringLiteral("accion")), a, 80);
    // No table is an empty text, not NULL.
    TextoVacioParam(q->paramByName(QStringLiteral("tabla")), tabla, 30);
    q->paramByName(QStringLiteral("clave")).setAsInteger(idKeyTabla);
    q->paramByName(QStringLiteral("estado")).setAsInteger(estadoTabla);
    q->execSql();
}

void RegistrarServiciosUsuario()
{
    FijarIdVendedorUsuario([] { return UsuarioActual.IdEmpVendedor; });
    FijarFiltroPtosVtaDenegados([](TFiltroSistema flags, const QString &alias) {
        return FiltroPtosVtaDenegados(flags, alias);
    });
    FijarRegistroFinDeSesion([] { RegistrarLogUsuario(QStringLiteral("Fin de sesion")); });
    FijarNombreUsuarioActual([] { return UsuarioActual.Usuario; });
    FijarAplicarPermisos([](QObject *componente) { AplicarPermisosUsuario(componente); });
}
