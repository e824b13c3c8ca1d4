/*
 * Supplies the voucher browser with its SQL texts, the rules for what each voucher shows and
 * allows, the currency lookups and the change of a balance. The list query is completed by
 * WhereListadoNavegador; the detail queries then take one voucher's key as :id. ReglasNavegador
 * runs no query and decides only from the data its caller gathered. Actions that belong to other
 * modules go through one shared services object whose defaults just show a notice.
 * CambiarSaldoComprobante is the one function that changes vouchers, and it does so in a
 * transaction.
 */
#include "vouchers/navegadorcomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/importesreglas.h"
#include "foundation/memoconsultas.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "session/permisos.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/divisasfijas.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

// Entity and branch (each only when the user is limited to it), denied points of sale.
constexpr TFiltroSistema kFiltroAlcance = 0x0B;
constexpr TFiltroSistema kNoEliminados = 0x20;

// The length test is needed because MySQL's LPAD also shortens: 1234 becomes 00001234, but a
// nine-digit 123456789 would be cut to 12345678. The text expects the vouchers table under the
// alias F.
const QString kNroConCeros = QStringLiteral(
    "IF(CHAR_LENGTH(F.NroComprobante) > 8, F.NroComprobante, LPAD(F.NroComprobante, 8, '0'))");

bool en(quint8 t, std::initializer_list<int> codigos)
{
    for (int c : codigos)
        if (c == t)
            return true;
    return false;
}

} // namespace

// Every action starts with a working default, so one that no module has bound shows a notice
// instead of calling an empty function. Defaults that return a value report that nothing was done:
// false here, and Cancel for MostrarComprobantes, which also leaves the caller's voucher as it
// was.
TServiciosNavegadorComprobantes::TServiciosNavegadorComprobantes()
    : AbrirFormularioComprobante { [](bool, bool, qint32, quint8, quint8) {
        disponibleProximamente();
        return false;
    } }
    , ImprimirComprobante { [](const TRComprobante &, quint8) { disponibleProximamente(); } }
    , ImprimirResumenComprobante { [](const TRComprobante &, quint8) { disponibleProximamente(); } }
    , ImprimirInventario { [](qint32) { disponibleProximamente(); } }
    , EnviarComprobantePorMail { [](const TRComprobante &) { disponibleProximamente(); } }
    , ExportarPami { [](qint32) { disponibleProximamente(); } }
    , EditarComprobanteLIva { [](qint32) { disponibleProximamente(); } }
    , MostrarExpedicionComprobante { [](qint32) { disponibleProximamente(); } }
    , GenerarAsientoComprobante { [](const TRComprobante &) { disponibleProximamente(); } }
    , ConstatarComprobanteFE { [](const TRComprobante &) { disponibleProximamente(); } }
    , MostrarWebVerificaCAIE { [](const QString &, const QString &, const QString &,
                                   const QString &, const QString &, const QString &, TDateTime,
                                   quint8, quint8, const TImporte &) { disponibleProximamente(); } }
    , MostrarFinanciacionComprobante { [](qint32, const QString &) { disponibleProximamente(); } }
    , PagarComisionesVendedor { [](const TRComprobante &, TAComprobantesImpagos &) {
        disponibleProximamente();
    } }
    , MostrarCheque { [](qint64) { disponibleProximamente(); } }
    , MostrarComprobantes { [](const QString &, const SetOfTipoComprobante &,
                                const SetOfEstadoComprobante &, TRComprobante &) {
        disponibleProximamente();
        return QMessageBox::Cancel;
    } }
{ }

// Built on first use and shared from then on, so a binding made through this reference is seen by
// every later caller.
TServiciosNavegadorComprobantes &ServiciosNavegadorComprobantes()
{
    static TServiciosNavegadorComprobantes s;
    return s;
}

// ---- Currency ---------------------------------------------------------------------------------

QChar GetMonedaSucursal()
{
    // Reads the row on which the branches table currently stands. A closed or empty table, a
    // missing column and a blank value all fall back to P, the code GetValorDivisa also assumes
    // for a blank currency.
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return u'P';
    const platform::Field *f = DtMod->MyTSucursales->findField(QStringLiteral("Moneda"));
    const QString m = f ? f->asString().trimmed() : QString();
    // Only the first character counts as the currency code, after trimming.
    return m.isEmpty() ? QChar(u'P') : m.at(0);
}

