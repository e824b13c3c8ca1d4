/*
 * Keeps one FTP session in Global and runs uploads over it under a cancellable progress window.
 * ConectarFtp builds the settings from the record and the ini and publishes the instance only once
 * it is connected; the upload and size functions then work on that instance and refuse to run
 * without it. During an upload the client calls back into Trabajo, which moves the window and
 * reports a cancellation. The Cobro functions reuse the same session with the folder taken from
 * the record.
 */
#include "integrations/ftp/kzftp.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

constexpr int kTiempoConexion = 15;
constexpr int kTiempoTransferencia = 60;

// Owned here, never by a static destructor: it holds a window, which must go before the
// application does (the program's quit closes it; a process that never quits just drops it).
TKZFtp *Global = nullptr;

QString seccion()
{
    return QStringLiteral("FTPServer");
}

// Zero or negative values count as not set, so the ini cannot turn a wait off: -5 for
// TiempoTransferencia gives 60.
int segundosIni(const char *clave, int defecto)
{
    const int n = LeerIniInteger(seccion(), QLatin1String(clave));
    return n > 0 ? n : defecto;
}

platform::FtpSettings ajustes(const TRFtp &ftp)
{
    platform::FtpSettings s;
    QString servidor = ftp.Server.trimmed();
    s.tls = LeerIniFlag(seccion(), QStringLiteral("TLS"));
    if (servidor.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive)) {
        s.tls = true;
        servidor = servidor.mid(7);
    } else if (servidor.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        servidor = servidor.mid(6);
    }
    if (servidor.endsWith(u'/'))
        servidor.chop(1);
    s.host = servidor;
    s.port = ftp.Port > 0 ? ftp.Port : 21;
    s.user = ftp.User.trimmed();
    s.password = ftp.Psw;
    s.caFile = LeerIniTexto(seccion(), QStringLiteral("CertificadosCA"));
    // Its name when only the direct-debit uploads used it.
    if (s.caFile.isEmpty())
        s.caFile
            = LeerIniTexto(QStringLiteral("CobroElectronico"), QStringLiteral("CertificadosCA"));
    s.connectTimeout = segundosIni("TiempoConexion", kTiempoConexion);
    s.transferTimeout = segundosIni("TiempoTransferencia", kTiempoTransferencia);
    return s;
}

QString quien(const platform::FtpSettings &s)
{
    return s.host + QStringLiteral(" (usuario ") + s.user + u')';
}

// The window's range in units that fit an int: bytes, or kilobytes for a huge file.
qint64 escala(qint64 total)
{
    // A file of 3221225472 bytes exceeds the int limit of 2147483647 and is counted in units of
    // 1024, giving 3145728. The range and the position must use the same scale.
    return total > std::numeric_limits<int>::max() ? 1024 : 1;
}

} // namespace

TKZFtp::TKZFtp()
    : ProgressBar(std::make_unique<QProgressDialog>())
{
    ProgressBar->setObjectName(QStringLiteral("ProgressBarFtp"));
    ProgressBar->setWindowTitle(QStringLiteral("FTP"));
    ProgressBar->setCancelButtonText(QStringLiteral("Cancelar"));
    ProgressBar->setWindowModality(Qt::ApplicationModal);
    ProgressBar->setMinimumDuration(0);
    // Otherwise reaching the maximum would reset and close the window by itself; here FinTrabajo
    // decides when it hides.
    ProgressBar->setAutoReset(false);
    ProgressBar->setAutoClose(false);
    // Otherwise it would show itself a few seconds after creation.
    ProgressBar->reset();
    ProgressBar->hide();
}

TKZFtp::~TKZFtp() = default;

bool TKZFtp::Trabajo(qint64 transferidos, qint64 total)
{
    // Handles pending events first, so that a click on "Cancelar" during the blocking upload is
    // seen in the check below.
    QCoreApplication::processEvents();
    if (ProgressBar->wasCanceled())
        return false;
    const QFileInfo info(A);
    // Falls back to the local file's size when the transfer reports no total.
    const qint64 tamanio = total > 0 ? total : info.size();
    // setValue can make a hidden QProgressDialog appear, so the check keeps an upload without
    // visible progress hidden.
    if (ProgressBar->isVisible())
        ProgressBar->setValue(int(transferidos / escala(tamanio)));
    if (FtpStatus == FtpSubiendo)
        ProgressBar->setLabelText(QStringLiteral("Subiendo ") + ArchivoEnCurso
            + QStringLiteral(" : ") + QString::number(transferidos / 1024)
            + QStringLiteral("Kb de ") + QString::number(tamanio / 1024) + QStringLiteral("Kb"));
    return true;
}

void TKZFtp::FinTrabajo()
{
    ProgressBar->hide();
    FtpStatus = FtpConectado;
}

TKZFtp *KZFtp()
{
    return Global;
}

// Can be called at any time and repeatedly: deleting null does nothing, and clearing the pointer
// makes KZFtp() return null afterwards.
void CerrarFtp()
{
    delete Global;
    Global = nullptr;
}

