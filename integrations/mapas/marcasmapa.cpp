/*
 * Prepares the texts of a map mark: the query sent to the geocoding and the HTML of its
 * information window. The dialog asks for the first before it knows a position and for the second
 * while it writes the page. Both functions leave the mark unchanged.
 */
#include "integrations/mapas/marcasmapa.h"

#include "foundation/kzstring.h"

void LimpiarMarcasGoogleMaps(TRGoogleMapsMark &marca, TARGoogleMapsMarks &marcas)
{
    // Assigning a fresh mark also puts the position back to 0, 0 and the animation to false.
    marca = TRGoogleMapsMark();
    marcas.fill(TRGoogleMapsMark());
}

QString ConsultaGeocodificacion(const TRGoogleMapsMark &marca)
{
    // "San Martín 450" in "Rosario", with province "Santa Fe" and no country, gives "San Martín
    // 450 Rosario Santa Fe Argentina".
    QString q = marca.Direccion;
    for (const QString &parte : { marca.Localidad, marca.Provincia })
        if (!parte.isEmpty())
            q += QLatin1Char(' ') + parte;
    q += QLatin1Char(' ') + (marca.Pais.isEmpty() ? QStringLiteral("Argentina") : marca.Pais);
    return q;
}

QString VentanaInfoMarca(const TRGoogleMapsMark &marca, const QString &imagenEnPagina)
{
    QString h;
    if (!imagenEnPagina.isEmpty())
        h += QStringLiteral(" <img src=\"") + imagenEnPagina.toHtmlEscaped()
            + QStringLiteral("\" width=60 height=54/><br/>");
    if (!marca.Titulo.isEmpty())
        h += QStringLiteral("<strong>") + marca.Titulo.toHtmlEscaped()
            + QStringLiteral("</strong><br>");
    // The address is put together first and escaped as a whole; the line break is added
    // afterwards, so it stays markup.
    h += ArmarDomicilioCompleto(marca.Direccion, marca.Localidad, marca.Provincia, {}, marca.Pais)
             .toHtmlEscaped()
        + QStringLiteral("<br>");
    if (!marca.Telefono.isEmpty())
        h += QStringLiteral("Tel.: ") + marca.Telefono.toHtmlEscaped() + QStringLiteral("<br>");
    if (!marca.Vendedor.isEmpty())
        h += QStringLiteral("Vendedor : ") + marca.Vendedor.toHtmlEscaped()
            + QStringLiteral("<br>");
    if (!marca.MarkURL.isEmpty()) {
        // The link is always http://: a text naming another scheme stays inside the address.
        const QString d = marca.MarkURL.toHtmlEscaped();
        h += QStringLiteral("<b><a href=\"http://") + d
            + QStringLiteral("\" target=\"_blank\">http://") + d + QStringLiteral("</a></b><br/>");
    }
    return h;
}
