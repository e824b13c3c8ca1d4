/*
 * Checks the about box opened with Alt+F10, the system information window reached from it, the
 * public IP lookup and the warranty coupon image. Settings go through an ini file in a temporary
 * folder, which each fixture holds as a member so that it exists before SetUp and outlasts
 * TearDown. Dialog tests first arm AlMostrarse with a callback and then open the dialog; the
 * callback checks the widgets and clicks BtnAceptar to close it. A MsjGuion on the stack collects
 * the messages raised meanwhile. Web answers come from local ServidorHttp objects, and the coupon
 * test reads a table created in the test database.
 */
#include "tests/foundation/dialogos_prueba.h"
#include "tests/session/servidorhttp_prueba.h"
#include "tests/support/testdb.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "session/frmacercade.h"
#include "session/frminfosistema.h"
#include "session/infosistema.h"
#include "tests/support/msjguion.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

using dialogos::AlMostrarse;
using prueba::ServidorHttp;

namespace {

// The program's ini file in a folder of its own, the hook, and the test's answers to messages.
class ConIni
{
public:
    ConIni()
    {
        // The path has to be set before InicializarIni, so that the ini file belongs to the
        // temporary folder and not to the real program.
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
    }
    ~ConIni()
    {
        // This body runs before m_dir is destroyed, so the folder still exists while the ini is
        // being closed.
        FinalizarIni();
        FijarRutaPrograma(QString());
    }
    void escribir(const QString &clave, const QString &valor)
    {
        EscribirIniString(IniSeccion, clave, valor);
    }

private:
    QTemporaryDir m_dir;
};

class AcercaDe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_appMsg = std::make_unique<TAppMsg>();
        FijarEstadoConexionInternet([] { return true; });
        // The hook reads m_supervisor on each call, so a test can change the role halfway through.
        // The previous hook is kept for TearDown.
        m_supervisorPrevio = FijarEsSupervisor([this] { return m_supervisor; });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be replaced before the object goes away;
        // otherwise a later call would read a destroyed m_supervisor.
        FijarEsSupervisor(m_supervisorPrevio);
        FijarEstadoConexionInternet({});
        FijarAccionAcercaDe({});
        FijarPedirServidorPuerto({});
        LiberarDtMod();
        m_appMsg.reset();
    }
    // The echo page at a local address, with a short time-out.
    void paginaIP(const QString &url, int ms = 300)
    {
        ini.escribir(QStringLiteral("URLIPPublica"), url);
        ini.escribir(QStringLiteral("TimeOutIPPublica"), QString::number(ms));
    }

    ConIni ini;
    bool m_supervisor = false;
    std::function<bool()> m_supervisorPrevio;
    std::unique_ptr<TAppMsg> m_appMsg;
};

QString urlCerrada()
{
    return QStringLiteral("http://127.0.0.1:%1/ip").arg(prueba::PuertoCerrado());
}

} // namespace

