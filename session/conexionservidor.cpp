/*
 * Works out which database server to use, opens the connection and refuses a server whose
 * lower_case_table_names is not 1. ConectarServidor ties the steps together: TLS options from the
 * ini, then server, port and account, then the opening, then VerificarServidor on the open
 * connection. Failures of those last two steps are shown through DetenerInicio, whereas
 * ParametrosServidorDelEntorno hands its reason back through a pointer and shows nothing. The
 * function that reads server variables is shared by the whole process and can be swapped.
 */
#include "session/conexionservidor.h"

#include "foundation/kzini.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/db/connection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace {

// A system variable's name cannot be bound as a value, so it is joined to the statement after
// being matched against a pattern of lower-case letters and underscores. A refused name, a failed
// query and an empty result all give an invalid QVariant, which VerificarServidor takes as
// unreadable.
QVariant LeerVariable(const QSqlDatabase &db, const QString &variable)
{
    static const QRegularExpression kNombre(QStringLiteral("^[a-z_]+$"));
    if (!kNombre.match(variable).hasMatch())
        return {};
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT @@") + variable) || !q.next())
        return {};
    return q.value(0);
}

TLectorVariableServidor &Lector()
{
    // Starts empty, which means LeerVariable is used. The reference returned lets
    // FijarLectorVariableServidor exchange the stored function in place.
    static TLectorVariableServidor lector;
    return lector;
}

// A port typed by hand: digits only, 1..65535; 0 otherwise.
int Puerto(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Zero can serve as the error value because it lies outside the accepted range: " 3306 " gives
    // 3306, while "70000" and "abc" give 0.
    return ok && n > 0 && n <= 65535 ? n : 0;
}

} // namespace

// Control comes back to the caller, so each call here is followed by a return of false.
void DetenerInicio(const QString &texto)
{
    // The error box leaves the text in the log too, even when nobody is there to close it.
    MsjError(texto);
}

TParametrosServidor ParametrosServidorDelEntorno(TKZWinReg *reg, QString *error)
{
    TParametrosServidor p;
    QString motivo;
    const QString host = qEnvironmentVariable("CORVANTA_DB_HOST").trimmed();
    // The host alone decides the source. Once it is set, the workstation's server is not
    // consulted, even if the port turns out to be unusable.
    if (!host.isEmpty()) {
        p.Origen = QStringLiteral("entorno");
        p.Servidor = host;
        const QString puerto = qEnvironmentVariable("CORVANTA_DB_PORT");
        // Only a blank port becomes 3306. One that is present but unreadable, such as "33x6",
        // stays 0 and is reported instead of being replaced by the default.
        p.Puerto = puerto.trimmed().isEmpty() ? 3306 : Puerto(puerto);
        if (p.Puerto == 0)
            motivo = QStringLiteral("El puerto del servidor de base de datos (CORVANTA_DB_PORT = "
                                    "\"%1\") no es válido.")
                         .arg(puerto);
        p.Usuario = qEnvironmentVariable("CORVANTA_DB_USER");
        p.Clave = qEnvironmentVariable("CORVANTA_DB_PASSWORD");
    } else if (reg && !reg->WRegGetDefServer().isEmpty()) {
        p.Origen = QStringLiteral("puesto");
        p.Servidor = reg->WRegGetDefServer();
        // There is no default port on this branch: an empty workstation port gives 0 and an error.
        p.Puerto = Puerto(reg->WRegGetDefPort());
        if (p.Puerto == 0)
            motivo = QStringLiteral("El puerto del servidor por defecto del puesto de trabajo no "
                                    "es válido.");
        // The workstation keeps no account: until the log-in dialog asks for one, the account
        // can only come from the environment.
        p.Usuario = qEnvironmentVariable("CORVANTA_DB_USER");
        p.Clave = qEnvironmentVariable("CORVANTA_DB_PASSWORD");
    } else {
        motivo = QStringLiteral(
            "No hay un servidor de base de datos configurado. Defina las variables "
            "CORVANTA_DB_HOST y CORVANTA_DB_PORT, o el servidor y el puerto por defecto del puesto "
            "de trabajo.");
    }
    // Written on success too, with an empty text, so the caller's variable does not keep an older
    // reason.
    if (error)
        *error = motivo;
    return p;
}

