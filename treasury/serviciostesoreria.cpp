#include "treasury/serviciostesoreria.h"

#include "invoicing/complementoscomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/servicioscobro.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "treasury/caja.h"
#include "treasury/cheques.h"
#include "treasury/divisas.h"
#include "treasury/impresionoperacion.h"
#include "treasury/pantalla/frmdivisasabm.h"
#include "treasury/pantalla/frmdivisashistorico.h"

void RegistrarServiciosTesoreria()
{
    ServiciosImpresionComprobante().ImprimirComprobanteOperacion.provide(
        ImprimirComprobanteOperacion);

    // The invoicing screen's currencies.
    TServiciosFacturador &f = ServiciosFacturador();
    f.GetValorDivisa.provide([](QChar d) { return GetValorDivisa(d); });
    f.GetNombreAbrDivisa.provide([](QChar d) { return GetNombreAbrDivisa(d); });
    f.GetMonedaEqSucursal.provide([] { return GetMonedaEqSucursal(); });
    f.MostrarDivisas.provide([](QChar &d) { return MostrarDivisas(false, d); });

    // Currencies and their quotations from the main menu.
    FijarComandoMenu(QStringLiteral("ActDivisasDatos"), [] {
        QChar divisa;
        MostrarDivisas(true, divisa);
    });
    FijarComandoMenu(QStringLiteral("ActDivisasHistorico"), [] { MostrarDivisasHistorico(); });

    // The rejected cheques of a debit note, inside the invoicing screen's save.
    ServiciosAlmacenCheques().RechazarCheque.provide(
        [](const TRRechazoCheque &r) { return RechazarCheque(r); });
    // The invoicing screen's cash rows of a voucher settled or charged to an account.
    TServiciosCobroComprobante &c = ServiciosCobroComprobante();
    c.InsertarCajaDetComprobante.provide(
        [](const TRComprobante &comp, const QString &rubro, const QString &concepto) {
            TRCajaDet det;
            if (!ArmarRegistroCajaDet(comp, rubro, det))
                return;
            det.Concepto = concepto;
            det.Estado = 20;
            InsertarCajaDet(det);
        });
    c.InsertarCajaComprobante.provide([](const TRComprobante &comp, const QString &rubro,
                                          const QString &detalle, const TImporte &importe) {
        TRCaja caja;
        if (!ArmarRegistroCaja(comp, rubro, caja))
            return;
        caja.Detalle = detalle;
        caja.Importe = importe;
        caja.Divisa = comp.Divisa ? QChar(QLatin1Char(comp.Divisa)) : QChar();
        caja.Cotizacion = comp.CotizacionDivisa;
        caja.ModoPago = QStringLiteral("C");
        caja.Estado = 20;
        InsertarCaja(caja);
    });
}
