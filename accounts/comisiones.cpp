/*
 * Pays and undoes the commissions of salesmen and collectors. The paying routines filter out what
 * earns nothing, then run one unit that creates a commission voucher, relates it to the
 * commissioned voucher and posts it in the ledger under the operation's id. Under the
 * per-account-and-order scheme the salesman's posting is then annulled, the customer gets a
 * counter-voucher and the fixed company takes the commission. Helpers turn refusals into
 * exceptions, so that a unit fails as a whole. AnularComisionesOperacion finds the rows again
 * through those ids, relations and concept texts, so writing and searching must change together.
 */
#include "accounts/comisiones.h"

#include "accounts/ctacte.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr qint32 kEmpresaPorCuentaYOrden = 201;

bool porCuentaYOrden()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("EsZunekComisionaPorCuentaYOrden"));
}

bool liquidaImpagos()
{
    return OpcionSucursal("LiquidarComisionesCompImpagos");
}

// Id 0 or a failed load throws, so callers use the result unchecked. que is the Spanish phrase the
// message names the company with.
TREmpresa empresa(qint64 id, const char *que)
{
    TREmpresa e;
    if (id == 0 || !CargarEmpresa(EmpOrdXId, id, e))
        throw EKzError(
            QStringLiteral("No se encontró %1 (empresa %2).").arg(QLatin1String(que)).arg(id));
    return e;
}

// "<abbreviated type> <point of sale>-<number>"
QString tipoYNumero(const TRComprobante &c)
{
    return GetNombreAbrevComprobante(c.TipoComprobante).trimmed() + QLatin1Char(' ')
        + FormatearNroComprobanteTxt(c.NroPtoVta, c.NroComprobante);
}

// A new voucher of the type for the company, its number drawn in the unit; the date given.
TRComprobante numerado(const TREmpresa &e, quint8 tipo, TDateTime fecha)
{
    TRComprobante c;
    c.Fecha = fecha;
    if (!ObtenerProximoNumero(e, tipo, c))
        throw EKzError(QStringLiteral("No se pudo numerar el comprobante de %1.").arg(e.Nombre));
    return c;
}

// Stores the header and writes its new id back into c. It comes before relacionar and
// asentarComision, which need that id.
void insertar(TRComprobante &c)
{
    c.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, c);
    if (c.IdComprobante == 0)
        throw EKzError(QStringLiteral("El servidor no dio el número interno del comprobante."));
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
        c.IdComprobante, c.Estado);
}

void relacionar(qint32 comp, qint32 sub, qint32 afectado, const TImporte &aplicado,
    const TImporte &saldoPos, quint8 estado)
{
    if (!InsertarComprobanteAfectado(comp, sub, afectado, TImporte(), aplicado, saldoPos, estado))
        throw EKzError(QStringLiteral("No se pudo relacionar la comisión."));
}

void asentar(const TRComprobante &c)
{
    if (!InsertarCtaCte(c))
        throw EKzError(QStringLiteral("No se pudo asentar la comisión en la cuenta corriente."));
}

// The commission's ledger row: the operation's voucher as voucher, the commission as
// sub-voucher, the amount signed by the caller.
void asentarComision(const TRComprobante &comision, qint32 idOperacion, const TImporte &importe)
{
    TRComprobante cc = comision;
    // cc is a copy, so the commission keeps its own id and total. Collection 500 with commission
    // 730 gives a ledger row with voucher 500 and sub-voucher 730, the pair the undo looks for.
    cc.IdComprobante = idOperacion;
    cc.IdSubComprobante = comision.IdComprobante;
    cc.Total = importe;
    asentar(cc);
}

// An unpaid commission voucher for the company as salesman.
TRComprobante comision(const TREmpresa &e, TDateTime fecha, const TRComprobante &origen,
    const QString &concepto, const TImporte &importe)
{
    TRComprobante c = numerado(e, TipoCmp::Comision, fecha);
    c.IdVendedor = e.IdEmpresa;
    c.CodigoVendedor = e.Codigo.left(10);
    c.FechaPago = fecha;
    c.Divisa = origen.Divisa;
    c.CotizacionDivisa = origen.CotizacionDivisa;
    c.Concepto = concepto.left(80);
    c.Total = importe;
    c.Saldo = importe;
    c.Estado = Estados::Impago;
    insertar(c);
    return c;
}

