// Pictures and documents of an expedition state through the inbox and the state screen, the
// dispatch mail that carries the stored document, and the join of invoices into one delivery
// note from the board.

#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "operations/expedicion/dialogosexpedicion.h"
#include "operations/expedicion/estadoexpedicion.h"
#include "operations/expedicion/frmexpedicionestado.h"
#include "operations/expedicion/frmexpedicionimagenes.h"
#include "operations/expedicion/frmexpedicionppal.h"
#include "operations/expedicion/imagenesexpedicion.h"
#include "operations/expedicion/tableroexpedicion.h"
#include "platform/db/query.h"
#include "tests/integrations/servidorsmtp_prueba.h"
#include "tests/operations/expedicion_prueba.h"
#include "tests/support/relojprueba.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The ASSERT returns from this helper only, so after a hidden button the caller carries on without
// the click. The object name in the message tells which button was meant.
void clic(QPushButton *b)
{
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// A file that cannot be opened gives an empty array, so the caller's comparison with real picture
// bytes fails instead of the test stopping here.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the test its own temporary folder as the inbox and names it in the ini. The tests drop
// files there, open the inbox through the state screen or directly, and then compare the stored
// rows with the bytes of the dropped files.
class ImagenesExpedicionTest : public ExpedicionTest
{
protected:
    void SetUp() override
    {
        ExpedicionTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it has to be asked
        // for here before building on a half-made fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        InicializarIni();
        // The inbox finds its folder through this key; with an empty value it refuses to open, as
        // the end of the second test shows. The ini has to be initialised before it is written.
        ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("ExpedicionImgDir"), bandeja()));
    }
    void TearDown() override
    {
        FinalizarIni();
        ExpedicionTest::TearDown();
    }
    QString bandeja() const { return m_dir.path(); }
    // A real JPEG dropped into the inbox folder, a different picture for each n.
    QString soltar(const QString &nombre, int n)
    {
        // Width and colour both depend on n, so the files differ in content: n = 1 gives 41 pixels
        // and colour (20, 100, 190). Keep n at 12 or below, since 20 * n must stay within 255 for
        // a valid colour.
        QImage imagen(40 + n, 30, QImage::Format_RGB32);
        imagen.fill(QColor(20 * n, 100, 200 - 10 * n));
        const QString ruta = m_dir.filePath(nombre);
        EXPECT_TRUE(imagen.save(ruta, "JPG"));
        return ruta;
    }
    qint64 expedicion(qint32 idComp)
    {
        return entero(QStringLiteral("SELECT Id_ExpComp FROM ExpedicionComprobantes WHERE "
                                     "Id_Comprobante = %1")
                          .arg(idComp));
    }
    // The voucher's history row of state 20, the one that takes pictures.
    qint64 enPreparacion(qint32 idComp)
    {
        // Confirming the row of state 10 is what moves the voucher on to state 20. The id returned
        // is the Id_ExpComp that MostrarExpedicionEstado and CargarExpCompEstado take.
        const qint64 exp = expedicion(idComp);
        TRExpCompEstado fila;
        EXPECT_TRUE(CargarExpCompEstado(exp, 10, fila));
        EXPECT_TRUE(ConfirmarEstadoExpedicion(fila));
        return exp;
    }
    // "FileName|EsDocumento|Estado" of the stored pictures, and their bytes in the same order.
    QStringList filas()
    {
        // CONCAT_WS leaves out NULL values, so a NULL column shows up as a missing field. The
        // ordering is the same as in bytes(), which lets a test match both lists position by
        // position.
        return columna("SELECT CONCAT_WS('|', FileName, EsDocumento, Estado) FROM "
                       "ExpedicionComprobantesEstadosExp_Imagenes ORDER BY Id_ExpCompEstImg");
    }
    QList<QByteArray> bytes()
    {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT FileBin FROM "
                                                "ExpedicionComprobantesEstadosExp_Imagenes ORDER "
                                                "BY Id_ExpCompEstImg") });
        q->open();
        QList<QByteArray> todos;
        for (q->first(); !q->eof(); q->next())
            todos << q->fieldByName(QStringLiteral("FileBin")).asBytes();
        return todos;
    }
    QTemporaryDir m_dir;
};