bool ConectarFtp(const TRFtp &ftp, QString *error)
{
    // Checked before the old session is closed, so an empty server name leaves an existing
    // connection in place.
    if (ftp.Server.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No se indicó el servidor FTP.");
        return false;
    }
    // The old session goes before the new one is tried, so a failed attempt leaves no connection
    // at all.
    CerrarFtp();
    // A static initializer runs once per process, so reconnecting does not add another handler for
    // the quit signal.
    static const bool alSalir = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, &CerrarFtp);
        return true;
    }();
    Q_UNUSED(alSalir);
    // Owned locally until connected; on failure it destroys itself and Global stays null.
    auto instancia = std::make_unique<TKZFtp>();
    const platform::FtpSettings s = ajustes(ftp);
    instancia->Host = s.host;
    instancia->Usuario = s.user;
    if (!instancia->FTP.connectToHost(s)) {
        RegistrarLog(QStringLiteral("No se ha podido conectar con el servidor FTP : ") + quien(s)
            + QStringLiteral(": ") + instancia->FTP.error());
        if (error)
            *error = instancia->FTP.error();
        return false;
    }
    instancia->FtpStatus = FtpConectado;
    RegistrarLog(QStringLiteral("Inicio de conexión con el servidor FTP       : ") + quien(s));
    Global = instancia.release();
    return true;
}

bool SubirArchivoFtp(const QString &archivo, const QString &subCarpeta, bool agregar,
    bool muestraProgreso, QString *error)
{
    // Stores the reason when the caller wants it and returns false, so each failure can be a
    // single return statement.
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    if (!QFileInfo(archivo).isFile()) {
        MsjError(QStringLiteral("No exite el archivo : ") + archivo);
        return fallar(QStringLiteral("No exite el archivo : ") + archivo);
    }
    TKZFtp *ftp = Global;
    if (!ftp || !ftp->FTP.isConnected()) {
        MsjError(QStringLiteral("No existe conexión con el servidor FTP."));
        return fallar(QStringLiteral("No existe conexión con el servidor FTP."));
    }
    const QFileInfo info(archivo);
    ftp->FtpStatus = FtpSubiendo;
    ftp->A = archivo;
    ftp->ArchivoEnCurso = info.fileName();
    const qint64 local = info.size();
    // Also clears the cancelled state of an earlier upload, which would otherwise stop this one at
    // its first progress call.
    ftp->ProgressBar->reset();
    ftp->ProgressBar->setRange(0, int(local / escala(local)));
    QString carpeta = GetIniFtpDir(ftp->NroServerEnCurso);
    // The two parts are joined without adding a separator, so one of them has to supply the slash.
    if (!subCarpeta.isEmpty())
        carpeta += QString(subCarpeta).replace(u'\\', u'/');
    if (!ftp->FTP.changeFolder(carpeta)) {
        const QString respuesta = ftp->FTP.lastReply();
        MsjError(respuesta.isEmpty() ? ftp->FTP.error() : respuesta);
    }
    if (muestraProgreso)
        ftp->ProgressBar->show();
    // The callback keeps the raw pointer, so the instance has to live until upload returns.
    const bool subido = ftp->FTP.upload(archivo, ftp->ArchivoEnCurso, agregar,
        [ftp](qint64 hechos, qint64 total) { return ftp->Trabajo(hechos, total); });
    // Runs before the result is examined, so the application-modal window is gone before any
    // message box opens.
    ftp->FinTrabajo();
    // A cancellation and a timeout are shown to the user here; other failures are only returned
    // through error, for the caller to report.
    if (!subido) {
        if (ftp->FTP.aborted()) {
            MsjError(QStringLiteral("Se canceló la subida de ") + ftp->ArchivoEnCurso
                + QStringLiteral("."));
            return fallar(QStringLiteral("Subida cancelada."));
        }
        const QString motivo = ftp->FTP.error();
        if (ftp->FTP.timedOut())
            MsjError(QStringLiteral("La subida de ") + ftp->ArchivoEnCurso
                + QStringLiteral(" se detuvo: ") + motivo);
        return fallar(motivo);
    }
    const qint64 remoto = TamanioArchivoFtp(ftp->ArchivoEnCurso);
    if (remoto != local)
        return fallar(QStringLiteral("El servidor guardó %1 bytes de los %2 de %3.")
                          .arg(remoto)
                          .arg(local)
                          .arg(ftp->ArchivoEnCurso));
    return true;
}

// The name is looked up in the session's current remote folder, so the result depends on the last
// folder change. A negative answer from the client becomes 0.
qint64 TamanioArchivoFtp(const QString &nombre)
{
    TKZFtp *ftp = Global;
    if (!ftp || !ftp->FTP.isConnected()) {
        MsjError(QStringLiteral("No existe conexión con el servidor FTP."));
        return 0;
    }
    ftp->FtpStatus = FtpConectado;
    const qint64 n = ftp->FTP.remoteSize(nombre);
    return n < 0 ? 0 : n;
}

bool ConectarFtpCobro(const TRFtp &ftp, QString &error)
{
    if (!ConectarFtp(ftp, &error))
        return false;
    TKZFtp *f = Global;
    if (f->FTP.changeFolder(GetIniFtpDir(f->NroServerEnCurso) + ftp.PathInic))
        return true;
    // The server's own reply is preferred to the client's text. It has to be copied before
    // CerrarFtp, which deletes the object f points to.
    error = f->FTP.lastReply().isEmpty() ? f->FTP.error() : f->FTP.lastReply();
    CerrarFtp();
    return false;
}

// Uses the session already open, so ConectarFtpCobro must have succeeded first; from ftp only
// PathInic is read. The two flags mean replace rather than append, and show the progress window.
bool SubirArchivoFtpCobro(const TRFtp &ftp, const QString &archivo, QString &error)
{
    return SubirArchivoFtp(archivo, ftp.PathInic, false, true, &error);
}
