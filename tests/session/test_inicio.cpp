// The start of the program, offscreen, up to its main window: the server it connects to, the
// server check, the company database created on the first start and reused on the next, and the
// messages that end it early.

#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "session/conexionservidor.h"
#include "session/creacionbase.h"
#include "session/inicio.h"
#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::serverParams;

namespace {

// Sets an environment variable (or removes it) for the life of the object.
class VariableEntorno
{
public:
    // The old state is read in the initializers, before the body changes the variable. A null
    // valor removes the variable, which is not the same as giving it an empty value.
    VariableEntorno(const char *nombre, const char *valor)
        : m_nombre(nombre)
        , m_habia(qEnvironmentVariableIsSet(nombre))
        , m_anterior(qgetenv(nombre))
    {
        if (valor)
            qputenv(nombre, valor);
        else
            qunsetenv(nombre);
    }
    ~VariableEntorno()
    {
        // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
        // m_habia decides between putting the old value back and removing the variable.
        if (m_habia)
            qputenv(m_nombre, m_anterior);
        else
            qunsetenv(m_nombre);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char *m_nombre;
    bool m_habia;
    QByteArray m_anterior;
};

// The program's files (ini and log) in a temporary folder, and a company database of its own
// named through the ini file, dropped at the end.
class InicioTest : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        if (!serverParams().valid())
            FAIL() << "No hay servidor de pruebas (use scripts/test.sh)";
        // kztables as the test fixtures build it, so that the start only creates the company.
        const QString kz = testsupport::ensureKzTables();
        ASSERT_TRUE(kz.isEmpty()) << kz.toStdString();
        ASSERT_TRUE(m_dir.isValid());
        // Log and ini are closed before the program path moves to the temporary folder, so that
        // both are opened again from there. InicializarIni has to come before the write of
        // BaseEmpresa below.
        FinalizarLog();
        FinalizarIni();
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        InicializarIni();
        m_empresa = testsupport::uniqueDatabaseName(QStringLiteral("i"));
        EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"), m_empresa);
        // The start puts "cvt00_" before the company name from the ini file: "mi-empresa" becomes
        // "cvt00_mi-empresa". The tests compare with this full name, and TearDown drops it.
        m_base = QStringLiteral("cvt00_") + m_empresa;
        // A settings store of its own: the default server is changed below.
        m_registro = std::make_unique<platform::SettingsStore>(
            m_dir.filePath(QStringLiteral("registro.json")));
        // The store is made first and outlives the object built on it: TearDown resets KZWinReg
        // while the fixture's members still exist.
        KZWinReg = std::make_unique<TKZWinReg>(*m_registro);
    }

