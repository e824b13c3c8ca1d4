#include "invoicing/cobrocomprobante.h"

#include "companies/dtmodempresas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/kzredondeo.h"
#include "foundation/mensajes.h"
#include "foundation/transaccion.h"
#include "invoicing/frmfacturador.h"
#include "invoicing/frmmodopago.h"
#include "invoicing/servicioscobro.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Kinds of payment terms chosen before saving.
constexpr quint8 kCondContado = 1;
constexpr quint8 kCondCtaCte = 2;
constexpr quint8 kCondSaldoAFavor = 3;
constexpr quint8 kCondModoPago = 4;
constexpr quint8 kCondTextoLibre = 5;

TServiciosCobroComprobante &cobros()
{
    return ServiciosCobroComprobante();
}

platform::Field &cabecera(TFrmFacturador &frm, const char *campo)
{
    return frm.MyQCompTMP()->fieldByName(QString::fromLatin1(campo));
}

bool tieneCtaCte(TFrmFacturador &frm)
{
    return EmpresaTieneCtaCte(cabecera(frm, "Id_Empresa").asInteger());
}

void detenerTimerFront(TFrmFacturador &frm)
{
    if (frm.TimerFront)
        frm.TimerFront->stop();
}

// The working list, cleared; with the voucher as its first entry when asked.
std::unique_ptr<TAComprobantesImpagos> lista(const TRComprobante *primero = nullptr)
{
    auto l = std::make_unique<TAComprobantesImpagos>();
    if (primero)
        (*l)[0].C = *primero;
    return l;
}

void cajaDet(const TRComprobante &comp, const char *rubro, const QString &concepto)
{
    cobros().InsertarCajaDetComprobante(comp, QString::fromLatin1(rubro), concepto.left(230));
}

void cajaDetComprobante(const TRComprobante &comp, const char *rubro)
{
    cajaDet(comp, rubro,
        GetNombreYNroComprobante(comp.IdComprobante) + QLatin1Char(' ') + comp.NombreEmpresa);
}

// Writes in one unit of work; false, told, when it was rolled back.
bool enUnidad(const std::function<void()> &escribir)
{
    QString error;
    try {
        TTransaccion t;
        if (t.abierta()) {
            escribir();
            if (t.confirmar())
                return true;
        }
        error = t.ultimoError();
    } catch (const platform::DatabaseError &e) {
        error = e.message();
    }
    MsjError(QStringLiteral("No se pudo registrar el pago del comprobante.\r") + error);
    return false;
}

// A voucher paid at once in cash: stored paid with its cash rows and its means of payment,
// all or nothing. The record keeps its state and balance when nothing was written.
void pagarEnEfectivo(TRComprobante &comp, const QString &descripcion, const char *rubroCaja,
    const TImporte &importeCaja)
{
    const TRComprobante antes = comp;
    comp.Estado = Estados::Pago;
    comp.Saldo = TImporte();
    const bool ok = enUnidad([&] {
        cajaDet(comp, "F", descripcion);
        cobros().InsertarCajaComprobante(
            comp, QString::fromLatin1(rubroCaja), descripcion.left(80), importeCaja);
        if (!InsertarFormaPagoDetalle(comp, comp, ModosPago::Efectivo) || !ActualizarComprobante(comp))
            throw platform::DatabaseError(QStringLiteral("El comprobante no se actualizó."));
    });
    if (!ok)
        comp = antes;
}

// A credit note applied, when the user wants, to the company's unpaid vouchers of those types.
void aplicarNotaCredito(TFrmFacturador &frm, const TRComprobante &comp,
    const SetOfTipoComprobante &tiposAfectados, TOperCobranza op, const QString &pregunta,
    const std::function<void()> &insertarCtaCte)
{
    const qint64 impagos = ContarComprobantesEmpresa(
        frm.Emp.IdEmpresa, tiposAfectados, SetOfEstadoComprobante { Estados::Impago }, 0, 0);
    if (impagos == 0 || !MsjConfirmacion(pregunta + QString::number(impagos) + QStringLiteral(")?"))) {
        insertarCtaCte();
        return;
    }
    auto l = lista();
    frm.ImporteAImputar = comp.Total.Abs();
    if (cobros().MostrarImputarComprobantesImpagos(op, false, *l, frm.Emp, frm.ImporteAImputar)
        != QMessageBox::Ok) {
        insertarCtaCte();
        return;
    }
    insertarCtaCte();
    cobros().GrabarRelacionPagoAfectados(comp, *l);
    cobros().ActualizarSaldosAfectados(*l, comp.Fecha);
}

