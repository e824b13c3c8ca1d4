/*
 * Keeps one shared collection of voucher-type sets and offers it to the rest of the program as
 * read-only references. An initialisation copies the collection, loads the member lists for the
 * entity's VAT condition, trims them, computes the sets that are combinations of others, and
 * writes the result back in one assignment. Trimming has to precede the combinations, because they
 * read the trimmed lists. Until an initialisation has run, a membership test has no loaded lists
 * to work on. The remaining functions map a purchase type to its sales type by those sets, or
 * query the database for type names and codes through the main data module, giving empty results
 * without it.
 */
#include "vouchers/tiposcomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/memoconsultas.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace {

using S = SetOfTipoComprobante;

// Codes first..last, for the long runs of the member lists.
constexpr S rango(int primero, int ultimo)
{
    // Both ends are included, so rango(12, 20) yields nine codes; a first code above the last
    // yields an empty set. The int counter lets a run end at 255 without wrapping round as a byte
    // would.
    S r;
    for (int c = primero; c <= ultimo; ++c)
        r.incluir(c);
    return r;
}

// Holding all the sets in one struct lets them be copied, emptied and replaced together. A new
// base set needs its members in asignarGenerales, and in asignarMonotributo unless it is to stay
// empty there; a derived one needs a formula in calcularDerivados. Either needs a public reference
// to be readable outside.
struct TConjuntos
{
    // Base sets, filled from literal codes. They may overlap: 44 is at once in facturas,
    // exportacion, comprobantesWSFEx and letraE.
    S facturas, facturasCompra, notasCredito, notasDebito, notasCreditoCompra, notasDebitoCompra,
        remitos, recibos, exportacion, facturasCredito, facturasCreditoCompra,
        facturasCreditoEndoso, recibosFactura, recibosFacturaCompra, banco, cierresFiscales,
        retenciones, retencionesPagos, comprobantesWS, comprobantesWSFEx, importacion, letraA,
        letraB, letraC, letraE, pagos, ajustesCtaCte, caja, cierres, financiacion,
        pedidosPresupuestos, comisiones, stock, otros, sinControlNumero, retencionesNacionalesPagos;
    // Derived sets, computed from the base sets by calcularDerivados and not meant to be filled by
    // hand.
    S cobros, imprimibles, conCopiaCalculo, ventas, compras, ingresoStock, egresoStock, conDetalle,
        cuentaCorriente, conFormaPago, debitoVentas, debitoCompras, todos;
};

TConjuntos g;

// Members for every VAT condition but the single-tax payer's.
void asignarGenerales(TConjuntos &c)
{
    c.facturas = S { 2, 12, 13, 14, 44, 86, 87, 123 };
    c.facturasCompra = S { 26, 27, 28, 47, 51, 53, 88, 89, 117 };
    c.notasCredito = S { 18, 19, 20, 46, 125 };
    c.notasDebito = S { 15, 16, 17, 45, 124 };
    c.notasCreditoCompra = S { 34, 35, 36, 50, 119 };
    c.notasDebitoCompra = S { 31, 32, 33, 49 };
    c.remitos = S { 25, 54, 114 };
    c.recibos = S { 4, 24, 29, 30, 42, 48, 90 };
    c.exportacion = S { 44, 45, 46, 48 };
    c.facturasCredito = S { 74 };
    c.facturasCreditoCompra = S { 75 };
    c.facturasCreditoEndoso = S { 76 };
    c.recibosFactura = S { 62, 63, 64 };
    c.recibosFacturaCompra = S { 70, 71, 72 };
    c.banco = S { 55, 56, 104, 106, 107, 127 };
    c.cierresFiscales = S { 79, 80 };
    c.retenciones = S { 52, 91, 92, 103 };
    c.retencionesPagos = S { 100, 105, 115, 116 };
    // The run covers invoices 12 to 14, debit notes 15 to 17 and credit notes 18 to 20; 123, 124
    // and 125 add one more of each.
    c.comprobantesWS = rango(12, 20) + S { 123, 124, 125 };
    c.comprobantesWSFEx = S { 44, 45, 46 };
    c.importacion = S { 53, 81 };
    c.letraA = S { 12, 15, 18, 24, 26, 31, 34, 62, 66, 69, 70, 86, 88 };
    c.letraB = S { 13, 16, 19, 27, 29, 32, 35, 63, 67, 71, 87, 89 };
    c.letraC = S { 14, 17, 20, 28, 30, 33, 36, 64, 68, 72 };
    c.letraE = rango(44, 50) + S { 69, 73 };
    c.pagos = S { 5 };
    c.ajustesCtaCte = S { 111, 112 };
    c.caja = S { 101, 108, 109 };
    c.cierres = S { 79, 80, 101 };
    c.financiacion = S { 39, 40, 57 };
    c.pedidosPresupuestos = S { 6, 10, 22, 95 };
    c.comisiones = S { 113 };
    c.stock = S { 11, 84, 85, 122 };
    // Must stay below the seven sets it adds up: read before their assignment, they would still be
    // empty and their codes would be missing here.
    c.otros = S { 93, 94, 95, 99, 102, 126 } + S { 110 } + S { 43, 121 } + c.stock
        + c.pedidosPresupuestos + c.ajustesCtaCte + c.comisiones + c.caja + c.pagos
        + c.financiacion;
    c.sinControlNumero = S { 39, 105 };
    c.retencionesNacionalesPagos = S { 100, 116 };
}

