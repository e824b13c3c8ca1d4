// The company record and data module on a full company database: loading by every key and scope,
// the insert's value rules and the company triggers, concurrent inserts, the CUIT check, classes,
// getters and navigation.

#include "companies/dtmodempresas.h"
#include "companies/empresasporid.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"

#include <QSet>
#include <QThread>
#include <atomic>
#include <limits>

using EmpresasDatosTest = EmpresasTest;

// Runs one table of lookups over four companies: alfa and blancos are live in the active entity,
// borrada is deleted there and otra belongs to the second entity. The id lookup must reach all of
// them, while code, name and CUIT must stay inside the user's scope.
TEST_F(EmpresasDatosTest, LoadsByEveryKeyWithinTheUsersScope)
{
    // The two CUITs are stored with different separators, hyphens here and blanks in the next
    // company. Both must be found later by their eleven digits alone, so the lookup has to strip
    // the stored text.
    const qint32 alfa = alta(QStringLiteral("001"), QStringLiteral("Alfa SA"), QLatin1Char('C'),
        QStringLiteral("20-11111111-2"));
    const qint32 blancos = alta(QStringLiteral("004"), QStringLiteral("Blancos SRL"),
        QLatin1Char('P'), QStringLiteral("30 71234567 1"));
    const qint32 borrada = alta(QStringLiteral("003"), QStringLiteral("Borrada"));
    exec(QStringLiteral("UPDATE Empresas SET Estado = 22 WHERE Id_Empresa = %1").arg(borrada));
    // alta creates the company in the active entity, so the session moves to kDos just for the
    // next insert. It has to come back to kUno before the lookups, or the table would expect the
    // wrong companies to be in scope.
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    const qint32 otra = alta(QStringLiteral("002"), QStringLiteral("Otra Entidad"));
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    // The user is limited to his entity, as a branch user would be.
    UsuarioActual.FiltraSisXEntActiva = true;

    struct Caso
    {
        TEmpresasOrdenadasX clave;
        QVariant valor;
        qint32 esperado; // 0: not found
    };
    const Caso casos[] = {
        { EmpOrdXId, otra, otra }, // by id: any entity
        { EmpOrdXId, borrada, borrada }, // and any state
        { EmpOrdXId, 999, 0 },
        { EmpOrdXCodigo, QStringLiteral("001"), alfa },
        { EmpOrdXCodigo, QStringLiteral(" 001 "), alfa },
        { EmpOrdXCodigo, QStringLiteral("002"), 0 }, // other entity
        { EmpOrdXCodigo, QStringLiteral("003"), 0 }, // deleted
        { EmpOrdXCodigo, QString(), 0 },
        { EmpOrdXNombre, QStringLiteral("Alfa SA"), alfa },
        { EmpOrdXNroCuit, QStringLiteral("20111111112"), alfa },
        { EmpOrdXNroCuit, QStringLiteral("30712345671"), blancos },
        { EmpOrdXNroCuit, QStringLiteral("20-11111111-2"), 0 }, // callers pass digits only
        { EmpOrdXNroCuit, QString(), 0 },
    };
    for (const Caso &c : casos) {
        TREmpresa e;
        // The record starts dirty on purpose. A failed load that merely returned false would leave
        // this name behind and fail the comparison with an empty record below.
        e.Nombre = QStringLiteral("resto de otra carga");
        EXPECT_EQ(CargarEmpresa(c.clave, c.valor, e), c.esperado != 0) << t(c.valor.toString());
        // For a miss esperado is 0, so this also checks that the id was reset and not just that
        // the call answered false.
        EXPECT_EQ(e.IdEmpresa, c.esperado) << t(c.valor.toString());
        if (c.esperado == 0) {
            EXPECT_EQ(e, TREmpresa()) << "cleared when not found";
        }
    }
    TREmpresa e;
    // With no key and no value the load takes some company in scope. Which one is left open, so
    // the check is limited to its entity.
    EXPECT_TRUE(CargarEmpresa(EmpOrdXSinOrden, {}, e));
    EXPECT_EQ(e.IdEntidad, kUno);

    // A user limited to his seller finds by code only that seller's companies; by id any.
    exec(QStringLiteral("UPDATE Empresas SET Id_Vendedor = 77 WHERE Id_Empresa = %1").arg(blancos));
    // The seller is set both in UsuarioActual and through the installed function, with the same
    // 77, so the two sources agree while the filter is on.
    UsuarioActual.FiltraSisXVendedor = true;
    UsuarioActual.IdEmpVendedor = 77;
    FijarIdVendedorUsuario([] { return qint64(77); });
    // Code 001 was found in the table above. It is now a miss because alfa does not have seller
    // 77; blancos was given that seller just before and is still found.
    EXPECT_FALSE(CargarEmpresa(EmpOrdXCodigo, QStringLiteral("001"), e));
    EXPECT_TRUE(CargarEmpresa(EmpOrdXCodigo, QStringLiteral("004"), e));
    EXPECT_TRUE(CargarEmpresa(EmpOrdXId, alfa, e));
}

