#include "einvoice-server/tributelconfig.h"

#include "platform/com/classregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <dlfcn.h>

namespace tributel {

namespace {

QString text(const QString &name, const QString &def = {})
{
    const QString v = platform::com::registryStore()
                          .value(TributelConfig::settingsKey(), name, def)
                          .toString()
                          .trimmed();
    return v.isEmpty() ? def : v;
}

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
    const bool produccion
        = text(QStringLiteral("Ambiente")).compare(QLatin1String("produccion"), Qt::CaseInsensitive)
        == 0;
    switch (s) {
    case Servicio::Wsaa:
        return serviceUrl(QStringLiteral("Wsaa"), produccion,
            QStringLiteral("https://wsaa.afip.gov.ar/ws/services/LoginCms"),
            QStringLiteral("https://wsaahomo.afip.gov.ar/ws/services/LoginCms"));
    case Servicio::Wsfev1:
        return serviceUrl(QStringLiteral("Wsfev1"), produccion,
            QStringLiteral("https://servicios1.afip.gov.ar/wsfev1/service.asmx"),
            QStringLiteral("https://wswhomo.afip.gov.ar/wsfev1/service.asmx"));
    case Servicio::Wsfexv1:
        return serviceUrl(QStringLiteral("Wsfexv1"), produccion,
            QStringLiteral("https://servicios1.afip.gov.ar/wsfexv1/service.asmx"),
            QStringLiteral("https://wswhomo.afip.gov.ar/wsfexv1/service.asmx"));
    case Servicio::Wsbfev1:
        return serviceUrl(QStringLiteral("Wsbfev1"), produccion,
            QStringLiteral("https://servicios1.afip.gov.ar/wsbfev1/service.asmx"),
            QStringLiteral("https://wswhomo.afip.gov.ar/wsbfev1/service.asmx"));
    case Servicio::Wsmtxca:
        return serviceUrl(QStringLiteral("Wsmtxca"), produccion,
            QStringLiteral("https://serviciosjava.afip.gob.ar/wsmtxca/services/MTXCAService"),
            QStringLiteral("https://fwshomo.afip.gov.ar/wsmtxca/services/MTXCAService"));
    case Servicio::Padron:
        return serviceUrl(QStringLiteral("Padron"), produccion,
            QStringLiteral("https://aws.afip.gov.ar/sr-padron/webservices/personaServiceA5"),
            QStringLiteral("https://awshomo.afip.gov.ar/sr-padron/webservices/personaServiceA5"));
    case Servicio::Wscdc:
        return serviceUrl(QStringLiteral("Wscdc"), produccion,
            QStringLiteral("https://servicios1.afip.gov.ar/wscdc/service.asmx"),
            QStringLiteral("https://wswhomo.afip.gov.ar/wscdc/service.asmx"));
    }
    return {};
}

int TributelConfig::connectTimeoutSecs()
{
    return seconds(QStringLiteral("TimeoutConexion"), 20);
}

int TributelConfig::totalTimeoutSecs()
{
    return seconds(QStringLiteral("TimeoutTotal"), 120);
}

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
    return f.isEmpty() ? libraryFolder() : withSlash(QDir::cleanPath(f));
}

QString TributelConfig::libraryFile()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&TributelConfig::libraryFile), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
    return {};
}

QString TributelConfig::libraryFolder()
{
    return withSlash(QFileInfo(libraryFile()).absolutePath());
}

} // namespace tributel
