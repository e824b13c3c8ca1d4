#include "treasury/serviciostesoreria.h"

#include "accounts/serviciostesoreriacobro.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/servicioscobro.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "treasury/anulacioncobro.h"
#include "treasury/caja.h"
#include "treasury/cheques.h"
#include "treasury/chequescobro.h"
#include "treasury/cierrezexterno.h"
#include "treasury/divisas.h"
#include "treasury/impresionoperacion.h"
#include "treasury/pantalla/frmcajagastosderubro.h"
#include "treasury/pantalla/frmcajamovimientos.h"
#include "treasury/pantalla/frmcajamuestra.h"
#include "treasury/pantalla/frmcajaretiromoneda.h"
#include "treasury/pantalla/frmcajarubros.h"
#include "treasury/pantalla/frmcajatotalesporrubros.h"
#include "treasury/pantalla/frmdatoscajaopciones.h"
#include "treasury/pantalla/frmdivisasabm.h"
#include "treasury/pantalla/frmdivisascpravta.h"
#include "treasury/pantalla/frmdivisashistorico.h"
#include "treasury/reportecierrecaja.h"
#include "vouchers/anulacion.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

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
    FijarComandoMenu(
        QStringLiteral("ActDivisaCompra"), [] { MostrarDivisasCpraVta(QStringLiteral("Compra")); });
    FijarComandoMenu(
        QStringLiteral("ActDivisaVenta"), [] { MostrarDivisasCpraVta(QStringLiteral("Venta")); });

    // The rejected cheques of a debit note, inside the invoicing screen's save.
    ServiciosAlmacenCheques().RechazarCheque.provide(
        [](const TRRechazoCheque &r) { return RechazarCheque(r); });
    // The invoicing screen's cash rows of a voucher settled or charged to an account.
    TServiciosCobroComprobante &c = ServiciosCobroComprobante();
    c.InsertarCajaDetComprobante.provide(
        [](const TRComprobante &comp, const QString &rubro, const QString &concepto) {
            GrabarCajaDetComprobante(comp, rubro, concepto);
        });
    c.InsertarCajaComprobante.provide([](const TRComprobante &comp, const QString &rubro,
                                          const QString &detalle, const TImporte &importe) {
        GrabarCajaContadoComprobante(comp, rubro, detalle, importe);
    });

    // The cash rows of a collection or payment, inside its save's unit.
    TServiciosTesoreriaCobro &t = ServiciosTesoreriaCobro();
    t.GrabarCajaContado.provide([](const TRComprobante &comp, QChar divisa, const TImporte &importe,
                                    const TImporte &cotizacion) {
        return GrabarCajaContado(comp, divisa, importe, cotizacion);
    });
    t.GrabarChequeCobro.provide(GrabarChequeCobro);
    t.GrabarCajaDetComprobante.provide([](const TRComprobante &comp, const QString &rubro) {
        return GrabarCajaDetComprobante(comp, rubro);
    });

    // The voucher annulment undoes a collection or payment with everything its save made.
    ServiciosAnulacion().AnularCobroPago.provide(
        [](qint32 id, quint8 estado) { return AnularCobroPago(id, estado); });

    FijarComandoMenu(QStringLiteral("ActCajaCierreExterno"), [] { RegistrarCierreZExterno(); });

    // The cash: its options, rubros, withdrawals and contributions.
    FijarComandoMenu(QStringLiteral("ActDatosCajaOpciones"), [] { MostrarDatosCajaOpciones(); });
    FijarComandoMenu(QStringLiteral("ActCajaRubros"), [] {
        qint64 rubro = 0;
        MostrarCajaRubros(true, rubro);
    });
    FijarComandoMenu(
        QStringLiteral("ActCajaAporteMoneda"), [] { MostrarCajaRetiroMoneda(CajaOperAporte); });
    FijarComandoMenu(
        QStringLiteral("ActCajaRetiroMoneda"), [] { MostrarCajaRetiroMoneda(CajaOperRetiro); });

    // The cash state, its closing and the closing report.
    FijarComandoMenu(QStringLiteral("ActCajaMuestra"), [] { MostrarCajaMuestra(false); });
    FijarComandoMenu(QStringLiteral("ActCajaCierre"), [] { MostrarCajaMuestra(true); });
    FijarComandoMenu(
        QStringLiteral("ActCajaMuestraCierre"), [] { ImprimirCajaCierre(TRComprobante()); });
    FijarComandoMenu(QStringLiteral("ActCajaImpCierreHist"), [] {
        TRComprobante cierre;
        if (MostrarComprobantes(QStringLiteral("Cierres de Caja"), true, false, 0,
                SetOfTipoComprobante { TipoCmp::CierreCaja }, SetOfEstadoComprobante(), cierre)
                == QMessageBox::Ok
            && cierre.IdComprobante != 0)
            ImprimirCajaCierre(cierre);
    });
    // The movement consultations.
    FijarComandoMenu(
        QStringLiteral("ActCajaImpMovimientos"), [] { MostrarCajaMovimientos(CjHistorico); });
    FijarComandoMenu(QStringLiteral("ActCajaImpMovimientosSoloEnEfectivo"),
        [] { MostrarCajaMovimientos(CjSoloEfectivo); });
    FijarComandoMenu(QStringLiteral("ActCajaImpMovimientosSoloEnChq"),
        [] { MostrarCajaMovimientos(CjaSoloChde3); });
    FijarComandoMenu(QStringLiteral("ActCajaImpGastosXRubro"), [] { ImprimirCajaGastosDeRubro(); });
    FijarComandoMenu(
        QStringLiteral("ActCajaImpTtlesXRubro"), [] { ImprimirCajaTotalesPorRubros(); });
}
