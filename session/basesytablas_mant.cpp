// Maintenance operations of the database administration tool on an existing database.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "session/actualizacionesquema.h"
#include "session/basesytablas.h"
#include "session/basesytablas_detalle.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>

using namespace basesytablas;

namespace {

// Databases of the server itself, never dropped nor emptied by the tool.
const QStringList kBasesProtegidas { QStringLiteral("information_schema"), QStringLiteral("mysql"),
    QStringLiteral("performance_schema"), QStringLiteral("sys"), QStringLiteral("kztables") };

// The tables VaciarTablas empties, in this order. A name the database does not have is skipped,
// and a table not named here keeps its rows.
const QStringList kTablasVaciar { QStringLiteral("ARTICULOS"), QStringLiteral("CAJA"),
    QStringLiteral("CAJADET"), QStringLiteral("CAJAGAS"), QStringLiteral("CAJARUB"),
    QStringLiteral("CCEMPRE"), QStringLiteral("CHEQUES"), QStringLiteral("EMPRESAS"),
    QStringLiteral("ESTADO"), QStringLiteral("FACTURAS"), QStringLiteral("INSUMOS"),
    QStringLiteral("STOCK"), QStringLiteral("VENTAS") };

// The first check of the operations on a chosen database. The empty name and the combo's Ninguna
// text get a message of their own here; any other name goes on to ValidarBase, which shows its own
// error box. Callers just return false.
bool BaseElegida(const QString &base)
{
    if (base.isEmpty() || base == TBasesYTablas::Ninguna) {
        MsjError(QStringLiteral("Debe Seleccionar una DB a utilizar"));
        return false;
    }
    return ValidarBase(base);
}

bool ExisteTablaEn(const QString &base, const QString &tabla)
{
    QSqlQuery q(Db());
    // Asking information_schema lets both names travel as bound values. The table name is lowered
    // on both sides, so "CAJADET" also finds a table stored as "cajadet".
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                             "WHERE TABLE_SCHEMA = ? AND LOWER(TABLE_NAME) = LOWER(?)"));
    q.addBindValue(base);
    q.addBindValue(tabla);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// A stored voucher number that the next number may follow: digits only, at most 8.
bool NumeroAdmitido(const QString &nro)
{
    // "00001234" and "7" are accepted; an empty text, "A0001234" and a number of nine digits are
    // not. Callers trim the value first and leave the counter alone when this says no, so the
    // later conversion to a number cannot fail.
    static const QRegularExpression kDigitos(QStringLiteral("^[0-9]{1,8}$"));
    return kDigitos.match(nro).hasMatch();
}

// The server's account for the client programs, in an option file that only we can read: a
// password on the command line would be visible to every user of the machine.
bool ArchivoOpcionesCliente(const QTemporaryDir &dir, QString &archivo, QString &error)
{
    const QSqlDatabase db = Db();
    // Quotes a value for the option file, where a backslash starts an escape. Backslashes are
    // doubled before quotes are escaped; in the other order the backslash added for a quote would
    // itself be doubled. The text a"b\c comes out as "a\"b\\c".
    auto valor = [](QString v) {
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    };
    QStringList lineas { QStringLiteral("[client]"), QStringLiteral("user=") + valor(db.userName()),
        QStringLiteral("password=") + valor(db.password()),
        QStringLiteral("host=")
            + valor(db.hostName().isEmpty() ? QStringLiteral("127.0.0.1") : db.hostName()),
        QStringLiteral("port=%1").arg(db.port() > 0 ? db.port() : 3306) };
    // A connection made through a Unix socket has it only in Qt's option text, such as
    // "UNIX_SOCKET=/run/db.sock". The 12 characters of the key are cut off, and protocol=socket
    // makes the client use the socket although a host and port are also written.
    for (const QString &op : db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (op.trimmed().startsWith(QLatin1String("UNIX_SOCKET="))) {
            lineas << QStringLiteral("socket=") + valor(op.trimmed().mid(12));
            lineas << QStringLiteral("protocol=socket");
        }
    }
    // The file lives in the caller's QTemporaryDir and is deleted with it, so the caller must keep
    // that object alive until the client program has ended.
    archivo = dir.filePath(QStringLiteral("cliente.cnf"));
    QByteArray datos = lineas.join(QLatin1Char('\n')).toUtf8() + '\n';
    return EscribirArchivoPrivado(archivo, datos, &error);
}

// A connection of its own for the load of one local file (LOAD DATA LOCAL): the only connection
// of the program that may read a local file, and then only the file the user chose, whatever
// the server asks for. Its USE statements never move the shared connection to another database.
// Loading a large file keeps the server silent for long: its read time-out is generous.
class TConexionCarga
{
public:
    // Failures are kept in m_error and not thrown: whoever creates the object must look at Error()
    // before running anything on Db(). The time-out and the permitted file are set before open(),
    // so the connection starts with both in place.
    explicit TConexionCarga(const QString &archivo)
    {
        constexpr int kLecturaCarga = 3600;
        if (!DtMod) {
            m_error = QStringLiteral("ERROR : Conector no inicializado.");
            return;
        }
        m_conexion.copySettings(*DtMod->MyConnection);
        platform::ConnectionLimits limites = m_conexion.limits();
        // The time-out is only ever raised: a limit of 30 becomes 3600, while one of 7200 stays as
        // it is.
        limites.readTimeout = std::max(limites.readTimeout, kLecturaCarga);
        m_conexion.setLimits(limites);
        m_conexion.permitLocalFile(archivo);
        if (!m_conexion.open())
            m_error = m_conexion.lastErrorText();
    }
    QSqlDatabase Db() const { return m_conexion.sqlDatabase(); }
    const QString &Error() const { return m_error; }

private:
    platform::Connection m_conexion;
    QString m_error;
};

