// The workstation's settings per entity, branch and point of sale in a settings store of the
// test's own, and the defaults that combine them with the company database.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/servicioscomprobantes.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using platform::SettingsStore;
using Kind = SettingsStore::Kind;

namespace {

const QString kRaiz = QStringLiteral("Software\\Brindlecast\\Corvanta");
const QString kPrograma = QStringLiteral("/opt/corvanta/corvanta");
// Too large for 32 bits, so an id narrowed on its way to the key path would lead to a different
// key.
const qint64 kEntidad = 30712345678123;

// Turns a QString into something the test framework prints readably in a failure message.
std::string t(const QString &s)
{
    return s.toStdString();
}

// A settings object of its own over a store in a temporary folder, a program path of its own and
// the voucher types that the voucher subsystem would give.
class Puesto
{
public:
    // The program path is set first, as the default folders and the certificate path are built
    // from it. Creating TKZWinReg then writes the printer slots, so the root key exists before a
    // test begins.
    Puesto()
    {
        FijarRutaPrograma(kPrograma);
        KZWinReg = std::make_unique<TKZWinReg>(store);
        fijarTipos({ 12, 13, 200 });
    }
    ~Puesto()
    {
        // The settings object works on the store, a member that is destroyed after this body has
        // run, so it has to go first.
        KZWinReg.reset();
        FijarRutaPrograma(QString());
        // Drops the source of the default point of sale, so that the row filter of a later test
        // does not ask for settings that are gone.
        FijarDefaultIdPtoVta({});
    }
    // Replaces the voucher type reader with one that returns these codes. The codes must fit in
    // the array, since the copy does not check its length.
    void fijarTipos(std::vector<quint8> codigos)
    {
        tiposLeidos.reset();
        // The list is captured by value because the hook is called long after this function has
        // returned.
        tiposLeidos.emplace(ServiciosComprobantes().GetTiposComprobantesArray,
            [codigos](TArregloTiposComprobantes &tipos) {
                // Clears the places after the last code. With three codes the rest stay 0, and no
                // values are prepared for them.
                tipos.fill(0);
                for (size_t i = 0; i < codigos.size(); ++i)
                    tipos[i] = codigos[i];
                return true;
            });
    }
    // Voucher types that cannot be read.
    void sinTipos()
    {
        tiposLeidos.reset();
        // An empty function stands for a reader that is not available; preparing a point of sale
        // then writes nothing.
        tiposLeidos.emplace(ServiciosComprobantes().GetTiposComprobantesArray, nullptr);
    }

    // Declared in the order of need: the store lies in the folder, and the hook, declared last, is
    // released first.
    QTemporaryDir dir;
    SettingsStore store { dir.filePath(QStringLiteral("settings.json")) };
    std::optional<platform::ScopedHook<bool(TArregloTiposComprobantes &)>> tiposLeidos;
};

// Key of a branch: suc(5, 1) gives the root followed by \Ent_5\Suc_1. The entity comes first here,
// but last in the functions under test.
QString suc(qint64 e, qint64 s)
{
    return kRaiz + QStringLiteral("\\Ent_%1\\Suc_%2").arg(e).arg(s);
}

// Key of a point of sale, which lies directly under the entity beside the branches: pv(0, 3) gives
// the root followed by \Ent_0\PtoVta_3.
QString pv(qint64 e, qint64 p)
{
    return kRaiz + QStringLiteral("\\Ent_%1\\PtoVta_%2").arg(e).arg(p);
}

class RegEntidad : public ::testing::Test
{
protected:
    Puesto puesto;
    // Has to follow the member it refers to, since members are initialised in the order of their
    // declaration.
    SettingsStore &store = puesto.store;
};

using FnGet = qint64 (*)(qint64, qint64);
using FnSet = void (*)(qint64, qint64, qint64);
// One branch value with its accessors, so that the same checks run over the whole table. Mind the
// order of arguments: the getter takes branch and entity, the setter branch, value and entity, and
// as they share one type the compiler would not notice a swap.
struct ValorSucursal
{
    const char *nombre;
    FnGet get;
    FnSet set;
};
const ValorSucursal kValoresSucursal[] = {
    { "DefaultIdPtoVta", GetRegDefaultIdPtoVta, SetRegDefaultIdPtoVta },
    { "DefaultIdPtoVtaFacturacionGral", GetRegDefaultIdPtoVtaFacturacionGral,
        SetRegDefaultIdPtoVtaFacturacionGral },
    { "DefaultIdPtoVtaFacturacionGralServicios", GetRegDefaultIdPtoVtaFacturacionGralServicios,
        SetRegDefaultIdPtoVtaFacturacionGralServicios },
    { "DefaultIdPtoVtaFacturacionFEx", GetRegDefaultIdPtoVtaFacturacionFEx,
        SetRegDefaultIdPtoVtaFacturacionFEx },
    { "DefaultIdPtoVtaRemitos", GetRegDefaultIdPtoVtaRemitos, SetRegDefaultIdPtoVtaRemitos },
    { "DefaultIdPtoVtaRecibosX", GetRegDefaultIdPtoVtaRecibosX, SetRegDefaultIdPtoVtaRecibosX },
    { "DefaultIdPtoVtaProyectos", GetRegDefaultIdPtoVtaProyectos, SetRegDefaultIdPtoVtaProyectos },
};

} // namespace

