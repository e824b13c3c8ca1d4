/*
 * Tests DtMod, the module that holds the program's connection and shared datasets, and the
 * services built on it, against a real server. The main subject is the locked block: LockTables or
 * TBloqueoTablas starts a unit of work, scripts run inside it, and its end commits everything or
 * undoes everything, also when blocks and transactions are nested. Other tests cover scripts,
 * existence checks, refreshing that keeps the place, and the lease that guards shared datasets.
 * Results are read through the fixture's db(), and locks are probed from a further connection, so
 * both are seen from outside the module.
 */
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/transaccion.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <stdexcept>

using testsupport::DatabaseTest;

namespace {

// DtMod connected to the test's own database.
class DtModTest : public DatabaseTest
{
protected:
    // The session hook is replaced before the connection opens, so that every end of session in a
    // test reaches the counter.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(CrearDtMod(), nullptr);
        m_hook = FijarRegistroFinDeSesion([this] { ++finesDeSesion; });
        ASSERT_TRUE(conectar(DtMod->MyConnection));
    }
    void TearDown() override
    {
        // The module goes first, while the counting hook is still in place: its end of session
        // must not reach the hook of the program. After that the hook goes back, since the lambda
        // points to this fixture.
        LiberarDtMod();
        FijarRegistroFinDeSesion(m_hook);
        // The script prompts set by a test may refer to its local variables, so none may stay
        // behind.
        FijarPedirNotaScript({});
        DatabaseTest::TearDown();
    }
    // Without a user the test server's own user and password are used, and clave is ignored. It
    // also serves connections other than DtMod's.
    bool conectar(platform::Connection *c, const QString &usuario = {}, const QString &clave = {})
    {
        const auto p = testsupport::serverParams();
        c->setServer(p.host);
        c->setPort(p.port);
        c->setUsername(usuario.isEmpty() ? p.user : usuario);
        c->setPassword(usuario.isEmpty() ? p.password : clave);
        c->setDatabase(databaseName());
        return c->open();
    }
    QVariant valor(const QString &sql)
    {
        QSqlQuery q(db());
        // A failed query or an empty result gives an invalid QVariant, which toInt() turns into 0.
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // Returns true when a second connection manages to lock the table, that is, when nobody else
    // holds it. False means that it is held, or that the second connection could not be opened.
    bool otroPuestoBloquea(const QString &tabla)
    {
        platform::Connection otro;
        if (!conectar(&otro))
            return false;
        QSqlQuery q(otro.sqlDatabase());
        // The server's default wait is very long; with one second, a table in use answers soon
        // with an error.
        q.exec("SET SESSION lock_wait_timeout = 1");
        const bool ok = q.exec("LOCK TABLES " + tabla + " WRITE");
        q.exec("UNLOCK TABLES");
        return ok;
    }

    int finesDeSesion = 0;

private:
    std::function<void()> m_hook;
};

} // namespace

TEST_F(DtModTest, ReleasingWritesTheEndOfSessionOnlyWhenConnected)
{
    // SetUp left the module connected, so this first release already counts one.
    LiberarDtMod();
    EXPECT_EQ(DtMod, nullptr);
    EXPECT_EQ(finesDeSesion, 1);

    // A module that never connected is freed without a log entry.
    CrearDtMod();
    LiberarDtMod();
    EXPECT_EQ(finesDeSesion, 1);

    // Every disconnection of the same connection writes it (change of user).
    CrearDtMod();
    ASSERT_TRUE(conectar(DtMod->MyConnection));
    // Closing counts the second end of session, and releasing the reopened module counts the
    // third.
    DtMod->MyConnection->close();
    ASSERT_TRUE(conectar(DtMod->MyConnection));
    LiberarDtMod();
    EXPECT_EQ(finesDeSesion, 3);

    // Without the module every service answers its empty value.
    EXPECT_FALSE(EsSupervisor());
    EXPECT_FALSE(ExisteTabla("cualquiera"));
    EXPECT_FALSE(ExisteUsuarioMySQL("root", ""));
    EXPECT_NO_THROW(LockTables("x WRITE"));
    EXPECT_NO_THROW(UnlockTables());
    // The text is not valid SQL, so the absence of an error shows that it was never sent.
    EXPECT_NO_THROW(EjecutarScriptSQL("SELEC", false, 0));
    CrearDtMod();
    // Leaves the module connected again, as SetUp had it.
    ASSERT_TRUE(conectar(DtMod->MyConnection));
}

