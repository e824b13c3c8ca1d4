// The system mail accounts as "Datos → Cuentas E-Mail de sistema" maintains them: which accounts
// a mailing may pick, the voucher settings row a first visit creates, points of sale attached
// once, one default account, the type's texts, and the password never stored or shown in clear.

#include "foundation/dtmod.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "integrations/correo/cuentascorreo.h"
#include "integrations/correo/frmmailcuentasabm.h"
#include "platform/datagrid.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/integrations/servidorsmtp_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Shared data for the form tests. The tests work as entity 5, branch 1, and each of the six
// accounts differs in one trait (type, state, branch or entity), so an expected list shows which
// filter let an account in or kept it out.
class CuentasMailTest : public FacturacionTest
{
protected:
    // The base seeding runs first because the rows below hang from entity 5 and branch 1, which
    // are not inserted here.
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(6, '20222222223', 'Seis SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, DecimalesPrecios) VALUES "
             "(2, 5, 'Norte', 2)");
        // Points 1 and 2 are the ones entity 5 should be offered. Point 3 is left out by its state
        // 22 and point 4 by its entity.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES "
             "(1, 5, '0001', 20), (2, 5, '0002', 20), (3, 5, '0003', 22), (4, 6, '0009', 20)");
        // Entity, branch, type, address, state.
        cuenta(1, 5, 1, 2, "zeta@cinco.com.ar", 20);
        // Type 0 is listed next to whatever type is asked for, so this account turns up in the
        // type 2 pick as well.
        cuenta(2, 5, 1, 0, "general@cinco.com.ar", 20);
        cuenta(3, 5, 1, 1, "facturas@cinco.com.ar", 20);
        // Same type, entity and branch as account 1. State 22 alone must keep it out of the lists.
        cuenta(4, 5, 1, 2, "borrada@cinco.com.ar", 22);
        cuenta(5, 5, 2, 2, "norte@cinco.com.ar", 20);
        cuenta(6, 6, 1, 2, "seis@seis.com.ar", 20);
    }
    // Each arg() fills the lowest marker still open, so the chain must follow the order %1 to %7.
    // Account 6 is the one row seeded as default, which gives entity 6 a mark that changes in
    // entity 5 must not touch.
    void cuenta(int id, int entidad, int sucursal, int tipo, const char *direccion, int estado)
    {
        exec(QStringLiteral("INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, "
                            "TipoCuenta, CuentaMail, SMTP, CuentaDefault, Estado) VALUES "
                            "(%1, %2, %3, %4, '%5', 'smtp.cinco.com.ar', %6, %7)")
                 .arg(id)
                 .arg(entidad)
                 .arg(sucursal)
                 .arg(tipo)
                 .arg(QLatin1String(direccion))
                 .arg(id == 6 ? "TRUE" : "FALSE")
                 .arg(estado));
    }
    // Walks the form's own dataset and leaves it at the end, so a test that needs a current
    // account calls ir() afterwards.
    static QStringList direcciones(TFrmMailCuentasABM &f)
    {
        QStringList r;
        for (f.MyQCMail->first(); !f.MyQCMail->eof(); f.MyQCMail->next())
            r << f.MyQCMail->fieldByName(QStringLiteral("CuentaMail")).asString();
        return r;
    }
    // Stops with the form standing on the account, ready for Edita() or a button. When the id is
    // not in the list the dataset ends past the last row and the result is false, hence the
    // ASSERT_TRUE around most calls.
    static bool ir(TFrmMailCuentasABM &f, qint64 id)
    {
        for (f.MyQCMail->first(); !f.MyQCMail->eof(); f.MyQCMail->next())
            if (f.IdActual() == id)
                return true;
        return false;
    }
};

