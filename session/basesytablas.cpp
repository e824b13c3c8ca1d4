/*
 * Lists and creates the databases of the system family, runs the scripts that build their tables
 * and routines, and makes, saves or removes the MySQL account that belongs to each database. Work
 * goes through the shared connection of DtMod: Db() hands it out and UsarBase points it at another
 * database. For an account, TablasConEscritura picks the writable tables,
 * ArmarScriptUsuarioConexion wraps the lines of ArmarGrantsCuentaConexion in the creation of the
 * user, and the resulting script is either run or written to a file. ReotorgarCuentaConexion
 * reuses the same grants for an account that already exists. m_catalogo remembers the scripts it
 * has run, so a repeated table creation may run nothing.
 */
#include "session/basesytablas.h"

#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/textfile.h"
#include "session/basesytablas_detalle.h"
#include "session/creacionbase.h"
#include "session/cuentaconexion.h"
#include "session/servicios.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <filesystem>

// Compared exactly by ValidarBase and CrearTablasDatos, which treat this text like an empty name.
const QString TBasesYTablas::Ninguna = QStringLiteral("-- NINGUNA --");
// TablasConEscritura leaves these out, so the account gets no INSERT or UPDATE on them from that
// list. It can still read them, because SELECT is granted on the whole database.
const QStringList TBasesYTablas::TablasSinEscritura { QStringLiteral("Usuarios"),
    QStringLiteral("UsuariosPermisos"), QStringLiteral("UsuariosALists"),
    QStringLiteral("UsuariosAListsEspeciales"), QStringLiteral("UsuariosEntidades"),
    QStringLiteral("UsuariosSucursales"), QStringLiteral("UsuariosPuntosDeVentasDenegados"),
    QStringLiteral("EsquemaVersion") };

namespace {

// Work tables that the account builds and drops itself; a grant on a table needs the table, so
// each gets a one-column stand-in while the grants are given.
const QStringList kTablasTrabajoBorradas { QStringLiteral("Grf_x_Empresa"),
    QStringLiteral("Grf_x_Vendedor"), QStringLiteral("Grf_x_Articulo"),
    QStringLiteral("Grf_Rubros"), QStringLiteral("TMP_Insumos"), QStringLiteral("CobroConfTrfBco"),
    QStringLiteral("CobroConfCheques"), QStringLiteral("CobroConfTarjetas"),
    QStringLiteral("CobroConfRetIva"), QStringLiteral("CobroConfRetGan"),
    QStringLiteral("CobroConfRetIB"), QStringLiteral("CobroConfRetSUSS") };
// Built from the list above, so it must stay below it: objects of one source file are initialised
// in the order they are written. ArmarGrantsCuentaConexion adds these names to whatever tables it
// is given.
const QStringList kTablasProvisorias = kTablasTrabajoBorradas
    + QStringList { QStringLiteral("CobroConfNotasCredito"), QStringLiteral("CompTMP"),
          QStringLiteral("ListasPreciosEspecialesArticulosTMP") };
// Besides writing, the account may create, empty and drop these; TMP_Insumos also gets ALTER.
const QStringList kTablasGraficos { QStringLiteral("Grf_x_Empresa"),
    QStringLiteral("Grf_x_Vendedor"), QStringLiteral("Grf_x_Articulo"),
    QStringLiteral("Grf_rubros"), QStringLiteral("TMP_Insumos") };
const QStringList kTablasSoloBorrado { QStringLiteral("CobroConfTrfBco"),
    QStringLiteral("CobroConfCheques"), QStringLiteral("CobroConfTarjetas"),
    QStringLiteral("CobroConfRetIva"), QStringLiteral("CobroConfRetGan"),
    QStringLiteral("CobroConfRetIB"), QStringLiteral("CobroConfRetSUSS"),
    QStringLiteral("CobroConfNotasCredito"), QStringLiteral("Tmp_Comprobante"),
    QStringLiteral("Tmp_comprobantedetalle"), QStringLiteral("Tmp_CompOtrosTributos"),
    QStringLiteral("Tmp_CompExpImp"), QStringLiteral("TMP_CompDetalleLotes"),
    QStringLiteral("TMP_CompDetalleLotesSeries"), QStringLiteral("TMP_CompDetalleVehiculos"),
    QStringLiteral("CompTMP"), QStringLiteral("CalendarioEventos"),
    QStringLiteral("ListasPreciosEspecialesArticulosTMP") };
bool existeTabla(const QSqlDatabase &db, const QString &base, const QString &tabla)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA = ? AND TABLE_NAME = ?"));
    q.addBindValue(base.toLower());
    q.addBindValue(tabla.toLower());
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

const QStringList kProvisoriasRestantes { QStringLiteral("Grf_x_Empresa"),
    QStringLiteral("Grf_x_Vendedor"), QStringLiteral("Grf_x_Articulo"),
    QStringLiteral("Grf_Rubros"), QStringLiteral("TMP_Insumos"), QStringLiteral("CobroConfTrfBco"),
    QStringLiteral("CobroConfCheques"), QStringLiteral("CobroConfTarjetas"),
    QStringLiteral("CobroConfRetIva"), QStringLiteral("CobroConfRetGan"),
    QStringLiteral("CobroConfRetIB"), QStringLiteral("CobroConfRetSUSS"),
    QStringLiteral("CobroConfNotasCredito"), QStringLiteral("CompTMP") };

// Heads the account scripts as an SQL comment such as "-- Server : localhost:3306", so a saved
// file tells where it belongs and running it ignores the line. Without DtMod only the label is
// left.
QString CabeceraServidor()
{
    if (!DtMod)
        return QStringLiteral("-- Server : ");
    return QStringLiteral("-- Server : %1:%2")
        .arg(DtMod->MyConnection->server())
        .arg(DtMod->MyConnection->port());
}

} // namespace