TEST_F(DtModTest, LockBlocksCommitOrRollBackAndAlwaysUnlock)
{
    exec("CREATE TABLE NumeradoresComprobantes (Tipo INT PRIMARY KEY, Ultimo INT)");
    exec("CREATE TABLE TiposComprobantes (Tipo INT PRIMARY KEY)");
    exec("INSERT INTO NumeradoresComprobantes VALUES (1, 10)");
    // The list may end in ";", but a further statement after it is refused, as checked below.
    const QString tablas = "NumeradoresComprobantes WRITE,TiposComprobantes WRITE;";

    // Empty list: nothing runs; unlocking without locks is harmless.
    EXPECT_NO_THROW(LockTables("  "));
    EXPECT_NO_THROW(UnlockTables());

    LockTables(tablas);
    EXPECT_FALSE(otroPuestoBloquea("NumeradoresComprobantes"));
    // Takes the counter from 10 to 11, the value that each undone block below must leave in place.
    EjecutarScriptSQL("UPDATE NumeradoresComprobantes SET Ultimo = Ultimo + 1;", false, 0);
    UnlockTables();
    EXPECT_EQ(valor("SELECT Ultimo FROM NumeradoresComprobantes").toInt(), 11);
    EXPECT_TRUE(otroPuestoBloquea("NumeradoresComprobantes"));

    // A statement that fails in between undoes the block, even when its error was handled.
    LockTables(tablas);
    // This update succeeds by itself. The insert after it repeats a primary key and fails, and
    // although the test catches the error, UnlockTables takes back the 99 as well.
    EjecutarScriptSQL("UPDATE NumeradoresComprobantes SET Ultimo = 99;", false, 0);
    EXPECT_THROW(EjecutarScriptSQL("INSERT INTO TiposComprobantes VALUES (1), (1);", false, 0),
        platform::DatabaseError);
    UnlockTables();
    EXPECT_EQ(valor("SELECT Ultimo FROM NumeradoresComprobantes").toInt(), 11);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TiposComprobantes").toInt(), 0);
    EXPECT_TRUE(otroPuestoBloquea("NumeradoresComprobantes"));

    // An exception leaving a scoped block undoes it and releases the lock.
    try {
        // The destructor runs while the exception unwinds the stack, and that is where the update
        // to 50 is undone and the lock released.
        TBloqueoTablas bloqueo(tablas);
        EjecutarScriptSQL("UPDATE NumeradoresComprobantes SET Ultimo = 50;", false, 0);
        throw std::runtime_error("corte");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(valor("SELECT Ultimo FROM NumeradoresComprobantes").toInt(), 11);
    EXPECT_TRUE(otroPuestoBloquea("NumeradoresComprobantes"));

    // A lock that cannot be taken is an error and leaves nothing held.
    EXPECT_THROW(LockTables("NoExiste WRITE"), platform::DatabaseError);
    // Had the DROP run, the script that locks this same table further down would fail.
    EXPECT_THROW(LockTables("TiposComprobantes WRITE; DROP TABLE TiposComprobantes"),
        platform::DatabaseError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TiposComprobantes").toInt(), 0);

    // Locks taken by a script of its own end with UnlockTables too.
    EjecutarScriptSQL("LOCK TABLES TiposComprobantes WRITE;", false, 0);
    EXPECT_FALSE(otroPuestoBloquea("TiposComprobantes"));
    UnlockTables();
    EXPECT_TRUE(otroPuestoBloquea("TiposComprobantes"));
}

TEST_F(DtModTest, ScriptsRunOnlyWithText)
{
    exec("CREATE TABLE DBInfo (Id INT PRIMARY KEY, ModoUpdate TINYINT(1))");
    exec("INSERT INTO DBInfo VALUES (1, 0)");
    // Keeps the CRLF line ends and the ":=" assignment, which the server accepts in SET. The
    // prompt must receive the text unchanged.
    const QString script = "UPDATE DBInfo\r\n  SET ModoUpdate:= TRUE\r\nWHERE (Id = 1);";

    // Mode 1: the user edits the text; cancelling runs nothing.
    int pedidos = 0;
    // The callback gets the text by reference, to edit it, and its result says whether to go on.
    FijarPedirNotaScript([&](const QString &titulo, QString &texto) {
        ++pedidos;
        EXPECT_EQ(titulo, "Ejecute Script SQL");
        EXPECT_EQ(texto, script);
        return false;
    });
    EjecutarScriptSQL(script, false, 1);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(valor("SELECT ModoUpdate FROM DBInfo").toInt(), 0);
    // Accepted with an emptied text: nothing runs either.
    FijarPedirNotaScript([](const QString &, QString &texto) {
        texto.clear();
        return true;
    });
    EjecutarScriptSQL(script, false, 1);
    EXPECT_EQ(valor("SELECT ModoUpdate FROM DBInfo").toInt(), 0);

    // Mode 0 with empty text: nothing; with text: runs; debug shows each statement.
    EjecutarScriptSQL("", false, 0);
    MsjGuion guion;
    // Two statements run in order: the first sets ModoUpdate to 1, the second changes Id to 2, so
    // CONCAT gives "21". Each is shown in a message of its own, without the closing ";".
    EjecutarScriptSQL(script + "\nUPDATE DBInfo SET Id = 2;", true, 0);
    EXPECT_EQ(valor("SELECT CONCAT(Id, ModoUpdate) FROM DBInfo").toString(), "21");
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.pedidos()[1].texto, "UPDATE DBInfo SET Id = 2");
    EXPECT_FALSE(DtMod->MySptTMP->isDebug());

    // A server error reaches the caller with the server's number; debug is off again.
    try {
        // The error comes up with debug on. The flag belongs to the shared script object, so it
        // must be cleared on this path too, or later scripts would show messages.
        EjecutarScriptSQL("UPDATE NoExiste SET x = 1;", true, 0);
        FAIL() << "expected a server error";
    } catch (const platform::DatabaseError &e) {
        // 1146 is the server's code for a table that does not exist.
        EXPECT_EQ(e.nativeCode(), 1146);
    }
    EXPECT_FALSE(DtMod->MySptTMP->isDebug());
}

TEST_F(DtModTest, ExistenceTestsAnswerWithoutMessages)
{
    exec("CREATE TABLE Ventas (Id INT)");
    MsjGuion guion;
    struct Caso
    {
        QString tabla;
        bool existe;
    };
    // Names match in any case and may carry the database. Text that is more than a name counts as
    // a table that does not exist.
    const QList<Caso> casos = {
        { "Ventas", true },
        { "ventas", true },
        { databaseName() + ".Ventas", true },
        { "NoExiste", false },
        { "", false },
        { "Ventas; DROP TABLE Ventas", false },
        { "Ventas WHERE 1=0 UNION SELECT 'OK'", false },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ExisteTabla(c.tabla), c.existe) << c.tabla.toStdString();
    // Asked once more, because one of the cases above tried to drop the table.
    EXPECT_TRUE(ExisteTabla("Ventas"));
    EXPECT_TRUE(guion.pedidos().empty());

    // Accounts belong to the whole server, not to a database, so the name is derived from this
    // test's database to keep it apart from others. For the same reason it is dropped by hand
    // below.
    const QString usuario = "u" + databaseName().right(12);
    exec("CREATE USER '" + usuario + "'@'10.1.1.1' IDENTIFIED BY 'x'");
    // An empty host accepts the user from any host, while a given one must match exactly.
    EXPECT_TRUE(ExisteUsuarioMySQL(usuario, ""));
    EXPECT_TRUE(ExisteUsuarioMySQL(usuario, "10.1.1.1"));
    EXPECT_FALSE(ExisteUsuarioMySQL(usuario, "10.1.1.2"));
    EXPECT_FALSE(ExisteUsuarioMySQL("nadie_" + usuario, ""));
    EXPECT_FALSE(ExisteUsuarioMySQL("", ""));
    // The quotes are taken as part of the name, so the condition has no effect and no user is
    // found.
    EXPECT_FALSE(ExisteUsuarioMySQL("x' OR '1'='1", ""));
    exec("DROP USER '" + usuario + "'@'10.1.1.1'");

    EXPECT_FALSE(EsSupervisor());
}

TEST_F(DtModTest, QueryServicesRefreshAndDeleteRows)
{
    exec("CREATE TABLE tmp_comprobante (Id INT PRIMARY KEY)");
    exec("CREATE TABLE tmp_comprobantedetalle (Id INT PRIMARY KEY)");
    exec("CREATE TABLE tmp_compotrostributos (Id INT PRIMARY KEY)");
    exec("CREATE TABLE tmp_compexpimp (Id INT PRIMARY KEY)");
    for (const char *t :
        { "tmp_comprobante", "tmp_comprobantedetalle", "tmp_compotrostributos", "tmp_compexpimp" })
        exec(QString("INSERT INTO %1 VALUES (1), (2), (3), (4), (5)").arg(t));

    platform::Query q(DtMod->MyConnection);
    q.setSqlText("SELECT * FROM tmp_comprobante ORDER BY Id");
    q.open();
    // The fourth row is Id 4. Once Id 0 is inserted, the rows are 0, 1, 2, 3, 4, 5 and the fourth
    // is Id 3: RefrescarQuery keeps the position, not the record.
    q.setRecNo(4);
    exec("INSERT INTO tmp_comprobante VALUES (0)");
    RefrescarQuery(&q);
    EXPECT_EQ(q.recNo(), 4);
    EXPECT_EQ(q.fieldByName("Id").asInteger(), 3);
    q.close();
    exec("DELETE FROM tmp_comprobante WHERE Id = 0");

    q.open();
    // Empties the dataset row by row set on the server too, as the count through the other
    // connection shows.
    BorrarRegistrosQuery(&q);
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM tmp_comprobante").toInt(), 0);

    // Clearing the drafts asks first; No keeps them.
    exec("INSERT INTO tmp_comprobante VALUES (1)");
    {
        MsjGuion guion;
        // The answer is set before the call, which asks its question at once.
        guion.responderNo();
        LimpiarTablasTemporales();
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.pedidos()[0].texto,
            QString("Esta operación eliminará todos los registros de la tablas temporales "
                    "del Sistema,\rasegúrese de cerrar el Sistema en todos los puestos de "
                    "trabajo\rProcede?"));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM tmp_compexpimp").toInt(), 5);
    }
    {
        MsjGuion guion;
        guion.responderSi();
        LimpiarTablasTemporales();
    }
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
    EXPECT_EQ(valor("SELECT (SELECT COUNT(*) FROM tmp_comprobante) + (SELECT COUNT(*) FROM "
                    "tmp_comprobantedetalle) + (SELECT COUNT(*) FROM tmp_compotrostributos) + "
                    "(SELECT COUNT(*) FROM tmp_compexpimp)")
                  .toInt(),
        0);
}

