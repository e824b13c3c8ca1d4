// What one connection does when the other end misbehaves: a frozen server or a workstation that
// holds its locks ends in an error after the configured time, never a hang, and nothing is half
// written; the server cannot make the client read local files; TLS asked for is never dropped.

#include "platform/db/connection.h"
#include "platform/db/idletimeout.h"
#include "platform/db/tablelockguard.h"
#include "tests/platform/test_db_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::Connection;
using platform::ConnectionLimits;
using platform::DatabaseError;
using platform::TableLockGuard;
using testsupport::ConnectionTest;

namespace {

// A TCP relay between the client and the real server that can be frozen: it keeps every socket
// open but stops passing bytes, as a server whose process or machine has stopped. After a long
// safety delay it drops the frozen links, so a client without time-outs fails the test instead
// of hanging it.
class FreezableProxy
{
public:
    // listenOn: the loopback address it answers at (any of 127.0.0.0/8).
    FreezableProxy(const QString &host, int port, const char *listenOn = "127.0.0.1")
        : m_upstreamPort(port)
    {
        m_upstreamHost = host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, listenOn, &a.sin_addr);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FreezableProxy()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_fds)
            ::close(fd);
        ::close(m_listen);
    }
    int port() const { return m_port; }
    void freeze() { m_frozen = true; }

private:
    int connectUpstream() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(m_upstreamPort));
        ::inet_pton(AF_INET, m_upstreamHost.toLatin1().constData(), &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void run()
    {
        QElapsedTimer frozenFor;
        while (!m_stop) {
            if (m_frozen && !frozenFor.isValid())
                frozenFor.start();
            if (frozenFor.isValid() && frozenFor.elapsed() > kSafetyMs && !m_fds.empty()) {
                for (int fd : m_fds)
                    ::shutdown(fd, SHUT_RDWR);
            }
            std::vector<pollfd> polled { { m_listen, POLLIN, 0 } };
            if (!m_frozen)
                for (int fd : m_fds)
                    polled.push_back({ fd, POLLIN, 0 });
            if (::poll(polled.data(), nfds_t(polled.size()), 50) <= 0)
                continue;
            if (polled[0].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                // A frozen server still lets the kernel accept, and then says nothing.
                const int upstream = m_frozen ? -1 : connectUpstream();
                m_fds.push_back(client);
                m_fds.push_back(upstream < 0 ? ::dup(client) : upstream);
                if (upstream < 0)
                    m_frozen = true;
            }
            for (size_t i = 1; i < polled.size(); ++i) {
                if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const size_t k = i - 1;
                const int peer = m_fds[k ^ 1];
                char buf[16384];
                const ssize_t n = ::read(polled[i].fd, buf, sizeof buf);
                if (n > 0)
                    ::write(peer, buf, size_t(n));
            }
        }
    }

    static constexpr qint64 kSafetyMs = 30000;
    QString m_upstreamHost;
    int m_upstreamPort;
    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_fds; // client, upstream, client, upstream ...
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_frozen { false };
    std::thread m_thread;
};

bool isLostConnection(int code)
{
    return code == 2013 || code == 2006 || code == 2055;
}

class ConnectionLimitsTest : public ConnectionTest
{
protected:
    // A connection to the test database with the given limits, through a port of choice.
    std::unique_ptr<Connection> connect(const ConnectionLimits &limits, int port = 0)
    {
        const testsupport::ServerParams p = testsupport::serverParams();
        auto c = std::make_unique<Connection>();
        c->setServer(port ? QStringLiteral("127.0.0.1") : p.host);
        c->setPort(port ? port : p.port);
        c->setUsername(p.user);
        c->setPassword(p.password);
        c->setDatabase(databaseName());
        c->setLimits(limits);
        c->open();
        return c;
    }
    static ConnectionLimits shortLimits()
    {
        ConnectionLimits l;
        l.connectTimeout = 2;
        l.readTimeout = 2;
        l.writeTimeout = 2;
        l.lockWaitTimeout = 1;
        return l;
    }
};

} // namespace