    // The program's system is closed first, so its own connection is gone before the database is
    // dropped through a separate one. Ini and log are closed before the program path is emptied.
    void TearDown() override
    {
        FinalizarSistema();
        KZWinReg.reset();
        const QString n = QStringLiteral("inicio_limpieza");
        {
            // The block ends the life of d and its query before removeDatabase, because Qt warns
            // that a connection is still in use while a copy of it exists.
            QSqlDatabase d = testsupport::openServerConnection(n);
            QSqlQuery(d).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_base));
            d.close();
        }
        QSqlDatabase::removeDatabase(n);
        SetFuentePrefijoDB(nullptr, nullptr);
        FinalizarIni();
        FinalizarLog();
        FijarRutaPrograma(QString());
    }

    // Gives the messages of the log in order, without blank lines. A log that cannot be opened
    // gives an empty list. With conInicio the line of the program's start is kept, for tests that
    // run the whole program.
    QStringList lineasLog(bool conInicio = false) const
    {
        QFile f(m_dir.filePath(QStringLiteral("corvanta.Log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // The first 17 characters of each line are cut off so that the tests compare the message
        // alone. The line is trimmed before the cut, which also removes a carriage return at its
        // end.
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromLatin1(l.trimmed()).mid(17);
        // A log that did not exist starts with the line of the program's start.
        if (!conInicio && !out.isEmpty() && out.first() == QStringLiteral("Inició Aplicación."))
            out.removeFirst();
        return out;
    }

    // Finds the label by its object name. The result is empty both without a main window and
    // without the label.
    QString textoBarraEstado() const
    {
        const QMainWindow *w = VentanaPrincipal();
        if (!w)
            return {};
        const auto *l = w->statusBar()->findChild<QLabel *>(QStringLiteral("LblBaseDeDatos"));
        return l ? l->text() : QString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<platform::SettingsStore> m_registro;
    QString m_empresa;
    QString m_base;
};

} // namespace

// Two full starts in one process. A row inserted by hand after the first start must still be there
// in the second, which shows that the database was reused and not built again.
TEST_F(InicioTest, FirstStartCreatesTheCompanyDatabaseAndTheNextReusesIt)
{
    const testsupport::ServerParams p = serverParams();
    {
        MsjGuion guion;
        ASSERT_TRUE(PrepararSistema());
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();
    }
    QMainWindow *w = VentanaPrincipal();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvanta"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(textoBarraEstado(),
        QStringLiteral("Base de datos: %1  -  Servidor: %2:%3").arg(m_base, p.host).arg(p.port));
    ASSERT_NE(DtMod, nullptr);
    EXPECT_TRUE(DtMod->MyConnection->isConnected());
    EXPECT_EQ(BaseDeDatosEnUso(), m_base);
    {
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        // COUNT(*) gives one row even for an empty table, so next() fails only if the query does.
        // Naming DBInfo also proves that the creation scripts ran in this database.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT DATABASE(), COUNT(*) FROM DBInfo")) && q.next());
        EXPECT_EQ(q.value(0).toString(), m_base);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO DBInfo (Version) VALUES ('prueba')")));
    }
    // The globals must be null again here, otherwise the second PrepararSistema would not be a
    // start from nothing.
    FinalizarSistema();
    EXPECT_EQ(DtMod, nullptr);
    EXPECT_EQ(VentanaPrincipal(), nullptr);

    {
        MsjGuion guion;
        ASSERT_TRUE(PrepararSistema());
        EXPECT_TRUE(guion.pedidos().empty());
        // The query lives inside the block so that it is gone before FinalizarSistema closes the
        // connection under it.
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM DBInfo WHERE Version = 'prueba'"))
            && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    FinalizarSistema();

    const QString conectado
        = QStringLiteral("Conectado al servidor %1:%2.").arg(p.host).arg(p.port);
    const QStringList log = lineasLog();
    // Two lines for each start: connected and created, then connected and reused. A further
    // message logged by a normal start would break this count.
    ASSERT_EQ(log.size(), 4) << log.join(u'\n').toStdString();
    EXPECT_EQ(log[0], conectado);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Se creó la base de datos %1 (").arg(m_base)))
        << log[1].toStdString();
    EXPECT_EQ(log[2], conectado);
    EXPECT_EQ(log[3], QStringLiteral("Se usa la base de datos existente %1.").arg(m_base));
}

// Each row of the table spoils one part of the configuration and leaves valid the rest of what the
// start needs to reach that point.
TEST_F(InicioTest, StartEndsWithAMessageWhenItCannotGoOn)
{
    const testsupport::ServerParams p = serverParams();
    struct Case
    {
        const char *nombre;
        const char *host; // nullptr: unset
        const char *puerto;
        const char *baseEmpresa; // written to the ini file when set
        bool servidorNoAdmitido;
        const char *mensaje;
    };
    // The rows keep raw pointers into these two arrays, so they must live as long as the table.
    const QByteArray host = p.host.toUtf8();
    const QByteArray puerto = QByteArray::number(p.port);
    // In "33o6" the third character is a letter, so the port must be refused whole and not read as
    // 33.
    const Case cases[] = {
        { "sin servidor", nullptr, nullptr, nullptr, false,
            "No hay un servidor de base de datos configurado" },
        { "puerto mal escrito", host.constData(), "33o6", nullptr, false,
            "(CORVANTA_DB_PORT = \"33o6\") no es válido" },
        { "servidor sin lower_case_table_names", host.constData(), puerto.constData(), nullptr,
            true, "lower_case_table_names vale 0 y debe valer 1" },
        { "nombre de base no válido", host.constData(), puerto.constData(), "mi-empresa", false,
            "\"cvt00_mi-empresa\" no es válido" },
    };
    for (const Case &c : cases) {
        VariableEntorno vHost("CORVANTA_DB_HOST", c.host);
        VariableEntorno vPuerto("CORVANTA_DB_PORT", c.puerto);
        if (c.baseEmpresa)
            EscribirIniString(
                IniSeccion, QStringLiteral("BaseEmpresa"), QString::fromLatin1(c.baseEmpresa));
        TLectorVariableServidor anterior;
        // The replacement answers 0 for whatever variable is asked. The real reader is put back
        // right after the start, before the ASSERT lines, which could leave the test with the
        // replacement in place.
        if (c.servidorNoAdmitido)
            anterior = FijarLectorVariableServidor(
                [](const QSqlDatabase &, const QString &) { return QVariant(0); });
        MsjGuion guion;
        EXPECT_FALSE(PrepararSistema()) << c.nombre;
        if (c.servidorNoAdmitido)
            FijarLectorVariableServidor(anterior);
        EXPECT_EQ(VentanaPrincipal(), nullptr) << c.nombre;
        EXPECT_TRUE(BaseDeDatosEnUso().isEmpty()) << c.nombre;
        // Exactly one message is allowed, and its presence is asserted before ultimo() reads it.
        ASSERT_EQ(guion.pedidos().size(), 1u) << c.nombre;
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error) << c.nombre;
        EXPECT_TRUE(guion.ultimo().texto.contains(QString::fromUtf8(c.mensaje)))
            << c.nombre << ": " << guion.ultimo().texto.toStdString();
        // The reason stays in the log too, for starts with nobody at the screen.
        const QStringList log = lineasLog();
        // The log grows from case to case, so only its last line belongs to this start.
        ASSERT_FALSE(log.isEmpty()) << c.nombre;
        EXPECT_TRUE(log.last().contains(QString::fromUtf8(c.mensaje)))
            << c.nombre << ": " << log.last().toStdString();
        FinalizarSistema();
        // Puts the valid company name back for the next case and for the start after the loop,
        // which expects m_base.
        EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"), m_empresa);
    }

    // With nothing in the environment the workstation's default server is used.
    {
        VariableEntorno vHost("CORVANTA_DB_HOST", nullptr);
        KZWinReg->WRegSetDefServer(p.host);
        KZWinReg->WRegSetDefPort(p.port);
        MsjGuion guion;
        const bool ok = PrepararSistema();
        ASSERT_TRUE(ok) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(BaseDeDatosEnUso(), m_base);
        FinalizarSistema();
    }
}

// The value may follow as the next argument or after an equals sign. An absent or refused option
// leaves SalirDespuesMs at -1, while 0 is a valid time, and an error text is given only on
// refusal.
TEST_F(InicioTest, QuitAfterOptionIsReadStrictly)
{
    struct Case
    {
        QStringList argumentos;
        bool ok;
        int ms;
    };
    const Case cases[] = {
        { { "corvanta" }, true, -1 },
        { { "corvanta", "--quit-after", "5000" }, true, 5000 },
        { { "corvanta", "--quit-after=250" }, true, 250 },
        { { "corvanta", "/CREARDB", "--quit-after", "0" }, true, 0 },
        { { "corvanta", "--quit-after" }, false, -1 },
        { { "corvanta", "--quit-after", "-5" }, false, -1 },
        { { "corvanta", "--quit-after", "5s" }, false, -1 },
    };
    for (const Case &c : cases) {
        TOpcionesInicio o;
        QString error;
        EXPECT_EQ(LeerOpcionesInicio(c.argumentos, o, &error), c.ok)
            << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(o.SalirDespuesMs, c.ms) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}

TEST_F(InicioTest, WholeRunLogsItsStartAndEnd)
{
    // The program's own entry: log, hook, ini, start, message loop closed by --quit-after.
    FinalizarIni();
    FinalizarLog();
    MsjGuion guion;
    EXPECT_EQ(EjecutarPrograma({ QStringLiteral("corvanta"), QStringLiteral("--quit-after"),
                  QStringLiteral("50") }),
        0);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(DtMod, nullptr);
    const QStringList log = lineasLog(true);
    // The size is asserted because log[2] is read below.
    ASSERT_GE(log.size(), 4) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.first(), QStringLiteral("Inició Aplicación."));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Se creó la base de datos %1 (").arg(m_base)))
        << log.join(u'\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("Finalizó Aplicación."));

    // A malformed option ends the run with a message and exit code 1.
    guion.limpiar();
    EXPECT_EQ(EjecutarPrograma({ QStringLiteral("corvanta"), QStringLiteral("--quit-after"),
                  QStringLiteral("x") }),
        1);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("La opción --quit-after")));

    // A start that stops on a real message box, with nobody to close it, still ends.
    {
        VariableEntorno vHost("CORVANTA_DB_HOST", nullptr);
        // Without a sink the message goes to a real box, which the 100 ms limit has to close. The
        // earlier sink is put back before any check; the const_cast is needed because the function
        // returns it as const but takes it as non-const.
        const MessageSink *anterior = FijarMessageSink(nullptr);
        const int codigo = EjecutarPrograma(
            { QStringLiteral("corvanta"), QStringLiteral("--quit-after"), QStringLiteral("100") });
        FijarMessageSink(const_cast<MessageSink *>(anterior));
        EXPECT_EQ(codigo, 1);
        const QStringList fin = lineasLog(true);
        // The log holds all the runs of this test, so the lines of this one are read from the end:
        // the reason, then the closing line.
        ASSERT_GE(fin.size(), 2);
        EXPECT_TRUE(fin[fin.size() - 2].startsWith(
            QStringLiteral("No hay un servidor de base de datos configurado")))
            << fin.join(u'\n').toStdString();
        EXPECT_EQ(fin.last(), QStringLiteral("Finalizó Aplicación."));
    }
    InicializarIni(); // TearDown expects the ini in place
}
