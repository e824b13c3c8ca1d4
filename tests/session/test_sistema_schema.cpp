// The system scripts of a company database: tables, fixed rows, character sets, and what a second
// run over a database in use does.

#include "session/catalogoscripts.h"
#include "tests/session/sistema_prueba.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// googletest finds this by argument-dependent lookup when a QString comparison fails. QString
// lives in the global namespace, so the function must stay there and not move into the unnamed
// namespace below. Without it a failure would print the string as a list of its QChar elements.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The tests expect a database in which the system scripts have already run once; none of them does
// the first run itself. The helpers here only read results back.
class SistemaSchemaTest : public SistemaDatabaseTest
{
protected:
    // A query without a result gives an invalid QVariant, which reads as 0 or as an empty string.
    // A check that expects 0 or "" therefore needs a query that yields a row in any case, such as
    // SELECT COUNT(*).
    QVariant value(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }

    // The table name goes straight into the SQL text, because an identifier cannot be a bound
    // parameter. Pass fixed names.
    int count(const QString &table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
};

} // namespace

// Works in both directions: the list drives the row counts, and the server's own catalogue must
// hold exactly as many tables as the list. A script that adds a table makes the last check fail
// until the table is listed here.
TEST_F(SistemaSchemaTest, EveryTableIsCreatedWithItsFixedRowCount)
{
    struct Case
    {
        const char *tabla;
        int filas;
    };
    const Case cases[] = {
        { "Estados", 38 },
        { "TiposComprobantes", 134 },
        { "EstadosComprobantes", 592 },
        { "TipoDePrecios", 9 },
        { "Articulos_Rubros", 2048 },
        { "CalendarioConf", 0 },
        { "CalendarioEventos", 0 },
        { "Codificacion", 0 },
        { "Comisiones_Maestro", 27 },
        { "ComprobantesAfectadosSaldos", 0 },
        { "ComprobantesFormaPagoDetalle", 0 },
        { "CondicionesPago", 8 },
        { "CuentasMailTipos", 8 },
        { "DBInfo", 0 },
        { "Descuentos_Maestro", 27 },
        { "Divisas_Historico", 0 },
        { "EntidadesBancarias", 72 },
        { "LibroIvaFormatos", 0 },
        { "LibroIvaCodCompsCustom", 0 },
        { "LibroIvaCodCondIVACustom", 0 },
        { "LibroIvaTipoDocCustom", 0 },
        { "NumeradoresComprobantes", 0 },
        { "PuntosDeVentas_Clases", 6 },
        { "Sis_Provincias", 25 },
        { "Tarjetas", 14 },
        { "TarjetasPlanes", 0 },
        { "TasasIVA", 0 },
        { "Usuarios", 0 },
        { "UsuariosSucursales", 0 },
        { "UsuariosEntidades", 0 },
        { "UsuariosPuntosDeVentasDenegados", 0 },
        { "UsuariosSheduler", 0 },
        { "UsuariosPermisos", 0 },
        { "UsuariosALists", 0 },
        { "UsuariosAListsEspeciales", 0 },
        { "UsuariosLog", 0 },
        { "_BackupFrms", 0 },
        { "Empresas_Clases", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(count(QString::fromLatin1(c.tabla)), c.filas) << c.tabla;

    // Every table is InnoDB, Latin-1 with the Spanish collation; the layout backups are UTF-8.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION "
                                      "FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                           .arg(databaseName())));
    int tablas = 0;
    while (q.next()) {
        ++tablas;
        const QString nombre = q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), "InnoDB") << nombre.toStdString();
        // The comparison uses the lower-case name although the list above says _BackupFrms, so it
        // relies on a server that reports table names in lower case. If the name came back in
        // mixed case, latin1_spanish_ci would be expected for it and the check would fail.
        const QString esperada = nombre == "_backupfrms" ? QStringLiteral("utf8mb4_unicode_ci")
                                                         : QStringLiteral("latin1_spanish_ci");
        EXPECT_EQ(q.value(2).toString(), esperada) << nombre.toStdString();
    }
    EXPECT_EQ(tablas, int(std::size(cases)));
}

