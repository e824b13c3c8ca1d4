/*
 * Builds variant articles in stages, each one's result feeding the next: the ticked items are
 * flattened into an ordered selection, the selection is combined with every base article into
 * preview rows, and the rows still ticked become articles. The flattened order matters, because
 * the preview finds the upper variants of a combination by remembering what came before it.
 * Nothing is written until the last stage, where each row has its own unit of work, so rows
 * already created stay when a later one fails.
 */
#include "articles/articulosvariantes.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/permisos.h"

#include <QRegularExpression>

QVector<TEntradaVariante> ArmarSeleccionVariantes(
    const QVector<TItemVariante> (&tildados)[MaxNivelesVariantes])
{
    QVector<TEntradaVariante> r;
    // Trimming comes before the cut, so leading blanks do not use up the 10 or 60 characters.
    const auto agregar = [&r](const TItemVariante &i, int nivel) {
        r.push_back({ nivel, i.Codigo.trimmed().left(10), i.Descripcion.trimmed().left(60) });
    };
    // With A and B ticked on level 1 and X on level 2, the result is A, X, B, X. With nothing
    // ticked on level 1 it is empty, whatever is ticked below.
    for (const TItemVariante &n1 : tildados[0]) {
        agregar(n1, 1);
        for (const TItemVariante &n2 : tildados[1]) {
            agregar(n2, 2);
            for (const TItemVariante &n3 : tildados[2])
                agregar(n3, 3);
        }
    }
    return r;
}

int NivelGenerador(const QVector<TEntradaVariante> &seleccion)
{
    int nivel = 0;
    // Entries with a blank code do not count, so a level made up only of those generates no
    // articles.
    for (const TEntradaVariante &e : seleccion)
        if (!e.Codigo.isEmpty())
            nivel = qMax(nivel, e.Nivel);
    return nivel;
}

QVector<TArticuloVariante> PrevisualizarArticulosVariantes(
    const QVector<TRArticulo> &bases, const QVector<TEntradaVariante> &seleccion)
{
    QVector<TArticuloVariante> r;
    const int generador = NivelGenerador(seleccion);
    if (generador == 0)
        return r;
    for (const TRArticulo &base : bases) {
        // The entries of the upper levels that the current one unfolds from.
        const TEntradaVariante *arriba[MaxNivelesVariantes] = {};
        for (const TEntradaVariante &e : seleccion) {
            // Nivel is used as an index and must lie between 1 and MaxNivelesVariantes. Each entry
            // replaces the previous one of its level, so a generating entry sees the upper entries
            // it was listed under.
            arriba[e.Nivel - 1] = &e;
            if (e.Nivel != generador)
                continue;
            QString codigo = base.Codigo.trimmed();
            QString descripcion = base.Descripcion.trimmed();
            // Base 100 with A on level 1 and X on level 2 gives 100.A.X. A level without an entry
            // still adds its separator, as in 100..X.
            for (int n = 0; n < generador; ++n) {
                codigo += QLatin1Char('.') + (arriba[n] ? arriba[n]->Codigo : QString());
                descripcion += QLatin1Char(' ') + (arriba[n] ? arriba[n]->Descripcion : QString());
            }
            r.push_back({ base.IdArticulo, codigo.left(20), descripcion.left(60), true });
        }
    }
    return r;
}

bool ListaIdsValida(const QString &ids)
{
    static const QRegularExpression soloDigitosYComas(QStringLiteral("^[0-9,]*[0-9][0-9,]*$"));
    return soloDigitosYComas.match(ids).hasMatch();
}

QVector<TRArticulo> CargarArticulosBase(const QString &ids)
{
    QVector<TRArticulo> r;
    if (!ListaIdsValida(ids))
        return r;
    // Empty parts are skipped, so "12,,15" loads two articles; an id that finds no article is left
    // out.
    for (const QString &id : ids.split(u',', Qt::SkipEmptyParts)) {
        TRArticulo a;
        if (CargarArticulo(ArtOrdXId, id.toLongLong(), a))
            r.push_back(a);
    }
    return r;
}

