// Obtaining the transport code against an HTTPS stand-in of the agency (its certificate signed by
// a test authority): the posted request file read back record by record and field by field, the
// user and password fields, test and production addresses, what a success and a refusal store,
// the requests that are never sent, the document printed to PDF, and eight workstations drawing
// internal numbers for one entity at once.

#include "articles/serviciosexternosarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "platform/hook.h"
#include "platform/textfile.h"
#include "session/comandosmenu.h"
#include "taxbooks/cot/dtarbacot.h"
#include "taxbooks/cot/envioarchivocot.h"
#include "taxbooks/cot/pantalla/frmarbacotabm.h"
#include "taxbooks/cot/pantalla/frmclavearbacot.h"
#include "taxbooks/cot/solicitudcot.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/einvoice-server/testpki.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/layoutsafip_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/procesohijo.h"
#include "tests/taxbooks/cot_prueba.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <openssl/ssl.h>
#include <set>

namespace {

using namespace cot;
using dialogos::AlMostrarse;

// Fragment appended to impresion::kCabeceraAFIP when the fixture writes cot.frm. The screen test
// reads the text of the printed PDF, so the values it searches for have to come out through a
// field of the combined layout.
const char *const kLayoutCOT = R"(
texto top=20 left=440 alto=20 tam=13 negrita "COT"
texto top=44 left=440 alto=16 "NroComprobante"
texto top=62 left=440 alto=16 "CAIE"
texto top=140 left=20 alto=18 "RValorGenA2"
)";

// Builds the TLS context from a certificate that the test authority issues on the spot.
// SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take references of their own, so the two
// frees below release just the ones received here. The caller owns the returned context and must
// free it.
SSL_CTX *contextoServidor(const standin::TestPki &pki)
{
    const standin::TestPki::ServerCert sc = pki.issueServerCertificate();
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, sc.cert);
    SSL_CTX_use_PrivateKey(ctx, sc.key);
    X509_free(sc.cert);
    EVP_PKEY_free(sc.key);
    return ctx;
}

// Success reply with the given code inside the cot element. The fixture passes a growing counter,
// so each default success carries a different code.
QByteArray exito(qint64 codigo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TBCOMM><validacionesRemitos><remito>"
           "<procesado>SI</procesado><cot>"
        + QByteArray::number(codigo) + "</cot></remito></validacionesRemitos></TBCOMM>";
}

// The parts of a multipart/form-data body by name.
QMap<QByteArray, QByteArray> partes(const standin::Request &r)
{
    QMap<QByteArray, QByteArray> p;
    // Without a boundary the map stays empty, and the value checks then fail on empty fields. The
    // boundary is everything after the nine characters of "boundary=", so it must be unquoted and
    // the last parameter of the content type.
    const qsizetype i = r.contentType.indexOf("boundary=");
    if (i < 0)
        return p;
    const QByteArray limite = "--" + r.contentType.mid(i + 9);
    qsizetype desde = r.body.indexOf(limite);
    while (desde >= 0) {
        // The 2 skips the CR LF that closes the delimiter line, leaving the start of the part's
        // headers.
        const qsizetype inicio = desde + limite.size() + 2;
        // The CR LF before a delimiter belongs to the delimiter, not to the content. Searching for
        // both together keeps a CR LF that ends the posted file itself, which the first test
        // checks. After the closing delimiter there is no further match and the loop ends.
        const qsizetype fin = r.body.indexOf("\r\n" + limite, inicio);
        if (fin < 0)
            break;
        const QByteArray parte = r.body.mid(inicio, fin - inicio);
        const qsizetype cab = parte.indexOf("\r\n\r\n");
        const QByteArray cabecera = parte.left(cab);
        // The 6 is the length of name=" and the first match is used, so the name parameter must
        // come before any filename parameter, which contains the same text. The content starts 4
        // bytes after the headers, past the blank line. A repeated name would replace the earlier
        // part in the map.
        const qsizetype n = cabecera.indexOf("name=\"") + 6;
        p.insert(cabecera.mid(n, cabecera.indexOf('"', n) - n), parte.mid(cab + 4));
        // Moves from the CR LF to the dashes of the next delimiter: with the CR at 100, the next
        // round starts at 102.
        desde = fin + 2;
    }
    return p;
}

