/*
 * Builds the one data module with its datasets on a single connection, and gives the free
 * functions that work through it. CrearDtMod comes first; without a module, the functions that
 * need one return without touching the server. LockTables pushes units of work on a stack in the
 * module and UnlockTables pops them; a disconnection rolls back those left and then calls the
 * end-of-session hook. The script component MySptTMP is shared by user scripts, the draft clean-up
 * and the plain unlock, so each of them sets its text before running it.
 */
#include "foundation/dtmod.h"

#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"

#include <QSqlDatabase>
#include <exception>

TDtMod *DtMod = nullptr;

namespace {

// The hooks live outside the module: they can be set before CrearDtMod and stay set after
// LiberarDtMod. An empty one means that its user falls back or does nothing.
std::function<void()> g_finDeSesion;
std::function<bool(const QString &, QString &)> g_pedirNota;
std::function<bool()> g_esSupervisor;

// The module is the parent: it frees the query, and its destructor finds it among its direct
// children to close it.
platform::Query *nuevaQuery(TDtMod *m, const char *nombre, const QStringList &sql = {})
{
    auto *q = new platform::Query(m->MyConnection, m);
    q->setObjectName(QLatin1String(nombre));
    q->setSql(sql);
    return q;
}

platform::DatasetModel *nuevoDS(TDtMod *m, const char *nombre, platform::Dataset *ds)
{
    auto *d = new platform::DatasetModel(ds, m);
    d->setObjectName(QLatin1String(nombre));
    return d;
}

// The lines of the permission queries: only active grants.
QStringList permisos(const char *tabla)
{
    return { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(tabla),
        QStringLiteral("WHERE (Estado = 20)") };
}

} // namespace

