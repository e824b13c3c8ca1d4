// The 1008-byte article record of the export file, field by field at fixed offsets.

#include "articles/archivoarticulos.h"
#include "foundation/kzfechas.h"
#include "platform/fixedrecord.h"

namespace {

// Adds the article's own value kinds to the fixed-offset writer: decimals and dates both go out
// through real(), 8 bytes each (256, 264 and so on), and logicals as one byte. Each method here
// needs its mirror in Lector, or the two directions drift apart.
class Escritor : public platform::RecordWriter
{
public:
    Escritor()
        : RecordWriter(TamanioRegistroArticulo)
    { }
    void decimal(int off, const TDecimalTxt &v) { real(off, RealDeDecimal(v)); }
    void fecha(int off, const QDate &d) { real(off, QDateAFecha(d)); }
    // Writes exactly 1 or 0, while Lector takes a non-zero byte as true.
    void logico(int off, bool v) { u8(off, v ? 1 : 0); }
};

class Lector : public platform::RecordReader
{
public:
    using RecordReader::RecordReader;
    TDecimalTxt decimal(int off) const { return DecimalDeReal(real(off)); }
    QDate fecha(int off) const
    {
        // Both limits are exclusive and the value may carry a time fraction: 2958465.75 still
        // passes, 2958466 does not. A NaN fails the range comparisons, so it also gives a null
        // QDate and does not reach FechaAQDate.
        const double d = real(off);
        // 0 is no date, and so is a value outside the years 1 to 9999.
        return (d != 0.0 && d > -693594.0 && d < 2958466.0) ? FechaAQDate(d) : QDate();
    }
    bool logico(int off) const { return u8(off) != 0; }
};

} // namespace

