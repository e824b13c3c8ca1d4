/*
 * Stores one cheque row of a collection or payment and returns the id of its Cheques row.
 * GrabarChequeCobro picks one of three paths: a received cheque is inserted into the portfolio, a
 * portfolio cheque is updated as delivered, an own cheque is inserted already delivered. Each path
 * fills a TRCheque through the small helpers below, writes it, adds the pictures and then makes
 * the matching cash or bank ledger entry. The row goes first because the pictures and entries need
 * its id. Every refused step throws, so the caller must hold one unit of work around the whole
 * save for nothing to stay half written.
 */
#include "treasury/chequescobro.h"

#include "accounts/ctacte.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "treasury/caja.h"
#include "treasury/chequeras.h"
#include "treasury/cheques.h"
#include "vouchers/afectaciones.h"
#include "vouchers/divisassucursal.h"

namespace {

// Marks the bank's ledger row as a cheque movement; AnularCtaCteChequeXSubComprobante finds
// movements by this type and the cheque's id as sub-voucher.
constexpr quint8 kTipoCheque = 96;

// Turns a false result into an EKzError, which leaves the save at once and lets the caller's unit
// roll back. The text is built on every call, also when ok is true.
void exigir(bool ok, const QString &texto)
{
    if (!ok)
        throw EKzError(texto);
}

QString nombre(const TChequeConformacion &f)
{
    return QStringLiteral("el cheque Nº ") + f.NroCheque.trimmed();
}

// The operation as the cheque's exit voucher.
void egreso(TRCheque &ch, const TRComprobante &o)
{
    // The voucher number is copied as the operation holds it now. The cuts keep each text within
    // the width noted in TRCheque.
    ch.IdComprobanteEgreso = o.IdComprobante;
    ch.CompEgresoTipo = o.TipoComprobante;
    ch.CompEgresoSuc = o.NroPtoVta.left(4);
    ch.CompEgresoNro = o.NroComprobante.left(10);
    ch.ConceptoEgreso = o.Concepto.left(40);
    ch.FechaEgreso = o.Fecha;
    ch.ResponsableEgreso = NombreUsuarioActual().left(20);
    // Takes the cheque out of the portfolio, which is also what makes deCartera refuse a second
    // delivery.
    ch.EnCartera = false;
}

// The operation as the cheque's entry voucher. EnCartera is left alone: recibido sets it, while
// propio goes on to egreso, which clears it.
void ingreso(TRCheque &ch, const TRComprobante &o)
{
    ch.IdComprobanteIngreso = o.IdComprobante;
    ch.CompIngresoTipo = o.TipoComprobante;
    ch.CompIngresoSuc = o.NroPtoVta.left(4);
    ch.CompIngresoNro = o.NroComprobante.left(10);
    ch.ConceptoIngreso = o.Concepto.left(40);
    ch.FechaRecibido = o.Fecha;
}

// Copies the typed data over what PrepararChequeNuevo filled in, so it has to run after it; the
// branch's currency and rate are replaced here.
void datos(TRCheque &ch, const TChequeConformacion &f)
{
    ch.FechaDeposito = f.FechaDeposito;
    ch.IdEntidadBancaria = f.IdEntidadBancaria;
    ch.IdChequera = f.IdChequera;
    ch.NroCheque = f.NroCheque.left(10);
    ch.Divisa = f.Divisa.isNull() ? QLatin1Char('P') : f.Divisa;
    // Needs Divisa already settled, since a row without currency takes the rate of 'P'.
    ch.Cotizacion = GetValorDivisa(ch.Divisa);
    ch.Importe = f.Importe;
    ch.Clase = f.Clase;
    ch.NoALaOrden = f.EsNoALaOrden;
    ch.FirmanteCUIT1 = f.FirmanteCuit.left(20);
    ch.FirmanteNombre1 = f.FirmanteNombre.left(40);
}

// The pictures taken on the composition's row, added to the cheque's own.
void imagenes(qint64 idCheque, const TChequeConformacion &f)
{
    // A side without a picture passes, because GrabarImagenCheque returns true for empty bytes and
    // writes nothing.
    exigir(GrabarImagenCheque(idCheque, true, f.ImagenFrente)
            && GrabarImagenCheque(idCheque, false, f.ImagenDorso),
        QStringLiteral("No se pudieron grabar las imágenes de ") + nombre(f) + QLatin1Char('.'));
}

// Delivers a stored cheque. The record is loaded from the database and not built from the typed
// row, so its amount, dates and entry data stay as stored.
qint64 deCartera(const TRComprobante &o, const TREmpresa &e, const TChequeConformacion &f)
{
    TRCheque ch;
    exigir(CargarCheque(ch, f.IdCheque),
        QStringLiteral("No se encontró ") + nombre(f) + QLatin1Char('.'));
    // Delivered meanwhile by another workstation: it cannot go twice.
    exigir(ch.EnCartera && ch.Estado == Estados::Activo,
        QStringLiteral("El cheque Nº ") + ch.NroCheque.trimmed()
            + QStringLiteral(" ya no está en cartera."));
    AsignarEntregadoACheque(e, ch);
    egreso(ch, o);
    // ActualizarCheque keeps the stored EsPropio, so this value only reaches the record handed to
    // GrabarCajaCheque.
    ch.EsPropio = false;
    exigir(ActualizarCheque(ch),
        QStringLiteral("No se pudo entregar ") + nombre(f) + QLatin1Char('.'));
    imagenes(ch.IdCheque, f);
    exigir(GrabarCajaCheque(o, ch), QStringLiteral("No se pudo grabar la caja de ") + nombre(f));
    return ch.IdCheque;
}

// Takes in a cheque from the company. InsertarCheque puts the new id into ch.IdCheque, which the
// pictures, the cash entry and the result then use.
qint64 recibido(const TRComprobante &o, const TREmpresa &e, const TChequeConformacion &f)
{
    TRCheque ch;
    // Numbered by the operation's save at its end, under the numerator row's lock.
    exigir(PrepararChequeNuevo(ch),
        QStringLiteral("No se pudo numerar ") + nombre(f) + QLatin1Char('.'));
    datos(ch, f);
    ingreso(ch, o);
    AsignarRecibidoDeCheque(e, ch);
    ch.EsPropio = f.EsPropio;
    ch.EnCartera = true;
    exigir(InsertarCheque(ch), QStringLiteral("No se pudo grabar ") + nombre(f) + QLatin1Char('.'));
    imagenes(ch.IdCheque, f);
    exigir(GrabarCajaCheque(o, ch), QStringLiteral("No se pudo grabar la caja de ") + nombre(f));
    return ch.IdCheque;
}

// Draws a cheque on the firm's bank. It enters from the bank and leaves to the company in the same
// operation, so both vouchers are filled, and a bank ledger row takes the place of the cash entry
// made by the other two paths.
qint64 propio(const TRComprobante &o, const TREmpresa &e, const TChequeConformacion &f)
{
    TREmpresa banco;
    exigir(f.IdBanco != 0 && CargarEmpresa(EmpOrdXId, f.IdBanco, banco),
        QStringLiteral("Falta el banco propio de ") + nombre(f) + QLatin1Char('.'));
    // Typed while another workstation may have stored the same number: checked again here,
    // inside the save's unit.
    exigir(!ExisteNroChequePropio(banco.IdEmpresa, f.IdChequera, f.NroCheque, DtMod->MyConnection),
        QStringLiteral("El Cheque ") + NroChequeSinCeros(f.NroCheque)
            + QStringLiteral(" ya existe en ")
            + (f.IdChequera != 0 ? QStringLiteral("la chequera.")
                                 : QStringLiteral("el banco ") + banco.Codigo.trimmed() + u'.'));
    TRCheque ch;
    // Numbered by the operation's save at its end, under the numerator row's lock.
    exigir(PrepararChequeNuevo(ch),
        QStringLiteral("No se pudo numerar ") + nombre(f) + QLatin1Char('.'));
    datos(ch, f);
    // Replaces the number copied by datos with the form the duplicate message shows; the ledger
    // row below takes it from here.
    ch.NroCheque = NroChequeSinCeros(f.NroCheque).left(10);
    ingreso(ch, o);
    AsignarRecibidoDeCheque(banco, ch);
    AsignarEntregadoACheque(e, ch);
    egreso(ch, o);
    ch.IdBancoPropio = banco.IdEmpresa;
    ch.CodigoBanco = banco.Codigo.left(10);
    ch.Banco = banco.Nombre.left(40);
    ch.EsPropio = true;
    exigir(InsertarCheque(ch), QStringLiteral("No se pudo grabar ") + nombre(f) + QLatin1Char('.'));
    imagenes(ch.IdCheque, f);
    // The bank's ledger row: the operation as voucher, the cheque as sub-voucher.
    TRComprobante cc = o;
    // Starting from a copy of the operation keeps its id as the voucher, while the fields below
    // make the row the cheque's and the bank's.
    cc.IdSubComprobante = qint32(ch.IdCheque);
    cc.TipoComprobante = kTipoCheque;
    // The movement is dated at the cheque's deposit date, not at the operation's date.
    cc.Fecha = ch.FechaDeposito;
    cc.IdPtoVta = ch.IdPtoVta;
    cc.NroPtoVta = ch.NroPtoVta;
    cc.NroComprobante = ch.NroCheque;
    cc.IdEmpresa = qint32(banco.IdEmpresa);
    cc.CodigoEmpresa = banco.Codigo;
    cc.NombreEmpresa = banco.Nombre;
    cc.Concepto
        = (QStringLiteral("Chq-") + ch.NroCheque.trimmed() + QStringLiteral(" a ") + ch.EntregadoA)
              .left(80);
    // Amount, currency and rate are the cheque's, which can differ from the operation's.
    cc.Total = ch.Importe;
    cc.Divisa = char(ch.Divisa.toLatin1());
    cc.CotizacionDivisa = ch.Cotizacion;
    exigir(InsertarCtaCte(cc),
        QStringLiteral("No se pudo asentar ") + nombre(f) + QStringLiteral(" en el banco."));
    return ch.IdCheque;
}

} // namespace

