/*
 * Drives loading and saving of an article record from one table of columns, each entry pairing a
 * column name with its kind, width and an accessor to the member. LeerArticulo walks the table to
 * fill a record from a dataset. The three list functions turn the same table into the text of
 * INSERT and UPDATE statements, and VincularArticulo then fills the parameters those texts name. A
 * statement should therefore be built from these lists before it is bound here, and a new column
 * needs only its entry in the table.
 */
#include "articles/columnasarticulo.h"

#include "foundation/parametrossql.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace articulos_detalle {

namespace {

// The lambda captures nothing and returns the member's address in whichever record it is given, so
// one table serves every article. The pointer's type picks the alternative held by RefCampo, so
// the kind must agree with the member: reading another alternative with std::get throws
// std::bad_variant_access.
#define COL(nombre, tipo, largo, miembro)                                                          \
    Columna                                                                                        \
    {                                                                                              \
        nombre, TipoColumna::tipo, largo, [](TRArticulo &a) -> RefCampo { return &a.miembro; }   \
    }

// The order of the entries is the order of every generated list, which keeps the columns of an
// INSERT level with its values. Each name serves both as the column name and as the parameter
// name.
std::vector<Columna> armarColumnas()
{
    // Columns numbered from 1 map to arrays that start at 0: Costos9 is Costos[8] and Recargos10
    // is Recargos[9]. The PrecioVenta and StockMinimo columns have a separate member each.
    std::vector<Columna> c {
        COL("Id_Entidad", IdNulo, 0, IdEntidad),
        COL("Id_Sucursal", IdNulo, 0, IdSucursal),
        COL("Codigo", Texto, 20, Codigo),
        COL("CodigoExtenso", Texto, 20, CodigoExtenso),
        COL("Descripcion", Texto, 80, Descripcion),
        COL("TipoArticulo", IdNulo, 0, TipoArticulo),
        COL("Id_ArtBase", IdNulo, 0, IdArtBase),
        COL("Id_Marca", IdNulo, 0, IdMarca),
        COL("Modelo", Texto, 40, Modelo),
        COL("Color", IdNulo, 0, Color),
        COL("UbicacionFisica", Texto, 40, UbicacionFisica),
        COL("CodListaPrecios", Texto, 10, CodListaPrecios),
        COL("CostoUltimaCompra", Decimal, 0, CostoUltimaCompra),
        COL("PrecioVenta1", Decimal, 0, PrecioVenta1),
        COL("PrecioVenta2", Decimal, 0, PrecioVenta2),
        COL("PrecioVenta3", Decimal, 0, PrecioVenta3),
        COL("PrecioVenta4", Decimal, 0, PrecioVenta4),
        COL("CostoPromedio", Decimal, 0, CostoPromedio),
        COL("PrecioVenta5", Decimal, 0, PrecioVenta5),
        COL("PrecioVenta6", Decimal, 0, PrecioVenta6),
        COL("Precios9", Decimal, 0, Precios9),
        COL("FechaAlta", Fecha, 0, FechaAlta),
        COL("FechaUltimoCambio", Fecha, 0, FechaUltimoCambio),
        COL("FechaUltimaCompra", Fecha, 0, FechaUltimaCompra),
        COL("FechaUltimaOperacion", Fecha, 0, FechaUltimaOperacion),
        COL("FechaCambioPrecio", Fecha, 0, FechaCambioPrecio),
        COL("ManejaStock", Logico, 0, ManejaStock),
        COL("FechaStockInvent", Fecha, 0, FechaStockInvent),
        COL("StockMinimo1", Decimal, 0, StockMinimo1),
        COL("StockMinimo2", Decimal, 0, StockMinimo2),
        COL("StockMinimo3", Decimal, 0, StockMinimo3),
        COL("StockMinimo4", Decimal, 0, StockMinimo4),
        COL("StockInventario", Decimal, 0, StockInventario),
        COL("StockMaximo", Decimal, 0, StockMaximo),
        COL("Costos1", Decimal, 0, Costos[0]),
        COL("Costos2", Decimal, 0, Costos[1]),
        COL("Costos3", Decimal, 0, Costos[2]),
        COL("Costos4", Decimal, 0, Costos[3]),
        COL("Costos5", Decimal, 0, Costos[4]),
        COL("Costos6", Decimal, 0, Costos[5]),
        COL("Costos7", Decimal, 0, Costos[6]),
        COL("Costos8", Decimal, 0, Costos[7]),
        COL("Costos9", Decimal, 0, Costos[8]),
        COL("EstaEnLista", Logico, 0, EstaEnLista),
        COL("EsTitulo", Logico, 0, EsTitulo),
        COL("Rubro", Entero, 0, Rubro),
        COL("RubroComision", Letra, 1, RubroComision),
        COL("RubroDescuento", Letra, 1, RubroDescuento),
        COL("SaltaPagEnLista", Logico, 0, SaltaPagEnLista),
        COL("Recargos1", Decimal, 0, Recargos[0]),
        COL("Recargos2", Decimal, 0, Recargos[1]),
        COL("Recargos3", Decimal, 0, Recargos[2]),
        COL("Recargos4", Decimal, 0, Recargos[3]),
        COL("Recargos5", Decimal, 0, Recargos[4]),
        COL("Recargos6", Decimal, 0, Recargos[5]),
        COL("Recargos7", Decimal, 0, Recargos[6]),
        COL("Recargos8", Decimal, 0, Recargos[7]),
        COL("Recargos9", Decimal, 0, Recargos[8]),
        COL("Recargos10", Decimal, 0, Recargos[9]),
        COL("Id_Unidad", IdNulo, 0, IdUnidad),
        COL("Unidades", Texto, 10, Unidades),
        COL("Divisa", Letra, 1, Divisa),
        COL("Origen", Texto, 25, Origen),
        COL("Despacho", Texto, 25, Despacho),
        COL("DescripcionAdicional1", Texto, 40, DescripcionAdicional1),
        COL("DescripcionAdicional2", Texto, 40, DescripcionAdicional2),
        COL("DescripcionAdicional3", Texto, 40, DescripcionAdicional3),
        COL("Id_TasaIVA", IdNulo, 0, IdTasaIva),
        COL("PorcentajeAlicuotaIVA", Decimal, 0, PorcentajeAlicuotaIVA),
        COL("GravadoIVA", Decimal, 0, GravadoIVA),
        // Written as a number, 0 included (it is read back as a real).
        COL("CodActividadAfip", Entero, 0, CodActividadAfip),
        COL("Id_UltProveedor", IdNulo, 0, Id_UltProveedor),
        COL("CodUltProveedor", Texto, 10, CodUltProveedor),
        COL("NomUltProveedor", Texto, 40, NomUltProveedor),
        COL("ImpIntFijo", Decimal, 0, ImpIntFijo),
        COL("ImpIntPorc", Decimal, 0, ImpIntPorc),
        COL("RetunitFija", Decimal, 0, RetUnitFija),
        COL("Peso", Decimal, 0, Peso),
        COL("Porcentaje", Decimal, 0, Porcentaje),
        COL("Descriptivo", Logico, 0, Descriptivo),
        COL("Volumen", Decimal, 0, Volumen),
        COL("SoloAPedido", Logico, 0, SoloAPedido),
        COL("TipoPadre", IdNulo, 0, TipoPadre),
        COL("CodigoTablaGeneradora", Texto, 20, CodigoTablaGeneradora),
        COL("CuentaContable", Texto, 10, CuentaContable),
        COL("TipoCuentaContable", Letra, 1, TipoCuentaContable),
        COL("DescripcionCorta", Texto, 20, DescripcionCorta),
        COL("EsOferta", Logico, 0, EsOferta),
        COL("EsPVenta", Logico, 0, EsPVenta),
        COL("EsPCompra", Logico, 0, EsPCompra),
        COL("CantidadXPaquete", Decimal, 0, CantidadXPaquete),
        COL("UsaLotes", Logico, 0, UsaLotes),
        COL("UsaSeries", Logico, 0, UsaSeries),
        COL("CodigoCOT", Texto, 20, CodigoCOT),
        COL("Estado", IdNulo, 0, Estado),
    };
    // These two are filled by LeerArticulo, but the cleared flag keeps them out of the lists and
    // of the binding. Both sides test the same flag; if they differed, a parameter would be bound
    // that the statement does not name.
    Columna id = COL("Id_Articulo", Entero, 0, IdArticulo);
    id.seEscribe = false;
    Columna mensaje = COL("TieneMensaje", Logico, 0, TieneMensaje);
    mensaje.seEscribe = false;
    c.push_back(id);
    c.push_back(mensaje);
    return c;
}

#undef COL

// Passes each written column's name through `formato` and joins the results with commas. Since the
// three public lists share this walk, they cannot differ in order or in the columns they hold.
template <typename F> QString unirEscritas(F formato)
{
    QStringList partes;
    for (const Columna &c : ColumnasArticulo())
        if (c.seEscribe)
            partes << formato(QLatin1String(c.nombre));
    return partes.join(QStringLiteral(", "));
}

} // namespace