TEST_F(RegEntidad, BranchKeyValuesDefaultsAndSetters)
{
    // No key yet: every getter reads 0 and no setter creates it.
    for (const ValorSucursal &v : kValoresSucursal) {
        // 0 means that nothing is chosen, and differs from the default 1 that the same getters
        // return once the branch key exists.
        EXPECT_EQ(v.get(2, kEntidad), 0) << v.nombre;
        v.set(2, 9, kEntidad);
    }
    EXPECT_FALSE(store.keyExists(suc(kEntidad, 2)));

    // Creates the entity's key; the branch key below it comes from the next call.
    CrearRegEntidad(kEntidad);
    EXPECT_TRUE(store.keyExists(kRaiz + QStringLiteral("\\Ent_30712345678123")));
    InicializarRegSucursal(2, kEntidad);
    const QString clave = suc(kEntidad, 2);
    for (const ValorSucursal &v : kValoresSucursal) {
        EXPECT_EQ(store.valueKind(clave, v.nombre), Kind::DWord) << v.nombre;
        EXPECT_EQ(v.get(2, kEntidad), 1) << v.nombre;
    }
    // The values of a branch that have no row in the table of getters, with what preparation must
    // store for them.
    struct Escrito
    {
        const char *nombre;
        QVariant valor;
    };
    const Escrito escritos[] = { { "DefaultIdPtoVtaFacturacionFE", 1u },
        { "DefaultIdDepositoIN", 0u }, { "DefaultIdDepositoOUT", 0u },
        { "DefaultFormsPath", QStringLiteral("/opt/corvanta/") } };
    for (const Escrito &e : escritos)
        EXPECT_EQ(store.value(clave, e.nombre), e.valor) << e.nombre;
    // Seven values from the table and the four above make 11, so an extra or missing one shows up.
    EXPECT_EQ(store.valueNames(clave).size(), 11);

    // Each setter writes its own value; a second preparation keeps what was chosen.
    qint64 n = 20;
    // The values run from 21 to 27, all different, so a setter that wrote under another's name
    // would be caught when they are read back.
    for (const ValorSucursal &v : kValoresSucursal)
        v.set(2, ++n, kEntidad);
    InicializarRegSucursal(2, kEntidad);
    n = 20;
    for (const ValorSucursal &v : kValoresSucursal)
        EXPECT_EQ(v.get(2, kEntidad), ++n) << v.nombre;
    // Another branch and another entity are other keys.
    EXPECT_EQ(GetRegDefaultIdPtoVta(3, kEntidad), 0);
    // Neither of these keys was prepared, so both read 0 instead of the value chosen for branch 2.
    EXPECT_EQ(GetRegDefaultIdPtoVta(2, 7), 0);

    // A stored 0 stays 0 (nothing chosen); a value removed by hand reads as its default.
    SetRegDefaultIdPtoVtaRemitos(2, 0, kEntidad);
    // A stored 0 must not be mistaken for a missing value, which reads as 1 just below. The
    // database defaults depend on this difference, as 0 is what makes them fall back to a point of
    // sale.
    EXPECT_EQ(GetRegDefaultIdPtoVtaRemitos(2, kEntidad), 0);
    store.deleteValue(clave, QStringLiteral("DefaultIdPtoVtaRecibosX"));
    EXPECT_EQ(GetRegDefaultIdPtoVtaRecibosX(2, kEntidad), 1);
    // A value of the wrong kind is treated like a missing one: the text "x" gives the default 1,
    // not 0.
    store.setValue(clave, QStringLiteral("DefaultIdPtoVtaProyectos"), "x", Kind::String);
    EXPECT_EQ(GetRegDefaultIdPtoVtaProyectos(2, kEntidad), 1);
}

