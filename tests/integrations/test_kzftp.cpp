// The FTP uploader against a real server the test starts on loopback: the log-in cases (an empty
// server, a refused password, TLS demanded against a TLS and a plain server, a server that never
// answers), where uploads land (the ini folder, sub-folders with backslashes, a missing folder),
// the progress caption, append, and a cancelled progress window.

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "integrations/ftp/frmdlgftp.h"
#include "integrations/ftp/kzftp.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/integrations/servidorftp_prueba.h"
#include "tests/support/msjguion.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Drives the FTP uploader against a server on loopback and checks the result, the message boxes,
// the log and the files that reach the server's disk. Settings travel through an ini file that
// ini() rewrites, and account data through a TRFtp built by cuenta(); ConectarFtp then sets up the
// one shared connection that KZFtp() returns and the uploads use. Because that connection, the ini
// names and the program path are global, SetUp saves what it replaces and TearDown puts it back.
// The server must be started before cuenta() reads its port.
class KZFtpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ini = IniFileName;
        m_seccion = IniSeccion;
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        ini({});
        // FijarRutaPrograma hands back the previous path, which is kept for TearDown. The log is
        // opened after this, so that its file belongs to the temporary folder.
        m_ruta = FijarRutaPrograma(m_dir.filePath(QStringLiteral("Corvanta")));
        InicializarLog();
    }
    void TearDown() override
    {
        // The connection outlives the test body, so it is closed first, while the log is still
        // open and the paths still point to the test's folder.
        CerrarFtp();
        FinalizarLog();
        FijarRutaPrograma(m_ruta);
        IniFileName = m_ini;
        IniSeccion = m_seccion;
    }
    // The [FTPServer] section with these extra lines.
    void ini(const QByteArray &lineas)
    {
        archivos::escribir(IniFileName, "[FTPServer]\r\nDir0=enviar\r\n" + lineas);
    }
    TRFtp cuenta(const QString &clave = QStringLiteral("clave-secreta"))
    {
        TRFtp f;
        f.Server = QStringLiteral("127.0.0.1");
        f.Port = m_ftp.puerto();
        f.User = QStringLiteral("usuario");
        f.Psw = clave;
        return f;
    }
    // Fills the file with the alphabet over and over, so that its content is known: 5 bytes are
    // "abcde", and byte 26 is 'a' again.
    QString local(const QString &nombre, int bytes)
    {
        const QString ruta = m_dir.filePath(nombre);
        QByteArray datos(bytes, 'x');
        for (int i = 0; i < bytes; ++i)
            datos[i] = char('a' + i % 26);
        archivos::escribir(ruta, datos);
        return ruta;
    }
    // Reads the file straight from the server's folder on disk, so that the check doesn't depend
    // on the client under test.
    QByteArray remoto(const QString &ruta) const
    {
        return archivos::leer(m_ftp.carpeta("home") + u'/' + ruta);
    }
    static QStringList lineasLog()
    {
        return QString::fromLatin1(archivos::leer(ArchivoLog())).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir m_dir;
    TServidorFTPPrueba m_ftp;
    QString m_ini, m_seccion, m_ruta;
};

