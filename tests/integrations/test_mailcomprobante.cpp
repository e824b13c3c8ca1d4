// A stored voucher mailed to a real SMTP server the test starts: after "Terminar [F9]" when the
// account mails the kind automatically, from the voucher browser's "Enviar Mail" with the
// question and the message editor, the per-kind rules, the template variables, and the PDF that
// never stays behind.

#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/tiposcomprobantenombres.h"
#include "integrations/correo/mailcomprobante.h"
#include "printing/impresioncomprobante.h"
#include "tests/integrations/servidorsmtp_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/variableentorno.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Stores a voucher through the invoicing screen and mails it to a real SMTP server, then checks
// the boxes shown, the mail that arrived and the temporary folder, which must end empty. The data
// comes in layers: sembrar() gives the companies their addresses, and SetUp() starts the server
// and then writes an account row with its port and a row saying which kinds are mailed and with
// which text. Tests switch those columns with ajuste(), take a voucher from facturaGuardada() and
// send it with enviar(), the toolbar action or the browser. Some change the voucher's fields in
// memory to reach other kinds without storing them.
class MailComprobanteTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        // The base rows come first, because company 40, the customer C40 of the invoices, is
        // updated here. Company 60 is the seller whose address replaces the copy on orders and
        // quotations.
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "EMail, Estado) VALUES (60, 5, 1, 'V60', 'Vendedor Uno', 'V', 'vendedor@cinco.com', "
             "20)");
        exec("UPDATE Empresas SET EMail = 'cuarenta@example.com' WHERE Id_Empresa = 40");
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this check stops the
        // rest from running on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(carpeta("tmp"));
        // The server has to be running before the account row is written, since its port goes into
        // the INSERT.
        ASSERT_TRUE(m_smtp.iniciar());
        // The ini beside the workstation's program path (the fixture's own folder).
        InicializarIni();
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));
        // The password is stored encrypted, as the sender expects to find it. The subject template
        // holds the number and the total, of which only the number is replaced in a subject.
        exec(QStringLiteral(
            "INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, TipoCuenta, "
            "CuentaMail, Organizacion, CuentaCC, CuentaCCO, SMTP, SMTPPort, ConAutenticacion, "
            "Usr, PassW, AsuntoDef, PieMensajeDef, CuentaDefault, Estado) VALUES (1, 5, 1, 1, "
            "'ventas@cinco.com.ar', 'Cinco SA', 'copia@cinco.com.ar', 'archivo@cinco.com.ar', "
            "'127.0.0.1', %1, TRUE, 'usuario', '%2', 'Factura @NROCOMPROBANTE por "
            "@TOTALCOMPROBANTE', '', TRUE, 20)")
                 .arg(m_smtp.puerto())
                 .arg(EncriptarTexto(QStringLiteral("clave-secreta"))));
        // The invoice text holds a bare carriage return between its two lines, which arrive as two
        // HTML lines. Automatic sending of invoices and the withholding kind are not switched on
        // here; tests that need them call ajuste().
        exec("INSERT INTO CuentasMailComprobantes (Id_CuentaMailComps, Id_CuentaMail, "
             "EnviaFacturas, MensajeFacturas, EnviaPedidos, EnviaPedidosAVendedor, "
             "MensajePedidos, EnviaPresupuestos, EnviaPresupuestosAVendedor, EnviaOrdenDeCompra, "
             "MensajeOrdenDeCompra) VALUES (1, 1, TRUE, 'Señor/es: @NOMBRECLIENTE\rTotal "
             "@TOTALCOMPROBANTE', TRUE, TRUE, 'Pedido', TRUE, TRUE, TRUE, 'Orden')");
    }
    void TearDown() override
    {
        m_smtp.detener();
        FinalizarIni();
        GrabacionFacturadorTest::TearDown();
    }
    QString carpeta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    // The UPDATE has no condition because the table holds the single row of SetUp. The column name
    // is put into the text because SQL cannot bind a name as a parameter.
    void ajuste(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE CuentasMailComprobantes SET %1 = %2")
                 .arg(QLatin1String(columna), valor ? "TRUE" : "FALSE"));
    }
    // An invoice of two Tornillos to C40, stored without dialogs.
    TRComprobante facturaGuardada()
    {
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2" } });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(frm.Edicion()));
        TRComprobante c;
        // The voucher is read back by the id of the last one stored, so the mail works from stored
        // data and not from what the screen still holds.
        EXPECT_TRUE(CargarComprobante(qint32(frm.Edicion().IdUltCompGenerado), c));
        return c;
    }
    // Mails the voucher with the temporary folder inside the test's, which ends empty.
    bool enviar(bool automatico, const TRComprobante &c)
    {
        // TMPDIR is changed just for this call and restored at the end of the scope. The emptiness
        // check runs for failed sendings as well, so the PDF must be removed on those paths too.
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        const bool r = EnviarComprobantesPorMail(automatico, c);
        EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty()) << "the PDF stayed behind";
        return r;
    }
    // Mails are counted from 1 in the order of arrival, so html(2) is the second one of the test.
    QString html(int n) const
    {
        QString h = m_smtp.recibido(n).value("html").toString();
        return h.remove(u'\r');
    }

    QTemporaryDir m_dir;
    TServidorSMTPPrueba m_smtp;
};

