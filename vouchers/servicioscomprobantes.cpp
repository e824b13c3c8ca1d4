#include "vouchers/servicioscomprobantes.h"

#include "foundation/servicioscomprobantes.h"
#include "foundation/dtmodfiltro.h"
#include "session/comandosmenu.h"
#include "session/servicioscondiciones.h"
#include "vouchers/frmcomprobantesperiodoactivo.h"
#include "vouchers/frmdatosnumeradores.h"
#include "session/frmpropiedadesusuario.h"
#include "vouchers/frmpuntosdeventasabm.h"
#include "vouchers/frmpuntosdeventasmuestra.h"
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

    // The user properties form denies points of sale picked here.
    FijarSeleccionarPtoVtaUsuario([](qint64 idEntidad, qint64 &idPtoVta) {
        quint16 id = 0;
        const TModalResult r = SeleccionarPuntoDeVenta({}, id, idEntidad);
        idPtoVta = id;
        return r;
    });
    FijarComandoMenu(QStringLiteral("ActDatosPtosVta"), [] { MostrarPuntosDeVentas(true, GetIdEntidad()); });
    FijarComandoMenu(QStringLiteral("ActDatosNumeradores"), [] { MostrarDatosNumeradores(); });
    FijarComandoMenu(QStringLiteral("ActTAdminComprobantesPeriodoActivo"), [] { MostrarPeriodoActivo(); });
}
