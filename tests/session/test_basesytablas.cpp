// The tool's operations called directly: the connection-account script and its file, the
// voucher next numbers, the scripts consumed within one opening, the databases that are never
// dropped, and a backup brought back.

#include "foundation/dtmodfiltro.h"
#include "foundation/servicioscomprobantes.h"
#include "session/basesytablas.h"
#include "tests/session/basesytablas_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace {

using HerramientaOperacionesTest = HerramientaTest;

// The static script builder is checked on its text alone; then GuardarScriptUsuarioConexion is run
// three ways on one path: refused with No, accepted over an older file, and called with a name it
// must reject.
TEST_F(HerramientaOperacionesTest, ScriptDeLaCuentaSinFileYArchivoSoloDelDuenio)
{
    const QString base = nuevaBase();
    QStringList script;
    TBasesYTablas::ArmarScriptUsuarioConexion(base, script);
    const QString texto = script.join('\n');
    // The marker lines carry the database name, and they must be the very first and last entries
    // of the list, with nothing added around them.
    EXPECT_EQ(script.first(), QStringLiteral("-- Inicio ") + base);
    EXPECT_EQ(script.last(), QStringLiteral("-- Fin ") + base);
    // The search is case-sensitive over the joined text, so a lower-case "file" inside a database
    // name would not trip it; an upper-case FILE anywhere in the script would.
    EXPECT_FALSE(texto.contains(QStringLiteral("FILE"), Qt::CaseSensitive)) << s(texto);
    // The password is derived from the account name, not from the database name. Both values go
    // into one arg() call, so a percent sign inside the first cannot be taken for a placeholder;
    // the '%' host is followed by a quote and is left as it is.
    EXPECT_TRUE(
        texto.contains(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2';")
                           .arg(CuentaConexion(base), ClaveUsuarioConexion(CuentaConexion(base)))));
    EXPECT_TRUE(texto.contains(QStringLiteral("ON `%1`.* TO").arg(base)));

    // A long name: the account is cut to 16 characters, and is what the tool looks for.
    const QString larga = QStringLiteral("zbt01_empresa_de_nombre_largo");
    // Here the account is "zbt01_empresa_de": the first 16 characters, with the cut falling in the
    // middle of the name.
    EXPECT_EQ(CuentaConexion(larga), larga.left(16));

    // The file: asked first, then written readable by its owner only, even over an older one.
    const QString archivo
        = m_dir.filePath(QStringLiteral("CnxUsr_") + base + QStringLiteral(".sql"));
    TBasesYTablas ops;
    {
        // This pass has a MsjGuion of its own, so the list of texts compared further down holds
        // just the question of the accepted pass.
        MsjGuion guion;
        guion.responderNo();
        EXPECT_FALSE(ops.GuardarScriptUsuarioConexion(base));
        EXPECT_FALSE(QFileInfo::exists(archivo));
    }
    {
        // The older file is readable by group and others (0644). Opening an existing file for
        // writing keeps its mode, so a save that merely truncated it would fail the permission
        // check below.
        QFile viejo(archivo);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo");
        viejo.close();
        ASSERT_TRUE(viejo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ops.GuardarScriptUsuarioConexion(base)) << s(guion.textos().join(" | "));
    // Comparing the whole list proves two things: the question was asked once, and a successful
    // save adds no message after it.
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Guarda Script de Creacion de Usuario?") });
    namespace fs = std::filesystem;
    // The mask also covers the set-id and sticky bits, so the mode must be exactly 0600.
    EXPECT_EQ(fs::status(archivo.toStdString()).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    // The script itself begins with "-- Inicio ", so this first line is a header that the save
    // puts before it.
    EXPECT_TRUE(contenido.startsWith("-- Server : ")) << contenido.left(80).constData();
    EXPECT_TRUE(contenido.contains("CREATE USER"));
    EXPECT_FALSE(QFileInfo::exists(archivo + QStringLiteral(".tmp")));

    // A hostile name never reaches a file name nor a statement.
    MsjGuion otro;
    EXPECT_FALSE(ops.GuardarScriptUsuarioConexion(QStringLiteral("../x';DROP USER root;--")));
    EXPECT_EQ(otro.ultimo().tipo, MsjTipo::Error);
}

// A script the server refuses gives the account and the server's reason, never the statements
// (they hold the account's password), and leaves no account behind.
TEST_F(HerramientaOperacionesTest, CuentaDeConexionRechazadaDaLaCuentaYElMotivo)
{
    const QString base = nuevaBase();
    const QString cuenta = CuentaConexion(base);
    QString error;
    // The script is a parameter, so a single statement on a schema that does not exist stands in
    // for the real one and makes the server answer with an error.
    EXPECT_FALSE(TBasesYTablas::EjecutarScriptUsuarioConexion(
        admin(), base, { QStringLiteral("SELECT * FROM zbt_no_existe.Tabla;") }, error));
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("No se pudo crear el usuario de conexión %1: ").arg(cuenta)))
        << s(error);
    // The fixed part ends in ": ", so a text longer than it must carry something after the colon,
    // which is the server's reason.
    EXPECT_GT(error.size(),
        QStringLiteral("No se pudo crear el usuario de conexión %1: ").arg(cuenta).size());
    EXPECT_FALSE(error.contains(ClaveUsuarioConexion(cuenta)));
    QSqlQuery q(admin());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = '%1'").arg(cuenta)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// Refusal has to come before any confirmation: no answer is scripted, and the refusal must be the
// one text recorded for each name. An empty name has a message of its own.
TEST_F(HerramientaOperacionesTest, LasBasesDelServidorNoSeBorranNiVacian)
{
    TBasesYTablas ops;
    for (const char *b : { "mysql", "information_schema", "kztables" }) {
        MsjGuion guion;
        EXPECT_FALSE(ops.BorrarBase(QString::fromLatin1(b)));
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("No Se puede borrar esa Tabla !!") })
            << b;
    }
    MsjGuion guion;
    EXPECT_FALSE(ops.BorrarBase(QString()));
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe Seleccionar una DB a utilizar") });
    // A false return alone would not prove that nothing was dropped, so the server is asked too.
    // This needs kztables to exist on it beforehand.
    EXPECT_TRUE(existeBase(QStringLiteral("kztables")));
}

