#include "foundation/appmsg.h"
#include "foundation/errores.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The hook with its log captured and the answers scripted.
class HookTest
{
protected:
    void Preparar()
    {
        m_appMsg = std::make_unique<TAppMsg>();
        FijarRegistroExcepciones([this](const QString &linea) { m_log << linea; });
        FijarSonidosMudos([] { return true; });
    }
    void Limpiar()
    {
        FijarRegistroExcepciones({});
        FijarSonidosMudos({});
        FijarSeparadorDecimal({});
        FijarAccionCalendario({});
        FijarAccionAcercaDe({});
        m_appMsg.reset();
    }
    std::unique_ptr<TAppMsg> m_appMsg;
    QStringList m_log;
};

class AppMsgTest : public ::testing::Test, protected HookTest
{
protected:
    void SetUp() override { Preparar(); }
    void TearDown() override { Limpiar(); }
};

TEST(AppMsgTextos, ReduccionDelMensaje)
{
    struct Caso
    {
        const char *mensaje, *reducido;
    };
    const Caso casos[] = {
        { "Error 1234 at line 5", "Error  at line " },
        { "Can't connect to MySQL server on '10.0.0.9' (10061)",
            "Cant connect to MySQL server on  " },
        { "Duplicate entry '7' for key 'PRIMARY'", "Duplicate entry  for key PRIMARY" },
        { "fallo_de-carga: año", "fallo_de-carga año" },
        { "", "" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(
            ReducirMensajeExcepcion(QString::fromUtf8(c.mensaje)), QString::fromUtf8(c.reducido))
            << c.mensaje;
}

TEST(AppMsgTextos, TablaDeMensajesConocidos)
{
    const QString interrumpida = QString::fromUtf8(MsjConexionInterrumpida);
    struct Caso
    {
        const char *mensaje;
        int codigo;
        QString texto;
        bool mostrar, terminar;
    };
    const std::vector<Caso> casos = {
        // The texts of the client library, with their digits and punctuation.
        { "Access violation at address 004A2B1C in module 'kz.exe'. Read of address 00000000", 0,
            QStringLiteral("\"Access violation\" - Clase no inicializada."), true, false },
        { "Assertion failure (C:\\libs\\mysql\\source\\MySqlDirect.pas, line 1043)", 0, QString(),
            false, false },
        { "Unknown host servidor.local", 0, interrumpida, true, false },
        { "Socket Error Code 10054 - Connection reset by peer", 0, interrumpida, true, false },
        { "Lost connection to MySQL server during query", 0, interrumpida, true, true },
        { "Lost connection to server during query", 0, interrumpida, true, true },
        { "MySQL server has gone away", 0, interrumpida, true, true },
        { "Unknown database 'cvt07_pruebas'", 0, QString::fromUtf8(MsjDBNoRegistrada), true,
            false },
        { "Can't connect to MySQL server on '10.1.1.1' (10061)", 0,
            QString::fromUtf8(MsjServidorNoEncontrado), true, false },
        { "Access denied for user 'pepe'@'10.0.0.2' (using password: YES)", 0,
            QString::fromUtf8(MsjUsuarioNoRegistrado), true, false },
        { "duplicate entry '12' for key 'PRIMARY'", 0, QString::fromUtf8(MsjClaveDuplicada), true,
            false },
        // The server's numbers decide even when the words differ.
        { "Server has gone away", 2006, interrumpida, true, true },
        { "Se perdió la conexión", 2013, interrumpida, true, true },
        { "x", 1049, QString::fromUtf8(MsjDBNoRegistrada), true, false },
        { "x", 2003, QString::fromUtf8(MsjServidorNoEncontrado), true, false },
        { "x", 2005, QString::fromUtf8(MsjServidorNoEncontrado), true, false },
        { "x", 1045, QString::fromUtf8(MsjUsuarioNoRegistrado), true, false },
        { "x", 1062, QString::fromUtf8(MsjClaveDuplicada), true, false },
        // A lock wait that timed out: the data layer's text names the tables and is shown
        // whole; the server's own words get the Spanish text without them.
        { "Otro puesto de trabajo está usando la tabla Stock y no lo liberó a tiempo.", 1205,
            QStringLiteral("Otro puesto de trabajo está usando la tabla Stock y no lo liberó a "
                           "tiempo."),
            true, false },
        { "Lock wait timeout exceeded; try restarting transaction", 1205,
            QStringLiteral("Otro puesto de trabajo está usando los datos que necesita esta "
                           "operación y no los liberó a tiempo. La operación no se realizó; "
                           "vuelva a intentarla en unos momentos."),
            true, false },
        // Anything else: letters, blanks, "-" and "_" only.
        { "Error 1234 at line 5", 0, QStringLiteral("Error  at line "), true, false },
        { "Table 'cvt07_a.articulos' doesn't exist", 1146,
            QStringLiteral("Table cvt_aarticulos doesnt exist"), true, false },
        // A pattern without "*" must match the whole text: only a prefix of it is not enough.
        { "Assertion failure in the report", 0, QStringLiteral("Assertion failure in the report"),
            true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        const TRMensajeExcepcion r = TraducirExcepcion(QString::fromUtf8(c.mensaje), c.codigo);
        EXPECT_EQ(r.mostrar, c.mostrar);
        if (c.mostrar) {
            EXPECT_EQ(r.texto, c.texto);
        }
        EXPECT_EQ(r.terminar, c.terminar);
    }
}

TEST(AppMsgTextos, OcultaContrasenias)
{
    struct Caso
    {
        const char *texto, *oculto;
    };
    const Caso casos[] = {
        { "CREATE USER 'kz'@'%' IDENTIFIED BY 'S3cr3t!'",
            "CREATE USER 'kz'@'%' IDENTIFIED BY '***'" },
        { "ALTER USER x IDENTIFIED BY 'it''s \\'q\\''", "ALTER USER x IDENTIFIED BY '***'" },
        { "GRANT ALL ON *.* TO u identified by \"dq\"",
            "GRANT ALL ON *.* TO u identified by '***'" },
        { "IDENTIFIED BY PASSWORD '*94BDCEBE19083CE2A1F959FD02F964C7AF4CFC29'",
            "IDENTIFIED BY PASSWORD '***'" },
        { "IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('pw1')",
            "IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('***')" },
        { "SELECT PASSWORD('abc'), OLD_PASSWORD( 'def' )",
            "SELECT PASSWORD('***'), OLD_PASSWORD( '***' )" },
        { "SET PASSWORD FOR 'u'@'h' = 'hash'", "SET PASSWORD FOR 'u'@'h' = '***'" },
        { "host=10.0.0.1;password=abc123;db=x", "host=10.0.0.1;password=***;db=x" },
        { "Contraseña: clave99 usuario: pepe", "Contraseña: *** usuario: pepe" },
        { "ftp://pepe:secreta@ftp.local/dir", "ftp://pepe:***@ftp.local/dir" },
        // What says nothing secret stays.
        { "Access denied for user 'u'@'h' (using password: YES)",
            "Access denied for user 'u'@'h' (using password: YES)" },
        { "Duplicate entry '7' for key 'PRIMARY'", "Duplicate entry '7' for key 'PRIMARY'" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(OcultarContrasenias(QString::fromUtf8(c.texto)), QString::fromUtf8(c.oculto))
            << c.texto;
}

TEST_F(AppMsgTest, ElManejadorRegistraYMuestraSinSecretos)
{
    MsjGuion guion;
    const QSqlError error(QStringLiteral("Syntax error"),
        QStringLiteral("You have an error near 'IDENTIFIED BY 'clave9''"),
        QSqlError::StatementError, QStringLiteral("1064"));
    m_appMsg->CapturaException(
        EBaseDatos(error, QStringLiteral("CREATE USER u IDENTIFIED BY 'clave9'")));
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].startsWith(QStringLiteral("Excepción : "))) << m_log[0].toStdString();
    EXPECT_FALSE(m_log[0].contains(QStringLiteral("clave9"))) << m_log[0].toStdString();
    EXPECT_TRUE(m_log[0].contains(QStringLiteral("CREATE USER u IDENTIFIED BY '***'")));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_FALSE(guion.ultimo().texto.contains(QStringLiteral("clave")));
    EXPECT_FALSE(guion.ultimo().terminar);
}

TEST_F(AppMsgTest, CadaClaseDeExcepcionLlegaAlUsuarioComoCorresponde)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> lanzar;
        QStringList textos;
        int terminaciones;
    };
    const std::vector<Caso> casos = {
        { "socket",
            [] {
                throw ESocket(QAbstractSocket::HostNotFoundError, QStringLiteral("Host not found"));
            },
            { QString::fromUtf8(MsjConexionInterrumpida) }, 0 },
        { "conexión perdida",
            [] {
                throw EBaseDatos(QSqlError(QStringLiteral("Lost connection to server during query"),
                    QString(), QSqlError::StatementError, QStringLiteral("2013")));
            },
            { QString::fromUtf8(MsjConexionInterrumpida) }, 1 },
        { "conexión perdida en un dataset",
            [] {
                throw platform::DatabaseError(
                    QStringLiteral("Server has gone away"), 2006, QStringLiteral("SELECT 1"));
            },
            { QString::fromUtf8(MsjConexionInterrumpida) }, 1 },
        { "clave repetida en un dataset",
            [] {
                throw platform::DatabaseError(
                    QStringLiteral("Duplicate entry '7' for key 'PRIMARY'"), 1062);
            },
            { QStringLiteral("El Codigo o la Clave, ya existen. Intente otro valor.") }, 0 },
        { "aserción del cliente",
            [] { throw EAsercionCliente(QStringLiteral("estado imposible del protocolo")); }, {},
            0 },
        { "mensaje propio", [] { throw EKzError(QStringLiteral("El año no es válido.")); },
            { QStringLiteral("El año no es válido.") }, 0 },
        { "std", [] { throw std::runtime_error("vector::_M_range_check: 5 >= 3"); },
            { QStringLiteral("vector_M_range_check   ") }, 0 },
        { "cualquier cosa", [] { throw 42; }, { QStringLiteral("Error desconocido") }, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_log.clear();
        MsjGuion guion;
        EXPECT_FALSE(m_appMsg->Proteger(c.lanzar)); // never lets anything through
        EXPECT_EQ(guion.textos(), c.textos);
        EXPECT_EQ(guion.terminaciones(), c.terminaciones);
        EXPECT_EQ(m_log.size(), 1); // always one log line
    }
    MsjGuion guion;
    EXPECT_TRUE(m_appMsg->Proteger([] {}));
    EXPECT_TRUE(guion.pedidos().empty());
}

// The numbers the real server and client give for each failure reach the fixed texts.
class AppMsgServidor : public testsupport::DatabaseTest, protected HookTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Preparar();
    }
    void TearDown() override
    {
        Limpiar();
        DatabaseTest::TearDown();
    }

    // What the user is shown for this error.
    QStringList Mostrado(const QSqlError &error, int *terminaciones = nullptr)
    {
        MsjGuion guion;
        m_appMsg->CapturaException(EBaseDatos(error));
        if (terminaciones)
            *terminaciones = guion.terminaciones();
        return guion.textos();
    }

    QSqlError Conectar(const QString &nombre, const std::function<void(QSqlDatabase &)> &ajustar)
    {
        const testsupport::ServerParams p = testsupport::serverParams();
        QSqlError error;
        {
            QSqlDatabase con = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
            con.setHostName(p.host);
            con.setPort(p.port);
            con.setUserName(p.user);
            con.setPassword(p.password);
            con.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
            ajustar(con);
            EXPECT_FALSE(con.open());
            error = con.lastError();
        }
        QSqlDatabase::removeDatabase(nombre);
        return error;
    }
};