TEST_F(ConnectionLimitsTest, AFrozenServerEndsInALostConnectionInsteadOfAHang)
{
    const testsupport::ServerParams p = testsupport::serverParams();
    {
        SCOPED_TRACE("frozen while connected");
        FreezableProxy proxy(p.host, p.port);
        auto c = connect(shortLimits(), proxy.port());
        ASSERT_TRUE(c->isConnected()) << c->lastErrorText().toStdString();
        c->execute(QStringLiteral("SELECT 1"));
        proxy.freeze();
        QElapsedTimer reloj;
        reloj.start();
        int code = 0;
        try {
            c->execute(QStringLiteral("SELECT 1"));
        } catch (const DatabaseError &e) {
            code = e.nativeCode();
        }
        EXPECT_TRUE(isLostConnection(code)) << code;
        EXPECT_LT(reloj.elapsed(), 20000);
    }
    {
        SCOPED_TRACE("frozen before the greeting");
        FreezableProxy proxy(p.host, p.port);
        proxy.freeze();
        QElapsedTimer reloj;
        reloj.start();
        auto c = connect(shortLimits(), proxy.port());
        EXPECT_FALSE(c->isConnected());
        EXPECT_TRUE(isLostConnection(c->lastErrorCode()) || c->lastErrorCode() == 2002
            || c->lastErrorCode() == 2003)
            << c->lastErrorCode() << " " << c->lastErrorText().toStdString();
        EXPECT_LT(reloj.elapsed(), 20000);
    }
}

