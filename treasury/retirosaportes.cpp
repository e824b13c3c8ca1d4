#include "treasury/retirosaportes.h"

#include "accounts/ctacte.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlost.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "session/usuarios.h"
#include "treasury/caja.h"
#include "treasury/chequeras.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/numeracionnucleo.h"

#include <optional>

namespace {

// Raised inside the unit when the rubro's limit would be passed: the unit rolls back and the
// caller tells the user after the rubro's row is free again.
struct ELimiteSuperado
{
    TLimiteRubro limite;
};

// The connection was lost at the last call, which commits: whether the operation was stored is
// unknown until the workstation connects again.
struct ERespuestaPerdida
{
    QString error;
};

bool esRetiro(TOperCaja op)
{
    return op == CajaOperRetiro;
}

bool conCheque(TOperCaja op)
{
    return op == CajaOperAporteDdeBco || op == CajaOperAporteChqEnCartera;
}

QString montoMensaje(const TImporte &v)
{
    // Padded to 10 like the other lines, but never cut: a cut number would be a wrong one.
    return FormatearNumero(GetMascaraImporte(), v).rightJustified(10, QLatin1Char(' '));
}

void exigir(bool ok, const char *que)
{
    if (!ok)
        throw EKzError(QStringLiteral("No se pudo grabar %1.").arg(QLatin1String(que)));
}

// The own cheque drawn on the bank: its internal number under the numerator row's lock (in
// this unit), the cheque, and the bank's ledger credit.
void grabarChequePropio(TRRetiroAporte &op, const TRComprobante &comp)
{
    TRCheque &ch = op.Cheque;
    // Typed before the form: another workstation may have stored the number meanwhile.
    if (ExisteNroChequePropio(ch.IdBancoPropio, ch.IdChequera, ch.NroCheque, DtMod->MyConnection))
        throw EKzError(QStringLiteral("El Cheque ") + NroChequeSinCeros(ch.NroCheque)
            + QStringLiteral(" ya existe."));
    ch.IdEntidad = comp.IdEntidad;
    ch.IdSucursal = comp.IdSucursal;
    ch.IdPtoVta = comp.IdPtoVta;
    ch.NroPtoVta = comp.NroPtoVta.left(4);
    if (const auto rechazo = detail::TomarNroInternoCheque(DtMod->MyConnection, ch))
        throw EKzError(*rechazo);
    AsignarEntregadoACheque(op.Banco, ch);
    AsignarRecibidoDeCheque(op.Banco, ch);
    ch.IdComprobanteIngreso = ch.IdComprobanteEgreso = comp.IdComprobante;
    ch.CompIngresoTipo = ch.CompEgresoTipo = comp.TipoComprobante;
    ch.CompIngresoSuc = ch.CompEgresoSuc = comp.NroPtoVta.left(4);
    ch.CompIngresoNro = ch.CompEgresoNro = comp.NroComprobante.left(10);
    ch.ImporteTexto = FormatearNumero(GetMascaraImporte(), op.Importe).left(15);
    ch.EnCartera = false;
    ch.FechaRecibido = ch.FechaEgreso = ch.FechaDeposito = comp.Fecha;
    ch.Importe = op.Importe;
    ch.ConceptoIngreso = ch.ConceptoEgreso = op.Concepto.left(40);
    ch.ResponsableIngreso = ch.ResponsableEgreso = NombreUsuarioActual().left(20);
    ch.Clase = 1;
    ch.EsPropio = true;
    ch.FirmanteCUIT1 = GetCUITEntidad(comp.IdEntidad).left(20);
    ch.FirmanteNombre1 = NombreFirmanteChequePropio().left(40);
    ch.Estado = 20;
    ch.IdCheque = detail::InsertarFilaCheque(DtMod->MyConnection, ch);
    exigir(ch.IdCheque != 0, "el cheque");

    TRComprobante cc = comp;
    cc.IdSubComprobante = qint32(ch.IdCheque);
    cc.TipoComprobante = TipoCmp::Cheque;
    cc.NroComprobante = ch.NroInterno;
    cc.Fecha = ch.FechaDeposito;
    cc.NombreEmpresa = op.Banco.Nombre.left(40);
    cc.Total = ch.Importe;
    cc.Concepto
        = (QStringLiteral("Chq-") + ch.NroCheque + QLatin1Char(' ') + ch.ConceptoIngreso).left(80);
    cc.Usuario = NombreUsuarioActual().left(20);
    cc.Estado = 20;
    exigir(InsertarCtaCte(cc), "la cuenta corriente del banco");
}

// The rows that copy the voucher's number, by id: the number is written into them last.
struct TFilasNumero
{
    qint64 idCajaGas = 0;
    qint64 idCajaDet = 0;
    qint64 idCaja = 0;
};

TFilasNumero grabarFilas(TRRetiroAporte &op, TRComprobante &comp)
{
    TFilasNumero filas;
    const bool retiro = esRetiro(op.Operacion);
    const TImporte firmado = retiro ? -op.Importe : op.Importe;
    const QString rubro = RubroRetiroAporte(op.Operacion, op.Divisa);

    TRCajaDet det;
    ArmarRegistroCajaDet(comp, rubro, det);
    det.Importe = firmado;
    det.Concepto = op.Concepto.left(230);
    filas.idCajaDet = InsertarCajaDet(det);

    if (op.Operacion == CajaOperAporteDdeBco)
        grabarChequePropio(op, comp);
    else if (op.Operacion == CajaOperAporteChqEnCartera) {
        TRCheque &ch = op.Cheque;
        ch.EnCartera = false;
        ch.IdComprobanteEgreso = comp.IdComprobante;
        ch.CompEgresoTipo = comp.TipoComprobante;
        ch.CompEgresoSuc = comp.NroPtoVta.left(4);
        ch.CompEgresoNro = comp.NroComprobante.left(10);
        exigir(ActualizarCheque(ch), "el cheque");
    }

    TRCaja caja;
    ArmarRegistroCaja(comp, rubro, caja);
    caja.Detalle = op.Concepto.left(80);
    caja.Divisa = op.Divisa;
    caja.Cotizacion = op.Cotizacion;
    caja.Importe = firmado;
    caja.ModoPago = QStringLiteral("C");
    if (conCheque(op.Operacion)) {
        caja.IdBanco = op.Cheque.IdBancoPropio;
        caja.Banco = op.Cheque.CodigoBanco.left(10);
        caja.IdCheque = op.Cheque.IdCheque;
        caja.NroCheque = op.Cheque.NroCheque.left(10);
        caja.NroIntCheque = op.Cheque.NroInterno.left(10);
    }
    caja.IdCjaRubGas = op.IdCajaRub;
    filas.idCaja = InsertarCaja(caja);

    TRComprobante medio;
    quint8 modo = ModosPago::Efectivo;
    if (conCheque(op.Operacion)) {
        modo = ModosPago::Cheque;
        medio.IdComprobante = qint32(op.Cheque.IdCheque);
        medio.TipoComprobante = TipoCmp::Cheque;
        medio.Divisa = char(op.Cheque.Divisa.toLatin1());
        medio.CotizacionDivisa = op.Cheque.Cotizacion;
        medio.Total = op.Cheque.Importe;
    } else {
        medio.Divisa = comp.Divisa;
        medio.CotizacionDivisa = comp.CotizacionDivisa;
        medio.Total = op.Importe;
    }
    medio.Estado = 20;
    exigir(InsertarFormaPagoDetalle(comp, medio, modo), "el detalle de pago");

    // Last: its insert takes the rubro's monthly total row (the table's trigger adds the amount
    // to it) until the unit ends, so that withdrawals against the rubro wait on it as briefly as
    // possible.
    TRCajaGas gas;
    ArmarRegistroCajaGas(comp, gas);
    gas.IdCjaRubGas = op.IdCajaRub;
    gas.Codigo = op.CodigoRubro;
    gas.Descripcion = op.Concepto.left(40);
    gas.Importe = -firmado;
    gas.Divisa = op.Divisa;
    gas.ValDivisa = op.Cotizacion;
    filas.idCajaGas = InsertarCajaGas(gas);
    return filas;
}

// The unit's last steps, once every row is written, in one call to the server: the rubro's row
// of a withdrawal that checks its limit is locked and its month's total read (the total's row is
// held since the CajaGas insert, until the unit ends, so that withdrawals of several workstations
// against it never pass the limit together), a total above the limit ending it there; then the
// voucher's number is drawn under its numerator row's lock, checked free and written into the
// header and every row that copies it, the cheque's voucher columns too, with the user's log row.
// When confirmar, the call also commits the unit, so that the rows every workstation waits on go
// with its reply; nothing may then follow it. A taken number, a missing numerator or the limit
// throws and undoes the unit.
void numerar(TRRetiroAporte &op, TRComprobante &comp, const TFilasNumero &filas, bool confirmar)
{
    const bool cheque = conCheque(op.Operacion);
    const bool propio = op.Operacion == CajaOperAporteDdeBco;
    auto q = ConsultaDtMod({ QStringLiteral("CALL NumerarCajaAlFinal(:id, :entidad, :sucursal, "
                                            ":ptovta, :tipo, :gas, :det, :caja, :cheque, "
                                            ":propio, :rubro, :usuariolog, :estadolog, "
                                            ":confirmar)") });
    const auto p = [&](const char *n) -> platform::Param & {
        return q->paramByName(QString::fromLatin1(n));
    };
    p("id").setAsInteger(comp.IdComprobante);
    p("entidad").setAsInteger(comp.IdEntidad);
    p("sucursal").setAsInteger(comp.IdSucursal);
    p("ptovta").setAsInteger(comp.IdPtoVta);
    p("tipo").setAsInteger(comp.TipoComprobante);
    p("gas").setAsInteger(filas.idCajaGas);
    p("det").setAsInteger(filas.idCajaDet);
    p("caja").setAsInteger(filas.idCaja);
    if (cheque)
        p("cheque").setAsInteger(op.Cheque.IdCheque);
    else
        p("cheque").setNull();
    p("propio").setAsBoolean(propio);
    if (esRetiro(op.Operacion) && op.IdCajaRub != 0)
        p("rubro").setAsInteger(op.IdCajaRub);
    else
        p("rubro").setNull();
    // As RegistrarLogUsuario: no log row when the installation keeps none.
    if (LeerIniFlag(IniSeccion, QStringLiteral("NoUsersLog")))
        p("usuariolog").setNull();
    else
        p("usuariolog").setAsInteger(UsuarioActual.IdUsuario);
    p("estadolog").setAsInteger(comp.Estado);
    p("confirmar").setAsBoolean(confirmar);
    try {
        q->open();
    } catch (const platform::DatabaseError &e) {
        if (confirmar && platform::isConnectionLost(e.nativeCode()))
            throw ERespuestaPerdida { e.message() };
        throw;
    }
    exigir(!q->isEmpty(), "el número del comprobante");
    const qint64 resultado = EnteroCampo(*q, "Resultado");
    if (resultado == 1)
        throw EKzError(
            detail::TextoFaltaNumerador(comp.IdPtoVta <= 0 ? detail::TFaltaNumerador::PuntoDeVenta
                                                           : detail::TFaltaNumerador::Numerador,
                comp));
    if (resultado == 3) {
        TLimiteRubro l;
        l.Limite = ImporteCampo(*q, "Limite");
        l.Importe = op.Importe;
        l.Total = ImporteCampo(*q, "TotalMes") - op.Importe;
        throw ELimiteSuperado { l };
    }
    const QString nro = TextoCampo(*q, "Nro");
    if (resultado == 2)
        throw EKzError(detail::TextoNumeroRechazado(
            { detail::TChequeoNumero::XNro, comp.TipoComprobante, comp.NroPtoVta, nro }));
    comp.NroComprobante = nro;
    if (cheque)
        op.Cheque.CompEgresoNro = nro.left(10);
    if (propio)
        op.Cheque.CompIngresoNro = op.Cheque.CompEgresoNro;
}

} // namespace

