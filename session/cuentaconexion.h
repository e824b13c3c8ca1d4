#pragma once
// The MySQL account through which the ordinary users of a company database connect. Its password
// is never typed nor stored: both ends derive it from the account name with the installation's
// key, kept in the ini of every workstation of the installation.

#include <QString>

// The account of a company database (lower case, at most 16 characters).
QString CuentaConexion(const QString &base);
// The account's password: an HMAC of its name under ClaveInstalacion(); without an installation
// key, the scrambling of stored texts with the program's built-in key, as the databases made
// before the setting existed were given.
QString ClaveUsuarioConexion(const QString &cuenta);

// Ini key of the main section that holds the installation's key.
extern const QString ClaveIniCuentaConexion; // "ClaveCuentaConexion"
// The installation's key; empty when the ini has none.
QString ClaveInstalacion();
bool HayClaveInstalacion();
// Ini key of the main section with a scrambling key chosen by hand ("ClaveEncriptacion").
extern const QString ClaveIniEncriptacion;
// The key of the stored scrambled texts (servers and ports of the profiles, remote passwords):
// "ClaveEncriptacion" when the ini names one, else the installation's key, else the program's
// built-in key.
QString ClaveTextosInstalacion();
// Makes it the current key, and moves this workstation's stored texts that only the built-in key
// opens (profiles, default server and port, the ini's remote passwords) to it. Returns how
// many values were written again.
int AplicarClaveTextos();
// True while the connection password and the stored texts follow from the program alone: no
// installation key and no scrambling key of the installation's own.
bool UsaClaveDeFabrica();
// Writes a new random key into the ini and leaves the file readable by its owner only.
// False with the reason when the file cannot be written.
bool GenerarClaveInstalacion(QString *error = nullptr);
