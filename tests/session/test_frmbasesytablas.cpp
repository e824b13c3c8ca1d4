// The administration tool driven as a technician would: a name typed and "Crear" pressed builds
// the shared schema when asked, the company database, its connection account (through which an
// ordinary user then works) and the first entity; hostile or taken names are refused before
// anything runs; dropping and emptying ask first.

#include "session/actualizacionesquema.h"
#include "session/creacionbase.h"
#include "session/frmbasesytablas.h"
#include "session/servicios.h"
#include "tests/session/basesytablas_prueba.h"
#include "tests/support/msjguion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FrmBasesYTablasTest : public HerramientaTest
{
protected:
    // Lives as long as the fixture, and so spans the provide() calls that the tests make on
    // ServiciosEntidades().
    platform::ScopedFallbacks<TServiciosEntidades> m_entidades { ServiciosEntidades() };

    // Types the name as a user does: entering the edit puts the prefix there first.
    static void escribirNombre(TfrmBasesYTablas &f, const QString &nombre)
    {
        f.EdNombreDB->setFocus();
        // The names typed already carry the prefix, so the one put there on entry is erased first;
        // otherwise it would stand twice.
        f.EdNombreDB->selectAll();
        QTest::keyClick(f.EdNombreDB, Qt::Key_Backspace);
        QTest::keyClicks(f.EdNombreDB, nombre);
    }
    static void elegir(TfrmBasesYTablas &f, const QString &base)
    {
        // Entry 0 means that no database is chosen and -1 that the name is not listed, so a real
        // one has an index above 0. The ASSERT leaves only this helper: the calling test goes on
        // after a failure.
        const int i = f.CmbBases->findText(base);
        ASSERT_GT(i, 0) << s(base);
        f.CmbBases->setCurrentIndex(i);
    }
};

