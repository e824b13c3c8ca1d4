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

size_t acumular(char *datos, size_t tam, size_t n, void *destino)
{
    static_cast<QByteArray *>(destino)->append(datos, qsizetype(tam * n));
    return tam * n;
}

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
        QUrlQuery q(url);
        q.addQueryItem(QStringLiteral("q"), consulta);
        q.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
        const QString clave = LeerIniTexto(kSeccion, QStringLiteral("Clave"));
        if (!clave.isEmpty())
            q.addQueryItem(QStringLiteral("key"), clave);
        url.setQuery(q);
        const TCurl *k = Curl(&error);
        if (!k)
            return false;
        CURL *c = k->easy_init();
        if (!c) {
            error = QStringLiteral("No se pudo iniciar la conexión HTTP.");
            return false;
        }
        const QByteArray direccion = url.toEncoded();
        const int tiempo = LeerIniInteger(kSeccion, QStringLiteral("Tiempo"));
        QByteArray cuerpo;
        char detalle[CURL_ERROR_SIZE] = {};
        k->easy_setopt(c, CURLOPT_URL, direccion.constData());
        k->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        k->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        k->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        k->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        k->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        k->easy_setopt(c, CURLOPT_USERAGENT, "Corvanta");
        k->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
        k->easy_setopt(c, CURLOPT_TIMEOUT, long(tiempo > 0 ? tiempo : 15));
        k->easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
        k->easy_setopt(c, CURLOPT_WRITEFUNCTION, &acumular);
        k->easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
        const CURLcode rc = k->easy_perform(c);
        long estado = 0;
        k->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
        k->easy_cleanup(c);
        if (rc != CURLE_OK) {
            error = QStringLiteral("Sin respuesta del servicio de mapas: ")
                + QString::fromUtf8(detalle[0] ? detalle : k->easy_strerror(rc));
            return false;
        }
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
            posiciones.clear();
            return false;
        }
        posiciones << p;
    }
    return true;
}

TGeocodificador &Geocodificador()
{
    static TGeocodificadorHttp g;
    return g;
}
