/*
 * Holds the fallbacks for the entry steps that do real work without a provider, and the one table
 * that callers share. The constructor seeds five hooks from the local functions, while the rest
 * keep the initialisers in the struct. Two of the functions write directly to the draft's header
 * and line queries; the other three ask the user through dialogs.
 */
#include "invoicing/pasosfacturador.h"

#include "companies/frmempresascodigo.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/frmcomprobantestiposestados.h"
#include "vouchers/frmdlgcomprobantedetalle.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

void empresaPorId(TFrmFacturador &frm, qint32 idEmpresa)
{
    platform::Query &cab = *frm.MyQCompTMP();
    // An edit already open is continued, and its pending changes are stored by the same post.
    if (!cab.isEditing())
        cab.edit();
    cab.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(idEmpresa);
    cab.post();
}

void renglonArticulo(TFrmFacturador &frm, qint32 idArticulo)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    // Counted before the append so the new row is not included: an empty draft gives 1, three
    // lines give 4.
    const int nro = d.recordCount() + 1;
    d.append();
    d.fieldByName(QStringLiteral("Id_TmpComp")).setAsInteger(frm.IdCompTmp());
    d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(nro);
    // There is no post here: the line stays open so the caller can go on filling it.
    d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
}

bool proveedor(TREmpresa &e)
{
    return IngresarCodigoEmpresa(QStringLiteral("Seleccione un Proveedor"), e, false,
               SetOfClasesEmpresas { 'P' })
        == QMessageBox::Ok;
}

// Invoices, debit and credit notes received; one type (the lowest when the choice gives more).
quint8 tipoCompra()
{
    SetOfTipoComprobante tipos = TiposFacturasCompra + TiposNotasDebitoCompra + TiposNotasCreditoCompra;
    SetOfEstadoComprobante estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false) != QMessageBox::Ok)
        return 0;
    return PrimerElementoConjunto(tipos);
}

// The purchase's one line, priced at the article's cost.
bool renglonCompra(TRCompDetalle &renglon)
{
    constexpr quint8 kPrecioCosto = 1;
    return EditarRenglonComprobante(QStringLiteral("Seleccione un Ítem"), kPrecioCosto, renglon);
}

} // namespace

TPasosFacturador::TPasosFacturador()
    : CargarEmpresaEnCompTMP(empresaPorId)
    , AgregarRenglonArticulo(renglonArticulo)
    , ElegirProveedor(proveedor)
    , ElegirTipoCompra(tipoCompra)
    , EditarRenglonComprobante(renglonCompra)
{ }

TPasosFacturador &PasosFacturador()
{
    // Built on the first call and shared from then on, so a step replaced through one reference is
    // seen by all callers.
    static TPasosFacturador pasos;
    return pasos;
}
