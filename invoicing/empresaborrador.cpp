#include "invoicing/empresaborrador.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/importe.h"
#include "invoicing/clientefacturador.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace {

void texto(platform::Query &q, const char *campo, const QString &valor)
{
    q.fieldByName(QString::fromLatin1(campo)).setAsString(valor);
}

void entero(platform::Query &q, const char *campo, qint64 valor)
{
    q.fieldByName(QString::fromLatin1(campo)).setAsInteger(valor);
}

void importe(platform::Query &q, const char *campo, const TImporte &valor)
{
    FijarImporteCampo(q.fieldByName(QString::fromLatin1(campo)), valor);
}

QString letra(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

} // namespace

void CargarEmpresaEnCompTMP(TEdicionComprobante &ed, const TREmpresa &emp)
{
    platform::Query &q = *ed.MyQCompTMP();
    if (!q.isEditing())
        q.edit();
    if (emp.IdEmpresa != 0) {
        entero(q, "Id_Empresa", emp.IdEmpresa);
        if (ed.EsCompra)
            entero(q, "Id_Emisor", emp.IdEmpresa);
        texto(q, "CodEmpresa", emp.Codigo);
        texto(q, "EmpresaNombre", emp.Nombre);
        texto(q, "CUIT", CUITEnBorrador(emp.TipoDocumento, emp.CUIT));
        entero(q, "CodCondIVA", emp.CodCondIVA);
        entero(q, "TipoDocEmpresa", emp.TipoDocumento);
        entero(q, "Id_CondicionPago", emp.IdCondPago);
        texto(q, "DIRECCION", emp.Direccion);
        texto(q, "LOCALIDAD", emp.Localidad);
        texto(q, "PROVINCIA", emp.Provincia);
        texto(q, "CODPOSTAL", emp.CodPostal);
        texto(q, "TELEFONO", emp.Telefono);
        texto(q, "CONTACTO", emp.Contacto);
        texto(q, "HORARIO", emp.Horario);
        texto(q, "Observaciones", emp.Observaciones);
        importe(q, "PorcRecargo", emp.Recargo);
        texto(q, "PorcDescuento", emp.Descuento);
        entero(q, "Id_Vendedor", emp.Id_Vendedor);
        texto(q, "CodigoVendedor", emp.CodigoVendedor);
        importe(q, "PorcComisionVendedor", emp.PorcComisionVendedor);
        entero(q, "Id_Garante", emp.Id_Garante);
        texto(q, "Expreso", emp.Expreso);
        entero(q, "Id_Transporte", emp.Id_Transporte);
        q.fieldByName(QStringLiteral("EmpresaTieneCtaCte")).setAsBoolean(emp.CuentaCC);
        texto(q, "DivisaComprobante", letra(ed.DivisaAlFact));
        texto(q, "DivisaCtaCte", letra(emp.Divisa));
        entero(q, "CodPROV", emp.CodigoProvincia);
        entero(q, "Id_Pais", emp.IdPais);
        texto(q, "CodigoProveedorParaElCliente", emp.CodigoParaElCliente);
        texto(q, "NROINGBRUTOS", emp.NroIngBrutos);
        FijarImporteCampo(q.fieldByName(QStringLiteral("Saldo_CtaCte")),
            ServiciosFacturador().GetSaldoEmpresa(emp.IdEmpresa));
    } else {
        entero(q, "Id_Empresa", 0);
        for (const char *c : { "CodEmpresa", "EmpresaNombre", "CUIT", "DIRECCION", "LOCALIDAD",
                 "PROVINCIA", "TELEFONO", "CONTACTO", "HORARIO", "CODPOSTAL", "CodigoVendedor",
                 "Expreso", "DireccionEntrega", "LocalidadEntrega", "ProvinciaEntrega",
                 "DivisaCtaCte", "CodigoProveedorParaElCliente", "NROINGBRUTOS" })
            texto(q, c, QString());
        entero(q, "CodCondIVA", 1);
        for (const char *c : { "PorcRecargo", "PorcComisionVendedor", "Saldo_CtaCte" })
            FijarImporteCampo(q.fieldByName(QString::fromLatin1(c)), TImporte());
        for (const char *c : { "Id_Vendedor", "Id_Garante", "Id_Transporte",
                 "CodigoProvinciaEntrega", "Id_PaisEntrega" })
            entero(q, c, 0);
        q.fieldByName(QStringLiteral("EmpresaTieneCtaCte")).setAsBoolean(false);
        texto(q, "DivisaComprobante", letra(ed.DivisaAlFact));
        entero(q, "CodPROV", ColumnaSucursal("CodigoProvincia").toInt());
        entero(q, "Id_Pais", 200);
    }
    q.post();
    q.edit();
}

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
    entero(q, "PrecioSeleccionado", tipo);
    q.post();
}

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
    ed.Emp = emp;
    CargarEmpresaEnCompTMP(ed, emp);
    AsignarTipoPrecio(ed, emp);
}