// A round trip: two rows are saved, deleted, left deleted when the restore is refused, and brought
// back when it is accepted.
TEST_F(HerramientaOperacionesTest, BackupYRestore)
{
    const QString base = nuevaBase();
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(base));
    exec(QStringLiteral("CREATE TABLE `%1`.Caja (Id INT, Detalle VARCHAR(20))").arg(base));
    // The values are awkward for a dump on purpose. The doubled backslash reaches the server as
    // \t, which it reads as a tab, so the second row holds "tab", a real tab character and "here".
    exec(QStringLiteral("INSERT INTO `%1`.Caja VALUES (1, 'Peña'), (2, 'tab\\there')").arg(base));
    const QString carpeta = m_dir.filePath(QStringLiteral("copias"));
    TBasesYTablas ops;
    {
        MsjGuion guion;
        ASSERT_TRUE(ops.Backup(carpeta, base)) << s(guion.textos().join(" | "));
    }
    // The placeholder %2 is used twice: the backup goes to a folder named after the database, in a
    // file of the same name, such as copias/x/x.sql for a database x.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/%2/%2.sql").arg(carpeta, base)));
    // The table is emptied but kept, so rows found later can only have come from the restore.
    exec(QStringLiteral("DELETE FROM `%1`.Caja").arg(base));
    {
        MsjGuion guion;
        guion.responderNo();
        EXPECT_FALSE(ops.Restore(carpeta, base));
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Caja").arg(base)), 0);
    }
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ops.Restore(carpeta, base)) << s(guion.textos().join(" | "));
    // Text that came back in the wrong encoding would not match this name. The total of 2 checked
    // next rules out lost rows as well as doubled ones.
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Caja WHERE Detalle = 'Peña'").arg(base)),
        1);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM `%1`.Caja").arg(base)), 2);
}