// The single-tax payer issues and receives letter C only; the sets left out stay empty.
void asignarMonotributo(TConjuntos &c)
{
    c.facturas = S { 14 };
    // The purchase lists leave out 26, 31, 34 and 88, which the general lists count as letter A.
    c.facturasCompra = S { 27, 28, 51, 89 };
    c.notasCredito = S { 20 };
    c.notasDebito = S { 17 };
    c.notasCreditoCompra = S { 35, 36 };
    c.notasDebitoCompra = S { 32, 33 };
    c.recibos = S { 30, 42, 90 };
    c.recibosFacturaCompra = S { 71, 72 };
    c.banco = S { 55, 56, 104, 107 };
    c.cierresFiscales = S { 79, 80 };
    c.retenciones = S { 52, 91, 92, 103 };
    // Exactly the invoice, debit note and credit note that this condition issues.
    c.comprobantesWS = S { 14, 17, 20 };
    c.letraC = S { 14, 17, 20, 28, 30, 33, 36, 64, 68, 72 };
    c.pagos = S { 5 };
    c.ajustesCtaCte = S { 111, 112 };
    c.caja = S { 101, 108, 109 };
    c.cierres = S { 79, 80, 101 };
    c.financiacion = S { 39, 40, 57 };
    c.pedidosPresupuestos = S { 6, 10, 22 };
    c.comisiones = S { 113 };
    c.stock = S { 11, 84, 85, 122 };
    c.otros = S { 121 } + c.stock + c.pedidosPresupuestos + c.ajustesCtaCte + c.comisiones
        + S { 101, 105, 108, 109, 110 } + c.banco + S { 39, 40, 43, 57 } + c.pagos;
    c.sinControlNumero = S { 39, 105 };
    c.retencionesNacionalesPagos = S { 100, 116 };
}

void limpiar(TConjuntos &c)
{
    // Starting from a default-constructed struct and copying back the four exceptions means that a
    // set added to TConjuntos later is emptied without any change here.
    TConjuntos vacio;
    vacio.sinControlNumero = c.sinControlNumero;
    vacio.retencionesNacionalesPagos = c.retencionesNacionalesPagos;
    // These two are derived sets, so after a bare LimpiarTiposComprobantes they still show the
    // previous members although ventas and compras are empty; calcularDerivados overwrites them.
    vacio.debitoVentas = c.debitoVentas;
    vacio.debitoCompras = c.debitoCompras;
    c = vacio;
}

