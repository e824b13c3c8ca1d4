/*
 * Copies a company into the header of the voucher draft and settles the price type the voucher
 * works with. Loading by id reads the company and passes it to CargarEmpresaLeidaEnCompTMP, which
 * keeps it in ed.Emp, writes the header columns and then the price type. These steps share the one
 * header row behind ed.MyQCompTMP(), and each puts it in edit state first if it is not there yet.
 * The column copy leaves the row in edit state, while the price type step leaves it posted.
 */
#include "invoicing/empresaborrador.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "invoicing/clientefacturador.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace {

// A null character becomes an empty string; converted directly it would give a string of length
// one holding a zero character.
QString letra(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

} // namespace

// Writes the columns only: ed.Emp and the price type are left to CargarEmpresaLeidaEnCompTMP.
void CargarEmpresaEnCompTMP(TEdicionComprobante &ed, const TREmpresa &emp)
{
    platform::Query &q = *ed.MyQCompTMP();
    if (!q.isEditing())
        q.edit();
    if (emp.IdEmpresa != 0) {
        Campo(q, "Id_Empresa").setAsInteger(emp.IdEmpresa);
        // On a purchase the company is also the issuer of the voucher.
        if (ed.EsCompra)
            Campo(q, "Id_Emisor").setAsInteger(emp.IdEmpresa);
        Campo(q, "CodEmpresa").setAsString(emp.Codigo);
        Campo(q, "EmpresaNombre").setAsString(emp.Nombre);
        Campo(q, "CUIT").setAsString(CUITEnBorrador(emp.TipoDocumento, emp.CUIT));
        Campo(q, "CodCondIVA").setAsInteger(emp.CodCondIVA);
        Campo(q, "TipoDocEmpresa").setAsInteger(emp.TipoDocumento);
        Campo(q, "Id_CondicionPago").setAsInteger(emp.IdCondPago);
        Campo(q, "DIRECCION").setAsString(emp.Direccion);
        Campo(q, "LOCALIDAD").setAsString(emp.Localidad);
        Campo(q, "PROVINCIA").setAsString(emp.Provincia);
        Campo(q, "CODPOSTAL").setAsString(emp.CodPostal);
        Campo(q, "TELEFONO").setAsString(emp.Telefono);
        Campo(q, "CONTACTO").setAsString(emp.Contacto);
        Campo(q, "HORARIO").setAsString(emp.Horario);
        Campo(q, "Observaciones").setAsString(emp.Observaciones);
        FijarImporteCampo(Campo(q, "PorcRecargo"), emp.Recargo);
        Campo(q, "PorcDescuento").setAsString(emp.Descuento);
        Campo(q, "Id_Vendedor").setAsInteger(emp.Id_Vendedor);
        Campo(q, "CodigoVendedor").setAsString(emp.CodigoVendedor);
        FijarImporteCampo(Campo(q, "PorcComisionVendedor"), emp.PorcComisionVendedor);
        Campo(q, "Id_Garante").setAsInteger(emp.Id_Garante);
        Campo(q, "Expreso").setAsString(emp.Expreso);
        Campo(q, "Id_Transporte").setAsInteger(emp.Id_Transporte);
        q.fieldByName(QStringLiteral("EmpresaTieneCtaCte")).setAsBoolean(emp.CuentaCC);
        // The voucher's currency comes from the edit, in both branches; the company decides only
        // the currency of its current account.
        Campo(q, "DivisaComprobante").setAsString(letra(ed.DivisaAlFact));
        Campo(q, "DivisaCtaCte").setAsString(letra(emp.Divisa));
        Campo(q, "CodPROV").setAsInteger(emp.CodigoProvincia);
        Campo(q, "Id_Pais").setAsInteger(emp.IdPais);
        Campo(q, "CodigoProveedorParaElCliente").setAsString(emp.CodigoParaElCliente);
        Campo(q, "NROINGBRUTOS").setAsString(emp.NroIngBrutos);
        // The balance is asked for now and stored as a figure of this moment.
        FijarImporteCampo(q.fieldByName(QStringLiteral("Saldo_CtaCte")),
            ServiciosFacturador().GetSaldoEmpresa(emp.IdEmpresa));
    } else {
        Campo(q, "Id_Empresa").setAsInteger(0);
        // Columns missing from these lists keep what the header already had, which is how the
        // observations and the discount survive. The delivery address is cleared here, while the
        // branch for a known company does not touch it.
        for (const char *c : { "CodEmpresa", "EmpresaNombre", "CUIT", "DIRECCION", "LOCALIDAD",
                 "PROVINCIA", "TELEFONO", "CONTACTO", "HORARIO", "CODPOSTAL", "CodigoVendedor",
                 "Expreso", "DireccionEntrega", "LocalidadEntrega", "ProvinciaEntrega",
                 "DivisaCtaCte", "CodigoProveedorParaElCliente", "NROINGBRUTOS" })
            Campo(q, c).setAsString(QString());
        Campo(q, "CodCondIVA").setAsInteger(1);
        for (const char *c : { "PorcRecargo", "PorcComisionVendedor", "Saldo_CtaCte" })
            FijarImporteCampo(q.fieldByName(QString::fromLatin1(c)), TImporte());
        for (const char *c : { "Id_Vendedor", "Id_Garante", "Id_Transporte",
                 "CodigoProvinciaEntrega", "Id_PaisEntrega" })
            Campo(q, c).setAsInteger(0);
        q.fieldByName(QStringLiteral("EmpresaTieneCtaCte")).setAsBoolean(false);
        Campo(q, "DivisaComprobante").setAsString(letra(ed.DivisaAlFact));
        // Without a company the province is that of the branch; an empty branch setting gives 0.
        Campo(q, "CodPROV").setAsInteger(ColumnaSucursal("CodigoProvincia").toInt());
        Campo(q, "Id_Pais").setAsInteger(200);
    }
    q.post();
    q.edit();
}