// Checks how raw column values turn into record members: empty and NULL texts, decimals, an
// overlong postal code, and members filled from another column or from none.
TEST_F(EmpresasDatosTest, LoadCopiesColumnsAsTheRecordHoldsThem)
{
    const QString nombre60 = QString(60, u'N');
    // The row goes in by plain SQL, past InsertarEmpresa and its value rules. That lets Clase hold
    // an empty text and Divisa a NULL, two cases the load must treat alike.
    exec(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, "
        "PorcComisionVenta, Interes, LimiteCtaCte, CodPostal, FechaUltimaOper) VALUES (40, "
        "20111111112001, 1, 'X1', '"
        + nombre60 + "', '', NULL, 12.50, 3.5, 1234.56, '1234567890', '2026-03-01')");
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, 40, e));
    EXPECT_EQ(e.Nombre, nombre60);
    EXPECT_TRUE(e.Clase.isNull());
    EXPECT_TRUE(e.Divisa.isNull());
    // The text form drops trailing zeros: 12.50 in the column reads as 12.5.
    EXPECT_EQ(e.PorcComisionVenta.toString(), QStringLiteral("12.5"));
    // The seller's percentage is filled from PorcComisionVenta on load, so it must be equal to it
    // without appearing in the INSERT.
    EXPECT_EQ(e.PorcComisionVendedor, e.PorcComisionVenta);
    EXPECT_EQ(e.LimiteCtaCte.toString(), QStringLiteral("1234.56"));
    EXPECT_EQ(e.CodPostal, QStringLiteral("12345678")); // the field holds 8
    EXPECT_EQ(FechaAQDate(e.FechaUltimaOper), QDate(2026, 3, 1));
    // The interest is read back as it is written (the master form would otherwise store 0 over it).
    EXPECT_EQ(e.Interes.toString(), QStringLiteral("3.5"));
    // Members without a column.
    EXPECT_TRUE(e.CodigoZona.isEmpty());
    EXPECT_TRUE(e.EMailCC.isEmpty());
    EXPECT_TRUE(e.SaldoCtaCteTMP.EsCero());
}

// Uses the single load as the reference for the bulk load. A rule added to one of them and not to
// the other, for a column or for the scope, shows up here as a difference between two records.
TEST_F(EmpresasDatosTest, ManyLoadedByIdInOneQueryEqualTheOneByOneLoad)
{
    const qint32 alfa = alta(QStringLiteral("001"), QStringLiteral("Alfa SA"), QLatin1Char('C'),
        QStringLiteral("20-11111111-2"));
    const qint32 borrada = alta(QStringLiteral("003"), QStringLiteral("Borrada"));
    exec(QStringLiteral("UPDATE Empresas SET Estado = 22 WHERE Id_Empresa = %1").arg(borrada));
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    const qint32 otra = alta(QStringLiteral("002"), QStringLiteral("Otra Entidad"));
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    exec(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, "
        "PorcComisionVenta, LimiteCtaCte, CodPostal) VALUES (40, 20111111112001, 1, 'X1', 'Con "
        "comision', 'C', 'D', 12.50, 1234.56, '1234567890')");

    // Any entity and state, as by id one at a time; an id asked twice once; one without a row
    // left out.
    const QHash<qint64, TREmpresa> leidas
        = CargarEmpresasPorId({ alfa, borrada, otra, 40, 999, alfa });
    // Six ids are asked for; the repeated alfa and the missing 999 leave 4 entries.
    ASSERT_EQ(leidas.size(), 4);
    for (const qint32 id : { alfa, borrada, otra, qint32(40) }) {
        TREmpresa una;
        ASSERT_TRUE(CargarEmpresa(EmpOrdXId, id, una));
        // value() gives a default record for an id that is not in the hash. Its id would differ
        // from the one in una, so an absent company fails here too.
        EXPECT_EQ(leidas.value(id), una) << id;
    }
    // Checked by itself because this member is derived from another column, a step the bulk load
    // has to repeat.
    EXPECT_EQ(leidas.value(40).PorcComisionVendedor.toString(), QStringLiteral("12.5"));
    // No ids must give an empty result, not a query without a condition that would bring every
    // company.
    EXPECT_TRUE(CargarEmpresasPorId({}).isEmpty());
}