// In this order: each formula reads the sets as the earlier ones left them.
void calcularDerivados(TConjuntos &c)
{
    c.cobros = c.recibos;
    // The subtraction comes last, so 42 from the receipts, 95 from the orders and quotes and 114
    // from the remitos are taken out whichever set brought them in.
    c.imprimibles = (S { 11, 43, 96, 106, 110, 121, 122, 126 } + c.retencionesPagos
                        + c.recibosFactura + c.pagos + c.cobros + c.pedidosPresupuestos + c.remitos
                        + c.notasDebito + c.facturas + c.notasCredito)
        - S { 42, 95, 114 };
    c.conCopiaCalculo = S { 5, 106, 110, 126 } + c.recibos + c.notasDebitoCompra
        + c.notasCreditoCompra + c.facturasCompra + c.pedidosPresupuestos + c.remitos
        + c.notasDebito + c.facturas + c.notasCredito;
    // Credit notes count as sales here; debitoVentas takes them out again.
    c.ventas = c.facturasCredito + c.recibosFactura + c.notasDebito + c.facturas + c.notasCredito;
    // 75 is listed by number, so it belongs to purchases even for the single-tax payer, whose
    // facturasCreditoCompra is empty.
    c.compras = S { 3, 38, 65, 66, 67, 68, 69, 75, 83 } + c.importacion + c.notasDebitoCompra
        + c.facturasCompra + c.notasCreditoCompra;
    // The stock and remitos sets hold codes for both directions, and the subtractions here and in
    // egresoStock split them. With the general lists 11, 84 and 114 only bring stock in, 25 and 85
    // only take it out, 122 is in both sets and 54 in neither.
    c.ingresoStock = (c.remitos + c.stock + c.importacion + c.notasDebitoCompra + c.facturasCompra
                         + c.notasCredito)
        - S { 25, 54, 81, 85 };
    c.egresoStock = (c.stock + c.pedidosPresupuestos + c.remitos + c.notasCreditoCompra + c.facturas
                        + c.notasDebito)
        - S { 10, 11, 22, 54, 84, 114 };
    // Reads compras and ventas, so it has to follow both.
    c.conDetalle = S { 43, 126 } + c.notasDebitoCompra + c.notasCreditoCompra
        + c.pedidosPresupuestos + c.stock + c.compras + c.remitos + c.notasDebito + c.ventas
        + c.notasCredito;
    c.cuentaCorriente = c.ajustesCtaCte + c.importacion + c.notasDebitoCompra + c.notasCreditoCompra
        + c.facturasCompra + S { 39, 57, 93 } + c.notasDebito + c.facturas + c.notasCredito;
    c.conFormaPago = c.banco + c.cobros + c.pagos;
    // Sales without their credit notes, plus the financing types and three single codes. For the
    // single-tax payer ventas is 14, 17 and 20, so the result is 14, 17, 39, 40, 57, 93, 94 and
    // 111.
    c.debitoVentas = S { 93, 94, 111 } + c.financiacion + (c.ventas - c.notasCredito);
    c.debitoCompras = S { 102, 112 } + c.comisiones + (c.compras - c.notasCreditoCompra);
    // Comes last because it takes in conDetalle, ingresoStock and egresoStock. Codes found in
    // several sets do no harm in a union.
    c.todos = c.ventas + c.compras + c.notasCredito + c.notasDebito + c.notasCreditoCompra
        + c.notasDebitoCompra + c.remitos + c.recibos + c.exportacion + c.facturasCredito
        + c.facturasCreditoCompra + c.facturasCreditoEndoso + c.recibosFactura
        + c.recibosFacturaCompra + c.banco + c.conDetalle + c.ingresoStock + c.egresoStock
        + c.cierresFiscales + c.retenciones + c.retencionesPagos + c.cierres + c.comprobantesWS
        + c.comprobantesWSFEx + c.pedidosPresupuestos + c.ajustesCtaCte + c.otros;
}

// One text of a stored function of the type.
QString textoDelTipo(const QString &funcion, int tipo)
{
    if (!DtModConectado())
        return {};
    platform::Query q(DtMod->MyConnection);
    // An SQL parameter cannot stand for a function name, so the name is spliced into the text and
    // must be a constant from the code; the type is bound as a parameter.
    q.setSql({ QStringLiteral("SELECT %1(:tipo)AS Result;").arg(funcion) });
    q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("Result")).asString();
}

} // namespace

// Each public name is bound to a member of g for good. Assigning to g changes what the names show
// without rebinding them, so a reference held by a caller also sees the members of the next
// entity.
const SetOfTipoComprobante &TiposFacturas = g.facturas;
const SetOfTipoComprobante &TiposFacturasCompra = g.facturasCompra;
const SetOfTipoComprobante &TiposNotasCredito = g.notasCredito;
const SetOfTipoComprobante &TiposNotasDebito = g.notasDebito;
const SetOfTipoComprobante &TiposNotasCreditoCompra = g.notasCreditoCompra;
const SetOfTipoComprobante &TiposNotasDebitoCompra = g.notasDebitoCompra;
const SetOfTipoComprobante &TiposRemitos = g.remitos;
const SetOfTipoComprobante &TiposRecibos = g.recibos;
const SetOfTipoComprobante &TiposExportacion = g.exportacion;
const SetOfTipoComprobante &TiposFacturasCredito = g.facturasCredito;
const SetOfTipoComprobante &TiposFacturasCreditoCompra = g.facturasCreditoCompra;
const SetOfTipoComprobante &TiposFacturasCreditoEndoso = g.facturasCreditoEndoso;
const SetOfTipoComprobante &TiposRecibosFactura = g.recibosFactura;
const SetOfTipoComprobante &TiposRecibosFacturaCompra = g.recibosFacturaCompra;
const SetOfTipoComprobante &TiposBanco = g.banco;
const SetOfTipoComprobante &TiposCierresFiscales = g.cierresFiscales;
const SetOfTipoComprobante &TiposRetenciones = g.retenciones;
const SetOfTipoComprobante &TiposRetencionesPagos = g.retencionesPagos;
const SetOfTipoComprobante &TiposComprobantesWS = g.comprobantesWS;
const SetOfTipoComprobante &TiposComprobantesWSFEx = g.comprobantesWSFEx;
const SetOfTipoComprobante &TiposImportacion = g.importacion;
const SetOfTipoComprobante &TiposLetraA = g.letraA;
const SetOfTipoComprobante &TiposLetraB = g.letraB;
const SetOfTipoComprobante &TiposLetraC = g.letraC;
const SetOfTipoComprobante &TiposLetraE = g.letraE;
const SetOfTipoComprobante &TiposPagos = g.pagos;
const SetOfTipoComprobante &TiposAjustesCtaCte = g.ajustesCtaCte;
const SetOfTipoComprobante &TiposCaja = g.caja;
const SetOfTipoComprobante &TiposCierres = g.cierres;
const SetOfTipoComprobante &TiposFinanciacion = g.financiacion;
const SetOfTipoComprobante &TiposPedidosPresupuestos = g.pedidosPresupuestos;
const SetOfTipoComprobante &TiposComisiones = g.comisiones;
const SetOfTipoComprobante &TiposStock = g.stock;
const SetOfTipoComprobante &TiposOtros = g.otros;
const SetOfTipoComprobante &TiposSinControlNumero = g.sinControlNumero;
const SetOfTipoComprobante &TiposRetencionesNacionalesPagos = g.retencionesNacionalesPagos;

