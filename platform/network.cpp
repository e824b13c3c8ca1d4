/*
 * Answers questions about hosts, interfaces and the resolver's domain with blocking system calls.
 * Names are resolved through Direcciones, which owns the address list for the length of one call;
 * tcpReachable() walks that list with conectar() under a single deadline. Nothing is kept between
 * calls, and a failure comes back as false or an empty result, with no reason given.
 */
#include "platform/network.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// getaddrinfo()'s list, freed with its owner.
struct Direcciones
{
    addrinfo *lista = nullptr;
    Direcciones(const QString &host, const char *servicio, int familia)
    {
        addrinfo pista {};
        pista.ai_family = familia;
        // Without a socket type, getaddrinfo() may list the same address once for each type.
        pista.ai_socktype = SOCK_STREAM;
        if (getaddrinfo(host.toUtf8().constData(), servicio, &pista, &lista) != 0)
            lista = nullptr;
    }
    ~Direcciones()
    {
        if (lista)
            freeaddrinfo(lista);
    }
    Direcciones(const Direcciones &) = delete;
    Direcciones &operator=(const Direcciones &) = delete;
};

// A non-blocking connect to one address, waiting at most until the deadline.
bool conectar(const addrinfo &a, const QDeadlineTimer &limite)
{
    const int s
        = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (s < 0)
        return false;
    // On a non-blocking socket this normally fails at once with EINPROGRESS while the connection
    // goes on; any other error is final.
    bool ok = ::connect(s, a.ai_addr, a.ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p { s, POLLOUT, 0 };
        int r;
        do {
            // The remaining time is worked out again after each interrupting signal, so signals
            // cannot stretch the wait. A negative value would make poll() wait without limit,
            // hence the 0.
            r = ::poll(&p, 1, int(std::max<qint64>(0, limite.remainingTime())));
        } while (r < 0 && errno == EINTR && !limite.hasExpired());
        int error = 0;
        socklen_t largo = sizeof error;
        // Being writable only means that the attempt has ended; SO_ERROR tells whether it
        // succeeded or was, for example, refused. An r of 0 is a time-out.
        ok = r > 0 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &largo) == 0 && error == 0;
    }
    ::close(s);
    return ok;
}

} // namespace

bool tcpReachable(const QString &host, int port, int milliseconds)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    // The clock starts before the name is resolved: of 3000 ms, a lookup of 1000 leaves 2000 for
    // all the addresses together. With 0 or less no address is tried.
    const QDeadlineTimer limite(std::max(0, milliseconds));
    const Direcciones d(host, QByteArray::number(port).constData(), AF_UNSPEC);
    for (const addrinfo *a = d.lista; a && !limite.hasExpired(); a = a->ai_next)
        if (conectar(*a, limite))
            return true;
    return false;
}

bool hasRunningInterface()
{
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return false;
    bool hay = false;
    for (const ifaddrs *i = lista; i && !hay; i = i->ifa_next)
        hay = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING)
            && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(lista);
    return hay;
}

QStringList ipv4Addresses(const QString &hostName)
{
    QStringList r;
    if (hostName.isEmpty())
        return r;
    const Direcciones d(hostName, nullptr, AF_INET);
    for (const addrinfo *a = d.lista; a; a = a->ai_next) {
        char texto[INET_ADDRSTRLEN] = {};
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
        if (a->ai_family == AF_INET && inet_ntop(AF_INET, &v4->sin_addr, texto, sizeof texto)) {
            const QString ip = QString::fromLatin1(texto);
            if (!r.contains(ip))
                r << ip;
        }
    }
    return r;
}

QString firstLocalIPv4Address()
{
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return {};
    QString ip;
    for (const ifaddrs *i = lista; i && ip.isEmpty(); i = i->ifa_next) {
        // The list has one entry per interface and address, and an entry may carry no address at
        // all.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        char texto[INET_ADDRSTRLEN] = {};
        // The address is in network order; after ntohl() its first number is the top byte.
        // 0x7F000001 shifted by 24 gives 127, so the whole loopback range is skipped.
        if ((ntohl(v4->sin_addr.s_addr) >> 24) != 127
            && inet_ntop(AF_INET, &v4->sin_addr, texto, sizeof texto))
            ip = QString::fromLatin1(texto);
    }
    freeifaddrs(lista);
    return ip;
}

QString localDomainName()
{
    struct __res_state estado
    {
    };
    if (res_ninit(&estado) != 0)
        return {};
    // fromAce() turns an encoded international name into Unicode. The text is taken out of the
    // state before res_nclose() releases it.
    QString dominio = QUrl::fromAce(QByteArray(estado.defdname));
    if (dominio.isEmpty() && estado.dnsrch[0])
        dominio = QUrl::fromAce(QByteArray(estado.dnsrch[0]));
    res_nclose(&estado);
    return dominio;
}

} // namespace platform