// InsertarEmpresa takes the record by reference and leaves in it what was stored. The test looks
// at both sides: the columns, read by SQL, for what went to the table, and the record for what the
// caller sees afterwards.
TEST_F(EmpresasDatosTest, InsertStoresTheValueRules)
{
    TREmpresa e;
    e.IdEntidad = kUno;
    e.IdSucursal = 1;
    e.Codigo = QStringLiteral("N1");
    // Holds a quote and a backslash, the two characters the stored text must not keep as they are.
    e.Nombre = QStringLiteral("O'Higgins \\ Cía");
    e.Clase = QLatin1Char('C');
    // Nine decimals must survive exactly. The limit below is the smallest negative step at that
    // scale, where rounding would give 0 and lose the sign.
    e.Interes = TImporte::DesdeTexto(QStringLiteral("1.123456789"));
    e.LimiteCtaCte = TImporte::DesdeTexto(QStringLiteral("-0.000000001"));
    e.Estado = 20;
    ASSERT_TRUE(InsertarEmpresa(e));
    ASSERT_NE(e.IdEmpresa, 0);
    // Starts with a blank because it is appended straight after a column name in each query below.
    const QString donde = QStringLiteral(" FROM Empresas WHERE Id_Empresa = %1").arg(e.IdEmpresa);
    // Lista, CUIT and TipoPrecio were left unset and must be stored as NULL. firstText gives the
    // word NULL for them, which tells them from a stored 0 or an empty text.
    EXPECT_EQ(testsupport::firstText(db(), "SELECT Lista" + donde), QStringLiteral("NULL"));
    EXPECT_EQ(testsupport::firstText(db(), "SELECT CUIT" + donde), QStringLiteral("NULL"));
    EXPECT_EQ(testsupport::firstText(db(), "SELECT TipoPrecio" + donde), QStringLiteral("NULL"));
    // The country was left unset too, but it has a default: 200 goes to the column and, as checked
    // at the end, also into the caller's record.
    EXPECT_EQ(testsupport::firstText(db(), "SELECT Id_Pais" + donde), QStringLiteral("200"));
    EXPECT_EQ(testsupport::firstText(db(), "SELECT Interes" + donde, true),
        QStringLiteral("1.123456789"));
    EXPECT_EQ(testsupport::firstText(db(), "SELECT LimiteCtaCte" + donde, true),
        QStringLiteral("-0.000000001"));
    // Quotes and backslashes are neutralised as every SQL text of the system is.
    EXPECT_EQ(e.Nombre, QStringLiteral("O´Higgins / Cía"));
    EXPECT_EQ(e.IdPais, 200);
    EXPECT_EQ(e.Estado, 20);
}