// Of the six accounts, 3 drops out by type, 4 by state, 5 by branch and 6 by entity. That leaves 2
// (type 0) and 1 (type 2), with "general" before "zeta" although it was inserted later, which
// proves the order is by address.
TEST_F(CuentasMailTest, PickingListsTypeZeroAndTheTypeOfTheEntityAndBranchByAddress)
{
    qint64 id = 0;
    QStringList vistas;
    QString titulo;
    // The handler is registered before the call because SeleccionarCuentaMail returns only once
    // the form is closed. It copies out what the checks below need, as the form is not available
    // afterwards.
    AlMostrarse<TFrmMailCuentasABM>([&](TFrmMailCuentasABM *f) {
        vistas = direcciones(*f);
        titulo = f->windowTitle();
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        ir(*f, 1);
        f->Aceptar();
    });
    EXPECT_EQ(SeleccionarCuentaMail(false, SetOfByte { 2 }, id), QMessageBox::Ok);
    EXPECT_EQ(vistas, QStringList({ "general@cinco.com.ar", "zeta@cinco.com.ar" }));
    EXPECT_EQ(titulo, QStringLiteral("Seleccione una cuenta E-Mail de envio"));
    EXPECT_EQ(id, 1);

    // The mailings' own picker offers the same accounts.
    MsjGuion guion;
    // The answer is scripted before the picker opens. It is chosen by its visible address, and the
    // function must turn that into the account's id.
    guion.elegirOpcion(QStringLiteral("zeta@cinco.com.ar"));
    EXPECT_EQ(ElegirCuentaMail(SetOfByte { 2 }), 1);
    EXPECT_EQ(
        guion.ultimo().leyendas, QStringList({ "general@cinco.com.ar", "zeta@cinco.com.ar" }));

    // Takes away the two accounts that could be picked, so the next call has nothing to show.
    exec("UPDATE CuentasMail SET Estado = 22 WHERE Id_CuentaMail IN (1, 2)");
    MsjGuion ninguna;
    // A value no account has: finding 77 again proves that a cancelled pick leaves the caller's
    // variable alone.
    id = 77;
    EXPECT_EQ(SeleccionarCuentaMail(false, SetOfByte { 2 }, id), QMessageBox::Cancel);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(ninguna.textos(),
        QStringList({ "No se encuentran cuentas E-Mail de sistema disponibles para la operación "
                      "deseada." }));
}

TEST_F(CuentasMailTest, TheFirstVisitCreatesTheSettingsRowOnceWithTheTemplateAndPointsOfSale)
{
    TFrmMailCuentasABM f(nullptr, true, {});
    f.Abrir(true);
    // With an empty set of types the list is not narrowed by type, so the type 1 account joins the
    // other two. State, branch and entity still filter.
    EXPECT_EQ(direcciones(f),
        QStringList({ "facturas@cinco.com.ar", "general@cinco.com.ar", "zeta@cinco.com.ar" }));
    ASSERT_TRUE(ir(f, 3));
    // Kept to compare after leaving the account and coming back: the same id means the row was
    // reused, not created again.
    const qint64 comps = f.IdComps();
    ASSERT_NE(comps, 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CuentasMailComprobantes WHERE Id_CuentaMail = 3"), 1);
    // Each name completes a column name, "Facturas" giving MensajeFacturas, so a kind left without
    // the template is reported by its name.
    for (const char *tipo : { "Facturas", "NotasDeDebito", "NotasDeCredito", "Remitos",
             "Presupuestos", "Pedidos", "Recibos", "OrdenDePago", "Retenciones", "OrdenDeCompra" })
        EXPECT_EQ(valor(QStringLiteral("SELECT Mensaje%1 FROM CuentasMailComprobantes")
                            .arg(QLatin1String(tipo)))
                      .toString(),
            MensajeComprobanteDefecto())
            << tipo;
    // The template breaks its lines with a bare carriage return, and these two checks pin that as
    // well as the wording.
    EXPECT_TRUE(MensajeComprobanteDefecto().startsWith(
        QStringLiteral("Señor/es: @NOMBRECLIENTE\r\rLe informamos")));
    EXPECT_TRUE(MensajeComprobanteDefecto().endsWith(
        QStringLiteral("habilitada para recibir mensajes.\r")));
    // The live points of sale of the entity.
    EXPECT_EQ(f.LblPtosVta->text(), QStringLiteral("0001; 0002; "));

    // Visiting again creates nothing; a point of sale attached twice stays once.
    ASSERT_TRUE(ir(f, 2));
    // Going to another account and back makes the form load account 3's settings a second time.
    ASSERT_TRUE(ir(f, 3));
    EXPECT_EQ(f.IdComps(), comps);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CuentasMailComprobantes"), 2); // 3's and 2's
    // The point starts attached, so it is removed first. The first add then really attaches it,
    // while the second finds it there and must still return true without adding a live row.
    ASSERT_TRUE(QuitarPtoVtaCuentaMail(comps, 2));
    EXPECT_TRUE(AgregarPtoVtaCuentaMail(comps, 2));
    EXPECT_TRUE(AgregarPtoVtaCuentaMail(comps, 2));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuentasMailCompPtosVtas WHERE "
                                    "Id_CuentaMailComps = %1 AND Id_PtoVta = 2 AND Estado = 20")
                         .arg(comps)),
        1);
    {
        // Picks a point that is already attached. The picker offers it all the same, and the label
        // must not repeat it.
        MsjGuion guion;
        guion.elegirOpcion(QStringLiteral("0001"));
        f.AgregarPtoVta();
        EXPECT_EQ(f.LblPtosVta->text(), QStringLiteral("0001; 0002; "));
        EXPECT_EQ(guion.ultimo().leyendas, QStringList({ "0001", "0002" }));
    }
    // A statement account has no voucher settings.
    ASSERT_TRUE(ir(f, 1));
    // Account 1 is of type 2, so there is no settings row to point to: the id is 0 and the tab is
    // hidden.
    EXPECT_EQ(f.IdComps(), 0);
    EXPECT_FALSE(f.Pestanas->isTabVisible(f.Pestanas->indexOf(f.TabComprobantes)));
}

