/*
 * Builds the SQL and makes the stored-routine calls with which users, their grants and their links
 * to other tables are administered. A TTipoGrant selects the TDefGrant that supplies table and
 * column names, so one set of functions serves the three kinds of grant. The Sql functions only
 * return text whose parameters the caller binds, while writes go through the users' routines. For
 * the two action kinds, PrepararCatalogoGrants has to run on the same connection before the text
 * of SqlGrantsUsuario is executed, because that text joins its temporary table. Database failures
 * travel as exceptions, which EjecutarPasoAdmUsuarios turns into a message and a false result.
 */
#include "session/admusuarios.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/transaccion.h"
#include "session/leyendasacciones.h"
#include "session/permisos.h"

#include <QSqlDatabase>
#include <memory>

namespace {

constexpr int kPermisoRubros = 25;
const QString kTodosLosRubros = QStringLiteral("0-2047");

const TDefGrant kPermisos { "UsuariosPermisos", "Id_UsuarioPermiso", "Id_Permiso", nullptr,
    "kztables.Permisos", "Id_Permiso", "PermisosTMP" };
const TDefGrant kAcciones { "UsuariosALists", "Id_UsuarioALists", "Id_AList", "ActionListName",
    "kztables.ActionsLists", "Id_AList", "AListTMP" };
// Shares the temporary table AListTMP with kAcciones, so preparing one action kind replaces the
// copy made for the other. Prepare the kind again before querying it.
const TDefGrant kAccionesEspeciales { "UsuariosAListsEspeciales", "Id_UsuarioAListsEspeciales",
    "Id_AListEsp", "ActionListEspName", "kztables.ActionsListsEspeciales", "Id_AListEsp",
    "AListTMP" };

QString L(const char *s)
{
    return QLatin1String(s);
}

// Throws before DtMod is dereferenced when there is no data module. The caller owns the query,
// which runs on the shared connection; that is what lets successive statements see the same
// temporary table.
std::unique_ptr<platform::Query> consulta(const QStringList &sql)
{
    if (!DtMod)
        throw platform::DatabaseError(QStringLiteral("Sin conexión con la base de datos."));
    auto q = std::make_unique<platform::Query>(DtMod->MyConnection);
    q->setSql(sql);
    return q;
}

// The kind as the users' stored procedures number it.
int numeroTipo(TTipoGrant tipo)
{
    // Permisos has no entry and takes the fallback 0. A new kind needs its own entry here and in
    // DefGrant, or it would be handled as a permission.
    return SegunTabla<TTipoGrant, int>(
        tipo, { { TTipoGrant::Acciones, 1 }, { TTipoGrant::AccionesEspeciales, 2 } }, 0);
}

} // namespace

const TDefGrant &DefGrant(TTipoGrant tipo)
{
    return *SegunTabla<TTipoGrant, const TDefGrant *>(tipo,
        { { TTipoGrant::Acciones, &kAcciones },
            { TTipoGrant::AccionesEspeciales, &kAccionesEspeciales } },
        &kPermisos);
}

bool PuedeAdministrarUsuarios()
{
    // The supervisor's session may have no application user, which the permission test would
    // take for a broken session.
    if (EsSupervisor())
        return true;
    return TienePerfil(SetOfByte { 1 }, true) && TienePermiso(24, true);
}