// Follows the rows the triggers write beside each company: the short index with its cut name, the
// auxiliary row and the balances. The test itself writes only to Empresas, so whatever appears in
// the other tables comes from the triggers.
TEST_F(EmpresasDatosTest, TriggersKeepTheShortIndexAuxRowAndBalances)
{
    const QString n40 = QStringLiteral("Distribuidora Mayorista del Litoral SRL"); // 39 + 1
    const qint32 larga = alta(QStringLiteral("L1"), n40 + u'X');
    // Exactly 30 characters, the longest name the short index keeps whole.
    const qint32 justa = alta(QStringLiteral("L2"), QString(30, u'J'));
    const qint32 sinCodigo = alta(QString(), QStringLiteral("Sin Código"));
    auto inx = [this](qint32 id) {
        return testsupport::firstText(
            db(), QStringLiteral("SELECT Nombre FROM EmpresasInx WHERE Id_Emp = %1").arg(id));
    };
    // A name of 40 characters is cut to its first 27, "Distribuidora Mayorista del", plus three
    // dots, which makes 30.
    EXPECT_EQ(inx(larga), n40.left(27) + QStringLiteral("..."));
    EXPECT_EQ(inx(justa), QString(30, u'J'));
    // The update must reach the index as the insert does. 31 characters is the shortest name that
    // gets cut, so this pins the limit from the other side, and the new state has to travel with
    // it.
    exec(QStringLiteral("UPDATE Empresas SET Nombre = '%1', Estado = 45 WHERE Id_Empresa = %2")
             .arg(QString(31, u'K'))
             .arg(justa));
    EXPECT_EQ(inx(justa), QString(27, u'K') + QStringLiteral("..."));
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM EmpresasInx WHERE Id_Emp = %1").arg(justa))
                  .toInt(),
        45);

    // No code: no short-index row, but its aux row and one balance row per live entity.
    EXPECT_EQ(
        cantidad(
            QStringLiteral("SELECT COUNT(*) FROM EmpresasInx WHERE Id_Emp = %1").arg(sinCodigo)),
        0);
    EXPECT_EQ(
        cantidad(
            QStringLiteral("SELECT COUNT(*) FROM EmpresasAux WHERE Id_Emp = %1").arg(sinCodigo)),
        1);
    // The company was created under kUno, yet kDos gets its balance row as well.
    EXPECT_EQ(columna(QStringLiteral("SELECT Id_Entidad FROM CCEmpreInxSaldos WHERE Id_Emp = %1 "
                                     "ORDER BY Id_Entidad")
                          .arg(sinCodigo)),
        QStringList({ QString::number(kUno), QString::number(kDos) }));
}

namespace {

// Inserts rows on a connection of its own, as another workstation would.
class Puesto : public QThread
{
public:
    Puesto(QString base, QString prefijo)
        : m_base(std::move(base))
        , m_prefijo(std::move(prefijo))
    { }
    // Filled by the worker thread and read by the test after wait() has returned, so the list
    // needs no lock.
    QList<QPair<qint64, QString>> ids;
    // Empty means that the run reached its end. The test checks it before the ids, so a database
    // failure is reported with its own text.
    QString error;

protected:
    // Inserts 40 rows one after the other. Failures are kept in error for the test thread to
    // report.
    void run() override
    {
        // The connection is created inside run(), and so in the worker thread, because Qt allows
        // an SQL connection to be used only from the thread that created it. As a member it would
        // be built in the test's thread.
        platform::Connection c(nullptr);
        if (!testsupport::openOnTestServer(&c, m_base)) {
            error = c.lastErrorText();
            return;
        }
        // An exception that left run() would end the whole program, so a database error is turned
        // into text here.
        try {
            for (int i = 0; i < 40; ++i) {
                TREmpresa e;
                // The prefix keeps the names of the two threads apart: A0 to A39 and B0 to B39. A
                // row read back by id therefore tells which thread wrote it.
                e.Nombre = m_prefijo + QString::number(i);
                e.Codigo = e.Nombre;
                // Calls the inner insert with its own connection. Each id is kept with the name it
                // was returned for, so the test can check the pair later.
                ids << qMakePair(
                    detail::InsertarFilaEmpresa(&c, QStringLiteral("Empresas"), e), e.Nombre);
            }
        } catch (const platform::DatabaseError &e) {
            error = e.message();
        }
    }

private:
    QString m_base;
    QString m_prefijo;
};

} // namespace

// Two threads insert into the same table at the same time, and each must get back the id of the
// row it wrote itself. An id read as the table's highest would pass with one workstation and fail
// here.
TEST_F(EmpresasDatosTest, ConcurrentInsertsEachGetTheirOwnId)
{
    Puesto a(databaseName(), QStringLiteral("A")), b(databaseName(), QStringLiteral("B"));
    a.start();
    b.start();
    // Both threads must have finished before their lists are read. The limit of 60 seconds makes a
    // blocked insert fail the test instead of hanging it.
    ASSERT_TRUE(a.wait(60000) && b.wait(60000));
    ASSERT_TRUE(a.error.isEmpty()) << t(a.error);
    ASSERT_TRUE(b.error.isEmpty()) << t(b.error);
    // Shared by both workers, so an id handed out twice is noticed even when each thread got it
    // once.
    QSet<qint64> vistos;
    for (const auto *p : { &a, &b }) {
        ASSERT_EQ(p->ids.size(), 40);
        for (const auto &[id, nombre] : p->ids) {
            EXPECT_FALSE(vistos.contains(id)) << id;
            vistos.insert(id);
            // Being unique is not enough: two threads could have swapped ids. The row under each
            // id must carry the name inserted by the thread that received it.
            EXPECT_EQ(
                testsupport::firstText(db(),
                    QStringLiteral("SELECT Nombre FROM Empresas WHERE Id_Empresa = %1").arg(id)),
                nombre);
        }
    }
}