// An article purchase order counts as a purchase here even when ed.EsCompra is false. The branch's
// price type falls back to 2 only when its column is null: a stored 0 is passed on as 0. When no
// picker is provided, TipoPrecioComprobante gets an empty function.
void AsignarTipoPrecio(TEdicionComprobante &ed, const TREmpresa &emp)
{
    platform::Query &q = *ed.MyQCompTMP();
    const bool compra = ed.EsCompra || ed.TipoFacturador == TFacturador::TFNOrdenCompraArticulos;
    const QVariant sucursal = ColumnaSucursal("PrecioFactCliente");
    auto &picker = ServiciosFacturador().SeleccionarTipoDePrecio;
    TElegirTipoPrecio elegir;
    if (picker.isProvided())
        elegir = [&picker](quint8 &t) { return picker(t); };
    const quint8 tipo = TipoPrecioComprobante(compra, emp.IdEmpresa != 0, emp.TipoPrecio,
        quint8(sucursal.isNull() ? 2 : sucursal.toInt()), elegir);
    if (!q.isEditing())
        q.edit();
    Campo(q, "PrecioSeleccionado").setAsInteger(tipo);
    q.post();
}

// Id 0 skips the read and goes on with a blank company, which resets the header to a one-off
// customer. An id such as 7 that cannot be loaded writes just Id_Empresa = 7 and returns, so
// ed.Emp and the price type stay as they were.
void CargarEmpresaEnCompTMP(TEdicionComprobante &ed, qint32 idEmpresa)
{
    TREmpresa emp;
    if (idEmpresa != 0 && !CargarEmpresa(EmpOrdXId, idEmpresa, emp)) {
        platform::Query &cab = *ed.MyQCompTMP();
        if (!cab.isEditing())
            cab.edit();
        cab.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(idEmpresa);
        cab.post();
        return;
    }
    CargarEmpresaLeidaEnCompTMP(ed, emp);
}

// The price type goes last because its post closes the edit state that the column copy leaves
// open.
void CargarEmpresaLeidaEnCompTMP(TEdicionComprobante &ed, const TREmpresa &emp)
{
    ed.Emp = emp;
    CargarEmpresaEnCompTMP(ed, emp);
    AsignarTipoPrecio(ed, emp);
}
