/*
 * Exercises the COM layer around the library: GUID text, registration, creation by class and by
 * name, unloading, type information, late-bound calls and error reporting. The fixture starts with
 * the library already registered in a settings store. For registration, dump flattens that store
 * into sorted lines, classKeys narrows them to Software\Classes, and expectedClassKeys builds the
 * other side of the comparison, so the two sides must share line format and sort order. Tests of
 * the exported functions load the library with dlopen and look the symbols up themselves; the
 * others go through the creation calls or the fixture's create.
 */
#include "tributelfixture.h"

#include "platform/com/typeinfo.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

using namespace platform::com;
using namespace tributel;

namespace {

// Every key below the root with its values, one line per value ("key|name=value") or per
// key without values ("key|").
QStringList dump(platform::SettingsStore &s, const QString &root = {})
{
    // Walks depth first. The recursive call already returns complete key paths, so its lines are
    // appended without adding a prefix.
    QStringList out;
    for (const QString &sub : s.subKeys(root)) {
        // subKeys returns bare names. At the root no separator is added, because a leading
        // backslash would make the prefix test in classKeys miss every line.
        const QString key = root.isEmpty() ? sub : root + QLatin1Char('\\') + sub;
        const QStringList names = s.valueNames(key);
        // A key without values gives "key|", while a key whose unnamed value is an empty string
        // gives "key|=", so the two cases stay distinct in a comparison.
        if (names.isEmpty())
            out << key + QLatin1Char('|');
        for (const QString &n : names)
            out << key + QLatin1Char('|') + n + QLatin1Char('=') + s.value(key, n).toString();
        out << dump(s, key);
    }
    // Nested calls sort too, but the outermost sort decides the final order. It has to use the
    // same rule as expectedClassKeys, because the lists are compared position by position.
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Filters without reordering, so the result is still sorted. The prefix is matched without regard
// to case, but the later list comparison is case-sensitive.
QStringList classKeys(platform::SettingsStore &s)
{
    QStringList out;
    for (const QString &line : dump(s))
        if (line.startsWith(QLatin1String("Software\\Classes"), Qt::CaseInsensitive))
            out << line;
    return out;
}

// Builds the lines a registration of the library at path must leave behind. path has to be
// absolute, because it is copied unchanged into the linux64 and InprocServer32 entries. There are
// 10 general lines and 11 for each of the 8 classes, 98 in all.
QStringList expectedClassKeys(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QStringList e = {
        QStringLiteral("Software\\Classes|"),
        QStringLiteral("Software\\Classes\\CLSID|"),
        QStringLiteral("Software\\Classes\\Interface|"),
        QStringLiteral("Software\\Classes\\TypeLib|"),
        QStringLiteral("Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}|"),
        QStringLiteral(
            "Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}\\1.1|=TributelLib"),
        QStringLiteral(
            "Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}\\1.1\\409|"),
        QStringLiteral("Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}\\1."
                       "1\\409\\linux64|=")
            + path,
        QStringLiteral(
            "Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}\\1.1\\FLAGS|=0"),
        QStringLiteral(
            "Software\\Classes\\TypeLib\\{DAE2CF79-E2C1-40C0-90CD-43C9688F108E}\\1.1\\HELPDIR|=")
            + folder,
    };
    // The texts that vary from class to class. An empty help still produces a line, "key|=",
    // because the unnamed value is expected to exist even when blank.
    struct Cls
    {
        const char *clsid, *progId, *iid, *iface, *help;
    };
    for (const Cls &c : { Cls { "{33B45EE7-0219-4BE1-A9CA-2B57CA4FD209}", "TributelLib.wsaa",
                              "{47BE3547-1C9B-4BCA-9F4E-A65234F2C129}", "Iwsaa", "" },
             Cls { "{CBC36AD9-1D16-4590-A82C-2ED017AAAB4C}", "TributelLib.wsfexv1",
                 "{10891378-BAE5-4F40-AF39-70C54F4E8175}", "Iwsfexv1", "" },
             Cls { "{6804CFD5-32DD-43AE-A463-CB64FCBE32D2}", "TributelLib.wsfev1",
                 "{E0A95BBC-E328-4AA6-84E2-405C10AD41A2}", "Iwsfev1", "" },
             Cls { "{2E472E22-AD8A-4071-8C62-D2D9B8CE47D3}", "TributelLib.wsbfev1",
                 "{A5C9683D-3D72-4392-AD49-A4DFB83D8C63}", "Iwsbfev1", "" },
             Cls { "{C3DD12A3-EAA2-4F45-8F5D-4A25CBD19838}", "TributelLib.wsmtxca",
                 "{C297BD2B-A528-446B-BF55-FAF195383E0E}", "Iwsmtxca", "wsmtxca Object" },
             Cls { "{F57D2D12-E231-4AF7-BB54-3CDDFB52713B}", "TributelLib.wsPadron",
                 "{0CEB0878-6393-4701-8C86-2CA793CDCB0D}", "IwsPadron", "wsPadron Object" },
             Cls { "{0214EC04-2B59-4CDA-BE4F-6212C9B65F02}", "TributelLib.Contribuyente",
                 "{19A25CC6-4F15-4C2E-AF88-7AD7901B23A9}", "IContribuyente",
                 "Contribuyente Object" },
             Cls { "{FDFE6850-8AE7-4B58-8D03-7655A9F28402}", "TributelLib.wscdc",
                 "{201C6546-D660-4171-A3D3-839583F7969E}", "Iwscdc", "wscdc Object" } }) {
        const QString k = QStringLiteral("Software\\Classes\\CLSID\\") + QLatin1String(c.clsid);
        // Six lines under the class identifier. InprocServer32 accounts for two of them, the
        // unnamed value with the path to load and the named ThreadingModel.
        e << k + QStringLiteral("|=") + QLatin1String(c.help)
          << k + QStringLiteral("\\InprocServer32|=") + path
          << k + QStringLiteral("\\InprocServer32|ThreadingModel=Apartment")
          << k + QStringLiteral("\\ProgID|=") + QLatin1String(c.progId)
          << k + QStringLiteral("\\Version|=1.1")
          << k + QStringLiteral("\\TypeLib|={DAE2CF79-E2C1-40C0-90CD-43C9688F108E}");
        // The programmatic name leads back to the class identifier, which is what a lookup with
        // CLSIDFromProgID needs.
        const QString p = QStringLiteral("Software\\Classes\\") + QLatin1String(c.progId);
        e << p + QStringLiteral("|=") + QLatin1String(c.help)
          << p + QStringLiteral("\\Clsid|=") + QLatin1String(c.clsid);
        const QString i = QStringLiteral("Software\\Classes\\Interface\\") + QLatin1String(c.iid);
        e << i + QStringLiteral("|=") + QLatin1String(c.iface)
          << i + QStringLiteral("\\TypeLib|={DAE2CF79-E2C1-40C0-90CD-43C9688F108E}")
          << i + QStringLiteral("\\TypeLib|Version=1.1");
    }
    e.sort(Qt::CaseInsensitive);
    return e;
}

// Takes the list by value so that a temporary can be passed, and applies the same case-insensitive
// order as dump.
QStringList sorted(QStringList l)
{
    l.sort(Qt::CaseInsensitive);
    return l;
}

class ComFrame : public standin::TributelTest
{
};

} // namespace

TEST(ComGuid, TextFormsRoundTripAndMalformedAreRefused)
{
    struct Case
    {
        const char *text;
        const char *canonical; // nullptr: refused
    };
    // Braces, letter case and surrounding blanks are optional on input, and the text form comes
    // back in upper case with braces. The refused texts are one digit short, have '+' where a
    // hyphen belongs, contain the non-hexadecimal Z, or are empty.
    const Case cases[] = {
        { "{6804CFD5-32DD-43AE-A463-CB64FCBE32D2}", "{6804CFD5-32DD-43AE-A463-CB64FCBE32D2}" },
        { "6804cfd5-32dd-43ae-a463-cb64fcbe32d2", "{6804CFD5-32DD-43AE-A463-CB64FCBE32D2}" },
        { " {00000000-0000-0000-C000-000000000046} ", "{00000000-0000-0000-C000-000000000046}" },
        { "{6804CFD5-32DD-43AE-A463-CB64FCBE32D}", nullptr },
        { "{6804CFD5+32DD-43AE-A463-CB64FCBE32D2}", nullptr },
        { "{6804CFD5-32DD-43AE-A463-CB64FCBE32DZ}", nullptr },
        { "", nullptr },
    };
    for (const Case &c : cases) {
        const auto g = Guid::fromString(QString::fromLatin1(c.text));
        if (!c.canonical) {
            EXPECT_FALSE(g.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(g.has_value()) << c.text;
        EXPECT_EQ(g->toString(), QLatin1String(c.canonical));
    }
    EXPECT_EQ(IID_IUnknown.toString(), QStringLiteral("{00000000-0000-0000-C000-000000000046}"));
    EXPECT_NE(CLSID_wsaa, CLSID_wsfev1);
}

TEST_F(ComFrame, RegistrationWritesAndRemovesExactlyItsKeys)
{
    const QString path = QFileInfo(libraryPath()).absoluteFilePath();
    // The test has made no call yet: these entries come from the registration done by the fixture.
    EXPECT_EQ(classKeys(store()), expectedClassKeys(path));

    // Registering twice leaves the same entries.
    ASSERT_EQ(RegisterServerLibrary(libraryPath()), S_OK);
    EXPECT_EQ(classKeys(store()), expectedClassKeys(path));

    ASSERT_EQ(UnregisterServerLibrary(libraryPath()), S_OK);
    const QStringList left = classKeys(store());
    // Unregistering removes the library's own keys but leaves the four parent keys, which are
    // common ground for all registered classes.
    EXPECT_EQ(left,
        sorted(QStringList { QStringLiteral("Software\\Classes|"),
            QStringLiteral("Software\\Classes\\CLSID|"),
            QStringLiteral("Software\\Classes\\Interface|"),
            QStringLiteral("Software\\Classes\\TypeLib|") }));
    // Unregistering again is not an error.
    EXPECT_EQ(UnregisterServerLibrary(libraryPath()), S_OK);

    // With the keys gone both ways in are closed, each with its own status: the name lookup
    // reports a bad class string, the identifier an unregistered class.
    Guid clsid;
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("TributelLib.wsfev1"), &clsid), CO_E_CLASSSTRING);
    ComPtr<IUnknown> p;
    EXPECT_EQ(CoCreateInstance(CLSID_wsaa, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, p.put()),
        REGDB_E_CLASSNOTREG);

    // A registry that cannot be written makes registration fail.
    QFile blocker(dir() + QStringLiteral("/archivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store's path lies below a plain file, so its folder can neither exist nor be created.
    // Unlike a read-only permission, this also stops a test run as root.
    qputenv("CORVANTA_REGISTRY_FILE",
        QFile::encodeName(blocker.fileName() + QStringLiteral("/registry.json")));
    EXPECT_EQ(RegisterServerLibrary(libraryPath()), E_FAIL);
}

TEST_F(ComFrame, LibraryInAFolderWithABlankIsRegisteredAndLoadedByItsFullName)
{
    const QString folder = dir() + QStringLiteral("/Archivos de programa");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/libtributel.so");
    ASSERT_TRUE(QFile::copy(libraryPath(), copy));
    // Takes the original registration away first, so the create below can only succeed through the
    // entries of the copy.
    ASSERT_EQ(UnregisterServerLibrary(libraryPath()), S_OK);
    ASSERT_EQ(RegisterServerLibrary(copy), S_OK);
    // The path must come back whole, not cut at the first blank.
    EXPECT_EQ(inprocServerPath(CLSID_wsfev1), copy);
    EXPECT_EQ(classKeys(store()), expectedClassKeys(copy));
    auto w = create<Iwsaa>(CLSID_wsaa, IID_Iwsaa);
    ASSERT_TRUE(w);
    QString cuit;
    EXPECT_EQ(w->get_CUIT(&cuit), S_OK);
    // An object whose CUIT was never set reads "0", not empty text.
    EXPECT_EQ(cuit, QStringLiteral("0"));
}

TEST_F(ComFrame, ObjectsAreCreatedByClassIdentifierAndByProgId)
{
    struct Case
    {
        const char *progId;
        Guid clsid;
        Guid iid;
    };
    for (const Case &c : { Case { "TributelLib.wsaa", CLSID_wsaa, IID_Iwsaa },
             Case { "TributelLib.wsfexv1", CLSID_wsfexv1, IID_Iwsfexv1 },
             Case { "TributelLib.wsfev1", CLSID_wsfev1, IID_Iwsfev1 },
             Case { "TributelLib.wsbfev1", CLSID_wsbfev1, IID_Iwsbfev1 },
             Case { "TributelLib.wsmtxca", CLSID_wsmtxca, IID_Iwsmtxca } }) {
        Guid clsid;
        ASSERT_EQ(CLSIDFromProgID(QLatin1String(c.progId), &clsid), S_OK) << c.progId;
        EXPECT_EQ(clsid, c.clsid);
        // Each class has to answer for its own interface as well as for the three common ones.
        for (const Guid &iid : { IID_IUnknown, IID_IDispatch, c.iid, IID_ISupportErrorInfo }) {
            ComPtr<IUnknown> p;
            EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, p.put()), S_OK)
                << c.progId << " " << qPrintable(iid.toString());
            EXPECT_TRUE(p);
        }
        ComPtr<IUnknown> none;
        // IClassFactory belongs to the class object, not to the instances it makes, so asking an
        // instance for it fails and the pointer stays null.
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, none.put()),
            E_NOINTERFACE);
        EXPECT_FALSE(none);
    }

    // Starts from a real identifier, so the null check proves that the failed lookup cleared it.
    Guid clsid = CLSID_wsaa;
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("TributelLib.nada"), &clsid), CO_E_CLASSSTRING);
    EXPECT_TRUE(clsid.isNull());

    // The library itself: an unknown class is not available, and the out-pointer is cleared.
    void *h = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr);
    auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(h, "DllGetClassObject"));
    ASSERT_NE(get, nullptr);
    // IID_Iwsmtxca is a genuine identifier, but of an interface, so it must be refused as a class
    // just like the invented one.
    for (const Guid &unknown : { IID_Iwsmtxca, Guid("{11111111-2222-3333-4444-555555555555}") }) {
        // Any non-null address will do: it makes the clearing of the out-pointer visible.
        void *out = &clsid;
        EXPECT_EQ(get(unknown, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
    }
    void *factory = nullptr;
    // Here the class is known and only the requested interface is not, hence a different status
    // from the loop above.
    EXPECT_EQ(get(CLSID_wsaa, IID_IDispatch, &factory), E_NOINTERFACE);
    // A class registered to no loadable file is reported, not crashed on.
    ASSERT_TRUE(store().setValue(
        classesKey(QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32")),
        QString(), dir() + QStringLiteral("/falta.so"), platform::SettingsStore::Kind::String));
    ComPtr<IUnknown> p;
    // The lookup finds the entry, so the failure comes from loading the missing file and not from
    // an unregistered class.
    EXPECT_EQ(CoCreateInstance(Guid("{11111111-2222-3333-4444-555555555555}"), nullptr,
                  CLSCTX_INPROC_SERVER, IID_IUnknown, p.put()),
        HRESULT_MOD_NOT_FOUND);
    dlclose(h);
}

TEST_F(ComFrame, LibraryCanUnloadOnlyWithoutObjectsOrLocks)
{
    // Opening a library that is already loaded gives a handle to the same image, so this canUnload
    // sees the objects that are created through the registry.
    void *h = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr);
    auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_OK);
    {
        // Two objects of different classes: releasing one must not be enough, which shows that the
        // library counts its objects together. The second one is released at the closing brace.
        auto a = create<Iwsaa>(CLSID_wsaa, IID_Iwsaa);
        auto b = create<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
        EXPECT_EQ(canUnload(), S_FALSE);
        a.reset();
        EXPECT_EQ(canUnload(), S_FALSE);
    }
    EXPECT_EQ(canUnload(), S_OK);
    ComPtr<IClassFactory> f;
    ASSERT_EQ(
        CoGetClassObject(CLSID_wsfev1, CLSCTX_INPROC_SERVER, IID_IClassFactory, f.put()), S_OK);
    // A lock has to keep the library loaded even when no object exists.
    f->LockServer(true);
    EXPECT_EQ(canUnload(), S_FALSE);
    f->LockServer(false);
    // f is still held here, so a reference to the class factory alone does not block unloading.
    EXPECT_EQ(canUnload(), S_OK);
    ComPtr<IUnknown> aggregated;
    auto outer = create<IUnknown>(CLSID_wsaa, IID_IUnknown);
    // A non-null outer object is a request for aggregation, which the factory has to refuse.
    EXPECT_EQ(
        f->CreateInstance(outer.get(), IID_IUnknown, aggregated.put()), CLASS_E_NOAGGREGATION);
    dlclose(h);
}