TEST_F(FrmBasesYTablasTest, CrearBaseCompletaYEntrarConLaCuentaDeConexion)
{
    const QString base = nuevaBase();
    // A schema name of its own makes the shared tables count as missing, so the tool has to build
    // them without touching kztables.
    const QString kz = otroEsquema(QStringLiteral("kzt"));
    QString baseAlElegirEntidad;
    // Stands in for the dialog that picks the entity. It runs during the click on BtnCrear and
    // captures locals by reference, so these must outlive that click. Its result is that of the
    // INSERT, so a failed insert is reported to the tool as a failed choice.
    ServiciosEntidades().ElegirEntidadSucursalActiva.provide([&] {
        // The choice runs on the new database and creates its first entity there.
        baseAlElegirEntidad = DtMod->MyConnection->database();
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        return q.exec(QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, "
                                     "Estado) VALUES (1, '20111111112', 'Primera SA', 20)"));
    });

    TfrmBasesYTablas f;
    // Has to come before BtnCrear is clicked, or the tool would work with its usual shared schema.
    f.Operaciones().SetEsquemaKz(kz);
    f.show();
    QApplication::setActiveWindow(&f);
    // The prefix is put in when the edit receives the focus, and focus events need an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.EdNombreDB, Qt::LeftButton);
    EXPECT_EQ(f.EdNombreDB->text(), QStringLiteral("zbt01_"));
    escribirNombre(f, base.toUpper()); // the edit keeps names in lower case
    EXPECT_EQ(f.EdNombreDB->text(), base);
    // The click goes near the left edge, on the box itself: the centre of a check box wider than
    // its text may not react. Unchecking it asks for the shared schema to be built.
    QTest::mouseClick(f.ChkNoCreaKzTables, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(f.ChkNoCreaKzTables->isChecked());

    MsjGuion guion;
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    guion.responderSi(); // "Desea generar el usuario de conexión ..."
    QTest::mouseClick(f.BtnCrear, Qt::LeftButton);

    const QStringList textos = guion.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Se creará la Nueva DB \"%1\" en \"%2:%3\"")
                                    .arg(base, DtMod->MyConnection->server())
                                    .arg(DtMod->MyConnection->port())))
        << s(textos.join(" | "));
    EXPECT_TRUE(textos.contains(QStringLiteral("Se ha Creado la DataBase y las tablas de Datos y "
                                               "Sistema. Proceda a Importar datos !!! ")));
    EXPECT_TRUE(textos.contains(
        QStringLiteral("Desea generar el usuario de conexión correspondiente a %1 ?").arg(base)));
    EXPECT_EQ(guion.sinGuion(), 0) << s(textos.join(" | "));
    // A run that succeeds in the end could still have shown an error on the way, so each message
    // is checked.
    for (const MsjPedido &p : guion.pedidos())
        EXPECT_NE(p.tipo, MsjTipo::Error) << s(p.texto);

    // The shared schema of this test was built because it was missing.
    EXPECT_GT(cantidad(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                      "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'actionslists'")
                           .arg(kz)),
        0);
    // System and data tables, and the routines.
    for (const char *tabla : { "usuarios", "dbinfo", "empresas", "facturas", "puntosdeventas" })
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                          "TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2'")
                               .arg(base, QLatin1String(tabla))),
            1)
            << tabla;
    EXPECT_GT(cantidad(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "
                                      "ROUTINE_SCHEMA = '%1'")
                           .arg(base)),
        0);
    // The first entity, chosen on the new database; afterwards the tool is back on "mysql".
    EXPECT_EQ(baseAlElegirEntidad, base);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Entidades").arg(base)), 1);
    EXPECT_EQ(DtMod->MyConnection->database(), QStringLiteral("mysql"));
    // Above 0 means that the new database was added to the list, after the entry for none.
    EXPECT_GT(f.CmbBases->findText(base), 0);
    EXPECT_TRUE(f.EdNombreDB->text().isEmpty());

    // An ordinary user works through the connection account with the derived password.
    const QString cuenta = CuentaConexion(base);
    const auto p = testsupport::serverParams();
    // The connection name includes the database name, which keeps it apart from the default
    // connection and from those of other tests.
    const QString nombreCnx = QStringLiteral("cnx_") + base;
    {
        // The handle and its queries stay inside this block because removeDatabase must not be
        // called while any of them still exists.
        QSqlDatabase u = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombreCnx);
        u.setHostName(p.host);
        u.setPort(p.port);
        u.setUserName(cuenta);
        u.setPassword(ClaveUsuarioConexion(cuenta));
        u.setDatabaseName(base);
        ASSERT_TRUE(u.open()) << s(u.lastError().text());
        QSqlQuery q(u);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT RazonSocial FROM Entidades")))
            << s(q.lastError().text());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Primera SA"));
        // The account is tried against kztables itself, although the tool was pointed at another
        // shared schema in this test.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM kztables.Provincias")))
            << s(q.lastError().text());
        // Creating and dropping is allowed for this table, while dropping Entidades is refused
        // below: the permission depends on the table, not on the database as a whole.
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE Grf_x_Empresa (Col1 INT)")))
            << s(q.lastError().text());
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE Grf_x_Empresa"))) << s(q.lastError().text());
        // Outside its grants: no deleting companies, no dropping tables, no server files.
        for (const char *sql : { "DELETE FROM Empresas", "DROP TABLE Entidades",
                 "SELECT LOAD_FILE('/etc/passwd')", "SELECT * FROM mysql.user" }) {
            // A new query for each statement, so that the error of one cannot be mistaken for the
            // result of the next.
            QSqlQuery r(u);
            const bool ejecuto = r.exec(QString::fromLatin1(sql));
            if (QByteArray(sql).startsWith("SELECT LOAD_FILE")) {
                // Without FILE the function answers NULL instead of the file.
                ASSERT_TRUE(ejecuto);
                ASSERT_TRUE(r.next());
                EXPECT_TRUE(r.value(0).isNull()) << sql;
            } else {
                EXPECT_FALSE(ejecuto) << sql;
            }
        }
        u.close();
    }
    // Frees the name, so that the next block registers it again from scratch instead of reusing
    // the session that was already authenticated.
    QSqlDatabase::removeDatabase(nombreCnx);
    // A wrong password is refused.
    {
        QSqlDatabase u = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombreCnx);
        u.setHostName(p.host);
        u.setPort(p.port);
        u.setUserName(cuenta);
        u.setPassword(QStringLiteral("otra"));
        EXPECT_FALSE(u.open());
    }
    QSqlDatabase::removeDatabase(nombreCnx);
}

