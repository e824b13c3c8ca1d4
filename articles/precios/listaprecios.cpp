/*
 * Builds the lines of a printed price list from a stored format. The format is loaded first, the
 * titles are made from it, and a builder then assembles a common article query and runs it once,
 * per brand, or per category of each set, depending on the grouping. Headings and articles are
 * appended in print order to one shared vector, and a category or brand heading is cut off again
 * when no article follows it. Each stored price passes through surcharge, VAT and the other taxes
 * before it becomes text.
 */
#include "articles/precios/listaprecios.h"

#include "articles/busquedasarticulos.h"
#include "articles/conjuntosrubros.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QRegularExpression>

// The order of steps matters: the surcharge raises the base on which both VAT and the percentage
// tax are taken. For 100 with a surcharge of 10, full VAT share at 21 and internal tax of 5 %, the
// base is 110, the VAT 23.10 and the internal tax 5.50, giving 138.60 with both flags set.
TImporte PrecioDeLista(const TImporte &precio, const TImpuestosLista &imp, const TImporte &recargo,
    bool conIva, bool conImpuestos)
{
    constexpr auto modo = TModoRedondeo::MitadAlejandoseDeCero;
    TImporte x = precio;
    if (!recargo.EsCero())
        x = x + x.Porcentaje(recargo, modo);
    // Computed before VAT is added to x, so the internal tax is never charged on the VAT.
    const TImporte impInterno
        = imp.ImpIntPorc.EsCero() ? TImporte() : x.Porcentaje(imp.ImpIntPorc, modo);
    if (conIva && !x.EsCero() && !imp.GravadoIVA.EsCero() && !imp.Alicuota.EsCero())
        x = x + x.Porcentaje(imp.GravadoIVA, modo).Porcentaje(imp.Alicuota, modo);
    if (conImpuestos)
        x = x + imp.ImpIntFijo + imp.RetunitFija + impInterno;
    return x;
}

namespace {

// Falls back to two decimals with thousands separators when no mask is configured; the result is
// thus never empty.
QString mascaraPrecio()
{
    const QString mascara = GetMascaraPrecio();
    return mascara.isEmpty() ? QStringLiteral("#,##0.00") : mascara;
}

// A price of exactly zero prints as dashes and does not go through the mask.
QString textoConMascara(const TImporte &precio, const QString &mascara)
{
    return precio.EsCero() ? QStringLiteral("--------.--")
                           : platform::formatDecimalText(precio.toString(), mascara);
}

} // namespace

QString TextoPrecioLista(const TImporte &precio)
{
    return textoConMascara(precio, mascaraPrecio());
}

namespace {

// Each order of the lists: what the title adds and how the query sorts.
struct TOrdenLista
{
    TArticulosOrdenadosX orden;
    const char *sufijo;
    const char *sql;
};

// The table is static, so the returned pointer stays valid after the call. An order that is not in
// the table gives null, and both callers have to handle that.
const TOrdenLista *ordenLista(TArticulosOrdenadosX orden)
{
    static constexpr TOrdenLista kOrdenes[] = {
        { ArtOrdXId, " Ordenados por Id_Articulo", "ORDER BY A.Id_Articulo" },
        { ArtOrdXCodigo, " Ordenados por Código", "ORDER BY CompletarCodigo(A.Codigo)" },
        { ArtOrdXCodigoExt, " Ordenados por CodigoExtenso", "ORDER BY A.CodigoExtenso" },
        { ArtOrdXDescripcion, " Ordenados por Descripción", "ORDER BY A.Descripcion" },
        { ArtOrdXOrden, " Ordenados por Orden - Código",
            "ORDER BY A.CodListaPrecios, CompletarCodigo(A.Codigo)" },
    };
    for (const TOrdenLista &o : kOrdenes)
        if (o.orden == orden)
            return &o;
    return nullptr;
}

} // namespace

// An unlisted order leaves the title without a suffix, although the query then still sorts by
// description.
QString SufijoOrdenLista(TArticulosOrdenadosX orden)
{
    const TOrdenLista *o = ordenLista(orden);
    return o ? QString::fromUtf8(o->sufijo) : QString();
}