// One set of controls serves all the voucher kinds, and choosing a kind ties them to that kind's
// columns. The test edits two kinds in turn and checks that each value landed in its own column.
TEST_F(CuentasMailTest, TheKindsBindTheirColumnsAndTheCopyBoxOnlyWhereItExists)
{
    TFrmMailCuentasABM f(nullptr, true, {});
    f.Abrir(true);
    // isVisible() is false for a child of a window that was never shown, so the visibility checks
    // below need this.
    f.show();
    ASSERT_TRUE(ir(f, 3));
    f.Edita();
    // A tab widget hides the pages that are not current, so ChkVendedor could not be visible from
    // another tab.
    f.Pestanas->setCurrentWidget(f.TabComprobantes);
    // Button ids follow the order of the kinds listed in the settings row test: 0 is Facturas, 1
    // NotasDeDebito and 8 Retenciones.
    f.RGComprobantes->button(1)->click(); // Notas de Debito
    EXPECT_EQ(f.ChkEnvia->text(), QStringLiteral("Enviar Notas de Debito"));
    f.ChkAuto->click();
    f.ChkVendedor->click();
    f.RGComprobantes->button(8)->click(); // Retenciones
    EXPECT_FALSE(f.ChkVendedor->isVisible());
    f.MemoComprobante->setPlainText(QStringLiteral("Retenciones de @NOMBRECLIENTE"));
    // Leaving Retenciones must carry the memo's text to its column. Back on kind 0, ChkAuto is
    // clear because the earlier click belonged to kind 1.
    f.RGComprobantes->button(0)->click();
    EXPECT_TRUE(f.ChkVendedor->isVisible());
    EXPECT_FALSE(f.ChkAuto->isChecked());
    // Packs two flags in one number: 1 for automatic plus 10 for the salesman's copy gives 11,
    // while 1 or 10 would mean that one was lost. BtnGrabar is not pressed before this query.
    EXPECT_EQ(entero("SELECT EnviaNotasDeDeditoAuto + EnviaNotasDeDeditoAVendedor * 10 FROM "
                     "CuentasMailComprobantes WHERE Id_CuentaMail = 3"),
        11);
    EXPECT_EQ(valor("SELECT MensajeRetenciones FROM CuentasMailComprobantes WHERE "
                    "Id_CuentaMail = 3")
                  .toString(),
        QStringLiteral("Retenciones de @NOMBRECLIENTE"));
}

TEST_F(CuentasMailTest, OneDefaultAccountPerEntity)
{
    TFrmMailCuentasABM f(nullptr, true, {});
    f.Abrir(true);
    // Account 1 takes the mark first, so saving account 3 later has a previous default to clear.
    ASSERT_TRUE(ir(f, 1));
    f.Edita();
    f.ChkPredeterminada->setChecked(true);
    MsjGuion guion;
    f.BtnGrabar->click();
    EXPECT_TRUE(guion.textos().isEmpty());
    ASSERT_TRUE(ir(f, 3));
    f.Edita();
    f.ChkPredeterminada->setChecked(true);
    f.BtnGrabar->click();
    // The ids come joined in one text, so a single default reads as 3. Had account 1 kept its
    // mark, the list would hold both ids and the comparison would fail.
    EXPECT_EQ(entero("SELECT GROUP_CONCAT(Id_CuentaMail) FROM CuentasMail WHERE CuentaDefault "
                     "AND Id_Entidad = 5"),
        3);
    // Clearing the old default must stay within the entity: account 6 keeps the mark it was seeded
    // with.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CuentasMail WHERE CuentaDefault AND Id_Entidad = 6"), 1);
    EXPECT_EQ(GetIdCuentaMailDefault(), 3);
}