// Stores one CUIT with hyphens and one with blanks, then asks for them in several spellings. Both
// the stored and the typed text must be reduced to digits before they are compared.
TEST_F(EmpresasDatosTest, CuitCheckIgnoresHyphensAndBlanks)
{
    alta(QStringLiteral("P1"), QStringLiteral("Proveedor"), QLatin1Char('P'),
        QStringLiteral("20-12345678-6"));
    alta(QStringLiteral("C1"), QStringLiteral("Cliente"), QLatin1Char('C'),
        QStringLiteral("27 22222222 3"));
    struct Caso
    {
        const char *cuit;
        // Letters of the classes to look in. An empty text puts no limit on the class.
        const char *clases;
        bool existe;
    };
    // " 20 12345678 6 " and "20-12345678-6" both come down to 20123456786. The same number is then
    // a match for class P or CP and a miss for C alone.
    const Caso casos[] = {
        { "20123456786", "", true },
        { "20-12345678-6", "", true },
        { " 20 12345678 6 ", "CP", true },
        { "20123456786", "C", false }, // a supplier, not a customer
        { "27222222223", "C", true },
        { "27-22222222-3", "V", false },
        { "20999999999", "", false },
        { "", "", false },
    };
    MsjGuion guion;
    for (const Caso &c : casos)
        EXPECT_EQ(VerificarCUITExistente(QString::fromLatin1(c.cuit),
                      ClasesEmpresa(QString::fromLatin1(c.clases)), false),
            c.existe)
            << c.cuit << " " << c.clases;
    // The last argument was false in the whole table, so even the matches must have shown no
    // message.
    EXPECT_TRUE(guion.pedidos().empty());
    // The same match with the last argument true shows the message that names the company holding
    // the number.
    EXPECT_TRUE(VerificarCUITExistente(QStringLiteral("20123456786"), {}, true));
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("La Empresa P1 - Proveedor\rya posee ese número de documento."));
}