// The file of each item for the import of a single table. The spelling follows the combo's items,
// and ArchivoSistemaAnterior compares without regard to case.
const QList<QPair<QString, QString>> &ArchivosSistemaAnterior()
{
    static const QList<QPair<QString, QString>> archivos {
        { QStringLiteral("Estado"), QStringLiteral("ASCIIEST.TXT") },
        { QStringLiteral("Articulos"), QStringLiteral("ASCIIART.TXT") },
        { QStringLiteral("Insumos"), QStringLiteral("ASCIIINS.TXT") },
        { QStringLiteral("Stock"), QStringLiteral("ASCIISTK.TXT") },
        { QStringLiteral("Empresas"), QStringLiteral("ASCIIEMP.TXT") },
        { QStringLiteral("CCEmpre"), QStringLiteral("ASCIICCE.TXT") },
        { QStringLiteral("Facturas"), QStringLiteral("ASCIICOM.TXT") },
        { QStringLiteral("Ventas"), QStringLiteral("ASCIIREN.TXT") },
        { QStringLiteral("Caja"), QStringLiteral("ASCIICJA.TXT") },
        { QStringLiteral("CajaGas"), QStringLiteral("ASCIIGAS.TXT") },
        { QStringLiteral("CajaDet"), QStringLiteral("ASCIICDT.TXT") },
        { QStringLiteral("CajaRub"), QStringLiteral("ASCIIRUB.TXT") },
        { QStringLiteral("Cheques"), QStringLiteral("ASCIICHQ.TXT") },
        { QStringLiteral("Divisas_Historico"), QStringLiteral("DIVISAS_HISTORICO.TXT") },
    };
    return archivos;
}

} // namespace

// The import of a single table uses the item's text as the table name as well, so an item with a
// file must be spelled like its table. Items such as "Entidades" or "Recordatorios" have no file,
// and importing them ends in an error message.
QStringList ItemsTablaDatos()
{
    return { TBasesYTablas::Ninguna, QStringLiteral("TODAS"), QStringLiteral("Entidades"),
        QStringLiteral("Estado"), QStringLiteral("Empresas"), QStringLiteral("CCEmpre"),
        QStringLiteral("Articulos"), QStringLiteral("Stock"), QStringLiteral("Insumos"),
        QStringLiteral("Facturas"), QStringLiteral("Ventas"), QStringLiteral("Caja"),
        QStringLiteral("CajaDet"), QStringLiteral("CajaGas"), QStringLiteral("CajaRub"),
        QStringLiteral("Cheques"), QStringLiteral("Divisas"), QStringLiteral("Divisas_Historico"),
        QStringLiteral("EmpresasMensajes"), QStringLiteral("ArticulosMensajes"),
        QStringLiteral("EmpresasDescuentos"), QStringLiteral("EmpresasComisiones"),
        QStringLiteral("Recordatorios") };
}

QString ArchivoSistemaAnterior(const QString &item)
{
    for (const auto &[tabla, archivo] : ArchivosSistemaAnterior()) {
        if (tabla.compare(item, Qt::CaseInsensitive) == 0)
            return archivo;
    }
    return QString();
}

// Meant to be asked before the table scripts run, since those drop what they create. A database
// without tables, or one that does not exist yet, counts zero and needs no question.
bool TBasesYTablas::ConfirmarScriptsSobreBase(const QString &base)
{
    if (!ValidarBase(base))
        return false;
    QSqlQuery q(Db());
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"));
    q.addBindValue(base);
    if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
        return true;
    return MsjConfirmacion(
        QStringLiteral("La DataBase %1 ya tiene tablas: los scripts las borran y "
                       "las crean de nuevo, con la pérdida de sus datos. Desea "
                       "continuar ?")
            .arg(base));
}

// The order matters: the name is checked, protected schemas are refused, the user confirms, and
// the shared connection moves away. Only then is the database dropped.
bool TBasesYTablas::BorrarBase(const QString &base)
{
    if (!BaseElegida(base))
        return false;
    // The list is in lower case, so the name is lowered before the search. The second test covers
    // a shared schema set through SetEsquemaKz, whose name the fixed list does not hold.
    if (kBasesProtegidas.contains(base.toLower())
        || base.compare(m_esquemaKz, Qt::CaseInsensitive) == 0) {
        MsjError(QStringLiteral("No Se puede borrar esa Tabla !!"));
        return false;
    }
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Se borrará la DataBase %1 con todos sus datos. "
                                                 "Desea continuar ?")
                                      .arg(base)))
        return false;
    // The shared connection must not stand in the database it drops.
    if (BaseConectada() == base.toLower() && !UsarBase(QStringLiteral("mysql")))
        return false;
    QString error;
    // An identifier cannot be a bound value in a prepared statement, so the name is quoted into
    // the text by Ident.
    if (!Ejecutar(QStringLiteral("DROP DATABASE ") + Ident(base), &error)) {
        MsjError(error);
        return false;
    }
    RegistrarLog(QStringLiteral("Se borró la base de datos %1.").arg(base));
    return true;
}