// A voucher already carries a commission: one that applies to it, or a collection's commission
// row (a commission as sub-voucher) pointing to it.
bool yaComisionado(qint32 id)
{
    // IFNULL makes a NULL state count as live; without it the NOT would give NULL and the row
    // would be lost, letting a second commission through. Tipo and TipoSub cover the two shapes of
    // relation pagarUna writes.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"),
        QStringLiteral("WHERE (Id_ComprobanteAfectado = :id) AND ((Tipo = :tipo) OR "
                       "(TipoSub = :tipo)) AND NOT (IFNULL(Estado, 0) IN (3, 22))") });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->paramByName(QStringLiteral("tipo")).setAsInteger(TipoCmp::Comision);
    q->open();
    return !q->isEmpty() && q->field(0).asInteger() > 0;
}

// The per-account-and-order rate of a voucher: PorcComisionVendedor percent of the subtotal plus
// the voucher's discount.
TImporte comisionRecalculada(const TRComprobante &v, bool absolutos)
{
    // SubTotal 1000, a discount amount of 50 and 10 percent give 10% of 1050, 105.00. With
    // absolutos, -1000 and -50 give the same 105.00.
    TImporte base = v.SubTotal;
    TImporte descuento = GetImporteDescuentoFRM(v.IdComprobante);
    if (absolutos) {
        base = base.Abs();
        descuento = descuento.Abs();
    }
    return importes::Redondear2(
        (base + descuento).Porcentaje(v.PorcComisionVendedor, importes::ModoCalculo));
}

// The commission company of the scheme takes the salesman's commission on the voucher.
void comisionPorCuentaYOrden(const TREmpresa &vendedor, const TRComprobante &v,
    const TRComprobante &base, qint32 idOperacion, TDateTime fecha, const TImporte &importe,
    const TImporte &asentado)
{
    // importe is the voucher's amount and asentado the signed one of the ledger: a collection
    // passes 105 and -105, a credit note 105 and 105. base only lends its currency and exchange
    // rate. No relation is written, so the undo reaches this commission through its ledger row.
    const TREmpresa fija = empresa(
        GetIdEmpresaComisionPorCuentaYOrden(), "la empresa de comisiones por cuenta y orden");
    const TRComprobante c = comision(fija, fecha, base,
        QStringLiteral("* Vendedor : ") + vendedor.Codigo + QStringLiteral(" por ") + tipoYNumero(v)
            + QLatin1Char(' ') + v.NombreEmpresa,
        importe);
    asentarComision(c, idOperacion, asentado);
}

// An invoice, debit or credit note with a salesman: the only vouchers that pay a commission.
bool comisionable(const TRComprobante &v)
{
    const quint8 tipo = v.TipoComprobante;
    return (TiposFacturas.contiene(tipo) || TiposNotasDebito.contiene(tipo)
               || TiposNotasCredito.contiene(tipo))
        && v.IdVendedor != 0;
}

