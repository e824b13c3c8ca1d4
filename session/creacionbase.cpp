/*
 * Creates the shared schema and the company database from the script catalogue, in a way that a
 * later start can recover from an interruption. PrepararBaseEmpresa runs the whole path: check the
 * names, take a server lock, see what exists, drop what was left half built, then create what is
 * missing, the shared schema first. A new database carries a mark in its comment until its scripts
 * have run and their version is recorded. CrearKzTables and CrearBaseEmpresa take no lock
 * themselves, so the meaning of a mark depends on the caller holding it.
 */
#include "session/creacionbase.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "session/actualizacionesquema.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <utility>

const QString NombreEmpresaPorDefecto = QStringLiteral("empresa");
// Placed between single quotes in CREATE DATABASE, so it must not contain one, and compared
// exactly by CreacionInterrumpida. If the text changes, databases already marked with the old one
// are no longer recognized as unfinished.
const QString MarcaCreacionEnCurso = QStringLiteral("Corvanta: creacion en curso");

namespace {

// GET_LOCK names are shared by the whole server, so creations for different installation prefixes
// wait for each other too.
const QString kBloqueo = QStringLiteral("corvanta_creacion");
const QString kCodigoSistemaPorDefecto = QStringLiteral("cvt");

// Only names already checked by EsNombreBaseValido get here; quoting keeps them identifiers.
QString Identificador(const QString &nombre)
{
    QString s = nombre;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

// Prefers the server's own message and falls back to Qt's text when the server gave none.
QString TextoError(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

QString MensajeNombreInvalido(const QString &base)
{
    return QStringLiteral("El nombre de base de datos \"%1\" no es válido: solo admite letras "
                          "minúsculas, dígitos y \"_\" (hasta 64).")
        .arg(base);
}

// Dividing by 1000.0 keeps the fraction: 12340 ms becomes "12.3".
QString Segundos(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 1);
}

// IF EXISTS makes this succeed when the database is already gone, so false means that the server
// refused or could not be reached.
bool Borrar(const QSqlDatabase &db, const QString &nombre)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Identificador(nombre));
}

// CREATE DATABASE with the mark of a creation under way.
bool CrearEsquemaMarcado(const QSqlDatabase &db, const QString &nombre, QString &error)
{
    QSqlQuery q(db);
    // Both values go into one arg call, so a "%2" inside the first would not be replaced in turn.
    // The COMMENT clause on a database is MariaDB syntax.
    if (q.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin1 COLLATE latin1_spanish_ci "
                              "COMMENT '%2'")
                   .arg(Identificador(nombre), MarcaCreacionEnCurso)))
        return true;
    error = TextoError(q);
    return false;
}

bool QuitarMarca(const QSqlDatabase &db, const QString &nombre, QString &error)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("ALTER DATABASE %1 COMMENT ''").arg(Identificador(nombre))))
        return true;
    error = TextoError(q);
    return false;
}

// Returns false in every case, so a caller can store the reason and leave in one statement.
bool Fallar(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
    return false;
}

} // namespace

QString NombreBaseEmpresa()
{
    // Only the configured name is lowered; the default must already be in lower case, as
    // EsNombreBaseValido requires of the final name.
    QString empresa = LeerIniString(IniSeccion, QStringLiteral("BaseEmpresa")).toLower();
    if (empresa.isEmpty())
        empresa = NombreEmpresaPorDefecto;
    return ArmaPrefijoDB() + empresa;
}

void RegistrarFuentePrefijoDB()
{
    // Functions are registered instead of values, so the ini is read when they are called, not at
    // this point.
    FijarFuentePrefijoDB(
        [] {
            const QString codigo = LeerIniString(IniSeccion, QStringLiteral("CodigoSistema"));
            return codigo.isEmpty() ? kCodigoSistemaPorDefecto : codigo;
        },
        [] { return GetIniDefaultDB(); });
}

TBloqueoCreacion::TBloqueoCreacion(const QSqlDatabase &db, int segundos)
    : m_db(db)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT GET_LOCK(?, ?)"));
    q.addBindValue(kBloqueo);
    q.addBindValue(segundos);
    if (!q.exec()) {
        m_error = TextoError(q);
        return;
    }
    // GET_LOCK gives 1 when obtained, 0 when the wait of `segundos` runs out and NULL on an error.
    // NULL converts to 0, so it counts as not obtained.
    m_obtenido = q.next() && q.value(0).toInt() == 1;
    if (!m_obtenido)
        m_error = QStringLiteral("Otro puesto está creando las bases de datos; vuelva a intentar "
                                 "en unos minutos.");
}

