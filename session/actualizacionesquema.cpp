/*
 * Brings an installed company database and the shared schema up to the scripts built into the
 * program. ActualizarEsquema builds both afresh in two scratch schemas, and TSincronizacion
 * compares these with the live ones, adding what is missing and replacing routines and triggers
 * that differ. Passwords and the connection account's grants follow, and the hashes of the scripts
 * are recorded last. EsquemaAlDia compares the recorded hashes with those of the program, which
 * are computed once and shared between threads through a future. A failed step throws
 * EErrorActualizacion, which ActualizarEsquema turns into the message of its result.
 */
#include "session/actualizacionesquema.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "session/basesytablas.h"
#include "session/basesytablas_detalle.h"
#include "session/contrasenias.h"
#include "session/creacionbase.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThreadPool>
#include <future>
#include <memory>
#include <mutex>
#include <openssl/evp.h>

// Each of the two schemas has its own table of this name, with the row of its component:
// EsquemaAlDia looks for the company row in the company database and for the shared one in the
// shared schema.
const QString TablaVersionEsquema = QStringLiteral("EsquemaVersion");
const QString ComponenteKzTables = QStringLiteral("kztables");
const QString ComponenteEmpresa = QStringLiteral("empresa");

namespace {

// Scratch schemas of the pass; the creation lock keeps two passes from sharing them.
const QString kBorradorKz = QStringLiteral("corvanta_act_kz");
const QString kBorradorEmpresa = QStringLiteral("corvanta_act_empresa");

// SHA-256 of the names and texts: OpenSSL's, which takes a fraction of QCryptographicHash's time
// over the megabytes of scripts that every log-in hashes (Qt's when OpenSSL fails).
QString Version(const TCatalogoScripts &catalogo, std::initializer_list<TFamiliaScript> familias)
{
    QByteArray datos;
    for (const TFamiliaScript familia : familias) {
        for (const QString &nombre : catalogo.Nombres(familia)) {
            datos += nombre.toUtf8();
            // The zero byte after each name and text keeps their limits in the hash: without it
            // "ab" followed by "c" would hash the same as "a" followed by "bc".
            datos += '\0';
            datos += catalogo.Texto(nombre).toUtf8();
            datos += '\0';
        }
    }
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_Digest(datos.constData(), size_t(datos.size()), resumen, &largo, EVP_sha256(), nullptr)
        != 1)
        return QString::fromLatin1(
            QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
    // fromRawData does not copy, but toHex builds a new array while resumen is still alive. The 32
    // bytes become 64 hexadecimal characters, the width of the Version column.
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char *>(resumen), int(largo)).toHex());
}

using TVersiones = QPair<QString, QString>; // shared schema, company database

TVersiones CalcularVersiones()
{
    // The catalogue is local to the call, so the worker thread shares no catalogue object with the
    // thread that asked.
    const TCatalogoScripts catalogo;
    return qMakePair(VersionScriptsKzTables(catalogo), VersionScriptsEmpresa(catalogo));
}

// The versions of the scripts built into the program, worked out once per process: here when
// first asked for, or on a worker thread that AdelantarVersionesEsquema started.
struct TCalculoVersiones
{
    // Guards the future itself, not the calculation: the hashing runs, and is waited for, with the
    // mutex released.
    std::mutex mutex;
    std::shared_future<TVersiones> futuro;
};

TCalculoVersiones &calculoVersiones()
{
    // A local static is built on first use, and the language makes that safe when two threads
    // arrive together.
    static TCalculoVersiones c;
    return c;
}

const TVersiones &VersionesPrograma()
{
    std::shared_future<TVersiones> futuro;
    {
        TCalculoVersiones &c = calculoVersiones();
        const std::lock_guard cerrojo(c.mutex);
        // An invalid future means that nobody has started the calculation. The deferred one runs
        // inside the first get(), on the thread that calls it, while other callers wait for the
        // same result.
        if (!c.futuro.valid())
            c.futuro = std::async(std::launch::deferred, CalcularVersiones).share();
        // The copy is taken under the lock and waited on outside it, so a long calculation does
        // not block AdelantarVersionesEsquema or other readers at the mutex.
        futuro = c.futuro;
    }
    return futuro.get(); // the result lives in the state that calculoVersiones() keeps
}

using basesytablas::TextoError;

// A failed statement ends the pass with the server's reason.
struct EErrorActualizacion
{
    QString mensaje;
};

// Compares two schemas over one connection and changes only the destination. Tables, columns and
// indexes that only the destination has are left alone, and so are its own routines and triggers,
// because the loops walk what the source has. The steps of Sincronizar depend on their order:
// columns, then keys, then rows, and the code that uses the tables at the end.
class TSincronizacion
{
public:
    TSincronizacion(const QSqlDatabase &db, TResultadoActualizacion &r)
        : m_db(db)
        , m_r(r)
    { }