namespace {

QString ordenSql(TArticulosOrdenadosX orden)
{
    const TOrdenLista *o = ordenLista(orden);
    return QString::fromUtf8(o ? o->sql : "ORDER BY A.Descripcion");
}

// A category text as a plain list for an IN: only digits and commas ever reach the query.
QString listaIn(const QString &rubros)
{
    static const QRegularExpression soloCodigos(QStringLiteral("^\\d+(,\\d+)*$"));
    const QString expandida = ExpandirListaCodigos(rubros);
    return soloCodigos.match(expandida).hasMatch() ? expandida : QString();
}

// Every query of the list shows its text first when the workstation debugs queries.
std::unique_ptr<platform::Query> abrir(const QStringList &sql)
{
    auto q = ConsultaDtMod(sql);
    // Shown before opening, so the text is visible even if the server then rejects the query.
    if (EsQueryDebug())
        MsjInformacion(q->sqlText());
    q->open();
    return q;
}

// Holds references to the caller's list and its format, so the list must outlive the object and
// its format must be loaded before construction. armar prepares the filter, the common query and
// the column indexes that the private methods read, so it has to run first. It appends to those
// members without clearing them, which makes an object good for one run.
class Armado
{
public:
    Armado(TListaPrecios &lista, TArticulosOrdenadosX orden)
        : l(lista)
        , f(lista.Formato)
        , orden(orden)
    { }

    // Grouping by sets is tested first and brand grouping second; when both flags are set, brands
    // are nested inside the categories of each set. The format's own category text is read just in
    // the ungrouped case. On false, error holds the reason and no line has been added.
    bool armar(QString &error)
    {
        // The filter is built for the alias A, so each query that includes it must name its main
        // table A, the query on the sets too.
        filtro = FiltroPtosVtaDenegados(33, QStringLiteral("A"));
        base = {
            QStringLiteral(
                "SELECT A.Codigo, A.CodigoExtenso, A.Descripcion, A.GravadoIVA, "
                "A.PorcentajeAlicuotaIVA, A.ImpIntFijo, A.ImpIntPorc, A.RetunitFija, A.EsOferta, "
                "A.CostoUltimaCompra, A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3, "
                "A.PrecioVenta4, A.PrecioVenta5, A.PrecioVenta6, "
                "GetMarcaArticulo(A.Id_Articulo) AS Marca"),
            QStringLiteral("FROM Articulos AS A"),
            QStringLiteral("WHERE A.EstaEnLista AND (A.Estado = 20) AND A.EsPVenta")
        };
        for (size_t i = 0; i < 4; ++i) {
            const TRColumnaLista &c = f.Columnas[i];
            if (!c.Activa)
                continue;
            const auto precio = PrecioListaDeColumna(c.Columna);
            if (!precio) {
                error = QStringLiteral("La columna de precio %1 no es un precio del artículo (%2).")
                            .arg(i + 1)
                            .arg(c.Columna);
                return false;
            }
            // With zero prices excluded, each active column adds its own condition. An article
            // priced 50 in one active column and 0 in another is therefore left out entirely, not
            // printed with a gap.
            columnas[i] = int(*precio);
            // Left out on the stored price, before surcharge and taxes.
            if (!f.ImprimeArtsConPrecioCero)
                base << QStringLiteral("AND (A.%1 <> 0)").arg(ColumnaPrecioLista(*precio));
        }
        // When grouping by brand, the format's single brand is ignored and the brands found by
        // porMarcas take its place.
        if (!f.AgrupaXMarca && f.IdMarca != 0)
            base << QStringLiteral("AND (A.Id_Marca = %1)").arg(f.IdMarca);
        if (f.SoloOfertas)
            base << QStringLiteral("AND A.EsOferta");
        base << QStringLiteral("AND ") + filtro;

        if (f.AgrupaXConjYRubros)
            return porConjuntos();
        if (f.AgrupaXMarca) {
            porMarcas(QString());
            return true;
        }
        const QString in = listaIn(f.Rubros);
        if (in.isEmpty()) {
            error = QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047");
            return false;
        }
        // Works on a copy, as do the grouped paths, so base stays the same for the next query.
        articulos(QStringList(base) << QStringLiteral("AND (A.Rubro IN (%1))").arg(in));
        return true;
    }

private:
    TListaPrecios &l;
    const TRFormatoLista &f;
    TArticulosOrdenadosX orden;
    QString filtro;
    QStringList base;
    // Index of the price for each printed column, as in TPrecioLista; -1 marks an inactive column,
    // which articulos skips.
    std::array<int, 4> columnas { -1, -1, -1, -1 };