// A No to regenerating the shared tables skips just that step: the company database is still
// created.
TEST_F(FrmBasesYTablasTest, ConKzTablesExistenteSePreguntaAntesDeRegenerarla)
{
    const QString base = nuevaBase();
    ServiciosEntidades().ElegirEntidadSucursalActiva.provide([] { return true; });
    // This test works on the server's own kztables, so its content is counted now to prove later
    // that nothing was rebuilt.
    const int accionesAntes
        = cantidad(QStringLiteral("SELECT COUNT(*) FROM kztables.ActionsLists"));
    TfrmBasesYTablas f;
    f.show();
    f.EdNombreDB->setText(base);
    f.ChkNoCreaKzTables->setChecked(false);
    MsjGuion guion;
    // The answers are given in the order of the questions. The first must remain a No, since a Yes
    // would regenerate a schema that other tests also read.
    guion
        .responderNo() // "Desea Regenerar KzTables que ya EXISTE ?"
        .responderNo(); // "Desea generar el usuario de conexión ..."
    QTest::mouseClick(f.BtnCrear, Qt::LeftButton);
    // Guards the call to front() below, which is undefined on an empty list.
    ASSERT_GE(guion.pedidos().size(), 1u);
    EXPECT_EQ(
        guion.pedidos().front().texto, QStringLiteral("Desea Regenerar KzTables que ya EXISTE ?"));
    EXPECT_EQ(guion.sinGuion(), 0) << s(guion.textos().join(" | "));
    EXPECT_TRUE(existeBase(base));
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM kztables.ActionsLists")), accionesAntes);
    // Answered No: no account.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'")
                           .arg(CuentaConexion(base))),
        0);
}

TEST_F(FrmBasesYTablasTest, NombresHostilesOTomadosSeRechazanAntesDeCrearNada)
{
    const QString existente = nuevaBase();
    // Created directly on the server, so that the last case meets a name that is valid but taken.
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(existente));
    struct Caso
    {
        QString nombre;
        QString mensaje; // beginning of the error shown
    };
    // Two different checks are told apart by their text: a character that is not accepted gives
    // the first message, while a missing prefix or a prefix with nothing after it gives the
    // second. A taken name gets a third.
    const QList<Caso> casos {
        { QStringLiteral("zbt01_a`b"), QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("zbt01_x; drop database mysql; --"),
            QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("zbt01_a b"), QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("zbt01_a'b"), QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("zbt01_ñandu"), QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("zbt01_../x"), QStringLiteral("El nombre de base de datos") },
        { QStringLiteral("otra_base"), QStringLiteral("El nombre de la DataBase debe comenzar") },
        { QStringLiteral("zbt01_"), QStringLiteral("El nombre de la DataBase debe comenzar") },
        { existente, QStringLiteral("Esa DataBase ya existe !!! ") },
    };
    TfrmBasesYTablas f;
    f.show();
    for (const Caso &c : casos) {
        // The script is renewed for each name, so the count of exactly one message holds per case.
        MsjGuion guion;
        f.EdNombreDB->setText(c.nombre);
        QTest::mouseClick(f.BtnCrear, Qt::LeftButton);
        ASSERT_FALSE(guion.pedidos().empty()) << s(c.nombre);
        EXPECT_EQ(guion.pedidos().front().tipo, MsjTipo::Error) << s(c.nombre);
        EXPECT_TRUE(guion.pedidos().front().texto.startsWith(c.mensaje))
            << s(c.nombre) << ": " << s(guion.pedidos().front().texto);
        // A single message means that the tool stopped at the refusal and did not go on to
        // announce or ask anything.
        EXPECT_EQ(guion.pedidos().size(), 1u) << s(c.nombre);
        // The taken name is left out because its database exists from the start.
        if (c.nombre != existente) {
            EXPECT_FALSE(existeBase(c.nombre)) << s(c.nombre);
        }
    }
    {
        MsjGuion guion;
        f.EdNombreDB->clear();
        QTest::mouseClick(f.BtnCrear, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Debe Especificar un Nombre de Database.") });
    }
    // One of the names carries a statement that drops "mysql"; finding that schema still there
    // shows that it was not run.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                      "SCHEMA_NAME = 'mysql'")),
        1);
}

