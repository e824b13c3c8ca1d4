/*
 * Keeps the connection profiles and their remembered users in a small SQLite file. Abrir finds the
 * file, creates it from a template when missing and checks its tables; the other operations need
 * it open and otherwise return an empty or failed result. Profiles are kept apart by an encrypted
 * prefix, and most queries filter by it. Address and port are encrypted on the way in by
 * valoresFila and decrypted by leerFila. Statements mostly go through ejecutarEnArchivo, which can
 * record and log the error.
 */
#include "session/conexiones.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzstring_clave.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <utility>

const QString NombreArchivoConexiones = QStringLiteral("Conexiones.db");

namespace {

// Empty means that no path is fixed and ArchivoConexiones searches for one.
QString &rutaFijada()
{
    static QString ruta;
    return ruta;
}

// The empty file: the two tables and the index of the remembered users by profile.
const char *const kPlantilla[] = {
    "CREATE TABLE IF NOT EXISTS Conexiones ("
    " Id_Conexion INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Conexion VARCHAR(80),"
    " PrefijoDB VARCHAR(50),"
    " DB VARCHAR(50),"
    " Server VARCHAR(50),"
    " Port VARCHAR(20),"
    " FechaUltConexion DATETIME)",
    "CREATE INDEX IF NOT EXISTS IxConexionesPrefijo ON Conexiones (PrefijoDB)",
    "CREATE TABLE IF NOT EXISTS ConexionesUsuarios ("
    " Id_ConexionUsr INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Id_Conexion INTEGER,"
    " Usuario VARCHAR(50),"
    " FechaUltConexion DATETIME)",
    "CREATE INDEX IF NOT EXISTS IxConexionesUsuarios ON ConexionesUsuarios (Id_Conexion)",
};

// Gives no error of its own: callers must test isOpen(). SQLite creates a missing file, so Abrir
// checks for existence before it comes here.
QSqlDatabase abrirSqlite(const QString &nombre, const QString &ruta)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(ruta);
    // Other instances of the program may be writing the file at the same moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    db.open();
    return db;
}

// Qt keeps connections in a registry by name, so each object needs its own; the atomic counter
// keeps them distinct across threads.
QString nombreUnico()
{
    static std::atomic<int> contador { 0 };
    return QStringLiteral("kz_conexiones_%1").arg(contador++);
}