// A temporary table belongs to the connection that creates it and stays until dropped, so the copy
// is rebuilt from scratch on each call and doesn't follow later changes in the catalogue.
void PrepararCatalogoGrants(TTipoGrant tipo)
{
    const TDefGrant &d = DefGrant(tipo);
    // The copy is made on the server: catalogue texts never pass through SQL text.
    auto q = consulta({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + L(d.temporal) });
    q->execSql();
    // LIKE copies the column layout, which is what lets the INSERT below use SELECT * without a
    // column list. Leyenda is therefore added only after the rows are in; added earlier, the
    // column counts would differ.
    q->setSql({ QStringLiteral("CREATE TEMPORARY TABLE ") + L(d.temporal) + QStringLiteral(" LIKE ")
        + L(d.catalogo) });
    q->execSql();
    q->setSql({ QStringLiteral("INSERT INTO ") + L(d.temporal), QStringLiteral("SELECT *"),
        QStringLiteral("FROM ") + L(d.catalogo), QStringLiteral("WHERE (Estado = 20)") });
    q->execSql();
    if (tipo == TTipoGrant::Permisos)
        return;
    // Each action's caption beside its code, bound as values.
    q->setSql({ QStringLiteral("ALTER TABLE ") + L(d.temporal),
        QStringLiteral("  ADD COLUMN Leyenda VARCHAR(250) NULL DEFAULT NULL") });
    q->execSql();
    const std::vector<TLeyendaAccion> &leyendas = LeyendasAcciones();
    QStringList filas;
    // Both %1 take the same index, so two captions give SELECT :n0 AS Nombre, :l0 AS Leyenda UNION
    // ALL SELECT :n1 AS Nombre, :l1 AS Leyenda. The list must hold at least one caption, since the
    // derived table needs a SELECT.
    for (size_t i = 0; i < leyendas.size(); ++i)
        filas << QStringLiteral("SELECT :n%1 AS Nombre, :l%1 AS Leyenda").arg(i);
    // The inner join touches only actions that have a caption; the others keep the NULL default.
    q->setSql({ QStringLiteral("UPDATE ") + L(d.temporal) + QStringLiteral(" AS T"),
        QStringLiteral("JOIN (") + filas.join(QStringLiteral(" UNION ALL "))
            + QStringLiteral(") AS L"),
        QStringLiteral("  ON (L.Nombre = T.ActionListName)"),
        QStringLiteral("SET T.Leyenda:= L.Leyenda") });
    for (size_t i = 0; i < leyendas.size(); ++i) {
        q->paramByName(QStringLiteral("n%1").arg(i)).setAsString(leyendas[i].nombre);
        q->paramByName(QStringLiteral("l%1").arg(i)).setAsString(leyendas[i].leyenda);
    }
    q->execSql();
}

// Left joins keep a grant in the list even when its catalogue row is missing, with a NULL name.
// Names come from the real catalogue and only the caption from the temporary copy, which holds
// rows in state 20, so an action in another state shows its name without a caption.
QStringList SqlGrantsUsuario(TTipoGrant tipo)
{
    const TDefGrant &d = DefGrant(tipo);
    QStringList sql;
    if (tipo == TTipoGrant::Permisos)
        sql << QStringLiteral("SELECT G.Id_UsuarioPermiso, G.Id_Permiso, C.Descripcion AS Permiso, "
                              "G.Valor");
    else
        sql << QStringLiteral("SELECT G.%1, G.%2, C.ActionListName AS ActionList, T.Leyenda, "
                              "G.Activo")
                   .arg(L(d.claveGrant), L(d.columnaId));
    // For Acciones this gives FROM UsuariosALists AS G LEFT JOIN kztables.ActionsLists AS C ON
    // (C.Id_AList = G.Id_AList).
    sql << QStringLiteral("FROM %1 AS G").arg(L(d.tablaGrants))
        << QStringLiteral("LEFT JOIN %1 AS C ON (C.%2 = G.%3)")
               .arg(L(d.catalogo), L(d.columnaIdCatalogo), L(d.columnaId));
    if (tipo != TTipoGrant::Permisos)
        sql << QStringLiteral("LEFT JOIN %1 AS T ON (T.%2 = G.%3)")
                   .arg(L(d.temporal), L(d.columnaIdCatalogo), L(d.columnaId));
    sql << QStringLiteral("WHERE (G.Id_Usuario = :usuario)AND(G.Estado = 20)")
        << QStringLiteral("ORDER BY G.%1, G.%2").arg(L(d.columnaId), L(d.claveGrant));
    return sql;
}

bool AgregarGrantUsuario(TTipoGrant tipo, const TRUsuario &usuario, qint64 idCatalogo)
{
    // A missing catalogue id must stop here: AgregarTodosGrantsUsuario calls the same routine with
    // a null id to ask for the whole catalogue.
    if (usuario.IdUsuario <= 0 || idCatalogo <= 0)
        return false;
    return LlamarRutinaUsuarios(
               "UsrGrantAgregar", { numeroTipo(tipo), usuario.IdUsuario, idCatalogo }, true)
        > 0;
}

int AgregarTodosGrantsUsuario(TTipoGrant tipo, const TRUsuario &usuario)
{
    if (usuario.IdUsuario <= 0)
        return 0;
    // The null is typed as LongLong so that the argument keeps the type of an id while naming no
    // single catalogue row.
    return int(LlamarRutinaUsuarios("UsrGrantAgregar",
        { numeroTipo(tipo), usuario.IdUsuario, QVariant(QMetaType(QMetaType::LongLong)) }, true));
}