// The work is done by ActualizarEsquema; this method asks, runs it and turns its counters into a
// message. When Cambios() is zero the user is told that the database was already up to date, and
// false comes back only when the user declines or something fails.
bool TBasesYTablas::ActualizarBase(const QString &base)
{
    if (!BaseElegida(base))
        return false;
    if (!MsjConfirmacion(QStringLiteral("Se actualizarán las rutinas, las tablas y los catálogos "
                                        "de %1 y de %2 a los de esta versión del programa. Desea "
                                        "continuar ?")
                             .arg(base, m_esquemaKz)))
        return false;
    Avanzar(QStringLiteral("Actualizando ") + base);
    // The default shared schema is passed on as an empty name, and only a different one, as the
    // tests set, goes by its own name. RegenerarActionsLists follows the same convention with the
    // catalogue's scripts.
    const QString kz = m_esquemaKz.compare(QLatin1String("kztables"), Qt::CaseInsensitive) == 0
        ? QString()
        : m_esquemaKz;
    const TResultadoActualizacion r = ActualizarEsquema(Db(), base, kz);
    if (!r.Ok) {
        MsjError(r.Mensaje);
        return false;
    }
    MsjInformacion(r.Cambios() == 0
            ? QStringLiteral("La base de datos %1 ya estaba actualizada.").arg(base)
            : QStringLiteral("Se actualizó la base de datos %1: %2 tablas, %3 columnas, %4 "
                             "claves únicas, %5 rutinas y disparadores, %6 filas de catálogos, %7 "
                             "contraseñas.")
                  .arg(base)
                  .arg(r.Tablas)
                  .arg(r.Columnas)
                  .arg(r.Claves)
                  .arg(r.Rutinas)
                  .arg(r.Filas)
                  .arg(r.Contrasenias));
    return true;
}

// Deletes the rows and keeps the tables. One table that fails does not stop the others: the
// reasons are gathered and shown together at the end, and the log entry is written only when every
// delete worked.
bool TBasesYTablas::VaciarTablas(const QString &base)
{
    if (!BaseElegida(base))
        return false;
    if (kBasesProtegidas.contains(base.toLower())) {
        MsjError(QStringLiteral("No Se puede borrar esa Tabla !!"));
        return false;
    }
    if (!MsjConfirmacionDefectoNo(
            QStringLiteral("Se borrarán todos los registros de las tablas de datos "
                           "de %1. Desea continuar ?")
                .arg(base)))
        return false;
    QStringList errores;
    for (const QString &t : kTablasVaciar) {
        // Not every database has all of these tables, and a missing one must not count as an
        // error.
        if (!ExisteTablaEn(base, t))
            continue;
        QString error;
        // DELETE, unlike TRUNCATE, runs the tables' delete triggers and leaves their
        // AUTO_INCREMENT counters where they were, so new rows do not start again at 1.
        if (!Ejecutar(QStringLiteral("DELETE FROM %1.%2").arg(Ident(base), Ident(t)), &error))
            errores << t + QStringLiteral(": ") + error;
    }
    if (!errores.isEmpty()) {
        MsjError(QStringLiteral("No se pudieron vaciar todas las tablas:\n") + errores.join('\n'));
        return false;
    }
    RegistrarLog(QStringLiteral("Se vaciaron las tablas de datos de %1.").arg(base));
    return true;
}

// The dump is made by the external program mariadb-dump, so its account details go through the
// option file and not through the shared connection. Restore expects the same folder layout: with
// folder /copias and base tvq1 the file is /copias/tvq1/tvq1.sql.
bool TBasesYTablas::Backup(const QString &carpeta, const QString &base)
{
    if (!BaseElegida(base) || !UsarBase(base))
        return false;
    Avanzar(QStringLiteral("Iniciando Backup DB Sql:") + base);
    const QString destino = QDir(carpeta).filePath(base);
    if (!QDir().mkpath(destino)) {
        MsjError(QStringLiteral("No se pudo crear la carpeta %1.").arg(destino));
        return false;
    }
    // Holds the option file with the password. It is removed with its content when the method
    // returns, on the failure paths too.
    QTemporaryDir dir;
    QString opciones, error;
    if (!dir.isValid() || !ArchivoOpcionesCliente(dir, opciones, error)) {
        MsjError(QStringLiteral("No se pudo preparar la copia de seguridad: ") + error);
        return false;
    }
    const QString archivo = QDir(destino).filePath(base + QStringLiteral(".sql"));
    // The program writes here first, so a dump that breaks off halfway never touches the earlier
    // copy under the final name.
    const QString parcial = archivo + QStringLiteral(".parcial");
    platform::RunOptions op;
    // --defaults-extra-file has to be the first argument or the program rejects it.
    // --single-transaction reads InnoDB tables from one snapshot without locking out users,
    // --routines is needed because routines are not dumped by default, and "--" keeps the base
    // name from being read as an option.
    const int codigo = platform::runProgram(QStringLiteral("mariadb-dump"),
        { QStringLiteral("--defaults-extra-file=") + opciones,
            QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
            QStringLiteral("--triggers"), QStringLiteral("--result-file=") + parcial,
            QStringLiteral("--"), base },
        op, &error);
    // The earlier copy is replaced only by a complete one.
    if (codigo != 0 || (QFile::exists(archivo) && !QFile::remove(archivo))
        || !QFile::rename(parcial, archivo)) {
        // Reached when the dump failed or its file could not take the final name. QFile::rename
        // does not overwrite, which is why the condition above removes the earlier copy first, and
        // only after an exit code of zero.
        QFile::remove(parcial);
        MsjError(QStringLiteral("Falló el Backup de %1. %2").arg(base, error));
        return false;
    }
    Avanzar(QStringLiteral("Finalizado Backup DB Sql:") + base);
    RegistrarLog(QStringLiteral("Backup de %1 en %2.").arg(base, archivo));
    return true;
}