    // Everything that origen (built from the current scripts) has and destino lacks; the rows
    // of the tables in filas (all tables when todasLasFilas).
    void Sincronizar(const QString &origen, const QString &destino, const QSet<QString> &filas,
        bool todasLasFilas)
    {
        const QStringList tablasOrigen = Tablas(origen);
        const QStringList listaDestino = Tablas(destino);
        // Tablas returns lower-case names on both sides, so this lookup does not depend on how the
        // server stores the case of a name.
        const QSet<QString> tablasDestino(listaDestino.begin(), listaDestino.end());
        for (const QString &t : tablasOrigen) {
            // The version is written by GrabarVersionEsquema at the end of the pass. A copy made
            // here could mark the schema as current before the rest of the work was done.
            if (t.compare(TablaVersionEsquema, Qt::CaseInsensitive) == 0)
                continue;
            if (!tablasDestino.contains(t)) {
                // LIKE copies columns and indexes but neither rows nor triggers, so the rows
                // follow in the next statement and the triggers in SincronizarDisparadores.
                Ejecutar(
                    QStringLiteral("CREATE TABLE %1 LIKE %2").arg(Q(destino, t), Q(origen, t)));
                Ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                             .arg(Q(destino, t), Q(origen, t)));
                // One arg call replaces all the %1 of a statement. In the monthly totals, FECHA
                // minus its day less one is the first of the month: the 15th minus 14 days is the
                // 1st. CajaGas rows without entity, branch or date, with CODIGO empty or 0, or in
                // states 3 and 22 are left out of the sums.
                for (const QString &relleno : CompletarTablaNueva(t))
                    Ejecutar(relleno.arg(basesytablas::Ident(destino)));
                ++m_r.Tablas;
                // The new table already has the columns, indexes and rows of the source, so there
                // is nothing left to compare.
                continue;
            }
            // Columns go first, since a key or an index of the scripts may name a column that is
            // added only now.
            AgregarColumnas(origen, destino, t);
            // Unique keys go before plain indexes: this step may drop a plain index to reuse its
            // name, and AgregarIndices then reads the keys as they have become.
            AgregarClavesUnicas(origen, destino, t);
            AgregarIndices(origen, destino, t);
            // In the company database only the tables named in filas receive rows; the other
            // existing tables get their structure brought up to date and keep their data as it is.
            if (todasLasFilas || filas.contains(t))
                AgregarFilas(origen, destino, t);
        }
        // Routines and triggers come after the tables, because a trigger can only be created on a
        // table that exists and may use columns added above.
        SincronizarRutinas(origen, destino);
        SincronizarDisparadores(origen, destino);
    }

    QStringList Tablas(const QString &esquema)
    {
        // The BASE TABLE condition leaves views out, which CREATE TABLE LIKE could not copy.
        return PrimeraColumna(
            QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                           "WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE' "
                           "ORDER BY TABLE_NAME"),
            { esquema });
    }

