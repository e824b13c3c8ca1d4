/*
 * Drives collections, payments, bank deposits and cheque sales up to the save. Each road has
 * preparar build a TConformacionCobro and remake the work tables; then the composition form
 * completes it, or one amount is filled in and saved at once. The dialogs are reached through the
 * shared table DialogosCobros, and their integer answers steer the menu's nested loops: 1 accepts,
 * 3 goes one step back, the others end. The caller's list is replaced from the model only after a
 * save.
 */
#include "accounts/cobrospagos.h"

#include "accounts/conformacioncobro.h"
#include "accounts/dialogoscobros.h"
#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/pantalla/frmcobrospagos.h"
#include "accounts/pantalla/frmtasasivatotales.h"
#include "accounts/retenciones.h"
#include "accounts/saldosempresas.h"
#include "accounts/serviciostesoreriacobro.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"

#include <memory>

namespace {

// The model ready for the composition: totals, concept and VAT rows, and the work tables made
// again on the connection; null (told) when the tables could not be made.
std::unique_ptr<TConformacionCobro> preparar(TOperCobranza op, TOrigenImputacion origen,
    const TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha)
{
    auto m = std::make_unique<TConformacionCobro>(op, origen, lista, importe, empresa);
    try {
        m->InicializarConformacion(fecha);
        m->ArmarConceptoEIVA();
        TConformacionCobro::CrearTablasTrabajo();
        SumarIVAConformacion(*m);
        CalcularNetoGravado(*m);
    } catch (const platform::DatabaseError &e) {
        // Only a database error is told here and becomes null; other exceptions go on to the
        // caller.
        MsjError(e.message());
        return nullptr;
    }
    m->TotNCs = TImporte();
    return m;
}

bool grabarSinFormulario(TOperCobranza op, TOrigenImputacion origen, TAComprobantesImpagos &lista,
    const TImporte &importe, const TREmpresa &empresa, TDateTime fecha, bool conSaldo)
{
    auto m = preparar(op, origen, lista, importe, empresa, fecha);
    if (!m)
        return false;
    // The amount goes whole into one field: for 1500, either TotSaldoCtaCte or EfectivoLocal is
    // 1500. The totals are recalculated after it, so that the save finds them up to date.
    if (conSaldo)
        m->TotSaldoCtaCte = importe;
    else
        m->EfectivoLocal = importe;
    m->RecalcularTotales();
    if (!GrabarCobroPago(*m))
        return false;
    lista = *m->CImpagos;
    return true;
}

bool elegirEmpresa(TOperCobranza op, TREmpresa &e)
{
    const bool banco = op == TOCDepBco || op == TOCVtaChq;
    SetOfClasesEmpresas clases;
    clases.incluir(banco ? 'B' : (op == TOCPago ? 'P' : 'C'));
    // Indexed by the operation itself, so the titles must keep the order of TOperCobranza's
    // values.
    static const char *const kTitulos[]
        = { "Cobro a Empresa", "Pago a Empresa", "Depósito en Banco", "Venta de Cheques" };
    return MostrarEmpresas(QString::fromUtf8(kTitulos[op]), EmpOrdXNombre, !banco, clases, e)
        == QMessageBox::Ok
        && e.IdEmpresa != 0;
}

} // namespace

int MostrarCobrosPagosConformacion(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha)
{
    auto m = preparar(op, origen, lista, importe, empresa, fecha);
    if (!m)
        return 0;
    // An outdated provincial registry stops a payment before its form opens.
    try {
        // Comes before RecalcularTotales, so that the totals the form opens with are worked out
        // after the withholdings.
        if (!CalcularRetencionesAutomaticas(*m))
            return 0;
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return 0;
    }
    m->RecalcularTotales();
    const int r = DialogosCobros().ConformarCobro(*m);
    if (r == 1)
        lista = *m->CImpagos;
    return r;
}

bool GrabarCobroPagoEnEfectivo(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha)
{
    return grabarSinFormulario(op, origen, lista, importe, empresa, fecha, false);
}

bool GrabarCobroPagoConSaldoCtaCte(TOperCobranza op, TOrigenImputacion origen,
    TAComprobantesImpagos &lista, const TImporte &importe, const TREmpresa &empresa,
    TDateTime fecha)
{
    return grabarSinFormulario(op, origen, lista, importe, empresa, fecha, true);
}

void CobroPagoDesdeMenu(TOperCobranza op)
{
    TDialogosCobros &d = DialogosCobros();
    // The outer loop asks for the company, the middle one for the amount, the inner one applies it
    // and opens the form. A break therefore goes back to the previous question, and a return
    // leaves the operation.
    for (;;) {
        TREmpresa e;
        if (!d.ElegirEmpresa(op, e))
            return;
        if (e.Estado == EstadoEmpresaBloqueada) {
            MsjError(QStringLiteral("La empresa ") + e.Codigo + QStringLiteral(" - ") + e.Nombre
                + QStringLiteral(" está bloqueada: no admite operaciones."));
            continue;
        }
        if (e.CuentaCC)
            e.SaldoCtaCteTMP = GetSaldoEmpresa(e.IdEmpresa);
        // Lives outside the amount loop, so stepping back hands the dialog the amount last held;
        // another company starts afresh.
        TImporte importe;
        for (bool volverAEmpresa = false; !volverAEmpresa;) {
            const int ri = d.ImporteAImputar(e, importe);
            if (ri == 3)
                break;
            if (ri != 1)
                return;
            for (;;) {
                // A new list and a copy of the amount on each pass, so that going back does not
                // start from what the abandoned pass left.
                auto lista = std::make_unique<TAComprobantesImpagos>();
                TImporte aImputar = importe;
                if (op == TOCCobro || op == TOCPago) {
                    const int r = ImputarComprobantesImpagos(op, false, *lista, e, aImputar);
                    if (r == 3)
                        break;
                    if (r != 1)
                        return;
                }
                const int rc = MostrarCobrosPagosConformacion(op, TOIMenu, *lista, aImputar, e, 0);
                // Back from the form leads to the imputation; deposits and cheque sales have none,
                // so they go back to the amount.
                if (rc == 3 && (op == TOCCobro || op == TOCPago))
                    continue;
                if (rc == 3)
                    break;
                return;
            }
        }
    }
}

TDialogosCobros::TDialogosCobros()
    : ElegirEmpresa(elegirEmpresa)
    , ImporteAImputar(MostrarEmpresaImporteAImputar)
    , ImputarComprobantesImpagos(MostrarDialogoImputacion)
    , ConformarCobro(MostrarFormularioConformacion)
    , PedirNroRecibo(PedirNroCompLegalPtoVta)
    , TasasIVATotales(MostrarTasasIVATotales)
    , SeleccionarNotaCredito([](const QString &ids, TRComprobante &nc) {
        return SeleccionarComprobante(QStringLiteral("Seleccione una Nota de Credito"), ids, nc)
            == QMessageBox::Ok;
    })
{ }

TDialogosCobros &DialogosCobros()
{
    // One table for the whole process, built on first use and returned by reference.
    static TDialogosCobros d;
    return d;
}

TServiciosTesoreriaCobro &ServiciosTesoreriaCobro()
{
    static TServiciosTesoreriaCobro s;
    return s;
}
