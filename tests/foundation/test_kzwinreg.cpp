/*
 * Checks TKZWinReg over a SettingsStore kept in a temporary folder. Values go in through typed
 * setters or straight into the store, and are read back both ways, since what is stored can differ
 * from what a getter returns: server and port are held scrambled. Creating the object already
 * writes to the store, so a second object on the same store plays a later start of the program.
 * The server dialog and the program path are set through free functions and outlast the object, so
 * they are cleared after use. The last test shows how failures surface: empty results, a message
 * or an exception.
 */
#include "foundation/kzwinreg.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::SettingsStore;
using Kind = SettingsStore::Kind;

namespace {

// Has no trailing separator because it is passed to the store as a key path; LocalRegKeyStr holds
// the same path with one.
const QString kRaiz = QStringLiteral("Software\\Brindlecast\\Corvanta");

// The folder must be declared before the store: the store's file path is built from it, and
// members are destroyed in reverse order, so the folder is removed last. TearDown drops the dialog
// callback because a test's lambda may hold references to its local variables, which are gone by
// then.
class WinReg : public ::testing::Test
{
protected:
    void TearDown() override { FijarPedirServidorPuerto({}); }
    QTemporaryDir dir;
    SettingsStore store { dir.filePath(QStringLiteral("settings.json")) };
};

} // namespace

TEST_F(WinReg, FirstStartWritesTheNinePrinterSlotsOnly)
{
    TKZWinReg reg(store);
    EXPECT_EQ(reg.LocalRegKeyStr, QStringLiteral("Software\\Brindlecast\\Corvanta\\"));
    EXPECT_TRUE(store.keyExists(kRaiz));
    QStringList esperados;
    for (int n = 1; n <= 9; ++n) {
        const QString nombre = QStringLiteral("PrnIndex%1").arg(n);
        esperados << nombre;
        EXPECT_EQ(store.valueKind(kRaiz, nombre), Kind::DWord);
        EXPECT_EQ(store.value(kRaiz, nombre).toInt(), 0);
    }
    // Compares the whole list of names before any getter runs, because some getters create the
    // value they read.
    EXPECT_EQ(store.valueNames(kRaiz), esperados); // no PrnCopies, no LstConection, no DefServer
    for (quint8 n = 1; n <= 9; ++n) {
        // No copies value is stored yet, so this 1 is the getter's own default, while the index 0
        // below was really written at start.
        EXPECT_EQ(reg.WRegGetPrinterCopies(n), 1);
        EXPECT_EQ(reg.WRegGetPrinterIndex(n), 0);
    }
    EXPECT_EQ(reg.WRegGetLstConection(), QString());
    // Reading the last connection leaves no trace, unlike DefServer and DefPort, which their first
    // read creates.
    EXPECT_FALSE(store.valueExists(kRaiz, QStringLiteral("LstConection")));

    // A later start keeps what the slots hold.
    reg.WRegSetPrinterIndex(3, 7);
    reg.WRegSetPrinterCopies(3, 2);
    // The constructor runs its preparation again over filled slots. Slot 3 must still hold 7, not
    // the 0 that a first start writes.
    TKZWinReg otra(store);
    EXPECT_EQ(otra.WRegGetPrinterIndex(3), 7);
    EXPECT_EQ(otra.WRegGetPrinterCopies(3), 2);
    EXPECT_EQ(otra.WRegGetPrinterCopies(4), 1);
    // Only the low byte of a stored integer counts.
    store.setValue(kRaiz, QStringLiteral("PrnIndex5"), 0x1FF, Kind::DWord);
    // 0x1FF is 511, more than a byte can hold, and reads back as 255.
    EXPECT_EQ(otra.WRegGetPrinterIndex(5), 0xFF);
}

TEST_F(WinReg, DefaultServerAndPort)
{
    TKZWinReg reg(store);
    // First read of a new key: created empty, read empty.
    EXPECT_EQ(reg.WRegGetDefServer(), QString());
    EXPECT_EQ(store.valueKind(kRaiz, QStringLiteral("DefServer")), Kind::String);
    EXPECT_EQ(store.value(kRaiz, QStringLiteral("DefServer")).toString(), QString());
    // The order of the two port reads matters: the first finds no value, creates it and returns an
    // empty text; the second finds the stored value and takes the path that yields "0".
    EXPECT_EQ(reg.WRegGetDefPort(), QString());
    EXPECT_TRUE(store.valueExists(kRaiz, QStringLiteral("DefPort")));
    // A stored port that unscrambles to nothing reads "0".
    EXPECT_EQ(reg.WRegGetDefPort(), QStringLiteral("0"));

    reg.WRegSetDefServer(QStringLiteral("srv.local"));
    reg.WRegSetDefPort(3307);
    // The raw value is compared with a fresh scrambling of the same text, which works because
    // equal texts scramble to equal results.
    EXPECT_EQ(store.value(kRaiz, QStringLiteral("DefServer")).toString(),
        EncriptarTexto(QStringLiteral("srv.local")));
    EXPECT_EQ(store.value(kRaiz, QStringLiteral("DefPort")).toString(),
        EncriptarTexto(QStringLiteral("3307")));
    EXPECT_EQ(reg.WRegGetDefServer(), QStringLiteral("srv.local"));
    EXPECT_EQ(reg.WRegGetDefPort(), QStringLiteral("3307"));

    reg.WRegSetLstConection(QStringLiteral("Oficina"));
    reg.WRegSetLstUsuario(QStringLiteral("ana"));
    // A new object for each read proves that the value went to the store and was not just
    // remembered by the object that set it.
    EXPECT_EQ(TKZWinReg(store).WRegGetLstConection(), QStringLiteral("Oficina"));
    EXPECT_EQ(TKZWinReg(store).WRegGetLstUsuario(), QStringLiteral("ana"));
}