TEST_F(HerramientaOperacionesTest, PadronCUITSeCortaPorPosiciones)
{
    m_borrar << QStringLiteral("kzafip");
    // A path with a quote and a backslash reaches the server as one literal.
    const QString archivo = m_dir.filePath(QStringLiteral("pad'ron\\ cuit.txt"));
    {
        // The inner block closes the file, which flushes both lines to disk before the import
        // reads them.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // CUIT, name (30), income tax, VAT, small taxpayer, partner, employer, blank, activity.
        f.write(QByteArray("20111111112") + QByteArray("PEREZ JUAN").leftJustified(30)
            + "NIACNISN 01\r\n");
        f.write(QByteArray("30712345678") + QByteArray("EMPRESA S.A.").leftJustified(30)
            + "ACAC00NS 00\r\n");
    }
    TBasesYTablas ops;
    MsjGuion guion;
    // With No, the two rows counted below are the file's two lines, with nothing left from an
    // earlier import.
    guion.responderNo(); // "Desea Mantener los Padrones Anteriores?."
    ASSERT_TRUE(ops.ImportarPadronCUIT(archivo)) << s(guion.textos().join(" | "));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Se ha  Finalizado la Importación"));
    // AfipPadronCuitImp must end empty; the finished rows are in AfipPadronCuit.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM KZAFIP.AfipPadronCuitImp")), 0);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM KZAFIP.AfipPadronCuit")), 2);
    QSqlQuery q(admin());
    // Columns of the first line, counting from 1: CUIT 1-11, name 12-41, Ganancias 42-43, IVA
    // 44-45, CondMonotributo 46-47, EsIntegranteSociedad 48, EsEmpleador 49, a blank at 50,
    // activity 51-52. A cut that is off by one shows in several fields at once. The 20 blanks that
    // pad "PEREZ JUAN" to 30 must not come back with the name.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CUIT, Denominacion, Ganancias, IVA, CondMonotributo, "
                                      "EsIntegranteSociedad, EsEmpleador, ActividadMonotributo "
                                      "FROM KZAFIP.AfipPadronCuit WHERE CUIT = '20111111112'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("NI"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("AC"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("NI"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("N"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("01"));
}

// A company database with the tool on it.
class HerramientaEmpresaTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be looked for here before the database name is used to connect.
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    }
    void TearDown() override
    {
        LiberarDtMod();
        // MySQL accounts belong to the server, not to a database, so dropping the database would
        // leave this one behind. It goes before the base TearDown because the statement runs on
        // db().
        QSqlQuery(db()).exec(
            QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(databaseName())));
        CompanyDatabaseTest::TearDown();
    }
    // Reads the stored next number of a voucher type at point of sale 1. It gives -1 when there is
    // no row, which no expected value in these tests equals.
    qint64 proximo(int tipo)
    {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 "
                              "AND Tipo = %1")
                   .arg(tipo));
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // Makes 11 and 12 the purchase types for the whole life of the fixture. GoogleTest builds a
    // new fixture object for each test, so the hook is in place before SetUp runs.
    platform::ScopedHook<SetOfByte()> m_compras { ServiciosComprobantes().TiposCompras, [] {
                                                     return SetOfByte { 11, 12 };
                                                 } };
};

TEST_F(HerramientaEmpresaTest, SoloNumerosEnterosDeHastaOchoYNuncaCompras)
{
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) "
         "VALUES (1, 1, '0001', 'Uno', 20)");
    struct Caso
    {
        int tipo;
        QStringList numeros; // stored in Facturas at point of sale 0001
        qint64 esperado; // ProximoNro afterwards (50 = unchanged)
    };
    // The highest number is chosen first and judged afterwards: type 2 stays at 50 instead of
    // falling back to 7 + 1, and type 3 does not fall back to 5. Type 1 shows that the order is
    // numeric, since as text "99" would beat "123". Type 13 shows that eight characters are still
    // accepted and that leading zeros do not count: 00000009 gives 10.
    const QList<Caso> casos {
        { 1, { "5", "123", "99" }, 124 },
        { 2, { "7", "12b3" }, 50 }, // the highest holds a letter
        { 3, { "5", "123456789" }, 50 }, // the highest is longer than 8
        { 4, { "" }, 50 }, // empty
        { 5, {}, 50 }, // none
        { 6, { "40", "99x" }, 41 }, // letters from h on are never taken
        { 11, { "900" }, 50 }, // purchase
        { 12, { "17" }, 50 }, // purchase
        { 13, { "00000009" }, 10 },
    };
    for (const Caso &c : casos) {
        // Starting at 50 makes an untouched row recognisable, and also shows that the result may
        // go down: type 13 ends at 10 and type 6 at 41.
        exec(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) "
                            "VALUES (1, %1, 50)")
                 .arg(c.tipo));
        for (const QString &n : c.numeros)
            exec(QStringLiteral("INSERT INTO Facturas (TipoComprobante, NroPtoVta, "
                                "NroComprobante) VALUES (%1, '0001', '%2')")
                     .arg(c.tipo)
                     .arg(n));
    }
    // Another point of sale's numbers do not count.
    exec("INSERT INTO Facturas (TipoComprobante, NroPtoVta, NroComprobante) VALUES (1, '0002', "
         "'5000')");
    // Type 96 is numbered from Cheques.NroInterno, not from Facturas. The highest of '77' and '8'
    // is taken as a number, giving 78; compared as text, '8' would win and give 9.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 96, 1)");
    exec("INSERT INTO Cheques (NroInterno) VALUES ('77'), ('8')");

    TBasesYTablas ops;
    MsjGuion guion;
    ASSERT_TRUE(ops.CalcularProximosNumeros()) << s(guion.textos().join(" | "));
    // With a point of sale already there, the calculation asks nothing.
    EXPECT_TRUE(guion.pedidos().empty()) << s(guion.textos().join(" | "));
    for (const Caso &c : casos)
        EXPECT_EQ(proximo(c.tipo), c.esperado) << "tipo " << c.tipo;
    EXPECT_EQ(proximo(96), 78);
}