namespace {

// The cost and the list prices a variant starts with, its base's.
constexpr TImporte TRArticulo::*kImportesDeLaBase[] = { &TRArticulo::CostoUltimaCompra,
    &TRArticulo::PrecioVenta1, &TRArticulo::PrecioVenta2, &TRArticulo::PrecioVenta3,
    &TRArticulo::PrecioVenta4, &TRArticulo::PrecioVenta5, &TRArticulo::PrecioVenta6 };

// Inserts the article and copies its base's bill of materials in one unit of work; false when
// the code was taken (nothing written).
bool crearUno(
    TRArticulo &nuevo, qint64 idBase, const QString &filtroArticulos, const QString &filtroInsumos)
{
    // Under MySQL table locks a session reaches only the tables it has locked, and an alias needs
    // its own entry, hence Articulos_Insumos appears twice.
    const QString tabla = TablaArticulos();
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase(),
        tabla + QStringLiteral(" WRITE, Articulos_Insumos WRITE, Articulos_Insumos AS B READ"));
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(), QString());
    // Another workstation may have created the code since the preview: looked for under the lock.
    auto existe = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM ") + tabla,
        QStringLiteral("WHERE ") + filtroArticulos,
        QStringLiteral("AND((Codigo = :codigo)OR(CodigoExtenso = :codigo))") });
    // The whole code is compared, not its first 10 characters: 1000.ROJO.42 and 1000.ROJO.44 both
    // store 1000.ROJO. as Codigo, yet are different articles.
    TextoParam(existe->paramByName(QStringLiteral("codigo")), nuevo.CodigoExtenso, 20);
    existe->open();
    if (!existe->isEmpty() && existe->field(0).asInteger() > 0)
        return false;
    // Must precede the copy below, which needs the new id that the reload puts into the record.
    if (!InsertarArticulo(nuevo))
        throw platform::DatabaseError(
            QStringLiteral("No se pudo grabar el Articulo ") + nuevo.CodigoExtenso, 0, QString());
    auto copia
        = ConsultaDtMod({ QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, "
                                         "Id_ArtInsumo, Cantidad, Orden)"),
            QStringLiteral("SELECT B.Id_Entidad, :nuevo, B.Id_ArtInsumo, B.Cantidad, B.Orden"),
            QStringLiteral("FROM Articulos_Insumos AS B"),
            QStringLiteral("WHERE (B.Id_Articulo = :base) AND ") + filtroInsumos,
            QStringLiteral("ORDER BY B.Orden, B.Id_Insumo") });
    copia->paramByName(QStringLiteral("nuevo")).setAsInteger(nuevo.IdArticulo);
    copia->paramByName(QStringLiteral("base")).setAsInteger(idBase);
    copia->execSql();
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(), QString());
    return true;
}

} // namespace

int CrearArticulosVariantes(const QVector<TArticuloVariante> &filas)
{
    if (!DtModArticulosListo())
        return 0;
    // Read before any lock: the filters may look at other tables.
    const QString filtroArticulos = FiltroPtosVtaDenegados(0x21, QString());
    // The alias must stay the B that the copy in crearUno gives to the source rows.
    const QString filtroInsumos = ArmaFiltroSistema(0x21, QStringLiteral("B"));
    int creados = 0;
    for (const TArticuloVariante &f : filas) {
        if (!f.Crear)
            continue;
        TRArticulo base;
        if (!CargarArticulo(ArtOrdXId, f.IdBase, base))
            continue;
        TRArticulo nuevo;
        // The variant starts from the defaults, not from its base; only the fields assigned below
        // are carried over.
        InicializarArticuloNuevo(nuevo);
        // The code column holds 10 characters; the extended code keeps the whole one and is what
        // tells a longer code apart.
        nuevo.Codigo = f.Codigo.left(10);
        nuevo.CodigoExtenso = f.Codigo;
        nuevo.Descripcion = f.Descripcion;
        nuevo.IdArtBase = base.IdArticulo;
        nuevo.Rubro = base.Rubro;
        for (TImporte TRArticulo::*importe : kImportesDeLaBase)
            nuevo.*importe = base.*importe;
        // False means only that the code was taken. Other failures are thrown and end the run,
        // without the final count.
        if (!crearUno(nuevo, base.IdArticulo, filtroArticulos, filtroInsumos)) {
            MsjError(QStringLiteral("El Articulo ") + f.Codigo + QStringLiteral(" ya existe."));
            continue;
        }
        ++creados;
    }
    MsjInformacion(QStringLiteral("Articulos Creados : ") + QString::number(creados));
    return creados;
}