TEST_F(ImagenesExpedicionTest, TheInboxShowsArrivalsWithinATickAndStoresEachFilesOwnBytes)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = enPreparacion(id);
    const QString a = soltar(QStringLiteral("a.jpg"), 1);
    const QByteArray bytesA = leer(a);
    // The test clock is in place before any screen opens, so the inbox's periodic look at the
    // folder can be driven by hand with Avanzar.
    TRelojPrueba reloj;
    MsjGuion guion;
    QByteArray bytesB, bytesC;
    QString vista;
    // Stands in for the desktop's viewer until the end of the test. It keeps the path it was given
    // and reports success, so the written file can be examined afterwards.
    platform::ScopedHook<bool(const QString &)> visor(
        DialogosExpedicion().AbrirArchivoExterno, [&](const QString &ruta) {
            vista = ruta;
            return true;
        });
    // The action is registered before the call that shows the screen, because that call returns
    // only once the screen is closed. The action must therefore close it itself, here with
    // BtnCancelar. The inbox nested inside works the same way.
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) {
        EXPECT_TRUE(e->GrpImagenes->isVisible());
        EXPECT_FALSE(e->ChkImagenes->isChecked());
        AlMostrarse<TFrmExpedicionImagenes>([&](TFrmExpedicionImagenes *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Esperando Imagenes..."));
            // The file dropped before opening is listed at once, without waiting for a tick.
            EXPECT_EQ(f->LblCount->text(), QStringLiteral("1 de 1"));
            bytesB = leer(soltar(QStringLiteral("b.jpg"), 2));
            bytesC = leer(soltar(QStringLiteral("c.jpg"), 3));
            // The tick falls at 3000 ms: after 2999 the two new files are still unseen, and one
            // millisecond more brings the list from 1 to 3.
            reloj.Avanzar(2999);
            EXPECT_EQ(f->FL.size(), 1);
            reloj.Avanzar(1);
            EXPECT_EQ(f->FL.size(), 3);
            EXPECT_EQ(f->LblCount->text(), QStringLiteral("3 de 3")); // the newest shown
            EXPECT_FALSE(f->Img->pixmap().isNull());
            // Going back to the first picture before saving shows that BtnGuardar stores the whole
            // list and not just the picture on view: three records follow.
            clic(f->BtnPrimero);
            EXPECT_EQ(f->LblCount->text(), QStringLiteral("1 de 3"));
            clic(f->BtnGuardar);
        });
        clic(e->BtnAgregarImg);
        // Storing pictures ticks the task on the state screen without a further step by the user.
        EXPECT_TRUE(e->ChkImagenes->isChecked());
        EXPECT_EQ(e->MyQImg->recordCount(), 3);
        // View: the picture written to a private file and handed to the desktop.
        e->MyQImg->last();
        // The cursor is on the last record, so the file handed to the viewer must hold the bytes
        // of c.jpg.
        clic(e->BtnVerImg);
        EXPECT_EQ(leer(vista), bytesC);
        // Masking with the two read bits leaves an empty set only if neither the group nor others
        // may read the file. The other permission bits are not checked.
        EXPECT_EQ(QFile(vista).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
        QFile::remove(vista);
        // Removed: gone from the list, its row and bytes kept.
        guion.responderSi();
        // The cursor chooses what is deleted. On the first record the question names Img1.jpg, and
        // the answer was queued beforehand because the question comes up during the click.
        e->MyQImg->first();
        clic(e->BtnEliminarImg);
        EXPECT_EQ(e->MyQImg->recordCount(), 2);
        // Two pictures are left, so the task stays done.
        EXPECT_TRUE(e->ChkImagenes->isChecked());
        clic(e->BtnCancelar);
    });
    MostrarExpedicionEstado(id, exp, 20);
    EXPECT_EQ(guion.textos(), QStringList { "Desea eliminar el documento \"Img1.jpg\" ?" });
    // The stored names are numbered and do not keep those of the inbox. The middle 0 marks a
    // picture as opposed to a document, and the removed first row has changed its state from 20 to
    // 22.
    EXPECT_EQ(filas(), (QStringList { "Img1.jpg|0|22", "Img2.jpg|0|20", "Img3.jpg|0|20" }));
    EXPECT_EQ(bytes(), (QList<QByteArray> { bytesA, bytesB, bytesC }));
    // Storing also empties the inbox, so the same files are not offered again.
    EXPECT_TRUE(QDir(bandeja()).entryList(QDir::Files).isEmpty());
    // Three different server names for three rows, the removed one included. In LIKE the leading
    // underscore matches any one character, a real underscore among them.
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT FileNameServer) FROM "
                     "ExpedicionComprobantesEstadosExp_Imagenes WHERE FileNameServer LIKE "
                     "'_DBsFiles/5ExpComImg%'"),
        3);
    // The tick is already in the table although the screen was left with BtnCancelar: adding
    // pictures saves the task at once.
    EXPECT_EQ(entero(QStringLiteral("SELECT ChkImagenes FROM ExpedicionComprobantesEstadosExp "
                                    "WHERE Id_ExpComp = %1 AND Id_EstadoExp = 20")
                         .arg(exp)),
        1);
}