TEST_F(FrmBasesYTablasTest, SinKzTablesNoSeCreaLaBase)
{
    const QString base = nuevaBase();
    TfrmBasesYTablas f;
    // The process number makes it very unlikely that a schema of this name exists, also when
    // several runs share a server.
    f.Operaciones().SetEsquemaKz(
        QStringLiteral("kzfalta_%1").arg(QCoreApplication::applicationPid()));
    f.show();
    // With the box checked the tool will not build the shared schema, so its absence has to stop
    // the whole creation.
    ASSERT_TRUE(f.ChkNoCreaKzTables->isChecked()); // checked by default
    escribirNombre(f, base);
    MsjGuion guion;
    QTest::mouseClick(f.BtnCrear, Qt::LeftButton);
    // Comparing the whole list also proves that the question about the connection account was not
    // reached.
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No Existe KzTables por lo cual no se puede Continuar.") });
    EXPECT_FALSE(existeBase(base));
}

TEST_F(FrmBasesYTablasTest, BorrarYVaciarPreguntanAntes)
{
    const QString base = nuevaBase();
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(base));
    // Two small tables are enough: one that emptying covers, with two rows, and one that it must
    // leave alone, with one.
    exec(QStringLiteral("CREATE TABLE `%1`.Empresas (Codigo INT)").arg(base));
    exec(QStringLiteral("CREATE TABLE `%1`.Divisas (Codigo INT)").arg(base));
    exec(QStringLiteral("INSERT INTO `%1`.Empresas VALUES (1), (2)").arg(base));
    exec(QStringLiteral("INSERT INTO `%1`.Divisas VALUES (1)").arg(base));

    TfrmBasesYTablas f;
    f.show();
    elegir(f, base);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bases de Datos y Tablas - USING ") + base);
    // Choosing in the list also moves the live connection to that database, so it is the one that
    // the buttons below act on.
    EXPECT_EQ(DtMod->MyConnection->database(), base);

    {
        MsjGuion guion;
        guion.responderNo();
        QTest::mouseClick(f.BtnVaciarTablas, Qt::LeftButton);
        EXPECT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        // The two rows are still there, so the question really comes before the deletion and not
        // after it.
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Empresas").arg(base)), 2);
    }
    {
        MsjGuion guion;
        guion.responderSi();
        QTest::mouseClick(f.BtnVaciarTablas, Qt::LeftButton);
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Empresas").arg(base)), 0);
        // Not in the list of emptied tables.
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Divisas").arg(base)), 1);
    }
    {
        MsjGuion guion;
        guion.responderNo();
        QTest::mouseClick(f.BtnBorrarDB, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        EXPECT_TRUE(existeBase(base));
    }
    {
        MsjGuion guion;
        guion.responderSi();
        QTest::mouseClick(f.BtnBorrarDB, Qt::LeftButton);
        EXPECT_FALSE(existeBase(base));
        EXPECT_EQ(f.CmbBases->findText(base), -1);
        // Once its database is gone the tool falls back to the entry for none, so that the buttons
        // do not keep aiming at a name that no longer exists.
        EXPECT_EQ(f.CmbBases->currentText(), TBasesYTablas::Ninguna);
    }
}