// Without the list of purchase types, sales cannot be told from purchases, so the whole operation
// must fail with an error and write nothing: type 11 keeps its 50 instead of becoming 901.
TEST_F(HerramientaEmpresaTest, SinTiposDeCompraNoSeTocaNada)
{
    // Replaces the fixture's hook with an empty one for this test.
    platform::ScopedHook sinCompras(ServiciosComprobantes().TiposCompras, nullptr);
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES (1, 1, "
         "'0001', 20)");
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 11, 50)");
    exec("INSERT INTO Facturas (TipoComprobante, NroPtoVta, NroComprobante) VALUES (11, '0001', "
         "'900')");
    TBasesYTablas ops;
    MsjGuion guion;
    EXPECT_FALSE(ops.CalcularProximosNumeros());
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_EQ(proximo(11), 50);
}

// Without points of sale they are made from the current entity's and branch's sales vouchers
// only; each voucher then points at its entity's point of sale.
TEST_F(HerramientaEmpresaTest, PuntosDeVentaGeneradosSoloConVentasDeLaEntidad)
{
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '20111111112', "
         "'Una SA'), (2, '30712345678', 'Otra SA')");
    exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')");
    // The current entity and branch decide which vouchers count, so they are set before the
    // calculation.
    ASSERT_TRUE(PosicionarEntidad(1));
    ASSERT_TRUE(PosicionarSucursal(1));
    struct Comprobante
    {
        int tipo;
        const char *ptoVta;
        int entidad;
        int estado;
    };
    // Each voucher that must be left out has a point-of-sale number of its own, so one wrongly let
    // in would appear as an extra row. Types 1 and 6 share 0003, which must still give a single
    // point of sale.
    const Comprobante comprobantes[] = {
        { 1, "0003", 1, 20 }, // sale: the only point of sale made
        { 6, "0003", 1, 20 }, { 11, "0007", 1, 20 }, // purchase
        { 25, "0009", 1, 20 }, // delivery note: not a sale
        { 1, "0004", 2, 20 }, // another entity
        { 1, "0005", 1, 22 }, // deleted
    };
    for (const Comprobante &c : comprobantes)
        exec(QStringLiteral("INSERT INTO Facturas (TipoComprobante, NroPtoVta, NroComprobante, "
                            "Id_Entidad, Id_Sucursal, Estado) VALUES (%1, '%2', '1', %3, 1, %4)")
                 .arg(c.tipo)
                 .arg(QLatin1String(c.ptoVta))
                 .arg(c.entidad)
                 .arg(c.estado));
    TBasesYTablas ops;
    MsjGuion guion;
    // PuntosDeVentas is empty here, and this answers the question that situation brings up.
    guion.responderSi();
    ASSERT_TRUE(ops.CalcularProximosNumeros()) << s(guion.textos().join(" | "));
    auto texto = [this](const QString &sql) {
        return testsupport::firstValue(db(), sql).value_or(QVariant()).toString();
    };
    // The whole table is folded into one string, so an extra row fails the comparison as surely as
    // a wrong one.
    EXPECT_EQ(s(texto("SELECT GROUP_CONCAT(CONCAT(Id_Entidad, ':', NroPtoVta, ':', Descripcion)) "
                      "FROM PuntosDeVentas")),
        "1:0003:Punto de Venta : 0003");
    const QString id = texto("SELECT Id_PtoVta FROM PuntosDeVentas");
    // Of the six vouchers, just the two sales of entity 1 end up linked; the ORDER BY keeps the
    // joined list in a fixed order.
    EXPECT_EQ(texto("SELECT GROUP_CONCAT(TipoComprobante ORDER BY TipoComprobante) FROM Facturas "
                    "WHERE Id_PtoVta = "
                  + id),
        "1,6");
}