// Feeds the file written by Backup to the mariadb client. The file and its path are checked before
// the user is asked, and the connection to the database is made before the client starts, so a
// failure in any of these leaves the data as it was.
bool TBasesYTablas::Restore(const QString &carpeta, const QString &base)
{
    if (!BaseElegida(base))
        return false;
    // The same path that Backup builds from the folder and the base name; a copy stored under
    // another name is not found.
    const QString archivo
        = QDir(QDir(carpeta).filePath(base)).filePath(base + QStringLiteral(".sql"));
    if (!QFileInfo::exists(archivo)) {
        MsjError(QStringLiteral("No existe el Archivo ") + archivo);
        return false;
    }
    // The client's source command takes the rest of its line: a path that could end it or
    // start another command is refused.
    if (archivo.contains(QLatin1Char(';')) || archivo.contains(QLatin1Char('\n'))
        || archivo.contains(QLatin1Char('\r'))) {
        MsjError(
            QStringLiteral("La carpeta de la copia no puede contener \";\" ni saltos de línea."));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Se reemplazarán las tablas de %1 por las de la copia. "
                                        "Desea continuar ?")
                             .arg(base)))
        return false;
    if (!UsarBase(base))
        return false;
    Avanzar(QStringLiteral("Iniciando Restauración Backup DB Sql"));
    QTemporaryDir dir;
    QString opciones, error;
    if (!dir.isValid() || !ArchivoOpcionesCliente(dir, opciones, error)) {
        MsjError(QStringLiteral("No se pudo preparar la restauración: ") + error);
        return false;
    }
    platform::RunOptions op;
    // --database selects the target before the source command runs the file. The path follows
    // "source " without quotes, since the client takes the rest of the line as the file name,
    // spaces included.
    const int codigo = platform::runProgram(QStringLiteral("mariadb"),
        { QStringLiteral("--defaults-extra-file=") + opciones, QStringLiteral("--database=") + base,
            QStringLiteral("--execute=source ") + archivo },
        op, &error);
    if (codigo != 0) {
        MsjError(QStringLiteral("Falló la restauración de %1. %2").arg(base, error));
        return false;
    }
    Avanzar(QStringLiteral("Finalizada Restauración Backup DB Sql"));
    RegistrarLog(QStringLiteral("Restauración de %1 desde %2.").arg(base, archivo));
    return true;
}

// Works on the connected database, one table after another, and stops at the first statement that
// fails. Each statement is also written as a small .sql file in the current folder.
bool TBasesYTablas::OptimizarTablas()
{
    const QString base = BaseConectada();
    if (!BaseElegida(base))
        return false;
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("SHOW TABLES;"))) {
        MsjError(TextoError(q));
        return false;
    }
    // The names are read to the end before the first OPTIMIZE, which also gives the total for the
    // progress text, as in "(3 / 40)".
    QStringList tablas;
    while (q.next())
        tablas << q.value(0).toString();
    int paso = 0;
    for (const QString &t : tablas) {
        // This form of the name is only for the progress text and the file. The statement uses t
        // as the server gave it, because table names can be case sensitive.
        const QString nombre = PrimeraLetraMayuscula(t.toLower());
        Avanzar(QStringLiteral("Optimizando Tabla de %1... (%2 / %3)")
                    .arg(nombre)
                    .arg(++paso)
                    .arg(tablas.size()));
        const QString sql = QStringLiteral("OPTIMIZE TABLE ") + Ident(t);
        platform::writeTextFile(
            QDir::current().filePath(NombreArchivoScript(nombre) + QStringLiteral(".sql")),
            { sql });
        QSqlQuery o(Db());
        if (!o.exec(sql)) {
            MsjError(TextoError(o));
            return false;
        }
        // OPTIMIZE TABLE answers with rows, not just a status. They are read to the end so that no
        // result is left pending on the connection when the next statement goes out.
        while (o.next()) { }
    }
    return true;
}

// Loads the action and permission catalogues of the shared schema again from the program's
// scripts, then links the users' rows in the connected database to them, and last refreshes the
// queries already open on these lists.
bool TBasesYTablas::RegenerarActionsLists()
{
    const QString base = BaseConectada();
    if (!BaseElegida(base))
        return false;
    const QString kz = m_esquemaKz.compare(QLatin1String("kztables"), Qt::CaseInsensitive) == 0
        ? QString()
        : m_esquemaKz;
    // These scripts must run before the updates below, which copy the identifiers out of the
    // catalogue tables. The first one that fails ends the method, and the users' rows are not
    // touched.
    for (const char *s : { "ActionsLists", "ActionsListsEspeciales", "Permisos", "Perfiles" }) {
        if (!m_catalogo.EjecutarScript(
                Db(), TCatalogoScripts::PrefijoKzTables + QString::fromLatin1(s), kz))
            return ErrorScript();
    }
    const QString al = Ident(m_esquemaKz);
    // The action's name is the stable key and the identifier is copied across by it. A user's row
    // whose name is not in the catalogue matches nothing and keeps the identifier it had. The
    // users' tables carry no schema name, so they are those of the connected database.
    const QStringList sentencias {
        QStringLiteral("UPDATE UsuariosAlists AS UL, %1.ActionsLists AS AL\n"
                       "  SET UL.Id_AList:= AL.Id_AList\n"
                       "WHERE (CAST(UL.ActionListName AS CHAR(100)) = "
                       "CAST(AL.ActionListName AS CHAR(100)));")
            .arg(al),
        QStringLiteral("UPDATE UsuariosAlistsEspeciales AS UL, %1.ActionsListsEspeciales AS AL\n"
                       "  SET UL.Id_AListEsp:= AL.Id_AListEsp\n"
                       "WHERE (CAST(UL.ActionListEspName AS CHAR(100)) = "
                       "CAST(AL.ActionListName AS CHAR(100)));")
            .arg(al),
    };
    for (const QString &sql : sentencias) {
        QString error;
        if (!Ejecutar(sql, &error)) {
            MsjError(error);
            return false;
        }
    }
    if (DtMod) {
        // Only queries that are open are refreshed; the others will read the new rows when they
        // are opened.
        for (platform::Query *d : { DtMod->MyQActionsLists, DtMod->MyQActionsListsEspeciales,
                 DtMod->MyQAListsUsuarios, DtMod->MyQAListsEspecialesUsuarios }) {
            // The database is already up to date here, so a query that cannot be refreshed does
            // not turn the result into a failure. The try is inside the loop so that the remaining
            // queries still get their turn.
            try {
                if (d->isActive())
                    RefrescarQuery(d);
            } catch (const std::exception &) { }
        }
    }
    return true;
}