TBloqueoCreacion::~TBloqueoCreacion()
{
    // The lock belongs to the server session, so it must be released through the same connection.
    // If that is already closed, the server has freed the lock by itself.
    if (!m_obtenido || !m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT RELEASE_LOCK(?)"));
    q.addBindValue(kBloqueo);
    q.exec();
}

bool ExisteBaseDeDatos(const QSqlDatabase &db, const QString &nombre, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = ?"));
    q.addBindValue(nombre.toLower());
    // COUNT(*) gives a row even when nothing matches, so a missing database is a 0 and this branch
    // is for failures.
    if (!q.exec() || !q.next()) {
        if (error)
            *error = TextoError(q);
        return false;
    }
    // False can mean either missing or unknown. The cleared text is what tells a caller that the
    // server did answer.
    if (error)
        error->clear();
    return q.value(0).toLongLong() > 0;
}

namespace {

// Whether the database to create is there already; nothing, with the reason in `error`, when
// its name is not valid or the server cannot tell.
std::optional<bool> ExisteAlCrear(const QSqlDatabase &db, const QString &nombre, QString *error)
{
    if (!TCatalogoScripts::EsNombreBaseValido(nombre)) {
        Fallar(error, MensajeNombreInvalido(nombre));
        return std::nullopt;
    }
    QString motivo;
    const bool existe = ExisteBaseDeDatos(db, nombre, &motivo);
    // A failed lookup must not pass for a missing database, or the caller would go on to create
    // it.
    if (!motivo.isEmpty()) {
        Fallar(error, motivo);
        return std::nullopt;
    }
    return existe;
}

} // namespace

bool CrearKzTables(
    const QSqlDatabase &db, TCatalogoScripts &catalogo, QString *error, const QString &esquema)
{
    const QString nombre = esquema.isEmpty() ? QStringLiteral("kztables") : esquema;
    const std::optional<bool> hay = ExisteAlCrear(db, nombre, error);
    if (!hay)
        return false;
    // Remembered because an existing schema is treated differently: the scripts run on it, but it
    // is neither marked nor dropped if they fail.
    const bool existia = *hay;
    QString motivo;
    if (!existia && !CrearEsquemaMarcado(db, nombre, motivo))
        return Fallar(error, QStringLiteral("No se pudo crear %1: %2").arg(nombre, motivo));
    const QString version = VersionScriptsKzTables(catalogo);
    bool ok = catalogo.CrearTablasKzTables(db, esquema);
    if (!ok)
        motivo = catalogo.UltimoMensaje();
    else
        ok = GrabarVersionEsquema(db, nombre, ComponenteKzTables, version, &motivo);
    // The mark goes last, once the version is recorded, so an interruption at an earlier step
    // leaves it in place.
    if (ok && !existia)
        ok = QuitarMarca(db, nombre, motivo);
    if (ok)
        return true;
    // Undoes only what this call created. If the drop fails as well, the mark normally remains and
    // PrepararBaseEmpresa tries again on a later start.
    if (!existia)
        Borrar(db, nombre);
    return Fallar(error, motivo);
}

bool CrearBaseEmpresa(
    const QSqlDatabase &db, const QString &base, TCatalogoScripts &catalogo, QString *error)
{
    const std::optional<bool> existe = ExisteAlCrear(db, base, error);
    if (!existe)
        return false;
    // Unlike the shared schema, an existing company database is refused. The drop at the end
    // therefore only reaches a database that this call created.
    if (*existe)
        return Fallar(error, QStringLiteral("Esa DataBase ya existe !!! "));
    QString motivo;
    if (!CrearEsquemaMarcado(db, base, motivo))
        return Fallar(error, QStringLiteral("Imposible crear DB. ") + motivo);
    const QString version = VersionScriptsEmpresa(catalogo);
    // The data tables are attempted only if the system tables succeeded, so UltimoMensaje below
    // belongs to the step that failed.
    if (catalogo.CrearTablasSistema(db, base)
        && catalogo.CrearTablasDatos(db, base, TCatalogoScripts::TodasLasTablas)) {
        // When either call fails it has put its reason in motivo, and control falls through to the
        // drop below.
        if (GrabarVersionEsquema(db, base, ComponenteEmpresa, version, &motivo)
            && QuitarMarca(db, base, motivo))
            return true;
    } else {
        motivo = catalogo.UltimoMensaje();
        if (!catalogo.UltimoError().statement.isEmpty())
            motivo += QLatin1Char('\n') + catalogo.UltimoError().statement.left(300);
    }
    // The scripts moved the connection into the new database: leave it before dropping it.
    Borrar(db, base);
    return Fallar(error, motivo);
}

bool CreacionInterrumpida(const QSqlDatabase &db, const QString &nombre)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA "
                             "WHERE LOWER(SCHEMA_NAME) = ?"));
    q.addBindValue(nombre.toLower());
    // A failed query counts as not interrupted, so a database is not dropped on a doubtful answer.
    return q.exec() && q.next() && q.value(0).toString() == MarcaCreacionEnCurso;
}