// Pays the commission of one entry inside the caller's unit. The scheme changes entrada (balance
// and commission amount), so the caller must restore it before a rerun.
void pagarUna(const TRComprobante &cobro, TRComprobanteImpago &entrada, bool liquidar, bool zunek)
{
    TRComprobante &v = entrada.C;
    if (!comisionable(v))
        return;
    const bool impago = v.Estado == Estados::Impago;
    // An entry that does not end as Pago, on a voucher still Impago, is left without commission
    // unless the branch settles unpaid ones.
    if (entrada.EstadoPos != Estados::Pago && impago && !liquidar)
        return;
    if (zunek && TiposRecibos.contiene(cobro.TipoComprobante))
        return;
    if (yaComisionado(v.IdComprobante))
        return;

    const TREmpresa vendedor = empresa(v.IdVendedor, "el vendedor");
    const TImporte importe = v.ImporteComisionVendedor;
    TRComprobante c = comision(vendedor, cobro.Fecha, v,
        QStringLiteral("* ") + tipoYNumero(v) + QLatin1Char(' ') + v.NombreEmpresa, importe);
    // Collection 500, invoice 400, commission 730: for an unpaid invoice the commission itself
    // applies to it (730, no sub-voucher, 400); otherwise the collection does, with the commission
    // as sub-voucher (500, 730, 400).
    if (impago && liquidar)
        relacionar(c.IdComprobante, 0, v.IdComprobante, importe, TImporte(), Estados::Impago);
    else
        relacionar(cobro.IdComprobante, c.IdComprobante, v.IdComprobante, importe, TImporte(),
            Estados::Impago);
    // Negative is the salesman's credit; a credit note posts the opposite sign.
    asentarComision(c, cobro.IdComprobante, -importe);

    // A zero commission keeps its voucher and rows, so yaComisionado finds it next time; only the
    // scheme is skipped.
    if (importe.EsCero() || !zunek)
        return;
    // The scheme: the customer gets the commission back as a credit, and the commission goes to
    // the fixed company instead of the salesman.
    const TREmpresa cliente = empresa(v.IdEmpresa, "el cliente");
    TRComprobante credito = numerado(cliente, TipoCmp::CreditoCtaCte, cobro.Fecha);
    const TImporte recalculada = comisionRecalculada(v, false);
    v.ImporteComisionVendedor = recalculada;
    c.Total = -recalculada;
    detail::ActualizarCabeceraEn(DtMod->MyConnection, c);

    credito.Total = recalculada;
    // Created with no balance, because the whole credit is used at once on v.Saldo below.
    credito.Saldo = TImporte();
    // AnularComisionesOperacion recognises this credit by the start of its concept; another
    // wording here would leave the credit standing after an undo.
    credito.Concepto
        = QStringLiteral("Devolución Comp.") + FormatearNroLegal(v.NroPtoVta, v.NroComprobante);
    credito.Divisa = c.Divisa;
    credito.CotizacionDivisa = c.CotizacionDivisa;
    insertar(credito);
    asentar(credito);

    // Goes before relacionar, which receives the balance left: 1000 less 105 gives 895. v belongs
    // to the caller's list, so the caller sees 895 too.
    v.Saldo -= recalculada;
    detail::ActualizarCabeceraEn(DtMod->MyConnection, v);
    relacionar(credito.IdComprobante, 0, v.IdComprobante, recalculada, v.Saldo, credito.Estado);
    // Annulled by sub-voucher, because the row's voucher id is the collection's, which other rows
    // share. The fixed company's row comes afterwards under a new commission id.
    if (!AnularCtaCteXSubComprobante(c.IdComprobante, false, Estados::Eliminado))
        throw EKzError(QStringLiteral("No se pudo anular la comisión del vendedor."));
    comisionPorCuentaYOrden(
        vendedor, v, c, cobro.IdComprobante, cobro.Fecha, recalculada, -recalculada);
}

const QString &errorComisiones()
{
    static const QString texto = QStringLiteral("Error Pagando Comisiones de vendedor");
    return texto;
}

// The salesman commissions in one unit; a refusal of ours is told under the Part's message too.
bool pagarVendedor(const std::function<void()> &pagar)
{
    return EjecutarEnUnidadLeida(
        [&] {
            // Only our own refusals get the heading; other exceptions pass unchanged to
            // EjecutarEnUnidadLeida.
            try {
                pagar();
            } catch (const EKzError &e) {
                throw EKzError(errorComisiones() + QLatin1Char('\n') + e.mensaje());
            }
        },
        errorComisiones());
}

} // namespace

qint32 GetIdEmpresaComisionPorCuentaYOrden()
{
    const int id = LeerIniInteger(IniSeccion, QStringLiteral("EmpresaComisionPorCuentaYOrden"));
    return id > 0 ? id : kEmpresaPorCuentaYOrden;
}

bool PagarComisionesVendedor(const TRComprobante &cobro, TAComprobantesImpagos &impagos)
{
    if (!HayComprobantesImpagosCargados(impagos))
        return true;
    // Nothing to pay: no unit (a sale without a salesman is the common case after every save).
    if (std::none_of(impagos.begin(), impagos.end(), [](const TRComprobanteImpago &entrada) {
            return ComprobanteTieneDatos(entrada.C) && comisionable(entrada.C);
        }))
        return true;
    // Both settings are read once outside the unit, so a rerun decides with the same values.
    const bool liquidar = liquidaImpagos();
    const bool zunek = porCuentaYOrden();
    // Run again after a lost deadlock: the list's records are the caller's until it commits.
    const TAComprobantesImpagos original = impagos;
    return pagarVendedor([&] {
        // Without this a rerun would take the scheme's credit off the record twice: 1000, 895,
        // then 790.
        impagos = original;
        for (TRComprobanteImpago &entrada : impagos)
            if (ComprobanteTieneDatos(entrada.C))
                pagarUna(cobro, entrada, liquidar, zunek);
    });
}