// Both calls use the same ops, whose catalogue keeps the count. The second call still returns
// true, but the count stays at 1.
TEST_F(HerramientaEmpresaTest, UnSegundoCrearFuncionesNoEjecutaNada)
{
    TBasesYTablas ops;
    MsjGuion guion;
    ASSERT_TRUE(ops.CrearRutinasSistema(databaseName(), QStringLiteral("Functions")))
        << s(guion.textos().join(" | "));
    EXPECT_EQ(ops.Catalogo().ScriptsEjecutados(), 1);
    ASSERT_TRUE(ops.CrearRutinasSistema(databaseName(), QStringLiteral("Functions")));
    EXPECT_EQ(ops.Catalogo().ScriptsEjecutados(), 1);
    EXPECT_TRUE(guion.pedidos().empty()) << s(guion.textos().join(" | "));
}

} // namespace

namespace {

TEST_F(HerramientaEmpresaTest, RegenerarLaCuentaDeConexionReemplazaLaAnterior)
{
    const QString base = databaseName();
    const QString cuenta = CuentaConexion(base);
    // The account starts with another password and with a DELETE right on Empresas, so that both
    // can be seen to be gone after regeneration.
    exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'vieja'").arg(cuenta));
    exec(QStringLiteral("GRANT DELETE ON `%1`.Empresas TO '%2'@'%'").arg(base, cuenta));
    TBasesYTablas ops;
    {
        MsjGuion guion;
        guion.responderNo();
        EXPECT_FALSE(ops.CrearUsuarioConexion(base));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El usuario de conexión %1 ya existe. Desea Regenerarlo ?")
                              .arg(base) });
    }
    MsjGuion guion;
    guion.responderSi().responderSi();
    // The result is kept rather than asserted, so that a failure still reaches the removal of the
    // named connection and is reported with the texts and the login error.
    const bool ok = ops.CrearUsuarioConexion(base);
    {
        const auto p = testsupport::serverParams();
        // The handle and its query live in this inner block because Qt requires them to be gone
        // before removeDatabase is called on their connection.
        QSqlDatabase u
            = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("cuenta"));
        u.setHostName(p.host);
        u.setPort(p.port);
        u.setUserName(cuenta);
        u.setPassword(ClaveUsuarioConexion(cuenta));
        u.setDatabaseName(base);
        if (ok && u.open()) {
            QSqlQuery q(u);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Empresas")));
            // The earlier account's grant did not survive.
            EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM Empresas")));
            // DELETE works on this table and not on Empresas, so the refusal above comes from
            // rights given table by table, not from an account that can only read.
            EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM Tmp_Comprobante")))
                << s(q.lastError().text());
            u.close();
        } else {
            ADD_FAILURE() << s(guion.textos().join(" | ")) << s(u.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cuenta"));
}

} // namespace

namespace {

// The copies in UsuariosALists are matched by action name: a row with the right name and a wrong
// id must get the catalogue's id on the next regeneration.
TEST_F(HerramientaEmpresaTest, RegenerarActionsListsRealineaLasCopiasDeLosUsuarios)
{
    // A shared schema of its own: the server's kztables serves the other tests meanwhile.
    const QString kz = testsupport::uniqueDatabaseName(QStringLiteral("kzr"));
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(kz));
    TBasesYTablas ops;
    // The schema must be set before the first regeneration, which creates and fills ActionsLists
    // in it.
    ops.SetEsquemaKz(kz);
    MsjGuion guion;
    const bool ok = ops.RegenerarActionsLists();
    QSqlQuery q(db());
    QString nombre;
    qint64 id = 0;
    // The action with the highest id serves as the sample. If the first run or the query fails,
    // nombre stays empty and the ASSERT below stops the test.
    if (ok
        && q.exec(QStringLiteral("SELECT ActionListName, Id_AList FROM `%1`.ActionsLists "
                                 "ORDER BY Id_AList DESC LIMIT 1")
                      .arg(kz))
        && q.next()) {
        nombre = q.value(0).toString();
        id = q.value(1).toLongLong();
    }
    EXPECT_TRUE(ok) << s(guion.textos().join(" | "));
    ASSERT_FALSE(nombre.isEmpty());
    // 9999 is deliberately not the id the catalogue holds for this name, so finding the right id
    // later proves the row was updated.
    exec(QStringLiteral("INSERT INTO UsuariosALists (Id_Usuario, Id_AList, ActionListName) VALUES "
                        "(1, 9999, '%1')")
             .arg(nombre));
    ASSERT_TRUE(ops.RegenerarActionsLists()) << s(guion.textos().join(" | "));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Id_AList FROM UsuariosALists WHERE Id_Usuario = 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), id);
    exec(QStringLiteral("DROP DATABASE `%1`").arg(kz));
}