// Environment variables through which the last test passes its database, ini file, operation,
// start file and program path to the child processes. An empty kVarBase is how the child test
// knows it was not started as a child.
const char *const kVarBase = "CORVANTA_COT_BASE";
const char *const kVarIni = "CORVANTA_COT_INI";
const char *const kVarCot = "CORVANTA_COT_OPERACION";
const char *const kVarLargada = "CORVANTA_COT_LARGADA";
const char *const kVarPrograma = "CORVANTA_COT_PROGRAMA";

// Fixture giving each test its own workstation folder, certificate authority, HTTPS server and ini
// file. The ini settings lead the request code to that server, which answers with a success unless
// responder() installs something else.
class SolicitudCOTTest : public COTTest
{
protected:
    void SetUp() override
    {
        COTTest::SetUp();
        // A fatal failure in the base SetUp returns to this method without stopping it, so it has
        // to be checked before building on what the base prepares.
        if (HasFatalFailure())
            return;
        m_puesto = std::make_unique<PuestoFormularios>();
        InicializarRegSucursal(1, libroiva::kEntidad);
        SetDefaultFormsPath(m_puesto->carpeta());
        m_pki = std::make_unique<standin::TestPki>(
            m_puesto->dir.path(), QStringLiteral("Autoridad COT"));
        SSL_CTX *ctx = contextoServidor(*m_pki);
        m_servidor = std::make_unique<standin::StandInServer>(
            [this](const standin::Request &r) {
                standin::Reply reply;
                // The lock covers both the reply function and the code counter, because requests
                // can arrive while the test thread calls responder(). The reply function runs with
                // the lock held, so it must not call responder() itself: QMutex is not recursive.
                // The counter goes up before use, making 4100000001 the first code.
                QMutexLocker l(&m_mutex);
                reply.body = m_respuesta ? m_respuesta(r) : exito(++m_codigos);
                return reply;
            },
            ctx);
        SSL_CTX_free(ctx);
        // IniFileName is global to the process. The old value is kept for TearDown, and the switch
        // comes before the settings below are written.
        m_iniAnterior = IniFileName;
        IniFileName = m_puesto->dir.filePath(QStringLiteral("corvanta.ini"));
        const QString seccion = QStringLiteral("COT");
        // Both addresses lead to the same server and differ in the path alone, so the path of a
        // received request tells which of the two was chosen.
        EscribirIniString(
            seccion, QStringLiteral("URL"), m_servidor->url(QStringLiteral("/produccion")));
        EscribirIniString(
            seccion, QStringLiteral("URLPrueba"), m_servidor->url(QStringLiteral("/prueba")));
        // The server's certificate is signed by the test authority, so its CA file is configured
        // for the client to verify the connection against.
        EscribirIniString(seccion, QStringLiteral("CertificadosCA"), m_pki->caFile());
        // Tests of this file run side by side and send files of the same name.
        EscribirIniString(
            seccion, QStringLiteral("Carpeta"), m_puesto->dir.filePath(QStringLiteral("COT")));
        EscribirIniString(IniSeccion, QStringLiteral("ARBACOTEsModoTest"), QStringLiteral("SI"));
        // The password contains the character that separates fields in the request file, so the
        // first test can show that it arrives whole in its own form field.
        ASSERT_TRUE(GuardarClaveARBACOT(QStringLiteral("clave|secreta")));
        GuardarLayoutDescritoCOT();
    }
    void TearDown() override
    {
        // The server goes first because its handler uses members of this fixture. The ini path is
        // put back before the folder holding the temporary ini is released with m_puesto.
        m_servidor.reset();
        IniFileName = m_iniAnterior;
        m_pki.reset();
        m_puesto.reset();
        COTTest::TearDown();
    }
    void GuardarLayoutDescritoCOT()
    {
        QDir().mkpath(m_puesto->carpeta());
        impresion::GuardarLayoutDescrito(m_puesto->archivo(QStringLiteral("cot.frm")),
            QString(impresion::kCabeceraAFIP) + kLayoutCOT);
        // Names the layout for ARBACOTForm as Cot, to go with the cot.frm written just above in
        // the same folder, the one SetUp sets as the default forms path.
        archivos::escribir(
            m_puesto->archivo(QStringLiteral("forms.ini")), "[AFIPForms]\r\nARBACOTForm=Cot\r\n");
    }
    void responder(std::function<QByteArray(const standin::Request &)> r)
    {
        // Passing {} leaves the function empty, which brings back the default success reply. The
        // lock keeps the swap from happening in the middle of a request.
        QMutexLocker l(&m_mutex);
        m_respuesta = std::move(r);
    }
    // The operation's vouchers in the work table, then the request.
    TResultadoSolicitudCOT solicitar(qint64 id)
    {
        PrepararComprobantesCOT(id);
        return SolicitarCOT(id, CrearComponenteCOT());
    }
    QString estado(qint64 id)
    {
        // Joins state, code and internal number, as in "33|4100000001|1" for an authorised
        // operation, "44||0" for a refused one and "5||0" for one never sent. IFNULL is needed
        // because CONCAT gives NULL as soon as one argument is NULL.
        return fila(
            QStringLiteral("SELECT CONCAT(Estado, '|', CodigoCOT, '|', IFNULL(NroIntCOT, 0)) "
                           "FROM COTS WHERE Id_COT = %1")
                .arg(id));
    }