// Each early return leaves its reason in Mensaje, and Ok is set only at the end. CreoKzTables and
// CreoBase tell what this run created, even when a later step fails.
TResultadoCreacion PrepararBaseEmpresa(
    const QSqlDatabase &db, const QString &base, const QString &esquemaKz)
{
    TResultadoCreacion r;
    r.Base = base;
    const QString kz = esquemaKz.isEmpty() ? QStringLiteral("kztables") : esquemaKz;
    if (!TCatalogoScripts::EsNombreBaseValido(base)) {
        r.Mensaje = MensajeNombreInvalido(base);
        return r;
    }
    if (!TCatalogoScripts::EsNombreBaseValido(kz)) {
        r.Mensaje = MensajeNombreInvalido(kz);
        return r;
    }

    // Taken before looking at what exists; otherwise two workstations could both find a database
    // missing and both create it. The destructor releases it on every return, so the object must
    // live until the end of the function.
    TBloqueoCreacion bloqueo(db);
    if (!bloqueo.Obtenido()) {
        r.Mensaje = bloqueo.Error();
        return r;
    }
    QString error;
    bool hayKz = ExisteBaseDeDatos(db, kz, &error);
    // The second lookup is skipped after a failure because a successful one clears the text and
    // would hide the first error.
    bool hayBase = error.isEmpty() && ExisteBaseDeDatos(db, base, &error);
    if (!error.isEmpty()) {
        r.Mensaje
            = QStringLiteral("No se pudo consultar las bases de datos del servidor: ") + error;
        return r;
    }
    // The lock is ours: a schema still marked is not being built by anybody, it was left so.
    for (auto [nombre, hay] : { std::pair { kz, &hayKz }, std::pair { base, &hayBase } }) {
        // A finished database has lost its mark and is skipped here. The pair carries a pointer to
        // the flag so that, after a drop, the flag turns false and the blocks below build the
        // database again.
        if (!*hay || !CreacionInterrumpida(db, nombre))
            continue;
        if (!Borrar(db, nombre)) {
            r.Mensaje = QStringLiteral("La base de datos %1 quedó a medio crear y no se pudo "
                                       "borrar para crearla de nuevo.")
                            .arg(nombre);
            return r;
        }
        RegistrarLog(QStringLiteral("La base de datos %1 quedó a medio crear en un inicio "
                                    "anterior: se borra y se crea de nuevo.")
                         .arg(nombre));
        *hay = false;
    }

    TCatalogoScripts catalogo;
    QElapsedTimer reloj;
    if (!hayKz) {
        reloj.start();
        if (!CrearKzTables(db, catalogo, &error, esquemaKz)) {
            r.Mensaje
                = QStringLiteral("No se pudo crear el esquema compartido %1: %2").arg(kz, error);
            return r;
        }
        r.CreoKzTables = true;
        RegistrarLog(QStringLiteral("Se creó el esquema compartido %1 (%2 scripts, %3 s).")
                         .arg(kz)
                         .arg(catalogo.Nombres(TFamiliaScript::KzTables).size())
                         .arg(Segundos(reloj.elapsed())));
    }
    if (!hayBase) {
        reloj.start();
        // Subtracted from the later count so that scripts already run for the shared schema do not
        // appear in the company database's figure.
        const int antes = catalogo.ScriptsEjecutados();
        // A failure here leaves the shared schema in place. It is complete and unmarked, so the
        // next start finds it and only has to create the company database.
        if (!CrearBaseEmpresa(db, base, catalogo, &error)) {
            r.Mensaje = QStringLiteral("No se pudo crear la base de datos %1: %2").arg(base, error);
            return r;
        }
        r.CreoBase = true;
        RegistrarLog(QStringLiteral("Se creó la base de datos %1 (%2 scripts, %3 s).")
                         .arg(base)
                         .arg(catalogo.ScriptsEjecutados() - antes)
                         .arg(Segundos(reloj.elapsed())));
    } else {
        RegistrarLog(QStringLiteral("Se usa la base de datos existente %1.").arg(base));
    }
    r.Ok = true;
    return r;
}