void QuitarGrantsUsuario(TTipoGrant tipo, qint32 idUsuario, const QList<qint64> &idsGrant)
{
    if (idUsuario <= 0 || idsGrant.isEmpty())
        return;
    // The removals are confirmed together: if one call throws, confirmar is not reached. An empty
    // list returns above without opening a transaction.
    TTransaccion t;
    if (!t.abierta())
        throw platform::DatabaseError(QStringLiteral("No se pudo iniciar la transacción."));
    for (const qint64 id : idsGrant)
        LlamarRutinaUsuarios("UsrGrantQuitar", { numeroTipo(tipo), idUsuario, id });
    if (!t.confirmar())
        throw platform::DatabaseError(QStringLiteral("No se pudo confirmar la transacción."));
}

void QuitarTodosGrantsUsuario(TTipoGrant tipo, qint32 idUsuario)
{
    if (idUsuario > 0)
        LlamarRutinaUsuarios("UsrEstadoGrants", { numeroTipo(tipo), idUsuario, false, 22 });
}

bool CopiarGrantsUsuario(TTipoGrant tipo, const TRUsuario &usuario, qint32 idOrigen)
{
    // Copying a user onto itself would first take every grant away and then find none to copy.
    if (usuario.IdUsuario <= 0 || idOrigen <= 0 || idOrigen == usuario.IdUsuario)
        return false;
    // The routine's result is not looked at, so true means that the call was made without an
    // exception, not that the source user had grants to copy.
    LlamarRutinaUsuarios("UsrGrantCopiar", { numeroTipo(tipo), usuario.IdUsuario, idOrigen });
    return true;
}

void SetValorPermisoUsuario(qint64 idGrant, const QString &valor)
{
    // An empty value is sent as NULL, and a longer one is cut to 120 characters: of 130, the first
    // 120 are sent.
    LlamarRutinaUsuarios("UsrPermisoValor",
        { idGrant,
            valor.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                            : QVariant(valor.left(120)) });
}

void InvertirActivoGrantUsuario(TTipoGrant tipo, qint64 idGrant)
{
    // Permissions carry a Valor instead of the Activo flag, so there is nothing to invert.
    if (tipo == TTipoGrant::Permisos)
        return;
    LlamarRutinaUsuarios("UsrGrantInvertirActivo", { numeroTipo(tipo), idGrant });
}

// The profile comes from a subquery rather than a join, so a user without a profile in state 20 is
// still listed, with Perfil NULL. LIMIT 1 keeps the subquery to the single row that MySQL requires
// there.
QStringList SqlUsuariosABM()
{
    return { QStringLiteral("SELECT *,"), QStringLiteral("       (SELECT Descripcion"),
        QStringLiteral("        FROM kztables.Perfiles AS P"),
        QStringLiteral("        WHERE(P.Id_Perfil = U.Id_Perfil)AND(P.Estado = 20)"),
        QStringLiteral("        LIMIT 1)AS Perfil"), QStringLiteral("FROM Usuarios AS U"),
        QStringLiteral("WHERE NOT(U.Estado = 22)") };
}

TResultadoAltaUsuario AltaUsuario(TRUsuario &usuario)
{
    // Trimmed in the caller's object before any test, so a name of blanks counts as empty and "
    // ana " is looked up and stored as "ana".
    usuario.Usuario = usuario.Usuario.trimmed();
    if (usuario.Usuario.isEmpty())
        return TResultadoAltaUsuario::NombreVacio;
    if (!DtModConectado())
        return TResultadoAltaUsuario::Fallo;
    if (ExisteUsuario(usuario.Usuario))
        return TResultadoAltaUsuario::Existente;
    // One call writes the user, its links and the grants of its profile, and checks the name
    // again while it holds the users' rows: a failure leaves none of them.
    usuario.Estado = 20;
    // The earlier ExisteUsuario only gives a quick answer; another session may take the name in
    // between. A non-positive IdUsuario after this call is reported as Existente, and the id is
    // reset to 0.
    GrabarUsuarioNuevo(usuario, true, true);
    if (usuario.IdUsuario > 0)
        return TResultadoAltaUsuario::Creado;
    usuario.IdUsuario = 0;
    return TResultadoAltaUsuario::Existente;
}

bool PuedeEliminarUsuario(const QString &nombre)
{
    return nombre != QLatin1String("supervisor");
}

bool EliminarUsuario(qint32 idUsuario, const QString &nombre)
{
    // Repeats the name test so that a caller which didn't ask PuedeEliminarUsuario first is
    // refused as well.
    if (idUsuario <= 0 || !PuedeEliminarUsuario(nombre))
        return false;
    return SetEstadoUsuario(idUsuario, false, 22);
}