    std::unique_ptr<PuestoFormularios> m_puesto;
    std::unique_ptr<standin::TestPki> m_pki;
    std::unique_ptr<standin::StandInServer> m_servidor;
    QString m_iniAnterior;
    QMutex m_mutex;
    std::function<QByteArray(const standin::Request &)> m_respuesta;
    // The last code handed out. These values exceed the signed 32-bit maximum of 2147483647, so a
    // code squeezed into such an integer on its way to the database would show up in the checks.
    qint64 m_codigos = 4100000000;
};

TEST_F(SolicitudCOTTest, TheFilePostedCarriesTheOperationFieldByField)
{
    const qint64 id = operacion({ kRemitoLaPlata, kRemitoSinNumero });
    // Both dates are read back from the row instead of being computed here, so the expected texts
    // follow what was stored. The queries need no WHERE because this operation is the sole row so
    // far.
    const QString alta = fila(QStringLiteral("SELECT DATE_FORMAT(FechaAlta, '%Y%m%d') FROM COTS"));
    const QString salida
        = fila(QStringLiteral("SELECT DATE_FORMAT(FechaSalida, '%Y%m%d') FROM COTS"));
    MsjGuion guion;
    const TResultadoSolicitudCOT r = solicitar(id);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join('|').toStdString();
    ASSERT_EQ(r.Estado, TResultadoSolicitudCOT::Autorizada);
    EXPECT_EQ(r.Codigo, 4100000001);

    const auto pedidos = m_servidor->requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "POST");
    EXPECT_EQ(pedidos[0].path, "/prueba"); // test mode
    const auto p = partes(pedidos[0]);
    EXPECT_EQ(p.value("user"), "20111111112");
    EXPECT_EQ(p.value("password"), "clave|secreta");
    // The name repeats fields of record 01 joined by underscores: user, 0, 1, creation date and
    // 10.
    const QString archivo = QStringLiteral("20111111112_0_1_") + alta + QStringLiteral("_10.txt");
    // Read back as the agency does: Windows-1252 records, CR LF.
    const QByteArray bytes = p.value("file");
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The file ends in CR LF, which would leave an empty last element. Skipping empty parts drops
    // it, so the record count can be compared directly.
    const QStringList registros
        = platform::fromWindows1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString tipoRemito = QString::number(GetTipoAFIPComprobante(25));
    // Each 02 record is a voucher and is followed by the 03 records of its articles: two for the
    // first voucher, one for the second. The closing 04 carries 2, matching the two 02 records.
    const QStringList esperados = {
        // production flag left out in test mode, the password never in the file
        QStringLiteral("01||20111111112|0|1|") + alta + QStringLiteral("|10"),
        QStringLiteral("02|20111111112|20260309|Cinco SA|San Martín |100|2000|Rosario|S|SI|"
                       "20111111112|AB123CD|")
            + tipoRemito + QStringLiteral("| R|3|101|") + salida
            + QStringLiteral("|E|0|1|30712345678|Cliente 1|Diagonal Norte |1250|1900|La Plata|B||"
                             "121.00"),
        QStringLiteral("03|980101|1|250|A1|ACEITE DE GIRASOL|KILOGRAMO|250"),
        QStringLiteral("03|980103|3|300|A2|YERBA MATE ELABORADA CON PALO EN PAQUETE||300"),
        QStringLiteral("02|20111111112|20260309|Cinco SA|San Martín |100|2000|Rosario|S|SI|"
                       "20111111112|AB123CD|")
            + tipoRemito + QStringLiteral("| R|3|107|") + salida
            + QStringLiteral("|E|0|1|30712345678|Cliente 7|Ruta Provincial|0|7000|Tandil|B|S/N|"
                             "121.00"),
        QStringLiteral("03|980101|1|100|A1|ACEITE DE GIRASOL|KILOGRAMO|100"),
        QStringLiteral("04|2"),
    };
    ASSERT_EQ(registros.size(), esperados.size()) << registros.join('\n').toStdString();
    for (int i = 0; i < esperados.size(); ++i) {
        const QStringList campos = registros[i].split(QLatin1Char('|'));
        const QStringList deseados = esperados[i].split(QLatin1Char('|'));
        // Empty fields are kept by this split, so positions stay aligned. The fatal check on the
        // count comes first because the loop below indexes both lists.
        ASSERT_EQ(campos.size(), deseados.size()) << "registro " << i + 1;
        for (int k = 0; k < deseados.size(); ++k)
            EXPECT_EQ(campos[k], deseados[k]) << "registro " << i + 1 << " campo " << k;
    }
    // The same file is kept whole in the data folder, without the password in its name.
    QFile guardado(QDir(CarpetaArchivosCOT()).filePath(archivo));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly)) << guardado.fileName().toStdString();
    EXPECT_EQ(guardado.readAll(), bytes);
    // The first code of the entity gets number 1.
    EXPECT_EQ(estado(id), QStringLiteral("33|4100000001|1"));

    // Outside test mode the production flag is set and the production address is used.
    const qint64 otra = operacion({ kFacturaCapital });
    EscribirIniString(IniSeccion, QStringLiteral("ARBACOTEsModoTest"), QStringLiteral("NO"));
    ASSERT_EQ(solicitar(otra).Estado, TResultadoSolicitudCOT::Autorizada);
    const auto todos = m_servidor->requests();
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_EQ(todos[1].path, "/produccion");
    // Takes the first record alone, the one that holds the production flag: "01|1|" here against
    // "01||" in test mode.
    const QString cabecera = platform::fromWindows1252(partes(todos[1]).value("file"))
                                 .section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(cabecera.startsWith(QStringLiteral("01|1|20111111112|0|1|")))
        << cabecera.toStdString();
    EXPECT_TRUE(platform::fromWindows1252(partes(todos[1]).value("file"))
                    .contains(QStringLiteral("| A|3|202|")));
    // The server's code and the internal number both moved on by one from the first operation.
    EXPECT_EQ(estado(otra), QStringLiteral("33|4100000002|2"));
    // The ini that holds the password is its owner's only.
    EXPECT_EQ(QFile::permissions(IniFileName) & (QFile::ReadGroup | QFile::ReadOther), 0);
    // The value in the ini must differ from the text given to GuardarClaveARBACOT in SetUp, so
    // storing the password as plain text would fail here.
    EXPECT_NE(
        LeerIniTexto(IniSeccion, QStringLiteral("ARBACOTPass")), QStringLiteral("clave|secreta"));
}

