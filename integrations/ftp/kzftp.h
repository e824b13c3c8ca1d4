#pragma once
// The program's FTP uploader: one global connection, opened by ConectarFtp and kept for the
// uploads that follow (a file and its summary go up in one session) until a new ConectarFtp
// replaces it or the program ends. Uploads run under a progress window whose "Cancelar" aborts
// them; every wait is bounded by [FTPServer] TiempoConexion and TiempoTransferencia (seconds).
// TLS=SI in [FTPServer], or a server written "ftps://name", asks for explicit TLS with the
// server's certificate verified ([FTPServer] CertificadosCA, else the system's authorities).

#include "platform/ftpclient.h"
#include "session/usuarios.h"

#include <QProgressDialog>
#include <QString>
#include <memory>

enum TFtpStatus { FtpNoConectado = 0, FtpConectado = 1, FtpSubiendo = 2, FtpBajando = 3 };

class TKZFtp
{
public:
    TKZFtp();
    ~TKZFtp();
    TKZFtp(const TKZFtp &) = delete;
    TKZFtp &operator=(const TKZFtp &) = delete;

    platform::FtpClient FTP;
    std::unique_ptr<QProgressDialog> ProgressBar;
    QString A; // the local file being uploaded
    TFtpStatus FtpStatus = FtpNoConectado;
    quint8 NroServerEnCurso = 0;
    QString ArchivoEnCurso;
    // Host and user of the session, for the log and the messages (never the password).
    QString Host, Usuario;

    // A transfer's progress: the window's position and caption; false once it is cancelled.
    bool Trabajo(qint64 transferidos, qint64 total);
    // The transfer ended: the window hides.
    void FinTrabajo();
};

// The connected instance, or null.
TKZFtp *KZFtp();

// Connects the global instance (closing one connected before); false when the server is empty
// or the connection fails (logged, with the reason in error when given).
bool ConectarFtp(const TRFtp &ftp, QString *error = nullptr);
// Uploads the file into the ini folder of the server plus subCarpeta ("\" read as "/"), under its
// own name; appending with `agregar`. True only when the remote size then equals the local one;
// error, when given, receives why it was not.
bool SubirArchivoFtp(const QString &archivo, const QString &subCarpeta, bool agregar,
    bool muestraProgreso, QString *error = nullptr);
// The size of a file of the current remote folder; 0 when not connected or unknown.
qint64 TamanioArchivoFtp(const QString &nombre);
// Closes the global instance (at the program's end).
void CerrarFtp();

// The direct-debit batches: connect and check that the account's folder (PathInic) can be
// reached, so that a bank file never lands elsewhere; then each file into that folder, replaced.
bool ConectarFtpCobro(const TRFtp &ftp, QString &error);
bool SubirArchivoFtpCobro(const TRFtp &ftp, const QString &archivo, QString &error);