TEST_F(SistemaSchemaTest, FixedRowsHoldTheirListedValues)
{
    struct Case
    {
        // One value per query. CONCAT packs several columns together, and in MySQL it gives NULL
        // as soon as one argument is NULL. So "Cheque|1||" also proves that Grupo is empty and not
        // NULL, and the nullable EqEnTablaArticulos is wrapped in IFNULL where it is concatenated.
        const char *sql;
        // Compared as text, so numbers and flags are written as strings too, such as "0" or
        // "2048".
        const char *esperado;
    };
    // Brackets around a name make a trailing space visible: "[Pedido ]" fails if the stored name
    // loses it. The types in Comisiones_Maestro are a dash plus A to Z, 1 + 26 = 27, the row count
    // of the first test; the codes 0 to 2047 likewise give its 2048 rubros.
    const Case cases[] = {
        { "SELECT Nombre FROM Estados WHERE Id_Estado = 99", "Todos" },
        { "SELECT Nombre FROM Estados WHERE Id_Estado = 22", "Eliminado" },
        { "SELECT Activo FROM Estados WHERE Id_Estado = 4", "0" },
        { "SELECT Activo FROM Estados WHERE Id_Estado = 21", "1" },
        { "SELECT COUNT(*) FROM Estados WHERE Id_Estado IN (15, 19, 48, 97)", "0" },
        { "SELECT CONCAT(Nombre, '|', NombreAbreviado, '|', TipoAFIP, '|', Activo, '|', Grupo) "
          "FROM TiposComprobantes WHERE Tipo = 44",
            "Factura-E|Fac-E|19|1|Ventas" },
        { "SELECT CONCAT(Nombre, '|', TipoAFIP, '|', Activo, '|', Grupo) "
          "FROM TiposComprobantes WHERE Tipo = 81",
            "Despacho a Plaza|66|1|Compras" },
        { "SELECT CONCAT(Nombre, '|', Activo, '|', Grupo, '|') FROM TiposComprobantes "
          "WHERE Tipo = 96",
            "Cheque|1||" },
        { "SELECT CONCAT(Activo, '|', Grupo) FROM TiposComprobantes WHERE Tipo = 58", "0|" },
        { "SELECT CONCAT('[', Nombre, ']') FROM TiposComprobantes WHERE Tipo = 91",
            "[Retención-Ib ]" },
        { "SELECT CONCAT('[', Nombre, ']') FROM TiposComprobantes WHERE Tipo = 502", "[Pedido ]" },
        { "SELECT Grupo FROM TiposComprobantes WHERE Tipo = 505", "Trazabilidad" },
        { "SELECT COUNT(*) FROM TiposComprobantes WHERE Tipo = 127 AND TipoAFIP = 94", "1" },
        { "SELECT CONCAT(Nombre, '|', Activo, '|', IFNULL(EqEnTablaArticulos, 'NULL')) "
          "FROM TipoDePrecios WHERE Tipo = 127",
            "Preguntar|0|NULL" },
        { "SELECT EqEnTablaArticulos FROM TipoDePrecios WHERE Tipo = 7", "Precioventa5" },
        { "SELECT Nombre FROM TipoDePrecios WHERE Tipo = 2", "Público" },
        { "SELECT COUNT(*) FROM Articulos_Rubros WHERE Activo AND Nombre = '' "
          "AND CodRubro BETWEEN 0 AND 2047",
            "2048" },
        { "SELECT GROUP_CONCAT(Tipo ORDER BY Tipo SEPARATOR '') FROM Comisiones_Maestro",
            "-ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
        { "SELECT COUNT(*) FROM Descuentos_Maestro WHERE Nombre = Tipo AND Activo", "27" },
        { "SELECT CONCAT(TipoCondicionPago, '|', DiasFVtoComprobante) FROM CondicionesPago "
          "WHERE Descripcion = 'Cta.Cte 30/60/90 días F.F.'",
            "2|90" },
        { "SELECT TipoCondicionPago FROM CondicionesPago WHERE Descripcion = 'Preguntar'", "5" },
        { "SELECT Asunto FROM CuentasMailTipos WHERE TipoCuenta = 2",
            "Envio de analítico de Cuenta Corriente" },
        { "SELECT MetodoEmision FROM PuntosDeVentas_Clases WHERE Id_PtoVtaClase = 4",
            "Factura Electrónica WebService" },
        { "SELECT Provincia FROM Sis_Provincias WHERE CodProvincia = 25", "Exterior" },
        { "SELECT Provincia FROM Sis_Provincias WHERE CodProvincia = 1", "Capital Federal" },
        { "SELECT COUNT(*) FROM Tarjetas WHERE Id_Clase = 2", "3" },
        { "SELECT COUNT(*) FROM EntidadesBancarias WHERE CodigoEntidad = 'BICE' AND Activo", "1" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.esperado))
            << c.sql;
}

TEST_F(SistemaSchemaTest, VoucherStatesFollowTheKindOfVoucher)
{
    struct Case
    {
        int tipo;
        // State numbers in ascending order, joined by the default comma of GROUP_CONCAT. The query
        // has no DISTINCT, so a state stored twice for one type would show up as "3,3,22,99" and
        // fail.
        const char *estados;
    };
    const Case cases[] = {
        { 12, "1,2,3,22,99" }, // invoices are paid or unpaid
        { 34, "1,2,3,22,99" }, // purchase credit note
        { 6, "3,7,8,14,22,99" }, // orders are invoiced or delivered
        { 22, "3,7,8,22,99" }, // quotation
        { 25, "3,7,8,22,99" }, // delivery note
        { 4, "3,20,22,99" }, // receipt
        { 505, "3,20,22,99" }, // traceability
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(EstadoTipo ORDER BY EstadoTipo) FROM "
                                       "EstadosComprobantes WHERE Tipo = %1")
                            .arg(c.tipo))
                      .toString(),
            QString::fromLatin1(c.estados))
            << c.tipo;

    // Every type offers "Todos"; the deleted state never counts as an active state.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EstadosComprobantes WHERE EstadoTipo = 99").toInt(), 134);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EstadosComprobantes WHERE EstadoTipo = 22 AND "
                    "EstadoActivo")
                  .toInt(),
        0);
    // Each row carries both names beside the two numbers, so type 13 with state 2 reads
    // "Factura-B|Impago" without a join.
    EXPECT_EQ(value("SELECT CONCAT(Nombre, '|', EstadoNombre) FROM EstadosComprobantes "
                    "WHERE Tipo = 13 AND EstadoTipo = 2")
                  .toString(),
        "Factura-B|Impago");
}

