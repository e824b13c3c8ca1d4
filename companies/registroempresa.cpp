// The 1464-byte company record of the export file, field by field at fixed offsets.

#include "companies/archivoempresas.h"
#include "companies/dtmodempresas.h"
#include "platform/fixedrecord.h"

namespace {

// The company record's names over the shared fixed-record codec.
class Escritor : public platform::RecordWriter
{
public:
    Escritor()
        : RecordWriter(TamanioRegistroEmpresa)
    { }
    void decimal(int off, const QString &v) { real(off, v.isEmpty() ? 0.0 : v.toDouble()); }
    void caracter(int off, QChar c) { character(off, c); }
    // Takes capacidad + 1 bytes of the record: Codigo, at 17 with a capacity of 10, ends at 27,
    // and Nombre starts at 28.
    void texto(int off, int capacidad, const QString &v) { shortText(off, capacidad, v); }
};

// The reading side of Escritor. An empty amount is written as 0.0 and comes back empty, but so
// does a written "0", so the two can't be told apart after a round trip.
class Lector : public platform::RecordReader
{
public:
    using RecordReader::RecordReader;
    // 0 reads as an empty amount.
    QString decimal(int off) const { return real(off) == 0.0 ? QString() : RecordReader::decimal(off); }
    QChar caracter(int off) const { return character(off); }
    QString texto(int off, int capacidad) const { return shortText(off, capacidad); }
};

} // namespace

// DecodificarRegistroEmpresa repeats the same offsets, types and capacities, so a change to a
// field here has to be made there as well. Numbers are aligned to their size, which leaves gaps:
// IdEmpresa fills 0 to 3 and IdEntidad starts at 8, so 4 to 7 hold no field.
QByteArray CodificarRegistroEmpresa(const TREmpresa &e)
{
    Escritor w;
    w.i32(0, e.IdEmpresa);
    w.i64(8, e.IdEntidad);
    w.u8(16, e.IdSucursal);
    w.texto(17, 10, e.Codigo);
    w.texto(28, 120, e.Nombre);
    w.texto(149, 60, e.Direccion);
    w.texto(210, 80, e.Expreso);
    w.u8(291, e.CodigoProvincia);
    w.texto(292, 20, e.Provincia);
    w.texto(313, 60, e.Localidad);
    w.texto(374, 20, e.Telefono);
    w.texto(395, 20, e.Telefono2);
    w.texto(416, 20, e.Telefono3);
    w.texto(437, 20, e.Telefono4);
    w.texto(458, 8, e.CodPostal);
    w.texto(467, 60, e.Contacto);
    w.texto(528, 60, e.Contacto2);
    w.texto(589, 60, e.Contacto3);
    w.texto(650, 60, e.Contacto4);
    // Contacto4 ends at 710, and the eight-byte amount takes the next multiple of 8, which is 712.
    w.decimal(712, e.PorcComisionVenta);
    w.decimal(720, e.Recargo);
    // One byte at 728; the four-byte number after it needs a multiple of 4, so 729 to 731 are
    // skipped.
    w.u8(728, e.Lista);
    w.i32(732, e.IdListaEspecial);
    w.u8(736, e.CodCondIVA);
    w.u8(737, e.IdCondPago);
    w.u8(738, e.TipoDocumento);
    w.texto(739, 20, e.CUIT);
    w.i32(760, e.Id_Cobrador);
    w.texto(764, 10, e.Cod_Cobrador);
    w.texto(775, 30, e.CodigoParaElCliente);
    w.caracter(806, e.Clase);
    w.i32(808, e.IdCategoria);
    // Stored as text, so unlike the amounts it doesn't pass through a double.
    w.texto(812, 8, e.Descuento);
    w.u8(821, e.CuentaCC ? 1 : 0);
    w.caracter(822, e.Divisa);
    w.u8(823, e.TipoPrecio);
    w.i32(824, e.Id_Vendedor);
    w.texto(828, 10, e.CodigoVendedor);
    w.decimal(840, e.PorcComisionVendedor);
    w.real(848, e.FechaCreacion);
    w.real(856, e.FechaUltimaOper);
    w.real(864, e.FechaCambioDatos);
    w.u8(872, e.TieneMensaje ? 1 : 0);
    w.decimal(880, e.ComisionCobrador);
    w.i32(888, e.Id_Garante);
    w.texto(892, 10, e.Cod_Garante);
    w.texto(903, 20, e.Rubro);
    w.decimal(928, e.LimiteCtaCte);
    w.u8(936, e.TIngBrutos);
    w.texto(937, 15, e.NroIngBrutos);
    w.texto(953, 15, e.FAX);
    w.texto(969, 30, e.Horario);
    w.decimal(1000, e.Interes);
    w.i32(1008, e.Id_Transporte);
    w.texto(1012, 10, e.Cod_Transporte);
    w.decimal(1024, e.SueldoTransporte);
    w.texto(1032, 40, e.Observaciones);
    w.texto(1073, 30, e.Actividad);
    w.texto(1104, 30, e.CuentaBancaria);
    w.texto(1135, 10, e.CodigoZona);
    w.texto(1146, 40, e.NombreFantasia);
    w.texto(1187, 80, e.EMail);
    w.texto(1268, 80, e.EMailCC);
    w.texto(1349, 40, e.PaginaWeb);
    w.u16(1390, e.IdPais);
    w.texto(1392, 60, e.Pais);
    w.u8(1453, e.Estado);
    // The last field: eight bytes from 1456 end at 1463 and complete the record.
    w.decimal(1456, e.SaldoCtaCteTMP);
    return w.bytes();
}