bool PagarComisionesVendedorDescuento(const TRComprobante &nc)
{
    if (!TiposNotasCredito.contiene(nc.TipoComprobante) || nc.IdVendedor == 0
        || nc.IdComprobante == 0 || !liquidaImpagos())
        return true;
    const bool zunek = porCuentaYOrden();
    return pagarVendedor([&] {
        if (yaComisionado(nc.IdComprobante))
            return;
        const TREmpresa vendedor = empresa(nc.IdVendedor, "el vendedor");
        const TImporte importe = nc.ImporteComisionVendedor;
        const TRComprobante c = comision(vendedor, nc.Fecha, nc,
            QStringLiteral("* ") + tipoYNumero(nc) + QLatin1Char(' ') + nc.NombreEmpresa, importe);
        // Related to the note, so that annulling the note undoes the commission too.
        relacionar(nc.IdComprobante, c.IdComprobante, nc.IdComprobante, importe.Abs(), TImporte(),
            Estados::Impago);
        // Positive, against the negative posting of a paid commission: it takes the amount back
        // from the salesman, whatever sign the note carries.
        asentarComision(c, nc.IdComprobante, importe.Abs());
        if (!zunek)
            return;
        const TImporte recalculada = comisionRecalculada(nc, true);
        // Counterpart of the credit in pagarUna: here the customer is debited what the commission
        // on the note was worth.
        TRComprobante debito
            = numerado(empresa(nc.IdEmpresa, "el cliente"), TipoCmp::DebitoCtaCte, nc.Fecha);
        debito.Total = recalculada;
        debito.Saldo = TImporte();
        // The undo looks for this opening text, as it does for the credit's.
        debito.Concepto = QStringLiteral("Descuento Comp.")
            + FormatearNroLegal(nc.NroPtoVta, nc.NroComprobante);
        debito.Divisa = c.Divisa;
        debito.CotizacionDivisa = c.CotizacionDivisa;
        insertar(debito);
        asentar(debito);
        relacionar(debito.IdComprobante, 0, nc.IdComprobante, recalculada, nc.Saldo, debito.Estado);
        if (!AnularCtaCteXSubComprobante(c.IdComprobante, false, Estados::Eliminado))
            throw EKzError(QStringLiteral("No se pudo anular la comisión del vendedor."));
        comisionPorCuentaYOrden(
            vendedor, nc, c, nc.IdComprobante, nc.Fecha, recalculada, recalculada);
    });
}

namespace {

// Reads the whole result before returning, so callers can update the same tables while they walk
// the list. Only the first column of the select is taken.
std::vector<qint32> ids(const QStringList &sql, qint32 id)
{
    auto q = LeerDtMod(sql, QStringLiteral("id"), id);
    std::vector<qint32> r;
    for (; !q->eof(); q->next())
        r.push_back(qint32(q->field(0).asInteger()));
    return r;
}

// tabla and columna become part of the SQL text, so they must be constants from the code; the
// values are bound. Rows already in state 3 or 22 keep it.
void estadoDe(const char *tabla, const char *columna, qint32 id, quint8 estado)
{
    EjecutarEnUnidad({ QStringLiteral("UPDATE %1 SET Estado = :e WHERE (%2 = :id) AND NOT "
                                      "(IFNULL(Estado, 0) IN (3, 22))")
                             .arg(QLatin1String(tabla), QLatin1String(columna)) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("e")).setAsInteger(estado);
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
        });
}

void anularVoucher(qint32 id, quint8 estado)
{
    estadoDe("ComprobantesINX", "Id_Comp", id, estado);
    if (!BorrarComprobante(id, false, false, estado))
        throw EKzError(QStringLiteral("No se pudo anular el comprobante %1.").arg(id));
}

} // namespace

