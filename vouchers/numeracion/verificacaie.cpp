/*
 * Builds the address of the page that checks a CAIE and decides which addresses may be opened.
 * Both start from the configured host read by HostVerificaCAIE, so changing the ini key moves the
 * page and the permission together.
 */
#include "vouchers/numeracion/verificacaie.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "vouchers/navegadorcomprobantes.h"

QString HostVerificaCAIE()
{
    const QString host = LeerIniTexto(IniSeccion, QStringLiteral("VerificaCAIEHost")).trimmed();
    // The value is trimmed first, so a key holding only blanks also falls back to the default
    // host.
    return host.isEmpty() ? QStringLiteral("www.afip.gob.ar") : host;
}

namespace {

// The configured "host[:port]" as a URL authority; port -1 when none is set.
QUrl autoridadConfigurada()
{
    // The scheme is prefixed so that QUrl splits "host:port" into host and port.
    return QUrl(QStringLiteral("https://") + HostVerificaCAIE());
}

} // namespace

QUrl DireccionVerificaCAIE()
{
    QUrl url = autoridadConfigurada();
    url.setPath(QStringLiteral("/genericos/comprobantes/cae.aspx"));
    return url;
}

bool DireccionVerificaCAIEPermitida(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return false;
    // User names or passwords in the address would make it another site to the reader's eye.
    if (!url.userInfo().isEmpty())
        return false;
    const QUrl permitida = autoridadConfigurada();
    // A configured value that gives no usable host permits no address at all.
    if (!permitida.isValid() || permitida.host().isEmpty())
        return false;
    if (url.host().compare(permitida.host(), Qt::CaseInsensitive) != 0)
        return false;
    // A URL without a port counts with its scheme's default: if 8443 is configured, https on the
    // bare host means 443 and is refused.
    return permitida.port() == -1
        || url.port(esquema == QLatin1String("https") ? 443 : 80) == permitida.port();
}

void VerificarCAIEComprobante(const TRComprobante &comp)
{
    ServiciosNavegadorComprobantes().MostrarWebVerificaCAIE(DireccionVerificaCAIE().toString(),
        SoloNumeros(GetCUITEntidad(GetIdEntidad())), comp.CAIE.trimmed(), comp.NroPtoVta.trimmed(),
        comp.NroComprobante.trimmed(), SoloNumeros(comp.NroCUIT), comp.Fecha, comp.TipoComprobante,
        comp.TipoDoc, comp.Total);
}