TEST_F(RegEntidad, DefaultFormsPathOfTheCurrentBranch)
{
    // Without the data module the current entity and branch are 0.
    ASSERT_EQ(DtMod, nullptr);
    EXPECT_EQ(GetDefaultFormsPath(), QString());
    // Has no effect while the branch key is missing; the same call is repeated once the key has
    // been prepared.
    SetDefaultFormsPath("/srv/formularios");
    EXPECT_FALSE(store.keyExists(suc(0, 0)));
    InicializarRegSucursal(0, 0);
    EXPECT_EQ(GetDefaultFormsPath(), "/opt/corvanta/");
    SetDefaultFormsPath("/srv/formularios");
    // The getter's result ends in a separator even if the path was set without one, so a file name
    // can be appended directly.
    EXPECT_EQ(GetDefaultFormsPath(), "/srv/formularios/");
    SetDefaultFormsPath("");
    EXPECT_EQ(GetDefaultFormsPath(), "/opt/corvanta/");
}

TEST_F(RegEntidad, PointOfSaleValues)
{
    // No key: empty values, nothing written.
    EXPECT_EQ(GetPrnTipoCmp(3, 12), 0);
    // Preview reads false without a key, although its default is true once the key exists.
    EXPECT_FALSE(GetPrnTipoCmpPrev(3, 12));
    EXPECT_FALSE(GetPrnTipoCmpPDF(3, 12));
    EXPECT_EQ(GetFormsPath(3), QString());
    EXPECT_EQ(GetCrtFE(3), QString());
    EXPECT_FALSE(GetTestFE(3));
    SetTestFE(3, true);
    SetFormsPath(3, "/x");
    SetPrnTipoCmp(3, 12, 4);
    EXPECT_FALSE(store.keyExists(pv(0, 3)));

    // Voucher types that cannot be read: nothing is prepared.
    puesto.sinTipos();
    // The point of sale comes first and the entity second, the reverse of pv(0, 3) used to check
    // the result.
    InicializarRegPtoVta(3, 0);
    EXPECT_FALSE(store.keyExists(pv(0, 3)));

    puesto.fijarTipos({ 12, 13, 200 });
    InicializarRegPtoVta(3, 0);
    const QString clave = pv(0, 3);
    // The folder of the forms is stored without a final separator and the PDF folder with one.
    // Both are returned as stored, so code that joins file names to them must allow for the
    // difference.
    EXPECT_EQ(store.value(clave, "FormsPath"), "/opt/corvanta");
    EXPECT_EQ(store.value(clave, "CrtFE"), "/opt/corvanta/CertificadoFE.crt");
    EXPECT_EQ(store.value(clave, "PDFPath"), "/opt/corvanta/");
    EXPECT_EQ(store.value(clave, "TestFE"), 0u);
    for (int tipo : { 12, 13, 200 }) {
        EXPECT_EQ(store.value(clave, QStringLiteral("PrnTipoCmp_%1").arg(tipo)), 0u);
        EXPECT_EQ(store.value(clave, QStringLiteral("PrnTipoCmpPrev_%1").arg(tipo)), 1u);
        EXPECT_EQ(store.value(clave, QStringLiteral("PrnTipoCmpPDF_%1").arg(tipo)), 0u);
    }
    // Four fixed values plus three for each of the three voucher types make 13. The unused zero
    // places of the type array must add none.
    EXPECT_EQ(store.valueNames(clave).size(), 4 + 3 * 3);
    EXPECT_TRUE(GetPrnTipoCmpPrev(3, 13));

    // A type added after the last start gets its values at the first read.
    EXPECT_EQ(GetPrnTipoCmp(3, 99), 0);
    // The read supplies the default and also stores it, as the raw values checked below show. This
    // needs an existing key: at the top of the test the same kind of read wrote nothing.
    EXPECT_TRUE(GetPrnTipoCmpPrev(3, 99));
    EXPECT_FALSE(GetPrnTipoCmpPDF(3, 99));
    EXPECT_EQ(store.value(clave, "PrnTipoCmp_99"), 0u);
    EXPECT_EQ(store.value(clave, "PrnTipoCmpPrev_99"), 1u);
    EXPECT_EQ(store.value(clave, "PrnTipoCmpPDF_99"), 0u);

    SetPrnTipoCmp(3, 12, 4);
    SetPrnTipoCmpPrev(3, 12, false);
    SetPrnTipoCmpPDF(3, 12, true);
    EXPECT_EQ(GetPrnTipoCmp(3, 12), 4);
    EXPECT_FALSE(GetPrnTipoCmpPrev(3, 12));
    EXPECT_TRUE(GetPrnTipoCmpPDF(3, 12));

    // Folders come back as written; an empty one is the program's folder with a separator.
    SetFormsPath(3, "/srv/formularios");
    EXPECT_EQ(GetFormsPath(3), "/srv/formularios");
    SetPDFPath(3, "");
    EXPECT_EQ(GetPDFPath(3), "/opt/corvanta/");
    SetCrtFE(3, "/etc/corvanta/pv3.crt");
    EXPECT_EQ(GetCrtFE(3), "/etc/corvanta/pv3.crt");
    SetTestFE(3, true);
    EXPECT_TRUE(GetTestFE(3));
    // A missing flag reads as false, so the point of sale leaves test mode when the value is
    // removed.
    store.deleteValue(clave, "TestFE");
    EXPECT_FALSE(GetTestFE(3));

    // A second preparation keeps every choice.
    InicializarRegPtoVta(3, 0);
    // Preparation fills in what is missing and leaves the rest alone, which lets it run at each
    // start.
    EXPECT_EQ(GetPrnTipoCmp(3, 12), 4);
    EXPECT_EQ(GetFormsPath(3), "/srv/formularios");
    EXPECT_FALSE(GetTestFE(3));
}