namespace basesytablas {

// The returned QSqlDatabase is a handle on the same connection, not a second one. Without DtMod it
// is an invalid handle, on which a query fails instead of crashing.
QSqlDatabase Db()
{
    return DtMod ? DtMod->MyConnection->sqlDatabase() : QSqlDatabase();
}

// A backtick inside the name is doubled, so a`b becomes `a``b`. It quotes a single identifier:
// database and table are quoted apart and joined with a dot, since a dot inside the quotes would
// be part of the name.
QString Ident(const QString &nombre)
{
    QString s = nombre;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

// Backslashes are doubled first; done last, that step would also double the one written for a NUL
// character. The text a\b'c becomes 'a\\b''c'.
QString Literal(const QString &texto)
{
    QString s = texto;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    s.replace(QChar(0), QLatin1String("\\0"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Prefers the server's own message and falls back to Qt's text when the server gave none.
QString TextoError(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// The error text is written only on failure and may be null when the caller does not need it.
bool Ejecutar(const QString &sql, QString *error)
{
    QSqlQuery q(Db());
    if (q.exec(sql))
        return true;
    if (error)
        *error = TextoError(q);
    return false;
}

// Shows its own message, so callers just return false. It stands before the building of SQL and of
// file names from a name the user chose.
bool ValidarBase(const QString &base)
{
    if (base.isEmpty() || base == TBasesYTablas::Ninguna) {
        MsjError(QStringLiteral("Debe Especificar un Nombre de Database."));
        return false;
    }
    if (!TCatalogoScripts::EsNombreBaseValido(base)) {
        MsjError(QStringLiteral("El nombre de base de datos \"%1\" no es válido: solo admite "
                                "letras minúsculas, dígitos y \"_\".")
                     .arg(base));
        return false;
    }
    return true;
}

// The account scripts saved through here carry the account's password as plain text, which is why
// the file must be readable by its owner alone.
bool EscribirArchivoPrivado(const QString &archivo, const QByteArray &datos, QString *error)
{
    // Written beside the target under a temporary name created 0600 and renamed over it: the
    // text never sits in a file that others can read, and a failure leaves the old file whole.
    const QString temporal = archivo + QStringLiteral(".tmp");
    // A leftover of an interrupted write would make the open below fail, because NewOnly refuses
    // an existing file. NewOnly also matters for the permissions, which apply only when the file
    // is created.
    QFile::remove(temporal);
    QFile f(temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // write() may only fill the buffer; a full disk can show up as late as the flush, so both must
    // succeed before the old file is replaced.
    const bool escrito = f.write(datos) == datos.size() && f.flush();
    f.close();
    std::error_code ec;
    if (escrito)
        std::filesystem::rename(temporal.toStdString(), archivo.toStdString(), ec);
    if (!escrito || ec) {
        if (error)
            *error = escrito ? QString::fromStdString(ec.message()) : f.errorString();
        QFile::remove(temporal);
        return false;
    }
    return true;
}

} // namespace basesytablas

using namespace basesytablas;

// The codes that a database name may start with, lower case and without repeats: "ABC, xyz,,abc"
// gives abc and xyz. The installation's own code, the first three characters of its prefix, goes
// in front when the setting lacks it.
QStringList CodigosSistemaFamilia()
{
    QStringList codigos;
    for (const QString &c : LeerIniString(IniSeccion, QStringLiteral("CodigosSistema"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString codigo = c.trimmed().toLower();
        // An empty code must never enter the list: every name starts with the empty text, so
        // ListarBases would then return all the databases of the server.
        if (!codigo.isEmpty() && !codigos.contains(codigo))
            codigos << codigo;
    }
    const QString propio = ArmaPrefijoDB().left(3);
    if (!propio.isEmpty() && !codigos.contains(propio))
        codigos.prepend(propio);
    return codigos;
}

TBasesYTablas::TBasesYTablas() = default;

// The member is filled first and then copied to the catalogue; the parameter has been moved from
// and must not be used again. CrearBaseDeDatos passes the same callback to its own catalogue.
void TBasesYTablas::SetAlAvanzar(std::function<void(const QString &)> alAvanzar)
{
    m_alAvanzar = std::move(alAvanzar);
    m_catalogo.SetAlAvanzar(m_alAvanzar);
}

void TBasesYTablas::Avanzar(const QString &texto) const
{
    if (m_alAvanzar)
        m_alAvanzar(texto);
}

// An empty list means either no matching database or a failed query. Names come back in lower
// case, which is how CrearBaseDeDatos compares them.
QStringList TBasesYTablas::ListarBases() const
{
    QStringList bases;
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA")))
        return bases;
    const QStringList codigos = CodigosSistemaFamilia();
    while (q.next()) {
        const QString nombre = q.value(0).toString().toLower();
        for (const QString &c : codigos) {
            if (nombre.startsWith(c)) {
                bases << nombre;
                // One matching code is enough; going on would list the name twice if two codes
                // overlap, such as "ab" and "abc".
                break;
            }
        }
    }
    bases.sort();
    return bases;
}

QStringList TBasesYTablas::ListarBasesKz() const
{
    QStringList bases;
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA "
                               "WHERE SCHEMA_NAME LIKE 'kz%'")))
        return bases;
    while (q.next())
        bases << q.value(0).toString().toLower();
    bases.sort();
    return bases;
}

QString TBasesYTablas::BaseConectada() const
{
    return DtMod ? DtMod->MyConnection->database().toLower() : QString();
}

// An empty name means the "mysql" schema. Changing database closes and reopens the shared
// connection, so temporary tables, locks and session variables of the old session are lost. After
// a failure the connection stays set to the new name and is not put back on the previous one.
bool TBasesYTablas::UsarBase(const QString &base)
{
    if (!DtMod)
        return false;
    const QString nombre = base.isEmpty() ? QStringLiteral("mysql") : base;
    platform::Connection *c = DtMod->MyConnection;
    if (c->isConnected() && c->database().compare(nombre, Qt::CaseInsensitive) == 0)
        return true;
    c->close();
    c->setDatabase(nombre);
    if (c->open())
        return true;
    MsjError(QStringLiteral("Error de Conexion... Proceso Abortado"));
    return false;
}

// Answers false every time, so that callers can write "result || ErrorScript()" and have the
// message shown only on failure.
bool TBasesYTablas::ErrorScript()
{
    QString texto = m_catalogo.UltimoMensaje();
    if (texto.isEmpty())
        texto = m_catalogo.UltimoError().message;
    MsjError(texto);
    return false;
}

// Checks the name, builds the common schema if needed, creates the company database and then
// offers its account and the choice of the active entity and branch. A false result does not prove
// that nothing was created: once the database exists, the result tells only whether the connection
// and that choice succeeded.
bool TBasesYTablas::CrearBaseDeDatos(const QString &nombreEscrito, bool noCreaKzTables)
{
    const QString nombre = nombreEscrito.trimmed();
    if (nombre.isEmpty()) {
        MsjError(QStringLiteral("Debe Especificar un Nombre de Database."));
        return false;
    }
    if (!ValidarBase(nombre))
        return false;
    // Only names of the family are listed: a database named otherwise could never be chosen.
    const QStringList codigos = CodigosSistemaFamilia();
    const QString prefijo = ArmaPrefijoDB();
    // With codes abc and xyz and prefix "abc_", the name "xyz_uno" passes, "otro_uno" fails, and
    // "abc_" alone fails because no company name follows it.
    bool delSistema = false;
    for (const QString &c : codigos)
        delSistema = delSistema || nombre.startsWith(c);
    if (!delSistema || nombre == prefijo) {
        MsjError(QStringLiteral("El nombre de la DataBase debe comenzar con el código del sistema "
                                "(%1) y seguir con el nombre de la empresa.")
                     .arg(prefijo));
        return false;
    }
    QSqlDatabase db = Db();
    QString error;
    const bool existe = ExisteBaseDeDatos(db, nombre, &error);
    // A filled error text means the question itself failed, so it is looked at before the answer
    // in existe.
    if (!error.isEmpty()) {
        MsjError(error);
        return false;
    }
    if (existe || ListarBases().contains(nombre)) {
        MsjError(QStringLiteral("Esa DataBase ya existe !!! "));
        return false;
    }

    {
        // The surrounding braces set how long the lock object lives: it covers the common schema
        // and the company database, and is gone before the questions about the account.
        TBloqueoCreacion bloqueo(db);
        if (!bloqueo.Obtenido()) {
            MsjError(bloqueo.Error());
            return false;
        }
        if (!noCreaKzTables) {
            const bool hayKz = ListarBasesKz().contains(m_esquemaKz.toLower());
            // A missing schema is built without asking; an existing one is rebuilt only if the
            // user agrees.
            if (!hayKz
                || MsjConfirmacion(QStringLiteral("Desea Regenerar KzTables que ya EXISTE ?"))) {
                if (!CrearTablasKzTables())
                    return false;
            }
        }
        // Looked up again because noCreaKzTables skips the step above, and the schema may then
        // still be missing.
        if (!ListarBasesKz().contains(m_esquemaKz.toLower())) {
            MsjError(QStringLiteral("No Existe KzTables por lo cual no se puede Continuar."));
            return false;
        }
        MsjInformacion(QStringLiteral("Se creará la Nueva DB \"%1\" en \"%2:%3\"")
                           .arg(nombre, DtMod->MyConnection->server())
                           .arg(DtMod->MyConnection->port()));
        Avanzar(QStringLiteral("Creando Tablas SisTVQ"));
        // A catalogue of its own: the scripts that an earlier creation of this opening consumed
        // must still build this database.
        TCatalogoScripts catalogo;
        catalogo.SetAlAvanzar(m_alAvanzar);
        if (!CrearBaseEmpresa(db, nombre, catalogo, &error)) {
            // The prefix is added only when the error does not start with it, so the user does not
            // read it twice.
            MsjError(error.startsWith(QStringLiteral("Imposible crear DB."))
                    ? error
                    : QStringLiteral("Imposible crear DB. ") + error);
            return false;
        }
    }
    RegistrarLog(QStringLiteral("Se creó la base de datos %1.").arg(nombre));
    MsjInformacion(QStringLiteral("Se ha Creado la DataBase y las tablas de Datos y Sistema. "
                                  "Proceda a Importar datos !!! "));

    bool ok = UsarBase(nombre);
    if (ok) {
        // The result is ignored on purpose of the flow: the user may decline the account, and the
        // new database stands without it.
        CrearUsuarioConexion(nombre);
        try {
            // A failure to open the system tables is only logged, and the choice of entity and
            // branch is still attempted. The later call with false closes this step whether or not
            // the opening worked.
            ActivarTablasSistema(true);
        } catch (const std::exception &e) {
            RegistrarLog(QStringLiteral("No se pudieron abrir las tablas del sistema de %1: %2")
                             .arg(nombre, QString::fromLocal8Bit(e.what())));
        }
        ok = ServiciosEntidades().ElegirEntidadSucursalActiva();
        try {
            ActivarTablasSistema(false);
        } catch (const std::exception &) { }
    }
    // Leaves the connection on the server's own schema instead of the new database; failing here
    // does not change the result.
    UsarBase(QStringLiteral("mysql"));
    return ok;
}

bool TBasesYTablas::CrearTablasKzTables()
{
    Avanzar(QStringLiteral("Creando KzTables"));
    QString error;
    const QString esquema = m_esquemaKz.compare(QLatin1String("kztables"), Qt::CaseInsensitive) == 0
        ? QString()
        : m_esquemaKz;
    if (CrearKzTables(Db(), m_catalogo, &error, esquema))
        return true;
    MsjError(error);
    return false;
}

bool TBasesYTablas::CrearTablasSistema(const QString &base)
{
    Avanzar(QStringLiteral("Creando Tablas SisTVQ"));
    if (!ValidarBase(base))
        return false;
    return m_catalogo.CrearTablasSistema(Db(), base) || ErrorScript();
}

// script is the name without the system prefix, which is added here. Only "Functions" changes the
// progress text; any other name is announced as procedures.
bool TBasesYTablas::CrearRutinasSistema(const QString &base, const QString &script)
{
    Avanzar(script == QLatin1String("Functions") ? QStringLiteral("Creando Funciones")
                                                 : QStringLiteral("Creando Procedures"));
    if (!ValidarBase(base))
        return false;
    return m_catalogo.EjecutarScript(Db(), TCatalogoScripts::PrefijoSistema + script, base)
        || ErrorScript();
}

// Creates one data table, or all of them when the name matches TodasLasTablas in any letter case.
bool TBasesYTablas::CrearTablasDatos(const QString &base, const QString &tabla)
{
    Avanzar(QStringLiteral("Creando Tabla :") + tabla);
    if (!ValidarBase(base))
        return false;
    if (tabla.isEmpty() || tabla == Ninguna) {
        MsjError(QStringLiteral("Debe elegir la tabla a crear."));
        return false;
    }
    const QString nombre = tabla.compare(TCatalogoScripts::TodasLasTablas, Qt::CaseInsensitive) == 0
        ? TCatalogoScripts::TodasLasTablas
        : tabla;
    const int antes = m_catalogo.ScriptsEjecutados();
    if (!m_catalogo.CrearTablasDatos(Db(), base, nombre))
        return ErrorScript();
    // The catalogue reports success even when it had no script to run, so the counter tells the
    // difference: 12 before and 12 after means nothing ran. The user is told, and the result is
    // still true.
    if (m_catalogo.ScriptsEjecutados() == antes)
        MsjInformacion(
            QStringLiteral("No se ejecutó ningún script para la tabla %1: no existe o ya "
                           "fue creada en esta sesión de la herramienta.")
                .arg(tabla));
    return true;
}

// ---- The connection account ----------------------------------------------------------------

QStringList TBasesYTablas::TablasConEscritura(const QSqlDatabase &db, const QString &base)
{
    // BASE TABLE keeps views out of the list, so no write grant is given on them.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"));
    q.addBindValue(base.toLower());
    QStringList out;
    if (!q.exec())
        return out;
    while (q.next()) {
        const QString t = q.value(0).toString();
        if (!TablasSinEscritura.contains(t, Qt::CaseInsensitive)
            && !kTablasProvisorias.contains(t, Qt::CaseInsensitive))
            out << t;
    }
    return out;
}

// Only appends lines to script and runs nothing. The account and the tables named must exist by
// the time the lines run, which is the job of the callers' surrounding lines.
void TBasesYTablas::ArmarGrantsCuentaConexion(
    const QString &base, const QStringList &tablas, QStringList &script)
{
    const QString usuario = Literal(CuentaConexion(base)) + QStringLiteral("@'%'");
    const QString db = Ident(base);
    auto tabla = [&db](const QString &t) { return db + QLatin1Char('.') + Ident(t); };
    // No FILE privilege: nothing of the system reads or writes files on the server. Writing is
    // granted table by table: users, passwords and grants change only through their routines.
    script << QStringLiteral("GRANT SELECT, EXECUTE, CREATE TEMPORARY TABLES, LOCK TABLES ON %1.* "
                             "TO %2;")
                  .arg(db, usuario);
    for (const QString &t : tablas + kTablasProvisorias)
        script << QStringLiteral("GRANT INSERT, UPDATE ON %1 TO %2;").arg(tabla(t), usuario);
    for (const QString &t : kTablasGraficos) {
        const bool alter = t == QLatin1String("TMP_Insumos");
        script << QStringLiteral("GRANT CREATE, DELETE, DROP%1 ON %2 TO %3;")
                      .arg(alter ? QStringLiteral(", ALTER") : QString(), tabla(t), usuario);
    }
    for (const QString &t : kTablasSoloBorrado)
        script << QStringLiteral("GRANT DELETE ON %1 TO %2;").arg(tabla(t), usuario);
    script
        << QStringLiteral("GRANT SELECT, EXECUTE, LOCK TABLES ON `kztables`.* TO %1;").arg(usuario);
}

void TBasesYTablas::ArmarScriptUsuarioConexion(
    const QString &base, QStringList &script, const QStringList &tablas)
{
    const QString cuenta = CuentaConexion(base);
    const QString usuario = Literal(cuenta) + QStringLiteral("@'%'");
    const QString db = Ident(base);
    auto tabla = [&db](const QString &t) { return db + QLatin1Char('.') + Ident(t); };

    script << QStringLiteral("-- Inicio ") + base;
    for (const QString &t : kTablasTrabajoBorradas)
        script << QStringLiteral("DROP TABLE IF EXISTS %1;").arg(tabla(t));
    // IF NOT EXISTS leaves alone a table that was not dropped above and already has its real
    // columns.
    for (const QString &t : kTablasProvisorias)
        script << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Col1 INT);").arg(tabla(t));
    // A regenerated account starts from nothing: no grant of an earlier one survives.
    script << QStringLiteral("DROP USER IF EXISTS %1;").arg(usuario);
    script << QStringLiteral("CREATE USER %1 IDENTIFIED BY %2;")
                  .arg(usuario, Literal(ClaveUsuarioConexion(cuenta)));
    ArmarGrantsCuentaConexion(base, tablas, script);
    // MySQL keeps a table grant when the table is dropped, so the account holds its rights when it
    // later creates the real work table.
    for (const QString &t : kProvisoriasRestantes)
        script << QStringLiteral("DROP TABLE IF EXISTS %1;").arg(tabla(t));
    script << QStringLiteral("-- Fin ") + base;
}

// Brings an existing account up to the current list of tables and rights. The user is not dropped,
// so its password stays as it was. Without an account for host '%' there is nothing to do and the
// answer is true.
bool TBasesYTablas::ReotorgarCuentaConexion(
    const QSqlDatabase &db, const QString &base, QString *error)
{
    const QString cuenta = CuentaConexion(base);
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ? AND Host = '%'"));
        q.addBindValue(cuenta);
        if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
            return true;
    }
    // The stand-ins that the grants need are made only where the table is missing, and only
    // those are dropped again: a work table in use keeps its rows.
    QStringList creadas;
    QStringList script;
    const QString b = Ident(base);
    for (const QString &t : kTablasProvisorias) {
        if (!existeTabla(db, base, t)) {
            script << QStringLiteral("CREATE TABLE %1.%2 (Col1 INT);").arg(b, Ident(t));
            creadas << t;
        }
    }
    // Revoking first makes the result equal to the current lists: a right that is no longer listed
    // would otherwise stay with the account.
    script
        << QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM %1@'%';").arg(Literal(cuenta));
    ArmarGrantsCuentaConexion(base, TablasConEscritura(db, base), script);
    for (const QString &t : creadas)
        script << QStringLiteral("DROP TABLE IF EXISTS %1.%2;").arg(b, Ident(t));
    platform::ScriptRunner runner(db);
    if (runner.run(script.join(QLatin1Char('\n'))))
        return true;
    if (error)
        *error = runner.lastError().message;
    for (const QString &t : creadas)
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(b, Ident(t)));
    return false;
}

bool TBasesYTablas::ExisteUsuarioConexion(const QString &base) const
{
    const QString cuenta = CuentaConexion(base);
    // MySQL stores anonymous accounts with an empty user name, so an empty name could match one of
    // them and look like an existing account.
    if (cuenta.isEmpty())
        return false;
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"));
    q.addBindValue(cuenta);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// When the account exists two questions are asked, first about regenerating and then about
// generating, and a no to either one ends with false and no message.
bool TBasesYTablas::CrearUsuarioConexion(const QString &base)
{
    if (!ValidarBase(base))
        return false;
    if (ExisteUsuarioConexion(base)
        && !MsjConfirmacion(QStringLiteral("El usuario de conexión %1 ya existe. Desea "
                                           "Regenerarlo ?")
                                .arg(base)))
        return false;
    if (!MsjConfirmacion(
            QStringLiteral("Desea generar el usuario de conexión correspondiente a %1 ?")
                .arg(base)))
        return false;
    QString error;
    if (!EjecutarScriptUsuarioConexion(Db(), base, { CabeceraServidor() }, error)) {
        MsjError(error);
        return false;
    }
    return true;
}

// Shows nothing itself: the text goes to error, which is left untouched on success, and the caller
// decides how to present it.
bool TBasesYTablas::EjecutarScriptUsuarioConexion(
    const QSqlDatabase &db, const QString &base, const QStringList &cabecera, QString &error)
{
    QStringList script = cabecera;
    ArmarScriptUsuarioConexion(base, script, TablasConEscritura(db, base));
    platform::ScriptRunner runner(db);
    // Joined with line breaks because a "--" comment runs to the end of its line; on one single
    // line the header would swallow the statements after it.
    if (!runner.run(script.join(QLatin1Char('\n')))) {
        error = QStringLiteral("No se pudo crear el usuario de conexión %1: %2")
                    .arg(CuentaConexion(base), runner.lastError().message);
        return false;
    }
    RegistrarLog(QStringLiteral("Se creó el usuario de conexión %1 de la base %2.")
                     .arg(CuentaConexion(base), base));
    return true;
}

// A bare file name lands in the current working directory of the process; an absolute path is used
// as it is.
bool TBasesYTablas::GuardarScript(const QString &archivo, const QStringList &lineas)
{
    QString error;
    const QString ruta = QDir::current().filePath(archivo);
    if (EscribirArchivoPrivado(ruta, platform::encodeLines(lineas), &error))
        return true;
    MsjError(QStringLiteral("No se pudo grabar el archivo %1: %2").arg(ruta, error));
    return false;
}

// Builds the same script that EjecutarScriptUsuarioConexion runs but changes nothing on the
// server. Database abc_uno gives the file CnxUsr_abc_uno.sql.
bool TBasesYTablas::GuardarScriptUsuarioConexion(const QString &base)
{
    if (!ValidarBase(base))
        return false;
    QStringList script { CabeceraServidor() };
    ArmarScriptUsuarioConexion(base, script, TablasConEscritura(Db(), base));
    if (!MsjConfirmacion(QStringLiteral("Guarda Script de Creacion de Usuario?")))
        return false;
    return GuardarScript(QStringLiteral("CnxUsr_") + base + QStringLiteral(".sql"), script);
}

// One file for all the family's databases, each part between its "Inicio" and "Fin" lines. A
// database whose name fails the validity check is skipped without a message.
bool TBasesYTablas::GuardarScriptUsuariosServidor()
{
    QStringList script { CabeceraServidor() };
    for (const QString &base : ListarBases()) {
        if (TCatalogoScripts::EsNombreBaseValido(base))
            ArmarScriptUsuarioConexion(base, script, TablasConEscritura(Db(), base));
    }
    if (!MsjConfirmacion(QStringLiteral("Guarda Script de Creacion de Usuario del Server?")))
        return false;
    return GuardarScript(QStringLiteral("CnxUsr_AllServer.sql"), script);
}

// IF EXISTS makes the removal of a missing account succeed, and it is logged like any other. Only
// the account for host '%' is dropped, the one that ArmarScriptUsuarioConexion creates.
bool TBasesYTablas::EliminarUsuarioConexion(const QString &base)
{
    if (!ValidarBase(base))
        return false;
    if (!MsjConfirmacionDefectoNo(
            QStringLiteral("Desea Eliminar Usuario de Conexión %1?").arg(base)))
        return false;
    QString error;
    if (!Ejecutar(QStringLiteral("DROP USER IF EXISTS %1@'%'").arg(Literal(CuentaConexion(base))),
            &error)) {
        MsjError(error);
        return false;
    }
    RegistrarLog(QStringLiteral("Se eliminó el usuario de conexión %1.").arg(CuentaConexion(base)));
    return true;
}

// Drops every character other than letters, digits, "_" and "-", so no path separator or dot
// survives: "../a b.sql" becomes "absql". Different names can end up equal, and a name made only
// of other characters gives an empty text.
QString NombreArchivoScript(const QString &nombre)
{
    QString r;
    for (const QChar c : nombre) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            r += c;
    }
    return r;
}
