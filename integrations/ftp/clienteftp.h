#pragma once
// The least FTP client over libcurl: log in and change to a folder, and upload a file (STOR,
// replacing a remote file of the same name). A server written "ftps://name" asks for explicit
// TLS (AUTH TLS) with the certificate verified against the system's authorities or the one of
// the ini's [CobroElectronico] CertificadosCA. The password is never logged.

#include "session/usuarios.h"

#include <QString>

bool ConectarFtp(const TRFtp &ftp, QString &error);
bool SubirArchivoFtp(const TRFtp &ftp, const QString &archivo, QString &error);