// An existing installation whose catalogue lacks the actions added since: regenerating adds
// them with their ids, keeps what the administrator changed and realigns the users' copies.
TEST_F(HerramientaEmpresaTest, RegenerarAgregaLasAccionesQueFaltanYConservaLasDemas)
{
    const QString kz = testsupport::uniqueDatabaseName(QStringLiteral("kzr"));
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(kz));
    TBasesYTablas ops;
    ops.SetEsquemaKz(kz);
    MsjGuion guion;
    // This first run fills the empty schema with the full catalogue, which is then damaged by hand
    // to imitate an older installation.
    ASSERT_TRUE(ops.RegenerarActionsLists()) << s(guion.textos().join(" | "));
    // The catalogue as an earlier version left it, with one row changed by hand, and a user
    // holding the deposits under another id.
    exec(QStringLiteral("DELETE FROM `%1`.ActionsLists WHERE ActionListName IN "
                        "('ActUsaDepositos', 'ActTAdminImportaArticulos', 'ActAFIPChkCUIT')")
             .arg(kz));
    exec(
        QStringLiteral("UPDATE `%1`.ActionsLists SET Id_Perfil = 40 WHERE Id_AList = 200").arg(kz));
    exec("INSERT INTO UsuariosALists (Id_Usuario, Id_AList, ActionListName) VALUES "
         "(1, 9450, 'ActUsaDepositos')");
    // Returns the first column of each row as text. A query that fails also gives an empty list,
    // but it is reported here, so it cannot pass for a result without rows.
    const auto filas = [&](const QString &sql) {
        QStringList r;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << s(q.lastError().text());
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    const QString nuevas = QStringLiteral(
        "SELECT CONCAT(Id_AList, ' ', ActionListName, ' ', Id_Perfil) FROM `%1`.ActionsLists "
        "WHERE Id_AList IN (442, 1218, 1220) ORDER BY Id_AList")
                               .arg(kz);
    // The rows were deleted by name and are looked up by id, so an empty result confirms that
    // those three names held these three ids.
    EXPECT_TRUE(filas(nuevas).isEmpty());

    ASSERT_TRUE(ops.RegenerarActionsLists()) << s(guion.textos().join(" | "));
    EXPECT_EQ(filas(nuevas),
        QStringList({ "442 ActUsaDepositos 20", "1218 ActTAdminImportaArticulos 1",
            "1220 ActAFIPChkCUIT 1" }));
    // The full size of the catalogue: the three rows came back and the others were not doubled.
    // The number has to change whenever an action is added to the catalogue or taken from it.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM `%1`.ActionsLists").arg(kz)),
        QStringList({ "273" }));
    // The hand-made 40 survives, so regeneration adds what is missing without rewriting the rows
    // it finds.
    EXPECT_EQ(
        filas(
            QStringLiteral("SELECT Id_Perfil FROM `%1`.ActionsLists WHERE Id_AList = 200").arg(kz)),
        QStringList({ "40" }));
    // The user's copy moved from 9450 to 442. Comparing the whole list also shows that it was
    // changed in place, with no second row for the same action.
    EXPECT_EQ(filas(QStringLiteral("SELECT Id_AList FROM UsuariosALists WHERE Id_Usuario = 1 AND "
                                   "ActionListName = 'ActUsaDepositos'")),
        QStringList({ "442" }));
    exec(QStringLiteral("DROP DATABASE `%1`").arg(kz));
}

} // namespace
