// The web shop's article file, end to end from the form: the preview, the file that reaches a
// real FTP server byte for byte (header, inactive articles, rounding whatever the workstation's
// locale), the import address then opened and fetched from an HTTP stand-in of the shop that
// checks the uploaded file; an upload that fails the size check opens nothing; the FTP password
// entered in the form stored scrambled in an owner-only ini.

#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "integrations/ftp/frmdlgftp.h"
#include "integrations/prestashop/exportacionprestashop.h"
#include "integrations/prestashop/frmprestashopexport.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "platform/textfile.h"
#include "session/comandosprincipal.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/integrations/servidorftp_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/variableentorno.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>

namespace pruebas {
namespace {

// clang-format off
// The shop's import: reads the uploaded file from the FTP home and checks it as the shop's add-on
// reads it; answers 200 "importados N" or 422 with the fault.
inline const char kTienda[] = R"PY(
import sys, os, re, threading
from http.server import HTTPServer, BaseHTTPRequestHandler
archivo, port = sys.argv[1:3]
CAB = 'REFERENCE;DESCRIPTION;REAL STOCK;ALERT STOCK;PRE-TAX RETAIL PRICE;WHOLESALE_PRICE'
def revisar():
    datos = open(archivo, 'rb').read()
    if not datos.endswith(b'\r\n'):
        return 'sin fin de linea'
    lineas = datos.decode('cp1252').split('\r\n')[:-1]
    if lineas[0] != CAB:
        return 'cabecera'
    for l in lineas[1:]:
        c = l.split(';')
        if len(c) != 6 or not c[0]:
            return 'campos: ' + l
        if not re.fullmatch(r'-?\d+', c[2]) or not re.fullmatch(r'-?\d+', c[3]):
            return 'stock: ' + l
        if not re.fullmatch(r'-?\d+\.\d\d', c[4]) or not re.fullmatch(r'-?\d+\.\d\d', c[5]):
            return 'precio: ' + l
    return len(lineas) - 1
class Tienda(BaseHTTPRequestHandler):
    def do_GET(self):
        r = revisar() if os.path.exists(archivo) else 'sin archivo'
        ok = isinstance(r, int)
        cuerpo = ('importados %d' % r if ok else r).encode()
        self.send_response(200 if ok else 422)
        self.send_header('Content-Length', str(len(cuerpo)))
        self.end_headers()
        self.wfile.write(cuerpo)
    def log_message(self, *a):
        pass
s = HTTPServer(('127.0.0.1', int(port)), Tienda)
threading.Thread(target=s.serve_forever, daemon=True).start()
print('listo', flush=True)
sys.stdin.read()
s.shutdown()
)PY";
// clang-format on

class TTiendaPrueba : public TServidorPythonPrueba
{
public:
    // The script gets the path of the uploaded file and a port. It prints "listo" only once its
    // server thread is started, and it ends when its standard input closes, so it never outlives a
    // caller that closes the pipe.
    bool iniciar(const QString &archivo)
    {
        return arrancar(kTienda, 23000, 13, 7,
            [archivo](quint16 puerto) {
                // The order is that of sys.argv[1:3] in the script: file first, port second.
                return QStringList { archivo, QString::number(puerto) };
            },
            {});
    }
};

// The page fetched as the browser would; the status and the body.
std::pair<int, QString> traer(const QUrl &url)
{
    // The manager owns the reply, so both must stay alive until the status and the body have been
    // copied out below.
    QNetworkAccessManager red;
    QNetworkReply *r = red.get(QNetworkRequest(url));
    QEventLoop espera;
    // The connection is made before the loop runs. The reply finishes through events, so the
    // signal cannot be missed between get() and exec().
    QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Bounds the wait to 20 seconds. On a timeout there is no status attribute and toInt() gives
    // 0, so the caller's comparison with 200 fails instead of the test hanging.
    QTimer::singleShot(20000, &espera, &QEventLoop::quit);
    espera.exec();
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body is read whatever the status: with a 422 it carries the shop's reason, which then
    // shows up in the failed comparison.
    const QString cuerpo = QString::fromUtf8(r->readAll());
    r->deleteLater();
    return { estado, cuerpo };
}

// Keeps the form away from the workstation's own settings: the global ini name and section point
// into a temporary folder for the length of a test, and TMPDIR points to a second folder where
// leftovers can be counted.
class PrestaShopTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be checked
        // here before going on.
        if (HasFatalFailure())
            return;
        // The globals are kept before being replaced, since other tests of the same process use
        // them too.
        m_ini = IniFileName;
        m_seccion = IniSeccion;
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        // Built here and not with the other members: m_tmp must exist first, and temporary folders
        // made earlier stay outside the one that restos() lists.
        m_tmpdir.emplace("TMPDIR", m_tmp.path().toLocal8Bit());
    }
    // Undoes SetUp in reverse: the temporary folder and the ini globals first, the base fixture
    // last.
    void TearDown() override
    {
        m_tmpdir.reset();
        IniFileName = m_ini;
        IniSeccion = m_seccion;
        ArticulosTest::TearDown();
    }
    // Starts both servers and then writes the ini. The order matters, because the ports written
    // there are known only once each server runs. It uses ASSERT, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop when it fails.
    void configurar(const QJsonObject &opcionesFtp = {})
    {
        ASSERT_TRUE(m_ftp.iniciar(opcionesFtp));
        // The shop looks at the very path the upload must produce: the FTP home plus ArtsCSVPath
        // and ArtsCSVName as written in the ini below. Change one and the other must follow, or
        // the shop answers "sin archivo".
        ASSERT_TRUE(m_tienda.iniciar(m_ftp.carpeta("home") + QStringLiteral("/enviar/arts.csv")));
        // The password goes in already scrambled, the way the program stores it. The import
        // address carries a query, so the test that opens it compares only its path.
        archivos::escribir(IniFileName,
            "[PrestaShop]\r\nArtsCSVName=arts.csv\r\nUrlPrestaShop=https://tienda.example\r\n"
            "FTPHost=127.0.0.1\r\nFTPPort="
                + QByteArray::number(m_ftp.puerto()) + "\r\nFTPUser=usuario\r\nFTPPsw="
                + EncriptarTexto(QStringLiteral("clave-secreta")).toLatin1()
                + "\r\nArtsCSVPath=enviar\r\nURLforImportCronjob=http://127.0.0.1:"
                + QByteArray::number(m_tienda.puerto()) + "/importar?clave=abc\r\n");
    }
    // The quantity travels as text into the SQL, so 2.5 arrives as an exact decimal literal and
    // the rounding cases do not depend on a binary fraction.
    void stock(qint64 id, const char *cantidad)
    {
        exec(QStringLiteral("INSERT INTO StockInx (Id_Entidad, Id_Articulo, Stock, Estado) VALUES "
                            "(%1, %2, %3, 20)")
                 .arg(kEntidad)
                 .arg(id)
                 .arg(QLatin1String(cantidad)));
    }
    // What the form's temporary files left in the test's own temporary folder.
    QStringList restos() const
    {
        // An empty list after the form has worked means that it removed each temporary file it
        // made there.
        return QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir, m_tmp;
    TServidorFTPPrueba m_ftp;
    TTiendaPrueba m_tienda;
    QString m_ini, m_seccion;
    // Set after the servers made their folders: only the form's files go there.
    std::optional<testsupport::VariableEntorno> m_tmpdir;
};

