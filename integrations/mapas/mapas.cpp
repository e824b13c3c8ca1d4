/*
 * Turns a typed address, a company, a delivery place or a transport destination into marks and
 * opens the map on them. Marca builds the initial mark in all four cases. The company and the
 * delivery place go through Mostrar, which adds the current branch as a further mark; the other
 * two call MostrarGoogleMaps with an array of empty marks. The calls return when the map dialog
 * ends.
 */
#include "integrations/mapas/mapas.h"

#include "companies/entidades.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "integrations/mapas/frmdlgdireccion.h"
#include "integrations/mapas/frmkzgooglemaps.h"

#include <QDialog>
#include <QRegularExpression>
#include <memory>

namespace {

// The current branch as a further mark, so the map shows where the goods leave from.
void MarcaSucursal(TRGoogleMapsMark &m)
{
    TRSucursal s;
    // A branch that cannot be loaded leaves the mark empty, and the map skips a mark without an
    // address.
    if (!CargarSucursal(GetIdSucursal(), s))
        return;
    m.Titulo = s.Nombre;
    m.Direccion = s.Direccion;
    m.Localidad = s.Localidad;
    // With code 0 the province stays empty and drops out of the look-up text. The country is not
    // set either, so the look-up uses Argentina.
    if (s.CodigoProvincia != 0)
        m.Provincia = GetNombreProvincia(s.CodigoProvincia);
    m.Telefono = s.Telefono;
}

TRGoogleMapsMark Marca(const QString &titulo, const QString &direccion, const QString &localidad,
    const QString &provincia, const QString &pais = QString())
{
    TRGoogleMapsMark m;
    m.Titulo = titulo;
    m.Direccion = direccion;
    m.Localidad = localidad;
    m.Provincia = provincia;
    m.Pais = pais;
    return m;
}

void Mostrar(const QString &titulo, const TRGoogleMapsMark &marca)
{
    // The array starts with 512 empty marks; slot 0 takes the branch and the rest are skipped.
    auto marcas = std::make_unique<TARGoogleMapsMarks>();
    MarcaSucursal((*marcas)[0]);
    MostrarGoogleMaps(titulo, marca, *marcas);
}

} // namespace

void BuscarDireccionEnMapa()
{
    QString calle, altura, pais, localidad, provincia;
    if (PedirDireccion(QString(), calle, altura, pais, localidad, provincia) != QDialog::Accepted)
        return;
    // " San Martín " and "450" give "San Martín 450". The outer trim matters after F2, which may
    // accept empty fields: two empty ones give an empty text instead of a blank, and the map then
    // looks nothing up.
    const QString direccion = (calle.trimmed() + QLatin1Char(' ') + altura.trimmed()).trimmed();
    const TRGoogleMapsMark m = Marca(direccion, direccion, localidad, provincia, pais);
    auto marcas = std::make_unique<TARGoogleMapsMarks>();
    MostrarGoogleMaps(m.Titulo, m, *marcas);
}

void MostrarMapaEmpresa(const TREmpresa &e)
{
    TRGoogleMapsMark m = Marca(e.Nombre, e.Direccion, e.Localidad, e.Provincia, e.Pais);
    m.Telefono = e.Telefono;
    m.Vendedor = e.CodigoVendedor;
    m.MarkURL = QString(e.PaginaWeb)
                    .remove(QRegularExpression(
                        QStringLiteral("^[a-z]+://"), QRegularExpression::CaseInsensitiveOption));
    m.MarkAnimado = true;
    Mostrar(e.Nombre, m);
}

void MostrarMapaLugarEntrega(const TREmpresa &e, const TRLugarEntrega &lugar)
{
    TRGoogleMapsMark m = Marca(e.Nombre + QStringLiteral(" - ") + lugar.Descripcion,
        lugar.Direccion, lugar.Localidad, lugar.Provincia, lugar.Pais);
    // The telephone is the company's; the address comes from the delivery place.
    m.Telefono = e.Telefono;
    m.MarkAnimado = true;
    Mostrar(m.Titulo, m);
}

void MostrarMapaDestinoCOT(
    const QString &direccion, const QString &localidad, const QString &provincia)
{
    const TRGoogleMapsMark m = Marca(direccion, direccion, localidad, provincia);
    auto marcas = std::make_unique<TARGoogleMapsMarks>();
    MostrarGoogleMaps(QStringLiteral("Ubicación de "), m, *marcas);
}
