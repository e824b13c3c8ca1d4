/*
 * Gives failures an exception type with its message and turns a message into what the error box
 * shows. The database and socket types build their text first and hand it to EKzExcepcion, whose
 * constructor also reports the error to the data layer. TraducirExcepcion tries the native error
 * number, then patterns over the reduced text, and falls back to that reduced text.
 * OcultarContrasenias is a separate pass over a text and takes no part in that choice.
 */
#include "foundation/errores.h"

#include "foundation/kzstring.h"
#include "platform/db/databaseerror.h"

#include <QRegularExpression>
#include <initializer_list>

// The text is held twice: as a std::string for what() and as a QString for mensaje(). The report
// to the data layer comes from building the object, so an exception built but not thrown counts as
// well.
EKzExcepcion::EKzExcepcion(const QString &mensaje)
    : std::runtime_error(mensaje.toStdString())
    , m_mensaje(mensaje)
{
    platform::noteErrorRaised(); // a unit of work open on this thread will not commit
}

// The server's text goes first because the patterns of TraducirExcepcion begin with the server's
// words. "Duplicate entry 'A'" with driver text "Unable to execute" gives "Duplicate entry 'A' -
// Unable to execute"; a driver text already contained in the first is not repeated.
static QString TextoErrorSql(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (texto.isEmpty())
        return driver;
    if (!driver.isEmpty() && !texto.contains(driver))
        texto += QStringLiteral(" - ") + driver;
    return texto;
}

EBaseDatos::EBaseDatos(const QSqlError &error, const QString &sql)
    : EKzExcepcion(TextoErrorSql(error))
    , m_error(error)
    , m_sql(sql)
{ }

int EBaseDatos::codigoNativo() const
{
    // The driver gives the code as text; an empty or non-numeric one becomes 0, which matches no
    // case in TraducirExcepcion and leaves the decision to the message patterns.
    bool ok = false;
    const int codigo = m_error.nativeErrorCode().toInt(&ok);
    return ok ? codigo : 0;
}

// TraducirExcepcion recognises these failures by the words "Socket Error Code", so the prefix must
// stay in step with its pattern. The detail is filled in last, so a "%1" inside it is not taken
// for a placeholder.
ESocket::ESocket(QAbstractSocket::SocketError codigo, const QString &detalle)
    : EKzExcepcion(QStringLiteral("Socket Error Code %1 - %2").arg(int(codigo)).arg(detalle))
    , m_codigo(codigo)
{ }

// ---- What the application hook shows --------------------------------------------------------

const char *const MsjConexionInterrumpida = "Se ha interrumpido la conexión con el Servidor.";
// A const pointer at namespace scope is private to its source file by default; the extern
// declarations in errores.h are what let other files link to these.
const char *const MsjDBNoRegistrada = "La DB no se encuentra registrada.";
const char *const MsjServidorNoEncontrado = "Servidor no encontrado.";
const char *const MsjUsuarioNoRegistrado
    = "El Usuario no se encuentra registrado o Contraseña incorrecta";
const char *const MsjClaveDuplicada = "El Codigo o la Clave, ya existen. Intente otro valor.";

namespace {

bool Coincide(const QString &texto, const QString &patron)
{
    return CoincidePatron(texto, patron);
}

bool CoincideAlguno(const QString &texto, std::initializer_list<const char *> patrones)
{
    for (const char *p : patrones) {
        if (Coincide(texto, QString::fromLatin1(p)))
            return true;
    }
    return false;
}

TRMensajeExcepcion Mostrar(const char *texto, bool terminar = false)
{
    return TRMensajeExcepcion { QString::fromUtf8(texto), true, terminar };
}

// The internal assertion of the MySQL client: "Assertion failure (<client source>, line N)"
// once reduced.
bool EsAsercionClienteMySql(const QString &reducido)
{
    return Coincide(reducido, QStringLiteral("Assertion failure *"))
        && reducido.endsWith(QLatin1String(" line "), Qt::CaseInsensitive)
        && (reducido.contains(QLatin1String("mysql"), Qt::CaseInsensitive)
            || reducido.contains(QLatin1String("mariadb"), Qt::CaseInsensitive));
}

} // namespace

QString ReducirMensajeExcepcion(const QString &mensaje)
{
    // "Can't connect" becomes "Cant connect", which is why the patterns below are written without
    // apostrophes, and why host addresses and line numbers do not disturb them.
    return QuitarDigitos(LimpiarTextoAlfanumerico(mensaje));
}