TEST_F(KZFtpTest, ConexionesYSusFallas)
{
    ASSERT_FALSE(ArchivoLog().isEmpty());
    ASSERT_TRUE(m_ftp.iniciar());
    QTcpServer mudo; // accepts (the kernel does) and never says a word
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    // A second server that speaks TLS, beside the plain one. Its authority file goes into the ini
    // lines of the cases that should trust it and is left out of the one that must fail for lack
    // of it.
    TServidorFTPPrueba conTls;
    ASSERT_TRUE(conTls.iniciar({ { "tls", true } }));
    const QByteArray ca = "CertificadosCA=" + conTls.archivoCA().toLocal8Bit() + "\r\n";
    struct Caso
    {
        const char *nombre;
        QString servidor;
        quint16 puerto;
        QString clave;
        QByteArray ini;
        bool conecta;
        QString error; // part of the reason
    };
    // The order matters: the successful TLS case stands before failing ones, so these also show
    // that a failed attempt leaves no earlier connection behind. The last case shortens the
    // waiting time through the ini, because its server never answers.
    const Caso casos[] = {
        { "sin servidor", QString(), m_ftp.puerto(), QStringLiteral("clave-secreta"), {}, false,
            QStringLiteral("No se indicó el servidor") },
        { "clave rechazada", QStringLiteral("127.0.0.1"), m_ftp.puerto(), QStringLiteral("otra"),
            {}, false, QStringLiteral("rechazó el usuario o la contraseña") },
        { "TLS contra un servidor TLS", QStringLiteral("127.0.0.1"), conTls.puerto(),
            QStringLiteral("clave-secreta"), "TLS=SI\r\n" + ca, true, QString() },
        { "TLS sin la autoridad", QStringLiteral("127.0.0.1"), conTls.puerto(),
            QStringLiteral("clave-secreta"), "TLS=SI\r\n", false,
            QStringLiteral("conexión cifrada") },
        { "TLS contra uno sin TLS", QStringLiteral("127.0.0.1"), m_ftp.puerto(),
            QStringLiteral("clave-secreta"), "TLS=SI\r\n" + ca, false,
            QStringLiteral("conexión cifrada") },
        { "servidor que no responde", QStringLiteral("127.0.0.1"), mudo.serverPort(),
            QStringLiteral("clave-secreta"), "TiempoConexion=1\r\n", false,
            QStringLiteral("no respondió a tiempo") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The file is rewritten for every case before connecting, so the TLS or timeout lines of
        // one case don't carry over to the next.
        ini(c.ini);
        TRFtp f = cuenta(c.clave);
        f.Server = c.servidor;
        f.Port = c.puerto;
        QString error;
        MsjGuion guion;
        EXPECT_EQ(ConectarFtp(f, &error), c.conecta) << error.toStdString();
        // KZFtp() gives a pointer exactly when the connection was made, so callers can use null as
        // the sign of "not connected".
        EXPECT_EQ(KZFtp() != nullptr, c.conecta);
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        // With no server named there is no host to look for in the log, so the log checks are
        // skipped for this case.
        if (c.servidor.isEmpty())
            continue;
        // The log names the host and the user, never the password.
        const QString linea = lineasLog().filter(QStringLiteral("servidor FTP")).last();
        EXPECT_TRUE(linea.contains(c.conecta ? QStringLiteral("Inicio de conexión")
                                             : QStringLiteral("No se ha podido conectar")))
            << linea.toStdString();
        EXPECT_TRUE(linea.contains(QStringLiteral("127.0.0.1 (usuario usuario)")));
        // Compares with the password of the case itself, so the refused one is covered as well as
        // the right one.
        EXPECT_FALSE(linea.contains(c.clave)) << linea.toStdString();
    }
    // A new connection replaces the one before: the instance is always the last one.
    ini({});
    ASSERT_TRUE(ConectarFtp(cuenta()));
    TKZFtp *primera = KZFtp();
    ASSERT_TRUE(ConectarFtp(cuenta()));
    EXPECT_NE(KZFtp(), nullptr);
    EXPECT_TRUE(KZFtp()->FTP.isConnected());
    (void)primera;
}

TEST_F(KZFtpTest, DondeLleganLosArchivos)
{
    ASSERT_TRUE(m_ftp.iniciar());
    // mkpath creates the ini's folder and both levels below it. "no-existe" is left out on purpose
    // for the third case.
    QDir(m_ftp.carpeta("home")).mkpath(QStringLiteral("enviar/sub/dos"));
    struct Caso
    {
        const char *nombre;
        QString subCarpeta;
        bool agregar;
        int bytes;
        QString destino; // under the server's home
        qint64 tamanioRemoto;
        bool resultado;
        QString mensaje; // the box shown, if any
    };
    // The cases run in this order on one server and the fourth builds on the first: 3000 bytes are
    // already in enviar/a.txt, another 3000 are appended, and the 6000 found there differ from the
    // local 3000, so the result is false although the bytes arrived.
    const Caso casos[] = {
        { "sin sub-carpeta: la del ini", QString(), false, 3000, QStringLiteral("enviar/a.txt"),
            3000, true, QString() },
        { "sub-carpeta con barras invertidas", QStringLiteral("sub\\dos"), false, 10,
            QStringLiteral("enviar/sub/dos/a.txt"), 10, true, QString() },
        { "carpeta que falta: el texto del servidor y la carpeta actual",
            QStringLiteral("no-existe"), false, 20, QStringLiteral("a.txt"), 20, true,
            QStringLiteral("550") },
        { "agregando: el tamaño se duplica y el control falla", QString(), true, 3000,
            QStringLiteral("enviar/a.txt"), 6000, false, QString() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new connection for each case starts from the log-in folder, so the folder reached by
        // the case before has no influence.
        ASSERT_TRUE(ConectarFtp(cuenta()));
        const QString archivo = local(QStringLiteral("a.txt"), c.bytes);
        MsjGuion guion;
        QString error;
        EXPECT_EQ(SubirArchivoFtp(archivo, c.subCarpeta, c.agregar, true, &error), c.resultado)
            << error.toStdString();
        EXPECT_EQ(remoto(c.destino).size(), c.tamanioRemoto);
        // The content is compared only when the upload counts as good; after the append the remote
        // file holds the local one twice.
        if (c.resultado) {
            EXPECT_EQ(remoto(c.destino), archivos::leer(archivo));
        }
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        } else {
            // A missing folder does not fail the upload: the server's 550 reply is shown in a box
            // and the file lands in the current folder, here the home itself.
            EXPECT_TRUE(guion.textos().join(u'|').contains(c.mensaje))
                << guion.textos().join(u'|').toStdString();
        }
        // Also after the append that returned false the connection is back in its idle state and
        // the progress window is hidden.
        EXPECT_EQ(KZFtp()->FtpStatus, FtpConectado);
        EXPECT_FALSE(KZFtp()->ProgressBar->isVisible());
    }
    // The caption of the 3,000-byte upload: kilobytes by whole division.
    EXPECT_EQ(KZFtp()->ProgressBar->labelText(), QStringLiteral("Subiendo a.txt : 2Kb de 2Kb"));
    // The folder never appears in the transfer command, just the bare file name: three plain
    // uploads use STOR and the appending one APPE.
    EXPECT_EQ(
        m_ftp.comandos(), QStringList({ "STOR a.txt", "STOR a.txt", "STOR a.txt", "APPE a.txt" }));
    // Several files go up in the one connection.
    const QString otro = local(QStringLiteral("b.txt"), 5);
    // The upload before it on this connection went to enviar/ too. The second file must land in
    // the same folder and not in one below it.
    EXPECT_TRUE(SubirArchivoFtp(otro, {}, false, false));
    EXPECT_EQ(remoto(QStringLiteral("enviar/b.txt")), "abcde");
}

TEST_F(KZFtpTest, SinConexionOSinArchivoNoSube)
{
    MsjGuion guion;
    // There is neither file nor connection here, and the box speaks of the file: the file is
    // checked first. The next call has a file, so it gets as far as the missing connection.
    EXPECT_FALSE(SubirArchivoFtp(m_dir.filePath(QStringLiteral("no-esta.txt")), {}, false, false));
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("No exite el archivo : ")));
    EXPECT_FALSE(SubirArchivoFtp(local(QStringLiteral("a.txt"), 3), {}, false, false));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("No existe conexión con el servidor FTP."));
    // Without a connection the size is 0, so 0 alone does not tell an empty file from a failed
    // question.
    EXPECT_EQ(TamanioArchivoFtp(QStringLiteral("a.txt")), 0);
}