// Goes through the small class and company helpers one after another. Company a is changed step by
// step, so the later checks depend on the earlier writes; its blocking comes last.
TEST_F(EmpresasDatosTest, ClassListsNamesAndGetters)
{
    EXPECT_EQ(GetNombreClaseEmpresa({}), QStringLiteral("Todas"));
    // Two classes are given and a single name comes back. It is Cliente although P is written
    // first, in line with the class order below, where C precedes P.
    EXPECT_EQ(
        GetNombreClaseEmpresa(ClasesEmpresa(QStringLiteral("PC"))), QStringLiteral("Cliente"));
    EXPECT_EQ(GetNombrePluralClaseEmpresa(ClasesEmpresa(QStringLiteral("P"))),
        QStringLiteral("Proveedores"));

    // Reads the data module's shared query, which holds what the last CargarClasesEmpresaSistema
    // left there. Each call must therefore follow the load it checks; first() rewinds the query.
    auto tipos = [] {
        QString r;
        platform::Query *q = DtModEmpresas()->MyQEmpClasesSis;
        for (q->first(); !q->eof(); q->next())
            r += q->fieldByName(QStringLiteral("Tipo")).asString();
        return r;
    };
    // "*" is not active, so even asked for it is not offered; "A" is.
    CargarClasesEmpresaSistema({});
    // The 19 initial classes without "*" leave these 18 letters.
    EXPECT_EQ(tipos(), QStringLiteral("CPBVOEGSDFHJKMNTRA"));
    CargarClasesEmpresaSistema(ClasesEmpresa(QStringLiteral("C")));
    // Asking for C alone does not shorten the list to C. The 17 ordinary classes are still offered
    // and only A, which was not asked for, drops out.
    EXPECT_EQ(tipos(), QStringLiteral("CPBVOEGSDFHJKMNTR"));

    const qint32 a = alta(QStringLiteral("10"), QStringLiteral("Diez"));
    // Clears the currency to show the fallback: a company without one gives P, and so does id 0,
    // which has no row at all.
    exec(QStringLiteral("UPDATE Empresas SET Divisa = NULL WHERE Id_Empresa = %1").arg(a));
    EXPECT_EQ(GetDivisaEmpresaXId(a), QLatin1Char('P'));
    EXPECT_EQ(GetDivisaEmpresaXId(0), QLatin1Char('P'));
    EXPECT_EQ(GetCodigoNombreEmpresa(a), QStringLiteral("10-Diez"));
    EXPECT_EQ(GetCampoEmpresaAux(a, QStringLiteral("IdNacionalidad")), QStringLiteral("200"));
    // A column name cannot be bound as a query parameter, so it has to be checked before it
    // becomes part of the SQL. Anything that is not a known field gives an empty text.
    EXPECT_EQ(GetCampoEmpresaAux(a, QStringLiteral("1; DROP TABLE Empresas")), QString());

    ActualizarFechaUltimaOperEmpresa(a, CodificarFecha(2026, 5, 10));
    // The date moves forward only: after 10 May, writing 1 January changes nothing.
    ActualizarFechaUltimaOperEmpresa(a, CodificarFecha(2026, 1, 1)); // older: kept
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, a, e));
    EXPECT_EQ(FechaAQDate(e.FechaUltimaOper), QDate(2026, 5, 10));
    // The other one-column writes land on that company's row alone; a category of 0 writes nothing.
    const qint32 b = alta(QStringLiteral("11"), QStringLiteral("Once"));
    ActualizarFechaCambioDatosEmpresa(a, CodificarFecha(2026, 3, 4));
    ActualizarCategoriaEmpresa(a, 7);
    ActualizarCategoriaEmpresa(a, 0);
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, a, e));
    EXPECT_EQ(FechaAQDate(e.FechaCambioDatos), QDate(2026, 3, 4));
    EXPECT_EQ(e.IdCategoria, 7);
    TREmpresa otra;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, b, otra));
    // States just that a's date did not land on this row; whatever change date b has of its own is
    // left open.
    EXPECT_NE(FechaAQDate(otra.FechaCambioDatos), QDate(2026, 3, 4));
    EXPECT_EQ(otra.IdCategoria, 0);
    // A company without operations has an empty date, which converts to a null QDate.
    EXPECT_EQ(FechaAQDate(otra.FechaUltimaOper), QDate());

    // 45 is the blocked state. It must not be taken for the supervised one, which the last check
    // of this test asks about.
    exec(QStringLiteral("UPDATE Empresas SET Estado = 45 WHERE Id_Empresa = %1").arg(a));
    MsjGuion guion;
    EXPECT_TRUE(VerificarEmpresaBloqueada(a, true));
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("Empresa bloqueada para realizar cualquier tipo de Operación"));
    EXPECT_FALSE(EsEmpresaSupervisada(a));
}

// The companies are created as 2, 10, 1 so that neither insertion order nor text order gives the
// right answer. As plain text "10" would come before "2"; the expected walk is 1, 2, 10.
TEST_F(EmpresasDatosTest, NavigatesInCodeOrder)
{
    const qint32 c2 = alta(QStringLiteral("2"), QStringLiteral("Dos"));
    const qint32 c10 = alta(QStringLiteral("10"), QStringLiteral("Diez"));
    const qint32 c1 = alta(QStringLiteral("1"), QStringLiteral("Uno"));
    // Starts at a value no company has, so a call that answered true without setting the id would
    // be caught.
    qint64 id = -1;
    EXPECT_TRUE(PrimeraEmpresa(id));
    EXPECT_EQ(id, c1);
    EXPECT_TRUE(UltimaEmpresa(id));
    EXPECT_EQ(id, c10);
    EXPECT_TRUE(SiguienteEmpresa(QStringLiteral("2"), id));
    EXPECT_EQ(id, c10);
    EXPECT_FALSE(SiguienteEmpresa(QStringLiteral("10"), id));
    // Past the last company the id is set to 0, not left on the company found before.
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(AnteriorEmpresa(QStringLiteral("10"), id));
    EXPECT_EQ(id, c2);
    EXPECT_TRUE(GetIdEmpresaXCodigo(QStringLiteral("1"), id));
    EXPECT_EQ(id, c1);
    EXPECT_EQ(CantidadEmpresas(), 3);
}