TREmpresa DecodificarRegistroEmpresa(const QByteArray &registro, bool *importeInvalido)
{
    TREmpresa e;
    // A record that is too short gives a default TREmpresa and leaves *importeInvalido untouched,
    // so the caller has to initialise the flag. A longer one is accepted, and what follows the
    // last field is ignored.
    if (registro.size() < TamanioRegistroEmpresa)
        return e;
    const Lector r(registro);
    e.IdEmpresa = r.i32(0);
    e.IdEntidad = r.i64(8);
    e.IdSucursal = r.u8(16);
    e.Codigo = r.texto(17, 10);
    e.Nombre = r.texto(28, 120);
    e.Direccion = r.texto(149, 60);
    e.Expreso = r.texto(210, 80);
    e.CodigoProvincia = r.u8(291);
    e.Provincia = r.texto(292, 20);
    e.Localidad = r.texto(313, 60);
    e.Telefono = r.texto(374, 20);
    e.Telefono2 = r.texto(395, 20);
    e.Telefono3 = r.texto(416, 20);
    e.Telefono4 = r.texto(437, 20);
    e.CodPostal = r.texto(458, 8);
    e.Contacto = r.texto(467, 60);
    e.Contacto2 = r.texto(528, 60);
    e.Contacto3 = r.texto(589, 60);
    e.Contacto4 = r.texto(650, 60);
    e.PorcComisionVenta = r.decimal(712);
    e.Recargo = r.decimal(720);
    e.Lista = r.u8(728);
    e.IdListaEspecial = r.i32(732);
    e.CodCondIVA = r.u8(736);
    e.IdCondPago = r.u8(737);
    e.TipoDocumento = r.u8(738);
    e.CUIT = r.texto(739, 20);
    e.Id_Cobrador = r.i32(760);
    e.Cod_Cobrador = r.texto(764, 10);
    e.CodigoParaElCliente = r.texto(775, 30);
    e.Clase = r.caracter(806);
    e.IdCategoria = r.i32(808);
    e.Descuento = r.texto(812, 8);
    // Any non-zero byte counts as true, though the writer stores only 0 or 1.
    e.CuentaCC = r.u8(821) != 0;
    e.Divisa = r.caracter(822);
    e.TipoPrecio = r.u8(823);
    e.Id_Vendedor = r.i32(824);
    e.CodigoVendedor = r.texto(828, 10);
    e.PorcComisionVendedor = r.decimal(840);
    // The dates use real and not decimal, so a date of 0 stays the number 0 instead of turning
    // into empty text.
    e.FechaCreacion = r.real(848);
    e.FechaUltimaOper = r.real(856);
    e.FechaCambioDatos = r.real(864);
    e.TieneMensaje = r.u8(872) != 0;
    e.ComisionCobrador = r.decimal(880);
    e.Id_Garante = r.i32(888);
    e.Cod_Garante = r.texto(892, 10);
    e.Rubro = r.texto(903, 20);
    e.LimiteCtaCte = r.decimal(928);
    e.TIngBrutos = r.u8(936);
    e.NroIngBrutos = r.texto(937, 15);
    e.FAX = r.texto(953, 15);
    e.Horario = r.texto(969, 30);
    e.Interes = r.decimal(1000);
    e.Id_Transporte = r.i32(1008);
    e.Cod_Transporte = r.texto(1012, 10);
    e.SueldoTransporte = r.decimal(1024);
    e.Observaciones = r.texto(1032, 40);
    e.Actividad = r.texto(1073, 30);
    e.CuentaBancaria = r.texto(1104, 30);
    e.CodigoZona = r.texto(1135, 10);
    e.NombreFantasia = r.texto(1146, 40);
    e.EMail = r.texto(1187, 80);
    e.EMailCC = r.texto(1268, 80);
    e.PaginaWeb = r.texto(1349, 40);
    e.IdPais = r.u16(1390);
    e.Pais = r.texto(1392, 60);
    e.Estado = r.u8(1453);
    e.SaldoCtaCteTMP = r.decimal(1456);
    // The pointer may be null when the caller doesn't need the flag. It is filled after the last
    // field, once all the amounts and dates have gone through the reader.
    if (importeInvalido)
        *importeInvalido = r.sawNonFinite();
    return e;
}