// Covers the whole path: articles in the database, preview, confirmation, upload, and the import
// fetched while the form is still inside the click.
TEST_F(PrestaShopTest, ElArchivoLlegaAlFtpYLaTiendaLoImporta)
{
    ASSERT_NO_FATAL_FAILURE(configurar());
    struct Caso
    {
        const char *codigo, *descripcion;
        // State 20 is a normal article. With 21 the description gets "DESACTIVO" stuck to its end
        // and the stock goes out as 0, while the minimum and the price stay: "Mesa" with 7 in
        // stock becomes "MesaDESACTIVO;0;2".
        int estado;
        // Kept as text so that halves are exact. Halves round away from zero: 2.5 gives 3, -2.5
        // gives -3, 0.5 gives 1 and 0.005 gives 0.01, while 10.994 falls to 10.99.
        const char *stock, *minimo, *precio;
        // The price appears twice, as retail and as wholesale, both from PrecioVenta1.
        const char *linea;
    };
    // clang-format off
    const Caso casos[] = {
        { "A1", "Mesa", 21, "7", "2", "100", "A1;MesaDESACTIVO;0;2;100.00;100.00" },
        { "A2", "Silla", 20, "2.6", "1.4", "1234.5", "A2;Silla;3;1;1234.50;1234.50" },
        { "A3", "Banco", 20, "2.5", "0.5", "0.005", "A3;Banco;3;1;0.01;0.01" },
        { "A4", "Vajilla", 20, "-2.5", "0", "10.994", "A4;Vajilla;-3;0;10.99;10.99" },
        { "A5", "Ñandú de Peña", 20, "0", "0", "7", "A5;Ñandú de Peña;0;0;7.00;7.00" },
    };
    // clang-format on
    for (const Caso &c : casos) {
        // The description is read as UTF-8 because of "Ñandú de Peña"; the shop later decodes the
        // file as cp1252, so the accents also test the encoding.
        const qint64 id = articulo(
            QString::fromLatin1(c.codigo), QString::fromUtf8(c.descripcion), [&c](TRArticulo &a) {
                a.Estado = c.estado;
                a.StockMinimo1 = TImporte::DesdeTexto(QLatin1String(c.minimo));
                a.PrecioVenta1 = TImporte::DesdeTexto(QLatin1String(c.precio));
            });
        stock(id, c.stock);
    }
    // Deleted articles and those of another entity are not published.
    const qint64 borrado = articulo(QStringLiteral("A9"), QStringLiteral("Borrado"));
    // State 22 marks the deleted article. Neither it nor B1 may raise the count of five checked
    // below.
    exec(QStringLiteral("UPDATE Articulos SET Estado = 22 WHERE Id_Articulo = %1").arg(borrado));
    exec("INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion, Estado) VALUES "
         "(30712345671002, 'B1', 'Ajeno', 20)");

    // A workstation with the decimal comma changes nothing in the file.
    const QLocale antes;
    // German writes 1234.5 as "1.234,50", which the shop's pattern for prices refuses. The default
    // is changed before the form is built and stays through preview and upload.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFrmPrestaShopExport f;
    // Nothing can be uploaded before a preview has been made.
    EXPECT_FALSE(f.BtnActualizar->isEnabled());
    f.BtnPrevisualizar->click();
    EXPECT_EQ(f.LblEstado->text(), QStringLiteral("5 articulos mostrados."));
    ASSERT_TRUE(f.BtnActualizar->isEnabled());
    QStringList codigos;
    for (int i = 0; i < f.MyQArts->recordCount(); ++i)
        codigos << f.MyQArts->valueAt(i, 1).toString();
    // The codes go into the message, so a wrong count tells which article is extra or absent.
    ASSERT_EQ(f.MyQArts->recordCount(), 5) << codigos.join(u' ').toStdString();

    QStringList esperado { QStringLiteral(
        "REFERENCE;DESCRIPTION;REAL STOCK;ALERT STOCK;PRE-TAX RETAIL PRICE;WHOLESALE_PRICE") };
    for (const Caso &c : casos)
        esperado << QString::fromUtf8(c.linea);
    std::vector<QUrl> abiertas;
    std::pair<int, QString> respuesta;
    // Stands in for the browser and runs inside the click below. It captures local variables by
    // reference, so it is declared after them and is taken away before they die.
    platform::ScopedSetter abridor(&FijarAbridorPaginasWeb, [&](const QUrl &url) {
        abiertas.push_back(url);
        // The panels wait while the import address opens.
        EXPECT_FALSE(f.PnlGeneral->isEnabled());
        EXPECT_TRUE(f.LblEstado->text().startsWith(
            QStringLiteral("Actualizando Productos en https://tienda.example")));
        // Fetching here, and not after the click, proves that the file was already complete on the
        // FTP server when the import address was opened.
        respuesta = traer(url);
        return true;
    });
    MsjGuion guion;
    guion.responderSi();
    f.BtnActualizar->click();
    // Put back as soon as the click returns, since the default locale belongs to the whole
    // process.
    QLocale::setDefault(antes);
    EXPECT_EQ(guion.textos(),
        QStringList({ "Desea Actualizar Stock y Precios de los productos en : "
                      "https://tienda.example" }));
    // Compares bytes, so line ends, encoding and the order of the articles all count.
    EXPECT_EQ(m_ftp.recibido(QStringLiteral("arts.csv")), platform::encodeLines(esperado));
    ASSERT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(abiertas.front().path(), QStringLiteral("/importar"));
    // The shop counts the lines after the header, so five articles give "importados 5".
    EXPECT_EQ(respuesta, std::make_pair(200, QStringLiteral("importados 5")));
    EXPECT_TRUE(f.PnlGeneral->isEnabled());
    EXPECT_TRUE(restos().isEmpty()) << restos().join(u' ').toStdString();
}