QString GetNombreDivisa(QChar divisa)
{
    // Without a data module or a currency code the name is empty, the same answer as for a code
    // that is not found or whose row is in state 22.
    if (!DtMod || divisa.isNull())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre FROM DIVISAS"),
        QStringLiteral("WHERE (Codigo = :codigo) AND (Estado <> 22) LIMIT 1") });
    q->paramByName(QStringLiteral("codigo")).setAsString(QString(divisa));
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString().trimmed();
}

TDivisasFijas::TDivisasFijas(std::initializer_list<QChar> leerAhora)
{
    // The returned values are dropped on purpose; the calls are made so that each currency's query
    // runs now, through MemoConsulta, rather than at a later use.
    for (QChar l : leerAhora)
        GetValorDivisa(l);
}

TImporte GetValorDivisa(QChar divisa)
{
    // The code is normalised before the key is built, so a null, a blank and P all share the entry
    // "GetValorDivisa|P".
    const QChar l = divisa.isNull() || divisa == QLatin1Char(' ') ? QChar(u'P') : divisa;
    return MemoConsulta(QStringLiteral("GetValorDivisa|") + l, [&] {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Valor FROM Divisas"),
            QStringLiteral("WHERE Codigo = :cod LIMIT 1") });
        q->paramByName(QStringLiteral("cod")).setAsString(QString(l));
        q->open();
        // A currency with no row is worth zero; used as a divisor in ImporteXCociente, that gives
        // a zero amount.
        return q->isEmpty() ? TImporte() : ImporteCampo(q->fieldByName(QStringLiteral("Valor")));
    });
}

TImporte ImporteXCociente(
    const TImporte &importe, const TImporte &numerador, const TImporte &divisor)
{
    // A zero divisor gives zero instead of a division error, so a missing rate shows up as an
    // amount of 0.
    if (divisor.EsCero())
        return {};
    // Multiplying first keeps the precision: 300 x 1000 / 1500 is exactly 200, while 1000 / 1500
    // would already be rounded before it met the amount.
    return importe.Por(numerador, TModoRedondeo::MitadAlejandoseDeCero)
        .Entre(divisor, TModoRedondeo::MitadAlejandoseDeCero);
}

TImporte ConvertirImporteXCotizaciones(
    const TImporte &importe, const TImporte &cotizacion, const TImporte &cotizacionResultado)
{
    // Equal rates return the amount untouched, with no rounding. This also covers two rates of
    // zero, where the quotient below would turn the amount into 0. Otherwise 10 at a rate of 1000,
    // converted to a rate of 1, gives 10000.
    if (cotizacion == cotizacionResultado)
        return importe;
    return ImporteXCociente(importe, cotizacion, cotizacionResultado);
}

// ---- SQL --------------------------------------------------------------------------------------

QStringList SqlListadoNavegador()
{
    // Has no WHERE of its own: the condition from WhereListadoNavegador goes after it and refers
    // to the table by the alias F given here.
    return { QStringLiteral("SELECT F.CodigoEmisor, F.TipoComprobante, F.Estado, F.Id_PtoVta,"),
        QStringLiteral("  F.NroPtoVta, F.NroComprobante, ") + kNroConCeros
            + QStringLiteral(" AS NroComprobanteConCeros,"),
        QStringLiteral("  F.Fecha, F.Id_Comprobante, F.Divisa, F.CotizacionDivisa, F.Saldo,"),
        QStringLiteral("  F.Descuentos, F.Concepto, F.CompletoMySql"),
        QStringLiteral("FROM Facturas AS F") };
}

QString WhereListadoNavegador(
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados)
{
    // An empty set means no restriction, not an empty list; it must add no condition, since IN ()
    // is not valid SQL.
    QStringList condiciones;
    // Set members are byte codes: the lists are digits and commas only.
    if (!tipos.vacio())
        condiciones << QStringLiteral("(F.TipoComprobante IN (") + ConjuntoATexto(tipos)
                + QStringLiteral("))");
    if (!estados.vacio())
        condiciones << QStringLiteral("(F.Estado IN (") + ConjuntoATexto(estados)
                + QStringLiteral("))");
    const QString filtro = FiltroPtosVtaDenegados(
        TFiltroSistema(kFiltroAlcance | kNoEliminados), QStringLiteral("F"));
    if (!filtro.trimmed().isEmpty())
        condiciones << filtro;
    // With nothing to filter the result is an empty string, so the caller can append it as it is.
    if (condiciones.isEmpty())
        return {};
    // The AND is joined without spaces, which works because the conditions built above begin and
    // end with a parenthesis; a new one must do the same. Types 1 and 6 with state 3 give
    // (F.TipoComprobante IN (1,6))AND(F.Estado IN (3)), plus the scope filter if there is one.
    return QStringLiteral("WHERE ") + condiciones.join(QStringLiteral("AND"));
}