TEST_F(SistemaSchemaTest, UserTablesDefaultsAndCaseInsensitiveNames)
{
    // Only the columns needed are given; the checks that follow read what the table put into the
    // others.
    exec("INSERT INTO Usuarios (Usuario, Nombre, PassW) VALUES ('Admin', 'Administrador', 'x')");
    // "011|20|NULL" splits into FiltraSisXVendedor 0, the two filters by active entity and active
    // branch 1, state 20 and no profile.
    EXPECT_EQ(value("SELECT CONCAT(FiltraSisXVendedor, FiltraSisXEntActiva, FiltraSisXSucActiva, "
                    "'|', Estado, '|', IFNULL(Id_Perfil, 'NULL')) FROM Usuarios")
                  .toString(),
        "011|20|NULL");
    // Stored as 'Admin' and found as 'ADMIN', because the collation of the column ignores case.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'ADMIN'").toInt(), 1);

    exec("INSERT INTO UsuariosSheduler (Id_Usuario) VALUES (1)");
    // UsaHorario starts at 0 while the days checked start at 1, so "011" is one flag that is off
    // and two that are on.
    EXPECT_EQ(value("SELECT CONCAT(UsaHorario, Lunes, Domingo, '|', HorarioDesde, '|', "
                    "HorarioHasta, '|', Estado) FROM UsuariosSheduler")
                  .toString(),
        "011|09:00:00|18:00:00|20");
    exec("INSERT INTO UsuariosLog (Id_Usuario, Accion, Tabla, Id_KeyTabla, EstadoTabla) "
         "VALUES (1, 'Inicio de sesion', '', 0, 0)");
    // The insert does not name FechaAlta, so a value here comes from the table itself.
    EXPECT_FALSE(value("SELECT FechaAlta FROM UsuariosLog").isNull());

    exec("INSERT INTO DBInfo (Version) VALUES ('1.0.0.1')");
    EXPECT_EQ(value("SELECT CONCAT(ModoUpdate, '|', Estado) FROM DBInfo").toString(), "0|20");
}

TEST_F(SistemaSchemaTest, SecondRunEmptiesTablesAndStopsAtCompanyClasses)
{
    // One change for each outcome of the second run: rows in tables that get emptied, a fixed row
    // that gets its text back, and a company class that has to remain.
    exec("INSERT INTO DBInfo (Version) VALUES ('1.0.0.1')");
    exec("INSERT INTO Usuarios (Usuario) VALUES ('admin')");
    exec("CALL InicTasasIVA(5)");
    exec("INSERT INTO Empresas_Clases (Tipo, Id_Entidad, Nombre) VALUES ('C', 5, 'Cliente')");
    exec("UPDATE Estados SET Nombre = 'Otro' WHERE Id_Estado = 20");

    TCatalogoScripts otra;
    // The run stops at the script that fails, and the work of the scripts before it is not undone:
    // false is returned with tables already emptied. UltimoScript() and UltimoError() tell where
    // and why it ended.
    EXPECT_FALSE(otra.CrearTablasSistema(db(), databaseName()));
    EXPECT_EQ(otra.UltimoScript(), "MySctCrearTablaSisTvq_ClasesEmpresas");
    EXPECT_EQ(otra.UltimoError().nativeCode, 1050); // table already exists

    // Every script before it ran again: settings and users are gone, fixed rows are back.
    EXPECT_EQ(count("DBInfo"), 0);
    EXPECT_EQ(count("Usuarios"), 0);
    EXPECT_EQ(count("TasasIVA"), 0);
    // The row was renamed to 'Otro' above, so "Activo" shows that fixed rows are written anew and
    // not merely left in place.
    EXPECT_EQ(value("SELECT Nombre FROM Estados WHERE Id_Estado = 20").toString(), "Activo");
    // The company classes of the entity survive.
    EXPECT_EQ(count("Empresas_Clases"), 1);
}