TEST_F(RegEntidad, ZoomOfVoucherPreviews)
{
    const QString nombre = QStringLiteral("ZoomReportsComprobantes");
    // The first read finds the root key but no value, so it returns 100 and stores it.
    EXPECT_EQ(GetZoomReportsComprobantes(), 100);
    EXPECT_EQ(store.value(kRaiz, nombre), 100u);
    store.setValue(kRaiz, nombre, 80u, Kind::DWord);
    EXPECT_EQ(GetZoomReportsComprobantes(), 80);
    store.setValue(kRaiz, nombre, 300u, Kind::DWord);
    // Values above 255 are capped. Keeping the low byte, as the printer slots do, would turn 300
    // into 44.
    EXPECT_EQ(GetZoomReportsComprobantes(), 255);
    store.deleteKey(kRaiz);
    // Without the root key the result is 0, not 100, and the read does not bring the key back.
    EXPECT_EQ(GetZoomReportsComprobantes(), 0);
    EXPECT_FALSE(store.keyExists(kRaiz));
}

TEST_F(RegEntidad, OldPointOfSaleKeysMoveToTheEntity)
{
    // Current entity and branch are 0 without the data module.
    const QString vieja4 = suc(0, 0) + QStringLiteral("\\PtoVta_4");
    const QString vieja5 = suc(0, 0) + QStringLiteral("\\PtoVta_5");
    store.setValue(vieja4, "FormsPath", "/viejo", Kind::String);
    store.setValue(vieja4, "PrnTipoCmp_12", 3u, Kind::DWord);
    // A subkey with binary data checks that the move carries the whole tree and not just the
    // values at its top.
    store.setValue(vieja4 + "\\Extra", "Nota", QByteArray("\x01\x02", 2), Kind::Binary);
    store.setValue(vieja5, "FormsPath", "/viejo5", Kind::String);
    // Point of sale 5 already has a key under the entity, which makes it the conflict case.
    store.setValue(pv(0, 5), "FormsPath", "/nuevo5", Kind::String);

    MoverRegPtosVtaAEntidad();
    // The old key is gone after the move, so a second run finds nothing to do for point of sale 4.
    EXPECT_FALSE(store.keyExists(vieja4));
    EXPECT_EQ(store.value(pv(0, 4), "FormsPath"), "/viejo");
    // The kind must survive the move, since the getters fall back to defaults when a value has an
    // unexpected kind.
    EXPECT_EQ(store.valueKind(pv(0, 4), "PrnTipoCmp_12"), Kind::DWord);
    EXPECT_EQ(store.value(pv(0, 4), "PrnTipoCmp_12"), 3u);
    EXPECT_EQ(store.value(pv(0, 4) + "\\Extra", "Nota"), QByteArray("\x01\x02", 2));
    // Both present: both stay as they are.
    EXPECT_EQ(store.value(vieja5, "FormsPath"), "/viejo5");
    EXPECT_EQ(store.value(pv(0, 5), "FormsPath"), "/nuevo5");
}

