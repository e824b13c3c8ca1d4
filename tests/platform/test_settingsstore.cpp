/*
 * Exercises a registry-like store of keys and typed values kept in one JSON file. Keys are
 * backslash-separated paths compared without regard to case, and values live under a key with a
 * name and a kind. Several instances, or several processes, may work on the same file: the tests
 * write through one and read through another to show that changes reach the disk, that cached
 * copies are refreshed and that no write is lost. Batches delay the saving until the outermost one
 * ends.
 */
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <sys/wait.h>
#include <unistd.h>

using platform::SettingsStore;
using Kind = SettingsStore::Kind;

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own empty folder, removed when
// the test ends.
class SettingsStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Only names the file; it does not exist until a store writes it or a test creates it by hand.
    QString file() const { return dir.filePath(QStringLiteral("settings.json")); }
};

} // namespace

TEST_F(SettingsStoreTest, KeysAreCaseInsensitiveAndKeepTheirFirstSpelling)
{
    SettingsStore s(file());
    EXPECT_TRUE(s.keyExists(QString())); // the root always exists
    EXPECT_FALSE(s.keyExists(QStringLiteral("Software")));
    // The trailing separator adds no empty segment. Creating the deep path creates its ancestors
    // too, as the next check shows.
    ASSERT_TRUE(s.createKey(QStringLiteral("Software\\Brindlecast\\Corvanta\\")));
    EXPECT_TRUE(s.keyExists(QStringLiteral("software\\BRINDLECAST")));
    // Leading and doubled separators are ignored, so this is the same three-segment path.
    EXPECT_TRUE(s.keyExists(QStringLiteral("\\Software\\\\brindlecast\\corvanta")));

    // A later spelling of an existing segment does not rename it.
    ASSERT_TRUE(s.createKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows")));
    EXPECT_EQ(s.subKeys(QString()), QStringList { QStringLiteral("Software") });
    // Only direct children are listed, in their stored spelling, although the parent is asked for
    // in another case.
    EXPECT_EQ(s.subKeys(QStringLiteral("software")),
        (QStringList { QStringLiteral("Brindlecast"), QStringLiteral("Microsoft") }));
    EXPECT_TRUE(s.subKeys(QStringLiteral("Software\\Brindlecast\\Corvanta")).isEmpty());

    // Deleting a key takes its sub-keys and values with it, and nothing beside it.
    s.createKey(QStringLiteral("Software\\Brindlecast\\Corvanta\\Ent_1\\Suc_2"));
    s.setValue(QStringLiteral("Software\\Brindlecast\\Corvanta\\Ent_1"), QStringLiteral("X"), 1,
        Kind::DWord);
    EXPECT_TRUE(s.deleteKey(QStringLiteral("software\\brindlecast\\CORVANTA\\ent_1")));
    EXPECT_FALSE(s.keyExists(QStringLiteral("Software\\Brindlecast\\Corvanta\\Ent_1\\Suc_2")));
    EXPECT_FALSE(s.valueExists(
        QStringLiteral("Software\\Brindlecast\\Corvanta\\Ent_1"), QStringLiteral("X")));
    // The parent outlives its deleted child.
    EXPECT_TRUE(s.keyExists(QStringLiteral("Software\\Brindlecast\\Corvanta")));
    EXPECT_FALSE(s.deleteKey(QStringLiteral("Software\\Nada")));
    EXPECT_FALSE(s.deleteKey(QString())); // the root cannot go
}

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAcrossInstances)
{
    const QString k = QStringLiteral("Software\\Brindlecast\\Corvanta");
    // The length is explicit because the data begins with a zero byte, which would end a C string
    // at once. The zero and the bytes that are not valid UTF-8 check that binary data survives the
    // text format of the file.
    const QByteArray bin("\x00\x01\xFF\x80 z", 6);
    {
        SettingsStore s(file());
        ASSERT_TRUE(
            s.setValue(k, QStringLiteral("DefServer"), QStringLiteral("Ñandú €"), Kind::String));
        ASSERT_TRUE(
            s.setValue(k, QStringLiteral("Path"), QStringLiteral("%HOME%\\x"), Kind::ExpandString));
        ASSERT_TRUE(s.setValue(k, QStringLiteral("PrnIndex1"), 7, Kind::DWord));
        // A DWord is 32 bits unsigned, so -1 is accepted and reads back as 0xFFFFFFFF.
        ASSERT_TRUE(s.setValue(k, QStringLiteral("Neg"), -1, Kind::DWord));
        // Text that holds a number is converted: "42" reads back as 42, while "abc" below is
        // refused.
        ASSERT_TRUE(s.setValue(k, QStringLiteral("Texto"), QStringLiteral("42"), Kind::DWord));
        ASSERT_TRUE(s.setValue(k, QStringLiteral("Bin"), bin, Kind::Binary));
        // An empty name is valid and denotes the key's unnamed value.
        ASSERT_TRUE(s.setValue(k, QString(), QStringLiteral("por defecto"), Kind::String));
        // Values that do not fit their kind are refused and leave nothing behind.
        EXPECT_FALSE(s.setValue(k, QStringLiteral("Malo"), QStringLiteral("abc"), Kind::DWord));
        // 1 << 33 is 8589934592, beyond the 32 bits of a DWord; it must be refused, not truncated
        // to 0.
        EXPECT_FALSE(s.setValue(k, QStringLiteral("Grande"), qlonglong(1) << 33, Kind::DWord));
        EXPECT_FALSE(s.setValue(k, QStringLiteral("Nada"), 1, Kind::None));
        EXPECT_FALSE(s.valueExists(k, QStringLiteral("Malo")));
    }
    SettingsStore s(file()); // a fresh instance reads what the first one wrote
    EXPECT_EQ(s.valueKind(k, QStringLiteral("defserver")), Kind::String);
    EXPECT_EQ(s.value(k, QStringLiteral("DEFSERVER")).toString(), QStringLiteral("Ñandú €"));
    EXPECT_EQ(s.valueKind(k, QStringLiteral("Path")), Kind::ExpandString);
    EXPECT_EQ(s.valueKind(k, QStringLiteral("PrnIndex1")), Kind::DWord);
    EXPECT_EQ(s.value(k, QStringLiteral("PrnIndex1")).toUInt(), 7u);
    EXPECT_EQ(s.value(k, QStringLiteral("Neg")).toUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(s.value(k, QStringLiteral("Texto")).toUInt(), 42u);
    EXPECT_EQ(s.value(k, QStringLiteral("Bin")).toByteArray(), bin);
    EXPECT_EQ(s.value(k, QString()).toString(), QStringLiteral("por defecto")); // the unnamed value
    // None is how a missing value is reported, which is why it cannot be used for writing.
    EXPECT_EQ(s.valueKind(k, QStringLiteral("Falta")), Kind::None);
    EXPECT_EQ(s.value(k, QStringLiteral("Falta"), 5).toInt(), 5);
    // The default is also returned when the key itself is missing.
    EXPECT_EQ(
        s.value(QStringLiteral("No\\Existe"), QStringLiteral("x"), QStringLiteral("d")).toString(),
        QStringLiteral("d"));
    // Names keep their first spelling; a rewrite in other letters changes only the data.
    ASSERT_TRUE(s.setValue(k, QStringLiteral("DEFSERVER"), QStringLiteral("otro"), Kind::String));
    EXPECT_TRUE(s.valueNames(k).contains(QStringLiteral("DefServer")));
    EXPECT_FALSE(s.valueNames(k).contains(QStringLiteral("DEFSERVER")));
    // A value can change its kind.
    ASSERT_TRUE(s.setValue(k, QStringLiteral("PrnIndex1"), QStringLiteral("x"), Kind::String));
    EXPECT_EQ(s.valueKind(k, QStringLiteral("PrnIndex1")), Kind::String);

    EXPECT_TRUE(s.deleteValue(k, QStringLiteral("bin")));
    // The first deletion matched "Bin" despite the case; the second finds nothing and says so.
    EXPECT_FALSE(s.deleteValue(k, QStringLiteral("bin")));
    EXPECT_FALSE(s.valueExists(k, QStringLiteral("Bin")));

    // The file is readable JSON.
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(f.readAll()).isObject());
}