const std::vector<Columna> &ColumnasArticulo()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // entries stay valid. The language makes this first initialization safe between threads.
    static const std::vector<Columna> columnas = armarColumnas();
    return columnas;
}

void LeerArticulo(const platform::Dataset &ds, TRArticulo &articulo)
{
    // Starts from a fresh record, so that columns the dataset lacks keep their defaults and not
    // the values of an article loaded before.
    articulo = TRArticulo();
    for (const Columna &c : ColumnasArticulo()) {
        // A query may bring only some of the columns; the missing ones are passed over without an
        // error.
        const platform::Field *f = ds.findField(QLatin1String(c.nombre));
        if (!f)
            continue;
        const RefCampo ref = c.campo(articulo);
        switch (c.tipo) {
        case TipoColumna::Texto:
            *std::get<QString *>(ref) = f->asString().left(c.largo);
            break;
        // An empty text becomes a null QChar, which VincularArticulo turns back into an empty
        // text.
        case TipoColumna::Letra: {
            const QString t = f->asString();
            *std::get<QChar *>(ref) = t.isEmpty() ? QChar() : t.at(0);
            break;
        }
        // Decimals stay as text in the record, which avoids the rounding of binary reals. A value
        // NormalizarDecimal refuses is stored as "0", so later arithmetic finds a number.
        case TipoColumna::Decimal: {
            TDecimalTxt d;
            *std::get<QString *>(ref) = NormalizarDecimal(f->asDecimal(), d) ? d : QStringLiteral("0");
            break;
        }
        case TipoColumna::IdNulo:
        case TipoColumna::Entero:
            // Whole-number members may be qint64 or int, and the alternative held tells which. The
            // int branch narrows the value, so such a member suits only columns whose values fit
            // in 32 bits.
            if (auto *p64 = std::get_if<qint64 *>(&ref))
                **p64 = f->asInteger();
            else
                *std::get<int *>(ref) = int(f->asInteger());
            break;
        // A null date becomes an invalid QDate, and binding writes an invalid one as NULL again,
        // so an absent date survives a load and save.
        case TipoColumna::Fecha:
            *std::get<QDate *>(ref) = f->isNull() ? QDate() : f->asDate();
            break;
        // A null flag counts as false; saving the record then writes false in place of the null.
        case TipoColumna::Logico:
            *std::get<bool *>(ref) = !f->isNull() && f->asBoolean();
            break;
        }
    }
}

