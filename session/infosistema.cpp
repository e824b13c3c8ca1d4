/*
 * Gathers facts about the machine from /proc, /sys, Qt and platform helpers, and asks an echo page
 * for the public address. LeerInfoSistema fills one record by passing raw file text through small
 * parsers, which turn a missing file or key into empty text or zero instead of an error.
 * GetIPPublica works apart from it: it consults the connection test, builds a request from the ini
 * settings and filters the answer. The only state that outlives a call here is that replaceable
 * connection test.
 */
#include "session/infosistema.h"

#include "foundation/kzini.h"
#include "foundation/kzwindows.h"
#include "foundation/tablacasos.h"
#include "platform/curlbajodemanda.h"
#include "platform/network.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace {

const QString kDireccionDefecto = QStringLiteral("http://checkip.amazonaws.com/");
constexpr int kTiempoLimiteDefecto = 5000;
// An echo page is a few bytes; anything much larger is not one.
constexpr qsizetype kRespuestaMaxima = 64 * 1024;

// Returned by reference so that the same function-local object is both read and replaced; it is
// built on first use, whatever the order of static initialisation.
std::function<bool()> &estadoConexion()
{
    static std::function<bool()> f;
    return f;
}

bool conectadoPorDefecto()
{
    return platform::hasRunningInterface();
}

// Why the echo page gave no address, in the user's words where there are some.
QString motivo(const TFallaHttp &falla)
{
    using T = TFallaHttp::Tipo;
    return SegunTabla<T, QString>(falla.Motivo,
        { { T::RespuestaExcedida, QStringLiteral("la respuesta es demasiado larga") },
            { T::TiempoAgotado, QStringLiteral("se agotó el tiempo de espera") },
            { T::ConexionRechazada, QStringLiteral("el servidor rechazó la conexión") } },
        falla.Detalle);
}

// The contents of a small text file of the system; empty when missing.
QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Text past 1 MiB is cut; valorDeClave takes the first match, so the keys wanted must stand
    // before that point.
    return f.read(1024 * 1024);
}

// "clave : valor" lines of /proc/cpuinfo and /proc/meminfo: the value of the first line of the key.
QString valorDeClave(const QByteArray &texto, const QByteArray &clave)
{
    const QList<QByteArray> lineas = texto.split('\n');
    for (const QByteArray &l : lineas) {
        const qsizetype sep = l.indexOf(':');
        // The key must match whole once its padding is trimmed, so "model" does not pick up "model
        // name". Only the first colon separates, and a value with colons of its own stays
        // complete.
        if (sep > 0 && l.left(sep).trimmed() == clave)
            return QString::fromUtf8(l.mid(sep + 1).trimmed());
    }
    return {};
}

// A "/proc/meminfo" value ("16318412 kB") in bytes.
qint64 memoriaBytes(const QByteArray &meminfo, const QByteArray &clave)
{
    const QString v = valorDeClave(meminfo, clave);
    // Only the number before the first space counts: "16318412 kB" gives 16318412 * 1024 =
    // 16710053888. A missing key gives 0.
    const qint64 kb = v.section(QLatin1Char(' '), 0, 0).toLongLong();
    return kb * 1024;
}

// "256K", "1024 KB", "8M" as a decimal number of kilobytes.
QString cacheEnKB(QString texto)
{
    // Reduces the spellings to digits plus an optional K or M: "1024 KB" becomes "1024K" and
    // yields 1024, "8M" yields 8 * 1024 = 8192. A bare number counts as kilobytes, and anything
    // else non-numeric ends as empty text.
    texto = texto.trimmed().toUpper().remove(QLatin1Char(' ')).remove(QLatin1Char('B'));
    if (texto.isEmpty())
        return {};
    qint64 factor = 1;
    if (texto.endsWith(QLatin1Char('K')))
        texto.chop(1);
    else if (texto.endsWith(QLatin1Char('M'))) {
        texto.chop(1);
        factor = 1024;
    }
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok ? QString::number(n * factor) : QString();
}

QString nivel2DeCache()
{
    // The level-2 entry of the first processor's caches.
    for (int i = 0; i < 8; ++i) {
        const QString base = QStringLiteral("/sys/devices/system/cpu/cpu0/cache/index%1/").arg(i);
        // The index number does not tell the level, so each entry's own level file is read. An
        // absent entry reads as empty and the search goes on.
        if (leerArchivo(base + QStringLiteral("level")).trimmed() == "2")
            return cacheEnKB(QString::fromUtf8(leerArchivo(base + QStringLiteral("size"))));
    }
    return cacheEnKB(valorDeClave(leerArchivo(QStringLiteral("/proc/cpuinfo")), "cache size"));
}

} // namespace

bool EsDigito(const QString &texto)
{
    // Compares against the ASCII range, so digits of other scripts do not count, as they would
    // with QChar::isDigit.
    return !texto.isEmpty() && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9');
}

QString ExtraerIPDeRespuesta(const QByteArray &respuesta)
{
    QString ip;
    for (const char c : respuesta) {
        // Each byte is taken as one Latin-1 character, so line ends, markup and bytes of
        // multi-byte characters drop out. The result is filtered, not checked for the shape of an
        // address.
        const QString letra(QLatin1Char { c });
        if (EsDigito(letra) || c == '.')
            ip += letra;
    }
    return ip;
}