TEST_F(AcercaDe, AltF10MuestraVersionYConexion)
{
    RegistrarFormulariosAcercaDe();
    CrearDtMod();
    // These values are set on the connection without opening it; the box is expected to show them
    // as they stand there.
    DtMod->MyConnection->setServer(QStringLiteral("db.local"));
    DtMod->MyConnection->setUsername(QStringLiteral("cor07_Cajero"));
    DtMod->MyConnection->setDatabase(QStringLiteral("cor07_Ventas"));

    for (const bool supervisor : { false, true }) {
        SCOPED_TRACE(supervisor ? "supervisor" : "usuario común");
        m_supervisor = supervisor;
        QWidget principal;
        auto *campo = new QLineEdit(&principal);
        principal.show();
        principal.activateWindow();
        // The key press below is sent to this ordinary edit, which shows that Alt+F10 works while
        // the user is typing in some other window.
        campo->setFocus();
        // The expectations live inside the callback and would be skipped without a trace if the
        // box never opened; this flag makes that a failure.
        bool mostrado = false;
        AlMostrarse<TFrmKzInfo>([&](TFrmKzInfo *dlg) {
            mostrado = true;
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Información"));
            EXPECT_EQ(dlg->LblVersion->text(), QStringLiteral("Versión : ") + GetVersionPrograma());
            EXPECT_EQ(dlg->EdServidor->text(), QStringLiteral("db.local"));
            // The part up to the underscore is dropped and the rest is put in lower case:
            // "cor07_Cajero" shows as "cajero" and, below, "cor07_Ventas" as "ventas".
            EXPECT_EQ(dlg->EdUsuario->text(), QStringLiteral("cajero"));
            EXPECT_EQ(dlg->EdEmpresa->text(), QStringLiteral("ventas"));
            EXPECT_TRUE(dlg->EdServidor->isReadOnly());
            EXPECT_EQ(dlg->BtnVerTalon->isVisible(), supervisor);
            EXPECT_EQ(dlg->BtnVerTalon->isEnabled(), supervisor);
            EXPECT_TRUE(dlg->BtnInfoSistema->isVisible());
            EXPECT_FALSE(dlg->DBImgTalon->isVisible());
            dlg->BtnAceptar->click();
        });
        QTest::keyClick(campo, Qt::Key_F10, Qt::AltModifier);
        EXPECT_TRUE(mostrado);
    }
}

// Both a missing server and one that refuses the connection must end in the same single message,
// with the box still usable and the image still hidden.
TEST_F(AcercaDe, VerTalonSinServidorAvisaYNoMuestraNada)
{
    m_supervisor = true;
    struct Caso
    {
        const char *nombre;
        QString servidor; // empty: no setting
    };
    const Caso casos[] = {
        { "sin servidor configurado", QString() },
        { "servidor que rechaza", QStringLiteral("127.0.0.1") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribirIniString(QStringLiteral("Oficina"), QStringLiteral("Servidor"), c.servidor);
        EscribirIniString(QStringLiteral("Oficina"), QStringLiteral("Puerto"),
            QString::number(prueba::PuertoCerrado()));
        // A new script for each case keeps the count of messages below from adding up across the
        // loop.
        MsjGuion guion;
        AlMostrarse<TFrmKzInfo>([](TFrmKzInfo *dlg) {
            dlg->BtnVerTalon->click();
            EXPECT_FALSE(dlg->DBImgTalon->isVisible());
            // The ampersand shows that the caption was left alone: once the coupon has been shown
            // and hidden again, the button reads "Ver Talón" without it.
            EXPECT_EQ(dlg->BtnVerTalon->text(), QStringLiteral("&Ver Talón"));
            dlg->BtnAceptar->click();
        });
        MostrarKzInfo();
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Mostrar);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("No se ha conectado con el Servidor"));
    }
}