// Sets each sales counter to the highest voucher number in use plus one. It first gets the points
// of sale, creating them from Facturas if there are none, then makes sure each point has its
// counters, updates them by voucher type, and ends each point with its cheque counter.
bool TBasesYTablas::CalcularProximosNumeros()
{
    const QString base = BaseConectada();
    if (!BaseElegida(base))
        return false;
    const SetOfByte compra = ServiciosComprobantes().TiposCompras();
    // Without the purchase types every type would look like a sale and get a number.
    if (compra.vacio()) {
        MsjError(QStringLiteral("No están cargados los tipos de comprobantes de compra: no se "
                                "pueden calcular los próximos números."));
        return false;
    }
    // The purchase types as text for the NOT IN list further down; a set with 1 and 3 gives "1,3".
    // The set was found not empty above, so the list never becomes "NOT IN ()", which is not valid
    // SQL.
    QStringList tiposCompra;
    for (int t = 0; t <= 255; ++t) {
        if (compra.contiene(t))
            tiposCompra << QString::number(t);
    }

    // Both values are needed: the counters refer to the point by id, while the vouchers are
    // searched by its printed number.
    struct TPtoVta
    {
        qint64 id;
        QString nro;
    };
    QList<TPtoVta> ptos;
    // Runs at most twice. The first pass reads the points and, when there are none, creates them
    // after asking; the second reads what was created. generado ends the loop then even if the
    // table is still empty, so the user is not asked again.
    for (bool generado = false;;) {
        ptos.clear();
        QSqlQuery q(Db());
        if (!q.exec(QStringLiteral("SELECT *\nFROM PuntosDeVentas\nORDER BY NroPtoVta"))) {
            MsjError(TextoError(q));
            return false;
        }
        while (q.next())
            ptos.append({ q.value(QStringLiteral("Id_PtoVta")).toLongLong(),
                q.value(QStringLiteral("NroPtoVta")).toString() });
        if (!ptos.isEmpty() || generado)
            break;
        if (!MsjConfirmacion(QStringLiteral("No existen puntos de ventas, desea generarlos a "
                                            "partir de la tabla Facturas?.")))
            return false;
        generado = true;
        // Only the current entity's and branch's vouchers: never every row of the table.
        QString filtro;
        try {
            // The filter is built for the alias F, so the statement below must go on calling
            // Facturas by that name.
            filtro = ArmaFiltroSistema(99, QStringLiteral("F"));
        } catch (const std::exception &e) {
            MsjError(QStringLiteral("No se pudo armar el filtro de los comprobantes: ")
                + QString::fromUtf8(e.what()));
            return false;
        }
        if (filtro.trimmed().isEmpty()) {
            MsjError(QStringLiteral("No se pudo armar el filtro de los comprobantes."));
            return false;
        }
        QSqlQuery ins(Db());
        // GROUP BY leaves one point of sale for each pair of entity and number, however many
        // vouchers share it. The user name is bound, while the filter goes in as SQL text inside
        // its own brackets, so an OR in it cannot undo the other conditions.
        ins.prepare(QStringLiteral(
            "INSERT INTO PuntosDeVentas(Id_Entidad, NroPtoVta, Descripcion, Estado, Usuario)\n"
            "SELECT F.Id_Entidad, F.NroPtoVta, CONCAT('Punto de Venta : ', F.NroPtoVta), 20, ?\n"
            "FROM Facturas AS F\n"
            "WHERE EsComprobanteDeVenta(F.TipoComprobante) AND F.NroPtoVta IS NOT NULL AND (%1)\n"
            "GROUP BY F.Id_Entidad, F.NroPtoVta\n"
            "ORDER BY F.NroPtoVta")
                        .arg(filtro));
        ins.addBindValue(DtMod ? DtMod->MyConnection->username() : QString());
        QString error;
        // The order counts: the table is cleared and its counter reset so that identifiers start
        // at 1, the points are inserted, and only then can the vouchers take the new identifiers.
        // The first step that fails skips the rest.
        if (!Ejecutar(QStringLiteral("DELETE FROM PuntosDeVentas;"), &error)
            || !Ejecutar(QStringLiteral("ALTER TABLE PuntosDeVentas AUTO_INCREMENT = 1;"), &error)
            || !ins.exec()
            || !Ejecutar(QStringLiteral("UPDATE Facturas AS F, PuntosDeVentas AS PDV\n"
                                        "  SET F.Id_PtoVta = PDV.Id_PtoVta\n"
                                        "WHERE F.NroPtoVta = PDV.NroPtoVta\n"
                                        "  AND F.Id_Entidad = PDV.Id_Entidad\n"
                                        "  AND F.TipoComprobante NOT IN (%1)")
                             .arg(tiposCompra.join(QLatin1Char(','))),
                &error)) {
            // Ejecutar fills error, but ins reports through its own query object. An empty error
            // therefore means that the insert was the step that failed.
            MsjError(error.isEmpty() ? TextoError(ins) : error);
            return false;
        }
    }

    for (const TPtoVta &p : ptos) {
        // Vouchers are searched by the number padded to four digits: "3" becomes "0003", while
        // "12345" is already longer and stays whole.
        const QString nroPtoVta = p.nro.trimmed().rightJustified(4, QLatin1Char('0'));
        Avanzar(QStringLiteral("Punto de Venta : ") + nroPtoVta);
        struct TNumerador
        {
            qint64 id;
            int tipo;
        };
        QList<TNumerador> numeradores;
        // The first round only reads. If the point has no counters, the second creates them and
        // reads again; if that creation fails, the list stays empty and the loop over the counters
        // has nothing to do.
        for (int intento = 0; intento < 2 && numeradores.isEmpty(); ++intento) {
            if (intento == 1) {
                try {
                    InicializarNumeradoresPtoVta(p.id);
                } catch (const std::exception &) { }
            }
            QSqlQuery q(Db());
            q.prepare(QStringLiteral("SELECT * FROM NumeradoresComprobantes\n"
                                     "WHERE Id_PtoVta = ?\nORDER BY Tipo"));
            q.addBindValue(p.id);
            if (!q.exec()) {
                MsjError(TextoError(q));
                return false;
            }
            while (q.next())
                numeradores.append({ q.value(QStringLiteral("Id_NumComp")).toLongLong(),
                    q.value(QStringLiteral("Tipo")).toInt() });
        }
        for (const TNumerador &n : numeradores) {
            // Counters of purchase types are left as they are; only the remaining types take their
            // next number from the vouchers found.
            if (compra.contiene(n.tipo))
                continue;
            QSqlQuery q(Db());
            // The number is stored as text, so it is padded to eight digits for sorting: as plain
            // text "9" would come after "123", but "00000009" comes before "00000123". Descending
            // order with LIMIT 1 then gives the highest.
            q.prepare(QStringLiteral("SELECT NroComprobante,\n"
                                     "LPAD(NROCOMPROBANTE,8,'0') as NroComprobanteConCeros\n"
                                     "FROM FACTURAS\n"
                                     "WHERE TipoComprobante=? AND NroPtoVta=?\n"
                                     "  AND not(NroComprobante REGEXP '[h-z,H-Z, -, , _]')\n"
                                     "ORDER BY NroComprobanteConCeros DESC\nLIMIT 1"));
            q.addBindValue(n.tipo);
            q.addBindValue(nroPtoVta);
            if (!q.exec()) {
                MsjError(TextoError(q));
                return false;
            }
            const QString nro = q.next() ? q.value(0).toString().trimmed() : QString();
            // Without a voucher of this type, or with a number that is not plain digits, the
            // counter keeps its present value and is not set back to 1.
            if (!NumeroAdmitido(nro))
                continue;
            QSqlQuery u(Db());
            u.prepare(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = ?, "
                                     "Id_PtoVta = ? WHERE Id_NumComp = ?"));
            // Leading zeros do not matter in the conversion: "00001234" gives 1235.
            u.addBindValue(nro.toLongLong() + 1);
            u.addBindValue(p.id);
            u.addBindValue(n.id);
            if (!u.exec()) {
                MsjError(TextoError(u));
                return false;
            }
        }
        QSqlQuery c(Db());
        // Cheques are numbered by NROINTERNO, and this search has no condition on the point of
        // sale, so the cheque counter of each point gets the same next number. With "00000450" as
        // the highest, that is 451.
        if (!c.exec(
                QStringLiteral("SELECT NROINTERNO,\n"
                               "LPAD(NROINTERNO,8,'0') as NroComprobanteConCeros\n"
                               "FROM CHEQUES\nORDER BY NroComprobanteConCeros DESC\nLIMIT 1"))) {
            MsjError(TextoError(c));
            return false;
        }
        const QString nroCheque = c.next() ? c.value(0).toString().trimmed() : QString();
        if (NumeroAdmitido(nroCheque)) {
            QSqlQuery u(Db());
            u.prepare(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = ? "
                                     "WHERE Id_PtoVta = ? AND Tipo = ?"));
            // This comes after the loop over the voucher types, so for the cheque type the value
            // taken from CHEQUES is the one that remains.
            u.addBindValue(nroCheque.toLongLong() + 1);
            u.addBindValue(p.id);
            u.addBindValue(TipoCmp::Cheque);
            if (!u.exec()) {
                MsjError(TextoError(u));
                return false;
            }
        }
    }
    return true;
}