TEST_F(ComFrame, TypeInformationListsTheMembersInTableOrder)
{
    auto w = create<IDispatch>(CLSID_wsaa, IID_IDispatch);
    ASSERT_TRUE(w);
    std::uint32_t count = 0;
    EXPECT_EQ(w->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo *ti = nullptr;
    ASSERT_EQ(w->GetTypeInfo(0, 1033, &ti), S_OK);
    const InterfaceDesc *d = ti->GetInterfaceDesc();
    ti->Release();
    EXPECT_EQ(d->name, QStringLiteral("Iwsaa"));
    EXPECT_EQ(d->iid, IID_Iwsaa);
    struct Member
    {
        const char *name;
        InvokeKind kind;
        DispId id;
    };
    // The order is that of the member table, not of the identifiers: 101 is followed by 104, 105
    // and then 102. CUIT appears twice because its getter and setter share identifier 206 and
    // differ only in kind.
    const Member members[] = {
        { "login", InvokeKind::Method, 101 },
        { "Token", InvokeKind::PropertyGet, 104 },
        { "Sign", InvokeKind::PropertyGet, 105 },
        { "ErrorCode", InvokeKind::PropertyGet, 102 },
        { "ErrorDesc", InvokeKind::PropertyGet, 103 },
        { "CUIT", InvokeKind::PropertyGet, 206 },
        { "CUIT", InvokeKind::PropertyPut, 206 },
        { "XMLRequest", InvokeKind::PropertyGet, 201 },
        { "XMLResponse", InvokeKind::PropertyGet, 202 },
    };
    // Fatal, so that the loop never indexes past members when the sizes differ.
    ASSERT_EQ(d->funcs.size(), std::size(members));
    for (std::size_t i = 0; i < d->funcs.size(); ++i) {
        EXPECT_EQ(d->funcs[i].name, QLatin1String(members[i].name));
        EXPECT_EQ(d->funcs[i].kind, members[i].kind) << members[i].name;
        EXPECT_EQ(d->funcs[i].dispId, members[i].id) << members[i].name;
    }
    const auto &login = d->funcs[0].params;
    // Four parameters that the caller passes, plus the result as the last one, marked OutRetval.
    ASSERT_EQ(login.size(), 5u);
    EXPECT_EQ(login[3].name, QStringLiteral("Servicio"));
    EXPECT_EQ(login[4].dir, ParamDir::OutRetval);

    DispId ids[3] = {};
    // The first name is the member and the rest are its parameters, which are numbered by
    // zero-based position: url is the third one, hence 2. Matching ignores case, so "LOGIN" finds
    // login.
    EXPECT_EQ(w->GetIDsOfNames(GUID_NULL,
                  { QStringLiteral("LOGIN"), QStringLiteral("url"), QStringLiteral("Servicio") },
                  1033, ids),
        S_OK);
    EXPECT_EQ(ids[0], 101);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(w->GetIDsOfNames(GUID_NULL, { QStringLiteral("Autorizar") }, 1033, ids),
        DISP_E_UNKNOWNNAME);
    // The slot held 101 from the call above, so the failed lookup must have overwritten it.
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
}

TEST_F(ComFrame, LateBoundCallReachesTheEarlyBoundMember)
{
    auto w = create<Iwsaa>(CLSID_wsaa, IID_Iwsaa);
    ASSERT_TRUE(w);
    QVariantList args { QStringLiteral("20123456789") };
    QVariant result;
    // The value goes in by name and is read through the typed getter; further down it goes the
    // other way round. Both paths must reach the same state.
    ASSERT_EQ(
        standin::invokeByName(w.get(), QStringLiteral("CUIT"), DISPATCH_PROPERTYPUT, args, &result),
        S_OK);
    QString early;
    ASSERT_EQ(w->get_CUIT(&early), S_OK);
    EXPECT_EQ(early, QStringLiteral("20123456789"));

    ASSERT_EQ(w->put_CUIT(QStringLiteral("30.5")), S_OK);
    args.clear();
    // Combines the get and method flags, as clients do when their syntax cannot tell a property
    // from a call. The lower-case name must match too.
    ASSERT_EQ(standin::invokeByName(w.get(), QStringLiteral("cuit"),
                  DISPATCH_PROPERTYGET | DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result.toString(), QStringLiteral("30.5"));

    args = { QStringLiteral("x") };
    // Two distinct refusals on a read-only property: one argument too many gives a bad parameter
    // count, while a put finds no member of that kind.
    EXPECT_EQ(standin::invokeByName(
                  w.get(), QStringLiteral("ErrorCode"), DISPATCH_PROPERTYGET, args, &result),
        DISP_E_BADPARAMCOUNT);
    args.clear();
    EXPECT_EQ(standin::invokeByName(
                  w.get(), QStringLiteral("ErrorCode"), DISPATCH_PROPERTYPUT, args, &result),
        DISP_E_MEMBERNOTFOUND);
    // The same login, early and late bound, with the same parameter order.
    const QString missing = dir() + QStringLiteral("/no-existe.pem");
    args = { missing, missing, QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("wsfe") };
    // The missing certificate makes the login fail before a service is needed, so nothing has to
    // listen at this address.
    ASSERT_EQ(
        standin::invokeByName(w.get(), QStringLiteral("login"), DISPATCH_METHOD, args, &result),
        S_OK);
    EXPECT_EQ(result, QVariant(false));
    QString late;
    // Read before the second login, which runs on the same object and sets the description again.
    w->get_ErrorDesc(&late);
    VariantBool ok = VARIANT_TRUE;
    ASSERT_EQ(w->login(missing, missing, QStringLiteral("http://127.0.0.1:9/"),
                  QStringLiteral("wsfe"), &ok),
        S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
    QString earlyDesc;
    w->get_ErrorDesc(&earlyDesc);
    EXPECT_EQ(late, earlyDesc);
    EXPECT_EQ(late, QStringLiteral("No se encontró el certificado \"%1\"").arg(missing));
}

TEST_F(ComFrame, FailuresComeBackAsStatusWithRichErrorInformation)
{
    auto w = create<Iwsaa>(CLSID_wsaa, IID_Iwsaa);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->put_CUIT(QStringLiteral("20123456789")), S_OK);
    // The setter accepts numeric text only. A refused value must leave the previous CUIT in place,
    // which is checked below.
    EXPECT_EQ(w->put_CUIT(QStringLiteral("veinte")), E_UNEXPECTED);
    ErrorInfo info;
    ASSERT_TRUE(GetErrorInfo(&info));
    EXPECT_EQ(info.source, QStringLiteral("TributelLib.wsaa"));
    EXPECT_EQ(info.iid, IID_Iwsaa);
    EXPECT_TRUE(info.description.contains(QStringLiteral("veinte")));
    EXPECT_FALSE(GetErrorInfo(&info)); // handed out once
    QString cuit;
    w->get_CUIT(&cuit);
    EXPECT_EQ(cuit, QStringLiteral("20123456789"));
    EXPECT_EQ(w->get_Token(nullptr), E_POINTER);
    // Drops whatever the calls above may have recorded, so it cannot reach the checks that follow.
    ClearErrorInfo();

    ComPtr<ISupportErrorInfo> sei;
    ASSERT_EQ(w.queryInterface(IID_ISupportErrorInfo, sei), S_OK);
    EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_Iwsaa), S_OK);
    // The object vouches for its own interface only; S_FALSE is the regular answer for another
    // one, not an error.
    EXPECT_EQ(sei->InterfaceSupportsErrorInfo(IID_Iwsfev1), S_FALSE);

    // The decimal separator is a point: "30.5" is accepted in the test above, while "1,5" fails.
    QVariantList args { QStringLiteral("1,5") };
    QVariant result;
    ExcepInfo excep;
    // In a late-bound call the member's own status is not the return value. The call reports
    // DISP_E_EXCEPTION, and the E_UNEXPECTED that the typed call returns directly is found in
    // excep.scode.
    EXPECT_EQ(standin::invokeByName(
                  w.get(), QStringLiteral("CUIT"), DISPATCH_PROPERTYPUT, args, &result, &excep),
        DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_UNEXPECTED);
    EXPECT_EQ(excep.source, QStringLiteral("TributelLib.wsaa"));
}