// Calls the two halves of the job directly, without the state screen: RecibirImagenesExpedicion
// shows the inbox and fills the list of files, and GuardarImagenesExpedicion reads and stores
// them. The cancelling part then goes through the screen.
TEST_F(ImagenesExpedicionTest, AVanishedFileIsSkippedAndNamedAndCancellingStoresNothing)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = enPreparacion(id);
    const QByteArray bytesA = leer(soltar(QStringLiteral("a.jpg"), 1));
    const QString b = soltar(QStringLiteral("b.jpg"), 2);
    const QByteArray bytesC = leer(soltar(QStringLiteral("c.jpg"), 3));
    TRExpCompEstado fila;
    ASSERT_TRUE(CargarExpCompEstado(exp, 20, fila));
    MsjGuion guion;
    AlMostrarse<TFrmExpedicionImagenes>([&](TFrmExpedicionImagenes *f) {
        EXPECT_EQ(f->FL.size(), 3);
        // The inbox has already listed the file, so its absence comes to light when the files are
        // read for storing.
        QFile::remove(b); // taken away before storing
        clic(f->BtnGuardar);
    });
    QStringList archivos;
    ASSERT_EQ(RecibirImagenesExpedicion(QString(), archivos), 1);
    // The result counts the pictures stored, 2 of the 3 listed. The true argument marks them as
    // documents, which is the 1 in the middle of the rows below.
    EXPECT_EQ(GuardarImagenesExpedicion(fila, true, archivos), 2);
    EXPECT_EQ(guion.textos(),
        QStringList { "No se pudieron leer estas imagenes, que no se guardaron:\nb.jpg" });
    // The number in the name follows the position in the list, not the count stored: skipping
    // b.jpg leaves a gap at Img2.
    EXPECT_EQ(filas(), (QStringList { "Img1.jpg|1|20", "Img3.jpg|1|20" }));
    EXPECT_EQ(bytes(), (QList<QByteArray> { bytesA, bytesC }));
    EXPECT_TRUE(QDir(bandeja()).entryList(QDir::Files).isEmpty());

    // Cancelled: the files go and nothing is stored; the task stays undone.
    soltar(QStringLiteral("d.jpg"), 4);
    // Drops the texts recorded so far, so that the next comparison sees the messages of this part
    // alone.
    guion.limpiar();
    guion.responderSi();
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) {
        AlMostrarse<TFrmExpedicionImagenes>(
            [&](TFrmExpedicionImagenes *f) { clic(f->BtnCancelarImagenes); });
        clic(e->BtnAgregarImg);
        // The box stays empty even though this state already has two stored documents.
        EXPECT_FALSE(e->ChkImagenes->isChecked());
        clic(e->BtnCancelar);
    });
    MostrarExpedicionEstado(id, exp, 20);
    EXPECT_EQ(guion.textos(), QStringList { "Eliminar las imagenes temporales.?" });
    EXPECT_EQ(filas().size(), 2);
    EXPECT_TRUE(QDir(bandeja()).entryList(QDir::Files).isEmpty());

    // Without a folder in the ini the inbox does not open.
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("ExpedicionImgDir"), QString()));
    guion.limpiar();
    // No action is registered for the inbox here because no form is expected: the call returns 0
    // after its message.
    EXPECT_EQ(RecibirImagenesExpedicion(QString(), archivos), 0);
    EXPECT_EQ(guion.textos(),
        QStringList { "No se ha establecido una carpeta para recibir las Imagenes." });
}