// The work is done by two stored procedures of the connected database, which must therefore have
// the system routines installed. The second is called only when the first succeeded.
bool TBasesYTablas::CompletarCheques()
{
    if (!BaseElegida(BaseConectada()))
        return false;
    QString error;
    if (!Ejecutar(QStringLiteral("CALL Completa_Tabla_Cheques3ros_from_caja;"), &error)
        || !Ejecutar(QStringLiteral("CALL Completa_Tabla_ChequesPpios_from_Vtas;"), &error)) {
        MsjError(error);
        return false;
    }
    return true;
}

// Goes cheque by cheque so that progress can be shown: the query picks the cheques to complete,
// and a stored procedure is called once for each row found. The first call that fails ends the
// run.
bool TBasesYTablas::CompletarChequesMySql()
{
    if (!BaseElegida(BaseConectada()))
        return false;
    QSqlQuery q(Db());
    // NroInterno is text, so it is cast to a number for the order: 9 is handled before 10. The
    // last condition takes cheques that lack either the type of the outgoing voucher or the code
    // of who received them.
    if (!q.exec(QStringLiteral("SELECT *,CAST(NroInterno AS Unsigned) AS NroInternoNumerico\n"
                               "FROM CHEQUES AS Ch\n"
                               "WHERE (Ch.FechaRecibido>='2007-11-20')\n"
                               "      AND GetTipoClaseEmpresa(ch.CodigoBanco)='B'\n"
                               "      AND ((Ch.CompEgresoTipo=0) OR (Ch.CodigoEntregadoA=''))\n"
                               "ORDER BY NroInternoNumerico"))) {
        MsjError(TextoError(q));
        return false;
    }
    // The whole list is read before the first call, which gives the total for the progress text
    // and lets the calls run without depending on an open cursor.
    QStringList numeros;
    while (q.next())
        numeros << q.value(QStringLiteral("NroInterno")).toString();
    for (int i = 0; i < numeros.size(); ++i) {
        Avanzar(QStringLiteral("Completa MySQL Cheq de Vtas:Reg: %1 / %2 - Nro Interno: %3")
                    .arg(i + 1)
                    .arg(numeros.size())
                    .arg(numeros.at(i)));
        QString error;
        // The number is passed as quoted text, the form it has in the table, so leading zeros
        // reach the procedure intact.
        if (!Ejecutar(QStringLiteral("CALL Completa_Un_ChequePpio_from_Vtas(%1)")
                          .arg(Literal(numeros.at(i))),
                &error)) {
            MsjError(error);
            return false;
        }
    }
    return true;
}