// The first call finds no category and creates one for the active entity; the second must find
// that row instead of adding another.
TEST_F(EmpresasDatosTest, DefaultCategoryIsCreatedOnce)
{
    const qint64 id = GetIdCategoriaEmpresaDefecto();
    ASSERT_NE(id, 0);
    // The name lookup takes a 16-bit id, hence the explicit narrowing of the 64-bit one.
    EXPECT_EQ(GetNombreCategoriaEmpresa(quint16(id)), QStringLiteral("Sin Categoría"));
    EXPECT_EQ(GetIdCategoriaEmpresaDefecto(), id);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_Categorias"), 1);
    EXPECT_EQ(cantidad("SELECT Id_Entidad FROM Empresas_Categorias"), kUno);
}

// Creates the delivery place from the company's own address and loads it back. The address must be
// written first, since it is copied when the place is created.
TEST_F(EmpresasDatosTest, FiscalAddressDeliveryPlaceLoadsBack)
{
    const qint32 a = alta(QStringLiteral("DF1"), QStringLiteral("Con Domicilio"));
    exec(QStringLiteral("UPDATE Empresas SET Direccion = 'Mitre 10', Localidad = 'Rosario' WHERE "
                        "Id_Empresa = %1")
             .arg(a));
    ASSERT_TRUE(CrearLugarEntregaDomicilioFiscal(a));
    // Has no WHERE because the place just created is the one row in the table.
    exec("UPDATE Empresas_LugaresEntrega SET CalleEntre1 = 'Córdoba', CalleEntre2 = 'Santa Fe'");
    // The creation answers only whether it worked, so the new id is taken from the table.
    const qint32 idLugar
        = qint32(cantidad("SELECT MAX(Id_EmpLugEntrega) FROM Empresas_LugaresEntrega"));
    TRLugarEntrega l;
    ASSERT_TRUE(CargarLugarEntrega(idLugar, l));
    EXPECT_EQ(l.IdEmpresa, a);
    EXPECT_EQ(l.Codigo, QStringLiteral("DF"));
    EXPECT_EQ(l.Descripcion, QStringLiteral("Domicilio Fiscal"));
    EXPECT_EQ(l.Direccion, QStringLiteral("Mitre 10"));
    EXPECT_EQ(l.CalleEntre1, QStringLiteral("Córdoba"));
    EXPECT_EQ(l.CalleEntre2, QStringLiteral("Santa Fe"));
}

namespace {

// Builds an amount from its decimal text, so no binary floating point takes part. A double could
// not hold the 20 digits of 99999999999.999999999.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QLatin1String(t));
}