TDtMod::TDtMod(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DtMod"));
    MyConnection = new platform::Connection(this);
    MyConnection->setObjectName(QStringLiteral("MyConnection"));
    MyConnection->setConnectTimeout(60);
    // The handler needs a connection that still works, for its rollbacks and for the hook, so it
    // is tied to the signal sent before the disconnection.
    connect(
        MyConnection, &platform::Connection::beforeDisconnect, this, &TDtMod::AntesDeDesconectar);

    MySptTMP = new platform::SqlScript(MyConnection, this);
    MySptTMP->setObjectName(QStringLiteral("MySptTMP"));

    MyQGetDateTime
        = nuevaQuery(this, "MyQGetDateTime", { QStringLiteral("SELECT SYSDATE()AS Result") });
    MyQInt = nuevaQuery(this, "MyQInt");
    MyQReal = nuevaQuery(this, "MyQReal");
    MyQString = nuevaQuery(this, "MyQString");
    MyQBool = nuevaQuery(this, "MyQBool");
    MyQTinyBlob = nuevaQuery(this, "MyQTinyBlob");
    MyQGen = nuevaQuery(this, "MyQGen");
    // The scalar datasets serve routines by turns: each use holds a lease (TUsoConsulta).
    for (platform::Query *q :
        { MyQGetDateTime, MyQInt, MyQReal, MyQString, MyQBool, MyQTinyBlob, MyQGen })
        q->setShared(true);

    MyTEntidades = new platform::Table(MyConnection, this);
    MyTEntidades->setObjectName(QStringLiteral("MyTEntidades"));
    MyTEntidades->setTableName(QStringLiteral("entidades"));
    MyTSucursales = new platform::Table(MyConnection, this);
    MyTSucursales->setObjectName(QStringLiteral("MyTSucursales"));
    MyTSucursales->setTableName(QStringLiteral("Sucursales"));

    MyQPtosVtas = nuevaQuery(this, "MyQPtosVtas",
        { QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("ORDER BY NroPtoVta") });
    MyQPtosVtasSis = nuevaQuery(this, "MyQPtosVtasSis");
    MyQTipPrecios = nuevaQuery(this, "MyQTipPrecios",
        { QStringLiteral("SELECT *"), QStringLiteral("FROM TipoDePrecios"),
            QStringLiteral("WHERE Activo") });
    // CodRubroSTR is the caption of a row: code 12 named "Pan" gives "12 - Pan", and with an empty
    // name just "12".
    MyQArticulosRubros = nuevaQuery(this, "MyQArticulosRubros",
        { QStringLiteral("SELECT CodRubro,"), QStringLiteral("       Nombre,"),
            QStringLiteral(
                "       CONCAT(CodRubro,IF((Nombre = ''), '', ' - '), Nombre)AS CodRubroSTR,"),
            QStringLiteral("       Activo"), QStringLiteral("FROM Articulos_Rubros"),
            QStringLiteral("WHERE Activo") });
    MyQComisionesMaestro = nuevaQuery(this, "MyQComisionesMaestro",
        { QStringLiteral("SELECT *"), QStringLiteral("FROM COMISIONES_MAESTRO"),
            QStringLiteral("WHERE Activo") });
    MyQDescuentosMaestro = nuevaQuery(this, "MyQDescuentosMaestro",
        { QStringLiteral("SELECT *"), QStringLiteral("FROM DESCUENTOS_MAESTRO"),
            QStringLiteral("WHERE Activo") });
    MyQSis_Periodos = nuevaQuery(this, "MyQSis_Periodos",
        { QStringLiteral("SELECT *"), QStringLiteral("FROM kztables.PERIODOS") });

    MyQActionsLists = nuevaQuery(this, "MyQActionsLists", permisos("kztables.ActionsLists"));
    MyQAListsUsuarios = nuevaQuery(this, "MyQAListsUsuarios", permisos("UsuariosALists"));
    MyQActionsListsEspeciales = nuevaQuery(
        this, "MyQActionsListsEspeciales", permisos("kztables.ActionsListsEspeciales"));
    MyQAListsEspecialesUsuarios
        = nuevaQuery(this, "MyQAListsEspecialesUsuarios", permisos("UsuariosAListsEspeciales"));
    MyQCMail = nuevaQuery(this, "MyQCMail");
    MyQCMail->setShared(true);

    // The models come after the datasets because each takes the pointer of one made above.
    DSEntidades = nuevoDS(this, "DSEntidades", MyTEntidades);
    DSTSucursales = nuevoDS(this, "DSTSucursales", MyTSucursales);
    DSPtosVtas = nuevoDS(this, "DSPtosVtas", MyQPtosVtas);
    DSPtosVtasSis = nuevoDS(this, "DSPtosVtasSis", MyQPtosVtasSis);
    DSTipPrecios = nuevoDS(this, "DSTipPrecios", MyQTipPrecios);
    DSArticulosRubros = nuevoDS(this, "DSArticulosRubros", MyQArticulosRubros);
    DSMyQComisionesMaestro = nuevoDS(this, "DSMyQComisionesMaestro", MyQComisionesMaestro);
    DSMyQDescuentosMaestro = nuevoDS(this, "DSMyQDescuentosMaestro", MyQDescuentosMaestro);
    DSSis_Periodos = nuevoDS(this, "DSSis_Periodos", MyQSis_Periodos);
}

TDtMod::~TDtMod()
{
    // Datasets go before the connection they name.
    const auto hijos = findChildren<platform::Dataset *>(Qt::FindDirectChildrenOnly);
    // Here the datasets are only closed, while the connection still exists; QObject deletes the
    // children after this body has ended.
    for (platform::Dataset *d : hijos)
        d->close();
}

void TDtMod::AntesDeDesconectar()
{
    // A block left open was not finished: it is undone before the connection goes.
    while (!m_bloqueos.empty()) {
        // Innermost block first, the reverse of the order in which LockTables pushed them.
        m_bloqueos.back()->rollback();
        m_bloqueos.pop_back();
    }
    // The hook runs after the rollbacks, so an entry it writes through this connection is not
    // undone with an unfinished block.
    if (g_finDeSesion) {
        try {
            g_finDeSesion();
        } catch (const std::exception &) {
            // The session ends anyway; a log entry that cannot be written must not keep it open.
        }
    }
}

TDtMod *CrearDtMod()
{
    // Tested before anything is created, so after the throw DtMod is still as it was.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        throw EKzError(QStringLiteral("ERROR : Conector no inicializado."));
    // A second call returns the existing module.
    if (!DtMod) {
        DtMod = new TDtMod();
        // Debug mode of the script component shows each statement in the standard box.
        platform::SqlScript::setDebugPresenter([](const QString &sql) { MsjMostrar(sql); });
    }
    return DtMod;
}

