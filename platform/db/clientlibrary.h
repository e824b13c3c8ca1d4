#pragma once
// The few calls of the MySQL/MariaDB client library that the Qt driver does not offer as connect
// options, made on the driver's own handle: turning local file loading off and on, and the
// handler that decides which file a LOAD DATA LOCAL may read.

#include <QSqlDatabase>
#include <QString>

namespace platform {

// What a connection lets LOAD DATA LOCAL read: nothing, or the one file named here. The server
// names the file it wants; anything but this exact path is refused by the client.
struct LocalFilePermit
{
    QString path; // empty: no file at all
};

// Applies the permit to an open connection of the QMYSQL driver: local loading off, or on with
// a handler that only opens permit->path. The permit must outlive the connection's use.
// False with the reason when the client library cannot be reached.
bool applyLocalFilePermit(const QSqlDatabase &db, const LocalFilePermit *permit, QString *error);

} // namespace platform
