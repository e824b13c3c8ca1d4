/*
 * Drives the dialog that asks for the database server and port with real key presses, and checks
 * what ends up in the settings store. Each dialog test first registers a handler for the moment
 * the dialog appears and then calls the function that opens it, which returns true only if a pair
 * was accepted. Stored values are read back through a new registry object over the same store, as
 * a later start would do. The rules for texts that cannot be typed are checked directly, without a
 * dialog.
 */
#include "tests/foundation/dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "session/frmacercade.h"
#include "session/frmservidorpuerto.h"
#include "tests/support/msjguion.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

// The raw values are looked up under this path, so it has to match the one TKZWinReg writes to.
const QString kRaiz = QStringLiteral("Software\\Brindlecast\\Corvanta");

class ServidorPuerto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_appMsg = std::make_unique<TAppMsg>();
        KZWinReg = std::make_unique<TKZWinReg>(store);
    }
    void TearDown() override
    {
        // The dialog registered by one of the tests is global, so it is cleared to keep the next
        // test from finding it.
        FijarPedirServidorPuerto({});
        // This global object works on the store of the fixture, so it is released before the
        // fixture and its store are destroyed.
        KZWinReg.reset();
        m_appMsg.reset();
    }
    // What a later start of the program reads.
    QString servidorGuardado() { return TKZWinReg(store).WRegGetDefServer(); }
    QString puertoGuardado() { return TKZWinReg(store).WRegGetDefPort(); }

    // Declared before the store, whose file path is built from it: members are initialised in the
    // order of declaration.
    QTemporaryDir dir;
    platform::SettingsStore store { dir.filePath(QStringLiteral("settings.json")) };
    std::unique_ptr<TAppMsg> m_appMsg;
};

// Empties the box and types the text, as the user would.
void Reescribir(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    // Emptied and filled with key events and not with setText, so the input filters of the box
    // apply to the text.
    QTest::keyClick(edit, Qt::Key_Backspace);
    Escribir(edit, texto);
}

} // namespace