TEST_F(DtModTest, SystemTablesKeepTheCurrentEntityAndBranch)
{
    exec("CREATE TABLE entidades (Id_Entidad BIGINT PRIMARY KEY, RazonSocial VARCHAR(40))");
    exec("CREATE TABLE Sucursales (Id_Sucursal TINYINT PRIMARY KEY, Id_Entidad BIGINT)");
    exec("CREATE TABLE TipoDePrecios (TIPO SMALLINT PRIMARY KEY, Nombre VARCHAR(15), "
         "Activo TINYINT(1), EqEnTablaArticulos VARCHAR(20))");
    exec("CREATE TABLE Articulos_Rubros (CodRubro INT PRIMARY KEY, Nombre VARCHAR(30), "
         "Activo TINYINT(1))");
    exec("CREATE TABLE COMISIONES_MAESTRO (TIPO INT PRIMARY KEY, Activo TINYINT(1))");
    exec("CREATE TABLE DESCUENTOS_MAESTRO (TIPO INT PRIMARY KEY, Activo TINYINT(1))");
    exec("CREATE TABLE Periodos (Id INT PRIMARY KEY)");
    exec("CREATE TABLE Permisos (Id INT PRIMARY KEY, Estado INT)");
    exec("INSERT INTO entidades VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')");
    exec("INSERT INTO Sucursales VALUES (1, 1), (2, 2), (3, 3)");
    // The second price type is not active, which is why the query must give a single row.
    exec("INSERT INTO TipoDePrecios VALUES (1, 'Lista', 1, 'Precio1'), (2, 'Vieja', 0, '')");
    exec("INSERT INTO Articulos_Rubros VALUES (7, 'Bazar', 1), (8, '', 1)");
    // The shared schema's tables are stood in by tables of this database.
    DtMod->MyQSis_Periodos->setSqlText("SELECT * FROM Periodos");
    for (platform::Query *p : { DtMod->MyQActionsLists, DtMod->MyQAListsUsuarios,
             DtMod->MyQActionsListsEspeciales, DtMod->MyQAListsEspecialesUsuarios })
        p->setSqlText("SELECT * FROM Permisos WHERE (Estado = 20)");

    RefrescarTablasSistema();
    // Both cursors are moved off the first row, so that keeping the current entity and branch can
    // be told from simply starting again.
    ASSERT_TRUE(DtMod->MyTEntidades->locate("Id_Entidad", 2));
    ASSERT_TRUE(DtMod->MyTSucursales->locate("Id_Sucursal", 3));
    EXPECT_EQ(DtMod->MyQTipPrecios->recordCount(), 1);
    // CodRubroSTR is no column of the table: it joins code and name, "7 - Bazar" for the first
    // row.
    EXPECT_EQ(DtMod->MyQArticulosRubros->fieldByName("CodRubroSTR").asString(), "7 - Bazar");
    EXPECT_EQ(DtMod->DSTipPrecios->rowCount(), 1);

    // Id 0 sorts before the others and shifts them by one. After the refresh the cursor must still
    // be on "Dos", so the place is kept by key and not by row number, unlike with RefrescarQuery.
    exec("INSERT INTO entidades VALUES (0, 'Cero')");
    // Passing false closes the catalogues and permission lists, but entities and branches stay
    // open on their current rows.
    ActivarTablasSistema(false);
    EXPECT_TRUE(DtMod->MyTEntidades->isActive());
    EXPECT_EQ(DtMod->MyTEntidades->fieldByName("Id_Entidad").asInteger(), 2);
    EXPECT_EQ(DtMod->MyTSucursales->fieldByName("Id_Sucursal").asInteger(), 3);
    EXPECT_FALSE(DtMod->MyQTipPrecios->isActive());
    EXPECT_FALSE(DtMod->MyQActionsLists->isActive());
    RefrescarTablasSistema();
    EXPECT_EQ(DtMod->MyTEntidades->recordCount(), 4);
    EXPECT_EQ(DtMod->MyTEntidades->fieldByName("RazonSocial").asString(), "Dos");
    EXPECT_TRUE(DtMod->MyQSis_Periodos->isActive());
}

