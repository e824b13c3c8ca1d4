#pragma once
// Finding an address on the map: the text of an address turns into zero or more positions. The
// program's backend asks the HTTP(S) geocoding service of the ini's [Mapas] section
// (GeocodificadorURL, Clave, Tiempo), whose reply is a JSON list of places with "lat" and "lon".

#include <QList>
#include <QString>

struct TPosicionMapa
{
    double Latitud = 0;
    double Longitud = 0;
};

class TGeocodificador
{
public:
    virtual ~TGeocodificador() = default;
    // The places found for the text (none when nothing matches); false when the service could
    // not be asked or did not answer in its form, with the reason in `error`.
    virtual bool Geocodificar(
        const QString &consulta, QList<TPosicionMapa> &posiciones, QString &error)
        = 0;
};

// The geocoding of the workstation: the configured service.
TGeocodificador &Geocodificador();

// The places of a reply of the service; false when it is not a list of places.
bool LeerRespuestaGeocodificacion(const QByteArray &cuerpo, QList<TPosicionMapa> &posiciones);
