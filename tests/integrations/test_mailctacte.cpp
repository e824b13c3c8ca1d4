// The statement mailed from its form to an SMTP server the test starts (python3-aiosmtpd with
// STARTTLS and a login): what arrives, a refused login, a cancelled note, no account, and the PDF
// never left behind.

#include "accounts/pantalla/frmctacteempresa.h"
#include "accounts/pantalla/frmctacteempresatodas.h"
#include "companies/dtmodempresas.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "platform/db/query.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/integrations/servidorsmtp_prueba.h"
#include "tests/support/variableentorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Drives the mail action of the account forms from end to end: the form makes a PDF, asks for a
// note, sends both to a local SMTP server and cleans up. The fixture provides the folder, the ini
// settings, the server and two movements of company 40, and the tests add the mail accounts they
// need. One helper answers the note dialog, the other serves cases that stop before it appears.
// Both point TMPDIR at a folder of the fixture and check that it ends empty, so a PDF left behind
// fails the test.
class MailCtaCteTest : public CtaCteTest
{
protected:
    void SetUp() override
    {
        CtaCteTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(carpeta("tmp"));
        ASSERT_TRUE(m_smtp.iniciar());
        // Read once the server is running; cuenta() writes this port into each account, so
        // accounts can only be added after this point.
        m_puerto = m_smtp.puerto();
        FijarRutaPrograma(carpeta("Corvanta"));
        InicializarIni();
        // Names the test server's CA file as the one to check its certificate against during
        // STARTTLS.
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));

        // Both dates fall inside the range febrero() asks for; together the movements leave 40 -
        // 15 = 25.
        mov(1, "2026-02-05", "40");
        mov(2, "2026-02-06", "-15");
        exec("UPDATE Empresas SET EMail = 'cuarenta@example.com' WHERE Id_Empresa = 40");
    }
    void TearDown() override
    {
        FinalizarIni();
        FijarRutaPrograma(QString());
        m_smtp.detener();
        CtaCteTest::TearDown();
    }
    QString carpeta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    void mov(qint64 id, const char *fecha, const char *importe)
    {
        // The id fills every %1, so movement 2 also gets voucher id 2 and number '2'. The amount
        // goes in unquoted and must be a plain SQL number.
        exec(QStringLiteral("INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante, "
                            "Id_Empresa, Fecha, Concepto, Importe, Estado) VALUES "
                            "(%1, 5, 1, 1, %1, 12, '3', '%1', 40, '%2', 'Mov', %3, 20)")
                 .arg(id)
                 .arg(QLatin1String(fecha), QLatin1String(importe)));
    }
    void cuenta(int tipo, const char *direccion, const char *clave)
    {
        // The encrypted password is the last argument replaced, so a percent sign in it can't be
        // taken for a later placeholder. Entity 5 and branch 1 are the same as in mov().
        exec(QStringLiteral(
            "INSERT INTO CuentasMail (Id_Entidad, Id_Sucursal, TipoCuenta, CuentaMail, "
            "Organizacion, SMTP, SMTPPort, ConAutenticacion, Usr, PassW, MensajeDef, Estado) "
            "VALUES (5, 1, %1, '%2', 'Cinco SA', '127.0.0.1', %3, TRUE, 'usuario', '%4', "
            "'Estimado cliente:', 20)")
                 .arg(tipo)
                 .arg(QLatin1String(direccion))
                 .arg(m_puerto)
                 .arg(EncriptarTexto(QLatin1String(clave))));
    }
    // The statement of company 40 for February, refreshed on its form.
    static void febrero(TFrmCtaCteEmpresa &f)
    {
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, 40, f.E));
        f.FDesde = CodificarFecha(2026, 2, 1);
        f.FHasta = CodificarFecha(2026, 2, 28);
        // The title is built from the company and both dates, so they are set first.
        f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
        f.Refrescar();
    }
    // Presses the form's mail action where the PDF would go; the messages shown.
    QStringList mandar()
    {
        // Set before the form exists, so that temporary files go to the fixture's own folder,
        // where the check after the action can see them.
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        TFrmCtaCteEmpresa f;
        febrero(f);
        MsjGuion guion;
        // No answer is prepared for the note dialog, so this helper only suits cases that end with
        // a message before the note opens.
        f.ActMailEnviarCtaCte->trigger();
        EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
        return guion.textos();
    }
    // Sends the statement of February from the form, accepting the note as proposed.
    QStringList enviar(bool aceptarNota = true)
    {
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        TFrmCtaCteEmpresa f;
        febrero(f);
        MsjGuion guion;
        // Registered before the action is triggered, because the dialog is answered while
        // trigger() is still running.
        AlMostrarse<TFrmMemoDlg>([this, aceptarNota](TFrmMemoDlg *d) {
            // Taken before the key closes the dialog, so a test can compare the proposed text
            // afterwards.
            m_nota = d->MNota->toPlainText();
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensaje"));
            // While the note is open the PDF waits in its private folder.
            const QStringList tmp
                = QDir(carpeta("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            EXPECT_EQ(tmp.size(), 1);
            // The count above is only an EXPECT, so this guard keeps first() from running on an
            // empty list.
            if (tmp.size() == 1) {
                const QDir privada(carpeta("tmp") + u'/' + tmp.first());
                EXPECT_EQ(privada.entryList(QDir::Files),
                    QStringList({ "Cuenta de Cuarenta SA al 28-02-2026.pdf" }));
                // In Qt's permission flags 0x0070 covers the group and 0x0007 the others; with
                // both clear, only the owner can enter the folder.
                EXPECT_EQ(QFile::permissions(privada.path()) & 0x0077, QFileDevice::Permissions());
            }
            // F2 accepts the note and lets the sending go on; Escape cancels it.
            QTest::keyClick(d, aceptarNota ? Qt::Key_F2 : Qt::Key_Escape);
        });
        f.ActMailEnviarCtaCte->trigger();
        // The PDF and its folder are gone whatever happened.
        EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
        return Avisos(guion);
    }
    QJsonObject recibido(int n) const { return m_smtp.recibido(n); }
    int recibidos() const { return m_smtp.recibidos(); }

    QTemporaryDir m_dir;
    TServidorSMTPPrueba m_smtp;
    quint16 m_puerto = 0;
    // The note as proposed, stored by enviar() each time the dialog opens.
    QString m_nota;
};

TEST_F(MailCtaCteTest, TheStatementArrivesAsAPdfOverStartTlsWithTheLogin)
{
    cuenta(2, "cuentas@cinco.com.ar", "clave-secreta");
    cuenta(1, "facturas@cinco.com.ar", "x"); // another type: not offered
    EXPECT_EQ(
        enviar(), QStringList({ "Se ha enviado el informe por E-Mail a cuarenta@example.com" }));
    // The proposed note is the account's MensajeDef followed by a line with the period of the
    // form.
    EXPECT_EQ(m_nota, QStringLiteral("Estimado cliente:\nPeríodo : 01/02/2026 al 28/02/2026"));
    ASSERT_EQ(recibidos(), 1);
    const QJsonObject m = recibido(1);
    const QJsonObject enc = m.value("encabezados").toObject();
    EXPECT_EQ(enc.value("Subject").toString(), QStringLiteral("Informe de Cuenta Corriente"));
    EXPECT_EQ(enc.value("To").toString(), QStringLiteral("cuarenta@example.com"));
    // The sender shows which account was used: the one of type 2, not the one of type 1.
    EXPECT_EQ(m.value("desde").toString(), QStringLiteral("cuentas@cinco.com.ar"));
    EXPECT_EQ(m.value("rcpt").toArray(), QJsonArray({ "cuarenta@example.com" }));
    EXPECT_TRUE(
        m.value("html").toString().contains(QStringLiteral("Período : 01/02/2026 al 28/02/2026")));
    const QJsonArray adjuntos = m.value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos.at(0).toObject().value("nombre").toString(),
        QStringLiteral("Cuenta de Cuarenta SA al 28-02-2026.pdf"));
    // The server's record gives the path of a file holding the attachment, so its real bytes can
    // be read.
    QFile pdf(adjuntos.at(0).toObject().value("archivo").toString());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(MailCtaCteTest, ARefusedLoginACancelledNoteOrNoAccountSendNothing)
{
    // An account of type 0 is taken too when there is no other. Its password differs from the one
    // that logs in above, so the failure comes from the login, after the note was accepted.
    cuenta(0, "general@cinco.com.ar", "otra-clave");
    EXPECT_EQ(enviar(), QStringList({ "Imposible enviar E-Mail a cuarenta@example.com" }));
    EXPECT_EQ(recibidos(), 0);

    // Cancelling is silent: no message is shown and nothing reaches the server.
    EXPECT_TRUE(enviar(false).isEmpty());
    EXPECT_EQ(recibidos(), 0);

    // Moving the state from 20 to 22 takes the only account out of those the form can use, so the
    // note never opens and mandar() is the helper to call.
    exec("UPDATE CuentasMail SET Estado = 22");
    EXPECT_EQ(mandar(),
        QStringList({ "No se encuentran cuentas E-Mail de sistema disponibles para la "
                      "operación deseada." }));
}

TEST_F(MailCtaCteTest, ACompanyWithoutMailIsToldAndNoFileIsWritten)
{
    // A working account is present, so the missing address is the only thing that can stop the
    // mail.
    cuenta(2, "cuentas@cinco.com.ar", "clave-secreta");
    exec("UPDATE Empresas SET EMail = '' WHERE Id_Empresa = 40");
    EXPECT_EQ(mandar(), QStringList({ "No ha establecido EMail para Cuarenta SA" }));
    EXPECT_EQ(recibidos(), 0);
}

TEST_F(MailCtaCteTest, TheGroupedAccountsMailTheStatementTheyShow)
{
    cuenta(2, "cuentas@cinco.com.ar", "clave-secreta");
    testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
    TFrmCtaCteEmpresaTodas f;
    f.Agrupar();
    QTreeWidgetItem *raiz = f.TreeEmpresas->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    for (int i = 0; i < raiz->childCount(); ++i)
        if (IdEmpresaNodo(raiz->child(i)) == 40)
            f.MostrarEmpresa(raiz->child(i));
    // Stops here if company 40 was not among the children of the first node, before anything is
    // mailed for another one.
    ASSERT_EQ(f.Cuenta->E.IdEmpresa, 40);
    MsjGuion guion;
    AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) { QTest::keyClick(d, Qt::Key_F2); });
    // The action belongs to the statement embedded in the grouped form, so enviar(), which builds
    // its own form, can't be used.
    f.Cuenta->ActMailEnviarCtaCte->trigger();
    EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
    EXPECT_EQ(Avisos(guion),
        QStringList({ "Se ha enviado el informe por E-Mail a cuarenta@example.com" }));
    ASSERT_EQ(recibidos(), 1);
    const QJsonArray adjuntos = recibido(1).value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    QFile pdf(adjuntos.at(0).toObject().value("archivo").toString());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

} // namespace
} // namespace pruebas