TEST_F(SettingsStoreTest, TwoInstancesOnOneFileSeeEachOtherAndLoseNoWrite)
{
    const QString k = QStringLiteral("Software\\Brindlecast\\Corvanta");
    SettingsStore a(file());
    SettingsStore b(file());
    // b reads first, so it holds a cached copy that a's writes must invalidate.
    EXPECT_FALSE(b.valueExists(k, QStringLiteral("N")));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a.setValue(k, QStringLiteral("N"), i, Kind::DWord));
        ASSERT_EQ(b.value(k, QStringLiteral("N")).toInt(), i) << "b saw a stale value at " << i;
        // b's write makes a's copy stale in turn, so the next round also checks that a reloads
        // before it writes.
        ASSERT_TRUE(b.setValue(k, QStringLiteral("B%1").arg(i), i, Kind::DWord));
    }
    // Each wrote on top of the other's changes: nothing was lost.
    EXPECT_EQ(a.valueNames(k).size(), 21);
    EXPECT_EQ(b.valueNames(k).size(), 21);
    ASSERT_TRUE(b.deleteKey(k));
    EXPECT_FALSE(a.keyExists(k));
}

TEST_F(SettingsStoreTest, ConcurrentProcessesLoseNoWrite)
{
    const QString k = QStringLiteral("Software\\Brindlecast\\Corvanta");
    constexpr int kProcesos = 4;
    constexpr int kValores = 15;
    std::vector<pid_t> hijos;
    for (int p = 0; p < kProcesos; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The store is opened after the fork, so the children share only the file, not an
            // instance, and must coordinate through the disk.
            SettingsStore s(file());
            int fallas = 0;
            for (int i = 0; i < kValores; ++i) {
                if (!s.setValue(k, QStringLiteral("P%1_%2").arg(p).arg(i), i, Kind::DWord))
                    ++fallas;
            }
            // _exit ends the child without unwinding the test. A normal return would go on to
            // destroy the fixture in the child and remove the folder that the others are still
            // using. The status carries the count of failed writes, at most 15, which fits its 8
            // bits.
            _exit(fallas);
        }
        hijos.push_back(pid);
    }
    // Every child must be finished before the file is counted.
    for (pid_t pid : hijos) {
        int estado = 0;
        ASSERT_EQ(waitpid(pid, &estado, 0), pid);
        EXPECT_TRUE(WIFEXITED(estado));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
    }
    SettingsStore s(file());
    // The names P0_0 to P3_14 are all different, so 4 * 15 = 60 values must remain; fewer would
    // mean that one process overwrote another's save.
    EXPECT_EQ(s.valueNames(k).size(), kProcesos * kValores);
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral(".lock")));
}