void aplicarNotaCreditoCompra(
    TFrmFacturador &frm, const TRComprobante &comp, const std::function<void()> &insertarCtaCte)
{
    aplicarNotaCredito(frm, comp, TiposFacturasCompra, TOCPago,
        QStringLiteral("Imputa la Nota de Crédito Compra a un Comprobante de Compra Impago("),
        insertarCtaCte);
}

void procesarCompra(TFrmFacturador &frm, TRComprobante &comp, const TImporte &saldo)
{
    if (!tieneCtaCte(frm))
        return;
    if (frm.EsExpress) {
        ProcesarPagoCompraExpress(frm, comp);
        return;
    }
    TServiciosCobroComprobante &s = cobros();
    // The balance is offered only where a payment from it can be stored.
    if (saldo > TImporte() && s.GrabarCobroPagoConSaldoCtaCte.isProvided()
        && MsjConfirmacion(
            QStringLiteral("Posee saldo a favor, desea aplicar este saldo al comprobante actual ?"))) {
        s.InsertarCtaCte(comp);
        auto l = lista(&comp);
        frm.ImporteAImputar = saldo > comp.Total ? comp.Total : saldo;
        s.MostrarImputarComprobantesImpagos(TOCPago, true, *l, frm.Emp, frm.ImporteAImputar);
        s.GrabarCobroPagoConSaldoCtaCte(TOCPago, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha);
        return;
    }
    s.InsertarCtaCte(comp);
}

bool ventaDirectaACaja(TFrmFacturador &frm, bool ctaCte)
{
    const qint64 doc = cabecera(frm, "TipoDocEmpresa").asInteger();
    return !ctaCte && cabecera(frm, "CodCondIVA").asInteger() == 1 && (doc == 96 || doc == 99)
        && LeerIniFlag(IniSeccion, QStringLiteral("CobroContadoAConsumidorFinalDirectoACaja"));
}

// The modes the dialog offers: of those the company may use, the ones whose routines are there.
SetOfByte modosDisponibles(TFrmFacturador &frm, bool ctaCte)
{
    TServiciosCobroComprobante &s = cobros();
    SetOfByte modos;
    if (s.GrabarCobroPagoEnEfectivo.isProvided() || ventaDirectaACaja(frm, ctaCte))
        modos.incluir(ModosPagoVenta::Contado);
    if (ctaCte && s.InsertarCtaCte.isProvided())
        modos.incluir(ModosPagoVenta::CtaCte);
    if (s.MostrarCobrosPagosConformacion.isProvided())
        modos.incluir(ModosPagoVenta::Combinado);
    return modos;
}

quint8 elegirModo(TFrmFacturador &frm, quint8 condicion, bool ctaCte)
{
    switch (condicion) {
    case kCondContado:
        return ModosPagoVenta::Contado;
    case kCondCtaCte:
        return ModosPagoVenta::CtaCte;
    case kCondSaldoAFavor:
        return ModosPagoVenta::SaldoAFavor;
    case kCondModoPago:
    case kCondTextoLibre: {
        const SetOfByte modos = modosDisponibles(frm, ctaCte);
        if (modos.vacio()) {
            // The dialog would offer every mode for an empty set.
            MsjInformacion(QStringLiteral("Disponible próximamente."));
            return ModosPagoVenta::Ninguno;
        }
        return SeleccionarModoPago(modos);
    }
    default:
        return ModosPagoVenta::Ninguno;
    }
}

