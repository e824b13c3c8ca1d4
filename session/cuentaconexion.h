#pragma once
// The MySQL account through which the ordinary users of a company database connect. Its password
// is never typed nor stored: both ends derive it from the account name.

#include <QString>

// The account of a company database (lower case, at most 16 characters).
QString CuentaConexion(const QString &base);
// The account's password, derived from its name by the scrambling of stored texts.
QString ClaveUsuarioConexion(const QString &cuenta);