QString OcultarContrasenias(const QString &texto)
{
    // A quoted SQL/string value, with backslash escapes and doubled quotes.
    static const QString q = QStringLiteral(R"(('(?:[^'\\]|\\.|'')*'|"(?:[^"\\]|\\.|"")*"))");
    // In each rule group 1 is the lead-in that is kept, and what follows it is replaced:
    // PASSWORD('abc') becomes PASSWORD('***'). The first three need a quoted value, while the
    // name-and-sign rule also takes a bare word. That rule skips YES and NO, so the server's
    // "using password: YES" stays readable in the log.
    static const struct
    {
        QRegularExpression re;
        QString reemplazo;
    } reglas[] = {
        { QRegularExpression(
              QStringLiteral(R"(\b(IDENTIFIED\s+(?:VIA\s+\w+\s+)?(?:BY|USING)\s+(?:PASSWORD\s+)?))")
                  + q,
              QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("\\1'***'") },
        { QRegularExpression(QStringLiteral(R"(\b((?:OLD_)?PASSWORD\s*\(\s*))") + q,
              QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("\\1'***'") },
        { QRegularExpression(QStringLiteral(R"(\b(SET\s+PASSWORD\b[^=]*=\s*))") + q,
              QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("\\1'***'") },
        { QRegularExpression(
              QStringLiteral(
                  R"(\b((?:password|passwd|pwd|contrase(?:ñ|n)a|clave)\s*[=:]\s*)(?!(?:YES|NO)\b))")
                  + QStringLiteral(R"(('(?:[^'\\]|\\.|'')*'|"(?:[^"\\]|\\.|"")*"|[^\s;,&'"]+))"),
              QRegularExpression::CaseInsensitiveOption
                  | QRegularExpression::UseUnicodePropertiesOption),
            QStringLiteral("\\1***") },
        { QRegularExpression(QStringLiteral(R"((\b[a-z][a-z0-9+.-]*://[^:/\s@]+:)[^@\s/]+@)"),
              QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("\\1***@") },
    };
    // The rules run in order, each on the result of the one before, so a later rule may match a
    // value already masked.
    QString r = texto;
    for (const auto &regla : reglas)
        r.replace(regla.re, regla.reemplazo);
    return r;
}

// The number goes first because it does not depend on the wording of the message. The first match
// decides, both in the switch and in the patterns after it.
TRMensajeExcepcion TraducirExcepcion(const QString &mensaje, int codigoNativo)
{
    // Error numbers of the MySQL/MariaDB server and client, when the failure carries one.
    switch (codigoNativo) {
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection (system error)
        return Mostrar(MsjConexionInterrumpida, true);
    case 1049:
        return Mostrar(MsjDBNoRegistrada);
    case 2002: // no local server on the socket
    case 2003: // cannot connect to the server
    case 2005: // unknown server host
        return Mostrar(MsjServidorNoEncontrado);
    case 1044:
    case 1045:
    case 1698:
        return Mostrar(MsjUsuarioNoRegistrado);
    case 1062:
    case 1586:
        return Mostrar(MsjClaveDuplicada);
    case 1205: // lock wait timed out: the data layer words it with the busy tables
        // A text that does not start with the server's own words is taken as the data layer's and
        // shown unreduced, so table names keep their digits and punctuation.
        if (!mensaje.startsWith(QLatin1String("Lock wait timeout")))
            return TRMensajeExcepcion { mensaje, true, false };
        return Mostrar("Otro puesto de trabajo está usando los datos que necesita esta "
                       "operación y no los liberó a tiempo. La operación no se realizó; vuelva "
                       "a intentarla en unos momentos.");
    default:
        break;
    }

    const QString reducido = ReducirMensajeExcepcion(mensaje);
    if (Coincide(reducido, QStringLiteral("Access violation at address*")))
        return Mostrar("\"Access violation\" - Clase no inicializada.");
    if (EsAsercionClienteMySql(reducido))
        return TRMensajeExcepcion { QString(), false, false };
    // Same box as a lost database connection, but without ending the program: a socket failure
    // leaves it running.
    if (CoincideAlguno(reducido, { "Unknown host*", "Socket Error Code*" }))
        return Mostrar(MsjConexionInterrumpida);
    // The MariaDB client words these without "MySQL".
    if (CoincideAlguno(reducido,
            { "Lost connection to MySQL server during*", "Lost connection to server during*",
                "MySQL server has gone away*", "Server has gone away*" }))
        return Mostrar(MsjConexionInterrumpida, true);
    if (Coincide(reducido, QStringLiteral("Unknown database*")))
        return Mostrar(MsjDBNoRegistrada);
    if (CoincideAlguno(reducido,
            { "Cant connect to MySQL server on*", "Cant connect to server on*",
                "Unknown MySQL server host*", "Unknown server host*" }))
        return Mostrar(MsjServidorNoEncontrado);
    if (Coincide(reducido, QStringLiteral("Access denied for user*")))
        return Mostrar(MsjUsuarioNoRegistrado);
    if (Coincide(reducido, QStringLiteral("Duplicate entry*")))
        return Mostrar(MsjClaveDuplicada);
    // An unrecognised message is shown in its reduced form: "Error 12: sin datos." appears without
    // the number, the colon and the full stop.
    return TRMensajeExcepcion { reducido, true, false };
}