QString RubroRetiroAporte(TOperCaja operacion, QChar divisa)
{
    const bool local
        = divisa.isNull() || divisa == QLatin1Char(' ') || divisa == GetMonedaSucursal();
    if (esRetiro(operacion))
        return local ? QStringLiteral("R") : QStringLiteral("K");
    return local ? QStringLiteral("A") : QStringLiteral("S");
}

QString MensajeLimiteSuperado(const TLimiteRubro &l)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("Se ha Superado el Limite Mensual del Rubro.") + cr
        + QStringLiteral("   Limite Rubro:") + montoMensaje(l.Limite) + cr
        + QStringLiteral("   Total Rubro :") + montoMensaje(l.Total) + cr
        + QStringLiteral("   Mov Actual  :") + montoMensaje(l.Importe) + cr
        + QString(30, QLatin1Char('-')) + cr + QStringLiteral("   Total       :")
        + montoMensaje(l.Limite - (l.Total + l.Importe));
}

TResultadoCaja GrabarRetiroAporte(TRRetiroAporte &op, TRComprobante &comp, TLimiteRubro *limite)
{
    const quint8 tipo = esRetiro(op.Operacion) ? TipoCmp::CajaRetiro : TipoCmp::CajaAporte;
    const TRRetiroAporte original = op;
    const auto grabar = [&](const std::function<bool()> &puedeConfirmar) {
        op = original;
        comp = TRComprobante();
        comp.Fecha = op.Fecha;
        comp.FechaRecibido = op.Fecha;
        // The time and the value are the operation's: nothing to ask the server. The number is
        // drawn last, once every row is written.
        if (!DtModComprobantesListo())
            throw EKzError(QStringLiteral("Operación Cancelada."));
        PrepararComprobanteNuevo(op.Operacion == CajaOperAporteDdeBco ? op.Banco : TREmpresa(),
            tipo, comp, TValoresServidor { op.Hora, op.Cotizacion });
        comp.Fecha = comp.FechaPago = comp.FechaRecibido = op.Fecha;
        comp.Hora = op.Hora;
        comp.NombreEmpresa = op.Concepto.left(40);
        comp.SubTotal = comp.Total = op.Importe;
        comp.Divisa = char(op.Divisa.toLatin1());
        comp.CotizacionDivisa = op.Cotizacion;
        comp.Usuario = comp.Responsable = NombreUsuarioActual().left(20);
        comp.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, comp);
        exigir(comp.IdComprobante != 0, "el comprobante");
        const TFilasNumero filas = grabarFilas(op, comp);
        numerar(op, comp, filas, puedeConfirmar());
    };
    try {
        if (EjecutarEnUnidadLeida(grabar, QStringLiteral("Operación Cancelada.")))
            return TResultadoCaja::Grabado;
    } catch (const ELimiteSuperado &e) {
        op = original;
        comp = TRComprobante();
        if (limite)
            *limite = e.limite;
        return TResultadoCaja::LimiteSuperado;
    } catch (const ERespuestaPerdida &e) {
        // The voucher's row, there or not once connected again, says whether it was stored.
        const qint32 id = comp.IdComprobante;
        op = original;
        comp = TRComprobante();
        platform::Connection *c = DtMod->MyConnection;
        c->close();
        std::optional<bool> guardado;
        if (c->open()) {
            try {
                TRComprobante leido;
                guardado = CargarComprobante(id, leido);
                if (*guardado)
                    comp = leido;
            } catch (const platform::DatabaseError &) { }
        }
        if (!guardado) {
            MsjError(QStringLiteral("Se perdió la conexión con el servidor mientras se guardaba la "
                                    "operación y no se pudo volver a conectar: no se sabe si quedó "
                                    "guardada. Vuelva a conectarse y revise los movimientos de "
                                    "caja antes de repetirla.\n")
                + e.error);
            return TResultadoCaja::Fallo;
        }
        if (*guardado) {
            MsjInformacion(QStringLiteral("Se perdió la conexión con el servidor al confirmar la "
                                          "operación, pero quedó guardada como %1 (ID %2).")
                               .arg(GetNombreYNroComprobante(id))
                               .arg(id));
            return TResultadoCaja::Grabado;
        }
        MsjError(QStringLiteral("Operación Cancelada.\n") + e.error);
        return TResultadoCaja::Fallo;
    }
    op = original;
    comp = TRComprobante();
    return TResultadoCaja::Fallo;
}

bool RetiroAporteAlCierre(TOperCaja operacion, QChar divisa, const TImporte &importe,
    TDateTime fecha, TRComprobante *comp)
{
    if (importe.EsCero())
        return false;
    TRRetiroAporte op;
    op.Operacion = operacion;
    op.Concepto = esRetiro(operacion) ? QStringLiteral("Retiro al Cierre")
                                      : QStringLiteral("Aporte al Cierre");
    op.Divisa = divisa;
    op.Cotizacion = GetValorDivisa(divisa);
    op.Importe = importe;
    op.Fecha = fecha;
    op.Hora = Ahora();
    TRComprobante guardado;
    const bool ok = GrabarRetiroAporte(op, guardado, nullptr) == TResultadoCaja::Grabado;
    if (ok && comp)
        *comp = guardado;
    return ok;
}

void ImprimirRetiroAporte(const TRComprobante &comp)
{
    if (comp.IdComprobante == 0
        || !AbrirFormularioComprobante(false, false, comp.IdPtoVta, comp.TipoComprobante, 0))
        return;
    QString pdf;
    ImprimirComprobante(comp, GetOrdenImpresionRenglones(), false, pdf);
}