// Writes the catalogue's scripts to files and runs none of them. The user picks one file for each
// script or a single file with all of them in catalogue order; either way the statements are
// preceded by a USE for their database.
bool TBasesYTablas::BajarTablas(const QString &base, bool kz)
{
    if (!ValidarBase(base))
        return false;
    const bool porTabla
        = MsjConfirmacion(QStringLiteral("Desea generar un script por cada tabla ?"));
    QStringList nombres = kz
        ? m_catalogo.Nombres(TFamiliaScript::KzTables)
        : m_catalogo.Nombres(TFamiliaScript::Sistema) + m_catalogo.Nombres(TFamiliaScript::Datos);
    const QString use
        = kz ? QStringLiteral("USE KzTables;") : QStringLiteral("USE %1;").arg(Ident(base));
    QStringList todo;
    // The single file also creates the database if needed, so it can be run on an empty server.
    // The files for single tables start with the USE line only and need a database that already
    // exists.
    if (!porTabla)
        todo << (kz ? QStringLiteral("CREATE DATABASE IF NOT EXISTS KzTables;")
                    : QStringLiteral("CREATE DATABASE IF NOT EXISTS %1;").arg(Ident(base)))
             << use;
    QString error;
    for (const QString &n : nombres) {
        const QString texto = m_catalogo.Texto(n);
        if (texto.isEmpty())
            continue;
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        if (porTabla) {
            // The name is reduced to characters allowed in a file name after its family prefix is
            // taken off.
            const QString archivo = QDir::current().filePath(
                NombreArchivoScript(TCatalogoScripts::NombreSinPrefijo(n))
                + QStringLiteral(".sql"));
            if (!platform::writeTextFile(archivo, QStringList { use } + lineas, &error)) {
                MsjError(error);
                return false;
            }
        } else {
            todo << lineas;
        }
        m_catalogo.Limpiar(n);
    }
    if (!porTabla) {
        const QString archivo = QDir::current().filePath(
            kz ? QStringLiteral("TablasKzTables.sql") : QStringLiteral("TablasTVQ.sql"));
        if (!platform::writeTextFile(archivo, todo, &error)) {
            MsjError(error);
            return false;
        }
    }
    MsjInformacion(kz ? QStringLiteral("Los Script de las Tablas de Kztables, han sido creados.")
                      : QStringLiteral("Los Script de las Tablas, han sido creados."));
    return true;
}