TEST_F(SolicitudCOTTest, ARefusalStoresItsStateAndLogsTheText)
{
    responder([](const standin::Request &) {
        return QByteArray("<TBError><tipoError>2</tipoError><codigoError>1410</codigoError>"
                          "<mensajeError>Patente invalida</mensajeError></TBError>");
    });
    const qint64 id = operacion({ kRemitoLaPlata });
    MsjGuion guion;
    const TResultadoSolicitudCOT r = solicitar(id);
    EXPECT_EQ(r.Estado, TResultadoSolicitudCOT::Rechazada);
    // The user sees the text of mensajeError after the prefix "ARBA "; the error type and number
    // of the reply do not appear in the message.
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("ARBA Patente invalida") });
    EXPECT_EQ(estado(id), QStringLiteral("44||0"));
    QStringList log;
    bool ok = false;
    log = platform::readTextLines(ArchivoLog(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("rechazado por ARBA: Patente invalida")));
    // Searches for the half of the password after the separator, so a password cut or altered at
    // that character would still be found in the log.
    EXPECT_FALSE(log.join('\n').contains(QStringLiteral("secreta")));

    // A refused operation may be requested again, and a refusal consumed no number.
    responder({});
    // The refusal reply never touched the server's counter, so this first success still carries
    // code 4100000001.
    ASSERT_EQ(solicitar(id).Estado, TResultadoSolicitudCOT::Autorizada);
    EXPECT_EQ(estado(id), QStringLiteral("33|4100000001|1"));
}