QString ListaColumnasArticulo()
{
    return unirEscritas([](const QString &n) { return n; });
}

// For the columns Codigo and Modelo this gives ":Codigo, :Modelo", in step with "Codigo, Modelo"
// from ListaColumnasArticulo.
QString ListaValoresArticulo()
{
    return unirEscritas([](const QString &n) { return QLatin1Char(':') + n; });
}

// The SET part of an UPDATE, as in "Codigo = :Codigo, Modelo = :Modelo". The condition that picks
// the article is left to the caller.
QString ListaAsignacionesArticulo()
{
    return unirEscritas([](const QString &n) { return n + QStringLiteral(" = :") + n; });
}

// Expects a statement with a parameter for every written column. Id_Articulo is not among them, so
// a caller whose condition uses the id binds it separately.
void VincularArticulo(platform::Query &q, const TRArticulo &articulo)
{
    TRArticulo a = articulo; // the accessors hand out references of a record they may change
    for (const Columna &c : ColumnasArticulo()) {
        if (!c.seEscribe)
            continue;
        platform::Param &p = q.paramByName(QLatin1String(c.nombre));
        const RefCampo ref = c.campo(a);
        switch (c.tipo) {
        case TipoColumna::Texto:
            TextoParam(p, *std::get<QString *>(ref), c.largo);
            break;
        case TipoColumna::Letra: {
            const QChar ch = *std::get<QChar *>(ref);
            TextoParam(p, ch.isNull() ? QString() : QString(ch), 1);
            break;
        }
        case TipoColumna::Decimal:
            p.setAsDecimal(CortarDecimal(*std::get<QString *>(ref), 9));
            break;
        case TipoColumna::IdNulo:
        case TipoColumna::Entero: {
            // Both integer widths are brought to qint64 here, so the choice below depends only on
            // the kind of column.
            const qint64 v = std::holds_alternative<qint64 *>(ref) ? *std::get<qint64 *>(ref)
                                                                   : *std::get<int *>(ref);
            // Only IdNulo columns go through EnteroParam. Entero columns are set directly, so a 0
            // in Rubro or CodActividadAfip reaches the server as the number 0.
            if (c.tipo == TipoColumna::IdNulo)
                EnteroParam(p, v);
            else
                p.setAsInteger(v);
            break;
        }
        case TipoColumna::Fecha: {
            const QDate d = *std::get<QDate *>(ref);
            if (d.isValid())
                p.setAsDate(d);
            else
                p.setNull();
            break;
        }
        case TipoColumna::Logico:
            p.setAsBoolean(*std::get<bool *>(ref));
            break;
        }
    }
}

} // namespace articulos_detalle