bool PerfilConVendedor(quint8 idPerfil)
{
    return idPerfil == 50 || idPerfil == 60;
}

QStringList SqlUsuarioPropiedades()
{
    return { QStringLiteral("SELECT *"), QStringLiteral("FROM Usuarios"),
        QStringLiteral("WHERE (Id_Usuario = :usuario)"),
        QStringLiteral("      AND ") + ArmaFiltroSistema(32) };
}

// Lists profiles in any state, unlike the subquery of SqlUsuariosABM, which takes only those in
// state 20.
QStringList SqlPerfiles()
{
    return { QStringLiteral("SELECT *"), QStringLiteral("FROM kztables.Perfiles AS P"),
        QStringLiteral("ORDER BY P.Id_Perfil") };
}

QStringList SqlVendedorUsuario()
{
    // Code 12 and name Ana give "12 - Ana"; CONCAT returns NULL if either part is NULL.
    return { QStringLiteral("SELECT Id_Empresa,"),
        QStringLiteral("CONCAT(Codigo,' - ', Nombre)AS CodNom"), QStringLiteral("FROM Empresas"),
        QStringLiteral("WHERE (Id_Empresa = :empresa)"), QStringLiteral("LIMIT 1") };
}

QStringList SqlEntidadesUsuario()
{
    return { QStringLiteral("SELECT EU.Id_Entidad, EU.Id_Usuario, E.RazonSocial"),
        QStringLiteral("FROM UsuariosEntidades AS EU, Entidades AS E"),
        QStringLiteral("WHERE (EU.Id_Entidad = E.Id_Entidad)AND(EU.Estado = 20)"),
        QStringLiteral("      AND(EU.Id_Usuario = :usuario)"),
        QStringLiteral("ORDER BY EU.Id_UsrEnt") };
}

QStringList SqlSucursalesUsuario()
{
    // Restricted to one entity per execution, so both :usuario and :entidad must be bound.
    return { QStringLiteral("SELECT US.Id_Sucursal, US.Id_Usuario, S.Id_Entidad,"),
        QStringLiteral("       CONCAT(S.CodSucursal,' - ', S.Nombre)AS CodNomSuc"),
        QStringLiteral("FROM UsuariosSucursales AS US, Sucursales AS S"),
        QStringLiteral("WHERE (US.Id_Sucursal = S.Id_Sucursal)AND(US.Estado = 20)"),
        QStringLiteral("      AND(US.Id_Usuario = :usuario)AND(S.Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY US.Id_UsrSuc") };
}

QStringList SqlPtosVtaDenegadosUsuario()
{
    // Each row is a denial, so an empty result means that nothing is denied for that entity.
    // Descripcion has no alias and must exist in only one of the two tables, or MySQL rejects it
    // as ambiguous.
    return { QStringLiteral("SELECT PVU.Id_PtoVta, PVU.Id_Usuario, PV.Id_Entidad,"),
        QStringLiteral("       CONCAT(PV.NroPtoVta,' - ',Descripcion)AS PtoVta"),
        QStringLiteral("FROM UsuariosPuntosDeVentasDenegados AS PVU,PuntosDeVentas AS PV"),
        QStringLiteral("WHERE (PVU.Id_PtoVta = PV.Id_PtoVta)AND(PVU.Estado = 20)"),
        QStringLiteral("      AND(PVU.Id_Usuario = :usuario)AND(PV.Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY PVU.Id_UsrPtoVtaDen") };
}

bool EjecutarPasoAdmUsuarios(const std::function<void()> &paso)
{
    // AppMsg handles the step's errors when it exists; the handlers below cover the time when it
    // doesn't.
    if (AppMsg)
        return AppMsg->Proteger(paso);
    try {
        paso();
        return true;
    } catch (const EKzError &e) {
        MsjError(e.mensaje());
    } catch (const platform::DatabaseError &e) {
        // Logged before translation, with passwords masked, so an error that TraducirExcepcion
        // decides not to show still leaves a trace and still returns false.
        RegistrarLog(QStringLiteral("Excepción : ") + OcultarContrasenias(e.message()));
        const TRMensajeExcepcion accion = TraducirExcepcion(e.message(), e.nativeCode());
        if (accion.mostrar)
            MsjError(accion.texto);
    } catch (const std::exception &e) {
        MsjError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