void AnularComisionesOperacion(qint32 idOperacion, quint8 estado)
{
    if (idOperacion <= 0)
        return;
    // Commissions posted with the operation as voucher (also the salesman's row the scheme
    // replaced, and the scheme's own company) or recorded as sub-vouchers of its relations.
    const std::vector<qint32> comisiones = ids(
        { QStringLiteral("SELECT F.Id_Comprobante FROM Facturas F WHERE (F.TipoComprobante = "
                         "%1) AND NOT (IFNULL(F.Estado, 0) IN (3, 22)) AND F.Id_Comprobante IN "
                         "(SELECT C.Id_SubComprobante FROM CCEmpre C WHERE C.Id_Comprobante = "
                         ":id UNION SELECT R.Id_SubComprobante FROM ComprobantesAfectadosSaldos R "
                         "WHERE (R.Id_Comprobante = :id) AND (R.TipoSub = %1) AND NOT "
                         "(IFNULL(R.Estado, 0) IN (3, 22)))")
                .arg(TipoCmp::Comision) },
        idOperacion);
    for (qint32 c : comisiones) {
        // The scheme's credit (or a credit note's debit) given for the commission's voucher.
        const std::vector<qint32> ajustes = ids(
            { QStringLiteral(
                "SELECT DISTINCT A.Id_Comprobante FROM ComprobantesAfectadosSaldos R JOIN "
                "ComprobantesAfectadosSaldos A ON (A.Id_ComprobanteAfectado = "
                "R.Id_ComprobanteAfectado) AND (A.Id_SubComprobante IS NULL) JOIN Facturas F "
                "ON F.Id_Comprobante = A.Id_Comprobante WHERE ((R.Id_SubComprobante = :id) OR "
                "((R.Id_Comprobante = :id) AND (R.Id_SubComprobante IS NULL))) AND NOT "
                "(IFNULL(R.Estado, 0) IN (3, 22)) AND NOT (IFNULL(A.Estado, 0) IN (3, 22)) AND "
                "NOT (IFNULL(F.Estado, 0) IN (3, 22)) AND ((F.TipoComprobante = %1 AND "
                "F.Concepto LIKE 'Devoluci_n Comp.%') OR (F.TipoComprobante = %2 AND "
                "F.Concepto LIKE 'Descuento Comp.%'))")
                    .arg(TipoCmp::CreditoCtaCte)
                    .arg(TipoCmp::DebitoCtaCte) },
            c);
        for (qint32 a : ajustes) {
            // Only the credit took its amount off the voucher; the debit moved no balance.
            if (GetTipoComprobante(a) == TipoCmp::CreditoCtaCte && !RevertirSaldosAfectados(a))
                throw EKzError(QStringLiteral("No se pudo devolver el saldo del crédito."));
            if (!AnularAfectacionesComprobante(a, false, estado)
                || !AnularCtaCteXComprobante(a, false, estado))
                throw EKzError(QStringLiteral("No se pudo anular el crédito de la comisión."));
            anularVoucher(a, estado);
        }
        if (!AnularAfectacionesComprobante(c, false, estado))
            throw EKzError(QStringLiteral("No se pudo anular la comisión."));
        // By sub-voucher: these ledger rows carry the operation as voucher, unlike the
        // adjustment's, which is posted under its own id.
        estadoDe("CCEmpre", "Id_SubComprobante", c, estado);
        anularVoucher(c, estado);
    }
}

bool PagarComisionCobrador(TRComprobante &cobro, qint32 idCobrador, bool desdeFacturador)
{
    // The last test finds the ledger row asentarComision leaves for the collector under this
    // collection, so a second call pays nothing.
    if (!ComprobanteTieneDatos(cobro) || idCobrador == 0 || desdeFacturador
        || !OpcionSucursal("UsaCobradores")
        || TieneCtaCteComprobante(cobro.IdComprobante, idCobrador))
        return true;
    const TRComprobante original = cobro;
    return EjecutarEnUnidadLeida([&] {
        // A rerun must start from the collection as it came, since the end of this block changes
        // it.
        cobro = original;
        const TREmpresa cobrador = empresa(idCobrador, "el cobrador");
        // With 0 for the customer, 3 for the collector and a total of 2000, the commission is
        // 60.00.
        TImporte tasa = empresa(cobro.IdEmpresa, "el cliente").ComisionCobrador;
        if (tasa.EsCero())
            tasa = cobrador.ComisionCobrador;
        const TImporte importe
            = importes::Redondear2(cobro.Total.Porcentaje(tasa, importes::ModoCalculo));
        const TRComprobante c = comision(cobrador, cobro.Fecha, cobro,
            QStringLiteral("* ") + tipoYNumero(cobro) + QLatin1Char(' ') + cobro.NombreEmpresa,
            importe);
        // The collection is both voucher and affected voucher, with the commission as sub-voucher,
        // so the undo finds it by TipoSub.
        relacionar(cobro.IdComprobante, c.IdComprobante, cobro.IdComprobante, importe, TImporte(),
            c.Estado);
        asentarComision(c, cobro.IdComprobante, -importe);
        // Replaces whatever salesman the collection had; saved in the same unit, so these fields
        // are not stored without the commission.
        cobro.IdVendedor = cobrador.IdEmpresa;
        cobro.CodigoVendedor = cobrador.Codigo.left(10);
        cobro.PorcComisionVendedor = tasa.Abs();
        cobro.ImporteComisionVendedor = importe.Abs();
        detail::ActualizarCabeceraEn(DtMod->MyConnection, cobro);
    });
}