// Each write names its own absolute offset, so the sequence of calls carries no meaning; what
// matters is that offset, width and kind agree with the same field in DecodificarRegistroArticulo.
// A field moved on one side alone would be read from the wrong bytes.
QByteArray CodificarRegistroArticulo(const TRArticulo &a)
{
    Escritor w;
    w.i32(0, qint32(a.IdArticulo));
    // Starts at 8, not 4: the 64-bit id keeps 8-byte alignment and bytes 4 to 7 stay unused. The
    // decimals and dates further down follow the same rule.
    w.i64(8, a.IdEntidad);
    // One byte on file, so the cast keeps the low 8 bits: 300 would go out as 44. TipoArticulo,
    // IdUnidad, TipoPadre, IdTasaIva and Estado have the same range, 0 to 255.
    w.u8(16, quint8(a.IdSucursal));
    // A text of capacity n takes n + 1 bytes: this one fills 17 to 37 and the next starts at 38. A
    // larger capacity would run into the following field.
    w.shortText(17, 20, a.Codigo);
    w.shortText(38, 20, a.CodigoExtenso);
    w.shortText(59, 80, a.Descripcion);
    w.u8(140, quint8(a.TipoArticulo));
    w.i32(144, qint32(a.IdArtBase));
    w.i32(148, qint32(a.IdMarca));
    w.shortText(152, 40, a.Modelo);
    w.i32(196, qint32(a.Color));
    w.shortText(200, 40, a.UbicacionFisica);
    w.shortText(241, 10, a.CodListaPrecios);
    w.decimal(256, a.CostoUltimaCompra);
    w.decimal(264, a.PrecioVenta1);
    w.decimal(272, a.PrecioVenta2);
    w.decimal(280, a.PrecioVenta3);
    w.decimal(288, a.PrecioVenta4);
    // CostoPromedio lies between the fourth and fifth sale prices, so the six prices are not one
    // run of offsets: 264 to 288, then 304 and 312.
    w.decimal(296, a.CostoPromedio);
    w.decimal(304, a.PrecioVenta5);
    w.decimal(312, a.PrecioVenta6);
    w.decimal(320, a.Precios9);
    w.fecha(328, a.FechaAlta);
    w.fecha(336, a.FechaUltimoCambio);
    w.fecha(344, a.FechaUltimaCompra);
    w.fecha(352, a.FechaUltimaOperacion);
    w.fecha(360, a.FechaCambioPrecio);
    w.logico(368, a.ManejaStock);
    w.fecha(376, a.FechaStockInvent);
    w.decimal(384, a.StockMinimo1);
    w.decimal(392, a.StockMinimo2);
    w.decimal(400, a.StockMinimo3);
    w.decimal(408, a.StockMinimo4);
    w.decimal(416, a.StockInventario);
    w.decimal(424, a.StockMaximo);
    // Nine 8-byte slots: i = 8 lands at 432 + 64 = 496 and ends at 503, right before EstaEnLista
    // at 504.
    for (int i = 0; i < 9; ++i)
        w.decimal(432 + 8 * i, a.Costos[i]);
    w.logico(504, a.EstaEnLista);
    w.logico(505, a.EsTitulo);
    w.u16(506, quint16(a.Rubro));
    w.character(508, a.RubroComision);
    w.character(509, a.RubroDescuento);
    w.logico(510, a.SaltaPagEnLista);
    for (int i = 0; i < 10; ++i)
        w.decimal(512 + 8 * i, a.Recargos[i]);
    w.u8(592, quint8(a.IdUnidad));
    w.shortText(593, 10, a.Unidades);
    w.character(604, a.Divisa);
    w.shortText(605, 25, a.Origen);
    w.shortText(631, 25, a.Despacho);
    w.shortText(657, 40, a.DescripcionAdicional1);
    w.shortText(698, 40, a.DescripcionAdicional2);
    w.shortText(739, 40, a.DescripcionAdicional3);
    w.decimal(784, a.GravadoIVA);
    w.i32(792, qint32(a.CodActividadAfip));
    w.i32(796, qint32(a.Id_UltProveedor));
    w.shortText(800, 10, a.CodUltProveedor);
    w.shortText(811, 40, a.NomUltProveedor);
    w.decimal(856, a.ImpIntFijo);
    w.decimal(864, a.ImpIntPorc);
    w.decimal(872, a.RetUnitFija);
    w.decimal(880, a.Peso);
    w.decimal(888, a.Porcentaje);
    w.logico(896, a.Descriptivo);
    w.decimal(904, a.Volumen);
    w.logico(912, a.SoloAPedido);
    w.u8(913, quint8(a.TipoPadre));
    w.shortText(914, 20, a.CodigoTablaGeneradora);
    w.shortText(935, 10, a.CuentaContable);
    w.character(946, a.TipoCuentaContable);
    w.shortText(947, 20, a.DescripcionCorta);
    w.logico(968, a.EsOferta);
    w.logico(969, a.EsPVenta);
    w.logico(970, a.EsPCompra);
    w.u8(971, quint8(a.IdTasaIva));
    w.decimal(976, a.PorcentajeAlicuotaIVA);
    // 984: PrecioVentaCambiado is a caller's flag, always 0 in the file.
    w.decimal(992, a.CantidadXPaquete);
    w.logico(1000, a.UsaLotes);
    w.logico(1001, a.UsaSeries);
    w.logico(1002, a.TieneMensaje);
    // The last field: it takes byte 1003, and 1004 to 1007 complete the 1008.
    w.u8(1003, quint8(a.Estado));
    return w.bytes();
}