TEST_F(AppMsgServidor, ErroresRealesDelServidor)
{
    exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    QSqlQuery q(db());
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("1062"));
    EXPECT_EQ(Mostrado(q.lastError()), QStringList { QString::fromUtf8(MsjClaveDuplicada) });

    const QSqlError sinBase = Conectar(QStringLiteral("msj_sinbase"),
        [](QSqlDatabase &c) { c.setDatabaseName(QStringLiteral("no_existe_xyz")); });
    EXPECT_EQ(Mostrado(sinBase), QStringList { QString::fromUtf8(MsjDBNoRegistrada) })
        << sinBase.text().toStdString();

    const QSqlError clave = Conectar(QStringLiteral("msj_clave"),
        [](QSqlDatabase &c) { c.setPassword(QStringLiteral("incorrecta")); });
    EXPECT_EQ(Mostrado(clave), QStringList { QString::fromUtf8(MsjUsuarioNoRegistrado) })
        << clave.text().toStdString();

    // A port where nothing listens.
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const quint16 puerto = libre.serverPort();
    libre.close();
    const QSqlError servidor = Conectar(
        QStringLiteral("msj_servidor"), [puerto](QSqlDatabase &c) { c.setPort(puerto); });
    EXPECT_EQ(Mostrado(servidor), QStringList { QString::fromUtf8(MsjServidorNoEncontrado) })
        << servidor.text().toStdString();
}