TEST_F(FrmBasesYTablasTest, ActualizarBaseAnteriorPreguntaYRecreaLoQueFalta)
{
    const QString base = nuevaBase();
    const QString kz = otroEsquema(QStringLiteral("kzt"));
    QString error;
    {
        TCatalogoScripts catalogo;
        // The shared schema goes first and the company database second, the same order the tool
        // follows when it creates both.
        ASSERT_TRUE(CrearKzTables(admin(), catalogo, &error, kz)) << s(error);
        ASSERT_TRUE(CrearBaseEmpresa(admin(), base, catalogo, &error)) << s(error);
    }
    // An earlier build: an old body, a missing catalogue row, no version.
    exec(QStringLiteral("DROP PROCEDURE `%1`.InicTasasIVA").arg(base));
    // The procedure keeps its name and parameter and loses its body, so a check for mere existence
    // would not notice: the update has to compare the contents.
    exec(QStringLiteral("CREATE PROCEDURE `%1`.InicTasasIVA(IN IdEnt BIGINT) BEGIN END").arg(base));
    exec(QStringLiteral("DELETE FROM `%1`.TiposComprobantes WHERE Tipo = 1").arg(base));
    exec(QStringLiteral("DROP TABLE `%1`.EsquemaVersion").arg(base));

    TfrmBasesYTablas f;
    f.Operaciones().SetEsquemaKz(kz);
    f.show();
    elegir(f, base);
    {
        MsjGuion guion;
        guion.responderNo();
        QTest::mouseClick(f.BtnActualizarBase, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        // After a No the database must still count as outdated.
        EXPECT_FALSE(EsquemaAlDia(admin(), base, kz));
    }
    {
        MsjGuion guion;
        guion.responderSi();
        QTest::mouseClick(f.BtnActualizarBase, Qt::LeftButton);
        // The counts match the damage done above: one routine for the emptied procedure and one
        // catalogue row for Tipo 1. The dropped EsquemaVersion is restored without being counted,
        // which is why the text says 0 tables.
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("Se actualizó la base de datos %1: 0 tablas, 0 columnas, 0 claves "
                           "únicas, 1 rutinas y disparadores, 1 filas de catálogos, 0 "
                           "contraseñas.")
                .arg(base))
            << s(guion.textos().join(" | "));
        EXPECT_TRUE(EsquemaAlDia(admin(), base, kz));
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.TiposComprobantes WHERE "
                                          "Tipo = 1")
                               .arg(base)),
            1);
        EXPECT_EQ(DtMod->MyConnection->database(), base);
    }
    {
        // A second run finds nothing left to do and says so, which shows that the update can be
        // repeated without changing anything.
        MsjGuion guion;
        guion.responderSi();
        QTest::mouseClick(f.BtnActualizarBase, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("La base de datos %1 ya estaba actualizada.").arg(base));
    }
}