private:
    static QString Q(const QString &esquema, const QString &nombre)
    {
        return basesytablas::Ident(esquema) + QLatin1Char('.') + basesytablas::Ident(nombre);
    }

    QSqlQuery Consulta(const QString &sql, const QVariantList &valores = {})
    {
        QSqlQuery q(m_db);
        bool ok = false;
        // Without values the text goes straight to the server. That keeps statements such as
        // CREATE TRIGGER out of the prepared protocol, where not every server accepts them.
        if (valores.isEmpty()) {
            ok = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant &v : valores)
                q.addBindValue(v);
            ok = q.exec();
        }
        // The first 300 characters of the statement go with the server's reason, enough to
        // recognise it without putting a whole routine in the message.
        if (!ok)
            throw EErrorActualizacion { TextoError(q) + QStringLiteral("\n") + sql.left(300) };
        return q;
    }

    int Ejecutar(const QString &sql)
    {
        QSqlQuery q = Consulta(sql);
        // The driver may give -1 when it has no count, so a caller that adds the number up must
        // test it first, as AgregarFilas does.
        return q.numRowsAffected();
    }

    // The first column of every row, in the order the statement gives.
    QStringList PrimeraColumna(const QString &sql, const QVariantList &valores)
    {
        QSqlQuery q = Consulta(sql, valores);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QStringList Columnas(const QString &esquema, const QString &tabla)
    {
        // AgregarColumnas relies on this order to find the neighbour after which a new column is
        // placed.
        return PrimeraColumna(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                             "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
                                             "ORDER BY ORDINAL_POSITION"),
            { esquema, tabla });
    }

    static bool Contiene(const QStringList &lista, const QString &nombre)
    {
        // Column names do not depend on case in the server, so an existing column written in
        // another case counts as present.
        return lista.contains(nombre, Qt::CaseInsensitive);
    }

    void AgregarColumnas(const QString &origen, const QString &destino, const QString &tabla)
    {
        const QStringList enOrigen = Columnas(origen, tabla);
        QStringList enDestino = Columnas(destino, tabla);
        QHash<QString, QString> definiciones;
        for (int i = 0; i < enOrigen.size(); ++i) {
            const QString &c = enOrigen.at(i);
            if (Contiene(enDestino, c))
                continue;
            // SHOW CREATE TABLE is read at the first missing column and kept for the rest, so a
            // table that is up to date does not cost this query.
            if (definiciones.isEmpty())
                definiciones = DefinicionesColumnas(origen, tabla);
            const QString def = definiciones.value(c.toLower());
            // Without a definition the ALTER could not be written; the pass stops rather than
            // leave the column out unnoticed.
            if (def.isEmpty())
                throw EErrorActualizacion {
                    QStringLiteral("No se encontró la definición de %1.%2.").arg(tabla, c)
                };
            // The definition begins with the column's quoted name, so it can follow ADD COLUMN as
            // it stands.
            QString sql
                = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Q(destino, tabla), def);
            // Keeps the order of the scripts. With a, b, c, d in the source and a, d in the
            // destination, b goes after a and c after b, which was appended to enDestino one turn
            // earlier. A missing first column has no neighbour and goes to the end.
            if (i > 0 && Contiene(enDestino, enOrigen.at(i - 1)))
                sql += QStringLiteral(" AFTER ") + basesytablas::Ident(enOrigen.at(i - 1));
            Ejecutar(sql);
            // Runs only in the pass that adds the column, so values that the program stores in it
            // later are not overwritten by another pass.
            for (const QString &relleno : CompletarColumnaNueva(tabla, c))
                Ejecutar(relleno.arg(basesytablas::Ident(destino)));
            enDestino << c;
            ++m_r.Columnas;
        }
    }

    // Unique keys by name: their columns in order.
    QHash<QString, QString> ClavesUnicas(const QString &esquema, const QString &tabla)
    {
        return Claves(esquema, tabla, true);
    }

    // Unique keys or plain indexes by name: their columns in order.
    QHash<QString, QString> Claves(const QString &esquema, const QString &tabla, bool unicas)
    {
        // The value is a quoted list ready to go between the parentheses of ADD KEY: a key over
        // Id_Emp and Id_Entidad gives `Id_Emp`, `Id_Entidad`. A backtick inside a name is doubled.
        // The primary key is excluded, so it is not compared or rebuilt by the callers.
        QSqlQuery q = Consulta(
            QStringLiteral("SELECT INDEX_NAME, GROUP_CONCAT(CONCAT('`', REPLACE(COLUMN_NAME, '`', "
                           "'``'), '`') ORDER BY SEQ_IN_INDEX SEPARATOR ', ') FROM "
                           "information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND "
                           "TABLE_NAME = ? AND NON_UNIQUE = ? AND INDEX_NAME <> 'PRIMARY' "
                           "GROUP BY INDEX_NAME"),
            { esquema, tabla, unicas ? 0 : 1 });
        QHash<QString, QString> out;
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }

    // A unique key of the current scripts that the table lacks replaces the plain index of its
    // name. The rows that would break it are merged first where the table says how.
    void AgregarClavesUnicas(const QString &origen, const QString &destino, const QString &tabla)
    {
        const QHash<QString, QString> enOrigen = ClavesUnicas(origen, tabla);
        if (enOrigen.isEmpty())
            return;
        const QHash<QString, QString> enDestino = ClavesUnicas(destino, tabla);
        for (auto it = enOrigen.cbegin(); it != enOrigen.cend(); ++it) {
            // A key that is missing gives an empty text, which differs from any column list, so an
            // absent key and one with other columns are handled alike: both are built again.
            if (enDestino.value(it.key()) == it.value())
                continue;
            // ADD UNIQUE KEY fails on duplicate rows, so they have to be merged before the ALTER.
            // The statements depend on the table alone and run for each of its unique keys that
            // must be built.
            for (const QString &sql : PrepararClaveUnica(tabla))
                Ejecutar(sql.arg(basesytablas::Ident(destino)));
            // Dropping and adding in one ALTER keeps the old index when the new key cannot be
            // built. IF EXISTS covers the table that had no index of that name.
            Ejecutar(
                QStringLiteral("ALTER TABLE %1 DROP INDEX IF EXISTS %2, ADD UNIQUE KEY %2 (%3)")
                    .arg(Q(destino, tabla), basesytablas::Ident(it.key()), it.value()));
            ++m_r.Claves;
        }
    }

    // A plain index of the current scripts that the table lacks by name is added, so an
    // installation that exists reads as fast as a new one. An index of that name with other
    // columns is the installation's own and stays.
    void AgregarIndices(const QString &origen, const QString &destino, const QString &tabla)
    {
        const QHash<QString, QString> enOrigen = Claves(origen, tabla, false);
        if (enOrigen.isEmpty())
            return;
        const QHash<QString, QString> enDestino = Claves(destino, tabla, false);
        const QHash<QString, QString> unicasDestino = Claves(destino, tabla, true);
        for (auto it = enOrigen.cbegin(); it != enOrigen.cend(); ++it) {
            // Unique keys are checked as well because both kinds share one set of names per table:
            // ADD KEY would fail on a name that a unique key already uses.
            if (enDestino.contains(it.key()) || unicasDestino.contains(it.key()))
                continue;
            Ejecutar(QStringLiteral("ALTER TABLE %1 ADD KEY %2 (%3)")
                         .arg(Q(destino, tabla), basesytablas::Ident(it.key()), it.value()));
            // Plain indexes go into the same counter as the unique keys.
            ++m_r.Claves;
        }
    }

    // Statements (%1: the database) that fill a table added since with what the program would
    // have kept in it from the rows already stored.
    static QStringList CompletarTablaNueva(const QString &tabla)
    {
        // Each rubro's monthly total in each branch, as the CajaGas triggers keep it.
        if (tabla.compare(QLatin1String("cajagastotalesmes"), Qt::CaseInsensitive) == 0)
            return { QStringLiteral(
                "INSERT INTO %1.CajaGasTotalesMes (Id_Entidad, Id_Sucursal, CODIGO, Mes, Importe) "
                "SELECT G.Id_Entidad, G.Id_Sucursal, G.CODIGO, G.FECHA - INTERVAL "
                "(DAYOFMONTH(G.FECHA) - 1) DAY AS Mes, SUM(G.Importe) FROM %1.CajaGas AS G WHERE "
                "G.Id_Entidad IS NOT NULL AND G.Id_Sucursal IS NOT NULL AND IFNULL(G.CODIGO, 0) "
                "<> 0 AND G.FECHA IS NOT NULL AND G.Estado NOT IN (3, 22) GROUP BY G.Id_Entidad, "
                "G.Id_Sucursal, G.CODIGO, Mes") };
        // A new table not named above keeps just the rows copied from the source.
        return {};
    }

    // Statements (%1: the database) that give the rows stored before a column was added the value
    // the program would have written.
    static QStringList CompletarColumnaNueva(const QString &tabla, const QString &columna)
    {
        // The expedition row's current state: its latest pending history row.
        if (tabla.compare(QLatin1String("expedicioncomprobantes"), Qt::CaseInsensitive) == 0
            && columna.compare(QLatin1String("Id_EstadoExpActual"), Qt::CaseInsensitive) == 0)
            return { QStringLiteral(
                "UPDATE %1.ExpedicionComprobantes AS E SET E.Id_EstadoExpActual = IFNULL((SELECT "
                "H.Id_EstadoExp FROM %1.ExpedicionComprobantesEstadosExp AS H WHERE H.Id_ExpComp "
                "= E.Id_ExpComp AND H.Estado = 5 ORDER BY H.Id_ExpCompEstados DESC LIMIT 1), 0)") };
        // A live balance row names its key's newest active journal row (0: none), the one the
        // next movement retires.
        if (tabla.compare(QLatin1String("stockinx"), Qt::CaseInsensitive) == 0
            && columna.compare(QLatin1String("Id_Stock"), Qt::CaseInsensitive) == 0)
            return { QStringLiteral("UPDATE %1.StockInx AS I SET I.Id_Stock = IFNULL((SELECT "
                                    "MAX(S.Id_Stock) FROM %1.Stock AS S WHERE ")
                + ClaveStockIgual(QStringLiteral("S"), QStringLiteral("I"))
                + QStringLiteral(" AND S.Activo), 0) WHERE I.Estado = 20") };
        // For other columns the stored rows keep the value that the column definition gives them
        // when it is added.
        return {};
    }

    // The six ids of a stock key equal in two aliases.
    static QString ClaveStockIgual(const QString &a, const QString &b)
    {
        // Gives "S.Id_Articulo = I.Id_Articulo AND ..." for aliases S and I. The aliases are
        // filled in here, so the text has no marker left that the later arg with the database name
        // could replace.
        QStringList partes;
        for (const char *c :
            { "Id_Articulo", "Id_Entidad", "Id_Deposito", "Id_Despacho", "Id_Lote", "Id_Serie" })
            partes << QStringLiteral("%1.%3 = %2.%3").arg(a, b, QLatin1String(c));
        return partes.join(QStringLiteral(" AND "));
    }

    // Statements (%1: the database) that leave a table's rows fit for its new unique key.
    static QStringList PrepararClaveUnica(const QString &tabla)
    {
        // Balance rows: one per company and entity. Earlier builds could make two (two first
        // movements at once, each then counted the whole account) and kept no delete trigger, so
        // every balance is worked out again from the movements.
        if (tabla.compare(QLatin1String("ccempreinxsaldos"), Qt::CaseInsensitive) == 0)
            return {
                // A temporary table lasts as long as its connection, so one left by a pass that
                // failed halfway is dropped before the CREATE. The steps then collect the pairs
                // with more than one row, delete all their rows, insert one for each pair and, at
                // the end, compute Saldo for the whole table, including rows that had no
                // duplicate. Movements in states 3 and 22 do not count.
                QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1.corvanta_act_saldos"),
                QStringLiteral("CREATE TEMPORARY TABLE %1.corvanta_act_saldos ENGINE=InnoDB AS "
                               "SELECT Id_Emp, Id_Entidad, MAX(Clase) AS Clase, MAX(Divisa) AS "
                               "Divisa, MIN(Estado) AS Estado FROM %1.CCEmpreInxSaldos WHERE "
                               "Id_Emp IS NOT NULL AND Id_Entidad IS NOT NULL GROUP BY Id_Emp, "
                               "Id_Entidad HAVING COUNT(*) > 1"),
                QStringLiteral("DELETE S FROM %1.CCEmpreInxSaldos AS S JOIN %1.corvanta_act_saldos "
                               "AS T ON S.Id_Emp = T.Id_Emp AND S.Id_Entidad = T.Id_Entidad"),
                QStringLiteral("INSERT INTO %1.CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, "
                               "Divisa, Estado) SELECT Id_Emp, Id_Entidad, Clase, Divisa, Estado "
                               "FROM %1.corvanta_act_saldos"),
                QStringLiteral("DROP TEMPORARY TABLE %1.corvanta_act_saldos"),
                QStringLiteral("UPDATE %1.CCEmpreInxSaldos AS S SET S.Saldo = (SELECT "
                               "IFNULL(SUM(C.Importe), 0) FROM %1.CCEmpre AS C WHERE "
                               "C.Id_Empresa = S.Id_Emp AND C.Id_Entidad = S.Id_Entidad AND "
                               "C.Estado NOT IN (3, 22))"),
            };
        // Stock balance rows: one live row per key. An earlier build could leave two (first
        // movements of a key written at once without the stock routine), and its trigger then
        // wrote the same balance into each, so readers counted it twice. The key keeps one row:
        // the balance of its active journal rows when it has any, else the sum of its rows, and
        // the newest active journal row's id.
        if (tabla.compare(QLatin1String("stockinx"), Qt::CaseInsensitive) == 0) {
            // One list serves as columns and as grouping, so a row of the temporary table stands
            // for exactly one key.
            const QString clave = QStringLiteral(
                "Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie");
            // Two live rows of 10 first sum to 20; active journal rows adding up to 10 then set
            // 10, and without such rows the 20 stays. Id_Stock is the larger of the two, and can
            // be read because AgregarColumnas has already added and filled that column. Passing
            // "%1" as the first argument puts the marker back for the database name: a lone
            // arg(clave) would have replaced %1 instead of %2.
            return {
                QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1.corvanta_act_stock"),
                QStringLiteral("CREATE TEMPORARY TABLE %1.corvanta_act_stock ENGINE=InnoDB AS "
                               "SELECT %2, SUM(Stock) AS Stock, MAX(Id_Stock) AS Id_Stock FROM "
                               "%1.StockInx WHERE Estado = 20 GROUP BY %2 HAVING COUNT(*) > 1")
                    .arg(QStringLiteral("%1"), clave),
                QStringLiteral("UPDATE %1.corvanta_act_stock AS T SET T.Stock = "
                               "IFNULL((SELECT SUM(S.Stock) FROM %1.Stock AS S WHERE ")
                    + ClaveStockIgual(QStringLiteral("S"), QStringLiteral("T"))
                    + QStringLiteral(" AND S.Activo), T.Stock)"),
                QStringLiteral("DELETE I FROM %1.StockInx AS I JOIN %1.corvanta_act_stock AS T "
                               "ON ")
                    + ClaveStockIgual(QStringLiteral("I"), QStringLiteral("T"))
                    + QStringLiteral(" WHERE I.Estado = 20"),
                QStringLiteral("INSERT INTO %1.StockInx (%2, Stock, Estado, Id_Stock) SELECT %2, "
                               "Stock, 20, Id_Stock FROM %1.corvanta_act_stock")
                    .arg(QStringLiteral("%1"), clave),
                QStringLiteral("DROP TEMPORARY TABLE %1.corvanta_act_stock"),
            };
        }
        // Format names: unique regardless of case. A later duplicate keeps its columns under
        // its name followed by its id.
        if (tabla.compare(QLatin1String("libroivaformatos"), Qt::CaseInsensitive) == 0)
            return {
                // The lowest id keeps the plain name. The others fit in 40 characters: with id 125
                // the name is cut to 36, and a space and the three digits complete it.
                QStringLiteral("UPDATE %1.LibroIvaFormatos AS F JOIN (SELECT "
                               "UPPER(NombreFormato) AS N, MIN(Id_LibroIVAFormato) AS M FROM "
                               "%1.LibroIvaFormatos WHERE NombreFormato IS NOT NULL GROUP BY "
                               "UPPER(NombreFormato) HAVING COUNT(*) > 1) AS D ON "
                               "UPPER(F.NombreFormato) = D.N AND F.Id_LibroIVAFormato > D.M SET "
                               "F.NombreFormato = CONCAT(LEFT(F.NombreFormato, 39 - "
                               "LENGTH(F.Id_LibroIVAFormato)), ' ', F.Id_LibroIVAFormato)"),
            };
        // Own codes of the VAT book: one row per entity and system code; the first kept.
        const std::pair<const char *, const char *> codigos[] = {
            { "LibroIvaCodCompsCustom", "TipoSistema" },
            { "LibroIvaCodCondIVACustom", "CodCondIVASistema" },
            { "LibroIvaTipoDocCustom", "CodTDocSistema" },
        };
        // The key column is Id_ followed by the table's name, so %2 serves for both. Of ids 4, 9
        // and 12 with the same entity and code, 9 and 12 are deleted. Here too "%1" is put back
        // for the database name.
        for (const auto &[t, sistema] : codigos)
            if (tabla.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                return { QStringLiteral("DELETE A FROM %1.%2 AS A JOIN %1.%2 AS B ON "
                                        "A.Id_Entidad = B.Id_Entidad AND A.%3 = B.%3 AND "
                                        "A.Id_%2 > B.Id_%2")
                             .arg(QStringLiteral("%1"), QLatin1String(t), QLatin1String(sistema)) };
        // A table without preparation goes straight to the ALTER; if it holds duplicates, that
        // statement fails and the pass ends with the server's message.
        return {};
    }

    // Column definitions as the server writes them in SHOW CREATE TABLE, by lower-case name.
    QHash<QString, QString> DefinicionesColumnas(const QString &esquema, const QString &tabla)
    {
        QSqlQuery q = Consulta(QStringLiteral("SHOW CREATE TABLE ") + Q(esquema, tabla));
        QHash<QString, QString> out;
        if (!q.next())
            return out;
        // In this text a column's line begins with its quoted name, while those of keys and
        // constraints begin with a word and the table options with a parenthesis. The first
        // backtick therefore picks out the columns.
        for (const QString &bruta : q.value(1).toString().split(QLatin1Char('\n'))) {
            QString linea = bruta.trimmed();
            if (!linea.startsWith(QLatin1Char('`')))
                continue;
            const int fin = linea.indexOf(QLatin1Char('`'), 1);
            if (fin < 0)
                continue;
            // The comma separates this line from the next and would break the ALTER: "`Mes` date
            // NOT NULL," is stored under mes as "`Mes` date NOT NULL".
            if (linea.endsWith(QLatin1Char(',')))
                linea.chop(1);
            out.insert(linea.mid(1, fin - 1).toLower(), linea);
        }
        return out;
    }

    bool TieneClavePrimaria(const QString &esquema, const QString &tabla)
    {
        QSqlQuery q
            = Consulta(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS "
                                      "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND "
                                      "CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                { esquema, tabla });
        return q.next() && q.value(0).toInt() > 0;
    }

    // Rows are matched by key: without a primary key on both sides a row could be added twice.
    void AgregarFilas(const QString &origen, const QString &destino, const QString &tabla)
    {
        {
            // A source table without rows ends the work here, before the key and column queries.
            // The block closes this query before the next ones run.
            QSqlQuery q
                = Consulta(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Q(origen, tabla)));
            if (!q.next())
                return;
        }
        if (!TieneClavePrimaria(origen, tabla) || !TieneClavePrimaria(destino, tabla))
            return;
        // The same list of names is used for INSERT and SELECT, so the two tables may order their
        // columns differently, and a column that only the destination has takes its default.
        const QStringList enDestino = Columnas(destino, tabla);
        QStringList comunes;
        for (const QString &c : Columnas(origen, tabla))
            if (Contiene(enDestino, c))
                comunes << basesytablas::Ident(c);
        const QString lista = comunes.join(QStringLiteral(", "));
        // IGNORE skips a row whose key is already there, so a catalogue row changed in the
        // installation keeps its values and only missing keys are added.
        const int n = Ejecutar(QStringLiteral("INSERT IGNORE INTO %1 (%2) SELECT %2 FROM %3")
                                   .arg(Q(destino, tabla), lista, Q(origen, tabla)));
        if (n > 0)
            m_r.Filas += n;
    }

    // The text SHOW CREATE gives, without its definer: the same routine made by another account
    // is the same routine.
    QString Definicion(const QString &show)
    {
        QSqlQuery q(m_db);
        // Failure is not an error at this level: a routine that the destination does not have yet
        // makes SHOW CREATE fail. The empty text tells the callers, which accept it for the
        // destination and throw for the source.
        if (!q.exec(show) || !q.next())
            return {};
        // User and host are quoted separately, and a doubled backtick inside them belongs to the
        // name. From "CREATE DEFINER=`root`@`%` FUNCTION" remains "CREATE FUNCTION", so the
        // routine created from this text takes the connected account as its definer.
        static const QRegularExpression definer(
            QStringLiteral(" DEFINER=`(?:[^`]|``)*`@`(?:[^`]|``)*`"));
        // For routines and triggers the CREATE text is the third column, after the name and the
        // SQL mode; for tables it is the second.
        QString texto = q.value(2).toString();
        texto.replace(definer, QString());
        return texto;
    }

    void Recrear(const QString &destino, const QString &borrar, const QString &crear)
    {
        // The old one has to go first, since CREATE fails on a name in use.
        Ejecutar(borrar);
        // Names without a schema in the CREATE text resolve in the default database, so that must
        // be destino and not the scratch schema. ActualizarEsquema restores the connection's
        // earlier database at the end.
        Ejecutar(QStringLiteral("USE ") + basesytablas::Ident(destino));
        Ejecutar(crear);
        ++m_r.Rutinas;
    }

    void SincronizarRutinas(const QString &origen, const QString &destino)
    {
        QSqlQuery q
            = Consulta(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM "
                                      "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ? "
                                      "ORDER BY ROUTINE_TYPE, ROUTINE_NAME"),
                { origen });
        // The names are collected before the loop sends further statements over the same
        // connection.
        QList<QPair<QString, QString>> rutinas;
        while (q.next())
            rutinas << qMakePair(q.value(0).toString(), q.value(1).toString());
        for (const auto &[tipo, nombre] : std::as_const(rutinas)) {
            const QString clase = tipo.compare(QLatin1String("FUNCTION"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("FUNCTION")
                : QStringLiteral("PROCEDURE");
            const QString actual
                = Definicion(QStringLiteral("SHOW CREATE %1 %2").arg(clase, Q(origen, nombre)));
            // An empty source text must stop here: it would equal the empty text of a routine
            // missing from the destination, and the comparison below would pass over it as
            // unchanged.
            if (actual.isEmpty())
                throw EErrorActualizacion {
                    QStringLiteral("No se pudo leer la rutina %1.").arg(nombre)
                };
            const QString vieja
                = Definicion(QStringLiteral("SHOW CREATE %1 %2").arg(clase, Q(destino, nombre)));
            if (vieja == actual)
                continue;
            Recrear(destino, QStringLiteral("DROP %1 IF EXISTS %2").arg(clase, Q(destino, nombre)),
                actual);
        }
    }

    void SincronizarDisparadores(const QString &origen, const QString &destino)
    {
        // On one table and event, triggers fire in the order they were created unless told
        // otherwise, so they are created in the order the source has them.
        const QStringList nombres
            = PrimeraColumna(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS "
                                            "WHERE TRIGGER_SCHEMA = ? ORDER BY "
                                            "EVENT_OBJECT_TABLE, ACTION_ORDER"),
                { origen });
        for (const QString &nombre : std::as_const(nombres)) {
            const QString actual
                = Definicion(QStringLiteral("SHOW CREATE TRIGGER ") + Q(origen, nombre));
            // As with the routines, two empty texts would look like equal triggers.
            if (actual.isEmpty())
                throw EErrorActualizacion {
                    QStringLiteral("No se pudo leer el disparador %1.").arg(nombre)
                };
            const QString viejo
                = Definicion(QStringLiteral("SHOW CREATE TRIGGER ") + Q(destino, nombre));
            if (viejo == actual)
                continue;
            Recrear(
                destino, QStringLiteral("DROP TRIGGER IF EXISTS ") + Q(destino, nombre), actual);
        }
    }

    // A QSqlDatabase copy refers to the same connection, so USE and temporary tables hold for the
    // whole class.
    QSqlDatabase m_db;
    // The counters go straight into the caller's result, which therefore keeps what was counted
    // before an exception.
    TResultadoActualizacion &m_r;
};

