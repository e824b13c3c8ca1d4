#pragma once
// The workstation's ini file: beside the program (or in the user's configuration folder when the
// program's folder cannot be written), main section named after the program. Every read opens
// the file again: nothing is cached, so an edit made while the program runs is seen at once.

#include <QString>

// Worked out by InicializarIni, cleared by FinalizarIni.
extern QString IniFileName;
extern QString IniSeccion;

// Main section for a program file: its name without folder and without ".exe" (case-sensitive),
// first character upper-cased.
QString SeccionIniDePrograma(const QString &rutaPrograma);

// Computes IniFileName and IniSeccion and writes the default file when missing. An empty name
// is fatal ("Error fatal en archivo de configuración INI."); a file that cannot be written throws
// EInOutError.
void InicializarIni();
void FinalizarIni();
// Creates or empties the file; with contenido, writes the default contents.
void CrearIniPorDefecto(bool contenido);

bool ExisteSeccionIni(const QString &seccion);
// The value with every blank removed; empty when missing.
QString LeerIniString(const QString &seccion, const QString &clave);
// The value as stored, trimmed at both ends only; empty when missing.
QString LeerIniTexto(const QString &seccion, const QString &clave);
// LeerIniTexto from any ini file (sections and keys without regard to case); empty when the
// file, the section or the key is missing.
QString LeerTextoIniArchivo(const QString &archivo, const QString &seccion, const QString &clave);
// 0 when missing or not a number.
int LeerIniInteger(const QString &seccion, const QString &clave);
// On only when the value, without blanks and upper-cased, is "SI".
bool LeerIniFlag(const QString &seccion, const QString &clave);
// Writes one key, keeping every other line of the file; the file is replaced atomically.
// False when it cannot be written.
bool EscribirIniString(const QString &seccion, const QString &clave, const QString &valor);

// "DefaultDB" of the main section, two digits ("00", "07").
QString GetIniDefaultDB();
bool EsDebug();
bool EsDebugFiscal();
bool EsSoundsMute();
bool EsQueryDebug();
bool EsCustomizeMenu();
// "Dir"n of [FTPServer] with blanks kept, ending in "/", backslashes turned into "/".
QString GetIniFtpDir(quint8 n);
