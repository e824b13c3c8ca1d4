#include "invoicing/cobrocomprobante.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/registrocomprobantetmp.h"
#include "invoicing/servicioscobro.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlost.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracionnucleo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QScopeGuard>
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

platform::Field &cabecera(TEdicionComprobante &frm, const char *campo)
{
    return frm.MyQCompTMP()->fieldByName(QString::fromLatin1(campo));
}

bool tieneCtaCte(TEdicionComprobante &frm);

void pausarVentana(TEdicionComprobante &frm)
{
    emit frm.PausaDeVentana(true);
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

// True when the query (with :id) finds a row.
bool hayFila(const QStringList &sql, qint32 id)
{
    auto q = LeerDtMod(sql, QStringLiteral("id"), id);
    return !q->isEmpty();
}

// The voucher is stored paid.
bool guardadoPago(qint32 id)
{
    return hayFila({ QStringLiteral("SELECT 1 FROM Facturas"),
                       QStringLiteral("WHERE (Id_Comprobante = :id)AND(Estado = %1)")
                           .arg(int(Estados::Pago)) },
        id);
}

// Writes in one unit of work; false, told, when it was rolled back. A lost connection leaves the
// outcome unknown (the reply to the commit may be all that was lost): connected again, quedo()
// says whether the work stands, and the user is told which.
bool enUnidad(const std::function<void()> &escribir, const std::function<bool()> &quedo)
{
    QString error;
    int codigo = 0;
    try {
        platform::UnitOfWork u(DtMod->MyConnection->sqlDatabase());
        if (u.isActive()) {
            escribir();
            if (u.commit())
                return true;
        }
        error = u.errorText();
        codigo = u.errorCode();
    } catch (const platform::DatabaseError &e) {
        error = e.message();
        codigo = e.nativeCode();
    }
    if (platform::isConnectionLost(codigo)) {
        platform::Connection *c = DtMod->MyConnection;
        c->close();
        int registrado = -1;
        try {
            if (c->open())
                registrado = quedo() ? 1 : 0;
        } catch (const platform::DatabaseError &) { }
        if (registrado == 1) {
            MsjInformacion(QStringLiteral("Se perdió la conexión con el servidor al confirmar el "
                                          "pago del comprobante, pero quedó registrado."));
            return true;
        }
        if (registrado < 0) {
            MsjError(
                QStringLiteral("Se perdió la conexión con el servidor al registrar el pago del "
                               "comprobante y no se pudo volver a conectar: verifique en la "
                               "cuenta corriente y en la caja si quedó registrado.\r")
                + error);
            return false;
        }
    }
    MsjError(QStringLiteral("No se pudo registrar el pago del comprobante.\r") + error);
    return false;
}

// What the save's unit posts for the voucher, built before the unit (PrepararCobroEnGrabacion)
// and written inside it (AsentarCobroEnGrabacion); the flow after the commit then leaves out what
// the unit wrote for that voucher.
struct TCobroEnGrabacion
{
    std::function<bool(const TRComprobante &)> ctaCte; // the movement, ready to insert
    // A sale charged to the account without a question: its cash row goes with the movement.
    bool cajaCtaCte = false;
    bool contado = false; // a direct cash sale
    QString descripcion; // its cash rows' text
    // Whether the company has a current account, as read for the plan.
    qint64 idEmpresa = 0;
    bool empresaConCtaCte = false;
    // Filled once the unit wrote them: the stored voucher's id.
    qint32 idAsentado = 0;
    bool ctaCteAsentada = false;
    bool cajaCtaCteAsentada = false;
    bool contadoAsentado = false;
};

TCobroEnGrabacion &enGrabacion()
{
    static TCobroEnGrabacion plan;
    return plan;
}

bool tieneCtaCte(TEdicionComprobante &frm)
{
    const qint64 empresa = cabecera(frm, "Id_Empresa").asInteger();
    // The save's plan read it for this company: the voucher it stored follows that answer.
    const TCobroEnGrabacion &p = enGrabacion();
    if (p.idAsentado != 0 && p.idEmpresa == empresa)
        return p.empresaConCtaCte;
    return EmpresaTieneCtaCte(empresa);
}

// What the save's unit wrote for this voucher (the last save's plan, for the row it stored: the
// unit committed them with the voucher, so they are not read again).
bool asentadoPorLaGrabacion(const TRComprobante &comp)
{
    return comp.IdComprobante != 0 && enGrabacion().idAsentado == comp.IdComprobante;
}

bool ctaCteAsentada(const TRComprobante &comp)
{
    return enGrabacion().ctaCteAsentada && asentadoPorLaGrabacion(comp);
}

// The voucher's movement, unless the save's unit already wrote it.
bool insertarCtaCte(const TRComprobante &comp)
{
    return ctaCteAsentada(comp) || cobros().InsertarCtaCte(comp);
}

// The rows of a voucher paid at once in cash, the voucher stored paid; inside a unit of work.
void escribirPagoEnEfectivo(TRComprobante &comp, const QString &descripcion, const char *rubroCaja,
    const TImporte &importeCaja)
{
    comp.Estado = Estados::Pago;
    comp.Saldo = TImporte();
    cajaDet(comp, "F", descripcion);
    cobros().InsertarCajaComprobante(
        comp, QString::fromLatin1(rubroCaja), descripcion.left(80), importeCaja);
    if (!InsertarFormaPagoDetalle(comp, comp, ModosPago::Efectivo) || !ActualizarComprobante(comp))
        throw platform::DatabaseError(QStringLiteral("El comprobante no se actualizó."));
}

// A voucher paid at once in cash: stored paid with its cash rows and its means of payment,
// all or nothing. The record keeps its state and balance when nothing was written.
void pagarEnEfectivo(TRComprobante &comp, const QString &descripcion, const char *rubroCaja,
    const TImporte &importeCaja)
{
    const TRComprobante antes = comp;
    const qint32 id = comp.IdComprobante;
    const bool ok
        = enUnidad([&] { escribirPagoEnEfectivo(comp, descripcion, rubroCaja, importeCaja); },
            [id] { return guardadoPago(id); });
    if (!ok)
        comp = antes;
}

// A credit note applied, when the user wants, to the company's unpaid vouchers of those types.
void aplicarNotaCredito(TEdicionComprobante &frm, const TRComprobante &comp,
    const SetOfTipoComprobante &tiposAfectados, TOperCobranza op, const QString &pregunta,
    const std::function<void()> &insertarCtaCte)
{
    const qint64 impagos = ContarComprobantesEmpresa(
        frm.Emp.IdEmpresa, tiposAfectados, SetOfEstadoComprobante { Estados::Impago }, 0, 0);
    if (impagos == 0
        || !MsjConfirmacion(pregunta + QString::number(impagos) + QStringLiteral(")?"))) {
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

void aplicarNotaCreditoCompra(TEdicionComprobante &frm, const TRComprobante &comp,
    const std::function<void()> &insertarCtaCte)
{
    aplicarNotaCredito(frm, comp, TiposFacturasCompra, TOCPago,
        QStringLiteral("Imputa la Nota de Crédito Compra a un Comprobante de Compra Impago("),
        insertarCtaCte);
}

void procesarCompra(TEdicionComprobante &frm, TRComprobante &comp, const TImporte &saldo)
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
        && MsjConfirmacion(QStringLiteral(
            "Posee saldo a favor, desea aplicar este saldo al comprobante actual ?"))) {
        insertarCtaCte(comp);
        auto l = lista(&comp);
        frm.ImporteAImputar = saldo > comp.Total ? comp.Total : saldo;
        s.MostrarImputarComprobantesImpagos(TOCPago, true, *l, frm.Emp, frm.ImporteAImputar);
        s.GrabarCobroPagoConSaldoCtaCte(TOCPago, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha);
        return;
    }
    insertarCtaCte(comp);
}

bool ventaDirectaACaja(TEdicionComprobante &frm, bool ctaCte)
{
    const qint64 doc = cabecera(frm, "TipoDocEmpresa").asInteger();
    return !ctaCte && cabecera(frm, "CodCondIVA").asInteger() == 1 && (doc == 96 || doc == 99)
        && LeerIniFlag(IniSeccion, QStringLiteral("CobroContadoAConsumidorFinalDirectoACaja"));
}

// The modes the dialog offers: of those the company may use, the ones whose routines are there;
// the balance in favour only while the customer has one.
SetOfByte modosDisponibles(TEdicionComprobante &frm, bool ctaCte, const TImporte &saldo)
{
    TServiciosCobroComprobante &s = cobros();
    SetOfByte modos;
    if (s.GrabarCobroPagoEnEfectivo.isProvided() || ventaDirectaACaja(frm, ctaCte))
        modos.incluir(ModosPagoVenta::Contado);
    if (ctaCte && s.InsertarCtaCte.isProvided())
        modos.incluir(ModosPagoVenta::CtaCte);
    if (s.MostrarCobrosPagosConformacion.isProvided())
        modos.incluir(ModosPagoVenta::Combinado);
    if (ctaCte && saldo.EsNegativo() && s.GrabarCobroPagoConSaldoCtaCte.isProvided())
        modos.incluir(ModosPagoVenta::SaldoAFavor);
    return modos;
}

quint8 elegirModo(TEdicionComprobante &frm, quint8 condicion, bool ctaCte, const TImporte &saldo)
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
        const SetOfByte modos = modosDisponibles(frm, ctaCte, saldo);
        // The dialog would offer every mode for an empty set. None is there only while the cash
        // collection's routine is missing: the sale is then paid in cash, and that routine's
        // hook answers for itself.
        if (modos.vacio())
            return ModosPagoVenta::Contado;
        return DialogosConfirmacion().SeleccionarModoPago(modos);
    }
    default:
        return ModosPagoVenta::Ninguno;
    }
}