// Reads back the layout CodificarRegistroArticulo writes. The record is returned in full even when
// importeInvalido comes back true, so the caller has to look at the flag before using the amounts;
// a null pointer means the caller does not ask.
TRArticulo DecodificarRegistroArticulo(const QByteArray &registro, bool *importeInvalido)
{
    const Lector r(registro);
    TRArticulo a;
    a.IdArticulo = r.i32(0);
    a.IdEntidad = r.i64(8);
    a.IdSucursal = r.u8(16);
    a.Codigo = r.shortText(17, 20);
    a.CodigoExtenso = r.shortText(38, 20);
    a.Descripcion = r.shortText(59, 80);
    a.TipoArticulo = r.u8(140);
    a.IdArtBase = r.i32(144);
    a.IdMarca = r.i32(148);
    a.Modelo = r.shortText(152, 40);
    a.Color = r.i32(196);
    a.UbicacionFisica = r.shortText(200, 40);
    a.CodListaPrecios = r.shortText(241, 10);
    a.CostoUltimaCompra = r.decimal(256);
    a.PrecioVenta1 = r.decimal(264);
    a.PrecioVenta2 = r.decimal(272);
    a.PrecioVenta3 = r.decimal(280);
    a.PrecioVenta4 = r.decimal(288);
    a.CostoPromedio = r.decimal(296);
    a.PrecioVenta5 = r.decimal(304);
    a.PrecioVenta6 = r.decimal(312);
    a.Precios9 = r.decimal(320);
    a.FechaAlta = r.fecha(328);
    a.FechaUltimoCambio = r.fecha(336);
    a.FechaUltimaCompra = r.fecha(344);
    a.FechaUltimaOperacion = r.fecha(352);
    a.FechaCambioPrecio = r.fecha(360);
    a.ManejaStock = r.logico(368);
    a.FechaStockInvent = r.fecha(376);
    a.StockMinimo1 = r.decimal(384);
    a.StockMinimo2 = r.decimal(392);
    a.StockMinimo3 = r.decimal(400);
    a.StockMinimo4 = r.decimal(408);
    a.StockInventario = r.decimal(416);
    a.StockMaximo = r.decimal(424);
    for (int i = 0; i < 9; ++i)
        a.Costos[i] = r.decimal(432 + 8 * i);
    a.EstaEnLista = r.logico(504);
    a.EsTitulo = r.logico(505);
    a.Rubro = r.u16(506);
    a.RubroComision = r.character(508);
    a.RubroDescuento = r.character(509);
    a.SaltaPagEnLista = r.logico(510);
    for (int i = 0; i < 10; ++i)
        a.Recargos[i] = r.decimal(512 + 8 * i);
    a.IdUnidad = r.u8(592);
    a.Unidades = r.shortText(593, 10);
    a.Divisa = r.character(604);
    a.Origen = r.shortText(605, 25);
    a.Despacho = r.shortText(631, 25);
    a.DescripcionAdicional1 = r.shortText(657, 40);
    a.DescripcionAdicional2 = r.shortText(698, 40);
    a.DescripcionAdicional3 = r.shortText(739, 40);
    a.GravadoIVA = r.decimal(784);
    a.CodActividadAfip = r.i32(792);
    a.Id_UltProveedor = r.i32(796);
    a.CodUltProveedor = r.shortText(800, 10);
    a.NomUltProveedor = r.shortText(811, 40);
    a.ImpIntFijo = r.decimal(856);
    a.ImpIntPorc = r.decimal(864);
    a.RetUnitFija = r.decimal(872);
    a.Peso = r.decimal(880);
    a.Porcentaje = r.decimal(888);
    a.Descriptivo = r.logico(896);
    a.Volumen = r.decimal(904);
    a.SoloAPedido = r.logico(912);
    a.TipoPadre = r.u8(913);
    a.CodigoTablaGeneradora = r.shortText(914, 20);
    a.CuentaContable = r.shortText(935, 10);
    a.TipoCuentaContable = r.character(946);
    a.DescripcionCorta = r.shortText(947, 20);
    a.EsOferta = r.logico(968);
    a.EsPVenta = r.logico(969);
    a.EsPCompra = r.logico(970);
    a.IdTasaIva = r.u8(971);
    a.PorcentajeAlicuotaIVA = r.decimal(976);
    // The 8 bytes at 984 are passed over, so nothing from them reaches the record.
    a.CantidadXPaquete = r.decimal(992);
    a.UsaLotes = r.logico(1000);
    a.UsaSeries = r.logico(1001);
    a.TieneMensaje = r.logico(1002);
    a.Estado = r.u8(1003);
    // Asked after the reads above, since the reader can report only on numbers it has already
    // taken out.
    if (importeInvalido)
        *importeInvalido = r.sawNonFinite();
    return a;
}