TEST_F(AcercaDe, InfoSistemaAbreAunqueFalleLaIPPublica)
{
    ServidorHttp mudo(ServidorHttp::Modo::Callar);
    // The page has no digit or full stop outside the address, so the lookup yields exactly
    // 203.0.113.7.
    ServidorHttp ok(ServidorHttp::Modo::Responder, 200,
        "<html><body>Current IP Address: 203.0.113.7</body></html>");
    struct Caso
    {
        const char *nombre;
        QString url;
        QString ip; // shown in "IP Publica"
        QString mensaje; // empty: none
    };
    const Caso casos[] = {
        { "la página responde", ok.url(), QStringLiteral("203.0.113.7"), QString() },
        { "conexión rechazada", urlCerrada(), QString(),
            QStringLiteral("No se pudo obtener la IP Pública (el servidor rechazó la conexión).") },
        { "la página no contesta", mudo.url(), QString(),
            QStringLiteral("No se pudo obtener la IP Pública (se agotó el tiempo de espera).") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        paginaIP(c.url);
        MsjGuion guion;
        bool infoMostrada = false;
        QElapsedTimer reloj;
        AlMostrarse<TFrmKzInfo>([&](TFrmKzInfo *acerca) {
            // The inner callback is armed from within the outer one because the second window
            // opens from a click in the first. It has to be in place before BtnInfoSistema is
            // clicked.
            AlMostrarse<TFrmSystemInfo>([&](TFrmSystemInfo *dlg) {
                infoMostrada = true;
                EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Información de Sistema"));
                EXPECT_EQ(dlg->EdIPPublica->text(), c.ip);
                EXPECT_TRUE(dlg->Ed64Bits->text() == QLatin1String("SI")
                    || dlg->Ed64Bits->text() == QLatin1String("NO"));
                EXPECT_TRUE(dlg->EdTamanioPantalla->text().contains(QLatin1String(" x ")));
                EXPECT_EQ(dlg->EdNombreEquipo->text(), GetNombreComputadora());
                EXPECT_EQ(dlg->EdUsuarioActual->text(), GetNombreUsuarioWindows());
                EXPECT_FALSE(dlg->EdRamTotal->text().isEmpty());
                // A machine may have no local address to list; the first row is expected to be
                // selected only when there is one.
                if (dlg->LstIPsLocales->count() > 0) {
                    EXPECT_EQ(dlg->LstIPsLocales->currentRow(), 0);
                }
                dlg->BtnAceptar->click();
            });
            reloj.start();
            acerca->BtnInfoSistema->click();
            // Back in the about box, which stays open.
            EXPECT_TRUE(acerca->isVisible());
            acerca->BtnAceptar->click();
        });
        MostrarKzInfo();
        EXPECT_TRUE(infoMostrada);
        // With the 300 ms set by paginaIP the silent page gives up early. The bound of 4000 lies
        // under the default limit of 5000, so ignoring the setting would fail here.
        EXPECT_LT(reloj.elapsed(), 4000);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(guion.pedidos().empty());
        } else {
            ASSERT_EQ(guion.pedidos().size(), 1u);
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            EXPECT_EQ(guion.ultimo().texto, c.mensaje);
        }
    }
}