// The derived sets change only through InicializarTiposComprobantes and LimpiarTiposComprobantes.
const SetOfTipoComprobante &TiposCobros = g.cobros;
const SetOfTipoComprobante &TiposImprimibles = g.imprimibles;
const SetOfTipoComprobante &TiposConCopiaCalculo = g.conCopiaCalculo;
const SetOfTipoComprobante &TiposVentas = g.ventas;
const SetOfTipoComprobante &TiposCompras = g.compras;
const SetOfTipoComprobante &TiposIngresoStock = g.ingresoStock;
const SetOfTipoComprobante &TiposEgresoStock = g.egresoStock;
const SetOfTipoComprobante &TiposConDetalle = g.conDetalle;
const SetOfTipoComprobante &TiposCuentaCorriente = g.cuentaCorriente;
const SetOfTipoComprobante &TiposConFormaPago = g.conFormaPago;
const SetOfTipoComprobante &TiposDebitoVentas = g.debitoVentas;
const SetOfTipoComprobante &TiposDebitoCompras = g.debitoCompras;
const SetOfTipoComprobante &TiposTodos = g.todos;

bool EmiteFacturaMEntidadActual()
{
    if (!DtModConectado())
        return false;
    // Reads whichever row the table stands on and does not search, so the table must already be on
    // the wanted entity.
    platform::Table *t = DtMod->MyTEntidades;
    if (!t->isActive() || t->isEmpty())
        return false;
    // A table without this column counts as not issuing.
    const platform::Field *f = t->findField(QStringLiteral("EmiteFacturaM"));
    return f && f->asBoolean();
}

void AjustarTiposMonotributo(quint8 codCondIVA)
{
    if (codCondIVA != CondIVAMonotributo)
        return;
    using S = SetOfTipoComprobante;
    // Written straight into g, without recomputing: the derived sets keep the members of the last
    // initialisation. The credit notes here include 19 and the debit notes 16, which
    // asignarMonotributo leaves out.
    g.facturas = S { 14 };
    g.facturasCompra = S { 27, 28, 51, 89 };
    g.notasCredito = S { 19, 20 };
    g.notasDebito = S { 16, 17 };
    g.notasCreditoCompra = S { 35, 36 };
    g.notasDebitoCompra = S { 32, 33 };
}