// Adds what a mail on confirmation needs: a customer address, state 20 set to send through account
// 1, and a local SMTP server that keeps what it receives.
class MailDespachoTest : public ImagenesExpedicionTest
{
protected:
    void sembrar() override
    {
        // The base data comes first, since an UPDATE on rows that do not exist yet would change
        // nothing and raise no error.
        ImagenesExpedicionTest::sembrar();
        exec("UPDATE Empresas SET EMail = 'cuarenta@example.com' WHERE Id_Empresa = 40");
        exec("UPDATE ExpedicionEstados SET EnviarMailAlConfirmar = TRUE, Id_CuentaMailEnvio = 1 "
             "WHERE Id_EstadoExp = 20");
    }
    void SetUp() override
    {
        ImagenesExpedicionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_smtp.iniciar());
        // The server's own authority goes into the ini so that the mail client can accept the
        // certificate of the test server.
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));
        // The id 1 is the account that sembrar assigned to state 20. The server is started earlier
        // because its port goes into this row, and the password is stored encrypted.
        exec(QStringLiteral(
            "INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, TipoCuenta, "
            "CuentaMail, Organizacion, SMTP, SMTPPort, ConAutenticacion, Usr, PassW, "
            "CuentaDefault, Estado) VALUES (1, 5, 1, 1, 'ventas@cinco.com.ar', 'Cinco SA', "
            "'127.0.0.1', %1, TRUE, 'usuario', '%2', TRUE, 20)")
                 .arg(m_smtp.puerto())
                 .arg(EncriptarTexto(QStringLiteral("clave-secreta"))));
    }
    void TearDown() override
    {
        m_smtp.detener();
        ImagenesExpedicionTest::TearDown();
    }
    TServidorSMTPPrueba m_smtp;
};

TEST_F(MailDespachoTest, TheDispatchMailCarriesTheStoredDocumentAndAFailureLeavesTheConfirmation)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = enPreparacion(id);
    exec("UPDATE ExpedicionEstados SET UsaScanDocumento = TRUE WHERE Id_EstadoExp = 20");
    const QByteArray documento = leer(soltar(QStringLiteral("remito.jpg"), 5));
    MsjGuion guion;
    // Answers Yes to confirmations and returns nullopt for the rest, which leaves those messages
    // to the script's own handling.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.tipo == MsjTipo::Confirmacion)
            return QMessageBox::Yes;
        return std::nullopt;
    });
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) {
        AlMostrarse<TFrmExpedicionImagenes>(
            [&](TFrmExpedicionImagenes *f) { clic(f->BtnGuardar); });
        // The document has its own button and its own task, apart from the pictures: this one
        // ticks ChkScanDocumentoExpreso, so the first BtnConfirmar still stops at the pictures.
        clic(e->BtnAgregarDoc);
        EXPECT_TRUE(e->ChkScanDocumentoExpreso->isChecked());
        // The pictures of the goods are still missing.
        clic(e->BtnConfirmar);
        // Marks the picture task on the screen's own Fila and saves it, without a second trip
        // through the inbox, so that the next BtnConfirmar goes through.
        e->Fila.ChkImagenes = true;
        ASSERT_TRUE(GrabarTareasExpCompEstado(e->Fila));
        clic(e->BtnConfirmar);
    });
    EXPECT_EQ(MostrarExpedicionEstado(id, exp, 20), QMessageBox::Ok);
    QStringList textos;
    for (const MsjPedido &p : guion.pedidos())
        if (p.tipo != MsjTipo::EsperaMostrar && p.tipo != MsjTipo::EsperaCerrar)
            textos << p.texto; // the mail's wait box left out
    EXPECT_EQ(textos,
        (QStringList { "Falta incorporar la/s Imagenes del envio.",
            "Desea enviar EMail a Cuarenta SA?", "Se ha enviado EMail a cuarenta@example.com" }));
    // An ASSERT, because the reads below need a message to exist. Received messages are counted
    // from 1.
    ASSERT_EQ(m_smtp.recibidos(), 1);
    const QJsonObject m = m_smtp.recibido(1);
    EXPECT_EQ(m.value("rcpt").toArray().first().toString(), QStringLiteral("cuarenta@example.com"));
    const QJsonArray adjuntos = m.value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    // The test server writes an attachment to a file and gives its path, so the comparison covers
    // the bytes as received against those of the dropped JPEG.
    EXPECT_EQ(leer(adjuntos.first().toObject().value("archivo").toString()), documento);
    // Latin-1 turns each byte into one character, so the raw message can be searched whatever
    // encoding its parts use.
    EXPECT_TRUE(QString::fromLatin1(m_smtp.crudo(1)).contains(QStringLiteral("Pedido despachado")));

    // A customer without e-mail: the error, and the confirmation stands.
    const qint32 otra = facturaRegistrada();
    const qint64 exp2 = enPreparacion(otra);
    exec("UPDATE Empresas SET EMail = NULL WHERE Id_Empresa = 40");
    // With both tasks switched off a single BtnConfirmar is enough, and the missing address is the
    // one thing left to go wrong.
    exec("UPDATE ExpedicionEstados SET UsaScanDocumento = FALSE, UsaImagenes = FALSE WHERE "
         "Id_EstadoExp = 20");
    guion.limpiar();
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) { clic(e->BtnConfirmar); });
    EXPECT_EQ(MostrarExpedicionEstado(otra, exp2, 20), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { "No ha establecido EMail para Cuarenta SA" });
    // The next pending state is 30, so state 20 was confirmed although no mail could be sent; the
    // server's count below stays at 1.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT GetUltEstadoExpedicionCompPendiente(%1)").arg(exp2)), 30);
    EXPECT_EQ(m_smtp.recibidos(), 1);
}