TEST_F(ServidorPuerto, DatosInvalidosNoGuardanNada)
{
    // A valid pair is stored first, so each refused case can show that it overwrote nothing.
    KZWinReg->WRegSetDefServer(QStringLiteral("previo"));
    KZWinReg->WRegSetDefPort(3306);
    struct Caso
    {
        const char *nombre;
        QString servidor;
        QString puerto;
        QString mensaje;
        int foco; // 0 server box, 1 port box
    };
    const QString kPuertoMal = QStringLiteral("El Puerto debe ser un número entre 1 y 65535.");
    const QString kServidorMal = QStringLiteral(
        "El Servidor no es válido: use letras minúsculas, dígitos, puntos y guiones, sin puntos "
        "seguidos ni guiones al principio o al final de cada parte.");
    // Characters the box refuses never arrive, so "DB" leaves it empty and gives the message for a
    // missing server. For the port, 0 and 65536 lie just outside the range, and the twenty-digit
    // one must be refused without overflowing.
    const Caso casos[] = {
        { "servidor vacío", "", "3306", QStringLiteral("Debe especificar el Servidor."), 0 },
        { "mayúsculas no se pueden teclear", "DB", "3306",
            QStringLiteral("Debe especificar el Servidor."), 0 },
        { "puerto vacío", "db1", "", QStringLiteral("Debe especificar el Puerto."), 1 },
        { "letras en el puerto no se teclean", "db1", "abc",
            QStringLiteral("Debe especificar el Puerto."), 1 },
        { "puerto cero", "db1", "0", kPuertoMal, 1 },
        { "puerto mayor que 65535", "db1", "65536", kPuertoMal, 1 },
        { "puerto que no cabe en 32 bits", "db1", "99999999999999999999", kPuertoMal, 1 },
        { "puntos seguidos", "db..local", "3306", kServidorMal, 0 },
        { "punto final", "db.", "3306", kServidorMal, 0 },
        { "guion al principio", "-db", "3306", kServidorMal, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        QWidget *foco = nullptr;
        // The handler runs while the call further down is waiting for the dialog to close.
        AlMostrarse<TFrmServerPort>([&](TFrmServerPort *dlg) {
            EXPECT_EQ(dlg->EdServidor->text(), QStringLiteral("previo"));
            EXPECT_EQ(dlg->EdPuerto->text(), QStringLiteral("3306"));
            Reescribir(dlg->EdServidor, c.servidor);
            Reescribir(dlg->EdPuerto, c.puerto);
            QTest::keyClick(dlg->EdPuerto, Qt::Key_F2);
            // After a refusal the focus must be in the box at fault, even though F2 was pressed in
            // the port box.
            foco = QApplication::focusWidget();
            EXPECT_TRUE(dlg->isVisible()); // the user may correct the box
            const QWidget *esperado = c.foco == 0 ? dlg->EdServidor : dlg->EdPuerto;
            EXPECT_EQ(foco, esperado);
            // The dialog stays open after the error, so it has to be cancelled here or the call
            // that opened it would not return.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_FALSE(PedirServidorPuerto());
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
        EXPECT_EQ(guion.ultimo().texto, c.mensaje);
        EXPECT_EQ(servidorGuardado(), QStringLiteral("previo"));
        EXPECT_EQ(puertoGuardado(), QStringLiteral("3306"));
    }
}

TEST_F(ServidorPuerto, ParValidoSeGuardaCifrado)
{
    struct Caso
    {
        const char *nombre;
        QString servidor;
        QString tecleado; // port as typed: letters are dropped by the box
        QString puerto;
        int tecla; // 0: the accept button
    };
    const Caso casos[] = {
        { "F2", "srv-datos.local", "3307", "3307", Qt::Key_F2 },
        { "botón", "192.168.0.10", "65535", "65535", 0 },
        { "las letras se descartan al teclear", "db1", "33a06", "3306", Qt::Key_F2 },
        { "puerto uno", "localhost", "1", "1", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        AlMostrarse<TFrmServerPort>([&](TFrmServerPort *dlg) {
            Reescribir(dlg->EdServidor, c.servidor);
            Reescribir(dlg->EdPuerto, c.tecleado);
            // The box drops the letter while typing: "33a06" becomes 3306.
            EXPECT_EQ(dlg->EdPuerto->text(), c.puerto);
            if (c.tecla == 0)
                dlg->BtnAceptar->click();
            else
                QTest::keyClick(dlg->EdServidor, Qt::Key(c.tecla));
        });
        EXPECT_TRUE(PedirServidorPuerto());
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_EQ(servidorGuardado(), c.servidor);
        EXPECT_EQ(puertoGuardado(), c.puerto);
        // Neither is kept in clear in the store.
        const QString crudoServidor = store.value(kRaiz, QStringLiteral("DefServer")).toString();
        const QString crudoPuerto = store.value(kRaiz, QStringLiteral("DefPort")).toString();
        // An absent value would also differ from the typed text, so the comparison below means
        // something only if there is a stored one.
        EXPECT_FALSE(crudoServidor.isEmpty());
        EXPECT_NE(crudoServidor, c.servidor);
        EXPECT_NE(crudoPuerto, c.puerto);
    }
}

TEST_F(ServidorPuerto, EnterAvanzaYCancelarNoGuarda)
{
    // Enter: server box -> port box -> accept button -> accepted.
    AlMostrarse<TFrmServerPort>([](TFrmServerPort *dlg) {
        Reescribir(dlg->EdServidor, QStringLiteral("db1"));
        QTest::keyClick(dlg->EdServidor, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dlg->EdPuerto);
        // Nothing is stored yet and the box is empty, so there is no earlier text to remove.
        Escribir(dlg->EdPuerto, QStringLiteral("3310"));
        QTest::keyClick(dlg->EdPuerto, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dlg->BtnAceptar);
        EXPECT_TRUE(dlg->isVisible());
        QTest::keyClick(dlg->BtnAceptar, Qt::Key_Return);
    });
    EXPECT_TRUE(PedirServidorPuerto());
    EXPECT_EQ(servidorGuardado(), QStringLiteral("db1"));
    EXPECT_EQ(puertoGuardado(), QStringLiteral("3310"));

    // Cancel, by the button or by Esc, keeps what was stored even after typing a valid pair.
    for (const bool porBoton : { true, false }) {
        SCOPED_TRACE(porBoton ? "botón Cancelar" : "Esc");
        AlMostrarse<TFrmServerPort>([porBoton](TFrmServerPort *dlg) {
            Reescribir(dlg->EdServidor, QStringLiteral("otro"));
            Reescribir(dlg->EdPuerto, QStringLiteral("4000"));
            if (porBoton)
                dlg->BtnCancelar->click();
            else
                QTest::keyClick(dlg->EdPuerto, Qt::Key_Escape);
        });
        EXPECT_FALSE(PedirServidorPuerto());
        EXPECT_EQ(servidorGuardado(), QStringLiteral("db1"));
        EXPECT_EQ(puertoGuardado(), QStringLiteral("3310"));
    }
}

TEST_F(ServidorPuerto, LaVerificacionDeInicioUsaElDialogoRegistrado)
{
    // Connects the dialog to the start-up check, which asks through whatever has been registered.
    RegistrarFormulariosAcercaDe();
    MsjGuion guion;
    AlMostrarse<TFrmServerPort>([](TFrmServerPort *dlg) {
        EXPECT_EQ(dlg->EdServidor->text(), QString());
        EXPECT_EQ(dlg->EdPuerto->text(), QString());
        Escribir(dlg->EdServidor, QStringLiteral("db1"));
        Escribir(dlg->EdPuerto, QStringLiteral("3306"));
        QTest::keyClick(dlg->EdPuerto, Qt::Key_F2);
    });
    EXPECT_TRUE(KZWinReg->VerificaDefServerPort());
    // The check must succeed without asking for the program to end.
    EXPECT_EQ(guion.terminaciones(), 0);
    EXPECT_EQ(servidorGuardado(), QStringLiteral("db1"));

    // Once set, the check passes without asking.
    EXPECT_TRUE(KZWinReg->VerificaDefServerPort());
}

// Needs no fixture, since the rule is a plain function that uses neither the store nor a dialog.
TEST(ServidorPuertoReglas, ErroresPorCampo)
{
    struct Caso
    {
        QString servidor;
        QString puerto;
        bool valido;
        int campo;
    };
    // Text that reaches the boxes without typing (pasted, or stored by an older version).
    const Caso casos[] = {
        { "db1", "80a", false, 1 },
        { "db1", " 80", false, 1 },
        { "db1", "-1", false, 1 },
        { "db_1", "3306", false, 0 },
        { "db:1", "3306", false, 0 },
        { "Db1", "3306", false, 0 },
        { "a-b.c-d.e", "3306", true, -1 },
        { "10.0.0.1", "00080", true, -1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.servidor + QLatin1Char(' ') + c.puerto).toStdString());
        // A valid pair must end with -1, while an error gives 0 for the server box or 1 for the
        // port box. Leading zeros are accepted, so "00080" counts as port 80.
        int campo = -1;
        const QString error = ErrorServidorPuerto(c.servidor, c.puerto, &campo);
        EXPECT_EQ(error.isEmpty(), c.valido);
        EXPECT_EQ(campo, c.campo);
    }
}