TEST_F(AppMsgServidor, ConexionPerdidaTerminaElPrograma)
{
    QSqlDatabase otra = testsupport::openServerConnection(QStringLiteral("msj_verdugo"));
    ASSERT_TRUE(otra.isOpen());
    QSqlQuery id(db());
    ASSERT_TRUE(id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next());
    QSqlQuery matar(otra);
    ASSERT_TRUE(matar.exec(QStringLiteral("KILL %1").arg(id.value(0).toLongLong())));
    QSqlQuery q(db());
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1")));
    const int codigo = q.lastError().nativeErrorCode().toInt();
    EXPECT_TRUE(codigo == 2006 || codigo == 2013) << codigo;
    int terminaciones = 0;
    EXPECT_EQ(Mostrado(q.lastError(), &terminaciones),
        QStringList { QString::fromUtf8(MsjConexionInterrumpida) })
        << q.lastError().nativeErrorCode().toStdString() << " "
        << q.lastError().text().toStdString();
    EXPECT_EQ(terminaciones, 1);
    otra.close();
    otra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("msj_verdugo"));
}

// ---- Keys -------------------------------------------------------------------------------------

class FormPrueba : public QWidget
{
public:
    FormPrueba()
    {
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *> {
                 codigo = new QLineEdit, nombre = new QLineEdit, notas = new QPlainTextEdit,
                 importe = new QDoubleSpinBox, tipo = new QComboBox, activo = new QCheckBox,
                 grilla = new QTableWidget(2, 3),
                 aceptar = new QPushButton(QStringLiteral("Aceptar")) })
            l->addWidget(w);
        tipo->addItems({ QStringLiteral("A"), QStringLiteral("B") });
        importe->setDecimals(5);
        importe->setRange(-1e9, 1e9);
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 3; ++c)
                grilla->setItem(f, c, new QTableWidgetItem(QStringLiteral("x")));
    }
    QLineEdit *codigo, *nombre;
    QPlainTextEdit *notas;
    QDoubleSpinBox *importe;
    QComboBox *tipo;
    QCheckBox *activo;
    QTableWidget *grilla;
    QPushButton *aceptar;
};