// Covers the join both from the board's button and by calling AunarEnRemito with a list of ids,
// and reads the outcome from the tables.
class AunarRemitoTest : public ExpedicionTest
{
protected:
    // Gives the row's state and its pending expedition state as one text: "5:10" for a voucher
    // waiting in state 10, "22:10" once it has been joined, since joining leaves the pending state
    // as it was.
    QString expedicion(qint32 idComp)
    {
        return valor(QStringLiteral("SELECT CONCAT(Estado, ':', "
                                    "GetUltEstadoExpedicionCompPendiente(Id_ExpComp)) FROM "
                                    "ExpedicionComprobantes WHERE Id_Comprobante = %1")
                         .arg(idComp))
            .toString();
    }
    // The board's button, joining every listed voucher.
    void aunarDesdeElTablero()
    {
        // Replaces the selection dialog for the length of this call. It accepts and leaves the
        // second argument as it came.
        platform::ScopedHook<bool(const QString &, QString &)> todos(
            DialogosExpedicion().SeleccionarComprobantes, [](const QString &titulo, QString &) {
                EXPECT_EQ(titulo, QStringLiteral("Seleccione los comprobantes"));
                return true;
            });
        AlMostrarse<TFrmExpedicionPpal>([](TFrmExpedicionPpal *f) {
            // The board stays open after the join, so it has to be closed here for
            // MostrarExpedicion to return.
            clic(f->BtnAunar);
            clic(f->BtnCancelar);
        });
        MostrarExpedicion();
    }
};

TEST_F(AunarRemitoTest, JoiningMakesOneNumberedDeliveryNoteWithOneLinePerArticle)
{
    const qint32 a = facturaRegistrada("C40", { { "A1", "2" } });
    const qint32 b = facturaRegistrada("C40", { { "A1", "3" }, { "A2", "1" } });
    const qint64 nro = proximoNro(25);
    MsjGuion guion;
    aunarDesdeElTablero();
    const qint64 remito = entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE "
                                 "TipoComprobante = 25");
    // The new note must have a higher id than the last invoice; this keeps an older voucher of
    // type 25 from passing as the result. The queries below depend on it.
    ASSERT_GT(remito, b);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("Se ha generado el ")));
    EXPECT_TRUE(guion.textos().first().endsWith(QStringLiteral(" correctamente.")));
    EXPECT_EQ(proximoNro(25), nro + 1);
    // Lines of the same article are added up: A1 has 2 + 3 = 5 and A2 has 1. FLOOR drops the
    // decimals to give a plain text.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(CodigoArticulo, ':', FLOOR(Cantidad), ':', "
                                     "Tipo, ':', Estado) FROM CompDetallesCalc WHERE Id_Comp = "
                                     "%1 ORDER BY CodigoArticulo")
                          .arg(remito)),
        (QStringList { "A1:5:55:7", "A2:1:55:7" }));
    // The comparison inside the query gives 1 when the companion row has the number of the voucher
    // itself. arg replaces both occurrences of %1 with the same id.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Tipo, Id_Empresa, Numero = (SELECT "
                                   "NroComprobante FROM Facturas WHERE Id_Comprobante = %1)) "
                                   "FROM ComprobantesCalc WHERE Id_Comp = %1")
                        .arg(remito))
                  .toString(),
        QStringLiteral("25|40|1"));
    // The joined invoices leave every list; the delivery note enters the first state.
    EXPECT_EQ(expedicion(a), QStringLiteral("22:10"));
    EXPECT_EQ(expedicion(b), QStringLiteral("22:10"));
    EXPECT_EQ(expedicion(qint32(remito)), QStringLiteral("5:10"));
    // The joined invoice still has its row, read just above, but this lookup no longer finds it
    // and returns 0.
    EXPECT_EQ(IdExpedicionComprobante(a), 0);
    AlMostrarse<TFrmExpedicionPpal>([&](TFrmExpedicionPpal *f) {
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 1);
        EXPECT_EQ(f->IdComprobanteActual(), remito);
        clic(f->BtnCancelar);
    });
    MostrarExpedicion();
}