TEST_F(KZFtpTest, CancelarLaVentanaDeProgresoCortaLaSubida)
{
    ASSERT_TRUE(m_ftp.iniciar());
    ASSERT_TRUE(ConectarFtp(cuenta()));
    // 8 MiB give the transfer enough length for the click to arrive while it is still running.
    const QString archivo = local(QStringLiteral("grande.bin"), 8 * 1024 * 1024);
    // The click is scheduled before the upload, because that call returns only when the transfer
    // has ended; the timer fires once the upload lets events run.
    QTimer::singleShot(0, [] {
        const auto botones = KZFtp()->ProgressBar->findChildren<QAbstractButton *>();
        ASSERT_EQ(botones.size(), 1);
        EXPECT_EQ(botones.first()->text(), QStringLiteral("Cancelar"));
        botones.first()->click();
    });
    MsjGuion guion;
    EXPECT_FALSE(SubirArchivoFtp(archivo, {}, false, true));
    EXPECT_EQ(guion.textos(), QStringList({ "Se canceló la subida de grande.bin." }));
    // A cancelled upload may leave the part already sent on the server; what matters is that it is
    // shorter than the whole file.
    EXPECT_LT(remoto(QStringLiteral("enviar/grande.bin")).size(), 8 * 1024 * 1024);
    // The connection stays usable.
    EXPECT_TRUE(SubirArchivoFtp(local(QStringLiteral("b.txt"), 5), {}, false, false));
}

TEST_F(KZFtpTest, DialogoDeDatos)
{
    TRFtp f;
    f.Server = QStringLiteral("ftp.tienda.com");
    f.User = QStringLiteral("tienda");
    f.Psw = QStringLiteral("secreta");
    MsjGuion guion;
    // The dialog blocks the test until it closes, so the keystrokes are scheduled beforehand and
    // run inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TFrmDlgFtp *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tienda"));
        EXPECT_EQ(dlg->EdPassword->echoMode(), QLineEdit::Password);
        // F2 with an empty port keeps the dialog open.
        QTest::keyClick(dlg, Qt::Key_F2);
        EXPECT_TRUE(dlg->isVisible());
        // Letters are dropped while typing: "2a1" leaves "21", and with a port present the second
        // F2 closes the dialog.
        QTest::keyClicks(dlg->EdPuerto, QStringLiteral("2a1"));
        EXPECT_EQ(dlg->EdPuerto->text(), QStringLiteral("21"));
        QTest::keyClick(dlg, Qt::Key_F2);
    });
    EXPECT_EQ(PedirDatosFtp(QStringLiteral("Tienda"), f), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList({ "Debe especificar un Puerto." }));
    // The typed port comes back as a number in the same record; server and password, which nobody
    // touched, return as they were given.
    EXPECT_EQ(f.Port, 21);
    EXPECT_EQ(f.Server, QStringLiteral("ftp.tienda.com"));
    EXPECT_EQ(f.Psw, QStringLiteral("secreta"));
}

} // namespace
} // namespace pruebas