// Passwords of earlier builds: the earlier hash converts without the password, a clear text is
// hashed. The log-in accepts neither in clear, so an installation's users keep their passwords.
int MigrarContrasenias(const QSqlDatabase &db, const QString &base)
{
    const QString tabla = basesytablas::Ident(base) + QStringLiteral(".Usuarios");
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Id_Usuario, PassW FROM ") + tabla))
        throw EErrorActualizacion { TextoError(q) };
    // Changes are gathered during the read and written afterwards, so the table is not modified
    // while its rows are being fetched.
    QList<QPair<qint64, QString>> cambios;
    while (q.next()) {
        const QString guardada = q.value(1).toString();
        // The stored form decides: a current hash is left as it is, and only the other two forms
        // produce a change.
        switch (FormaContrasenia(guardada)) {
        case TFormaContrasenia::Resumen:
            break;
        case TFormaContrasenia::ResumenAnterior: {
            const QString nueva = ConvertirResumenAnterior(guardada);
            // An empty conversion leaves the row as stored instead of writing an empty password.
            if (!nueva.isEmpty())
                cambios << qMakePair(q.value(0).toLongLong(), nueva);
            break;
        }
        case TFormaContrasenia::Clara:
            cambios << qMakePair(q.value(0).toLongLong(), HashContrasenia(guardada));
            break;
        }
    }
    for (const auto &[id, nueva] : std::as_const(cambios)) {
        QSqlQuery u(db);
        u.prepare(QStringLiteral("UPDATE %1 SET PassW = ? WHERE Id_Usuario = ?").arg(tabla));
        u.addBindValue(nueva);
        u.addBindValue(id);
        if (!u.exec())
            throw EErrorActualizacion { TextoError(u) };
    }
    // The number of rows rewritten, not the number of users.
    return int(cambios.size());
}

