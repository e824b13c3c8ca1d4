/*
 * Connects the treasury code to the rest of the program. One run of the function below fills the
 * service slots through which invoicing, collections, voucher annulment, company records and
 * credit risk reach cash, cheque and currency code, and ties menu action names to treasury screens
 * and reports. Calls then arrive through those slots: most handlers pass their arguments straight
 * on, while the cheque ones also turn a dialog's answer into the bool, enum or optional the caller
 * expects. The handlers capture nothing, so they share no state with each other and depend on no
 * local of the registration. The registration must run before a slot is called or a menu command
 * chosen.
 */
#include "treasury/serviciostesoreria.h"

#include "accounts/riesgocredito.h"
#include "accounts/serviciosmedioscobro.h"
#include "accounts/serviciostesoreriacobro.h"
#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/botonescomprobantes.h"
#include "invoicing/servicioscobro.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "treasury/anulacioncobro.h"
#include "treasury/caja.h"
#include "treasury/chequeras.h"
#include "treasury/cheques.h"
#include "treasury/chequescobro.h"
#include "treasury/cierrezexterno.h"
#include "treasury/divisas.h"
#include "treasury/impresionoperacion.h"
#include "treasury/pantalla/frmbancosabm.h"
#include "treasury/pantalla/frmcajagastosderubro.h"
#include "treasury/pantalla/frmcajamovimientos.h"
#include "treasury/pantalla/frmcajamuestra.h"
#include "treasury/pantalla/frmcajaretiromoneda.h"
#include "treasury/pantalla/frmcajarubros.h"
#include "treasury/pantalla/frmcajatotalesporrubros.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequeraabm.h"
#include "treasury/pantalla/frmchequesabm.h"
#include "treasury/pantalla/frmchequescalendarioemitidos.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "treasury/pantalla/frmdatoscajaopciones.h"
#include "treasury/pantalla/frmdivisasabm.h"
#include "treasury/pantalla/frmdivisascpravta.h"
#include "treasury/pantalla/frmdivisashistorico.h"
#include "treasury/pantalla/frmmedioscobroselectronicos.h"
#include "treasury/pantalla/frmtarjetasabm.h"
#include "treasury/pantalla/frmtarjetasplanesabm.h"
#include "treasury/reportecierrecaja.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"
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
    // The currency travels by reference, so a choice made in the dialog can get back to the
    // invoicing screen.
    f.MostrarDivisas.provide([](QChar &d) { return MostrarDivisas(false, d); });

    // Currencies and their quotations from the main menu.
    FijarComandoMenu(QStringLiteral("ActDivisasDatos"), [] {
        // Exists only to satisfy the reference parameter; whatever the dialog leaves in it is
        // dropped when the command ends.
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
    // This slot hands no result back, unlike its namesake in the collection services further down,
    // which returns what GrabarCajaDetComprobante gives.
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
    // The result is returned, not swallowed, so that the save which owns the unit can act on it.
    t.GrabarCajaContado.provide([](const TRComprobante &comp, QChar divisa, const TImporte &importe,
                                    const TImporte &cotizacion) {
        return GrabarCajaContado(comp, divisa, importe, cotizacion);
    });
    t.GrabarChequeCobro.provide(GrabarChequeCobro);
    t.GrabarCajaDetComprobante.provide([](const TRComprobante &comp, const QString &rubro) {
        return GrabarCajaDetComprobante(comp, rubro);
    });

    // The pickers and dialogs of the composition pages.
    TServiciosMediosCobro &m = ServiciosMediosCobro();
    m.SeleccionarChequeEnCartera.provide(
        [](const QList<qint64> &excluidos, TChequeConformacion &fila) {
            TRCheque ch;
            // Ok alone is not enough: an accepted dialog that leaves IdCheque at 0 counts as no
            // choice. In both refusals fila keeps what the caller had in it.
            if (SeleccionarChequeEnCartera(excluidos, ch) != QMessageBox::Ok || ch.IdCheque == 0)
                return false;
            fila = ChequeConformacion(ch);
            return true;
        });
    m.ChequeEnCarteraXNroInterno.provide([](qint64 nro, TChequeConformacion &fila) {
        TRCheque ch;
        // Number 0 is answered before any lookup, so an empty entry never reaches the table. The
        // caller gets three distinct answers, and fila is written only for EnCartera.
        if (nro == 0 || !CargarChequeXNroInterno(ch, nro))
            return TChequeXNroInterno::NoExiste;
        // The cheque exists but has already left the portfolio. For example, one used by a
        // CajaOperAporteChqEnCartera contribution is stored with EnCartera false, so typing its
        // internal number again ends here and not in NoExiste.
        if (!ch.EnCartera)
            return TChequeXNroInterno::FueraDeCartera;
        fila = ChequeConformacion(ch);
        return TChequeXNroInterno::EnCartera;
    });
    m.IngresarChequeNuevo.provide(
        [](const QString &chequeras, const QString &nros, TChequeConformacion &fila) {
            TRCheque ch;
            // Unlike the portfolio picker, only the dialog's answer is tested here: a cheque whose
            // IdCheque is 0 is still accepted and converted.
            if (IngresarChequeNuevo(ch, chequeras, nros) != QMessageBox::Ok)
                return false;
            fila = ChequeConformacion(ch);
            return true;
        });
    m.NumerosLibresChequera.provide([](qint32 id) { return NumerosLibresChequera(id); });
    m.MostrarBancosABM.provide(
        [](QString &codigo) { return MostrarBancosABM(codigo) == QMessageBox::Ok; });
    m.MostrarTarjetasABM.provide([] { return MostrarTarjetasABM() == QMessageBox::Ok; });

    // The invoicing screen's debit notes of rejected cheques pick the company's cheque here.
    ServiciosSeleccionCheques().SeleccionarChequeEmpresa.provide(
        [](qint32 idEmpresa, bool recibidos, const QList<qint64> &excluidos) {
            // Stays empty for every refusal, so the caller tells "nothing picked" from a cheque
            // without a special id.
            std::optional<TChequeElegido> r;
            TREmpresa e;
            TRCheque ch;
            // The order matters: the picker takes the loaded company, so a failed load must stop
            // the chain before the dialog opens. IdCheque is examined last, once the dialog has
            // had its chance to fill ch.
            if (!CargarEmpresa(EmpOrdXId, idEmpresa, e)
                || SeleccionarChequeEmpresa(recibidos, e, excluidos, ch) != QMessageBox::Ok
                || ch.IdCheque == 0)
                return r;
            // The value has to be created before the assignments below, because writing through an
            // empty optional is undefined.
            r.emplace();
            r->IdCheque = ch.IdCheque;
            r->NroCheque = ch.NroCheque.trimmed();
            r->CodigoBanco = ch.CodigoBanco.trimmed();
            r->FechaDeposito = ch.FechaDeposito;
            r->Importe = ch.Importe;
            // A cheque without a currency is reported as 'P'; otherwise the letter is narrowed to
            // one byte, so 'D' stays 'D'. A letter outside Latin-1 would become 0.
            r->Divisa = ch.Divisa.isNull() ? 'P' : char(ch.Divisa.toLatin1());
            return r;
        });

    // Banks, cards and their plans from the main menu.
    FijarComandoMenu(QStringLiteral("ActBancosEntidades"), [] {
        QString codigo;
        MostrarBancosABM(codigo);
    });
    FijarComandoMenu(QStringLiteral("ActChqDatos"), [] {
        TRCheque ch;
        MostrarChequesABM(false, ch);
    });
    FijarComandoMenu(QStringLiteral("ActChqChequerasDatos"), [] {
        qint32 id = 0;
        MostrarChequeraABM(id);
    });
    FijarComandoMenu(
        QStringLiteral("ActBancosChqEmitidos"), [] { MostrarChequesCalendarioEmitidos(); });
    ServiciosNavegadorComprobantes().MostrarCheque.provide(MostrarChequeLocalizado);
    // The company master's cheques: 0 in portfolio, 1 by date received, 2 by payment date.
    ServiciosExternosEmpresas().MostrarChequesEmpresa.provide([](const TREmpresa &e, int modo) {
        TFiltroChequesMuestra f;
        f.PorEmpresa = true;
        f.IdEmpresa = e.IdEmpresa;
        f.CodNomEmpresa = ArmarCodNomEmpresa(e);
        // The three flags exclude each other: with modo 2 only PorFechaDeposito is true. A value
        // outside 0 to 2 would leave them all false and still ask for dates.
        f.SoloEnCartera = modo == 0;
        f.PorFechaRecibido = modo == 1;
        f.PorFechaDeposito = modo == 2;
        // The portfolio list has no date range, so modo 0 skips the question and leaves Desde and
        // Hasta at their defaults.
        if (modo != 0) {
            // The range starts as the last 30 days up to today: on 31 March it runs from 1 March
            // to 31 March.
            f.Desde = SumarDias(-30, Hoy());
            f.Hasta = Hoy();
            // Any answer but Ok leaves the handler before the list is opened.
            if (PedirRangoFechas(QStringLiteral("Cheques de ") + e.Nombre, f.Desde, f.Hasta)
                != QMessageBox::Ok)
                return;
        }
        TRCheque ch;
        MostrarChequesMuestra(f, ch);
    });
    FijarComandoMenu(QStringLiteral("ActChqEnCartera"), [] {
        // PorEmpresa is not set here, unlike in the company lists, so the portfolio is not
        // narrowed to one company.
        TFiltroChequesMuestra f;
        f.SoloEnCartera = true;
        TRCheque ch;
        MostrarChequesMuestra(f, ch);
    });
    RegistrarCobroElectronico();
    // The credit risk counts the company's cheques the firm still bears and lists them.
    TServiciosRiesgoCredito &riesgo = ServiciosRiesgoCredito();
    riesgo.GetTotalChequesEnCartera.provide(
        [](qint64 idEmpresa) { return GetTotalChequesEnCartera(idEmpresa); });
    riesgo.GetTotalChequesEntregadosAFuturo.provide(
        [](qint64 idEmpresa) { return GetTotalChequesEntregadosAFuturo(idEmpresa); });
    riesgo.MostrarChequesRiesgo.provide([](const TREmpresa &e, bool aFuturo) {
        TFiltroChequesMuestra f;
        f.IdEmpresa = e.IdEmpresa;
        f.CodNomEmpresa = ArmarCodNomEmpresa(e);
        // aFuturo switches between two lists: false sets PorEmpresa and SoloEnCartera, true clears
        // both and sets EntregadosAFuturo instead. The company's id and name are filled in either
        // way.
        f.PorEmpresa = !aFuturo;
        f.SoloEnCartera = !aFuturo;
        f.EntregadosAFuturo = aFuturo;
        TRCheque ch;
        MostrarChequesMuestra(f, ch);
    });

    // The voucher annulment undoes a collection or payment with everything its save made.
    ServiciosAnulacion().AnularCobroPago.provide(
        [](qint32 id, quint8 estado) { return AnularCobroPago(id, estado); });

    FijarComandoMenu(QStringLiteral("ActCajaCierreExterno"), [] { RegistrarCierreZExterno(); });

    // The cash: its options, rubros, withdrawals and contributions.
    FijarComandoMenu(QStringLiteral("ActDatosCajaOpciones"), [] { MostrarDatosCajaOpciones(); });
    FijarComandoMenu(QStringLiteral("ActCajaRubros"), [] {
        // Starts at 0, the value that means no rubro in TRRetiroAporte, and is discarded when the
        // screen closes.
        qint64 rubro = 0;
        MostrarCajaRubros(true, rubro);
    });
    // The four commands that open this form differ only in the TOperCaja they pass.
    // GrabarRetiroAporte books CajaOperRetiro as a withdrawal and the other three values as
    // contributions.
    FijarComandoMenu(
        QStringLiteral("ActCajaAporteMoneda"), [] { MostrarCajaRetiroMoneda(CajaOperAporte); });
    FijarComandoMenu(
        QStringLiteral("ActCajaRetiroMoneda"), [] { MostrarCajaRetiroMoneda(CajaOperRetiro); });

    // The cash state, its closing and the closing report.
    FijarComandoMenu(QStringLiteral("ActCajaMuestra"), [] { MostrarCajaMuestra(false); });
    // Same screen as the cash state; the flag alone makes it the closing.
    FijarComandoMenu(QStringLiteral("ActCajaCierre"), [] { MostrarCajaMuestra(true); });
    // The empty record is deliberate: the report reads it as the open period, not as a stored
    // closing.
    FijarComandoMenu(
        QStringLiteral("ActCajaMuestraCierre"), [] { ImprimirCajaCierre(TRComprobante()); });
    FijarComandoMenu(QStringLiteral("ActCajaImpCierreHist"), [] {
        // Must be filled by the picker before printing. Since an empty record means the open
        // period, the id is tested as well as Ok; without that test, accepting with nothing chosen
        // would print the current cash in place of a past closing.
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
    // This operation also draws an own cheque and writes it to the bank's ledger when it is
    // recorded.
    FijarComandoMenu(QStringLiteral("ActCajaAporteDesdeBanco"),
        [] { MostrarCajaRetiroMoneda(CajaOperAporteDdeBco); });
    // Here no cheque is created: the existing one is updated with the contribution as its outgoing
    // voucher and leaves the portfolio.
    FijarComandoMenu(QStringLiteral("ActCajaAporteConChequeEnCartera"),
        [] { MostrarCajaRetiroMoneda(CajaOperAporteChqEnCartera); });
}