// Writes the template into a file of its own and moves it into place in one step, so that no
// other instance ever opens a half-written file.
bool crearDesdePlantilla(const QString &ruta, QString &error)
{
    // The temporary file lies in the target's folder, so the move stays within one file system.
    // Its name carries the process id ("Conexiones.db.1234.tmp"), so that two instances do not
    // write the same one.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QString temporal
        = ruta + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    // A leftover from an earlier process with the same id would otherwise be opened and added to.
    QFile::remove(temporal);
    const QString nombre = nombreUnico();
    bool ok = false;
    {
        // This block must end before removeDatabase: Qt requires that no QSqlDatabase or QSqlQuery
        // still uses a connection when it is removed.
        QSqlDatabase db = abrirSqlite(nombre, temporal);
        ok = db.isOpen();
        QSqlQuery q(db);
        for (const char *sql : kPlantilla) {
            if (!ok)
                break;
            ok = q.exec(QString::fromLatin1(sql));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    // QFile::rename does not overwrite. It fails if the target has appeared meanwhile, and that
    // file then serves as well as ours.
    if (ok && !QFile::rename(temporal, ruta))
        ok = QFileInfo::exists(ruta); // another instance was quicker
    // Finds nothing after a successful move; otherwise it clears up the unused copy.
    QFile::remove(temporal);
    if (!ok)
        error = QStringLiteral("No se pudo crear el archivo de conexiones \"%1\".").arg(ruta);
    return ok;
}

// Bound texts are never NULL: an empty server or port is stored as an empty text.
QString noNulo(const QString &s)
{
    // Qt binds a null QString as SQL NULL, which "=" would never match.
    return s.isNull() ? QStringLiteral("") : s;
}

QString textoClaro(const QVariant &v)
{
    return DesencriptarTexto(v.toString());
}

// The query must stand on a row and carry these columns. PrefijoDB is not read back, since the
// callers have already filtered by it.
TRConexion leerFila(const QSqlQuery &q)
{
    TRConexion c;
    c.IdConexion = q.value(QStringLiteral("Id_Conexion")).toInt();
    c.Conexion = q.value(QStringLiteral("Conexion")).toString();
    c.DB = q.value(QStringLiteral("DB")).toString();
    c.Server = textoClaro(q.value(QStringLiteral("Server")));
    c.Port = textoClaro(q.value(QStringLiteral("Port")));
    c.FechaUltConexion = QDateTimeAFecha(q.value(QStringLiteral("FechaUltConexion")).toDateTime());
    return c;
}

// The row's own columns, as leerFila reads them back: address and port encrypted.
QVariantMap valoresFila(const TRConexion &c)
{
    // The keys are the placeholder names of the INSERT and UPDATE statements and must change
    // together with them. The prefix and the id are added by the callers.
    return { { QStringLiteral(":Conexion"), noNulo(c.Conexion) },
        { QStringLiteral(":DB"), noNulo(c.DB) },
        { QStringLiteral(":Server"), noNulo(EncriptarTexto(c.Server.trimmed())) },
        { QStringLiteral(":Port"), noNulo(EncriptarTexto(c.Port.trimmed())) } };
}

} // namespace

// Takes the fixed path first, then the file beside the program if it can be written, and last the
// user's configuration folder.
QString ArchivoConexiones()
{
    if (!rutaFijada().isEmpty())
        return rutaFijada();
    const QFileInfo programa(RutaPrograma());
    const QString carpeta = programa.absolutePath();
    const QFileInfo junto(QDir(carpeta).filePath(NombreArchivoConexiones));
    // An existing file must itself be writable; if there is none yet, the folder must be, so that
    // it can be created.
    const bool escribible = junto.exists()
        ? junto.isWritable()
        : QFileInfo(carpeta).isDir() && QFileInfo(carpeta).isWritable();
    // With an empty program path, a file in the working directory could be taken for the one
    // beside the program.
    if (!RutaPrograma().isEmpty() && escribible)
        return junto.absoluteFilePath();
    return QDir(platform::userConfigDir()).filePath(NombreArchivoConexiones);
}

// Returns the previous path so that a caller can put it back; an empty path brings back the normal
// search.
QString FijarArchivoConexiones(const QString &ruta)
{
    return std::exchange(rutaFijada(), ruta);
}

// Trims only db: prefix "Emp_" with " Ventas " gives "emp_ventas".
QString NombreBaseConexion(const QString &prefijo, const QString &db)
{
    return (prefijo + db.trimmed()).toLower();
}

// ---- TArchivoConexiones ---------------------------------------------------------------------

TArchivoConexiones::TArchivoConexiones()
    : m_nombre(nombreUnico())
{ }

TArchivoConexiones::~TArchivoConexiones()
{
    Cerrar();
}

// May be called again to change files, since it closes the current one first. On failure nothing
// stays open and m_error holds the reason.
bool TArchivoConexiones::Abrir(const QString &ruta)
{
    Cerrar();
    m_error.clear();
    m_ruta = ruta.isEmpty() ? ArchivoConexiones() : ruta;
    if (m_ruta.isEmpty()) {
        m_error = QStringLiteral("No hay ubicación para el archivo de conexiones.");
        return false;
    }
    // The template is written only when no file exists, so a file that fails the check below is
    // left untouched.
    if (!QFileInfo::exists(m_ruta) && !crearDesdePlantilla(m_ruta, m_error))
        return false;
    QSqlDatabase db = abrirSqlite(m_nombre, m_ruta);
    bool ok = db.isOpen();
    if (ok) {
        // A file of another kind, or one without the two tables, is not a profile file.
        QSqlQuery q(db);
        // SQLite may open a file without reading it, so a wrong kind shows only at the first
        // statement. "WHERE 0" fetches no rows but still fails if a table or column is missing.
        ok = q.exec(QStringLiteral("SELECT Id_Conexion, Conexion, PrefijoDB, DB, Server, Port, "
                                   "FechaUltConexion FROM Conexiones WHERE 0"))
            && q.exec(QStringLiteral("SELECT Id_ConexionUsr, Id_Conexion, Usuario, "
                                     "FechaUltConexion FROM ConexionesUsuarios WHERE 0"));
    }
    if (!ok) {
        m_error = QStringLiteral("No se pudo abrir el archivo de conexiones \"%1\".").arg(m_ruta);
        Cerrar();
        return false;
    }
    return true;
}

// Can be called when nothing is open. The inner block releases the handle before the connection is
// removed from Qt's registry.
void TArchivoConexiones::Cerrar()
{
    if (QSqlDatabase::contains(m_nombre)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
}

bool TArchivoConexiones::Abierto() const
{
    // The false argument stops Qt from opening a closed connection merely by being asked about it.
    return QSqlDatabase::contains(m_nombre) && QSqlDatabase::database(m_nombre, false).isOpen();
}

// Rows are matched by comparing encrypted texts, so this works only while EncriptarTexto gives the
// same result for the same prefix and key.
QString TArchivoConexiones::PrefijoEncriptado()
{
    return EncriptarTexto(ArmaPrefijoDB());
}

void TArchivoConexiones::fallo(const QString &texto) const
{
    m_error = texto;
    RegistrarLog(QStringLiteral("Archivo de conexiones: ") + texto);
}

// Binds by name and leaves q ready for the caller to read. With informar false a failure is
// neither logged nor put in m_error, so the caller sees just the false.
bool TArchivoConexiones::ejecutarEnArchivo(
    QSqlQuery &q, const QString &sql, const QVariantMap &valores, bool informar) const
{
    q.prepare(sql);
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        q.bindValue(v.key(), v.value());
    if (q.exec())
        return true;
    if (informar)
        fallo(q.lastError().text());
    return false;
}

// An empty list can mean no profiles, a closed file or a failed query; the last one also sets
// m_error. The id breaks ties between equal names, which keeps the order stable.
QList<TRConexion> TArchivoConexiones::Conexiones(bool ordenadasPorNombre) const
{
    QList<TRConexion> lista;
    if (!Abierto())
        return lista;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    if (!ejecutarEnArchivo(q,
            QStringLiteral("SELECT * FROM Conexiones WHERE (PrefijoDB = :PrefDB)")
                + (ordenadasPorNombre ? QStringLiteral(" ORDER BY Conexion, Id_Conexion")
                                      : QStringLiteral(" ORDER BY Id_Conexion")),
            { { QStringLiteral(":PrefDB"), PrefijoEncriptado() } }))
        return lista;
    while (q.next())
        lista << leerFila(q);
    return lista;
}

// Conexion is written only on success. An id that belongs to another prefix counts as not found.
bool TArchivoConexiones::Leer(qint32 idConexion, TRConexion &conexion) const
{
    if (!Abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    if (!ejecutarEnArchivo(q,
            QStringLiteral(
                "SELECT * FROM Conexiones WHERE Id_Conexion = :Id AND PrefijoDB = :PrefDB"),
            { { QStringLiteral(":Id"), idConexion },
                { QStringLiteral(":PrefDB"), PrefijoEncriptado() } },
            false)
        || !q.next())
        return false;
    conexion = leerFila(q);
    return true;
}

// Ignores the IdConexion passed in and returns the new id. Automatic ids start at 1, so 0 is free
// to mean failure.
qint32 TArchivoConexiones::Insertar(const TRConexion &conexion)
{
    if (!Abierto())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    QVariantMap valores = valoresFila(conexion);
    valores.insert(QStringLiteral(":PrefDB"), PrefijoEncriptado());
    if (!ejecutarEnArchivo(q,
            QStringLiteral("INSERT INTO Conexiones (Conexion, PrefijoDB, DB, Server, Port) "
                           "VALUES (:Conexion, :PrefDB, :DB, :Server, :Port)"),
            valores))
        return 0;
    return q.lastInsertId().toInt();
}

// SQLite counts a matched row even if its values stay the same, so saving an unchanged profile
// succeeds. False without a new m_error means that no profile of this prefix has that id.
bool TArchivoConexiones::Modificar(const TRConexion &conexion)
{
    if (!Abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    QVariantMap valores = valoresFila(conexion);
    valores.insert(QStringLiteral(":Id"), conexion.IdConexion);
    valores.insert(QStringLiteral(":PrefDB"), PrefijoEncriptado());
    return ejecutarEnArchivo(q,
               QStringLiteral("UPDATE Conexiones SET Conexion = :Conexion, DB = :DB, "
                              "Server = :Server, Port = :Port "
                              "WHERE Id_Conexion = :Id AND PrefijoDB = :PrefDB"),
               valores)
        && q.numRowsAffected() == 1;
}

// Removes the profile row alone. Its names in ConexionesUsuarios stay, and as AUTOINCREMENT does
// not hand out a used id again, they do not turn up under a later profile.
bool TArchivoConexiones::Eliminar(qint32 idConexion)
{
    if (!Abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    return ejecutarEnArchivo(q,
               QStringLiteral(
                   "DELETE FROM Conexiones WHERE Id_Conexion = :Id AND PrefijoDB = :PrefDB"),
               { { QStringLiteral(":Id"), idConexion },
                   { QStringLiteral(":PrefDB"), PrefijoEncriptado() } })
        && q.numRowsAffected() == 1;
}

// Returns 0 when nothing matches and the first by name, then id, when several do. Server and port
// are encrypted and compared as passed, while valoresFila trims them before storing, so pass them
// trimmed.
qint32 TArchivoConexiones::BuscarConexion(
    const QString &db, const QString &server, const QString &port) const
{
    if (!Abierto())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    // The database name as typed may differ in letter case from the one in use.
    if (!ejecutarEnArchivo(q,
            QStringLiteral("SELECT Id_Conexion FROM Conexiones WHERE PrefijoDB = :PrefDB "
                           "AND DB = :DB COLLATE NOCASE AND COALESCE(Server, '') = :Server "
                           "AND COALESCE(Port, '') = :Port "
                           "ORDER BY Conexion, Id_Conexion"),
            { { QStringLiteral(":PrefDB"), PrefijoEncriptado() },
                { QStringLiteral(":DB"), noNulo(db) },
                { QStringLiteral(":Server"), noNulo(EncriptarTexto(server)) },
                { QStringLiteral(":Port"), noNulo(EncriptarTexto(port)) } },
            false)
        || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Moves the stored texts from claveAnterior to the current key. Returns the number of profiles
// changed, 0 if none needed it and -1 on failure. It reads the rows of every prefix, because the
// prefix is itself encrypted with the old key and could not be matched yet.
int TArchivoConexiones::Recifrar(const QString &claveAnterior)
{
    if (!Abierto())
        return -1;
    QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Id_Conexion, PrefijoDB, Server, Port FROM Conexiones"))) {
        fallo(q.lastError().text());
        return -1;
    }
    struct Fila
    {
        qint32 id;
        QString prefijo, server, port;
    };
    // Changes are gathered first and written after the reading ends, so the table is not updated
    // under an open cursor.
    QList<Fila> cambiadas;
    while (q.next()) {
        Fila f { q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString() };
        bool cambio = false;
        // The call stands before "|| cambio" so that it runs for all three fields. The other way
        // round, a changed prefix would skip server and port and leave the row under two keys.
        for (QString *v : { &f.prefijo, &f.server, &f.port })
            cambio = RecifrarTexto(*v, claveAnterior) || cambio;
        if (cambio)
            cambiadas << f;
    }
    // Ends the SELECT, and with it SQLite's read lock, before the updates start.
    q.finish();
    // Each profile in one statement; a profile left behind is moved at the next start.
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE Conexiones SET PrefijoDB = :PrefDB, Server = :Server, "
                             "Port = :Port WHERE Id_Conexion = :Id"));
    // Rows updated before a failure stay updated, though the result is then -1.
    for (const Fila &f : cambiadas) {
        u.bindValue(QStringLiteral(":PrefDB"), noNulo(f.prefijo));
        u.bindValue(QStringLiteral(":Server"), noNulo(f.server));
        u.bindValue(QStringLiteral(":Port"), noNulo(f.port));
        u.bindValue(QStringLiteral(":Id"), f.id);
        if (!u.exec()) {
            fallo(u.lastError().text());
            return -1;
        }
    }
    return int(cambiadas.size());
}

// Lists the names in the order in which they were first remembered. It filters by id alone, so the
// id should come from a profile of the current prefix.
QStringList TArchivoConexiones::UsuariosConexion(qint32 idConexion) const
{
    QStringList usuarios;
    if (!Abierto())
        return usuarios;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    if (!ejecutarEnArchivo(q,
            QStringLiteral("SELECT Usuario FROM ConexionesUsuarios WHERE Id_Conexion = :Id "
                           "ORDER BY Id_ConexionUsr"),
            { { QStringLiteral(":Id"), idConexion } }, false))
        return usuarios;
    while (q.next())
        usuarios << q.value(0).toString();
    return usuarios;
}

bool TArchivoConexiones::RecordarUsuarioConexion(qint32 idConexion, const QString &usuario)
{
    // An id of 0 is what Insertar and BuscarConexion return for "none", so it is refused here.
    if (!Abierto() || idConexion <= 0)
        return false;
    const QDateTime ahora = QDateTime::currentDateTime();
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    if (!ejecutarEnArchivo(q,
            QStringLiteral("UPDATE Conexiones SET FechaUltConexion = :Fecha "
                           "WHERE Id_Conexion = :Id"),
            { { QStringLiteral(":Fecha"), ahora }, { QStringLiteral(":Id"), idConexion } }))
        return false;
    // Without a user name, updating the profile's date is all there is to do.
    if (usuario.isEmpty())
        return true;
    // One row per name and profile, whatever the letter case; the first date stays.
    return ejecutarEnArchivo(q,
        QStringLiteral("INSERT INTO ConexionesUsuarios (Id_Conexion, Usuario, "
                       "FechaUltConexion) SELECT :Id, :Usuario, :Fecha WHERE NOT EXISTS "
                       "(SELECT 1 FROM ConexionesUsuarios WHERE Id_Conexion = :Id2 "
                       "AND Usuario = :Usuario2 COLLATE NOCASE)"),
        { { QStringLiteral(":Id"), idConexion }, { QStringLiteral(":Usuario"), usuario },
            { QStringLiteral(":Fecha"), ahora }, { QStringLiteral(":Id2"), idConexion },
            { QStringLiteral(":Usuario2"), usuario } });
}

// Takes the name as UsuariosConexion lists it, since this comparison minds letter case. Unlike
// Eliminar, it returns true even if no row was there to delete.
bool TArchivoConexiones::OlvidarUsuarioConexion(qint32 idConexion, const QString &usuario)
{
    if (!Abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    return ejecutarEnArchivo(q,
        QStringLiteral("DELETE FROM ConexionesUsuarios WHERE Id_Conexion = :Id "
                       "AND Usuario = :Usuario"),
        { { QStringLiteral(":Id"), idConexion }, { QStringLiteral(":Usuario"), usuario } });
}