quint8 GetTipoComprobanteBase(quint8 tipo)
{
    // The answer depends on the loaded sets. With the single-tax payer's lists 26 is in none of
    // the five and comes back as 26, while 27 still becomes 13.
    if (!(TiposFacturasCompra.contiene(tipo) || TiposNotasDebitoCompra.contiene(tipo)
            || TiposNotasCreditoCompra.contiene(tipo) || TiposNotasDebito.contiene(tipo)
            || TiposNotasCredito.contiene(tipo)))
        return tipo;
    switch (tipo) {
    case TipoCmp::CompraA:
        return TipoCmp::FacturaA;
    case TipoCmp::CompraB:
        return TipoCmp::FacturaB;
    case TipoCmp::CompraC:
        return TipoCmp::FacturaC;
    case TipoCmp::NotaDebitoCompraA:
        return TipoCmp::NotaDebitoA;
    case TipoCmp::NotaDebitoCompraB:
        return TipoCmp::NotaDebitoB;
    case TipoCmp::NotaDebitoCompraC:
        return TipoCmp::NotaDebitoC;
    case TipoCmp::NotaCreditoCompraA:
        return TipoCmp::NotaCreditoA;
    case TipoCmp::NotaCreditoCompraB:
        return TipoCmp::NotaCreditoB;
    case TipoCmp::NotaCreditoCompraC:
        return TipoCmp::NotaCreditoC;
    case TipoCmp::CompraE:
        return TipoCmp::FacturaE;
    case TipoCmp::NotaDebitoCompraE:
        return TipoCmp::NotaDebitoE;
    case TipoCmp::NotaCreditoCompraE:
        return TipoCmp::NotaCreditoE;
    case TipoCmp::TicketCompra:
        return TipoCmp::Ticket;
    // Reached by members of the tested sets that have no purchase counterpart to translate, such
    // as the sales debit and credit notes.
    default:
        return tipo;
    }
}

void LimpiarTiposComprobantes()
{
    limpiar(g);
}

void InicializarTiposComprobantes(quint8 codCondIVA)
{
    // Both answers are taken at this moment; a later change of entity row or user has no effect on
    // the sets until the next call.
    InicializarTiposComprobantes(codCondIVA, EmiteFacturaMEntidadActual(), EsSupervisor());
}

void InicializarTiposComprobantes(quint8 codCondIVA, bool emiteFacturaM, bool esSupervisor)
{
    // Built aside and assigned at the end, so that a reader never sees half-filled sets.
    TConjuntos c = g;
    limpiar(c);
    asignarGenerales(c);
    if (codCondIVA == CondIVAResponsableInscripto) {
        c.facturas = c.facturas - c.letraC;
        c.notasCredito = c.notasCredito - c.letraC;
        c.notasDebito = c.notasDebito - c.letraC;
        c.recibos = c.recibos - c.letraC;
        // Only this VAT condition looks at the flag; with the general lists of other conditions
        // 123, 124 and 125 stay in.
        if (!emiteFacturaM) {
            c.facturas.excluir(123);
            c.notasCredito.excluir(125);
            c.notasDebito.excluir(124);
        }
    } else if (codCondIVA == CondIVAMonotributo) {
        // The general members are already in c, and asignarMonotributo does not touch sets such as
        // remitos or exportacion; without this second emptying they would keep the general codes.
        limpiar(c);
        asignarMonotributo(c);
    }
    // Has to follow the trimming above, since sales, stock and the other combinations are built
    // from the trimmed lists.
    calcularDerivados(c);
    if (!esSupervisor)
        c.todos = c.todos - S { 39, 40, 43, 57 };
    g = c;
}

QString GetNombreComprobante(int tipo)
{
    // The key joins the function name and the type, so the full name and the abbreviation of one
    // type have different keys. The lambda captures tipo by reference and must therefore run
    // before this call returns.
    return MemoConsulta(QStringLiteral("GetNombreComprobante|%1").arg(tipo),
        [&] { return textoDelTipo(QStringLiteral("GetNombreComprobante"), tipo); });
}

QString GetNombreAbrevComprobante(int tipo)
{
    return MemoConsulta(QStringLiteral("GetNombreAbrevComprobante|%1").arg(tipo),
        [&] { return textoDelTipo(QStringLiteral("GetNombreAbrevComprobante"), tipo); });
}

bool GetTiposComprobantesArray(TArregloTiposComprobantes &tipos)
{
    // Cleared before the connection check, so the caller gets zeros instead of old codes on
    // failure too. As accepted codes start at 1, a 0 marks an unused slot.
    tipos.fill(0);
    if (!DtModConectado())
        return false;
    platform::Query q(DtMod->MyConnection);
    // There is no ORDER BY, so the slots follow whatever order the server returns.
    q.setSql({ QStringLiteral("SELECT * "), QStringLiteral("FROM TiposComprobantes") });
    q.open();
    size_t i = 0;
    // Stops at the end of the table or when the array is full; further rows are dropped and the
    // result is still true. The index advances only for accepted codes, so rows 12, 401, 13 fill
    // the slots as 12, 13, 0.
    for (q.first(); !q.eof() && i < tipos.size(); q.next()) {
        const qint64 tipo = q.fieldByName(QStringLiteral("Tipo")).asInteger();
        // A code that does not fit a byte would be written as another type.
        if (tipo >= 1 && tipo <= 255)
            tipos[i++] = quint8(tipo);
    }
    q.close();
    return true;
}