    bool porConjuntos()
    {
        QStringList sql {
            QStringLiteral(
                "SELECT CodConjunto, Nombre, ConjuntoRubros FROM Articulos_Conjuntos AS A"),
            QStringLiteral("WHERE ") + filtro, QStringLiteral("AND (CodConjunto <> 0)")
        };
        // The set narrows the query when its code is not 0; with no set chosen, or with code 0,
        // the sets are all listed.
        const qint64 codigo = f.IdConjunto != 0 ? GetCodConjunto(f.IdConjunto) : 0;
        if (codigo != 0)
            sql << QStringLiteral("AND (Id_Conjunto = %1)").arg(f.IdConjunto);
        sql << QStringLiteral("ORDER BY CodConjunto");
        auto conjuntos = abrir(sql);
        QString rubrosIn;
        for (conjuntos->first(); !conjuntos->eof(); conjuntos->next()) {
            const QString rubros
                = conjuntos->fieldByName(QStringLiteral("ConjuntoRubros")).asString().trimmed();
            // A set whose categories hold no articles is skipped before its heading is added.
            if (GetCantArticulosRubros(rubros) == 0)
                continue;
            TRenglonLista cab;
            cab.Tipo = TTipoRenglonLista::Conjunto;
            cab.Codigo = conjuntos->fieldByName(QStringLiteral("CodConjunto")).asString();
            cab.Texto = conjuntos->fieldByName(QStringLiteral("Nombre")).asString();
            l.Renglones.push_back(cab);
            // An invalid list keeps the previous set's categories.
            if (TextoRubrosValido(rubros))
                rubrosIn = listaIn(rubros);
            // Still empty when no usable category list has been seen so far; the query below would
            // then get an empty IN.
            if (rubrosIn.isEmpty())
                continue;
            auto cats = abrir({ QStringLiteral("SELECT CodRubro, Nombre FROM Articulos_Rubros"),
                QStringLiteral("WHERE CodRubro IN (%1)").arg(rubrosIn),
                QStringLiteral("ORDER BY CodRubro") });
            for (cats->first(); !cats->eof(); cats->next()) {
                TRenglonLista r;
                r.Tipo = TTipoRenglonLista::Rubro;
                r.Codigo = cats->fieldByName(QStringLiteral("CodRubro")).asString();
                r.Texto = cats->fieldByName(QStringLiteral("Nombre")).asString();
                const QString condicion
                    = QStringLiteral("AND (A.Rubro = %1)").arg(r.Codigo.toInt());
                // Remembers the length before the heading, so that one resize can remove it if
                // nothing follows.
                const size_t antes = l.Renglones.size();
                l.Renglones.push_back(r);
                const size_t agregados = f.AgrupaXMarca ? porMarcas(condicion)
                                                        : articulos(QStringList(base) << condicion);
                if (agregados == 0)
                    l.Renglones.resize(antes); // the category prints only with something under it
            }
        }
        return true;
    }

    // The brands (of the category when one is given), each followed by its articles; the number
    // of lines added.
    size_t porMarcas(const QString &condicionRubro)
    {
        // Counted from here so that the caller sees headings and articles together. Brands without
        // articles are removed again, so 0 really means that nothing was printed.
        const size_t inicio = l.Renglones.size();
        // Null and 0 fall into one group, "- Sin Marca -". The name of any other brand is looked
        // up through one article of the group, the one with the lowest id. Offer and zero-price
        // conditions are not part of this query, so a brand can come back that has no printable
        // article.
        auto marcas = abrir({ QStringLiteral("SELECT IFNULL(A.Id_Marca, 0) AS IdMarca,"),
            QStringLiteral(
                "IF(IFNULL(A.Id_Marca, 0) = 0, '- Sin Marca -', "
                "IFNULL(GetMarcaArticulo(MIN(A.Id_Articulo)), '- Sin Marca -')) AS Marca"),
            QStringLiteral("FROM Articulos AS A"), QStringLiteral("WHERE ") + filtro,
            condicionRubro, QStringLiteral("GROUP BY IFNULL(A.Id_Marca, 0)"),
            QStringLiteral("ORDER BY Marca") });
        for (marcas->first(); !marcas->eof(); marcas->next()) {
            const qint64 idMarca = marcas->fieldByName(QStringLiteral("IdMarca")).asInteger();
            TRenglonLista cab;
            cab.Tipo = TTipoRenglonLista::Marca;
            cab.Texto = marcas->fieldByName(QStringLiteral("Marca")).asString();
            const size_t antes = l.Renglones.size();
            l.Renglones.push_back(cab);
            QStringList sql(base);
            sql << condicionRubro
                << (idMarca == 0 ? QStringLiteral("AND (IFNULL(A.Id_Marca, 0) = 0)")
                                 : QStringLiteral("AND (A.Id_Marca = %1)").arg(idMarca));
            // The article query applies the full conditions of base, so it may find nothing for a
            // brand listed above; its heading is then dropped.
            if (articulos(sql) == 0)
                l.Renglones.resize(antes);
        }
        return l.Renglones.size() - inicio;
    }

