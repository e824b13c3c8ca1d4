// "Generar Clave de la Instalación": an installation still on the program's built-in key gets a
// random key of its own. The connection accounts of its databases take the password derived
// from it, and the scrambled texts stored with the built-in key are written again under it.
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzstring_clave.h"
#include "foundation/mensajes.h"
#include "session/basesytablas.h"
#include "session/basesytablas_detalle.h"
#include "session/cuentaconexion.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace basesytablas;

namespace {

// One MySQL account of a connection account's name ('name'@'host').
struct TCuentaServidor
{
    QString base;
    QString usuario;
    QString host;
    QString claveAnterior;
};

QString Cuenta(const TCuentaServidor &c)
{
    return Literal(c.usuario) + QLatin1Char('@') + Literal(c.host);
}

bool CambiarClave(const TCuentaServidor &c, const QString &clave, QString *error)
{
    return Ejecutar(
        QStringLiteral("ALTER USER %1 IDENTIFIED BY %2").arg(Cuenta(c), Literal(clave)), error);
}

// The installation's databases (those of its prefix) that have a connection account, with the
// password each account has now.
QList<TCuentaServidor> CuentasInstalacion(const QStringList &bases)
{
    QList<TCuentaServidor> cuentas;
    for (const QString &base : bases) {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("SELECT User, Host FROM mysql.user WHERE User = ?"));
        const QString usuario = CuentaConexion(base);
        q.addBindValue(usuario);
        if (!q.exec())
            continue;
        while (q.next())
            cuentas << TCuentaServidor { base, q.value(0).toString(), q.value(1).toString(),
                ClaveUsuarioConexion(usuario) };
    }
    return cuentas;
}

// The machines connected now through those accounts: each one needs the new ini value.
QStringList PuestosConectados(const QList<TCuentaServidor> &cuentas)
{
    QStringList puestos;
    for (const TCuentaServidor &c : cuentas) {
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("SELECT DISTINCT SUBSTRING_INDEX(HOST, ':', 1) FROM "
                                 "information_schema.PROCESSLIST WHERE USER = ?"));
        q.addBindValue(c.usuario);
        if (!q.exec())
            continue;
        while (q.next()) {
            const QString puesto = q.value(0).toString();
            if (!puesto.isEmpty() && !puestos.contains(puesto))
                puestos << puesto;
        }
    }
    puestos.sort();
    return puestos;
}

// The scrambled columns kept in a company database: mail account passwords.
int RecifrarTextosBase(const QString &base, const QString &claveAnterior, QString *error)
{
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA = ? AND TABLE_NAME = 'cuentasmail' AND "
                             "COLUMN_NAME = 'PassW'"));
    q.addBindValue(base.toLower());
    if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
        return 0;
    const QString tabla = Ident(base) + QStringLiteral(".CuentasMail");
    if (!q.exec(QStringLiteral("SELECT Id_CuentaMail, PassW FROM %1").arg(tabla))) {
        *error = TextoError(q);
        return -1;
    }
    QList<std::pair<QVariant, QString>> cambios;
    while (q.next()) {
        QString clave = q.value(1).toString();
        if (RecifrarTexto(clave, claveAnterior))
            cambios.append({ q.value(0), clave });
    }
    // Row by row: a value already moved is left alone when the action is repeated.
    QSqlQuery u(Db());
    u.prepare(QStringLiteral("UPDATE %1 SET PassW = ? WHERE Id_CuentaMail = ?").arg(tabla));
    for (const auto &[id, clave] : cambios) {
        u.addBindValue(clave);
        u.addBindValue(id);
        if (!u.exec()) {
            *error = TextoError(u);
            return -1;
        }
    }
    return int(cambios.size());
}

} // namespace