TEST_F(WinReg, VerificaDefServerPortAsksOnlyWhenUnset)
{
    TKZWinReg reg(store);
    // Records messages and terminations. Ending the program reaches the test as a MsjTerminacion
    // exception, so the test can go on afterwards.
    MsjGuion guion;
    int pedidos = 0;
    FijarPedirServidorPuerto([&] {
        ++pedidos;
        return true;
    });
    // The dialog's answer alone decides the result: it returns true here without storing anything,
    // and the check still passes.
    EXPECT_TRUE(reg.VerificaDefServerPort()); // nothing stored
    EXPECT_EQ(pedidos, 1);

    reg.WRegSetDefServer(QStringLiteral("srv"));
    // Written straight to the store because the setter takes a number and could not store a
    // scrambled empty text. With the server set, the port alone causes the question.
    store.setValue(kRaiz, QStringLiteral("DefPort"), EncriptarTexto(QString()), Kind::String);
    EXPECT_TRUE(reg.VerificaDefServerPort()); // port "0"
    EXPECT_EQ(pedidos, 2);

    // With both values usable the dialog is not called, so the count stays at 2.
    reg.WRegSetDefPort(3306);
    EXPECT_TRUE(reg.VerificaDefServerPort());
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(guion.terminaciones(), 0);

    // The user gives up: the program ends without a message.
    reg.WRegSetDefServer(QString());
    FijarPedirServidorPuerto([] { return false; });
    EXPECT_THROW(reg.VerificaDefServerPort(), MsjTerminacion);
    EXPECT_EQ(guion.terminaciones(), 1);
    EXPECT_TRUE(guion.pedidos().empty());

    // Without a dialog registered the answer is "cancelled".
    FijarPedirServidorPuerto({});
    EXPECT_THROW(reg.VerificaDefServerPort(), MsjTerminacion);
}