TEST_F(SolicitudCOTTest, NothingIsSentForAMissingCodeOrAnUnmappedUnit)
{
    const struct
    {
        qint32 comp;
        const char *mensaje;
    } casos[] = {
        { kRemitoSinCodigo, "El Articulo A3, no posee Codigo de ARBA." },
        { kRemitoUnidadRara, "El Articulo A4, no tiene una unidad de medida que admita el COT." },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Each case gets an operation of its own, so the state checked below cannot come from the
        // previous round.
        const qint64 id = operacion({ c.comp });
        MsjGuion guion;
        const TResultadoSolicitudCOT r = solicitar(id);
        EXPECT_EQ(r.Estado, TResultadoSolicitudCOT::NoEnviada);
        EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(c.mensaje) });
        EXPECT_EQ(estado(id), QStringLiteral("5||0"));
    }
    // Counted after both cases: the articles are checked before any connection is made.
    EXPECT_EQ(m_servidor->calls(), 0);
}

// From the screen: a refused save sends nothing; a line without its code opens the picker, whose
// choice the article takes; then the code is obtained, the operation printed to PDF.
TEST_F(SolicitudCOTTest, FromTheScreenTheCodeIsObtainedAndTheDocumentPrinted)
{
    // The brackets tell two outcomes apart: an empty string means the picker never opened, while
    // "[]" means it opened with no code selected.
    QString pickerEn;
    platform::ScopedHook picker(ServiciosExternosArticulos().SeleccionarCodigoArtCOT,
        [&](QString &codigo, QString &descripcion) {
            pickerEn = QStringLiteral("[") + codigo + QStringLiteral("]");
            // Both parameters are references, so the choice goes back to the caller through them,
            // and Ok marks it as accepted.
            codigo = QStringLiteral("980102");
            descripcion = QStringLiteral("ACEITE DE OLIVA");
            return QMessageBox::Ok;
        });
    const qint64 id = operacion({ kRemitoSinCodigo });
    // The workstation has no password yet: it is asked once, before the first request.
    EscribirIniString(IniSeccion, QStringLiteral("ARBACOTPass"), QString());
    impresion::VistaAPdf vista(m_puesto->dir.filePath(QStringLiteral("vista")));
    MsjGuion guion;
    // Answers Yes to the print question and gives no answer of its own to any other message.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Imprimir COT ?"))
            return QMessageBox::Yes;
        return std::nullopt;
    });
    // Registered before the menu command below opens the form. The steps inside run while the form
    // is on display, and the Escape at their end closes it so that the command can return.
    AlMostrarse<TFrmArbaCOTABM>([&](TFrmArbaCOTABM *f) {
        // A new operation without vouchers is not saved, so not sent.
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        QTest::mouseClick(f->BtnObtenerCOT, Qt::LeftButton);
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("La Operacion no posee Comprobantes.") });
        QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        EXPECT_EQ(m_servidor->calls(), 0);

        guion.limpiar();
        f->RefrescarIndice(id);
        QTest::mouseClick(f->BtnEditar, Qt::LeftButton);
        // Has to be registered before the click that brings up the password dialog, since the
        // dialog runs inside that click. F2 accepts the typed password.
        AlMostrarse<TFrmClaveARBACOT>([](TFrmClaveARBACOT *c) {
            EXPECT_EQ(c->EdClave->echoMode(), QLineEdit::Password);
            dialogos::Escribir(c->EdClave, QStringLiteral("otra|clave"));
            QTest::keyClick(c->EdClave, Qt::Key_F2);
        });
        // In this one click the password is asked for, the missing article code is reported and
        // the picker is opened, yet nothing is sent. The form stays in Edit, ready for a second
        // attempt.
        QTest::mouseClick(f->BtnObtenerCOT, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Articulo A3, no posee Codigo de ARBA.") });
        EXPECT_EQ(pickerEn, QStringLiteral("[]"));
        EXPECT_EQ(m_servidor->calls(), 0);
        ASSERT_EQ(f->DSCOT, TFrmArbaCOTABM::TEstadoForm::Edit);

        guion.limpiar();
        // The article now has the code chosen in the picker, so the same button gets through. No
        // handler for the password dialog is registered this time, because the password is asked
        // for once.
        QTest::mouseClick(f->BtnObtenerCOT, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("COT (4100000001), Autorizado correctamente."),
                QStringLiteral("Imprimir COT ?") }));
        EXPECT_EQ(f->PgCtrl->currentWidget(), f->TabOperaciones);
        EXPECT_TRUE(f->BtnImprimir->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActARBACOT"))();

    // Article 102 is the one that lacked a code; the picker's choice was saved in the article
    // itself, not just used for this request.
    EXPECT_EQ(fila(QStringLiteral("SELECT CodigoCOT FROM Articulos WHERE Id_Articulo = 102")),
        QStringLiteral("980102"));
    EXPECT_EQ(estado(id), QStringLiteral("33|4100000001|1"));
    ASSERT_EQ(m_servidor->requests().size(), 1u);
    EXPECT_EQ(partes(m_servidor->requests()[0]).value("password"), "otra|clave");
    EXPECT_NE(
        LeerIniTexto(IniSeccion, QStringLiteral("ARBACOTPass")), QStringLiteral("otra|clave"));
    ASSERT_EQ(vista.archivos.size(), 1);
    // The title carries the internal number, 1, and not the agency's code, which is looked for in
    // the PDF text below.
    EXPECT_EQ(vista.titulos.value(0), QStringLiteral("COT Nro 1"));
    const QString pdf = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(pdf.contains(QStringLiteral("4100000001"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(GetNombreAbrevYNroComprobante(kRemitoSinCodigo))) << pdf.toStdString();
}

// Run only as a child of the test below: a workstation obtaining the code of its operation once
// the start file appears.
TEST(SolicitudCOTPuesto, ObtieneElCodigoDeSuOperacion)
{
    const QString base = qEnvironmentVariable(kVarBase);
    // In an ordinary run of the test program the variable is unset, and this test passes without
    // doing anything.
    if (base.isEmpty())
        return;
    testsupport::connectDtMod(base);
    // A new process shares none of the fixture's memory, so entity, branch, ini file and program
    // path are set again to the parent's values before the operation is prepared.
    PosicionarEntidad(libroiva::kEntidad);
    PosicionarSucursal(1);
    IniFileName = qEnvironmentVariable(kVarIni);
    // The log and the request files go beside the parent's workstation.
    FijarRutaPrograma(qEnvironmentVariable(kVarPrograma));
    const qint64 id = qEnvironmentVariable(kVarCot).toLongLong();
    // Done before reporting LISTO, so that what runs at the same time in all the children is the
    // request with its numbering, not the connection and preparation.
    PrepararComprobantesCOT(id);
    std::printf("LISTO\n");
    // Output to a pipe is buffered, so without the flush the parent would not see the mark while
    // this process waits for the start file.
    std::fflush(stdout);
    const QString largada = qEnvironmentVariable(kVarLargada);
    while (!QFile::exists(largada))
        QThread::msleep(1);
    MsjGuion guion;
    const TResultadoSolicitudCOT r = SolicitarCOT(id, CrearComponenteCOT());
    // Prints the state as a number, then any messages shown. With no messages the line is "FIN 2 "
    // with a trailing space, which is why the parent looks for that form too.
    std::printf("FIN %d %s\n", int(r.Estado), qPrintable(guion.textos().join(u' ')));
    std::fflush(stdout);
}

// Eight workstations obtain the codes of eight operations of one entity at once: every internal
// number exactly once, consecutive from 1.
TEST_F(SolicitudCOTTest, EightWorkstationsGetConsecutiveInternalNumbers)
{
    QList<qint64> ops;
    for (int p = 0; p < 8; ++p) {
        // Vouchers 50 to 57, numbered 500 to 507, each with one line of article 100 and an
        // operation of its own.
        const qint32 comp = 50 + p;
        remito(comp, 25, QByteArray::number(500 + p).constData(), 10);
        lineas(comp, { { 100, "1" } });
        ops << operacion({ comp });
    }
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 0; p < 8; ++p)
        puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("SolicitudCOTPuesto.ObtieneElCodigoDeSuOperacion"),
            QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                { QString::fromLatin1(kVarIni), IniFileName },
                { QString::fromLatin1(kVarCot), QString::number(ops[p]) },
                { QString::fromLatin1(kVarLargada), largada },
                { QString::fromLatin1(kVarPrograma), RutaPrograma() } }));
    // The start file is created after all eight have reported LISTO; otherwise the first ones
    // could finish before the last had connected, and the numbering would not be contended.
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
    {
        // The children check just that the file exists, so opening it for writing is enough; the
        // block closes it at once.
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        // Requires state 2 with nothing after it, so a child that showed any message fails even if
        // its code was obtained.
        EXPECT_TRUE(p->salida().contains("FIN 2 \n") || p->salida().contains("FIN 2\n"))
            << p->salida().toStdString();
    }
    // Exactly one request per operation, with none repeated because of the competition for
    // numbers.
    EXPECT_EQ(m_servidor->calls(), 8);
    // Eight rows with eight distinct numbers between 1 and 8 leave no room for a gap or a
    // duplicate. The last two figures are the distinct codes and the authorised rows: Estado = 33
    // yields 1 or 0, so SUM counts them.
    EXPECT_EQ(fila(QStringLiteral("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT NroIntCOT), '|', "
                                  "MIN(NroIntCOT), '|', MAX(NroIntCOT), '|', COUNT(DISTINCT "
                                  "CodigoCOT), '|', SUM(Estado = 33)) FROM COTS")),
        QStringLiteral("8|8|1|8|8|8"));
    EXPECT_EQ(GetMaxNroIntCOT(), 8);
}

} // namespace