bool TBasesYTablas::MigrarClaveInstalacion()
{
    const QString prefijo = ArmaPrefijoDB();
    QStringList bases;
    for (const QString &b : ListarBases()) {
        if (b.startsWith(prefijo))
            bases << b;
    }
    const QString claveTextosAnterior = ClaveEncriptacion();
    if (!UsaClaveDeFabrica()) {
        // Texts a workstation stored with the built-in key before are still moved.
        QString error;
        int textos = AplicarClaveTextos();
        for (const QString &base : bases)
            textos += std::max(0, RecifrarTextosBase(base, ClaveEncriptacionDefecto(), &error));
        MsjInformacion(QStringLiteral("La instalación ya tiene su propia clave (%1 del archivo "
                                      "ini). Textos encriptados otra vez con ella: %2.")
                           .arg(ClaveIniCuentaConexion)
                           .arg(textos));
        return false;
    }
    if (!MsjConfirmacionDefectoNo(
            QStringLiteral("Se generará la clave propia de la instalación: las cuentas de conexión "
                           "de %1 cambiarán de contraseña y los textos encriptados se volverán a "
                           "encriptar con ella. Los demás puestos no podrán conectarse hasta "
                           "tener la nueva clave en su archivo ini. ¿Continúa?")
                .arg(bases.isEmpty() ? QStringLiteral("ninguna base")
                                     : bases.join(QStringLiteral(", ")))))
        return false;

    const QList<TCuentaServidor> cuentas = CuentasInstalacion(bases);
    const QStringList puestos = PuestosConectados(cuentas);
    QString error;
    if (!GenerarClaveInstalacion(&error)) {
        MsjError(error);
        return false;
    }
    // Every account or none: on a refusal the ones already changed get their password back and
    // the ini loses the new key.
    for (qsizetype i = 0; i < cuentas.size(); ++i) {
        Avanzar(QStringLiteral("Cuenta de conexión %1").arg(cuentas[i].usuario));
        if (CambiarClave(cuentas[i], ClaveUsuarioConexion(cuentas[i].usuario), &error))
            continue;
        for (qsizetype j = 0; j < i; ++j)
            CambiarClave(cuentas[j], cuentas[j].claveAnterior, nullptr);
        EscribirIniString(IniSeccion, ClaveIniCuentaConexion, QString());
        // Only the server's reason: the statement holds the password.
        MsjError(QStringLiteral("No se pudo cambiar la contraseña de la cuenta de conexión %1: "
                                "%2. No se cambió nada.")
                     .arg(cuentas[i].usuario, error));
        return false;
    }
    RegistrarLog(QStringLiteral("Se generó la clave de la instalación (%1 del archivo ini) y se "
                                "cambiaron las contraseñas de %2 cuentas de conexión.")
                     .arg(ClaveIniCuentaConexion)
                     .arg(cuentas.size()));

    int textos = AplicarClaveTextos();
    QStringList fallas;
    for (const QString &base : bases) {
        const int n = RecifrarTextosBase(base, claveTextosAnterior, &error);
        if (n < 0)
            fallas << QStringLiteral("%1: %2").arg(base, error);
        else
            textos += n;
    }
    Avanzar(QString());
    QString texto
        = QStringLiteral(
            "Se generó la clave de la instalación y se cambiaron las contraseñas de las cuentas de "
            "conexión (%1). Textos encriptados otra vez con la nueva clave: %2.\n\n"
            "Cada uno de los demás puestos que usan estas bases necesita el valor %3 de la sección "
            "[%4] del archivo %5 de este puesto, copiado en su propio archivo ini: sin él no puede "
            "conectarse. ")
              .arg(bases.isEmpty() ? QStringLiteral("ninguna") : bases.join(QStringLiteral(", ")))
              .arg(textos)
              .arg(ClaveIniCuentaConexion, IniSeccion, IniFileName);
    texto += puestos.isEmpty()
        ? QStringLiteral("Ningún puesto está conectado ahora con estas cuentas.")
        : QStringLiteral("Conectados ahora con estas cuentas: %1.")
              .arg(puestos.join(QStringLiteral(", ")));
    if (!fallas.isEmpty())
        texto += QStringLiteral("\n\nNo se pudieron volver a encriptar los textos de %1; repita "
                                "esta acción para completarlo.")
                     .arg(fallas.join(QStringLiteral("; ")));
    MsjInformacion(texto);
    return fallas.isEmpty();
}