TEST_F(AcercaDe, IPPublicaDeLaPaginaDeEco)
{
    struct Caso
    {
        const char *nombre;
        int estado;
        QByteArray cuerpo;
        bool enLinea;
        bool ok;
        QString ip;
        int pedidos;
    };
    // The result is the page with all but digits and full stops removed: "v2.0" leaves "2.0" and
    // "10.1.2.3." follows directly, giving "2.010.1.2.3.". Being offline counts as success with an
    // empty address and no request, while a 500 is a failure even though its body contains an
    // address.
    const Caso casos[] = {
        { "solo la dirección", 200, "198.51.100.23\n", true, true, "198.51.100.23", 1 },
        { "página con texto", 200, "<p>Su IP: 203.0.113.7</p>", true, true, "203.0.113.7", 1 },
        // Every digit and full stop of the page ends up in the result.
        { "otros dígitos en la página", 200, "<b>v2.0</b> IP 10.1.2.3.", true, true, "2.010.1.2.3.",
            1 },
        { "sin conexión no se consulta", 200, "203.0.113.7", false, true, "", 0 },
        { "estado de error", 500, "Error 500 en 10.0.0.1", true, false, "", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ServidorHttp servidor(ServidorHttp::Modo::Responder, c.estado, c.cuerpo);
        paginaIP(servidor.url());
        FijarEstadoConexionInternet([&c] { return c.enLinea; });
        // Starting from a value that no case expects proves that the address is overwritten on
        // each path, also when offline or after an error.
        QString ip = QStringLiteral("previo");
        QString error;
        EXPECT_EQ(GetIPPublica(ip, &error), c.ok);
        EXPECT_EQ(ip, c.ip);
        // The error text is filled exactly when the call returns false.
        EXPECT_EQ(error.isEmpty(), c.ok);
        EXPECT_EQ(servidor.pedidos(), c.pedidos);
    }
}

TEST_F(AcercaDe, PaginaDeEcoRedirigidaYDeLargoAcotado)
{
    // A moved page is followed to where it says.
    ServidorHttp destino(ServidorHttp::Modo::Responder, 200, "198.51.100.9");
    // The target server has to be running first, since its URL goes into the Location header of
    // this one.
    ServidorHttp movida(
        ServidorHttp::Modo::Responder, 302, {}, "Location: " + destino.url().toUtf8() + "\r\n");
    paginaIP(movida.url());
    QString ip;
    QString error;
    EXPECT_TRUE(GetIPPublica(ip, &error)) << error.toStdString();
    EXPECT_EQ(ip, QStringLiteral("198.51.100.9"));
    EXPECT_EQ(destino.pedidos(), 1);

    // An echo page is a few bytes: 64 KiB are read, one more is not.
    constexpr qsizetype kMaximo = 64 * 1024;
    const QByteArray direccion = "203.0.113.5";
    for (const qsizetype largo : { kMaximo, kMaximo + 1 }) {
        SCOPED_TRACE(largo);
        // The address is 11 bytes long, so 65525 spaces precede it in the first pass and 65526 in
        // the second. Being at the very end, it would lose its last digit if an overlong page were
        // cut instead of refused.
        ServidorHttp servidor(ServidorHttp::Modo::Responder, 200,
            QByteArray(largo - direccion.size(), ' ') + direccion);
        paginaIP(servidor.url(), 2000);
        const bool cabe = largo == kMaximo;
        EXPECT_EQ(GetIPPublica(ip, &error), cabe);
        // In the second pass ip still holds the address from the first, so an empty result shows
        // that a refusal clears it.
        EXPECT_EQ(ip, cabe ? QString::fromLatin1(direccion) : QString());
        if (!cabe) {
            EXPECT_EQ(error,
                QStringLiteral(
                    "No se pudo obtener la IP Pública (la respuesta es demasiado larga)."));
        }
    }
}

TEST_F(AcercaDe, PaginaDeEcoSoloPorWeb)
{
    // The address is a setting: anything other than a web address is refused, not read.
    QTemporaryDir dir;
    // The file exists and holds a well-formed address, so a failure comes from the kind of URL and
    // not from a missing file.
    QFile archivo(dir.filePath(QStringLiteral("ip.txt")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("10.9.8.7");
    archivo.close();
    for (const QString &url : { QStringLiteral("file://") + archivo.fileName(),
             QStringLiteral("ftp://127.0.0.1:%1/ip").arg(prueba::PuertoCerrado()) }) {
        SCOPED_TRACE(url.toStdString());
        paginaIP(url);
        QString ip;
        QString error;
        EXPECT_FALSE(GetIPPublica(ip, &error));
        EXPECT_EQ(ip, QString());
        EXPECT_FALSE(error.isEmpty());
    }
    // Without a setting, the default page and time-out.
    paginaIP(QString(), 0);
    EXPECT_TRUE(DireccionIPPublica().startsWith(QLatin1String("http")));
    // A stored 0 counts as no setting, so it cannot be used to switch the limit off.
    EXPECT_EQ(TiempoLimiteIPPublica(), 5000);
}

TEST(InfoSistemaTextos, DigitosYTiempo)
{
    struct CasoDigito
    {
        QString texto;
        bool digito;
    };
    // Only the first character decides, and it must be one of 0 to 9: "9abc" passes while "a9" and
    // the empty text do not.
    const CasoDigito digitos[] = {
        { "", false }, { "0", true }, { "9abc", true }, { "a9", false }, { ".", false },
        { QString(QChar(0x0663)), false }, // a digit of another script
    };
    for (const CasoDigito &c : digitos)
        EXPECT_EQ(EsDigito(c.texto), c.digito) << c.texto.toStdString();

    struct CasoTiempo
    {
        qint64 segundos;
        const char *texto;
    };
    // Days appear only from 86400 seconds on, in the singular for one. For example 3661 is 3600 +
    // 60 + 1, one of each unit, and has no day part.
    const CasoTiempo tiempos[] = {
        { 0, "00:00:00" },
        { 3661, "01:01:01" },
        { 86400 + 5, "1 día 00:00:05" },
        { 3 * 86400 + 4 * 3600 + 5 * 60 + 6, "3 días 04:05:06" },
    };
    for (const CasoTiempo &c : tiempos)
        EXPECT_EQ(TextoTiempoFuncionamiento(c.segundos), QString::fromUtf8(c.texto));
}

// ---- The warranty coupon from the supplier's customer database ------------------------------

namespace {

// Uses the test database as the supplier's one: the "Oficina" settings point to it, and it holds
// one client with a coupon.
class TalonGarantia : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        testsupport::DatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        m_appMsg = std::make_unique<TAppMsg>();
        m_supervisorPrevio = FijarEsSupervisor([] { return true; });
        const testsupport::ServerParams p = testsupport::serverParams();
        const QString oficina = QStringLiteral("Oficina");
        EscribirIniString(oficina, QStringLiteral("Servidor"), p.host);
        EscribirIniString(oficina, QStringLiteral("Puerto"), QString::number(p.port));
        EscribirIniString(oficina, QStringLiteral("Base"), databaseName());
        EscribirIniString(oficina, QStringLiteral("Usuario"), p.user);
        // The password is stored in its encrypted form, unlike the other connection values.
        EscribirIniString(oficina, QStringLiteral("Clave"), EncriptarTexto(p.password));
        exec(QStringLiteral("CREATE TABLE Garantias_TalonTmp (Id_Usuario BIGINT NOT NULL, "
                            "NroUsuario CHAR(6) NOT NULL, ImagenTalon LONGBLOB)"));
        // The 40 by 20 size is checked again in the test, to tell that this very image was read
        // and decoded.
        QImage imagen(40, 20, QImage::Format_RGB32);
        imagen.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        imagen.save(&buffer, "PNG");
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO Garantias_TalonTmp VALUES (1, '000123', ?)"));
        q.addBindValue(png);
        ASSERT_TRUE(q.exec());
    }
    void TearDown() override
    {
        FijarEsSupervisor(m_supervisorPrevio);
        m_appMsg.reset();
        testsupport::DatabaseTest::TearDown();
    }

    ConIni ini;
    std::function<bool()> m_supervisorPrevio;
    std::unique_ptr<TAppMsg> m_appMsg;
};

} // namespace

TEST_F(TalonGarantia, VerYOcultarElTalonDelCliente)
{
    struct Caso
    {
        const char *nombre;
        QString nroCliente;
        bool conImagen;
    };
    // Pasted between quotes into the SQL text, the last number would give NroUsuario = ''||1 with
    // the rest commented out, which is true for any row, and the red image would appear. A null
    // pixmap shows that it is compared as a plain value.
    const Caso casos[] = {
        { "cliente de la instalación", "000123", true },
        { "otro cliente", "000999", false },
        { "el número no cambia la consulta", "'||1#", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribirIniString(QStringLiteral("Oficina"), QStringLiteral("NroCliente"), c.nroCliente);
        MsjGuion guion;
        AlMostrarse<TFrmKzInfo>([&c](TFrmKzInfo *dlg) {
            dlg->BtnVerTalon->click();
            // The image area opens even when the client has no coupon; only the pixmap tells the
            // cases apart, and no message is raised.
            EXPECT_TRUE(dlg->DBImgTalon->isVisible());
            EXPECT_EQ(dlg->BtnVerTalon->text(), QStringLiteral("Ocultar Talón"));
            const QPixmap talon = dlg->DBImgTalon->pixmap();
            EXPECT_EQ(!talon.isNull(), c.conImagen);
            if (c.conImagen) {
                EXPECT_EQ(talon.size(), QSize(40, 20));
            }
            dlg->BtnVerTalon->click();
            EXPECT_FALSE(dlg->DBImgTalon->isVisible());
            EXPECT_EQ(dlg->BtnVerTalon->text(), QStringLiteral("Ver Talón"));
            dlg->BtnAceptar->click();
        });
        MostrarKzInfo();
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    }
}