TEST_F(DtModTest, NestedBlocksAndTransactionsJoinTheOuterBlock)
{
    exec("CREATE TABLE NumeradoresComprobantes (Tipo INT PRIMARY KEY, Ultimo INT)");
    exec("CREATE TABLE Comprobantes (Nro INT PRIMARY KEY)");
    exec("CREATE TABLE Stock (Id INT PRIMARY KEY, Cantidad INT)");
    exec("INSERT INTO NumeradoresComprobantes VALUES (1, 0)");
    exec("INSERT INTO Stock VALUES (1, 10)");
    const QString tablas = "NumeradoresComprobantes WRITE, Comprobantes WRITE, Stock WRITE";
    // Takes the next number and stores a voucher with it. The number is the primary key of
    // Comprobantes, so a counter that was undone on its own would soon clash with a stored
    // voucher.
    auto numerar = [] {
        EjecutarScriptSQL("UPDATE NumeradoresComprobantes SET Ultimo = Ultimo + 1;\n"
                          "INSERT INTO Comprobantes SELECT Ultimo FROM NumeradoresComprobantes;",
            false, 0);
    };
    auto ultimo = [&] { return valor("SELECT Ultimo FROM NumeradoresComprobantes").toInt(); };

    // A voucher save calling a stock routine that locks and a transaction: one unit, held to the
    // end of the outer block, committed once.
    LockTables(tablas);
    numerar();
    {
        // Stock is already in the outer list with the same mode, so the inner block can join
        // without locking anything again.
        TBloqueoTablas stock("Stock WRITE");
        EjecutarScriptSQL("UPDATE Stock SET Cantidad = Cantidad - 1;", false, 0);
        TTransaccion t;
        EXPECT_TRUE(t.abierta());
        numerar();
        // Confirming an inner transaction only agrees to the result; the commit waits for the
        // outer UnlockTables.
        EXPECT_TRUE(t.confirmar());
    }
    // The inner block and the transaction have ended, so only the outer level is left, and it
    // still holds Stock, although the inner block that named it is over.
    EXPECT_EQ(platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()), 1);
    EXPECT_FALSE(otroPuestoBloquea("Stock"));
    UnlockTables();
    // Two calls to numerar give 2, and 10 - 1 leaves 9 in Stock.
    EXPECT_EQ(ultimo(), 2);
    EXPECT_EQ(valor("SELECT Cantidad FROM Stock").toInt(), 9);
    EXPECT_TRUE(otroPuestoBloquea("Stock"));

    // A nested block asking for a table the outer one does not hold: an error, and nothing of the
    // outer block stands.
    LockTables("NumeradoresComprobantes WRITE, Comprobantes WRITE");
    numerar();
    // The error is caught here, yet the outer block remembers it: UnlockTables undoes the number
    // taken before, and the counter stays at 2.
    EXPECT_THROW(LockTables("Stock WRITE"), platform::DatabaseError);
    UnlockTables();
    EXPECT_EQ(ultimo(), 2);
    EXPECT_TRUE(otroPuestoBloquea("NumeradoresComprobantes"));

    // Inside a transaction no lock can be taken any more (it would commit the work).
    {
        TTransaccion t;
        numerar();
        EXPECT_THROW(TBloqueoTablas b(tablas), platform::DatabaseError);
        // The refused lock has spoiled the transaction, so confirming fails, gives the reason in
        // ultimoError and leaves no trace of numerar.
        EXPECT_FALSE(t.confirmar());
        EXPECT_FALSE(t.ultimoError().isEmpty());
    }
    EXPECT_EQ(ultimo(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Comprobantes").toInt(), 2);
}

TEST_F(DtModTest, ABlockEndedByAnErrorIsUndoneWhateverItsShape)
{
    exec("CREATE TABLE NumeradoresComprobantes (Tipo INT PRIMARY KEY, Ultimo INT)");
    exec("CREATE TABLE Comprobantes (Nro INT PRIMARY KEY)");
    exec("INSERT INTO NumeradoresComprobantes VALUES (1, 0)");
    const QString tablas = "NumeradoresComprobantes WRITE, Comprobantes WRITE";
    auto tomarNumero = [] {
        EjecutarScriptSQL("UPDATE NumeradoresComprobantes SET Ultimo = Ultimo + 1;", false, 0);
    };
    auto ultimo = [&] { return valor("SELECT Ultimo FROM NumeradoresComprobantes").toInt(); };

    // try ... catch (...) { UnlockTables(); }: the "finally" runs while the error is handled.
    LockTables(tablas);
    try {
        tomarNumero();
        throw std::runtime_error("sin cliente");
    } catch (...) {
        // Inside a handler the exception no longer counts as uncaught, so looking only for stack
        // unwinding would miss it and commit the number.
        UnlockTables();
    }
    EXPECT_EQ(ultimo(), 0);

    // The same with a rethrow.
    EXPECT_THROW(
        {
            LockTables(tablas);
            try {
                tomarNumero();
                throw std::runtime_error("sin cliente");
            } catch (...) {
                UnlockTables();
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(ultimo(), 0);

    // The program's own error caught inside the block's scope.
    {
        TBloqueoTablas bloqueo(tablas);
        try {
            tomarNumero();
            // The handler has finished by the time bloqueo is destroyed, so no exception is in
            // course at that point. The block must be undone all the same.
            throw EKzError("Debe ingresar el cliente.");
        } catch (const EKzError &) { }
    }
    EXPECT_EQ(ultimo(), 0);
    EXPECT_TRUE(otroPuestoBloquea("NumeradoresComprobantes"));

    // A block begun while an error is being handled ends well when nothing fails in it.
    try {
        throw std::runtime_error("anterior");
    } catch (...) {
        // The earlier exception is still being handled when the block ends, but it was there
        // before the block began, so it does not count against it and the number is committed.
        LockTables(tablas);
        tomarNumero();
        UnlockTables();
    }
    EXPECT_EQ(ultimo(), 1);
}

TEST_F(DtModTest, SharedDatasetsServeOneRoutineAtATime)
{
    exec("CREATE TABLE PuntosDeVentas (Id_PtoVta INT PRIMARY KEY, NroPtoVta VARCHAR(4), "
         "Id_PtoVtaClase INT, TipoPapel INT)");
    exec("INSERT INTO PuntosDeVentas VALUES (1, '0001', 4, 1), (2, '0002', 1, 2), "
         "(3, '0003', 2, 1)");

    // A caller iterates a shared dataset and calls scalar routines for each row: its rows stay.
    {
        // The lease reserves the dataset for this scope. It must come before setSqlText, and the
        // dataset is closed when it ends.
        TUsoConsulta uso(*DtMod->MyQGen);
        DtMod->MyQGen->setSqlText("SELECT Id_PtoVta FROM PuntosDeVentas ORDER BY Id_PtoVta");
        DtMod->MyQGen->open();
        QStringList numeros;
        for (DtMod->MyQGen->first(); !DtMod->MyQGen->eof(); DtMod->MyQGen->next()) {
            const qint64 id = DtMod->MyQGen->field(0).asInteger();
            // These routines run queries of their own between one row and the next. If any of them
            // reused MyQGen, the loop would lose its place or its rows.
            numeros << GetNroPtoVta(id) + "/" + QString::number(GetClasePtoVta(id));
            EXPECT_GT(GetFechaHoraServidor(), 0);
        }
        EXPECT_EQ(numeros, QStringList({ "0001/4", "0002/1", "0003/2" }));

        // Reopening it elsewhere while it is iterated is an error, not a silent close.
        EXPECT_THROW(TUsoConsulta otro(*DtMod->MyQGen), platform::DatabaseError);
        // The refused lease leaves the first one untouched, with its three rows still open.
        EXPECT_TRUE(DtMod->MyQGen->isActive());
        EXPECT_EQ(DtMod->MyQGen->recordCount(), 3);
    }
    EXPECT_FALSE(DtMod->MyQGen->isActive());

    // Without the lease a shared dataset is neither given a statement nor opened.
    for (platform::Query *q : { DtMod->MyQInt, DtMod->MyQString, DtMod->MyQGen }) {
        EXPECT_THROW(q->setSqlText("SELECT 1"), platform::DatabaseError);
        EXPECT_THROW(q->open(), platform::DatabaseError);
        EXPECT_THROW(q->execSql(), platform::DatabaseError);
    }
}