void procesarVenta(TFrmFacturador &frm, TRComprobante &comp, const TImporte &saldo)
{
    TServiciosCobroComprobante &s = cobros();
    const bool ctaCte = tieneCtaCte(frm);
    quint8 condicion = quint8(cabecera(frm, "TipoCondPagoSeleccionado").asInteger());
    if (condicion == 0) {
        condicion = ctaCte ? kCondCtaCte : kCondTextoLibre;
        platform::Query &q = *frm.MyQCompTMP();
        if (!q.isEditing())
            q.edit();
        cabecera(frm, "TipoCondPagoSeleccionado").setAsInteger(condicion);
        q.post();
    }
    for (;;) {
        switch (elegirModo(frm, condicion, ctaCte)) {
        case ModosPagoVenta::CtaCte: {
            if (!enUnidad([&] {
                    if (!s.InsertarCtaCte(comp))
                        throw platform::DatabaseError(QStringLiteral("La cuenta corriente no se grabó."));
                    cajaDetComprobante(comp, "C");
                }))
                return;
            auto l = lista(&comp);
            s.PagarComisionesVendedor(comp, *l);
            return;
        }
        case ModosPagoVenta::Combinado: {
            if (ctaCte)
                s.InsertarCtaCte(comp);
            auto l = lista(&comp);
            frm.ImporteAImputar = comp.Total;
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            if (s.MostrarCobrosPagosConformacion(TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp)
                == QMessageBox::Ok) {
                cajaDetComprobante(comp, "F");
                return;
            }
            // Not composed: the movement goes and the mode is chosen again.
            if (ctaCte)
                s.AnularCtaCteXComprobante(comp.IdComprobante, false, Estados::Eliminado);
            continue;
        }
        case ModosPagoVenta::Contado: {
            comp.Total = TruncarDecimales(frm.CDP, comp.Total);
            comp.Saldo = TruncarDecimales(frm.CDP, comp.Saldo);
            frm.ImporteAImputar = comp.Total.Abs();
            if (ventaDirectaACaja(frm, ctaCte)) {
                pagarEnEfectivo(comp,
                    GetNombreAbrevComprobante(comp.TipoComprobante).trimmed()
                        + QStringLiteral(" a Consumidor Final"),
                    "J", comp.Total);
                return;
            }
            if (ctaCte)
                s.InsertarCtaCte(comp);
            auto l = lista(&comp);
            frm.ImporteAImputar = TruncarDecimales(frm.CDP, frm.ImporteAImputar);
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            // The invoice is settled in the cash book only once its collection is stored.
            if (s.GrabarCobroPagoEnEfectivo(TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha))
                cajaDetComprobante(comp, "F");
            return;
        }
        case ModosPagoVenta::SaldoAFavor: {
            s.InsertarCtaCte(comp);
            auto l = lista(&comp);
            const TImporte disponible = saldo.Abs();
            frm.ImporteAImputar = disponible < comp.Total ? disponible : comp.Total;
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            s.GrabarCobroPagoConSaldoCtaCte(TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha);
            cajaDetComprobante(comp, "C");
            return;
        }
        default:
            return;
        }
    }
}

} // namespace

bool EsTipoSinPago(quint8 tipo)
{
    static const SetOfByte sinPago { 5, 6, 10, 11, 22, 39, 40, 43, 57, 84, 85, 93, 94, 95, 99, 101,
        102, 108, 109, 110, 111, 112, 113, 121, 122, 126 };
    return sinPago.contiene(tipo);
}

void InsertarCtaCteComprobante(TFrmFacturador &frm, const TRComprobante &comp)
{
    if (!tieneCtaCte(frm))
        return;
    TServiciosCobroComprobante &s = cobros();
    s.InsertarCtaCte(comp);
    if (LeerIniFlag(IniSeccion, QStringLiteral("ChkInsertCtaCte"))
        && !s.CargarCtaCteXComprobante(comp.IdComprobante))
        s.InsertarCtaCte(comp);
}

void InsertarCtaCteComprobanteExpress(TFrmFacturador &frm, const TRComprobante &comp)
{
    InsertarCtaCteComprobante(frm, comp);
}