TEST_F(CuentasMailTest, ANewAccountTakesItsTypeTextsAndKeepsItsPasswordScrambled)
{
    // These values are set before the form opens because Nuevo() builds the organization and the
    // footer from them.
    exec("UPDATE Sucursales SET Telefono = '4444-5555', Fax = '4444-6666' WHERE Id_Sucursal = 1");
    exec("UPDATE Entidades SET NombreFantasia = 'Cinco' WHERE Id_Entidad = 5");
    TFrmMailCuentasABM f(nullptr, true, {});
    f.Abrir(true);
    f.Nuevo();
    EXPECT_EQ(f.DBEditOrganizacion->text(), QStringLiteral("Cinco"));
    EXPECT_EQ(f.MemoPie->toPlainText(),
        QStringLiteral("Cordialmente.\nCentral\nTel/Fax: 4444-5555/4444-6666"));
    EXPECT_TRUE(f.ChkAutenticacion->isChecked());
    // The type is found by its data value, not its position in the combo. Changing it replaces
    // subject and message and hides the voucher tab.
    f.CBTipoCuenta->setCurrentIndex(f.CBTipoCuenta->findData(2));
    EXPECT_EQ(f.DBEditAsunto->text(), QStringLiteral("Envio de analítico de Cuenta Corriente"));
    EXPECT_EQ(
        f.MemoMensaje->toPlainText(), QStringLiteral("Envio de analítico de Cuenta Corriente"));
    EXPECT_FALSE(f.Pestanas->isTabVisible(f.Pestanas->indexOf(f.TabComprobantes)));
    EXPECT_EQ(f.EditClave->echoMode(), QLineEdit::Password);

    // Address and server are required.
    {
        // Each press stops at the first requirement that is not met. The first reports the
        // account, and the second, with the address filled in, gets as far as the server.
        MsjGuion guion;
        f.BtnGrabar->click();
        f.DBEditCuenta->setText(QStringLiteral("nueva@cinco.com.ar"));
        f.BtnGrabar->click();
        EXPECT_EQ(guion.textos(),
            QStringList({ "Debe especificar una cuenta.", "Debe especificar un servidor SMTP." }));
    }
    f.DBEditSMTP->setText(QStringLiteral("smtp.cinco.com.ar"));
    f.DBEditUsuario->setText(QStringLiteral("usuario"));
    f.EditClave->setText(QStringLiteral("clave-secreta"));
    MsjGuion guion;
    f.BtnGrabar->click();
    EXPECT_TRUE(guion.textos().isEmpty());
    const QString guardada
        = valor("SELECT PassW FROM CuentasMail WHERE CuentaMail = 'nueva@cinco.com.ar'").toString();
    // The three checks go together: the stored text is not the typed one, it is not empty, and it
    // decrypts back to what was typed.
    EXPECT_NE(guardada, QStringLiteral("clave-secreta"));
    EXPECT_FALSE(guardada.isEmpty());
    EXPECT_EQ(DesencriptarTexto(guardada), QStringLiteral("clave-secreta"));
    EXPECT_TRUE(f.EditClave->text().isEmpty()); // never shown back
    // Type 2 times 10 plus branch 1 gives 21, so one query checks both columns.
    EXPECT_EQ(entero("SELECT TipoCuenta * 10 + Id_Sucursal FROM CuentasMail WHERE CuentaMail = "
                     "'nueva@cinco.com.ar'"),
        21);
    // Saving again without typing one keeps it.
    f.Edita();
    // EditClave is empty at this point, as checked above, so the save must take an empty box as
    // "no change" and not write it over the stored password.
    f.DBEditAsunto->setText(QStringLiteral("Otro"));
    f.BtnGrabar->click();
    EXPECT_EQ(
        valor("SELECT PassW FROM CuentasMail WHERE CuentaMail = 'nueva@cinco.com.ar'").toString(),
        guardada);
}