void LiberarDtMod()
{
    if (!DtMod)
        return;
    TDtMod *m = DtMod;
    // Closed while DtMod still points to the module, because the disconnection calls the session
    // hook, which may look for the module there.
    m->MyConnection->close();
    // Cleared before the delete, so that code running during the destruction finds no module
    // instead of a half-destroyed one.
    DtMod = nullptr;
    delete m;
}

void ActivarTablasSistema(bool activo)
{
    if (!DtMod)
        return;
    // The entity and branch tables end open on the rows they stood on: a refresh keeps the
    // record by its key; closed tables open on their first row.
    for (platform::Table *t : { DtMod->MyTEntidades, DtMod->MyTSucursales }) {
        if (t->isActive())
            t->refresh();
        else
            t->open();
    }
    // Only these queries follow activo. MyQPtosVtas, MyQPtosVtasSis and MyQCMail are not among
    // them and keep their state.
    for (platform::Query *d : { DtMod->MyQTipPrecios, DtMod->MyQActionsLists,
             DtMod->MyQAListsUsuarios, DtMod->MyQActionsListsEspeciales,
             DtMod->MyQAListsEspecialesUsuarios, DtMod->MyQSis_Periodos,
             DtMod->MyQComisionesMaestro, DtMod->MyQDescuentosMaestro, DtMod->MyQArticulosRubros })
        d->setActive(activo);
}

void RefrescarTablasSistema()
{
    // Closing and reopening makes the queries read their rows again; the two tables stay open
    // through both calls.
    ActivarTablasSistema(false);
    ActivarTablasSistema(true);
}

void RefrescarQuery(platform::Dataset *query)
{
    if (!query)
        return;
    // Read before closing, which loses the position. The return is by number and not by key: on
    // record 5, if record 2 has been deleted meanwhile, the cursor lands on the former record 6. A
    // query that was closed ends open.
    const int registro = query->recNo();
    query->close();
    query->open();
    if (registro > 0)
        query->setRecNo(registro);
}

void BorrarRegistrosQuery(platform::Dataset *query)
{
    if (!query || !query->isActive())
        return;
    // The count is taken once, before the deletions change it, and limits the loop to one pass per
    // row; isEmpty ends it sooner if the rows run out.
    const int cantidad = query->recordCount();
    if (cantidad == 0)
        return;
    query->first();
    for (int i = 0; i < cantidad && !query->isEmpty(); ++i)
        query->remove();
}

void LockTables(const QString &tablas)
{
    if (!DtMod || tablas.trimmed().isEmpty())
        return;
    auto bloqueo
        = std::make_unique<platform::UnitOfWork>(DtMod->MyConnection->sqlDatabase(), tablas);
    // A block that could not start is thrown away before it reaches the stack, so it needs no
    // UnlockTables. TBloqueoTablas agrees with this: when its constructor throws, its destructor
    // does not run.
    if (!bloqueo->isActive())
        throw platform::DatabaseError(
            bloqueo->errorText(), bloqueo->errorCode(), QStringLiteral("LOCK TABLES ") + tablas);
    DtMod->m_bloqueos.push_back(std::move(bloqueo));
}

void UnlockTables()
{
    if (!DtMod)
        return;
    if (!DtMod->m_bloqueos.empty()) {
        // The block leaves the stack before the commit. If the commit throws, the stack no longer
        // holds it and the next UnlockTables acts on the block outside it.
        std::unique_ptr<platform::UnitOfWork> bloqueo = std::move(DtMod->m_bloqueos.back());
        DtMod->m_bloqueos.pop_back();
        bloqueo->commit();
        return;
    }
    // Locks taken by a script of its own; harmless without any. Inside a unit of work of another
    // kind there is nothing of ours to release.
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    if (!DtMod->MyConnection->isConnected() || platform::UnitOfWork::depth(db) > 0)
        return;
    try {
        DtMod->MySptTMP->setSqlText(QStringLiteral("UNLOCK TABLES"));
        DtMod->MySptTMP->execute();
    } catch (const platform::DatabaseError &) {
        // The error caught here no longer counts as uncaught, so a number above zero means that
        // another exception is unwinding the stack. This one is then dropped, and the first cause
        // is what the caller sees.
        if (std::uncaught_exceptions() == 0)
            throw;
    }
}