TEST_F(SettingsStoreTest, ADamagedFileIsSetAsideNotOverwritten)
{
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ esto no es json");
    }
    SettingsStore s(file());
    // Unreadable content counts as an empty store rather than stopping the caller.
    EXPECT_FALSE(s.keyExists(QStringLiteral("Software")));
    ASSERT_TRUE(s.setValue(
        QStringLiteral("Software"), QStringLiteral("V"), QStringLiteral("x"), Kind::String));
    // The name of the set-aside copy ends in a part that varies, hence the pattern.
    const QStringList aparte
        = QDir(dir.path()).entryList({ QStringLiteral("settings.json.damaged-*") });
    ASSERT_EQ(aparte.size(), 1);
    QFile viejo(dir.filePath(aparte.first()));
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    // The original bytes are intact, so the contents can still be recovered by hand.
    EXPECT_EQ(viejo.readAll(), QByteArray("{ esto no es json"));
    EXPECT_EQ(
        SettingsStore(file()).value(QStringLiteral("Software"), QStringLiteral("V")).toString(),
        QStringLiteral("x"));
}

TEST_F(SettingsStoreTest, WriteFailsCleanlyWhereTheFolderCannotBeMade)
{
    QFile bloqueo(dir.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // A plain file where the folder should be.
    SettingsStore s(dir.filePath(QStringLiteral("archivo/settings.json")));
    EXPECT_FALSE(s.setValue(QStringLiteral("K"), QStringLiteral("V"), 1, Kind::DWord));
    // The refused value must not linger in memory either, or reads would show something that was
    // never saved.
    EXPECT_FALSE(s.valueExists(QStringLiteral("K"), QStringLiteral("V")));
}

// A path is stored with every ancestor key, so a very deep one would make loading quadratic in
// its depth: paths deeper than 64 levels are refused on write and skipped on load, and the rest
// of the file still loads.
TEST_F(SettingsStoreTest, KeysDeeperThanTheCapAreRefusedAndSkipped)
{
    // Builds a path of the given depth: ruta(3) is N0\N1\N2.
    const auto ruta = [](int niveles) {
        QStringList partes;
        for (int i = 0; i < niveles; ++i)
            partes << QStringLiteral("N%1").arg(i);
        return partes.join(QLatin1Char('\\'));
    };
    {
        SettingsStore s(file());
        EXPECT_TRUE(s.setValue(ruta(64), QStringLiteral("v"), 1, Kind::DWord));
        EXPECT_FALSE(s.setValue(ruta(65), QStringLiteral("v"), 1, Kind::DWord));
        EXPECT_FALSE(s.createKey(ruta(65)));
        EXPECT_EQ(s.value(ruta(64), QStringLiteral("v")).toUInt(), 1u);
        // ruta(63) ends in N62, so its only child is the 64th level, N63.
        EXPECT_EQ(s.subKeys(ruta(63)), QStringList { QStringLiteral("N63") });
        EXPECT_FALSE(s.keyExists(ruta(65)));
    }
    // A hand-made file (24 KB, one key 4000 levels deep) loads without the deep key.
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written directly, because setValue would refuse the path and the check made on loading would
    // go untested. JSON needs each backslash doubled, hence the replacement.
    f.write(R"({"keys":{")" + ruta(4000).replace(QLatin1Char('\\'), QLatin1String("\\\\")).toUtf8()
        + R"(":{"v":{"type":"dword","data":7}},"Software\\A":{"w":{"type":"dword","data":8}}}})");
    f.close();
    SettingsStore s(file());
    EXPECT_EQ(s.value(QStringLiteral("Software\\A"), QStringLiteral("w")).toUInt(), 8u);
    // The deep key is dropped whole: not even its first ancestor appears, so it is not cut down to
    // 64 levels.
    EXPECT_FALSE(s.keyExists(QStringLiteral("N0")));
    EXPECT_FALSE(s.valueExists(ruta(4000), QStringLiteral("v")));
}