TEST_F(CuentasMailTest, TheMenuOpensTheFormAndTheViewerListsEveryVariable)
{
    bool abierto = false;
    QString variables;
    // Opened from the menu, the form shows its edit buttons, unlike in picking mode. The viewer's
    // handler is registered inside this one, before the click that opens it, and the form is
    // closed after the viewer.
    AlMostrarse<TFrmMailCuentasABM>([&](TFrmMailCuentasABM *f) {
        abierto = f->PnlEditBtns->isVisible();
        AlMostrarse<TFrmMemoDlg>([&](TFrmMemoDlg *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Variables de Mensaje"));
            variables = d->MNota->toPlainText();
            d->reject();
        });
        f->BtnVariables->click();
        f->reject();
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActMailABM"));
    // Stops the test here when the menu has no such command, before an empty one is called.
    ASSERT_TRUE(comando);
    comando();
    EXPECT_TRUE(abierto);
    const QStringList lineas = variables.split(u'\n');
    EXPECT_TRUE(lineas.contains(QStringLiteral("@CONDICIONDEPAGO")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("@FECHAVTOCOMPROBANTE")));
    EXPECT_EQ(lineas.first(), QStringLiteral("@FECHAACTUAL"));
}

// "&Test" and "Sms Mail" of the form opened from the menu, against a real SMTP server the test
// starts; account 3 points to it.
class CuentasMailServidorTest : public CuentasMailTest
{
protected:
    // The order matters: the program path moves to the temporary folder before the ini is
    // initialized, and the server starts before its CA file and port are read. The base SetUp is
    // checked because an ASSERT that fails inside it returns only from that method.
    void SetUp() override
    {
        CuentasMailTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_ruta = FijarRutaPrograma(m_dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        ASSERT_TRUE(m_smtp.iniciar());
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));
        // The password is stored encrypted, as the form itself saves it. The logo is set so that
        // its absence from an SMS mail means something.
        exec(QStringLiteral("UPDATE CuentasMail SET SMTP = '127.0.0.1', SMTPPort = %1, "
                            "ConAutenticacion = TRUE, Usr = 'usuario', PassW = '%2', "
                            "Organizacion = 'Cinco SA', AsuntoDef = 'Aviso', UrlLogo = "
                            "'logo.cinco.com.ar/logo.png' WHERE Id_CuentaMail = 3")
                 .arg(m_smtp.puerto())
                 .arg(EncriptarTexto(QStringLiteral("clave-secreta"))));
    }
    // Undoes SetUp backwards: the ini is closed while the program path still points to the
    // temporary folder, and only then is the old path put back.
    void TearDown() override
    {
        m_smtp.detener();
        FinalizarIni();
        FijarRutaPrograma(m_ruta);
        CuentasMailTest::TearDown();
    }
    // Opens the form from the menu, stands on account 3 and runs `accion` on it.
    static void enLaCuenta(const std::function<void(TFrmMailCuentasABM &)> &accion)
    {
        // Stays false if the form never shows or account 3 is not in its list, so a test whose
        // action never ran fails instead of passing unnoticed.
        bool visto = false;
        AlMostrarse<TFrmMailCuentasABM>([&](TFrmMailCuentasABM *f) {
            visto = ir(*f, 3);
            if (visto)
                accion(*f);
            // Runs even when the account was not found, since the menu command waits for the form
            // to close.
            f->reject();
        });
        ComandoMenu(QStringLiteral("ActMailABM"))();
        EXPECT_TRUE(visto);
    }
    // A simulated click on a disabled button does nothing, so the state is asserted first and the
    // button named. The ASSERT leaves only this helper; the caller goes on.
    static void clic(QPushButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Call it before enLaCuenta(), so the setting is in the ini when the form opens.
    void pasarela(const char *direccion)
    {
        ASSERT_TRUE(EscribirIniString(QStringLiteral("Correo"), QStringLiteral("PasarelaSMS"),
            QString::fromLatin1(direccion)));
    }

    QTemporaryDir m_dir;
    // The program path that was in force before SetUp, for TearDown to restore.
    QString m_ruta;
    TServidorSMTPPrueba m_smtp;
};

TEST_F(CuentasMailServidorTest, TestLogsInWithTheStoredAccountAndTellsAFailure)
{
    // Built while the server is running, so its port is known. The same text is expected for a
    // refused password and for a stopped server.
    const QString fallo
        = QStringLiteral("Imposible conectar al servidor SMTP : 127.0.0.1:%1").arg(m_smtp.puerto());
    MsjGuion guion;
    enLaCuenta([&](TFrmMailCuentasABM &f) {
        clic(f.BtnTest);
        EXPECT_EQ(Avisos(guion), QStringList { QStringLiteral("Conexión exitosa.") });
        EXPECT_TRUE(m_smtp.comandos().contains(QStringLiteral("AUTH")));
        // Each press reads the account again: a password changed meanwhile is refused.
        exec(QStringLiteral("UPDATE CuentasMail SET PassW = '%1' WHERE Id_CuentaMail = 3")
                 .arg(EncriptarTexto(QStringLiteral("otra-clave"))));
        // Forgets the earlier notices, so the next comparison sees only what this press says.
        guion.limpiar();
        clic(f.BtnTest);
        EXPECT_EQ(Avisos(guion), QStringList { fallo });
        // Nor does a server that is gone pass.
        exec(QStringLiteral("UPDATE CuentasMail SET PassW = '%1' WHERE Id_CuentaMail = 3")
                 .arg(EncriptarTexto(QStringLiteral("clave-secreta"))));
        // The right password was put back just before, so this failure can come only from the
        // stopped server.
        m_smtp.detener();
        guion.limpiar();
        clic(f.BtnTest);
        EXPECT_EQ(Avisos(guion), QStringList { fallo });
    });
    // Testing an account logs in but delivers no message.
    EXPECT_EQ(m_smtp.recibidos(), 0);
    // "clave" is part of both passwords used here, so one search covers them both.
    for (const QString &t : guion.textos())
        EXPECT_FALSE(t.contains(QStringLiteral("clave"))) << t.toStdString();
}

TEST_F(CuentasMailServidorTest, SmsMailIsTheSupervisorsAndNeedsTheGateway)
{
    // (supervisor, gateway set): the button shows only with both.
    const std::pair<bool, const char *> casos[] = { { false, "1155550000@sms.example.com" },
        { true, "" }, { true, "1155550000@sms.example.com" } };
    for (const auto &[supervisor, direccion] : casos) {
        SCOPED_TRACE(direccion);
        // The flag is copied into the lambda under a new name because C++17 does not allow
        // capturing a structured binding directly.
        FijarEsSupervisor([s = supervisor] { return s; });
        pasarela(direccion);
        // Starts as true so that the two cases expecting a hidden button cannot pass by default.
        bool visible = true;
        enLaCuenta([&](TFrmMailCuentasABM &f) { visible = f.BtnSmsMail->isVisible(); });
        EXPECT_EQ(visible, supervisor && *direccion);
    }
}

TEST_F(CuentasMailServidorTest, SmsMailSendsTheTypedTextToTheGateway)
{
    FijarEsSupervisor([] { return true; });
    pasarela("1155550000@sms.example.com");
    MsjGuion guion;
    enLaCuenta([&](TFrmMailCuentasABM &f) {
        // Cancelling the text sends nothing and says nothing.
        AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) { d->reject(); });
        // The handler is set just before each click, one for each dialog that will open.
        clic(f.BtnSmsMail);
        EXPECT_TRUE(Avisos(guion).isEmpty());
        EXPECT_EQ(m_smtp.recibidos(), 0);

        AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensaje"));
            EXPECT_EQ(d->MNota->toPlainText(), QStringLiteral("Prueba sms"));
            // The angle brackets and the "ñ" are there for the HTML check at the end: the first
            // must arrive escaped, the second unchanged.
            d->MNota->setPlainText(QStringLiteral("Corte programado <mañana>"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        clic(f.BtnSmsMail);
        EXPECT_EQ(Avisos(guion), QStringList { QStringLiteral("Se ha enviado el smsMail") });

        // A server that is gone: the error, nothing more.
        m_smtp.detener();
        guion.limpiar();
        AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) { QTest::keyClick(d, Qt::Key_F2); });
        clic(f.BtnSmsMail);
        EXPECT_EQ(Avisos(guion), QStringList { QStringLiteral("Imposible enviar smsMail") });
    });
    // Three presses, one delivery: the cancelled and the failed one left nothing at the server. It
    // is an ASSERT because message 1 is read next.
    ASSERT_EQ(m_smtp.recibidos(), 1);
    const QJsonObject m = m_smtp.recibido(1);
    // The gateway must be both the envelope recipient, which decides the delivery, and the address
    // in the To header.
    EXPECT_EQ(m.value("rcpt").toArray(), QJsonArray({ "1155550000@sms.example.com" }));
    EXPECT_EQ(m.value("encabezados").toObject().value("To").toString(),
        QStringLiteral("1155550000@sms.example.com"));
    const QString html = m.value("html").toString();
    EXPECT_TRUE(html.contains(QStringLiteral("Corte programado &lt;mañana&gt;<br>")))
        << html.toStdString();
    // The whole body is the text: no logo, no default body.
    EXPECT_FALSE(html.contains(QStringLiteral("logo.cinco.com.ar"))) << html.toStdString();
    EXPECT_TRUE(m.value("adjuntos").toArray().isEmpty());
}

} // namespace
} // namespace pruebas