// Reports failure by its result and does not throw, which lets the destructor of TBorradores call
// it while an exception is on its way.
bool BorrarEsquema(const QSqlDatabase &db, const QString &nombre)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + basesytablas::Ident(nombre));
}

// Both scratch schemas go, whatever way the pass ends.
class TBorradores
{
public:
    explicit TBorradores(const QSqlDatabase &db)
        : m_db(db)
    {
        // Clears what an interrupted pass may have left behind; otherwise the CREATE DATABASE of
        // this pass would fail on an existing name.
        Borrar();
    }
    ~TBorradores() { Borrar(); }

private:
    void Borrar()
    {
        BorrarEsquema(m_db, kBorradorKz);
        BorrarEsquema(m_db, kBorradorEmpresa);
    }
    QSqlDatabase m_db;
};

} // namespace

QString VersionScriptsKzTables(const TCatalogoScripts &catalogo)
{
    return Version(catalogo, { TFamiliaScript::KzTables });
}

QString VersionScriptsEmpresa(const TCatalogoScripts &catalogo)
{
    // Both families build the company database, so a change in either gives it a new version,
    // while the shared schema keeps its own.
    return Version(catalogo, { TFamiliaScript::Sistema, TFamiliaScript::Datos });
}

bool GrabarVersionEsquema(const QSqlDatabase &db, const QString &esquema, const QString &componente,
    const QString &version, QString *error)
{
    const QString tabla = basesytablas::Ident(esquema) + QLatin1Char('.') + TablaVersionEsquema;
    QSqlQuery q(db);
    // Created on demand, so a database that has not recorded a version before gets the table here.
    bool ok
        = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                                "Componente VARCHAR(40) NOT NULL PRIMARY KEY, "
                                "Version CHAR(64) NOT NULL, "
                                "FechaHora TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP "
                                "ON UPDATE CURRENT_TIMESTAMP"
                                ") ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci")
                     .arg(tabla));
    if (ok) {
        // Componente is the primary key, so REPLACE leaves one row per component. FechaHora is not
        // given and takes the time of the write.
        q.prepare(QStringLiteral("REPLACE INTO %1 (Componente, Version) VALUES (?, ?)").arg(tabla));
        q.addBindValue(componente);
        q.addBindValue(version);
        ok = q.exec();
    }
    if (!ok && error)
        *error = TextoError(q);
    return ok;
}