TEST_F(MailComprobanteTest, AnAutomaticInvoiceArrivesAfterTheSaveWithoutAQuestion)
{
    ajuste("EnviaFacturasAuto", true);
    // The default layouts, so that the PDF says something.
    SetFormsPath(1, QCoreApplication::applicationDirPath());
    const TRComprobante c = facturaGuardada();
    TFrmFacturador &frm = *FrmFacturador;
    // The action is enabled and shown by hand and CMail is filled in, since the stored voucher was
    // saved with dialogs out of the way and the trigger needs both.
    frm.Edicion().ActMailEnviarComprobantes->setEnabled(true);
    frm.Edicion().ActMailEnviarComprobantes->setVisible(true);
    frm.Edicion().CMail = c;
    // Puts the real sender behind the screen's service for the length of the test. It passes false
    // for automatic, so the lack of a question comes from the EnviaFacturasAuto column.
    platform::ScopedHook<void(const TRComprobante &)> real(
        ServiciosTerminacion().EnviarComprobantesPorMail,
        [](const TRComprobante &comp) { EnviarComprobantesPorMail(false, comp); });
    MsjGuion guion;
    {
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        frm.Edicion().ActMailEnviarComprobantes->trigger();
    }
    EXPECT_TRUE(Avisos(guion).isEmpty()) << Avisos(guion).join(u'|').toStdString();
    EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
    ASSERT_EQ(m_smtp.recibidos(), 1);
    const QJsonObject m = m_smtp.recibido(1);
    const QString nro = FormatearNroLegal(c.NroPtoVta, c.NroComprobante);
    EXPECT_EQ(m.value("desde").toString(), QStringLiteral("ventas@cinco.com.ar"));
    // The customer, then the account's copy and hidden copy. The hidden address is in the envelope
    // but has no header.
    EXPECT_EQ(m.value("rcpt").toArray(),
        QJsonArray({ "cuarenta@example.com", "copia@cinco.com.ar", "archivo@cinco.com.ar" }));
    const QJsonObject enc = m.value("encabezados").toObject();
    EXPECT_EQ(enc.value("From").toString(), QStringLiteral("Cinco SA <ventas@cinco.com.ar>"));
    EXPECT_EQ(enc.value("Reply-To").toString(), QStringLiteral("ventas@cinco.com.ar"));
    EXPECT_EQ(enc.value("To").toString(), QStringLiteral("cuarenta@example.com"));
    EXPECT_EQ(enc.value("Cc").toString(), QStringLiteral("copia@cinco.com.ar"));
    EXPECT_FALSE(enc.contains("Bcc"));
    // The number is replaced but @TOTALCOMPROBANTE stays as written, because the total is not
    // expanded in a subject; the body below does show it.
    EXPECT_EQ(enc.value("Subject").toString(),
        QStringLiteral("Factura %1 por @TOTALCOMPROBANTE").arg(nro));
    // Builds the expected amount the way the mail writes it: two decimals, halves rounded away
    // from zero, a comma as separator and no grouping.
    const QString total
        = c.Total.toString(2, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', u',');
    EXPECT_EQ(html(1).split(u'\n', Qt::SkipEmptyParts),
        QStringList({ "<Html>", "<head>", "</head>", "<body><h1><strong>Cinco SA</strong></h1>",
            "Señor/es: Cuarenta SA<br>", QStringLiteral("Total %1<br>").arg(total), "<br>", "<br>",
            "<br>", "</body>", "</Html>" }));
    const QJsonArray adjuntos = m.value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos.at(0).toObject().value("nombre").toString(),
        DocumentoComprobante(c) + QStringLiteral(".pdf"));
    QProcess texto;
    // Extracts the PDF's text to standard output with the external pdftotext. If the program is
    // not installed, waitForFinished returns false and the test fails here.
    texto.start(QStringLiteral("pdftotext"),
        { adjuntos.at(0).toObject().value("archivo").toString(), QStringLiteral("-") });
    ASSERT_TRUE(texto.waitForFinished(30000));
    EXPECT_TRUE(texto.readAllStandardOutput().contains("Cuarenta SA"));
}