TEST_F(WinReg, RegistryDataByRootAndKind)
{
    TKZWinReg reg(store);
    // A trailing separator is dropped, so a path written with or without it names the same key.
    EXPECT_EQ(RutaRegistro(TRaizRegistro::CurrentUser, QStringLiteral("Software\\X\\")),
        QStringLiteral("Software\\X"));
    // Of the three roots, the current user's paths get no prefix, while the other two are mapped
    // to a prefix of their own inside the one store.
    EXPECT_EQ(RutaRegistro(TRaizRegistro::ClassesRoot, QStringLiteral("CLSID\\{1}")),
        QStringLiteral("Software\\Classes\\CLSID\\{1}"));
    EXPECT_EQ(RutaRegistro(TRaizRegistro::LocalMachine, QStringLiteral("Software")),
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software"));

    const auto cu = TRaizRegistro::CurrentUser;
    const QString k = QStringLiteral("Software\\Brindlecast\\Corvanta\\Ent_1");
    reg.SetRegistryData(cu, k, QStringLiteral("texto"), RegTipoTexto, QStringLiteral("A"));
    reg.SetRegistryData(cu, k, QStringLiteral("%X%"), RegTipoTextoExpandible, QStringLiteral("B"));
    reg.SetRegistryData(cu, k, 42, RegTipoEntero, QStringLiteral("C"));
    // Text stored as binary takes one byte per character here: "añ" becomes 61 F1, where UTF-8
    // would give three bytes, 61 C3 B1.
    reg.SetRegistryData(cu, k, QStringLiteral("añ"), RegTipoBinario, QStringLiteral("D"));
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    reg.SetRegistryData(cu, k, QByteArray("\x00\x01", 2), RegTipoBinario, QStringLiteral("E"));
    EXPECT_EQ(reg.GetRegistryData(cu, k, QStringLiteral("A")).toString(), QStringLiteral("texto"));
    EXPECT_EQ(reg.GetRegistryData(cu, k, QStringLiteral("B")).toString(), QStringLiteral("%X%"));
    EXPECT_EQ(reg.GetRegistryData(cu, k, QStringLiteral("C")).toInt(), 42);
    EXPECT_EQ(reg.GetRegistryData(cu, k, QStringLiteral("D")).toByteArray(), QByteArray("a\xF1"));
    EXPECT_EQ(
        reg.GetRegistryData(cu, k, QStringLiteral("E")).toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(store.valueKind(k, QStringLiteral("B")), Kind::ExpandString);

    // Kind 0 keeps the value's kind.
    reg.SetRegistryData(cu, k, QStringLiteral("7"), RegTipoExistente, QStringLiteral("C"));
    // The text "7" is converted to fit the integer already stored under C, instead of turning the
    // value into a text.
    EXPECT_EQ(store.valueKind(k, QStringLiteral("C")), Kind::DWord);
    EXPECT_EQ(reg.GetRegistryData(cu, k, QStringLiteral("C")).toInt(), 7);

    // Roots are apart: the same path under another root is another key.
    reg.SetRegistryData(TRaizRegistro::ClassesRoot, QStringLiteral("Tributel.wsaa"),
        QStringLiteral("x"), RegTipoTexto, QString());
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\Classes\\Tributel.wsaa")));
    // The value A exists under the current user, but the local machine's prefix leads to a
    // different path, so the key is not found.
    EXPECT_THROW(
        reg.GetRegistryData(TRaizRegistro::LocalMachine, k, QStringLiteral("A")), EKzError);

    struct Falla
    {
        const char *que;
        std::function<void()> hacer;
    };
    // The four cases that name a value Z aim at one that does not exist, so the check after the
    // loop can tell that no failed call left it behind.
    const Falla fallas[] = {
        { "missing key",
            [&] {
                reg.GetRegistryData(cu, QStringLiteral("Software\\Nada"), QStringLiteral("A"));
            } },
        { "missing value", [&] { reg.GetRegistryData(cu, k, QStringLiteral("Z")); } },
        { "kind 0 of a missing value",
            [&] { reg.SetRegistryData(cu, k, 1, RegTipoExistente, QStringLiteral("Z")); } },
        { "unknown kind", [&] { reg.SetRegistryData(cu, k, 1, 9, QStringLiteral("Z")); } },
        { "not an integer",
            [&] {
                reg.SetRegistryData(
                    cu, k, QStringLiteral("abc"), RegTipoEntero, QStringLiteral("Z"));
            } },
    };
    // Caught by hand instead of with EXPECT_THROW because the error's message is examined too.
    for (const Falla &f : fallas) {
        try {
            f.hacer();
            ADD_FAILURE() << f.que << ": no error";
        } catch (const EKzError &e) {
            EXPECT_FALSE(e.mensaje().isEmpty()) << f.que;
        }
    }
    EXPECT_FALSE(store.valueExists(k, QStringLiteral("Z")));
}

TEST_F(WinReg, StartUpEntry)
{
    TKZWinReg reg(store);
    // The folder name contains a space, which is why the stored command needs quotes around the
    // program before the /AUTO argument.
    FijarRutaPrograma(QStringLiteral("/opt/Mi Sistema/corvanta"));
    const QString run = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    reg.WRegSetAutoEnInicioWin(true);
    ASSERT_EQ(store.valueNames(run).size(), 1);
    // The entry's name is taken from the store, so the test does not depend on how it is chosen.
    const QString nombre = store.valueNames(run).first();
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_EQ(
        store.value(run, nombre).toString(), QStringLiteral("\"/opt/Mi Sistema/corvanta\" /AUTO"));
    reg.WRegSetAutoEnInicioWin(false);
    EXPECT_TRUE(store.valueExists(run, nombre)); // the entry stays, empty
    EXPECT_EQ(store.value(run, nombre).toString(), QString());
    FijarRutaPrograma(QString());
}

TEST_F(WinReg, AStoreThatCannotBeWrittenGivesTheMissingValues)
{
    // An ordinary file takes the place of the folder the store would need, so settings.json cannot
    // be created below it whatever rights the user has.
    QFile bloqueo(dir.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    SettingsStore roto(dir.filePath(QStringLiteral("archivo/settings.json")));
    TKZWinReg reg(roto);
    EXPECT_EQ(reg.WRegGetPrinterIndex(1), 0);
    // Differs from the 1 of a readable key without a stored value: here the default is not
    // reached.
    EXPECT_EQ(reg.WRegGetPrinterCopies(1), 0); // the key cannot be opened
    EXPECT_EQ(reg.WRegGetDefServer(), QString());
    // Three ways of failing follow: this setter stays silent, the start-up entry shows a message,
    // and SetRegistryData throws.
    EXPECT_NO_THROW(reg.WRegSetLstUsuario(QStringLiteral("x")));
    EXPECT_EQ(reg.WRegGetLstUsuario(), QString());

    MsjGuion guion;
    reg.WRegSetAutoEnInicioWin(true);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("Error Grave #78. Comuniquese con el Servicio Técnico."));
    EXPECT_THROW(reg.SetRegistryData(TRaizRegistro::CurrentUser, QStringLiteral("K"), 1,
                     RegTipoEntero, QStringLiteral("V")),
        EKzError);
}
