/*
 * Reaches the MySQL client library that the Qt driver has loaded, looking its functions up by name
 * at run time. One half sets, on an open connection, whether the server may ask for a local file,
 * and installs callbacks that compare the requested name with the permit. The other half is a
 * mysql_real_connect that stands before the library's own and turns on certificate verification
 * when a ServerNameCheck on the same thread asked for it. Two thread-local flags carry that
 * request and its outcome between them.
 */
#include "platform/db/clientlibrary.h"
#include "platform/db/servernamecheck.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace platform {

namespace {

// The client library's C interface, as every MySQL and MariaDB client has kept it.
using OptionsFn = int (*)(void *mysql, int option, const void *arg);
using InfileInitFn = int (*)(void **state, const char *fileName, void *userData);
using InfileReadFn = int (*)(void *state, char *buffer, unsigned int length);
using InfileEndFn = void (*)(void *state);
using InfileErrorFn = int (*)(void *state, char *message, unsigned int length);
using SetInfileHandlerFn
    = void (*)(void *mysql, InfileInitFn, InfileReadFn, InfileEndFn, InfileErrorFn, void *userData);

constexpr int kOptLocalInfile = 8; // MYSQL_OPT_LOCAL_INFILE
constexpr int kClientUnknownError = 2000; // CR_UNKNOWN_ERROR

using RealConnectFn
    = void *(*)(void *mysql, const char *host, const char *user, const char *password,
        const char *db, unsigned int port, const char *unixSocket, unsigned long clientFlag);

constexpr int kOptSslVerifyServerCert = 21; // MYSQL_OPT_SSL_VERIFY_SERVER_CERT

// Either all three pointers are set, from one and the same library, or all are null.
struct ClientFunctions
{
    OptionsFn options = nullptr;
    SetInfileHandlerFn setInfileHandler = nullptr;
    RealConnectFn realConnect = nullptr;
};

// The library is already loaded by the Qt driver; RTLD_NOLOAD only finds it.
const ClientFunctions &clientFunctions()
{
    // The search runs once, and its result holds for the whole process even when nothing was
    // found. The driver must therefore have loaded the library before the first call.
    static const ClientFunctions functions = [] {
        for (const char *name : { "libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18",
                 "libmariadb.so", "libmysqlclient.so" }) {
            void *lib = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
            if (!lib)
                continue;
            ClientFunctions f;
            f.options = reinterpret_cast<OptionsFn>(dlsym(lib, "mysql_options"));
            f.setInfileHandler = reinterpret_cast<SetInfileHandlerFn>(
                dlsym(lib, "mysql_set_local_infile_handler"));
            // The library's own definition, never the program's wrapper below.
            f.realConnect = reinterpret_cast<RealConnectFn>(dlsym(lib, "mysql_real_connect"));
            if (f.options && f.setInfileHandler && f.realConnect)
                return f; // the reference is kept: the library stays loaded
            // Finding a loaded library also takes a reference to it, which is given back when a
            // function is missing.
            dlclose(lib);
        }
        return ClientFunctions {};
    }();
    return functions;
}

// Per thread, so that a check requested on one thread does not affect a connection being opened on
// another. The check and the connection must therefore share a thread.
thread_local bool t_nameCheckWanted = false;
thread_local bool t_nameCheckApplied = false;

struct InfileState
{
    std::FILE *file = nullptr;
    QByteArray error;
};

int infileInit(void **state, const char *fileName, void *userData)
{
    // The state is handed over before any test, so that after a refusal infileError still has a
    // text to give and infileEnd has something to free.
    auto *s = new InfileState;
    *state = s;
    const auto *permit = static_cast<const LocalFilePermit *>(userData);
    const QString requested = QFile::decodeName(fileName ? fileName : "");
    // The names are compared as text, with no path clean-up: a permit for /tmp/a.csv refuses
    // /tmp/./a.csv.
    if (!permit || permit->path.isEmpty() || requested != permit->path) {
        s->error = QStringLiteral("El servidor pidió leer un archivo local no autorizado: %1")
                       .arg(requested)
                       .toUtf8();
        return 1;
    }
    s->file = std::fopen(QFile::encodeName(permit->path).constData(), "rb");
    if (!s->file) {
        s->error = QStringLiteral("No se pudo abrir el archivo %1.").arg(permit->path).toUtf8();
        return 1;
    }
    return 0;
}

// Returns the bytes read, 0 at the end of the file and -1 on failure. If an error comes after some
// bytes, those are delivered first and the failure is told by the next call that reads none.
int infileRead(void *state, char *buffer, unsigned int length)
{
    auto *s = static_cast<InfileState *>(state);
    if (!s || !s->file)
        return -1;
    const size_t n = std::fread(buffer, 1, length, s->file);
    if (n == 0 && std::ferror(s->file)) {
        s->error = QByteArrayLiteral("Error al leer el archivo local.");
        return -1;
    }
    return int(n);
}

void infileEnd(void *state)
{
    auto *s = static_cast<InfileState *>(state);
    if (!s)
        return;
    // The file is null when infileInit refused the request or could not open it.
    if (s->file)
        std::fclose(s->file);
    delete s;
}

int infileError(void *state, char *message, unsigned int length)
{
    const auto *s = static_cast<InfileState *>(state);
    if (message && length > 0) {
        const QByteArray text = s ? s->error : QByteArrayLiteral("Archivo local no autorizado.");
        // Leaves room for the closing zero: with a 512-byte buffer, a text of 600 bytes is cut to
        // 511.
        const size_t n = std::min<size_t>(size_t(text.size()), length - 1);
        std::memcpy(message, text.constData(), n);
        message[n] = '\0';
    }
    return kClientUnknownError;
}

void *nativeHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    const char *type = v.typeName();
    // Other drivers keep handles of other types in this variant, so the type name is checked
    // before the contents are read as a pointer.
    if (!v.isValid() || !type || (qstrcmp(type, "MYSQL*") != 0 && qstrcmp(type, "st_mysql*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so its data is the address of that pointer and is
    // dereferenced once.
    return *static_cast<void *const *>(v.constData());
}

} // namespace

// Remembers the earlier request so that nested checks each restore what they found. The outcome
// starts as false, so that the result of an earlier connection is not taken for this one's.
ServerNameCheck::ServerNameCheck(bool wanted)
    : m_previous(t_nameCheckWanted)
{
    t_nameCheckWanted = wanted;
    t_nameCheckApplied = false;
}

ServerNameCheck::~ServerNameCheck()
{
    t_nameCheckWanted = m_previous;
}

// Tells that the library accepted the option, not that the connection was then made.
bool ServerNameCheck::applied() const
{
    return t_nameCheckApplied;
}

bool applyLocalFilePermit(const QSqlDatabase &db, const LocalFilePermit *permit, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    void *mysql = nativeHandle(db);
    if (!mysql)
        return fail(QStringLiteral("La conexión no es del controlador de MySQL."));
    const ClientFunctions &f = clientFunctions();
    if (!f.options || !f.setInfileHandler)
        return fail(QStringLiteral("No se encontró la biblioteca cliente de MySQL."));
    // No permit and an empty path both turn loading off. The handler is installed in either case
    // and refuses both by itself. It keeps the permit's pointer, not a copy, and reads it at each
    // file request.
    const unsigned int allow = permit && !permit->path.isEmpty() ? 1 : 0;
    if (f.options(mysql, kOptLocalInfile, &allow) != 0)
        return fail(QStringLiteral("No se pudo configurar la carga de archivos locales."));
    // Even when allowed, only the permitted file opens, whatever name the server asks for.
    f.setInfileHandler(mysql, infileInit, infileRead, infileEnd, infileError,
        const_cast<LocalFilePermit *>(permit));
    return true;
}

} // namespace platform

// The Qt driver resolves its mysql_real_connect to this one (the executables export it, see
// platform/CMakeLists.txt); everything else goes on to the client library untouched.
extern "C" __attribute__((visibility("default"))) void *mysql_real_connect(void *mysql,
    const char *host, const char *user, const char *password, const char *db, unsigned int port,
    const char *unixSocket, unsigned long clientFlag)
{
    using namespace platform;
    const ClientFunctions &f = clientFunctions();
    if (!f.realConnect)
        return nullptr;
    // The option has to be in place before the connection is made, since the certificate is
    // checked during its handshake. When no check is wanted the option is left as it was, not
    // turned off.
    if (t_nameCheckWanted && f.options) {
        const char on = 1; // my_bool
        t_nameCheckApplied = f.options(mysql, kOptSslVerifyServerCert, &on) == 0;
    }
    return f.realConnect(mysql, host, user, password, db, port, unixSocket, clientFlag);
}
