#include "vouchers/servicioscomprobantes.h"

#include "foundation/servicioscomprobantes.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

void RegistrarServiciosComprobantes()
{
    TServiciosComprobantes &s = ServiciosComprobantes();
    s.GetTiposComprobantesArray.provide(GetTiposComprobantesArray);
    s.InicializarTiposComprobantes.provide([](quint8 codCondIVA) { InicializarTiposComprobantes(codCondIVA); });
    s.TiposCompras.provide([] { return TiposCompras; });
    s.GetProxNroTipoComprobante.provide(GetProxNroTipoComprobante);
    s.GetNombreComprobante.provide(GetNombreComprobante);
}
