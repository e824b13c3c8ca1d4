#pragma once
// The check of the server's name in its certificate on encrypted database connections.

namespace platform {

// While one lives, a connect of the client library on this thread also verifies that the
// server's certificate names the host connected to (MYSQL_OPT_SSL_VERIFY_SERVER_CERT), which the
// Qt driver takes no option for: the program's own mysql_real_connect (clientlibrary.cpp),
// exported to the driver, sets it on the handle the driver made. applied() tells that it did, so
// that a build where the driver does not reach it fails closed instead of connecting unchecked.
class ServerNameCheck
{
public:
    explicit ServerNameCheck(bool wanted);
    ~ServerNameCheck();
    ServerNameCheck(const ServerNameCheck &) = delete;
    ServerNameCheck &operator=(const ServerNameCheck &) = delete;
    bool applied() const;

private:
    bool m_previous;
};

} // namespace platform
