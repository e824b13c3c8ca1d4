#pragma once
// The few network questions the program asks, answered with the system's own calls: Qt Network,
// with the Kerberos and proxy libraries it brings, would otherwise be loaded at every start of
// the program although the log-in never uses it.

#include <QString>
#include <QStringList>

namespace platform {

// Whether host:port accepts a TCP connection within the time (the name resolved first; every
// address it gives is tried while time is left).
bool tcpReachable(const QString &host, int port, int milliseconds);

// Whether an interface other than the loopback is up and running.
bool hasRunningInterface();

// The IPv4 addresses a host name resolves to, as text, each once, in the resolver's order.
QStringList ipv4Addresses(const QString &hostName);

// The first IPv4 address of an interface, other than the loopback's, as text; empty when none.
QString firstLocalIPv4Address();

// The resolver's domain (its configuration's "domain", else its first "search" domain).
QString localDomainName();

} // namespace platform