QStringList SqlCabeceraNavegador()
{
    // The seller and VAT-condition names come from subqueries with LIMIT 1, so repeated codes
    // cannot multiply the header row. The seller's ORDER BY puts rows in state 22 last, so such a
    // name appears only when no other row has the code. The LEFT JOIN keeps a voucher whose type
    // is not in TiposComprobantes.
    return { QStringLiteral("SELECT F.Id_Comprobante, F.TipoComprobante, F.NroPtoVta,"),
        QStringLiteral("  LPAD(F.NroPtoVta, 4, '0') AS NroPtoVtaConCeros, F.NroComprobante,"),
        QStringLiteral("  ") + kNroConCeros + QStringLiteral(" AS NroComprobanteConCeros,"),
        QStringLiteral("  F.Fecha, F.Hora, F.FechaPago, F.Estado, F.Vence, F.FechaLibroIva,"),
        QStringLiteral(
            "  F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.CodigoEmisor, F.NroCuit,"),
        QStringLiteral("  F.CodCondIVA, F.SubTotal, F.Total, F.Saldo, F.Iva, F.IvaRni,"),
        QStringLiteral(
            "  F.PorcComisionVendedor, F.ImporteComisionVendedor, F.ImpRetPercImpInternos,"),
        QStringLiteral("  F.ImpRetPercunitaria, F.ImpRetPercIngBrutos, F.ImpRetPercGanancias,"),
        QStringLiteral(
            "  F.ImpRetPercIVA, F.NetoGravado, F.NetoNoGravado, F.CodigoVendedor, F.Divisa,"),
        QStringLiteral("  F.CotizacionDivisa, F.Concepto, F.Usuario,"),
        QStringLiteral("  T.Nombre AS TipoNombre, GetNombreEstado(F.Estado) AS EstadoNombre,"),
        QStringLiteral("  (SELECT E.Nombre FROM Empresas AS E WHERE E.Codigo = F.CodigoVendedor"),
        QStringLiteral("     ORDER BY E.Estado = 22 LIMIT 1) AS VendedorNombre,"),
        QStringLiteral("  (SELECT C.Nombre FROM kztables.CondicionesIVAVur AS C"),
        QStringLiteral("     WHERE C.Tipo = F.CodCondIVA LIMIT 1) AS CondIVANombre"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"),
        QStringLiteral("WHERE (F.Id_Comprobante = :id)") };
}

QStringList SqlRenglonesNavegador(bool conPendientes)
{
    // Collection vouchers show the price with its VAT added and no discounts; the others go
    // through AplicarDescuentosVenta. A collection line with Precio 100, ImporteIva 21 and
    // Cantidad 2 shows 121 as unit price and 242 as total.
    const QString cobro = QStringLiteral("EsComprobanteDeCobro(V.TipoComprobante)");
    QStringList sql { QStringLiteral("SELECT V.Id_Venta, V.Id_Comprobante, V.TipoComprobante,"),
        QStringLiteral("  V.NroPtoVta, V.NroComprobante, V.Id_Empresa, V.CodigoEmpresa,"),
        QStringLiteral("  V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"),
        QStringLiteral("  IF(") + cobro
            + QStringLiteral(", V.Precio + V.ImporteIva,"
                             " AplicarDescuentosVenta(V.Precio, V.Descuento, V.DescuentoTotal))"
                             " AS PrecioUnitario,"),
        QStringLiteral("  IF(") + cobro
            + QStringLiteral(", (V.Precio + V.ImporteIva) * V.Cantidad,"
                             " AplicarDescuentosVenta(V.Precio * V.Cantidad, V.Descuento,"
                             " V.DescuentoTotal)) AS PrecioTotal,"),
        QStringLiteral("  GetNombreAbrDivisa(V.Divisa) AS DivisaAbr,") };
    // Both branches yield the columns Entregado and Pendiente, so the reader of the result need
    // not know which was used; without pending amounts they are zeros and CompDetallesCalc is not
    // read. The two subqueries must keep the same order, since that is what makes them take their
    // values from the same row.
    if (conPendientes)
        sql << QStringLiteral("  (SELECT D.Entregado FROM CompDetallesCalc AS D")
            << QStringLiteral(
                   "     WHERE D.Id_CompDetalle = V.Id_Venta ORDER BY D.Id_CompDetalleCalc")
            << QStringLiteral("     LIMIT 1) AS Entregado,")
            << QStringLiteral("  (SELECT D.Pendiente FROM CompDetallesCalc AS D")
            << QStringLiteral(
                   "     WHERE D.Id_CompDetalle = V.Id_Venta ORDER BY D.Id_CompDetalleCalc")
            << QStringLiteral("     LIMIT 1) AS Pendiente");
    else
        sql << QStringLiteral("  CAST(0 AS DECIMAL(20,2)) AS Entregado,")
            << QStringLiteral("  CAST(0 AS DECIMAL(20,2)) AS Pendiente");
    // Lines in state 3 or 22 are left out, and the rest follow the voucher's own line numbers.
    sql << QStringLiteral("FROM Ventas AS V")
        << QStringLiteral("WHERE (V.Id_Comprobante = :id) AND (V.Estado NOT IN (3, 22))")
        << QStringLiteral("ORDER BY V.NroDeRenglon");
    return sql;
}

namespace {

// One query serves both directions of an application between vouchers: `columnaPropia` is the side
// matched with :id, and the other two arguments name the type and key on the opposite side. They
// are column names put into the text, so they must be literals from the code; the voucher key
// itself stays a bound parameter.
QStringList sqlAplicaciones(const char *columnaPropia, const char *tipoOtro, const char *idOtro)
{
    const QString otro = QLatin1String(idOtro);
    return { QStringLiteral("SELECT A.Fecha, A.%1 AS Tipo, A.%2 AS Id_Otro,")
                 .arg(QLatin1String(tipoOtro), otro),
        QStringLiteral("  GetNombreAbrevYNroLegalComprobante(A.%1) AS Comprobante,").arg(otro),
        QStringLiteral("  A.SaldoAnt, A.ImporteAplicado, A.SaldoPos, A.Estado,"),
        QStringLiteral("  GetNombreEstado(A.Estado) AS EstadoNombre"),
        QStringLiteral("FROM ComprobantesAfectadosSaldos AS A"),
        QStringLiteral("WHERE (A.%1 = :id) AND (A.Id_SubComprobante IS NULL)")
            .arg(QLatin1String(columnaPropia)),
        QStringLiteral("  AND (A.Estado NOT IN (3, 22))"),
        QStringLiteral("ORDER BY A.Fecha, A.Id_CompAfectadosSaldos") };
}

} // namespace

// Here the voucher shown is the affected one, and the rows are the vouchers applied to it. For a
// row with Id_Comprobante 7 and Id_ComprobanteAfectado 9, asking with 9 gives Id_Otro 7.
QStringList SqlImputacionesNavegador()
{
    return sqlAplicaciones("Id_ComprobanteAfectado", "Tipo", "Id_Comprobante");
}

// The opposite direction: for that same row, asking with 7 gives Id_Otro 9, the voucher whose
// balance it affected.
QStringList SqlAfectadosNavegador()
{
    return sqlAplicaciones("Id_Comprobante", "TipoAfectado", "Id_ComprobanteAfectado");
}

// The payment text is the mode's name plus a detail chosen by mode: none for 1, 4, 7 and 8, the
// cheque's numbers for 2 and 3, the number and concept of the linked voucher for 5, and its legal
// number for the rest. A cheque with internal number 15 and number 42 adds ".Int.15 - Nro.42".
// CONCAT gives NULL as soon as one piece is NULL, so the IFNULLs keep the mode's name visible when
// the linked row is missing.
QStringList SqlConformacionNavegador()
{
    // The shared schema's functions and the data tables differ in character set: every piece is
    // converted before it is joined.
    // The columns shown come first, in the order the grid shows them.
    return { QStringLiteral("SELECT"),
        QStringLiteral(
            "  CONCAT(CONVERT(IFNULL(kztables.GetModoPagoNombre(P.ModoPago), '') USING utf8mb4),"),
        QStringLiteral("    CASE"),
        QStringLiteral("      WHEN P.ModoPago IN (1, 4, 7, 8) THEN _utf8mb4''"),
        QStringLiteral(
            "      WHEN P.ModoPago IN (2, 3) THEN IFNULL((SELECT CONVERT(CONCAT('.Int.',"),
        QStringLiteral("          IFNULL(C.NroInterno, ''), ' - Nro.', IFNULL(C.NroCheque, '')) "
                       "USING utf8mb4)"),
        QStringLiteral("          FROM Cheques AS C WHERE C.Id_Cheque = P.Id_ComprobanteModoPago"),
        QStringLiteral("          LIMIT 1), _utf8mb4'')"),
        QStringLiteral("      WHEN P.ModoPago = 5 THEN IFNULL((SELECT CONVERT(CONCAT('.',"),
        QStringLiteral(
            "          IFNULL(M.NroComprobante, ''), ' ', IFNULL(M.Concepto, '')) USING utf8mb4)"),
        QStringLiteral(
            "          FROM Facturas AS M WHERE M.Id_Comprobante = P.Id_ComprobanteModoPago"),
        QStringLiteral("          LIMIT 1), _utf8mb4'')"),
        QStringLiteral("      ELSE IFNULL((SELECT CONVERT(CONCAT('.',"),
        QStringLiteral("          kztables.GetNroComprobanteLegalVur(M.NroPtoVta, "
                       "M.NroComprobante)) USING utf8mb4)"),
        QStringLiteral(
            "          FROM Facturas AS M WHERE M.Id_Comprobante = P.Id_ComprobanteModoPago"),
        QStringLiteral("          LIMIT 1), _utf8mb4'')"),
        QStringLiteral("    END) AS ModoPagoCompleto,"),
        QStringLiteral("  GetNombreAbrDivisa(P.Divisa) AS DivisaAbr, P.Cotizacion, P.Importe,"),
        QStringLiteral(
            "  P.Id_CompFormaPagoDet, P.Id_Comprobante, P.Tipo, P.Fecha, P.ModoPago, P.Divisa,"),
        QStringLiteral(
            "  P.Id_ComprobanteModoPago, P.TipoCompModoPago, P.Id_EmpresaModoPago, P.Estado"),
        QStringLiteral("FROM ComprobantesFormaPagoDetalle AS P"),
        QStringLiteral("WHERE (P.Id_Comprobante = :id) AND (P.Estado NOT IN (3, 22))"),
        QStringLiteral("ORDER BY P.Id_CompFormaPagoDet") };
}

QStringList SqlTasasIVANavegador()
{
    // Only state 22 is left out here and in SqlOtrosTributosNavegador, while the line, application
    // and payment queries also drop state 3.
    return { QStringLiteral("SELECT GetDescripcionTasaIVA(I.Id_TasaIVA) AS Tasa, I.ImpNoGrabado,"),
        QStringLiteral(
            "  I.BaseImp, I.ImporteIVA, I.Id_CompTasasIVA, I.Id_Comprobante, I.Id_TasaIVA,"),
        QStringLiteral("  I.PorcIVA, I.Estado"), QStringLiteral("FROM ComprobantesTasasIva AS I"),
        QStringLiteral("WHERE (I.Id_Comprobante = :id) AND (I.Estado <> 22)"),
        QStringLiteral("ORDER BY I.Id_TasaIVA") };
}

QStringList SqlOtrosTributosNavegador()
{
    return { QStringLiteral("SELECT O.Concepto, O.Porc, O.BaseImp, O.Importe"),
        QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS O"),
        QStringLiteral("WHERE (O.Id_Comprobante = :id) AND (O.Estado <> 22)"),
        QStringLiteral("ORDER BY O.Id_OtroTributo") };
}

// ---- What a voucher shows -------------------------------------------------------------------

bool TipoConPendientes(quint8 tipo)
{
    return en(tipo, { TipoCmp::OrdenCompra, TipoCmp::OrdenTrabajo })
        || TiposPedidosPresupuestos.contiene(tipo);
}

TReglasNavegador ReglasNavegador(const TDatosReglasNavegador &d)
{
    const quint8 t = d.Tipo;
    // Voiding, changing the state and printing all require this, whatever the voucher's type.
    const bool vivo = d.Estado != Estados::Anulado && d.Estado != Estados::Eliminado;
    // Debit notes, collections and payments always show how they were paid, but show their detail
    // only when CompletoMySql is set.
    const bool cobroPago = TiposNotasDebitoCompra.contiene(t) || TiposNotasDebito.contiene(t)
        || TiposCobros.contiene(t) || TiposPagos.contiene(t);
    TReglasNavegador r;
    r.VendedorVisible = en(t, { 22, 6 }) || TiposVentas.contiene(t) || TiposRemitos.contiene(t)
        || TiposCobros.contiene(t);
    // Deleting and voiding have different limits: deletion is barred for authorised electronic or
    // fiscal vouchers, voiding for any electronic one. An electronic voucher not yet authorised,
    // and not fiscal, can therefore be deleted but not voided.
    r.EliminarHabilitado = !d.ElectronicoAutorizado && !d.Fiscal;
    r.AnularHabilitado = !d.Electronico
        && (TiposRemitos.contiene(t) || TiposVentas.contiene(t) || TiposRecibos.contiene(t))
        && vivo;
    r.EstadoHabilitado
        = (en(t, { 10 }) || TiposPedidosPresupuestos.contiene(t) || TiposRemitos.contiene(t))
        && vivo;
    r.SaldoVisible = TiposCuentaCorriente.contiene(t);
    r.ImprimirHabilitado = TiposImprimibles.contiene(t) && vivo;
    r.FinanciacionHabilitada = TiposFinanciacion.contiene(t);
    // A supervisor can edit any type; anyone else needs the setting and also one of the listed
    // types.
    r.EditarVisible = d.Supervisor
        || (d.EditarLIvaHabilitada
            && (en(t, { 80 }) || TiposRetencionesPagos.contiene(t) || TiposCompras.contiene(t)
                || TiposRetenciones.contiene(t)));
    r.AsientoVisible = d.ContabilidadHabilitada;
    r.PamiVisible = d.IniExportarAPAMI && d.ElectronicoAutorizado;
    r.ResumenVisible = d.IniEsZuneks;
    r.ConformacionVisible = en(t, { 106, 110 }) || cobroPago;
    r.DetalleVisible = TiposConDetalle.contiene(t)
        || ((en(t, { 43, 106, 110 }) || cobroPago) && d.CompletoMySql);
    r.EntregadoPendienteVisible = TipoConPendientes(t);
    // Must be set before PanelVendedorVisible, which reads it: a collection shows that panel only
    // when collectors are enabled.
    r.EtiquetaCobrador = TiposCobros.contiene(t) && d.CobradoresHabilitada;
    r.PanelVendedorVisible = TiposFacturas.contiene(t) || r.EtiquetaCobrador;
    r.FechaPagoVisible = d.Estado == Estados::Pago;
    r.FechaLIvaVisible = en(t, { 52 }) || TiposVentas.contiene(t) || TiposCompras.contiene(t);
    return r;
}

// ---- Changes ----------------------------------------------------------------------------------

bool PuedeCambiarEstadoPendientes(quint8 tipo, quint8 estado)
{
    const bool tipoOk = en(tipo, { TipoCmp::OrdenCompra })
        || TiposPedidosPresupuestos.contiene(tipo) || TiposRemitos.contiene(tipo);
    // Facturado and Finalizado are the states EstadoFinalPendientes hands out, so a voucher that
    // already reached its final state is refused here.
    return tipoOk
        && !en(estado,
            { Estados::Anulado, Estados::Facturado, Estados::Finalizado, Estados::Eliminado });
}

// Delivery notes end as Facturado and every other type as Finalizado. The type is not checked, so
// PuedeCambiarEstadoPendientes has to be asked first.
quint8 EstadoFinalPendientes(quint8 tipo)
{
    return TiposRemitos.contiene(tipo) ? Estados::Facturado : Estados::Finalizado;
}

bool CambiarSaldoComprobante(qint32 id, const TImporte &saldo)
{
    // A missing voucher or data module gives false without a message; only a database error is
    // told to the user.
    if (id == 0 || !DtMod)
        return false;
    // The cut comes first so that the stored balance and the state below rest on the same value:
    // 0.009 is stored as 0 and counts as paid, while 0.01 stays unpaid.
    const TImporte cortado = importes::TruncarDecimales(2, saldo);
    try {
        // The balance and the state are written in one transaction, so that a voucher does not end
        // up with a zero balance and an unpaid state.
        TTransaccion unidad;
        if (!unidad.abierta())
            return false;
        SetSaldoComprobante(id, cortado);
        // Any balance other than zero, including a negative one, sets the voucher to Impago.
        SetEstadoComprobante(id, cortado.EsCero() ? Estados::Pago : Estados::Impago);
        return unidad.confirmar();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo cambiar el saldo del comprobante.\n") + e.what());
        return false;
    }
}