TEST_F(RegEntidad, EarlierRootReplacesTheCurrentTree)
{
    const QString anterior = SettingsStore::normalizePath(RaizRegistroAnterior());
    // Guards the test itself: were both roots the same key, the checks below would mean nothing.
    // Case is ignored because registry key names do not distinguish it.
    ASSERT_NE(anterior.compare(kRaiz, Qt::CaseInsensitive), 0);

    // No earlier root: nothing changes.
    store.setValue(pv(kEntidad, 1), "FormsPath", "/nuevo", Kind::String);
    MigrarRaizRegistro();
    EXPECT_EQ(store.value(pv(kEntidad, 1), "FormsPath"), "/nuevo");

    store.setValue(anterior, "DefServer", "viejo", Kind::String);
    store.setValue(anterior + "\\Ent_5\\Suc_1", "DefaultIdPtoVta", 2u, Kind::DWord);
    MigrarRaizRegistro();
    EXPECT_FALSE(store.keyExists(anterior));
    EXPECT_FALSE(store.keyExists(pv(kEntidad, 1))); // values set since are gone too
    // The printer slots were written when the fixture created TKZWinReg. Their absence shows that
    // the old tree replaces the current one and is not merged into it.
    EXPECT_FALSE(store.valueExists(kRaiz, "PrnIndex1"));
    EXPECT_EQ(store.value(kRaiz, "DefServer"), "viejo");
    EXPECT_EQ(store.value(suc(5, 1), "DefaultIdPtoVta"), 2u);
}