void procesarVenta(TEdicionComprobante &frm, TRComprobante &comp, const TImporte &saldo)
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
        switch (elegirModo(frm, condicion, ctaCte, saldo)) {
        case ModosPagoVenta::CtaCte: {
            const qint32 id = comp.IdComprobante;
            const bool asentados = ctaCteAsentada(comp) && enGrabacion().cajaCtaCteAsentada;
            if (!asentados
                && !enUnidad(
                    [&] {
                        if (!insertarCtaCte(comp))
                            throw platform::DatabaseError(
                                QStringLiteral("La cuenta corriente no se grabó."));
                        cajaDetComprobante(comp, "C");
                    },
                    [id] {
                        return hayFila({ QStringLiteral("SELECT 1 FROM CajaDet"),
                                           QStringLiteral("WHERE (Id_Comprobante = :id)AND"
                                                          "(Rubro = 'C')") },
                            id);
                    }))
                return;
            auto l = lista(&comp);
            s.PagarComisionesVendedor(comp, *l);
            return;
        }
        case ModosPagoVenta::Combinado: {
            if (ctaCte)
                insertarCtaCte(comp);
            auto l = lista(&comp);
            frm.ImporteAImputar = comp.Total;
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            if (s.MostrarCobrosPagosConformacion(TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp)
                == QMessageBox::Ok) {
                cajaDetComprobante(comp, "F");
                return;
            }
            // Not composed: the movement goes and the mode is chosen again.
            if (ctaCte) {
                s.AnularCtaCteXComprobante(comp.IdComprobante, false, Estados::Eliminado);
                enGrabacion().ctaCteAsentada = false;
            }
            continue;
        }
        case ModosPagoVenta::Contado: {
            comp.Total = importes::TruncarDecimales(frm.CDP, comp.Total);
            comp.Saldo = importes::TruncarDecimales(frm.CDP, comp.Saldo);
            frm.ImporteAImputar = comp.Total.Abs();
            if (ventaDirectaACaja(frm, ctaCte)) {
                const TCobroEnGrabacion &p = enGrabacion();
                if (p.contadoAsentado && asentadoPorLaGrabacion(comp)) {
                    // Stored paid by the save's unit.
                    comp.Estado = Estados::Pago;
                    comp.Saldo = TImporte();
                    return;
                }
                pagarEnEfectivo(comp,
                    GetNombreAbrevComprobante(comp.TipoComprobante).trimmed()
                        + QStringLiteral(" a Consumidor Final"),
                    "J", comp.Total);
                return;
            }
            if (ctaCte)
                insertarCtaCte(comp);
            auto l = lista(&comp);
            frm.ImporteAImputar = importes::TruncarDecimales(frm.CDP, frm.ImporteAImputar);
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            // The invoice is settled in the cash book only once its collection is stored.
            if (s.GrabarCobroPagoEnEfectivo(
                    TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha))
                cajaDetComprobante(comp, "F");
            return;
        }
        case ModosPagoVenta::SaldoAFavor: {
            insertarCtaCte(comp);
            auto l = lista(&comp);
            const TImporte disponible = saldo.Abs();
            frm.ImporteAImputar = disponible < comp.Total ? disponible : comp.Total;
            s.MostrarImputarComprobantesImpagos(TOCCobro, true, *l, frm.Emp, frm.ImporteAImputar);
            s.GrabarCobroPagoConSaldoCtaCte(
                TOCCobro, 0, *l, frm.ImporteAImputar, frm.Emp, comp.Fecha);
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

void InsertarCtaCteComprobante(TEdicionComprobante &frm, const TRComprobante &comp)
{
    if (!tieneCtaCte(frm))
        return;
    TServiciosCobroComprobante &s = cobros();
    if (ctaCteAsentada(comp))
        return;
    s.InsertarCtaCte(comp);
    if (LeerIniFlag(IniSeccion, QStringLiteral("ChkInsertCtaCte"))
        && !s.CargarCtaCteXComprobante(comp.IdComprobante))
        s.InsertarCtaCte(comp);
}

namespace {

// What the movement takes, as the save read it with the draft of that company and type.
std::optional<TCtaCteLeida> ctaCteLeida(const platform::Query *leida, const TRComprobante &comp)
{
    if (!leida || leida->fieldByName(QStringLiteral("Id_Empresa")).asInteger() != comp.IdEmpresa
        || leida->fieldByName(QStringLiteral("Tipo")).asInteger() != comp.TipoComprobante)
        return std::nullopt;
    return TCtaCteLeida { TextoCampo(*leida, "DivisaCtaCteLeida").at(0),
        ImporteCampo(*leida, "ValorDivisaCtaCteLeido"),
        TextoCampo(*leida, "AbreviadoCtaCteLeido") };
}

} // namespace

void PrepararCobroEnGrabacion(TEdicionComprobante &frm, const TRComprobante &comp)
{
    TCobroEnGrabacion &p = enGrabacion();
    p = {};
    const quint8 tipo = comp.TipoComprobante;
    if (frm.EsMovIntStk || EsTipoSinPago(tipo) || TiposRemitos.contiene(tipo))
        return;
    p.idEmpresa = cabecera(frm, "Id_Empresa").asInteger();
    // The save read it with the draft.
    const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(frm.IdCompTmp());
    p.empresaConCtaCte
        = leida && leida->fieldByName(QStringLiteral("Id_Empresa")).asInteger() == p.idEmpresa
        ? leida->fieldByName(QStringLiteral("CuentaCCLeida")).asInteger() != 0
        : EmpresaTieneCtaCte(p.idEmpresa);
    if (p.empresaConCtaCte) {
        // An express purchase other than a credit note is paid at once in cash, with no movement.
        if (!(frm.EsCompra && frm.EsExpress && !TiposNotasCreditoCompra.contiene(tipo)))
            p.ctaCte = cobros().PrepararCtaCte(comp, ctaCteLeida(leida, comp));
        // A sale whose terms are the account (chosen, or none chosen) is charged to it without
        // a question after the save: its cash row is written with the movement.
        const quint8 condicion = quint8(cabecera(frm, "TipoCondPagoSeleccionado").asInteger());
        // The row is the payment step's: only when that step runs after the save.
        p.cajaCtaCte = p.ctaCte && !frm.EsCompra && !TiposNotasCredito.contiene(tipo)
            && (condicion == kCondCtaCte || condicion == 0)
            && ServiciosGrabacionFacturador().ProcesarCobroComprobante.isProvided()
            // Its text names the number: one the save draws (an electronic voucher's comes with
            // its authorisation, after the save).
            && detail::NumeraDesdeNumerador(comp);
        return;
    }
    if (!frm.EsCompra && !TiposNotasCredito.contiene(tipo)
        && quint8(cabecera(frm, "TipoCondPagoSeleccionado").asInteger()) == kCondContado
        && ventaDirectaACaja(frm, false)) {
        p.contado = true;
        p.descripcion
            = GetNombreAbrevComprobante(tipo).trimmed() + QStringLiteral(" a Consumidor Final");
    }
}

bool AsentarCobroEnGrabacion(TEdicionComprobante &frm, const TRComprobante &comp)
{
    TCobroEnGrabacion &p = enGrabacion();
    // A save run again after a deadlock starts over with a new id.
    p.idAsentado = 0;
    p.ctaCteAsentada = false;
    p.cajaCtaCteAsentada = false;
    p.contadoAsentado = false;
    // The cash row first: the movement takes the customer's balance row, which other sales to
    // the same customer wait for until this unit ends, and the fewer statements after it the
    // shorter they wait.
    if (p.cajaCtaCte) {
        // Without its number yet the row goes without its text: the numbering writes both.
        cajaDet(comp, "C",
            comp.NroComprobante.trimmed().isEmpty() ? QString()
                                                    : GetNombreComprobante(comp.TipoComprobante)
                    + QLatin1Char(' ') + NroLegalComprobante(comp.NroPtoVta, comp.NroComprobante)
                    + QLatin1Char(' ') + comp.NombreEmpresa);
        p.cajaCtaCteAsentada = true;
    }
    if (p.ctaCte) {
        if (!p.ctaCte(comp))
            return false;
        p.ctaCteAsentada = true;
    }
    if (p.contado) {
        TRComprobante pagado = comp;
        pagado.Total = importes::TruncarDecimales(frm.CDP, comp.Total);
        escribirPagoEnEfectivo(pagado, p.descripcion, "J", pagado.Total);
        p.contadoAsentado = true;
    }
    p.idAsentado = comp.IdComprobante;
    return true;
}

void InsertarCtaCteComprobanteExpress(TEdicionComprobante &frm, const TRComprobante &comp)
{
    InsertarCtaCteComprobante(frm, comp);
}

void ProcesarCobroComprobante(TEdicionComprobante &frm, TRComprobante &comp)
{
    const quint8 tipo = comp.TipoComprobante;
    if (frm.EsMovIntStk || EsTipoSinPago(tipo) || TiposRemitos.contiene(tipo))
        return;
    // What the save's unit wrote counts for this voucher only.
    const auto olvidar = qScopeGuard([] { enGrabacion() = {}; });
    const TImporte saldo = ImporteCampo(cabecera(frm, "Saldo_CtaCte"));
    pausarVentana(frm);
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

void ProcesarPagoCompraExpress(TEdicionComprobante &frm, TRComprobante comp)
{
    if (comp.IdComprobante == 0)
        return;
    pausarVentana(frm);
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
    , PrepararCtaCte([](const TRComprobante &, const std::optional<TCtaCteLeida> &) {
        return std::function<bool(const TRComprobante &)>();
    })
    , CargarCtaCteXComprobante([](qint32) { return false; })
    , AnularCtaCteXComprobante([](qint32, bool, quint8) { return false; })
    , InsertarCajaDetComprobante([](const TRComprobante &, const QString &, const QString &) {})
    , InsertarCajaComprobante(
          [](const TRComprobante &, const QString &, const QString &, const TImporte &) {})
    , MostrarImputarComprobantesImpagos([](TOperCobranza, bool automatico, TAComprobantesImpagos &,
                                            const TREmpresa &, TImporte &) {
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
{ }

TServiciosCobroComprobante &ServiciosCobroComprobante()
{
    static TServiciosCobroComprobante s;
    return s;
}