QString DireccionIPPublica()
{
    // Without an ini file name the setting is not read at all, and the default applies just as for
    // an empty value.
    const QString url = IniFileName.isEmpty()
        ? QString()
        : LeerIniString(IniSeccion, QStringLiteral("URLIPPublica"));
    return url.isEmpty() ? kDireccionDefecto : url;
}

int TiempoLimiteIPPublica()
{
    const int ms = IniFileName.isEmpty()
        ? 0
        : LeerIniInteger(IniSeccion, QStringLiteral("TimeOutIPPublica"));
    return ms > 0 ? ms : kTiempoLimiteDefecto;
}

std::function<bool()> FijarEstadoConexionInternet(std::function<bool()> conectado)
{
    // The old function has to be taken out before the assignment overwrites it; passing it back
    // later restores it.
    std::function<bool()> anterior = std::move(estadoConexion());
    estadoConexion() = std::move(conectado);
    return anterior;
}

bool ConectadoAInternet()
{
    return estadoConexion() ? estadoConexion()() : conectadoPorDefecto();
}

bool GetIPPublica(QString &ip, QString *error)
{
    // Cleared first so that every early return leaves it empty. Being off line also returns true,
    // so a caller must look at the text itself to know whether there is an address.
    ip.clear();
    if (!ConectadoAInternet())
        return true;

    // Only web addresses (also where it redirects): the setting must not turn this into a file
    // or other protocol read. No user agent, and an error status is a failure.
    TPeticionHttp p;
    p.Url = DireccionIPPublica().toUtf8();
    p.Agente = false;
    p.TiempoMs = TiempoLimiteIPPublica();
    p.Redirecciones = 3;
    p.EstadoDeErrorFalla = true;
    p.Limite = kRespuestaMaxima;
    QByteArray respuesta;
    long estado = 0;
    TFallaHttp falla;
    if (!EnviarHttp(p, respuesta, estado, falla)) {
        if (error)
            *error = falla.Motivo == TFallaHttp::Tipo::SinIniciar
                ? falla.Detalle
                : QStringLiteral("No se pudo obtener la IP Pública (%1).").arg(motivo(falla));
        return false;
    }
    ip = ExtraerIPDeRespuesta(respuesta);
    return true;
}

void GetIPsLocales(QStringList &lista)
{
    lista = platform::ipv4Addresses(QSysInfo::machineHostName());
}

QString TextoTiempoFuncionamiento(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    // For 273906 seconds: 3 days, with 14706 left over, which is 4 hours, 5 minutes and 6 seconds,
    // shown as "3 días 04:05:06". Under one day the day part is left out.
    const qint64 dias = segundos / 86400;
    const qint64 resto = segundos % 86400;
    const QString hora = QStringLiteral("%1:%2:%3")
                             .arg(resto / 3600, 2, 10, QLatin1Char('0'))
                             .arg((resto / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(resto % 60, 2, 10, QLatin1Char('0'));
    if (dias == 0)
        return hora;
    return QStringLiteral("%1 %2 %3")
        .arg(dias)
        .arg(dias == 1 ? QStringLiteral("día") : QStringLiteral("días"), hora);
}

TRInfoSistema LeerInfoSistema()
{
    TRInfoSistema info;
    const QByteArray uptime = leerArchivo(QStringLiteral("/proc/uptime"));
    // The first field is the uptime in seconds with decimals, which the cast drops. An unreadable
    // file gives "00:00:00".
    info.TiempoFuncionamiento
        = TextoTiempoFuncionamiento(qint64(uptime.split(' ').value(0).toDouble()));

    const QByteArray cpu = leerArchivo(QStringLiteral("/proc/cpuinfo"));
    info.Fabricante = valorDeClave(cpu, "vendor_id");
    info.Modelo = valorDeClave(cpu, "model name");
    const double mhz = valorDeClave(cpu, "cpu MHz").toDouble();
    // Some processors list no frequency; the field then stays empty instead of showing 0.
    info.FrecuenciaMhz = mhz > 0 ? QString::number(qRound64(mhz)) : QString();
    info.CacheL2 = nivel2DeCache();
    // The word size is that of this build, so a 32-bit build also looks for "64" in the
    // processor's architecture name.
    info.Es64Bits = QSysInfo::WordSize == 64
        || QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));

    const QByteArray mem = leerArchivo(QStringLiteral("/proc/meminfo"));
    info.RamTotal = memoriaBytes(mem, "MemTotal");
    // MemAvailable includes cache the kernel can reclaim, so it is usually well above MemFree.
    info.RamLibre = memoriaBytes(mem, "MemAvailable");
    // Virtual memory is physical memory plus swap, so both RAM figures must be set first.
    info.VirtualTotal = info.RamTotal + memoriaBytes(mem, "SwapTotal");
    info.VirtualLibre = info.RamLibre + memoriaBytes(mem, "SwapFree");

    info.VersionSO = QSysInfo::prettyProductName();
    info.ProductIdSO = QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
    info.ServicePackSO = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();

    // Without a screen the pointer is null and the three screen fields keep their zeros.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        info.AnchoPantalla = pantalla->size().width();
        info.AltoPantalla = pantalla->size().height();
        info.BitsPantalla = pantalla->depth();
    }

    info.NombreEquipo = GetNombreComputadora();
    info.GrupoTrabajo = platform::localDomainName();
    info.UsuarioActual = GetNombreUsuarioWindows();
    info.IPLocal = platform::firstLocalIPv4Address();
    return info;
}
