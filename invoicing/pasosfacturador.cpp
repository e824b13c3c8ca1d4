#include "invoicing/pasosfacturador.h"

#include "companies/frmempresascodigo.h"
#include "invoicing/frmfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace {

void empresaPorId(TFrmFacturador &frm, qint32 idEmpresa)
{
    platform::Query &cab = *frm.MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    cab.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(idEmpresa);
    cab.post();
}

void renglonArticulo(TFrmFacturador &frm, qint32 idArticulo)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    const int nro = d.recordCount() + 1;
    d.append();
    d.fieldByName(QStringLiteral("Id_TmpComp")).setAsInteger(frm.IdCompTmp());
    d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(nro);
    d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
}

bool proveedor(TREmpresa &e)
{
    return IngresarCodigoEmpresa(QStringLiteral("Seleccione un Proveedor"), e, false,
               SetOfClasesEmpresas { 'P' })
        == QMessageBox::Ok;
}

} // namespace

TPasosFacturador::TPasosFacturador()
    : CargarEmpresaEnCompTMP(empresaPorId)
    , AgregarRenglonArticulo(renglonArticulo)
    , ElegirProveedor(proveedor)
{ }

TPasosFacturador &PasosFacturador()
{
    static TPasosFacturador pasos;
    return pasos;
}
