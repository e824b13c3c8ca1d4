/*
 * Turns the text of an address into map positions by asking an HTTP search service. Geocodificador
 * hands out the one shared object, whose Geocodificar builds the request from the ini, sends it
 * with EnviarHttp and passes the body to LeerRespuestaGeocodificacion. True with an empty list
 * means that nothing matched, which callers must tell apart from false, the failed request.
 */
#include "integrations/mapas/geocodificador.h"

#include "foundation/kzini.h"
#include "platform/curlbajodemanda.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kSeccion = QStringLiteral("Mapas");
const QString kServicio = QStringLiteral("https://nominatim.openstreetmap.org/search");

// A coordinate as the services give it: a number or the text of one.
bool coordenada(const QJsonValue &v, double &r)
{
    bool ok = v.isDouble();
    r = ok ? v.toDouble() : v.toString().toDouble(&ok);
    return ok;
}

class TGeocodificadorHttp final : public TGeocodificador
{
public:
    bool Geocodificar(
        const QString &consulta, QList<TPosicionMapa> &posiciones, QString &error) override
    {
        posiciones.clear();
        const QString base = LeerIniTexto(kSeccion, QStringLiteral("GeocodificadorURL")).trimmed();
        QUrl url(base.isEmpty() ? kServicio : base);
        if (!url.isValid()
            || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
            error = QStringLiteral("La dirección del servicio de mapas no es válida: ") + base;
            return false;
        }
        // Starting from the address's own query keeps parameters written in the ini: one ending in
        // "?limit=5" still sends limit=5 before the items added here.
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("q"), consulta);
        q.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
        const QString clave = LeerIniTexto(kSeccion, QStringLiteral("Clave"));
        if (!clave.isEmpty())
            q.addQueryItem(QStringLiteral("key"), clave);
        url.setQuery(q);
        const int tiempo = LeerIniInteger(kSeccion, QStringLiteral("Tiempo"));
        TPeticionHttp p;
        p.Url = url.toEncoded();
        // Zero or a negative number in the ini becomes 15; 30 stays 30.
        p.Tiempo = tiempo > 0 ? tiempo : 15;
        p.Servicio = QStringLiteral("servicio de mapas");
        QByteArray cuerpo;
        long estado = 0;
        if (!EnviarHttp(p, cuerpo, estado, error))
            return false;
        // The body is read as places only after a 200; another status fails without parsing it.
        if (estado != 200 || !LeerRespuestaGeocodificacion(cuerpo, posiciones)) {
            error
                = QStringLiteral("Respuesta inválida del servicio de mapas (HTTP %1).").arg(estado);
            return false;
        }
        return true;
    }
};

} // namespace

bool LeerRespuestaGeocodificacion(const QByteArray &cuerpo, QList<TPosicionMapa> &posiciones)
{
    posiciones.clear();
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo, &e);
    if (e.error != QJsonParseError::NoError || !d.isArray())
        return false;
    for (const QJsonValue &v : d.array()) {
        TPosicionMapa p;
        if (!v.isObject() || !coordenada(v.toObject().value(QStringLiteral("lat")), p.Latitud)
            || !coordenada(v.toObject().value(QStringLiteral("lon")), p.Longitud)) {
            // One bad place voids the whole reply: if the second of three lacks "lon", the first
            // is dropped too and the result is false. The reply "[]" passes the loop untouched and
            // gives true with no places.
            posiciones.clear();
            return false;
        }
        posiciones << p;
    }
    return true;
}

TGeocodificador &Geocodificador()
{
    // Created on the first call and kept until the program ends, so the reference stays valid for
    // callers.
    static TGeocodificadorHttp g;
    return g;
}