TEST_F(RegEntidad, ExportOfAnEntitySubTree)
{
    // No file name counts as success, not as an error, and raises no failure even though the
    // entity has no key yet.
    EXPECT_TRUE(ExportarRegEntidad(QString(), kEntidad));
    InicializarRegSucursal(1, kEntidad);
    // The stored text is C:\certs\"pv".crt, chosen because both its backslashes and its quotes
    // have to be escaped in the exported file.
    store.setValue(pv(kEntidad, 2), "CrtFE", "C:\\certs\\\"pv\".crt", Kind::String);
    store.setValue(pv(kEntidad, 2), "Datos", QByteArray("\x0A\xFF", 2), Kind::Binary);
    // Belongs to entity 7 and must not appear in the export.
    store.setValue(suc(7, 1), "DefaultIdPtoVta", 1u, Kind::DWord);

    const QString archivo = puesto.dir.filePath("Configuración del puesto.reg");
    ASSERT_TRUE(ExportarRegEntidad(archivo, kEntidad));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // FF FE is the byte order mark of little-endian UTF-16, the encoding of registry files of
    // version 5.00.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    // Skips the two bytes of the mark and halves the rest, as a UTF-16 unit takes two bytes. The
    // units are read in the machine's own byte order, so this expects a little-endian one.
    const QString texto = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QString ent = QStringLiteral("[HKEY_CURRENT_USER\\Software\\Brindlecast\\Corvanta\\Ent_"
                                       "30712345678123");
    EXPECT_TRUE(texto.startsWith("Windows Registry Editor Version 5.00\r\n\r\n" + ent + "]\r\n"))
        << t(texto);
    // In the file each backslash is doubled and each quote gets one in front, giving
    // C:\\certs\\\"pv\".crt; the source line doubles them once more for C++. Binary data becomes
    // lower-case hex pairs separated by commas.
    EXPECT_TRUE(texto.contains(ent
        + "\\PtoVta_2]\r\n\"CrtFE\"=\"C:\\\\certs\\\\\\\"pv\\\".crt\"\r\n"
          "\"Datos\"=hex:0a,ff\r\n"))
        << t(texto);
    EXPECT_TRUE(texto.contains(ent + "\\Suc_1]\r\n")) << t(texto);
    // Integers are written as eight hex digits.
    EXPECT_TRUE(texto.contains("\"DefaultIdPtoVta\"=dword:00000001\r\n"));
    EXPECT_TRUE(texto.contains("\"DefaultFormsPath\"=\"/opt/corvanta/\"\r\n"));
    EXPECT_FALSE(texto.contains("Ent_7"));

    // A file that cannot be written is reported, and an earlier export stays whole.
    MsjGuion guion;
    // The folder no/existe does not exist, so the file cannot be created.
    EXPECT_FALSE(ExportarRegEntidad(puesto.dir.filePath("no/existe/x.reg"), kEntidad));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    // Just the start of the message is compared, because the path that follows changes with the
    // temporary folder.
    EXPECT_TRUE(guion.ultimo().texto.startsWith(
        QString::fromUtf8("No se pudo exportar la configuración del puesto al archivo ")));
}

// ---- With the company database ----------------------------------------------------------------

namespace {

// Adds a company database with two entities and the data module placed on one of them, so that
// settings and database rows can be tested together.
class RegEntidadDB : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A fatal failure inside the base class leaves only that function, so it must be checked
        // here before the database is used.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES "
             "(30712345678123, '30712345678', 'Grande SA'), (7, '20222222223', 'Siete SRL')");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES "
             "(2, 30712345678123, 'Central'), (3, 7, 'Norte')");
        // Entity 30712345678123 gets point 1 deleted (22), point 4 annulled (3) and points 6 and 8
        // active (20). Point 2 belongs to the other entity and must never be picked.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES "
             "(1, 30712345678123, '0001', 22), (4, 30712345678123, '0004', 3), "
             "(6, 30712345678123, '0006', 20), (8, 30712345678123, '0008', 20), "
             "(2, 7, '0002', 20)");
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
        // The entity is selected before the branch, as branch 2 belongs to it. The defaults under
        // test take no arguments and rely on this current position.
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(2));
    }
    void TearDown() override
    {
        // The data module is connected to the test database, so it is released before the base
        // class cleans up.
        LiberarDtMod();
        CompanyDatabaseTest::TearDown();
    }
    // Returns the single number a count query gives, or -1 if the query fails, a value no real
    // count can equal.
    int contar(const QString &sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

    Puesto puesto;
    SettingsStore &store = puesto.store;
};

using FnDefault = qint64 (*)();
// Pairs a default, which takes entity and branch from the data module, with the setter of the
// registry value it consults first.
struct Defecto
{
    FnDefault get;
    FnSet set;
};
const Defecto kDefectos[] = {
    { GetDefaultIdPtoVta, SetRegDefaultIdPtoVta },
    { GetDefaultIdPtoVtaFacturacion, SetRegDefaultIdPtoVtaFacturacionGral },
    { GetDefaultIdPtoVtaFacturacionServicios, SetRegDefaultIdPtoVtaFacturacionGralServicios },
    { GetDefaultIdPtoVtaFEx, SetRegDefaultIdPtoVtaFacturacionFEx },
    { GetDefaultIdPtoVtaRemitos, SetRegDefaultIdPtoVtaRemitos },
    { GetDefaultIdPtoVtaRecibosX, SetRegDefaultIdPtoVtaRecibosX },
    { GetDefaultIdPtoVtaProyectos, SetRegDefaultIdPtoVtaProyectos },
};

} // namespace

