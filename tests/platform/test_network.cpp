/*
 * Compares the platform's network helpers with what Qt reports on the same machine, so the
 * expected values are computed at run time. Reachability is tried against a local server opened by
 * the test itself, and no outside host is needed.
 */
#include "platform/network.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace platform;

// The answers are checked against Qt Network's, which the program no longer loads for them.

TEST(Network, ReachableOnlyWhereSomethingListens)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const int abierto = servidor.serverPort();
    // A port that was just free: nothing listens there once its server is closed.
    QTcpServer otro;
    // Opened while servidor is still listening, so the system has to hand out a different port.
    ASSERT_TRUE(otro.listen(QHostAddress::LocalHost));
    const int cerrado = otro.serverPort();
    otro.close();

    struct Caso
    {
        const char *host;
        int puerto;
        bool alcanzable;
    };
    // An empty host and ports outside 1 to 65535 must give false. The .invalid domain is reserved
    // and never resolves, so that case covers a failed name lookup.
    const Caso casos[] = {
        { "127.0.0.1", abierto, true },
        { "localhost", abierto, true },
        { "127.0.0.1", cerrado, false },
        { "", abierto, false },
        { "127.0.0.1", 0, false },
        { "127.0.0.1", 70000, false },
        { "nombre-que-no-existe.invalid", abierto, false },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(tcpReachable(QString::fromLatin1(c.host), c.puerto, 3000), c.alcanzable)
            << c.host << ":" << c.puerto;
}

TEST(Network, InterfacesAndAddressesAsQtSeesThem)
{
    bool activa = false;
    QString primera;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        // One interface that is up, running and not loopback is enough; the loopback is left out
        // because it is normally up even without a network.
        activa = activa
            || ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning)
                && !(f & QNetworkInterface::IsLoopBack));
    }
    // Keeps the first match in Qt's order, so the helper must choose by the same order. Without a
    // match the text stays empty, and the helper must return an empty text as well.
    for (const QHostAddress &d : QNetworkInterface::allAddresses())
        if (primera.isEmpty() && d.protocol() == QAbstractSocket::IPv4Protocol && !d.isLoopback())
            primera = d.toString();
    EXPECT_EQ(hasRunningInterface(), activa);
    EXPECT_EQ(firstLocalIPv4Address(), primera);

    for (const QString &nombre :
        { QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QHostInfo::localHostName() }) {
        // Repeated addresses are dropped here, so ipv4Addresses() must not return duplicates
        // either.
        QStringList deQt;
        for (const QHostAddress &d : QHostInfo::fromName(nombre).addresses())
            if (d.protocol() == QAbstractSocket::IPv4Protocol && !deQt.contains(d.toString()))
                deQt << d.toString();
        QStringList propias = ipv4Addresses(nombre);
        // Both lists are sorted because the order of the answers is not part of what is checked.
        deQt.sort();
        propias.sort();
        EXPECT_EQ(propias, deQt) << qPrintable(nombre);
    }
    EXPECT_TRUE(ipv4Addresses(QString()).isEmpty());
    EXPECT_EQ(localDomainName(), QHostInfo::localDomainName());
}