TEST_F(MailComprobanteTest, TheBrowserAsksAndSendsTheEditedText)
{
    const TRComprobante c = facturaGuardada();
    FrmFacturador->close();
    // The voucher opened in the browser and its "&Enviar por EMail" pressed, as a user does.
    const auto pulsarEnviar = [&] {
        bool pulsado = false;
        // The handler is registered before the voucher is opened, because opening it holds the
        // test until the form closes. The form is closed even when the button is hidden, so the
        // run does not hang, and pulsado reports it afterwards.
        AlMostrarse<TFrmComprobantesABM>([&](TFrmComprobantesABM *f) {
            pulsado = f->BtnEnviarMail->isVisible();
            if (pulsado)
                QTest::mouseClick(f->BtnEnviarMail, Qt::LeftButton);
            f->close();
        });
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        AbrirComprobante(c.IdComprobante);
        EXPECT_TRUE(pulsado);
    };
    {
        MsjGuion guion;
        guion.responderSi();
        // Answering Yes opens the editor with the variables already replaced. F2 accepts it, and
        // the text typed there, not the template, is what has to be sent.
        AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensaje"));
            EXPECT_TRUE(
                d->MNota->toPlainText().startsWith(QStringLiteral("Señor/es: Cuarenta SA")));
            d->MNota->setPlainText(QStringLiteral("Texto editado <b>\nSegunda línea"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        pulsarEnviar();
        // Two boxes in this order: the question, naming kind, number and address, and the
        // confirmation after the delivery.
        EXPECT_EQ(Avisos(guion),
            QStringList({ QStringLiteral("Desea enviar %1 a cuarenta@example.com?")
                              .arg(GetNombreComprobante(c.TipoComprobante) + u' '
                                  + FormatearNroLegal(c.NroPtoVta, c.NroComprobante)),
                "Se ha enviado EMail a cuarenta@example.com" }));
    }
    EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
    ASSERT_EQ(m_smtp.recibidos(), 1);
    // The edited text goes through the same escaping as a template, and its line break becomes a
    // second line.
    EXPECT_TRUE(html(1).contains(QStringLiteral("Texto editado &lt;b&gt;<br>\nSegunda línea<br>")));

    // Answering No sends nothing.
    MsjGuion guion;
    guion.responderNo();
    pulsarEnviar();
    // One box, the question alone: after No there is neither an editor nor a confirmation, and the
    // server's count stays at the 1 mail of the first part.
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
    EXPECT_FALSE(enviar(false, c));
    EXPECT_EQ(m_smtp.recibidos(), 1);
}

TEST_F(MailComprobanteTest, PerKindRules)
{
    const TRComprobante factura = facturaGuardada();
    // A kind that is not mailed: false and not a word, also in automatic mode.
    ajuste("EnviaFacturas", false);
    // The switch of the kind comes before the question and the automatic mode, so both modes
    // return false in silence.
    for (bool automatico : { false, true }) {
        MsjGuion guion;
        EXPECT_FALSE(enviar(automatico, factura));
        EXPECT_TRUE(guion.textos().isEmpty());
    }
    EXPECT_EQ(m_smtp.recibidos(), 0);

    // Orders and quotations copy the seller in place of the account's copy; a purchase order
    // has no such column.
    struct Caso
    {
        quint8 tipo;
        const char *cc;
    };
    const Caso casos[] = { { TipoCmp::NotaPedido, "vendedor@cinco.com" },
        { TipoCmp::Presupuesto, "vendedor@cinco.com" },
        { TipoCmp::OrdenCompra, "copia@cinco.com.ar" } };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // A copy of the stored invoice with another kind and a seller is enough here, as the
        // account's rules follow the kind in the record; nothing new is stored.
        TRComprobante c = factura;
        c.TipoComprobante = caso.tipo;
        c.IdVendedor = 60;
        MsjGuion guion;
        EXPECT_TRUE(enviar(true, c)) << Avisos(guion).join(u'|').toStdString();
        EXPECT_TRUE(Avisos(guion).isEmpty());
        // The server keeps counting over the loop, so the expected number grows to 1, 2 and 3, and
        // n also picks the mail just received.
        ASSERT_EQ(m_smtp.recibidos(), ++n);
        EXPECT_EQ(m_smtp.recibido(n).value("encabezados").toObject().value("Cc").toString(),
            QString::fromLatin1(caso.cc));
    }

    // A company without e-mail is told.
    ajuste("EnviaFacturas", true);
    // Invoices are switched on again first, or the call would end in silence at the rule of the
    // kind and never reach the missing address. This message is shown in automatic mode too.
    exec("UPDATE Empresas SET EMail = '' WHERE Id_Empresa = 40");
    MsjGuion guion;
    EXPECT_FALSE(enviar(true, factura));
    EXPECT_EQ(guion.textos(), QStringList({ "No ha establecido EMail para Cuarenta SA" }));
}

// A withholding certificate looks for the layout of the province of its first other-tax row.
TEST_F(MailComprobanteTest, AWithholdingCertificateOpensTheLayoutOfItsProvince)
{
    TRComprobante c = facturaGuardada();
    // The province is taken from this row, so it has to exist before the sending. The voucher
    // itself stays an invoice in the database and changes its kind in memory.
    exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, "
                        "Id_Provincia, Estado) VALUES (%1, 2, 20)")
             .arg(c.IdComprobante));
    ajuste("EnviaRetenciones", true);
    c.TipoComprobante = TipoCmp::RetencionIBPagos;
    MsjGuion guion;
    EXPECT_FALSE(enviar(true, c));
    ASSERT_EQ(guion.textos().size(), 1);
    // No such layout file is available to the test, so the box that names it shows which one was
    // looked for. The sending stops there and no mail goes out.
    EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("/tipo1052.frm\"")))
        << guion.textos().first().toStdString();
    EXPECT_EQ(m_smtp.recibidos(), 0);
}