TEST_F(RegEntidadDB, DefaultsFallBackToTheFirstActivePointOfSale)
{
    for (size_t i = 0; i < std::size(kDefectos); ++i) {
        SCOPED_TRACE(i);
        const Defecto &d = kDefectos[i];
        // No branch key: the entity's lowest point of sale neither annulled (4) nor deleted (1).
        store.deleteKey(suc(kEntidad, 2));
        // Points 1 and 4 are passed over for their state, and 6 is lower than 8.
        EXPECT_EQ(d.get(), 6);
        // The registry default 1 holds even though point of sale 1 is deleted: only 0 falls back.
        InicializarRegSucursal(2, kEntidad);
        EXPECT_EQ(d.get(), 1);
        d.set(2, 8, kEntidad);
        EXPECT_EQ(d.get(), 8);
        // Storing 0 withdraws the choice of 8, and the search in the database gives 6 again.
        d.set(2, 0, kEntidad);
        EXPECT_EQ(d.get(), 6);
    }
    // An entity without live points of sale has no default.
    store.deleteKey(suc(kEntidad, 2));
    // Marks the points of sale of both entities as deleted, so the search finds no row and the
    // result is 0.
    exec("UPDATE PuntosDeVentas SET Estado = 22");
    EXPECT_EQ(GetDefaultIdPtoVta(), 0);
}

TEST_F(RegEntidadDB, StartUpPreparation)
{
    // An older key under the branch moves first.
    store.setValue(suc(kEntidad, 2) + "\\PtoVta_6", "FormsPath", "/viejo", Kind::String);
    // Moving has to come before preparing. Preparation would create the entity's key for point 6,
    // and the move leaves an existing key alone, so the old folder would stay behind under the
    // branch.
    InicializarRegistroPtosVta();

    EXPECT_FALSE(store.keyExists(suc(kEntidad, 2) + "\\PtoVta_6"));
    // Point 6 keeps the folder it brought along, while point 8, which had no key, gets the
    // default.
    EXPECT_EQ(store.value(pv(kEntidad, 6), "FormsPath"), "/viejo");
    EXPECT_EQ(store.value(pv(kEntidad, 8), "FormsPath"), "/opt/corvanta");
    EXPECT_TRUE(store.valueExists(pv(kEntidad, 8), "PrnTipoCmpPDF_12"));
    EXPECT_EQ(store.value(suc(kEntidad, 2), "DefaultIdPtoVta"), 1u);
    // Live points of sale of the current entity: annulled ones too, deleted and others' not.
    for (int p : { 4, 6, 8 })
        EXPECT_TRUE(store.keyExists(pv(kEntidad, p))) << p;
    EXPECT_FALSE(store.keyExists(pv(kEntidad, 1)));
    EXPECT_FALSE(store.keyExists(pv(7, 2)));
    const int tipos = contar("SELECT COUNT(*) FROM TiposComprobantes");
    // Start-up also works on the database: point 8 has one numbering row for each voucher type in
    // the table. This count comes from the database, not from the three codes of the hook.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 8"), tipos);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta IN (1, 2)"), 0);

    // The row filter's point of sale is now the workstation's default.
    SetRegDefaultIdPtoVta(2, 8, kEntidad);
    // The filter asks for the default when it is built, so the 8 stored just before appears in the
    // condition.
    EXPECT_EQ(ArmaFiltroSistema(0x04), "(Id_PtoVta = 8)");

    // Without live points of sale the caller is told (the main window then offers the form).
    exec("UPDATE PuntosDeVentas SET Estado = 22");
    MsjGuion guion;
    // The result false is the whole signal: no message is shown, and the decision is left to the
    // caller.
    EXPECT_FALSE(InicializarRegistroPtosVta());
    EXPECT_TRUE(guion.pedidos().empty());
}
