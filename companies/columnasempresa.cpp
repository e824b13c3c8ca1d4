/*
 * Describes how a company record maps to two outside layouts: the columns of the Empresas table
 * and the bytes of a record in the export file. Both are constant tables over the members of
 * TREmpresa, handed out as spans for generic routines to walk. The encoder and the decoder below
 * pass the same file table and record size, one to write and one to read. The two tables are
 * independent, so a new member that belongs in both has to be added to each.
 */
#include "companies/columnasempresa.h"

#include "companies/archivoempresas.h"

namespace {

using F = TFormaColumna;
using T = TTipoCampoFijo;
// Saves naming TREmpresa in every row of both tables, and is undefined after them so that so short
// a name does not reach the rest of the source.
#define M(miembro) MIEMBRO_REGISTRO(TREmpresa, miembro)

// Rows marked kAlta are filled by the insert and left alone by the update, so editing a company
// does not move it to another entity or branch, nor change its creation date.
constexpr quint8 kAlta = SeEscribeEnAlta;
constexpr quint8 kNunca = NoSeEscribe;

// A text row gives the column, its form, the member and the characters the record keeps. When the
// column's width differs, it follows as the last value, after the moment of writing: Nombre keeps
// 120 characters in the record against 60 in the table. The record lengths equal the capacities in
// kArchivo, so a text has the same limit whether it is loaded from the table or from a file. Row
// order is the column order of the insert.
const TColumnaRegistro<TREmpresa> kColumnas[] = {
    { "Id_Empresa", F::Entero, M(IdEmpresa), 0, kNunca },
    { "Id_Entidad", F::Entero, M(IdEntidad), 0, kAlta },
    { "Id_Sucursal", F::Entero, M(IdSucursal), 0, kAlta },
    { "Codigo", F::Texto, M(Codigo), 10 },
    { "Nombre", F::Texto, M(Nombre), 120, SeEscribeSiempre, 60 },
    { "Direccion", F::Texto, M(Direccion), 60 },
    { "Expreso", F::Texto, M(Expreso), 80 },
    { "CodigoProvincia", F::Entero, M(CodigoProvincia) },
    { "Provincia", F::Texto, M(Provincia), 20 },
    { "Localidad", F::Texto, M(Localidad), 60 },
    { "Telefono", F::Texto, M(Telefono), 20 },
    { "Telefono2", F::Texto, M(Telefono2), 20 },
    { "Telefono3", F::Texto, M(Telefono3), 20 },
    { "Telefono4", F::Texto, M(Telefono4), 20 },
    // The record keeps 8 characters of the 10 the column holds.
    { "CodPostal", F::Texto, M(CodPostal), 8, SeEscribeSiempre, 10 },
    { "Contacto", F::Texto, M(Contacto), 60 },
    { "Contacto2", F::Texto, M(Contacto2), 60 },
    { "Contacto3", F::Texto, M(Contacto3), 60 },
    { "Contacto4", F::Texto, M(Contacto4), 60 },
    { "PorcComisionVenta", F::Importe, M(PorcComisionVenta) },
    { "Recargo", F::Importe, M(Recargo) },
    { "Lista", F::Entero, M(Lista) },
    { "Id_ListaEspecial", F::Entero, M(IdListaEspecial) },
    { "CodCondIVA", F::Entero, M(CodCondIVA) },
    { "Id_CondicionPago", F::Entero, M(IdCondPago) },
    { "TipoDocumento", F::Entero, M(TipoDocumento) },
    { "CUIT", F::Texto, M(CUIT), 20 },
    { "Id_Cobrador", F::Entero, M(Id_Cobrador) },
    { "Cod_Cobrador", F::Texto, M(Cod_Cobrador), 10 },
    { "CodigoParaElCliente", F::Texto, M(CodigoParaElCliente), 30 },
    { "Clase", F::Caracter, M(Clase) },
    { "Id_Categoria", F::Entero, M(IdCategoria) },
    { "Descuento", F::Texto, M(Descuento), 8 },
    { "CuentaCC", F::Logico, M(CuentaCC) },
    { "Divisa", F::Caracter, M(Divisa) },
    { "TipoPrecio", F::Entero, M(TipoPrecio) },
    { "Id_Vendedor", F::Entero, M(Id_Vendedor) },
    { "CodigoVendedor", F::Texto, M(CodigoVendedor), 10 },
    { "FechaCreacion", F::Fecha, M(FechaCreacion), 0, kAlta },
    { "FechaUltimaOper", F::Fecha, M(FechaUltimaOper), 0, kAlta },
    { "FechaCambioDatos", F::Fecha, M(FechaCambioDatos) },
    { "TieneMensaje", F::Logico, M(TieneMensaje) },
    { "ComisionCobrador", F::Importe, M(ComisionCobrador) },
    { "Id_Garante", F::Entero, M(Id_Garante) },
    { "Cod_Garante", F::Texto, M(Cod_Garante), 10 },
    { "Rubro", F::Texto, M(Rubro), 20 },
    { "LimiteCtaCte", F::Importe, M(LimiteCtaCte) },
    { "TIngBrutos", F::Entero, M(TIngBrutos) },
    { "NroIngBrutos", F::Texto, M(NroIngBrutos), 15 },
    { "FAX", F::Texto, M(FAX), 15 },
    { "Horario", F::Texto, M(Horario), 30 },
    { "Interes", F::Importe, M(Interes) },
    { "Id_Transporte", F::Entero, M(Id_Transporte) },
    { "Cod_Transporte", F::Texto, M(Cod_Transporte), 10 },
    { "SueldoTransporte", F::Importe, M(SueldoTransporte) },
    { "Observaciones", F::Texto, M(Observaciones), 40 },
    { "Actividad", F::Texto, M(Actividad), 30 },
    { "CuentaBancaria", F::Texto, M(CuentaBancaria), 30 },
    { "NombreFantasia", F::Texto, M(NombreFantasia), 40 },
    // The record keeps 80 characters of the 120 the column holds.
    { "EMail", F::Texto, M(EMail), 80, SeEscribeSiempre, 120 },
    { "PaginaWeb", F::Texto, M(PaginaWeb), 40 },
    // Never NULL: the writers store 200 for a record without a country.
    { "Id_Pais", F::EnteroCero, M(IdPais) },
    { "Pais", F::Texto, M(Pais), 60, SeEscribeSiempre, 40 },
    { "Estado", F::Entero, M(Estado) },
};

// The offsets are the file format: moving one makes existing files unreadable. A text takes one
// length byte plus its capacity, so Codigo at 17 with 10 characters ends where Nombre starts, 17 +
// 1 + 10 = 28. Wider numbers start at a multiple of their size, which leaves gaps: Contacto4 ends
// at 650 + 61 = 711 and the next amount starts at 712. The last amount, at 1456, takes 8 bytes and
// closes the record at 1464. PorcComisionVendedor, CodigoZona, EMailCC and SaldoCtaCteTMP are in
// the file but not among the columns above.
const TCampoFijo<TREmpresa> kArchivo[] = {
    { 0, T::I32, M(IdEmpresa) },
    { 8, T::I64, M(IdEntidad) },
    { 16, T::U8, M(IdSucursal) },
    { 17, T::Texto, M(Codigo), 10 },
    { 28, T::Texto, M(Nombre), 120 },
    { 149, T::Texto, M(Direccion), 60 },
    { 210, T::Texto, M(Expreso), 80 },
    { 291, T::U8, M(CodigoProvincia) },
    { 292, T::Texto, M(Provincia), 20 },
    { 313, T::Texto, M(Localidad), 60 },
    { 374, T::Texto, M(Telefono), 20 },
    { 395, T::Texto, M(Telefono2), 20 },
    { 416, T::Texto, M(Telefono3), 20 },
    { 437, T::Texto, M(Telefono4), 20 },
    { 458, T::Texto, M(CodPostal), 8 },
    { 467, T::Texto, M(Contacto), 60 },
    { 528, T::Texto, M(Contacto2), 60 },
    { 589, T::Texto, M(Contacto3), 60 },
    { 650, T::Texto, M(Contacto4), 60 },
    { 712, T::Importe, M(PorcComisionVenta) },
    { 720, T::Importe, M(Recargo) },
    { 728, T::U8, M(Lista) },
    { 732, T::I32, M(IdListaEspecial) },
    { 736, T::U8, M(CodCondIVA) },
    { 737, T::U8, M(IdCondPago) },
    { 738, T::U8, M(TipoDocumento) },
    { 739, T::Texto, M(CUIT), 20 },
    { 760, T::I32, M(Id_Cobrador) },
    { 764, T::Texto, M(Cod_Cobrador), 10 },
    { 775, T::Texto, M(CodigoParaElCliente), 30 },
    { 806, T::Caracter, M(Clase) },
    { 808, T::I32, M(IdCategoria) },
    { 812, T::Texto, M(Descuento), 8 },
    { 821, T::Logico, M(CuentaCC) },
    { 822, T::Caracter, M(Divisa) },
    { 823, T::U8, M(TipoPrecio) },
    { 824, T::I32, M(Id_Vendedor) },
    { 828, T::Texto, M(CodigoVendedor), 10 },
    { 840, T::Importe, M(PorcComisionVendedor) },
    { 848, T::Fecha, M(FechaCreacion) },
    { 856, T::Fecha, M(FechaUltimaOper) },
    { 864, T::Fecha, M(FechaCambioDatos) },
    { 872, T::Logico, M(TieneMensaje) },
    { 880, T::Importe, M(ComisionCobrador) },
    { 888, T::I32, M(Id_Garante) },
    { 892, T::Texto, M(Cod_Garante), 10 },
    { 903, T::Texto, M(Rubro), 20 },
    { 928, T::Importe, M(LimiteCtaCte) },
    { 936, T::U8, M(TIngBrutos) },
    { 937, T::Texto, M(NroIngBrutos), 15 },
    { 953, T::Texto, M(FAX), 15 },
    { 969, T::Texto, M(Horario), 30 },
    { 1000, T::Importe, M(Interes) },
    { 1008, T::I32, M(Id_Transporte) },
    { 1012, T::Texto, M(Cod_Transporte), 10 },
    { 1024, T::Importe, M(SueldoTransporte) },
    { 1032, T::Texto, M(Observaciones), 40 },
    { 1073, T::Texto, M(Actividad), 30 },
    { 1104, T::Texto, M(CuentaBancaria), 30 },
    { 1135, T::Texto, M(CodigoZona), 10 },
    { 1146, T::Texto, M(NombreFantasia), 40 },
    { 1187, T::Texto, M(EMail), 80 },
    { 1268, T::Texto, M(EMailCC), 80 },
    { 1349, T::Texto, M(PaginaWeb), 40 },
    { 1390, T::U16, M(IdPais) },
    { 1392, T::Texto, M(Pais), 60 },
    { 1453, T::U8, M(Estado) },
    { 1456, T::Importe, M(SaldoCtaCteTMP) },
};

#undef M

} // namespace

// The span looks at a constant array that lives as long as the program, so callers may keep it and
// nothing is copied.
std::span<const TColumnaRegistro<TREmpresa>> ColumnasEmpresa()
{
    return kColumnas;
}

std::span<const TCampoFijo<TREmpresa>> CamposArchivoEmpresa()
{
    return kArchivo;
}

// The size passed here has to reach the end of the last field in the table. A field added after
// SaldoCtaCteTMP needs a larger TamanioRegistroEmpresa, and that changes where every later record
// of a file begins.
QByteArray CodificarRegistroEmpresa(const TREmpresa &e)
{
    return CodificarRegistroFijo(TamanioRegistroEmpresa, CamposArchivoEmpresa(), e);
}

// Uses the same table as the encoder, so a change of offset or type reaches both directions
// together. The optional importes is handed on as it comes, null included.
TREmpresa DecodificarRegistroEmpresa(const QByteArray &registro, TImportesArchivo *importes)
{
    return DecodificarRegistroFijo(
        TamanioRegistroEmpresa, CamposArchivoEmpresa(), registro, importes);
}