class TeclasTest : public AppMsgTest
{
protected:
    void SetUp() override
    {
        AppMsgTest::SetUp();
        form = std::make_unique<FormPrueba>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        AppMsgTest::TearDown();
    }
    // Presses a key in `w` (which takes the focus first) and returns who has the focus after.
    QWidget *Tecla(QWidget *w, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (QApplication::focusWidget() != w)
            w->setFocus();
        QTest::keyClick(w, tecla, mods);
        return QApplication::focusWidget();
    }
    static void Escribir(QWidget *w, const QString &texto)
    {
        for (QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    std::unique_ptr<FormPrueba> form;
};

TEST_F(TeclasTest, EnterComoTabPasaAlSiguienteCampo)
{
    FormPrueba &f = *form;
    // Off: Enter does what the control does.
    EXPECT_EQ(Tecla(f.codigo, Qt::Key_Return), f.codigo);

    TEnterComoTabGuard guard(true);
    EXPECT_EQ(Tecla(f.codigo, Qt::Key_Return), f.nombre);
    Escribir(f.nombre, QStringLiteral("Ñandú Pérez"));
    EXPECT_EQ(f.nombre->text(), QStringLiteral("Ñandú Pérez"));
    EXPECT_EQ(Tecla(f.nombre, Qt::Key_Enter), f.notas);

    // A memo takes Enter as a new line; Ctrl+Enter leaves it.
    Escribir(f.notas, QStringLiteral("uno"));
    EXPECT_EQ(Tecla(f.notas, Qt::Key_Return), f.notas);
    EXPECT_EQ(f.notas->toPlainText(), QStringLiteral("uno\n"));
    EXPECT_EQ(Tecla(f.notas, Qt::Key_Return, Qt::ControlModifier), f.importe);

    EXPECT_EQ(Tecla(f.importe, Qt::Key_Return), f.tipo);
    EXPECT_EQ(Tecla(f.tipo, Qt::Key_Return), f.activo);
    EXPECT_EQ(Tecla(f.activo, Qt::Key_Return), f.grilla);
    EXPECT_EQ(Tecla(f.grilla, Qt::Key_Return), f.aceptar);
    EXPECT_EQ(Tecla(f.aceptar, Qt::Key_Return), f.codigo);
    // A key sent straight to a widget that has not got the focus acts there (as tests do).
    f.codigo->setFocus();
    QTest::keyClick(f.nombre, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.notas);

    // Up in an edit or a button moves on too.
    EXPECT_EQ(Tecla(f.codigo, Qt::Key_Up), f.nombre);
    EXPECT_EQ(Tecla(f.aceptar, Qt::Key_Up), f.codigo);
    // Down: an edit moves on, a spin edit keeps its own stepping.
    EXPECT_EQ(Tecla(f.codigo, Qt::Key_Down), f.nombre);
    f.importe->setValue(1);
    EXPECT_EQ(Tecla(f.importe, Qt::Key_Down), f.importe);
    EXPECT_DOUBLE_EQ(f.importe->value(), 0);
}

TEST_F(TeclasTest, CtrlEnterEnGrillaEditableRecorreColumnas)
{
    FormPrueba &f = *form;
    TEnterComoTabGuard guard(true);
    f.grilla->setFocus();
    f.grilla->setCurrentCell(1, 2);
    EXPECT_EQ(Tecla(f.grilla, Qt::Key_Return, Qt::ControlModifier), f.grilla);
    EXPECT_EQ(f.grilla->currentColumn(), 0);
    EXPECT_EQ(f.grilla->currentRow(), 1);
    EXPECT_EQ(Tecla(f.grilla, Qt::Key_Return, Qt::ControlModifier), f.grilla);
    EXPECT_EQ(f.grilla->currentColumn(), 1);
    f.grilla->setCurrentCell(1, 0);
    EXPECT_EQ(Tecla(f.grilla, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier), f.grilla);
    EXPECT_EQ(f.grilla->currentColumn(), 2);
    // A read-only grid always moves on.
    f.grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(Tecla(f.grilla, Qt::Key_Return, Qt::ControlModifier), f.aceptar);
}

// Enter in a cell being edited used to move the focus out of the grid, leaving the typed value
// behind; it is the grid's Tab: the cell is stored and the next one is edited.
TEST_F(TeclasTest, EnterEnUnaCeldaEditadaPasaALaCeldaSiguiente)
{
    FormPrueba &f = *form;
    TEnterComoTabGuard guard(true);
    f.grilla->setFocus();
    f.grilla->setCurrentCell(0, 0);
    QTest::keyClick(f.grilla, Qt::Key_F2); // opens the cell's editor
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && f.grilla->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("uno"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(f.grilla->item(0, 0)->text(), QStringLiteral("uno"));
    EXPECT_EQ(f.grilla->currentRow(), 0);
    EXPECT_EQ(f.grilla->currentColumn(), 1);
    QWidget *siguiente = QApplication::focusWidget();
    ASSERT_TRUE(siguiente && f.grilla->isAncestorOf(siguiente)) << "the focus stays in the grid";
    QTest::keyClicks(siguiente, QStringLiteral("dos"));
    QTest::keyClick(siguiente, Qt::Key_Enter);
    EXPECT_EQ(f.grilla->item(0, 1)->text(), QStringLiteral("dos"));
    EXPECT_EQ(f.grilla->currentColumn(), 2);
}

TEST_F(TeclasTest, ElEstadoDeEnterComoTabSeRestaura)
{
    EXPECT_FALSE(EnterComoTabActivo());
    {
        TEnterComoTabGuard form1(true);
        EXPECT_TRUE(EnterComoTabActivo());
        {
            TEnterComoTabGuard pregunta(false);
            EXPECT_FALSE(EnterComoTabActivo());
        }
        EXPECT_TRUE(EnterComoTabActivo());
    }
    EXPECT_FALSE(EnterComoTabActivo());
    // Without the hook nothing switches on.
    m_appMsg.reset();
    ActivarEnterComoTab();
    EXPECT_FALSE(EnterComoTabActivo());
}

TEST_F(TeclasTest, CtrlF5RedondeaADosDecimales)
{
    FormPrueba &f = *form;
    struct Caso
    {
        QChar separador;
        const char *texto, *resultado;
    };
    const Caso casos[] = {
        { u',', "12,3456", "12,35" },
        { u',', "12,345", "12,35" },
        { u',', "7", "7,00" },
        { u',', ",5", "0,50" },
        { u'.', "12.3456", "12.35" },
        { u',', "1.234,567", "1.234,567" },
        { u',', "-3,456", "-3,456" },
        { u',', "", "" },
        { u',', "1,2,3", "1,2,3" },
        { u',', "abc", "abc" },
    };
    for (const Caso &c : casos) {
        FijarSeparadorDecimal([s = c.separador] { return s; });
        f.codigo->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(Tecla(f.codigo, Qt::Key_F5, Qt::ControlModifier), f.codigo);
        EXPECT_EQ(f.codigo->text(), QString::fromUtf8(c.resultado)) << c.texto;
    }
    FijarSeparadorDecimal({});
    f.importe->setValue(3.14159);
    Tecla(f.importe, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_NEAR(f.importe->value(), 3.14, 1e-9);
    // Plain F5 and Shift+Ctrl+F5 are not the key.
    f.codigo->setText(QStringLiteral("1,234"));
    Tecla(f.codigo, Qt::Key_F5);
    Tecla(f.codigo, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.codigo->text(), QStringLiteral("1,234"));
    // In the connection dialog nothing happens.
    form->setObjectName(QStringLiteral("FrmConexion"));
    Tecla(f.codigo, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(f.codigo->text(), QStringLiteral("1,234"));
}

TEST_F(TeclasTest, CtrlF5EnGrilla)
{
    FormPrueba &f = *form;
    FijarSeparadorDecimal([] { return QChar(u'.'); });
    auto *real = new QTableWidgetItem;
    real->setData(Qt::EditRole, 12.345);
    f.grilla->setItem(0, 0, real);
    f.grilla->setItem(0, 1, new QTableWidgetItem(QStringLiteral("1,234.56")));
    f.grilla->setFocus();
    f.grilla->setCurrentCell(0, 0);
    Tecla(f.grilla, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_NEAR(real->data(Qt::EditRole).toDouble(), 12.35, 1e-9);
    f.grilla->setCurrentCell(0, 1);
    Tecla(f.grilla, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(f.grilla->item(0, 1)->text(), QStringLiteral("1,234.56"));
    // A read-only grid is left alone.
    real->setData(Qt::EditRole, 1.005);
    f.grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.grilla->setCurrentCell(0, 0);
    Tecla(f.grilla, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_NEAR(real->data(Qt::EditRole).toDouble(), 1.005, 1e-12);
}

TEST_F(TeclasTest, TeclasGlobales)
{
    FormPrueba &f = *form;
    int calendario = 0, acercaDe = 0;
    FijarAccionCalendario([&] { ++calendario; });
    FijarAccionAcercaDe([&] { ++acercaDe; });
    Tecla(f.nombre, Qt::Key_F6, Qt::ControlModifier);
    Tecla(f.nombre, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(calendario, 1); // once per stroke, not on press and release
    EXPECT_EQ(acercaDe, 1);
    form->setObjectName(QStringLiteral("frmConexion"));
    Tecla(f.nombre, Qt::Key_F6, Qt::ControlModifier);
    Tecla(f.nombre, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(calendario, 1);
    EXPECT_EQ(acercaDe, 1);

    // The numeric pad's decimal key types the settings' separator.
    for (QChar sep : { QChar(u','), QChar(u'.') }) {
        FijarSeparadorDecimal([sep] { return sep; });
        f.nombre->clear();
        Tecla(f.nombre, Qt::Key_1);
        Tecla(f.nombre, Qt::Key_Period, Qt::KeypadModifier);
        Tecla(f.nombre, Qt::Key_5);
        EXPECT_EQ(f.nombre->text(), QStringLiteral("1") + sep + QStringLiteral("5"));
    }
    // The ordinary period key is left alone.
    FijarSeparadorDecimal([] { return QChar(u','); });
    f.nombre->clear();
    Tecla(f.nombre, Qt::Key_Period);
    EXPECT_EQ(f.nombre->text(), QStringLiteral("."));
}

TEST_F(TeclasTest, AyudasDeFormulario)
{
    FormPrueba &f = *form;
    EditsEnMayusculas(form.get());
    f.nombre->setFocus();
    Escribir(f.nombre, QStringLiteral("ñandú 7a"));
    EXPECT_EQ(f.nombre->text(), QStringLiteral("ÑANDÚ 7A"));

    HabilitarControlesPanel(form.get(), false);
    EXPECT_FALSE(f.codigo->isEnabled());
    EXPECT_FALSE(f.grilla->isEnabled());
    HabilitarControlesPanel(form.get(), true);
    EXPECT_TRUE(f.aceptar->isEnabled());

    struct Caso
    {
        int decimales;
        const char *formato;
    };
    for (const Caso &c : { Caso { 1, "#,##0.0" }, Caso { 3, "#,##0.000" },
             Caso { 8, "#,##0.00000000" }, Caso { 0, "#,##0.0" }, Caso { 9, "#,##0.0" } })
        EXPECT_EQ(FormatoDecimalesEdits(c.decimales), QString::fromLatin1(c.formato));
    // Skins: none and the dark style leave the panels as they are.
    auto *panel = new QFrame(form.get());
    for (const char *skin : { "", "DevExpressDarkStyle" }) {
        AplicarSkinFormulario(form.get(), QString::fromLatin1(skin));
        EXPECT_FALSE(panel->autoFillBackground()) << skin;
    }
    AplicarSkinFormulario(form.get(), QStringLiteral("Caramel"));
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->palette().color(QPalette::Window), panel->palette().color(QPalette::Button));

    AplicarDecimalesEdits(form.get(), 3);
    EXPECT_EQ(f.importe->decimals(), 3);

    // The status tip of the widget under the mouse goes to the status bar.
    QStatusTipEvent tip(QStringLiteral("Código del artículo"));
    QCoreApplication::sendEvent(f.codigo, &tip);
    QStatusBar barra;
    m_appMsg->CapturaHint(&barra);
    EXPECT_EQ(barra.currentMessage(), QStringLiteral("Código del artículo"));

    int calendario = 0;
    FijarAccionCalendario([&] { ++calendario; });
    f.codigo->setFocus();
    SimularTeclaConModificadores(Qt::Key_F6, Qt::ControlModifier, false);
    EXPECT_EQ(calendario, 1);
}

} // namespace
