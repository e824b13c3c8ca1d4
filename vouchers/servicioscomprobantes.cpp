#include "vouchers/servicioscomprobantes.h"

#include "foundation/servicioscomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

void RegistrarServiciosComprobantes()
{
    // The voucher store lives from here to the end of the program.
    CrearDtModComprobantes();
    TServiciosComprobantes s;
    s.tiposComprobantesArray
        = [](TArregloTiposComprobantes &tipos) { return GetTiposComprobantesArray(tipos); };
    s.inicializarTiposComprobantes
        = [](quint8 codCondIVA) { InicializarTiposComprobantes(codCondIVA); };
    s.tiposComprobantesCompra = [] { return TiposCompras; };
    s.proxNroTipoComprobante
        = [](int idPtoVta, int tipo) { return GetProxNroTipoComprobante(idPtoVta, tipo); };
    s.nombreComprobante = [](int tipo) { return GetNombreComprobante(tipo); };
    FijarServiciosComprobantes(std::move(s));
}