// Loads the register through a staging table: LOAD DATA puts each line of the file into
// AfipPadronCuitImp, and a trigger there cuts it into the columns of AfipPadronCuit. The staging
// table is emptied at the end.
bool TBasesYTablas::ImportarPadronCUIT(const QString &archivo)
{
    if (archivo.isEmpty() || !QFileInfo::exists(archivo)) {
        MsjError(QStringLiteral("No existe el Archivo ") + archivo);
        return false;
    }
    // Can be repeated without harm, since it creates only what does not exist yet. The trigger has
    // no such form here, so it is dropped and created again, which also brings it up to the text
    // below. The staging column is as wide as the longest line the load lets through, 52
    // characters.
    auto crear = [](QString &error) {
        const QStringList script {
            QStringLiteral("CREATE DATABASE IF NOT EXISTS KZAFIP CHARACTER SET latin1 COLLATE "
                           "latin1_spanish_ci"),
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS KZAFIP.AfipPadronCuit (Publicacion DATE, CUIT "
                "CHAR(11), "
                "Denominacion CHAR(30), Ganancias CHAR(2), IVA CHAR(2), CondMonotributo CHAR(2), "
                "EsIntegranteSociedad CHAR(1), EsEmpleador CHAR(1), ActividadMonotributo CHAR(2), "
                "KEY InxCUIT (CUIT), KEY InxPublicacion (Publicacion), KEY InxDenominacion "
                "(Denominacion)) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE "
                "latin1_spanish_ci"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS KZAFIP.AfipPadronCuitImp (Linea CHAR(52)) "
                           "ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci"),
            QStringLiteral("DROP TRIGGER IF EXISTS KZAFIP.TrgBeforeInsertAfipPadronCuitImp"),
            QStringLiteral(
                "CREATE TRIGGER KZAFIP.TrgBeforeInsertAfipPadronCuitImp BEFORE INSERT ON "
                "KZAFIP.AfipPadronCuitImp FOR EACH ROW INSERT INTO KZAFIP.AfipPadronCuit "
                "(Publicacion, CUIT, Denominacion, Ganancias, IVA, CondMonotributo, "
                "EsIntegranteSociedad, EsEmpleador, ActividadMonotributo) VALUES (CURDATE(), "
                "SUBSTRING(NEW.Linea, 1, 11), SUBSTRING(NEW.Linea, 12, 30), "
                "SUBSTRING(NEW.Linea, 42, 2), SUBSTRING(NEW.Linea, 44, 2), "
                "SUBSTRING(NEW.Linea, 46, 2), SUBSTRING(NEW.Linea, 48, 1), "
                "SUBSTRING(NEW.Linea, 49, 1), SUBSTRING(NEW.Linea, 51, 2))"),
        };
        for (const QString &sql : script) {
            if (!Ejecutar(sql, &error))
                return false;
        }
        return true;
    };
    QString error;
    // Run before the question so that the database surely exists if the user chooses to drop it.
    // After a drop it runs again, because the load needs the tables and the trigger.
    if (!crear(error)) {
        MsjError(error);
        return false;
    }
    // Answering no discards the whole KZAFIP database. With yes the new rows are added to the
    // earlier ones, and Publicacion, filled with the server's date on the day of the load, tells
    // the loads apart.
    if (!MsjConfirmacion(QStringLiteral("Desea Mantener los Padrones Anteriores?."))) {
        if (!Ejecutar(QStringLiteral("DROP DATABASE KZAFIP"), &error) || !crear(error)) {
            MsjError(error);
            return false;
        }
    }
    RegistrarLog(QStringLiteral("Inició Importacion Cuits."));
    Avanzar(QStringLiteral("Importando Padron Cuits Afip..."));
    {
        // The same text is given to the connection as the permitted file and to the statement as
        // the file to load, so the two cannot differ. Forward slashes also avoid backslashes in
        // the SQL text.
        const QString ruta = QDir::fromNativeSeparators(archivo);
        TConexionCarga carga(ruta);
        QSqlQuery q(carga.Db());
        // Error() is tested first, so no statement is tried on a connection that did not open. An
        // empty ESCAPED BY makes a backslash in a name an ordinary character, and the SET part
        // removes the CR of a Windows line end and cuts the line to the 52 characters the column
        // holds.
        if (!carga.Error().isEmpty() || !q.exec(QStringLiteral("USE KZAFIP;"))
            || !q.exec(QStringLiteral("LOAD DATA LOCAL INFILE %1 INTO TABLE AfipPadronCuitImp "
                                      "CHARACTER SET latin1 FIELDS TERMINATED BY '\\t' "
                                      "ESCAPED BY '' LINES TERMINATED BY '\\n' (@linea) "
                                      "SET Linea = LEFT(TRIM(TRAILING '\\r' FROM @linea), 52)")
                           .arg(Literal(ruta)))) {
            MsjError(QStringLiteral("Falló la importación del padrón: ")
                + (carga.Error().isEmpty() ? TextoError(q) : carga.Error()));
            return false;
        }
    }
    // By now the trigger has copied every line, so the staging rows are of no further use.
    if (!Ejecutar(QStringLiteral("DELETE FROM KZAFIP.AfipPadronCuitImp"), &error)) {
        MsjError(error);
        return false;
    }
    RegistrarLog(QStringLiteral("Finalizo Importacion Cuits."));
    MsjInformacion(QStringLiteral("Se ha  Finalizado la Importación"));
    return true;
}

// Replaces the content of one table with that of one file, on a connection of its own that may
// read just that file. A full load therefore opens a new connection for each table. The caller
// must have validated the base name and asked the user.
bool TBasesYTablas::CargarArchivoLocal(
    const QString &base, const QString &tabla, const QString &archivo, const QString &opciones)
{
    const QString ruta = QDir::fromNativeSeparators(archivo);
    TConexionCarga carga(ruta);
    // Declared after carga, so the query is destroyed before the connection it runs on.
    QSqlQuery q(carga.Db());
    // The chain stops at the first step that fails, so the table is not emptied unless the
    // connection opened and the database could be selected. The three texts go into one call of
    // arg, which replaces them in a single pass: a "%2" inside the file's path is not taken for a
    // placeholder.
    if (!carga.Error().isEmpty() || !q.exec(QStringLiteral("USE %1").arg(Ident(base)))
        || !q.exec(QStringLiteral("DELETE FROM %1").arg(Ident(tabla)))
        || !q.exec(QStringLiteral("LOAD DATA LOCAL INFILE %1 INTO TABLE %2 %3")
                       .arg(Literal(ruta), Ident(tabla), opciones))) {
        // The connection's own error comes first because, when it did not open, q has run nothing
        // and has no message to give.
        MsjError(QStringLiteral("Falló la importación de %1: %2")
                     .arg(tabla, carga.Error().isEmpty() ? TextoError(q) : carga.Error()));
        return false;
    }
    return true;
}