void AdelantarVersionesEsquema()
{
    TCalculoVersiones &c = calculoVersiones();
    const std::lock_guard cerrojo(c.mutex);
    // Already started or finished, by this function or by VersionesPrograma, so a repeated call
    // adds no work.
    if (c.futuro.valid())
        return;
    // A promise can only be moved, while the task given to the pool may have to be copied; the
    // shared pointer allows that and keeps the promise alive until the task has run.
    auto promesa = std::make_shared<std::promise<TVersiones>>();
    // The future is published under the lock before the task starts, so a caller arriving
    // meanwhile waits for it instead of computing the hashes again.
    c.futuro = promesa->get_future().share();
    QThreadPool::globalInstance()->start([promesa] {
        try {
            promesa->set_value(CalcularVersiones());
        } catch (...) {
            // The exception travels through the future and comes out of get() in the thread that
            // asks, where it can be handled; the pool thread has no handler for it.
            promesa->set_exception(std::current_exception());
        }
    });
}

void EsperarVersionesEsquema()
{
    std::shared_future<TVersiones> futuro;
    {
        TCalculoVersiones &c = calculoVersiones();
        const std::lock_guard cerrojo(c.mutex);
        futuro = c.futuro;
    }
    // With nothing started this returns at once. When VersionesPrograma left a deferred
    // calculation that has not run yet, wait() runs it on this thread.
    if (futuro.valid())
        futuro.wait();
}