// The operation is tested before the id, so in a collection the row is always inserted as a new
// cheque, even with IdCheque filled. Otherwise an id means a portfolio cheque and 0 an own one.
// modo is set before the save and so is already changed if that throws.
qint64 GrabarChequeCobro(TOperCobranza op, const TRComprobante &operacion, const TREmpresa &empresa,
    const TChequeConformacion &fila, quint8 &modo)
{
    if (op == TOCCobro) {
        modo = ModosPago::Cheque;
        return recibido(operacion, empresa, fila);
    }
    if (fila.IdCheque != 0) {
        modo = ModosPago::ChequeTerceros;
        return deCartera(operacion, empresa, fila);
    }
    modo = ModosPago::Cheque;
    return propio(operacion, empresa, fila);
}

// The rate and pictures are not carried over: datos looks the rate up again when the row is saved
// as a new cheque.
TChequeConformacion ChequeConformacion(const TRCheque &ch)
{
    TChequeConformacion f;
    f.IdCheque = ch.IdCheque;
    f.FechaDeposito = ch.FechaDeposito;
    f.IdEntidadBancaria = ch.IdEntidadBancaria;
    f.IdBanco = ch.IdBancoPropio;
    f.IdChequera = ch.IdChequera;
    f.CodigoBanco = ch.CodigoBanco.trimmed();
    f.NroInterno = ch.NroInterno.trimmed();
    f.NroCheque = ch.NroCheque.trimmed();
    f.Divisa = ch.Divisa;
    f.Importe = ch.Importe;
    f.Clase = ch.Clase;
    f.EsPropio = ch.EsPropio;
    f.EsNoALaOrden = ch.NoALaOrden;
    f.FirmanteNombre = ch.FirmanteNombre1;
    f.FirmanteCuit = ch.FirmanteCUIT1;
    return f;
}