// Two uploads that go wrong and one refusal by the user; in none of them may the import address be
// opened or a temporary file remain.
TEST_F(PrestaShopTest, SiLaSubidaNoSeConfirmaNoSeAbreLaImportacion)
{
    struct Caso
    {
        const char *nombre;
        QJsonObject ftp;
        bool confirma;
        QString mensaje;
    };
    const Caso casos[] = {
        { "el tamaño remoto no coincide", { { "tamanio_falso", true } }, true,
            QStringLiteral("Ocurrio un problema al subir archivo al FTP") },
        { "el servidor no deja escribir", { { "sin_escritura", true } }, true,
            QStringLiteral("Ocurrio un problema al subir archivo al FTP") },
        { "el usuario no confirma", {}, false, QString() },
    };
    // One article serves all the cases: only the servers and the ini change from one to the next.
    articulo(QStringLiteral("A1"), QStringLiteral("Mesa"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(configurar(c.ftp));
        TFrmPrestaShopExport f;
        f.BtnPrevisualizar->click();
        int abiertas = 0;
        // Only counts. Were the address opened by mistake, no request would be made and the count
        // would show it.
        platform::ScopedSetter abridor(&FijarAbridorPaginasWeb, [&](const QUrl &) {
            ++abiertas;
            return true;
        });
        MsjGuion guion;
        guion.responder(c.confirma ? QMessageBox::Yes : QMessageBox::No);
        f.BtnActualizar->click();
        EXPECT_EQ(abiertas, 0);
        // An empty message means that the user said no: the confirmation is then the only box.
        // Otherwise the last box must be the upload error.
        if (c.mensaje.isEmpty())
            EXPECT_EQ(guion.textos().size(), 1);
        else
            EXPECT_TRUE(guion.textos().last().startsWith(c.mensaje))
                << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(restos().isEmpty());
        // Both servers stop before the next pass, where configurar() starts them again with other
        // options.
        m_ftp.detener();
        m_tienda.detener();
    }
}

TEST_F(PrestaShopTest, LaClaveFtpSeGuardaEncriptadaEnUnIniSoloDelDuenio)
{
    ASSERT_NO_FATAL_FAILURE(configurar());
    // The ini is first made readable by group and others, so the 0600 checked at the end can only
    // come from saving.
    QFile::setPermissions(
        IniFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    TFrmPrestaShopExport f;
    // Queued before the click because the dialog is modal: the click does not return until it
    // closes, and the timer fires inside the dialog's own loop.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TFrmDlgFtp *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The dialog shows the clear password, so the scrambled value of the ini has been read
        // back.
        EXPECT_EQ(dlg->EdPassword->text(), QStringLiteral("clave-secreta"));
        dlg->EdServer->setText(QStringLiteral("ftp.tienda.example"));
        dlg->EdPuerto->setText(QStringLiteral("2121"));
        dlg->EdPassword->setText(QStringLiteral("nueva-clave"));
        // F2 accepts the dialog, and the click below then returns.
        QTest::keyClick(dlg, Qt::Key_F2);
    });
    MsjGuion guion;
    f.BtnConfigurarFtp->click();
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
    const QByteArray ini = archivos::leer(IniFileName);
    // Looks for the clear text in the whole file, not just under its key.
    EXPECT_FALSE(ini.contains("nueva-clave"));
    EXPECT_TRUE(ini.contains("FTPHost=ftp.tienda.example"));
    EXPECT_TRUE(ini.contains("FTPPort=2121"));
    // The rest of the section stays.
    EXPECT_TRUE(ini.contains("ArtsCSVName=arts.csv"));
    struct stat modo
    {
    };
    ASSERT_EQ(::stat(IniFileName.toLocal8Bit().constData(), &modo), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for the rest.
    EXPECT_EQ(modo.st_mode & 0777, 0600u);
    // Reading the settings again closes the circle: what was stored scrambled comes back as the
    // password typed.
    const TRPrestaShop leida = LeerConfigPrestaShop();
    EXPECT_EQ(leida.Ftp.Psw, QStringLiteral("nueva-clave"));
    EXPECT_EQ(leida.Ftp.Port, 2121);
}

} // namespace
} // namespace pruebas