// Every column of the record at its edge: texts at the column's width (Latin-1 accents
// included), numbers at their column's largest, negative amounts, nine decimals, zero amounts and
// an empty date.
TREmpresa empresaCompleta(qint64 entidad, QChar letra)
{
    TREmpresa e;
    e.IdEntidad = entidad;
    e.IdSucursal = 1;
    // Gives exactly n characters, the last one ñ: texto(8) with A is seven A's and ñ. A column one
    // character too short would lose the ñ, and a width counted in UTF-8 bytes would fail, since ñ
    // takes two. The letter keeps two full records different.
    const auto texto = [letra](int n) { return QString(n - 1, letra) + QStringLiteral("ñ"); };
    e.Codigo = texto(10);
    e.Nombre = texto(60);
    e.Direccion = texto(60);
    e.Expreso = texto(80);
    e.CodigoProvincia = 127;
    e.Provincia = texto(20);
    e.Localidad = texto(60);
    e.Telefono = texto(20);
    e.Telefono2 = texto(20);
    e.Telefono3 = texto(20);
    e.Telefono4 = texto(20);
    e.CodPostal = texto(8);
    e.Contacto = texto(60);
    e.Contacto2 = texto(60);
    e.Contacto3 = texto(60);
    e.Contacto4 = texto(60);
    e.PorcComisionVenta = imp("-999.99");
    e.Recargo = imp("999.99");
    e.Lista = 255;
    e.IdListaEspecial = std::numeric_limits<qint32>::max();
    e.CodCondIVA = 255;
    e.IdCondPago = 255;
    e.TipoDocumento = 96;
    e.CUIT = texto(20);
    e.Id_Cobrador = std::numeric_limits<qint32>::max();
    e.Cod_Cobrador = texto(10);
    e.CodigoParaElCliente = texto(30);
    e.Clase = QChar(u'Ñ');
    e.IdCategoria = 32767;
    // A chain of discounts is a text and must come back as typed, with its plus signs and decimal
    // comma.
    e.Descuento = QStringLiteral("10+5+2,5");
    e.CuentaCC = true;
    e.Divisa = QLatin1Char('D');
    e.TipoPrecio = 255;
    e.Id_Vendedor = 1;
    e.CodigoVendedor = texto(10);
    e.FechaCreacion = CodificarFecha(9999, 12, 31);
    e.FechaUltimaOper = CodificarFecha(1900, 1, 1);
    // 0 is the empty date, between the far ends 9999 and 1900 used for the other two.
    e.FechaCambioDatos = 0;
    e.TieneMensaje = true;
    e.ComisionCobrador = imp("0.01");
    e.Id_Garante = 2;
    e.Cod_Garante = texto(10);
    e.Rubro = texto(20);
    e.LimiteCtaCte = imp("-99999999999.999999999");
    e.TIngBrutos = 127;
    e.NroIngBrutos = texto(15);
    e.FAX = texto(15);
    e.Horario = texto(30);
    e.Interes = imp("0.000000001");
    e.Id_Transporte = 3;
    e.Cod_Transporte = texto(10);
    e.SueldoTransporte = imp("99999999999.999999999");
    e.Observaciones = texto(40);
    e.Actividad = texto(30);
    e.CuentaBancaria = texto(30);
    e.NombreFantasia = texto(40);
    e.EMail = texto(80);
    e.PaginaWeb = texto(40);
    e.IdPais = 32767;
    e.Pais = texto(40);
    e.Estado = 127; // the companion tables' column is signed
    return e;
}

} // namespace

// Writes a record full of limit values, reads it back whole, then overwrites it with a second one.
// The comparisons cover all members at once, so a column missing from the insert, the update or
// the load shows up as a difference.
TEST_F(EmpresasDatosTest, AFullRecordRoundTripsThroughItsColumnsOnInsertAndUpdate)
{
    TREmpresa e = empresaCompleta(kUno, u'A');
    ASSERT_TRUE(InsertarEmpresa(e));
    // Built again instead of copied from e, because the insert has already changed e. Only the id
    // and the derived percentage are added by hand.
    TREmpresa esperado = empresaCompleta(kUno, u'A');
    esperado.IdEmpresa = e.IdEmpresa;
    esperado.PorcComisionVendedor = esperado.PorcComisionVenta; // no column of its own
    EXPECT_EQ(e, esperado);

    // The update writes every column but entity, branch, creation and last-operation dates.
    TREmpresa cambio = empresaCompleta(kUno, u'B');
    cambio.IdEmpresa = e.IdEmpresa;
    // A different entity and creation date are offered on purpose. The update must ignore both, so
    // the expected record below takes them back from e.
    cambio.IdEntidad = kDos;
    cambio.FechaCreacion = CodificarFecha(2020, 1, 1);
    // Replaces -999.99 with zero. The seller's percentage, filled from this one on load, is then
    // zero as well, which is what cambio already holds.
    cambio.PorcComisionVenta = TImporte();
    cambio.LimiteCtaCte = imp("0.5");
    cambio.Clase = QChar();
    cambio.Codigo.clear();
    ASSERT_TRUE(ActualizarEmpresa(cambio));
    TREmpresa leido;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, e.IdEmpresa, leido));
    esperado = cambio;
    esperado.IdEntidad = e.IdEntidad;
    esperado.FechaCreacion = e.FechaCreacion;
    EXPECT_EQ(leido, esperado);
    // Read by SQL because the record shows NULL and empty text alike. An empty code and class are
    // stored as NULL, a zero amount as 0.00. The IFNULL calls are needed because CONCAT_WS leaves
    // NULL values out.
    EXPECT_EQ(
        testsupport::firstText(db(),
            QStringLiteral("SELECT CONCAT_WS('|', IFNULL(Codigo, 'NULL'), IFNULL(Clase, 'NULL'), "
                           "PorcComisionVenta) FROM Empresas WHERE Id_Empresa = %1")
                .arg(e.IdEmpresa)),
        QStringLiteral("NULL|NULL|0.00"));
}