bool EsquemaAlDia(const QSqlDatabase &db, const QString &base, const QString &esquemaKz)
{
    const QString kz = esquemaKz.isEmpty() ? QStringLiteral("kztables") : esquemaKz;
    if (!TCatalogoScripts::EsNombreBaseValido(base.toLower())
        || !TCatalogoScripts::EsNombreBaseValido(kz.toLower()))
        return false;
    // The first use in the process may wait here for the hashing; later calls read the kept pair.
    const auto &[versionKz, versionEmpresa] = VersionesPrograma();
    QSqlQuery q(db);
    // One round trip answers for both schemas. A missing row gives NULL, which reads as 0, and a
    // missing table makes the query fail; both mean not up to date.
    q.prepare(QStringLiteral("SELECT (SELECT Version FROM %1.%3 WHERE Componente = ?) = ? AND "
                             "(SELECT Version FROM %2.%3 WHERE Componente = ?) = ?")
                  .arg(basesytablas::Ident(base), basesytablas::Ident(kz), TablaVersionEsquema));
    // The values follow the order of the question marks: component and version of the company
    // database, then those of the shared schema.
    q.addBindValue(ComponenteEmpresa);
    q.addBindValue(versionEmpresa);
    q.addBindValue(ComponenteKzTables);
    q.addBindValue(versionKz);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

TResultadoActualizacion ActualizarEsquema(
    const QSqlDatabase &db, const QString &base, const QString &esquemaKz)
{
    TResultadoActualizacion r;
    const QString kz = esquemaKz.isEmpty() ? QStringLiteral("kztables") : esquemaKz.toLower();
    const QString destino = base.toLower();
    if (!TCatalogoScripts::EsNombreBaseValido(destino)
        || !TCatalogoScripts::EsNombreBaseValido(kz)) {
        r.Mensaje = QStringLiteral("El nombre de base de datos \"%1\" no es válido.").arg(base);
        return r;
    }
    QString anterior;
    {
        // Recrear changes the default database with USE, so the current one is noted for the end
        // of the pass. It stays empty when the connection has none selected.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT DATABASE()")) && q.next())
            anterior = q.value(0).toString();
    }
    // Obtained before anything touches the scratch schemas: TBorradores begins by dropping both,
    // which would pull them from under a pass still running.
    TBloqueoCreacion bloqueo(db);
    if (!bloqueo.Obtenido()) {
        r.Mensaje = bloqueo.Error();
        return r;
    }
    QElapsedTimer reloj;
    reloj.start();
    QString error;
    // Both databases must exist already, because this pass updates and does not install. An empty
    // error means that the check itself worked and one of them is absent.
    if (!ExisteBaseDeDatos(db, destino, &error) || !ExisteBaseDeDatos(db, kz, &error)) {
        r.Mensaje = error.isEmpty()
            ? QStringLiteral("No existe la base de datos %1 o el esquema %2.").arg(destino, kz)
            : error;
        return r;
    }
    try {
        // Declared first inside the try, so it is destroyed last on success and, after a throw,
        // before the handler runs; the scratch schemas are dropped in both cases.
        TBorradores borradores(db);
        TCatalogoScripts catalogo;
        // Taken from the same catalogue object that builds the scratch schemas, so the versions
        // recorded below belong to the scripts that were applied.
        const QString versionKz = VersionScriptsKzTables(catalogo);
        const QString versionEmpresa = VersionScriptsEmpresa(catalogo);
        if (!CrearKzTables(db, catalogo, &error, kBorradorKz))
            throw EErrorActualizacion { error };
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET latin1 COLLATE "
                                   "latin1_spanish_ci")
                        .arg(kBorradorEmpresa)))
            throw EErrorActualizacion { TextoError(q) };
        TSincronizacion sinc(db, r);
        if (!catalogo.CrearTablasSistema(db, kBorradorEmpresa))
            throw EErrorActualizacion { catalogo.UltimoMensaje() };
        // The fixed rows that count as catalogue rows are those of the system tables.
        const QStringList tablasSistema = sinc.Tablas(kBorradorEmpresa);
        // Must follow the reading of tablasSistema. Created earlier, the data tables would be in
        // that list and their rows would be added to the company's own.
        if (!catalogo.CrearTablasDatos(db, kBorradorEmpresa, TCatalogoScripts::TodasLasTablas))
            throw EErrorActualizacion { catalogo.UltimoMensaje() };

        // The last argument takes the rows of all the shared tables, so the empty set is not
        // consulted.
        sinc.Sincronizar(kBorradorKz, kz, {}, true);
        // Here the set decides: rows are added only to the system tables.
        sinc.Sincronizar(kBorradorEmpresa, destino,
            QSet<QString>(tablasSistema.begin(), tablasSistema.end()), false);
        r.Contrasenias = MigrarContrasenias(db, destino);
        if (!TBasesYTablas::ReotorgarCuentaConexion(db, destino, &error))
            throw EErrorActualizacion { error };
        // Recorded after all the other steps, so a pass that stops earlier does not record these
        // versions and EsquemaAlDia does not take its unfinished work for a completed update.
        if (!GrabarVersionEsquema(db, kz, ComponenteKzTables, versionKz, &error)
            || !GrabarVersionEsquema(db, destino, ComponenteEmpresa, versionEmpresa, &error))
            throw EErrorActualizacion { error };
        r.Ok = true;
    } catch (const EErrorActualizacion &e) {
        // The counters of what was done before the failure stay in r, together with Ok still
        // unset.
        r.Mensaje = QStringLiteral("No se pudo actualizar la base de datos %1: %2")
                        .arg(destino, e.mensaje);
    }
    // Runs after success and after failure alike, so the caller's unqualified statements go to the
    // database they went to before.
    if (!anterior.isEmpty()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("USE ") + basesytablas::Ident(anterior));
    }
    // Chained arg calls fill the lowest marker left, so their order follows the numbers and not
    // the sentence: Claves comes last because it is %9, although it is read before %5. The elapsed
    // time goes from milliseconds to seconds with one decimal, 1500 becoming 1.5.
    RegistrarLog(r.Ok
            ? QStringLiteral("Se actualizó la base de datos %1 y el esquema %2 (%3 tablas, %4 "
                             "columnas, %9 claves únicas, %5 rutinas y disparadores, %6 filas de "
                             "catálogos, %7 contraseñas; %8 s).")
                  .arg(destino, kz)
                  .arg(r.Tablas)
                  .arg(r.Columnas)
                  .arg(r.Rutinas)
                  .arg(r.Filas)
                  .arg(r.Contrasenias)
                  .arg(QString::number(reloj.elapsed() / 1000.0, 'f', 1))
                  .arg(r.Claves)
            : r.Mensaje);
    return r;
}