TLectorVariableServidor FijarLectorVariableServidor(TLectorVariableServidor lector)
{
    // After the swap the parameter holds the earlier reader, which the caller can pass back later
    // to restore it.
    std::swap(Lector(), lector);
    return lector;
}

QString MensajeServidorNoAdmitido(const QString &valor)
{
    return QStringLiteral(
        "El servidor de base de datos no está configurado como el sistema necesita: "
        "lower_case_table_names vale %1 y debe valer 1 (nombres de tablas sin distinguir "
        "mayúsculas de minúsculas).\nAgregue lower_case_table_names=1 a la configuración del "
        "servidor (sección [mysqld]) y vuelva a iniciarlo antes de crear las bases de datos.")
        .arg(valor);
}

bool VerificarServidor(const QSqlDatabase &db)
{
    const QString variable = QStringLiteral("lower_case_table_names");
    const QVariant v = Lector() ? Lector()(db, variable) : LeerVariable(db, variable);
    // A reader may return a valid QVariant that holds an SQL NULL, so both tests are needed.
    if (!v.isValid() || v.isNull()) {
        DetenerInicio(
            QStringLiteral("No se pudo leer la configuración del servidor de base de datos "
                           "(lower_case_table_names)."));
        return false;
    }
    if (v.toString().trimmed() != QLatin1String("1")) {
        DetenerInicio(MensajeServidorNoAdmitido(v.toString().trimmed()));
        return false;
    }
    return true;
}

platform::ConnectionLimits LimitesConexionDelIni()
{
    platform::ConnectionLimits l;
    auto leer = [](const char *clave, int &destino) {
        constexpr int kMaximo = 3600;
        // With zero or a negative number destino is left alone, so the default of ConnectionLimits
        // survives. A setting of 5000 ends as 3600.
        const int n = LeerIniInteger(IniSeccion, QLatin1String(clave));
        if (n > 0)
            destino = std::min(n, kMaximo);
    };
    leer("TiempoConexionBD", l.connectTimeout);
    leer("TiempoLecturaBD", l.readTimeout);
    leer("TiempoEscrituraBD", l.writeTimeout);
    leer("EsperaBloqueoBD", l.lockWaitTimeout);
    return l;
}

platform::TlsOptions TlsDelIni(const QString &perfil)
{
    QString seccion = IniSeccion;
    const QString propia = QStringLiteral("Conexion ") + perfil;
    // The choice covers the whole section, not single keys: a profile with its own TLS value but
    // no TLSCA does not take TLSCA from the main section.
    if (!perfil.isEmpty() && !LeerIniString(propia, QStringLiteral("TLS")).isEmpty())
        seccion = propia;
    platform::TlsOptions tls;
    tls.enabled = LeerIniFlag(seccion, QStringLiteral("TLS"));
    if (!tls.enabled)
        return tls;
    tls.caFile = LeerIniTexto(seccion, QStringLiteral("TLSCA"));
    tls.certFile = LeerIniTexto(seccion, QStringLiteral("TLSCertificado"));
    tls.keyFile = LeerIniTexto(seccion, QStringLiteral("TLSClave"));
    tls.cipher = LeerIniString(seccion, QStringLiteral("TLSCifrados"));
    return tls;
}

bool ConectarServidor(platform::Connection &conexion, const TParametrosServidor &parametros)
{
    conexion.close();
    conexion.setTls(TlsDelIni());
    conexion.setServer(parametros.Servidor);
    conexion.setPort(parametros.Puerto);
    conexion.setUsername(parametros.Usuario);
    conexion.setPassword(parametros.Clave);
    conexion.setDatabase(QString());
    if (!conexion.open()) {
        DetenerInicio(
            QStringLiteral("No se pudo conectar con el servidor de base de datos %1:%2.\n%3")
                .arg(parametros.Servidor)
                .arg(parametros.Puerto)
                .arg(conexion.lastErrorText()));
        return false;
    }
    if (!VerificarServidor(conexion.sqlDatabase())) {
        // The server answered but was refused, so the connection is closed before reporting
        // failure.
        conexion.close();
        return false;
    }
    return true;
}