void ProcesarCobroComprobante(TFrmFacturador &frm, TRComprobante &comp)
{
    const quint8 tipo = comp.TipoComprobante;
    if (frm.EsMovIntStk || EsTipoSinPago(tipo) || TiposRemitos.contiene(tipo))
        return;
    const TImporte saldo = ImporteCampo(cabecera(frm, "Saldo_CtaCte"));
    detenerTimerFront(frm);
    auto insertarCtaCte = [&] { InsertarCtaCteComprobante(frm, comp); };

    if (TiposNotasCredito.contiene(tipo)) {
        if (frm.Emp.IdEmpresa == 0)
            return;
        cobros().PagarComisionesVendedorDescuento(comp);
        aplicarNotaCredito(frm, comp, TiposFacturas, TOCCobro,
            QStringLiteral("Imputa la Nota de Crédito a un Comprobante Impago("), insertarCtaCte);
        return;
    }
    if (TiposNotasCreditoCompra.contiene(tipo)) {
        if (frm.Emp.IdEmpresa != 0)
            aplicarNotaCreditoCompra(frm, comp, insertarCtaCte);
        return;
    }
    if (frm.EsCompra) {
        procesarCompra(frm, comp, saldo);
        return;
    }
    procesarVenta(frm, comp, saldo);
}

void ProcesarPagoCompraExpress(TFrmFacturador &frm, TRComprobante comp)
{
    if (comp.IdComprobante == 0)
        return;
    detenerTimerFront(frm);
    frm.ImporteAImputar = comp.Total.Abs();
    if (TiposNotasCreditoCompra.contiene(comp.TipoComprobante)) {
        if (frm.Emp.IdEmpresa != 0)
            aplicarNotaCreditoCompra(
                frm, comp, [&] { InsertarCtaCteComprobanteExpress(frm, comp); });
        return;
    }
    pagarEnEfectivo(comp,
        GetNombreAbrevComprobante(comp.TipoComprobante).trimmed() + QStringLiteral(" de ")
            + comp.NombreEmpresa,
        "E", -comp.Total);
}

TServiciosCobroComprobante::TServiciosCobroComprobante()
    : InsertarCtaCte([](const TRComprobante &) { return false; })
    , CargarCtaCteXComprobante([](qint32) { return false; })
    , AnularCtaCteXComprobante([](qint32, bool, quint8) { return false; })
    , InsertarCajaDetComprobante([](const TRComprobante &, const QString &, const QString &) {})
    , InsertarCajaComprobante(
          [](const TRComprobante &, const QString &, const QString &, const TImporte &) {})
    , MostrarImputarComprobantesImpagos(
          [](TOperCobranza, bool automatico, TAComprobantesImpagos &, const TREmpresa &, TImporte &) {
              if (automatico)
                  return TModalResult(QMessageBox::Ok);
              MsjInformacion(QStringLiteral("Disponible próximamente."));
              return TModalResult(QMessageBox::Cancel);
          })
    , MostrarCobrosPagosConformacion(
          [](TOperCobranza, qint32, TAComprobantesImpagos &, TImporte &, const TREmpresa &) {
              MsjInformacion(QStringLiteral("Disponible próximamente."));
              return TModalResult(QMessageBox::Cancel);
          })
    , GrabarCobroPagoEnEfectivo([](TOperCobranza, qint32, TAComprobantesImpagos &, const TImporte &,
                                    const TREmpresa &, TDateTime) {
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return false;
    })
    , GrabarCobroPagoConSaldoCtaCte([](TOperCobranza, qint32, TAComprobantesImpagos &,
                                        const TImporte &, const TREmpresa &, TDateTime) {
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return false;
    })
    , GrabarRelacionPagoAfectados([](const TRComprobante &, TAComprobantesImpagos &) {})
    , ActualizarSaldosAfectados([](TAComprobantesImpagos &, TDateTime) {})
    , PagarComisionesVendedor([](const TRComprobante &, TAComprobantesImpagos &) {})
    , PagarComisionesVendedorDescuento([](const TRComprobante &) {})
{
}

TServiciosCobroComprobante &ServiciosCobroComprobante()
{
    static TServiciosCobroComprobante s;
    return s;
}
