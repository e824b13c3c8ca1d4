/*
 * Answers where the library's services, timeouts, certificates and cache are, from the settings
 * store with built-in defaults. All lookups of settings go through text or seconds, which replace
 * blank or unusable values by the default. Nothing is kept here between calls, so each call asks
 * the store again. The folder methods rest on libraryFile, which finds the library's own path at
 * run time.
 */
#include "einvoice-server/tributelconfig.h"

#include "platform/com/classregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <dlfcn.h>

namespace tributel {

namespace {

// The default is applied twice: by the store when the setting is missing, and here when it exists
// but is blank.
QString text(const QString &name, const QString &def = {})
{
    const QString v = platform::com::registryStore()
                          .value(TributelConfig::settingsKey(), name, def)
                          .toString()
                          .trimmed();
    return v.isEmpty() ? def : v;
}

// "0", "-5" and "abc" all give the default, so a setting cannot switch a timeout off.
int seconds(const QString &name, int def)
{
    bool ok = false;
    const int v
        = platform::com::registryStore().value(TributelConfig::settingsKey(), name, def).toInt(&ok);
    return ok && v > 0 ? v : def;
}

// A service's address: <name>URL when set, else the one of the environment in use (each of
// them a setting with the agency's address as its default).
QString serviceUrl(const QString &name, bool produccion, const QString &prod, const QString &homo)
{
    // For "Wsaa" the order is WsaaURL, then WsaaProduccion or WsaaHomologacion, then the built-in
    // address.
    const QString o = text(name + QLatin1String("URL"));
    if (!o.isEmpty())
        return o;
    return produccion ? text(name + QLatin1String("Produccion"), prod)
                      : text(name + QLatin1String("Homologacion"), homo);
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString TributelConfig::settingsKey()
{
    return QStringLiteral("Software\\Tributel");
}

QString TributelConfig::defaultUrl(Servicio s)
{
    // Any value other than "produccion", in whatever case, selects testing: a missing setting
    // does, and so does "prod".
    const bool produccion
        = text(QStringLiteral("Ambiente")).compare(QLatin1String("produccion"), Qt::CaseInsensitive)
        == 0;
    // Each service's setting name and the agency's production and testing addresses, in the
    // order of Servicio.
    struct Direcciones
    {
        const char *nombre;
        const char *produccion;
        const char *homologacion;
    };
    static const Direcciones tabla[] = {
        { "Wsaa", "https://wsaa.afip.gov.ar/ws/services/LoginCms",
            "https://wsaahomo.afip.gov.ar/ws/services/LoginCms" },
        { "Wsfev1", "https://servicios1.afip.gov.ar/wsfev1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfev1/service.asmx" },
        { "Wsfexv1", "https://servicios1.afip.gov.ar/wsfexv1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsfexv1/service.asmx" },
        { "Wsbfev1", "https://servicios1.afip.gov.ar/wsbfev1/service.asmx",
            "https://wswhomo.afip.gov.ar/wsbfev1/service.asmx" },
        { "Wsmtxca", "https://serviciosjava.afip.gob.ar/wsmtxca/services/MTXCAService",
            "https://fwshomo.afip.gov.ar/wsmtxca/services/MTXCAService" },
        { "Padron", "https://aws.afip.gov.ar/sr-padron/webservices/personaServiceA5",
            "https://awshomo.afip.gov.ar/sr-padron/webservices/personaServiceA5" },
        { "Wscdc", "https://servicios1.afip.gov.ar/wscdc/service.asmx",
            "https://wswhomo.afip.gov.ar/wscdc/service.asmx" },
    };
    // The enum value is the row index, so a new Servicio needs its row at the same position in the
    // table.
    const Direcciones &d = tabla[int(s)];
    return serviceUrl(QString::fromLatin1(d.nombre), produccion, QString::fromLatin1(d.produccion),
        QString::fromLatin1(d.homologacion));
}

int TributelConfig::connectTimeoutSecs()
{
    return seconds(QStringLiteral("TimeoutConexion"), 20);
}

int TributelConfig::totalTimeoutSecs()
{
    return seconds(QStringLiteral("TimeoutTotal"), 120);
}

// Hosts are compared whole: listing a host does not cover its subdomains. Blanks around the ';'
// are ignored, and an address from which no host can be parsed gives false.
bool TributelConfig::relaxedCiphers(const QString &url)
{
    const QString host = QUrl(url).host();
    if (host.isEmpty())
        return false;
    const QStringList hosts
        = text(QStringLiteral("CifradoRelajado")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &h : hosts)
        if (h.trimmed().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TributelConfig::caBundle()
{
    return text(QStringLiteral("CertificadosCA"));
}

QString TributelConfig::cacheFolder()
{
    const QString f = text(QStringLiteral("CarpetaCache"));
    // cleanPath removes a trailing slash and withSlash puts one back, so "/var/x" and "/var/x//"
    // both give "/var/x/".
    return f.isEmpty() ? libraryFolder() : withSlash(QDir::cleanPath(f));
}

QString TributelConfig::libraryFile()
{
    Dl_info info {};
    // dladdr names the loaded module that contains this very function, which is the shared library
    // even when another program loaded it. The method is static, so its address is a plain
    // function pointer that can be cast.
    if (dladdr(reinterpret_cast<void *>(&TributelConfig::libraryFile), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
    return {};
}

QString TributelConfig::libraryFolder()
{
    return withSlash(QFileInfo(libraryFile()).absolutePath());
}

} // namespace tributel
