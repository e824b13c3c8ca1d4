#pragma once
// The marks a map shows: the initial one, on which the map centres, and up to 512 more. Each is
// found by its address; its information window is HTML built from its texts, all escaped.

#include <QString>
#include <array>

struct TRGoogleMapsMark
{
    QString Titulo; // 120: marker title, first line of the information window
    QString Direccion; // 120: street and number; a mark without it is skipped
    QString Localidad; // 60
    QString Provincia; // 60
    QString Pais; // 40: empty means Argentina
    double Latitud = 0; // set by the geocoding
    double Longitud = 0;
    qint32 Altura = 0;
    QString Zona; // 40
    QString Telefono; // 60
    QString Vendedor; // 40
    QString MarkURL; // 120: a link without its scheme
    QString MarkIconPath; // marker icon (initial mark only)
    bool MarkAnimado = false; // the marker drops in
    QString MarkImagePath; // picture of the information window
};

inline constexpr int kMaxMarcasMapa = 512;
using TARGoogleMapsMarks = std::array<TRGoogleMapsMark, kMaxMarcasMapa>;

// Empties a mark and an array before a caller fills them.
void LimpiarMarcasGoogleMaps(TRGoogleMapsMark &marca, TARGoogleMapsMarks &marcas);

// The text the geocoding looks up: street, then locality and province when present, then the
// country ("Argentina" when empty), separated by blanks.
QString ConsultaGeocodificacion(const TRGoogleMapsMark &marca);

// The information window: the picture (given as the page's own copy, empty for none), title,
// full address, telephone, seller and link, every text HTML-escaped.
QString VentanaInfoMarca(const TRGoogleMapsMark &marca, const QString &imagenEnPagina);