TEST(SettingsStoreUser, LivesInTheConfigFolder)
{
    const QString env = qEnvironmentVariable("CORVANTA_CONFIG_DIR");
    // With the variable set, the exact path is known; otherwise only its ending can be checked, as
    // the rest depends on the user's environment.
    if (!env.isEmpty())
        EXPECT_EQ(SettingsStore::user().filePath(),
            QDir(env).absoluteFilePath(QStringLiteral("settings.json")));
    else
        EXPECT_TRUE(
            SettingsStore::user().filePath().endsWith(QStringLiteral("/corvanta/settings.json")));
    EXPECT_EQ(platform::userConfigDir(),
        env.isEmpty() ? platform::userConfigDir() : QDir::cleanPath(env));

    // Other test processes share this file: use a key of our own.
    const QString k
        = QStringLiteral("Software\\PruebaStore_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(SettingsStore::user().setValue(k, QStringLiteral("V"), 3, Kind::DWord));
    // A separate instance on the same path reads the value, so it comes from the file and not from
    // the shared store's memory.
    EXPECT_EQ(
        SettingsStore(SettingsStore::user().filePath()).value(k, QStringLiteral("V")).toInt(), 3);
    // Leaves the shared file without the test's key.
    EXPECT_TRUE(SettingsStore::user().deleteKey(k));
}

// Many writes in one batch are saved once, are seen by reads at once, and reach a second
// instance on the same file only when the batch ends.
TEST(SettingsStoreBatch, SavesOnceAtTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("s.json"));
    platform::SettingsStore a(file);
    platform::SettingsStore b(file);
    {
        // The batch lasts as long as this object: its destructor, at the end of the block, does
        // the saving.
        const platform::SettingsStore::Batch lote(a);
        ASSERT_TRUE(lote.ok());
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(a.setValue(QStringLiteral("K\\Sub"), QStringLiteral("V%1").arg(i), i,
                platform::SettingsStore::Kind::DWord));
        // Reads through the same instance see the pending values.
        EXPECT_EQ(a.value(QStringLiteral("K\\Sub"), QStringLiteral("V7")).toInt(), 7);
        EXPECT_FALSE(QFileInfo::exists(file)); // nothing written yet
        {
            const platform::SettingsStore::Batch dentro(a); // nested: joins the outer one
            EXPECT_TRUE(dentro.ok());
            ASSERT_TRUE(a.setValue(QStringLiteral("K"), QStringLiteral("Ultimo"),
                QStringLiteral("x"), platform::SettingsStore::Kind::String));
        }
        // Ending the inner batch saves nothing; only the outer one does.
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    // b is a separate instance, so it can know these values only from the saved file.
    EXPECT_EQ(b.valueNames(QStringLiteral("K\\Sub")).size(), 200);
    EXPECT_EQ(b.value(QStringLiteral("K"), QStringLiteral("Ultimo")).toString(), "x");
    // The lock is gone: an ordinary write goes through at once.
    EXPECT_TRUE(b.setValue(
        QStringLiteral("K"), QStringLiteral("Otro"), 1, platform::SettingsStore::Kind::DWord));
    EXPECT_EQ(a.value(QStringLiteral("K"), QStringLiteral("Otro")).toInt(), 1);
}

TEST(RegistryPath, EachRootHasItsPlaceInTheStore)
{
    using platform::RegistryRoot;
    // CurrentUser is the store's own root and adds no prefix; the other roots become a subtree of
    // it.
    const struct
    {
        RegistryRoot root;
        const char *esperado;
    } casos[] = {
        { RegistryRoot::ClassesRoot, "Software\\Classes\\Corvanta\\Clave" },
        { RegistryRoot::CurrentUser, "Corvanta\\Clave" },
        { RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE\\Corvanta\\Clave" },
        { RegistryRoot::Users, "HKEY_USERS\\Corvanta\\Clave" },
        { RegistryRoot::CurrentConfig, "HKEY_CURRENT_CONFIG\\Corvanta\\Clave" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(platform::registryPath(c.root, QStringLiteral("\\Corvanta/Clave\\")),
            QString::fromLatin1(c.esperado))
            << c.esperado;
}
