#include "vouchers/servicioscomprobantes.h"

#include "foundation/servicioscomprobantes.h"
#include "foundation/dtmodfiltro.h"
#include "session/comandosmenu.h"
#include "session/servicioscondiciones.h"
#include "vouchers/frmdatosnumeradores.h"
#include "vouchers/frmpuntosdeventasabm.h"
#include "vouchers/frmcondicionespagosabm.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

void RegistrarServiciosComprobantes()
{
    // The voucher store lives from here to the end of the program.
    CrearDtModComprobantes();
    TServiciosComprobantes &s = ServiciosComprobantes();
    s.GetTiposComprobantesArray.provide(GetTiposComprobantesArray);
    s.InicializarTiposComprobantes.provide([](quint8 codCondIVA) { InicializarTiposComprobantes(codCondIVA); });
    s.TiposCompras.provide([] { return TiposCompras; });
    s.TiposIngresoStock.provide([] { return TiposIngresoStock; });
    s.TiposEgresoStock.provide([] { return TiposEgresoStock; });
    s.GetProxNroTipoComprobante.provide(GetProxNroTipoComprobante);
    s.GetNombreComprobante.provide(GetNombreComprobante);

    ServiciosCondiciones().MostrarCondicionesPago.provide([](const SetOfByte &tipos) {
        qint16 id = 0;
        quint8 tipo = 0;
        MostrarCondicionesPago(true, tipos, id, tipo);
    });

    FijarComandoMenu(QStringLiteral("ActDatosPtosVta"), [] { MostrarPuntosDeVentas(true, GetIdEntidad()); });
    FijarComandoMenu(QStringLiteral("ActDatosNumeradores"), [] { MostrarDatosNumeradores(); });
}