void EjecutarScriptSQL(const QString &texto, bool debug, quint8 modo)
{
    if (!DtMod)
        return;
    QString sql = texto;
    // Any other modo runs the text as given. The user edits the copy in sql, so the caller's text
    // does not change; without a hook, or when the dialog is cancelled, nothing runs.
    if (modo == 1) {
        if (!g_pedirNota || !g_pedirNota(QStringLiteral("Ejecute Script SQL"), sql))
            return;
    }
    if (sql.trimmed().isEmpty())
        return;
    platform::SqlScript *s = DtMod->MySptTMP;
    // Turns debug off on every way out, also when execute throws. MySptTMP is shared, and
    // otherwise later scripts would show their statements too.
    struct Depuracion
    {
        platform::SqlScript *s;
        ~Depuracion() { s->setDebug(false); }
    } depuracion { s };
    s->setDebug(debug);
    s->setSqlText(sql);
    s->execute();
}

bool EsSupervisor()
{
    // A hook decides alone, even without a module. Otherwise the connection's user name must be
    // exactly "supervisor", in lower case.
    if (g_esSupervisor)
        return g_esSupervisor();
    return DtMod && DtMod->MyConnection->username() == QLatin1String("supervisor");
}

bool ExisteUsuarioMySQL(const QString &usuario, const QString &host)
{
    if (!DtMod || usuario.isEmpty())
        return false;
    // The names are bound as values: a quote in a name cannot change the statement.
    QStringList sql { QStringLiteral("SELECT 'OK' AS RESULT"),
        QStringLiteral("FROM mysql.User AS U"), QStringLiteral("WHERE (U.User = :usuario)") };
    // An empty host accepts the user on any host: "ana" is found as 'ana'@'localhost' or as
    // 'ana'@'%'.
    if (!host.isEmpty())
        sql << QStringLiteral("AND(U.Host = :host)");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("usuario")).setAsString(usuario);
    q->paramByName(QStringLiteral("host")).setAsString(host);
    // Database errors go on to the caller, unlike in ExisteTabla.
    q->open();
    return !q->isEmpty();
}

bool ExisteTabla(const QString &tabla)
{
    if (!DtMod || tabla.trimmed().isEmpty())
        return false;
    // COUNT(*) without GROUP BY gives one row even for an empty table, and both branches say 'OK'.
    // The answer therefore depends on whether the statement runs, not on the number of rows.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IF((COUNT(*) = 0), 'OK', 'OK')AS Result"),
        QStringLiteral("FROM ") + platform::quoteIdentifier(tabla.trimmed()) });
    try {
        q->open();
        return !q->isEmpty()
            && q->fieldByName(QStringLiteral("Result")).asString() == QLatin1String("OK");
    } catch (const platform::DatabaseError &) {
        // Any database error ends here, also a refused permission, so false means that the table
        // could not be read.
        return false;
    }
}

void LimpiarTablasTemporales()
{
    if (!DtMod)
        return;
    const QString texto
        = QStringLiteral("Esta operación eliminará todos los registros de la tablas temporales del "
                         "Sistema,")
        + QChar(13)
        + QStringLiteral("asegúrese de cerrar el Sistema en todos los puestos de trabajo")
        + QChar(13) + QStringLiteral("Procede?");
    if (!MsjConfirmacion(texto))
        return;
    // DELETE empties the tables but keeps their structure.
    DtMod->MySptTMP->setSql({ QStringLiteral("DELETE FROM tmp_comprobante;"),
        QStringLiteral("DELETE FROM tmp_comprobantedetalle;"),
        QStringLiteral("DELETE FROM tmp_compotrostributos;"),
        QStringLiteral("DELETE FROM tmp_compexpimp;") });
    DtMod->MySptTMP->execute();
}

std::function<void()> FijarRegistroFinDeSesion(std::function<void()> registrar)
{
    // After the swap the parameter holds the former hook, which is returned. A caller can put it
    // back later with a second call, and an empty function removes the hook.
    std::swap(g_finDeSesion, registrar);
    return registrar;
}

std::function<bool(const QString &, QString &)> FijarPedirNotaScript(
    std::function<bool(const QString &titulo, QString &texto)> pedir)
{
    std::swap(g_pedirNota, pedir);
    return pedir;
}

std::function<bool()> FijarEsSupervisor(std::function<bool()> esSupervisor)
{
    // Passing an empty function brings back the test by user name.
    std::swap(g_esSupervisor, esSupervisor);
    return esSupervisor;
}