    // Takes the query by value because it appends the sort order. Returns the number of lines
    // added, which the grouped callers use to decide whether a heading stays.
    size_t articulos(QStringList sql)
    {
        sql << ordenSql(orden);
        auto q = abrir(sql);
        // Numbering restarts with each call, so each brand or category counts its articles from 1.
        int numero = 0;
        // In a list made up of offers alone the mark would appear on each line and distinguish
        // nothing, so it is switched off.
        const bool enfatiza = f.EnfatizaOfertas && !f.SoloOfertas;
        // Fields looked up once per query: they read the current row.
        const platform::Field &codigo
            = f.CodigoExtenso ? Campo(*q, "CodigoExtenso") : Campo(*q, "Codigo");
        const platform::Field &descripcion = Campo(*q, "Descripcion");
        const platform::Field &marca = Campo(*q, "Marca");
        const platform::Field &oferta = Campo(*q, "EsOferta");
        const platform::Field &gravado = Campo(*q, "GravadoIVA");
        const platform::Field &alicuota = Campo(*q, "PorcentajeAlicuotaIVA");
        const platform::Field &fijo = Campo(*q, "ImpIntFijo");
        const platform::Field &porc = Campo(*q, "ImpIntPorc");
        const platform::Field &retencion = Campo(*q, "RetunitFija");
        // Starts as null pointers; inactive columns stay null and their price text is left at its
        // default.
        std::array<const platform::Field *, 4> precios {};
        for (size_t i = 0; i < 4; ++i)
            if (columnas[i] >= 0)
                precios[i] = &q->fieldByName(ColumnaPrecioLista(TPrecioLista(columnas[i])));
        const size_t inicio = l.Renglones.size();
        for (q->first(); !q->eof(); q->next()) {
            TRenglonLista r;
            r.Numero = ++numero;
            r.Codigo = codigo.asString().trimmed();
            r.Texto = descripcion.asString();
            r.Marca = marca.asString();
            if (enfatiza && oferta.asBoolean()) {
                r.Texto += QStringLiteral("*** OFERTA ***");
                r.Negrita = true;
            }
            // The values are positional: their order must match the declaration of
            // TImpuestosLista, or one tax would silently be used as another.
            const TImpuestosLista imp { ImporteCampo(gravado), ImporteCampo(alicuota),
                ImporteCampo(fijo), ImporteCampo(porc), ImporteCampo(retencion) };
            for (size_t i = 0; i < 4; ++i)
                if (precios[i])
                    r.Precios[i] = textoPrecio(PrecioDeLista(ImporteCampo(*precios[i]), imp,
                        f.RecargoLista, f.PreciosConIva, f.PreciosConImpuestos));
            l.Renglones.push_back(std::move(r));
        }
        return l.Renglones.size() - inicio;
    }

    QString textoPrecio(const TImporte &precio) const { return textoConMascara(precio, mascara); }
    // Read once when the builder is created, so the setting is not fetched again for each price.
    QString mascara = mascaraPrecio();
};

} // namespace

// Clears the list first, so lines of an earlier run never remain. After a failure in the builder
// the format and titles are already filled in, so the caller must go by the return value and not
// by the contents.
bool ArmarListaPrecios(
    qint32 idFormato, TArticulosOrdenadosX orden, TListaPrecios &lista, QString &error)
{
    lista = TListaPrecios();
    if (!CargarFormatoLista(idFormato, lista.Formato)) {
        error = QStringLiteral("No existe la lista de precios %1.").arg(idFormato);
        return false;
    }
    const TRFormatoLista &f = lista.Formato;
    lista.Titulo1 = f.Titulo + SufijoOrdenLista(orden);
    lista.Titulo2 = QStringLiteral("Precios ")
        + (f.PreciosConIva ? QStringLiteral("con I.V.A. ") : QStringLiteral("sin I.V.A. "))
        + (f.PreciosConImpuestos ? QStringLiteral("con Impuestos Int.y con Ret.unit")
                                 : QStringLiteral("sin Impuestos Int.y sin Ret.unit"));
    // With brand grouping the brand already stands in the heading, so repeating it on the article
    // lines is turned off.
    lista.ConMarcas = f.ImprimeMarcas && !f.AgrupaXMarca;
    // Created after the format is loaded, because the builder reads the format through a reference
    // into lista.
    Armado armado(lista, orden);
    return armado.armar(error);
}