TEST_F(ConnectionLimitsTest, EveryConnectionBoundsItsLockWaits)
{
    ConnectionLimits l;
    l.lockWaitTimeout = 7;
    auto c = connect(l);
    ASSERT_TRUE(c->isConnected());
    QSqlQuery q(c->sqlDatabase());
    ASSERT_TRUE(q.exec("SELECT @@SESSION.lock_wait_timeout, @@SESSION.innodb_lock_wait_timeout"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toInt(), 7);
    // The installation's defaults reach every new connection.
    const ConnectionLimits previous = Connection::defaultLimits();
    Connection::setDefaultLimits(l);
    EXPECT_EQ(Connection().limits().lockWaitTimeout, 7);
    Connection::setDefaultLimits(previous);
    EXPECT_EQ(Connection().limits().lockWaitTimeout, previous.lockWaitTimeout);
}

// Every session tells the server how long it may sit idle inside an open transaction; a
// session that overstays it (a frozen workstation) is ended and its row lock freed.
TEST_F(ConnectionLimitsTest, AnIdleOpenTransactionIsEndedByTheServer)
{
    const int previo = platform::idleTransactionTimeout();
    EXPECT_EQ(previo, 20);
    platform::setIdleTransactionTimeout(1);
    auto congelada = connect(ConnectionLimits());
    platform::setIdleTransactionTimeout(previo);
    ASSERT_TRUE(congelada->isConnected());
    QSqlQuery q(congelada->sqlDatabase());
    ASSERT_TRUE(q.exec("SELECT @@SESSION.idle_transaction_timeout") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    ASSERT_TRUE(q.exec("CREATE TABLE inactiva (id INT PRIMARY KEY, n INT) ENGINE=InnoDB"));
    ASSERT_TRUE(q.exec("INSERT INTO inactiva VALUES (1, 0)"));
    ASSERT_TRUE(q.exec("SET autocommit = 0"));
    ASSERT_TRUE(q.exec("UPDATE inactiva SET n = 1 WHERE id = 1"));

    auto otra = connect(ConnectionLimits());
    QSqlQuery o(otra->sqlDatabase());
    ASSERT_TRUE(o.exec("SELECT @@SESSION.idle_transaction_timeout") && o.next());
    EXPECT_EQ(o.value(0).toInt(), previo);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(o.exec("UPDATE inactiva SET n = 2 WHERE id = 1"))
        << o.lastError().text().toStdString();
    EXPECT_LT(reloj.elapsed(), 10000);
    ASSERT_TRUE(o.exec("SELECT n FROM inactiva") && o.next());
    EXPECT_EQ(o.value(0).toInt(), 2);
}

// Another workstation holds a table lock or a row lock: the waiting side gives up after its
// lock wait with a message naming the tables, and nothing of its work stays written.
TEST_F(ConnectionLimitsTest, AHeldLockEndsTheWaitWithTheBusyTablesAndNothingHalfWritten)
{
    exec("CREATE TABLE Stock (Id INT PRIMARY KEY, Cantidad INT NOT NULL) ENGINE=InnoDB");
    exec("CREATE TABLE Movimientos (Id INT PRIMARY KEY) ENGINE=InnoDB");
    exec("INSERT INTO Stock VALUES (1, 10), (2, 20), (3, 30)");
    auto otro = connect(ConnectionLimits {});
    auto puesto = connect(shortLimits());
    ASSERT_TRUE(otro->isConnected() && puesto->isConnected());

    {
        SCOPED_TRACE("table lock");
        otro->execute(QStringLiteral("LOCK TABLES Stock WRITE"));
        TableLockGuard guard(
            puesto->sqlDatabase(), QStringLiteral("Movimientos WRITE, Stock WRITE"));
        EXPECT_FALSE(guard.isLocked());
        EXPECT_EQ(guard.errorCode(), platform::kLockWaitTimeoutError);
        EXPECT_EQ(guard.errorText(), platform::busyTablesMessage("LOCK TABLES Movimientos, Stock"));
        EXPECT_TRUE(guard.errorText().contains(QStringLiteral("las tablas Movimientos, Stock")))
            << guard.errorText().toStdString();
        otro->execute(QStringLiteral("UNLOCK TABLES"));
    }
    {
        SCOPED_TRACE("row lock");
        otro->execute(QStringLiteral("SET autocommit = 0"));
        otro->execute(QStringLiteral("UPDATE Stock SET Cantidad = 11 WHERE Id = 3"));
        QString texto;
        int code = 0;
        try {
            // Rows 1 and 2 are changed before row 3 makes the statement wait.
            puesto->execute(QStringLiteral("UPDATE Stock SET Cantidad = Cantidad - 1"));
        } catch (const DatabaseError &e) {
            texto = e.message();
            code = e.nativeCode();
        }
        EXPECT_EQ(code, platform::kLockWaitTimeoutError);
        EXPECT_TRUE(texto.startsWith(QStringLiteral(
            "Otro puesto de trabajo está usando la tabla Stock y no lo liberó a tiempo.")))
            << texto.toStdString();
        otro->execute(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(scalar("SELECT SUM(Cantidad) FROM Stock").toInt(), 60);
    }
}

TEST(ConnectionLockMessage, NamesTheTablesOfTheStatement)
{
    struct Case
    {
        const char *sql;
        QStringList tables;
    };
    const Case cases[] = {
        { "LOCK TABLES Stock WRITE, `Cajas` AS c READ LOCAL, db.Facturas LOW_PRIORITY WRITE",
            { "Stock", "Cajas", "Facturas" } },
        { "UPDATE Stock s JOIN Articulos a ON a.Id = s.Id SET s.Cantidad = 0",
            { "Stock", "Articulos" } },
        { "INSERT INTO `kztables`.`Localidades` (Id) SELECT Id FROM Provincias",
            { "Localidades", "Provincias" } },
        { "DELETE FROM Stock WHERE Id IN (SELECT Id FROM stock)", { "Stock" } },
        { "SELECT 1", {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::tablesOfStatement(QString::fromUtf8(c.sql)), c.tables) << c.sql;
    EXPECT_TRUE(platform::busyTablesMessage("SELECT 1").contains("los datos que necesita"));
}

// The server (or anyone in the middle) answering a statement with a request for a local file
// gets nothing: loading is off, and on the import's own connection only the chosen file opens.
TEST_F(ConnectionLimitsTest, LocalFilesAreReadOnlyWhenPermittedAndOnlyThatOne)
{
    exec("CREATE TABLE Carga (Linea VARCHAR(50))");
    QTemporaryDir dir;
    const QString elegido = dir.filePath("padron.txt");
    const QString secreto = dir.filePath("clave.key");
    for (const QString &ruta : { elegido, secreto }) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uno\ndos\n");
    }
    const auto cargar = [&](const QString &ruta) {
        try {
            conn->execute(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE Carga").arg(ruta));
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    };
    EXPECT_FALSE(cargar(secreto));
    ASSERT_TRUE(conn->permitLocalFile(elegido));
    EXPECT_FALSE(cargar(secreto));
    EXPECT_TRUE(cargar(elegido));
    ASSERT_TRUE(conn->permitLocalFile(QString()));
    EXPECT_FALSE(cargar(elegido));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Carga").toInt(), 2);

    // A permit given before connecting holds from the open.
    auto otra = std::make_unique<Connection>();
    otra->copySettings(*conn);
    otra->permitLocalFile(elegido);
    ASSERT_TRUE(otra->open()) << otra->lastErrorText().toStdString();
    QSqlQuery q(otra->sqlDatabase());
    EXPECT_TRUE(
        q.exec(QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE Carga").arg(elegido)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Carga").toInt(), 4);
}

// The test server has a certificate signed by CORVANTA_DB_TLS_CA (scripts/test.sh). A connection
// that asks for TLS with that authority is encrypted; with another authority it is refused.
TEST_F(ConnectionLimitsTest, TlsIsVerifiedAgainstTheGivenAuthority)
{
    const QString ca = qEnvironmentVariable("CORVANTA_DB_TLS_CA");
    const QString otra = qEnvironmentVariable("CORVANTA_DB_TLS_OTHER_CA");
    ASSERT_FALSE(ca.isEmpty() || otra.isEmpty()) << "the test server has no TLS certificates";
    const auto cifrado = [](Connection &c) {
        QSqlQuery q(c.sqlDatabase());
        return q.exec("SHOW SESSION STATUS LIKE 'Ssl_cipher'") && q.next() ? q.value(1).toString()
                                                                           : QString();
    };
    struct Case
    {
        const char *name;
        QString caFile;
        bool opens;
    };
    const Case cases[] = {
        { "its authority", ca, true },
        { "another authority", otra, false },
        { "no authority: encrypted, not verified", QString(), true },
        { "a path the driver cannot take", QStringLiteral("/tmp/a;b.pem"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Connection cn;
        cn.copySettings(*conn);
        platform::TlsOptions tls;
        tls.enabled = true;
        tls.caFile = c.caFile;
        cn.setTls(tls);
        EXPECT_EQ(cn.open(), c.opens) << cn.lastErrorText().toStdString();
        if (c.opens)
            EXPECT_FALSE(cifrado(cn).isEmpty());
        else
            EXPECT_FALSE(cn.lastErrorText().isEmpty());
    }
}

// The certificate names 127.0.0.1. The same server reached by another name (through a relay at
// 127.0.0.2) is refused although the authority is the right one; without an authority to check
// the connection is only encrypted, as before.
TEST_F(ConnectionLimitsTest, TlsChecksTheServerNameInItsCertificate)
{
    const QString ca = qEnvironmentVariable("CORVANTA_DB_TLS_CA");
    ASSERT_FALSE(ca.isEmpty()) << "the test server has no TLS certificates";
    const auto p = testsupport::serverParams();
    FreezableProxy relay(p.host, p.port, "127.0.0.2");
    struct Case
    {
        const char *name;
        QString host;
        int port;
        QString caFile;
        bool opens;
    };
    const Case cases[] = {
        { "the name in the certificate", QStringLiteral("127.0.0.1"), p.port, ca, true },
        { "another name", QStringLiteral("127.0.0.2"), relay.port(), ca, false },
        { "another name, nothing to verify", QStringLiteral("127.0.0.2"), relay.port(), QString(),
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Connection cn;
        cn.copySettings(*conn);
        cn.setSocket(QString());
        cn.setServer(c.host);
        cn.setPort(c.port);
        platform::TlsOptions tls;
        tls.enabled = true;
        tls.caFile = c.caFile;
        cn.setTls(tls);
        EXPECT_EQ(cn.open(), c.opens) << cn.lastErrorText().toStdString();
        if (!c.opens) {
            EXPECT_FALSE(cn.lastErrorText().isEmpty());
        }
        cn.close();
    }
}