// Every group of the tool holds its controls one under the other, in this order, in its column
// of the window (left, middle); Tab follows the same order.
TEST_F(FrmBasesYTablasTest, GruposConSusControlesEnOrden)
{
    TfrmBasesYTablas f;
    struct Grupo
    {
        const char *titulo;
        int columna;
        QStringList controles;
    };
    // Groups of one column are listed from top to bottom. The empty name stands for a widget
    // without an object name, which still takes up its place in the group.
    const Grupo grupos[] = {
        { "Crear DataBase", 0, { "EdNombreDB", "ChkNoCreaKzTables", "BtnCrear" } },
        { "Database a Utilizar", 0,
            { "CmbBases", "BtnBorrarDB", "BtnVaciarTablas", "BtnActualizarBase", "BtnCrearUsuario",
                "BtnEliminarUsuario", "BtnScriptUsuario", "BtnScriptUsuariosServer" } },
        { "Otras Herramientas", 0, { "BtnBajarTVQ", "BtnBajarKzTables" } },
        { "Exporta Vur", 0, { "BtnExportaTodo" } },
        { "Tabla Sistemas", 1, { "BtnCrearProcedures", "BtnCrearFunciones", "BtnCrearTablas" } },
        { "Tabla Datos", 1, { "CmbTablas", "BtnCrearTabla", "BtnImportarDatos", "BtnBorraTxt" } },
        { "Backup DB", 1, { "CmbCarpetaBackup", "BtnBackup", "BtnRestore" } },
        { "Importar Archv. Mensajes Vur", 1,
            { "BtnMsjEmpresas", "BtnMsjArticulos", "", "MemoMensaje" } },
    };
    auto *cuerpo = f.layout()->itemAt(0)->layout();
    ASSERT_TRUE(cuerpo);
    // Next position to read in each column. The four groups of column 0 take positions 0 to 3, and
    // those of column 1 then start again at 0.
    int enColumna[2] = { 0, 0 };
    for (const Grupo &g : grupos) {
        QLayout *columna = cuerpo->itemAt(g.columna)->layout();
        auto *caja = qobject_cast<QGroupBox *>(columna->itemAt(enColumna[g.columna]++)->widget());
        ASSERT_TRUE(caja) << g.titulo;
        EXPECT_EQ(caja->title(), QString::fromUtf8(g.titulo));
        QStringList nombres;
        // Each item is taken to be a widget: a spacer or nested layout added to a group would give
        // a null pointer here.
        for (int i = 0; i < caja->layout()->count(); ++i)
            nombres << caja->layout()->itemAt(i)->widget()->objectName();
        EXPECT_EQ(nombres, g.controles) << g.titulo;
    }
    QStringList tab;
    // The focus chain is a ring and never ends in null, so the limit of four names is what stops
    // the walk. Widgets that Tab does not reach, such as labels, are passed over.
    for (QWidget *w = f.EdNombreDB; w && tab.size() < 4; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tab << w->objectName();
    EXPECT_EQ(tab, (QStringList { "EdNombreDB", "ChkNoCreaKzTables", "BtnCrear", "CmbBases" }));
}

TEST_F(FrmBasesYTablasTest, BotonesDeLaCuentaSegunExista)
{
    const QString base = nuevaBase();
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(base));
    TfrmBasesYTablas f;
    f.show();
    EXPECT_FALSE(f.BtnCrearUsuario->isEnabled()); // nothing chosen
    elegir(f, base);
    EXPECT_TRUE(f.BtnCrearUsuario->isEnabled());
    EXPECT_FALSE(f.BtnEliminarUsuario->isEnabled());
    // The account is created behind the tool's back, so the buttons cannot know of it yet. In the
    // text only %1 is replaced; the lone '%' is MySQL's wildcard for any host.
    exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'x'").arg(CuentaConexion(base)));
    // Choosing the entry that is already current emits no change, so the list goes through entry 0
    // to make the tool look for the account again.
    f.CmbBases->setCurrentIndex(0);
    elegir(f, base);
    EXPECT_FALSE(f.BtnCrearUsuario->isEnabled());
    EXPECT_TRUE(f.BtnEliminarUsuario->isEnabled());
    {
        MsjGuion guion;
        guion.responderNo();
        QTest::mouseClick(f.BtnEliminarUsuario, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Desea Eliminar Usuario de Conexión %1?").arg(base) });
        // The button stays enabled after a No, as the account is still there.
        EXPECT_TRUE(f.BtnEliminarUsuario->isEnabled());
    }
    MsjGuion guion;
    guion.responderSi();
    QTest::mouseClick(f.BtnEliminarUsuario, Qt::LeftButton);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'")
                           .arg(CuentaConexion(base))),
        0);
    // After the deletion the buttons change over by themselves, without choosing the database
    // again.
    EXPECT_TRUE(f.BtnCrearUsuario->isEnabled());
}

} // namespace