TEST_F(MailComprobanteTest, AFailedSendingIsToldAlsoWhenAutomatic)
{
    const TRComprobante c = facturaGuardada();
    m_smtp.detener();
    TServidorSMTPPrueba otro;
    // The second server has its own authority file and port, so the ini and the account row are
    // both changed. With the old authority the failure would be the certificate and not the
    // refused recipient.
    ASSERT_TRUE(EscribirIniString(
        QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), otro.archivoCA()));
    ASSERT_TRUE(otro.iniciar({ { "rechazar_rcpt", "cuarenta@example.com" } }));
    exec(QStringLiteral("UPDATE CuentasMail SET SMTPPort = %1").arg(otro.puerto()));
    MsjGuion guion;
    EXPECT_FALSE(enviar(true, c));
    // Automatic mode leaves out the question and the confirmation, but not the failure: the user
    // must learn that the mail did not go.
    EXPECT_EQ(Avisos(guion), QStringList({ "Imposible enviar EMail a cuarenta@example.com" }));
    EXPECT_EQ(otro.recibidos(), 0);
}

TEST_F(MailComprobanteTest, TemplateVariables)
{
    TRComprobante c = facturaGuardada();
    // A hostile customer name: it holds markup, a variable of its own and a line break followed by
    // a header.
    c.NombreEmpresa = QStringLiteral("<Cuarenta> @NOMBRECLIENTE\r\nBcc: x@y.com");
    c.Concepto = QStringLiteral("Servicio");
    c.IdCondPago = 0;
    int saldos = 0;
    // Replaces the balance query with a counter and a fixed amount, so the test can tell when the
    // balance is read and how it is rounded.
    platform::ScopedHook<TImporte(qint32)> saldo(
        ServiciosNavegadorComprobantes().GetSaldoEmpresa, [&](qint32 empresa) {
            ++saldos;
            EXPECT_EQ(empresa, 40);
            return TImporte::DesdeTexto(QStringLiteral("1234.565"));
        });
    // With false the balance is not asked for, which the counter confirms; the query runs only
    // when a text needs it.
    const auto valores = VariablesMailComprobante(c, false);
    EXPECT_EQ(saldos, 0);
    // Both occurrences are replaced in a single pass: the @NOMBRECLIENTE inside the value is not
    // expanded again, and the lower-case variable stays as it is, since the replacement is
    // sensitive to case.
    EXPECT_EQ(
        ReemplazarVariablesMail(
            QStringLiteral("@NOMBRECLIENTE y @NOMBRECLIENTE, @nombrecliente, @CONCEPTOCOMPROBANTE"),
            valores),
        c.NombreEmpresa + QStringLiteral(" y ") + c.NombreEmpresa
            + QStringLiteral(", @nombrecliente, Servicio"));
    EXPECT_EQ(ReemplazarVariablesMail(QStringLiteral("@FECHACOMPROBANTE"), valores),
        FechaAQDate(c.Fecha).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(ReemplazarVariablesMail(QStringLiteral("@TOTALCOMPROBANTE"), valores, false),
        QStringLiteral("@TOTALCOMPROBANTE"));
    // 1234.565 has its half rounded away from zero to 1234.57 and is written with a comma and
    // without a thousands separator.
    EXPECT_EQ(VariablesMailComprobante(c, true).value(QStringLiteral("@SALDOCTACTECLIENTE")),
        QStringLiteral("1234,57"));
    EXPECT_EQ(saldos, 1);

    // Mailed: the balance read only when a text holds its variable, in any letter case; the
    // customer's value neither expands nor bends the HTML or the subject.
    saldos = 0;
    exec("UPDATE CuentasMail SET AsuntoDef = 'Para @NOMBRECLIENTE'");
    MsjGuion guion;
    ASSERT_TRUE(enviar(true, c)) << Avisos(guion).join(u'|').toStdString();
    EXPECT_EQ(saldos, 0);
    const QString h = html(1);
    // The name is escaped and its inner variable stays literal, so a value from outside can
    // neither add markup nor pull in other data.
    EXPECT_TRUE(h.contains(QStringLiteral("Señor/es: &lt;Cuarenta&gt; @NOMBRECLIENTE")));
    EXPECT_FALSE(h.contains(QStringLiteral("<Cuarenta>")));
    const QJsonObject enc = m_smtp.recibido(1).value("encabezados").toObject();
    EXPECT_FALSE(enc.contains("Bcc"));
    EXPECT_FALSE(enc.value("Subject").toString().contains(u'\n'));
    // Customer, copy and hidden copy make 3; the address inside the name would have made a fourth.
    EXPECT_EQ(m_smtp.recibido(1).value("rcpt").toArray().size(), 3);

    // The search for the balance variable ignores case while the replacement does not. The
    // lower-case form therefore costs one read of the balance, and the text still arrives
    // unchanged.
    exec("UPDATE CuentasMailComprobantes SET MensajeFacturas = 'Saldo: @saldoctactecliente'");
    ASSERT_TRUE(enviar(true, c));
    EXPECT_EQ(saldos, 1);
    EXPECT_TRUE(html(2).contains(QStringLiteral("Saldo: @saldoctactecliente<br>")));
}

} // namespace
} // namespace pruebas
