/*
 * Loads the town list from a CSV resource into one list per province, indexed by Id_Provincia, and
 * hands out references to those lists. The load runs once, on the first request, and the table
 * then lives unchanged until the program ends.
 */
#include "companies/localidadescp.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <array>

namespace {

// The provinces by their Id_Provincia, with the names the list uses.
constexpr std::array<const char *, 25> kProvincias = { "", "Capital Federal", "Buenos Aires",
    "Catamarca", "Cordoba", "Corrientes", "Chaco", "Chubut", "Entre Rios", "Formosa", "Jujuy",
    "La Pampa", "La Rioja", "Mendoza", "Misiones", "Neuquen", "Rio Negro", "Salta", "San Juan",
    "San Luis", "Santa Cruz", "Santa Fe", "Santiago del Estero", "Tierra del Fuego", "Tucuman" };

using TTabla = std::array<QList<TLocalidadCP>, kProvincias.size()>;

// "Provincia,Localidad,CodigoPostal"; no field carries a comma or a quote.
TTabla leer()
{
    TTabla tabla;
    QHash<QString, int> ids;
    // Starts at 1, which keeps 0 free to mean "unknown province" in the lookup below. The keys are
    // lower case so that the case used in the file does not matter.
    for (size_t i = 1; i < kProvincias.size(); ++i)
        ids.insert(QString::fromLatin1(kProvincias[i]).toLower(), int(i));
    QFile f(QStringLiteral(":/recursos/localidades_codigopostal.csv"));
    // The caller keeps this result for good: if the resource cannot be opened, every province
    // stays empty for the whole run.
    if (!f.open(QIODevice::ReadOnly))
        return tabla;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine(); // header
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(u',');
        if (c.size() != 3)
            continue;
        const int id = ids.value(c[0].trimmed().toLower(), 0);
        const QString nombre = c[1].trimmed().left(60);
        if (id == 0 || nombre.isEmpty())
            continue;
        tabla[size_t(id)].append({ nombre, c[2].trimmed() });
    }
    // Stable, so the several postal codes of one town stay in file order.
    for (auto &lista : tabla)
        std::stable_sort(lista.begin(), lista.end(),
            [](const TLocalidadCP &a, const TLocalidadCP &b) { return a.Localidad < b.Localidad; });
    return tabla;
}

} // namespace

const QList<TLocalidadCP> &LocalidadesConCodigoPostal(int idProvincia)
{
    static const TTabla tabla = leer();
    static const QList<TLocalidadCP> ninguna;
    // The sign is tested before the cast, since a negative id would turn into a huge index. 24 is
    // the last valid id; 25 equals the table size and gets the empty list.
    return idProvincia > 0 && size_t(idProvincia) < tabla.size() ? tabla[size_t(idProvincia)]
                                                                 : ninguna;
}