// Takes the numerator and the row counts before the attempts and compares them after the server
// failures. The refusals are checked by their messages and, when called directly, by the result 0.
TEST_F(AunarRemitoTest, RefusalsAndAFailureLeaveNothingAndConsumeNoNumber)
{
    const qint32 a = facturaRegistrada("C40", { { "A1", "2" } });
    const qint32 b = facturaRegistrada("C40", { { "A2", "1" } });
    const qint64 nro = proximoNro(25);
    const qint64 facturas = filas("Facturas");
    const QString ids = QString::number(a) + u',' + QString::number(b);
    MsjGuion guion;
    // More articles than the layout's lines: the counts.
    {
        // The block confines the one-line layout to this case. The invoices bring A1 and A2, two
        // lines against room for one, which are the numbers in the message.
        FormulariosPtoVta unRenglon(1);
        aunarDesdeElTablero();
    }
    EXPECT_EQ(guion.textos(),
        QStringList { "Los Items(2) del o las Facturar/s seleccionada,\nsupera la cantidad(1) que "
                      "puede contener el fomulario de Remito." });
    // Two customers.
    exec(QStringLiteral("UPDATE Facturas SET Id_Empresa = 43 WHERE Id_Comprobante = %1").arg(b));
    guion.limpiar();
    EXPECT_EQ(AunarEnRemito(ids, 0), 0);
    EXPECT_EQ(guion.textos(),
        QStringList { "El conjunto de comprobantes selecionado, contiene mas de una Empresa." });
    // The row is put back before the next case, so that each refusal has a single cause.
    exec(QStringLiteral("UPDATE Facturas SET Id_Empresa = 40 WHERE Id_Comprobante = %1").arg(b));
    // A voucher of another entity.
    exec(QStringLiteral("UPDATE Facturas SET Id_Entidad = 99 WHERE Id_Comprobante = %1").arg(b));
    guion.limpiar();
    EXPECT_EQ(AunarEnRemito(ids, 0), 0);
    EXPECT_EQ(guion.textos().size(), 1);
    exec(QStringLiteral("UPDATE Facturas SET Id_Entidad = 5 WHERE Id_Comprobante = %1").arg(b));
    // The companion row, or the line rows after it, fail at the server: no delivery note, no
    // companion row, the numerator unmoved.
    const qint64 companias = filas("ComprobantesCalc");
    // Each case holds the statement that breaks a table and the one that undoes it. The second has
    // no undo and must stay last, because the renamed column would make later cases fail too. It
    // lets the companion row in and fails at the lines, so the unchanged count proves the
    // rollback.
    const struct
    {
        const char *romper, *arreglar;
    } fallas[] = {
        { "CREATE TRIGGER TrgRotoCalc BEFORE INSERT ON ComprobantesCalc FOR EACH ROW SIGNAL "
          "SQLSTATE '45000' SET MESSAGE_TEXT = 'roto'",
            "DROP TRIGGER TrgRotoCalc" },
        { "ALTER TABLE CompDetallesCalc CHANGE Tipo TipoRoto TINYINT", nullptr },
    };
    for (const auto &f : fallas) {
        // Adds the breaking statement to a failure message, which tells the two passes of the loop
        // apart.
        SCOPED_TRACE(f.romper);
        exec(f.romper);
        guion.limpiar();
        EXPECT_EQ(AunarEnRemito(ids, 0), 0);
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos().first().startsWith(
            QStringLiteral("No se pudo generar el Remito; no se guardó nada.")));
        EXPECT_EQ(proximoNro(25), nro);
        EXPECT_EQ(filas("Facturas"), facturas);
        EXPECT_EQ(filas("ComprobantesCalc"), companias);
        // Both invoices keep their state and remain available for another join.
        EXPECT_EQ(expedicion(a), QStringLiteral("5:10"));
        EXPECT_EQ(expedicion(b), QStringLiteral("5:10"));
        if (f.arreglar)
            exec(f.arreglar);
    }
}

} // namespace
} // namespace pruebas
