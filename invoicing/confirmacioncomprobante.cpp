/*
 * Gathers what a voucher still needs before it is stored and writes the answers into the draft's
 * header row. ConfirmarDatosComprobante opens one edit on that row and follows the stock movement,
 * purchase or sale path; it posts if the path ends well and cancels the edit if a step is refused.
 * The questions go through the replaceable functions of DialogosConfirmacion, and many of them
 * depend on the printed layout, which therefore has to be loaded before them.
 * VerificarImporteMinimo is a separate check that reads the header and changes nothing in it.
 */
#include "invoicing/confirmacioncomprobante.h"

#include "articles/stock/stock.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/servicioscobro.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "session/permisos.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/tiposcomprobantes.h"

// Without a window nothing is asked: every prompt answers as after "Cancelar" (the voucher is not
// stored). The layout is not a dialog: it loads as ever.
TDialogosConfirmacion::TDialogosConfirmacion()
    : AbrirFormularioComprobante(
        [](bool electronico, bool deConcepto, qint32 idPtoVta, quint8 tipo) {
            // The leading :: is needed: inside the constructor the plain name means the member
            // being initialised, not the free function.
            return ::AbrirFormularioComprobante(electronico, deConcepto, idPtoVta, tipo, 0);
        })
    , PedirEntero([](const QString &, qint32 &) { return cancelado(); })
    , PedirLineaLargo([](const QString &, QString &, quint8, bool) { return cancelado(); })
    , PedirNotaCuatroLineas([](const QString &, QString &) { return cancelado(); })
    , MostrarTiposMovsStock([](bool, qint16 &) { return cancelado(); })
    , SeleccionarCondicionPago([](const SetOfByte &, qint16 &, quint8 &) { return cancelado(); })
    , MostrarLugaresEntrega([](const TREmpresa &, TRLugarEntrega &) { return cancelado(); })
    , CalcularVuelto([](const QString &, bool, TImporte &, TImporte &) { return cancelado(); })
    , VerificarTotalesCompra([](TEdicionComprobante &) { return false; })
    , SeleccionarModoPago([](const SetOfByte &) { return ModosPagoVenta::Ninguno; })
{ }

// One set of prompts for the whole process, built at the first call. It is returned by reference,
// so a function assigned to one of its members serves the prompts that follow.
TDialogosConfirmacion &DialogosConfirmacion()
{
    static TDialogosConfirmacion d;
    return d;
}

namespace {

// In confirmarVenta these modes skip the payment terms, the dates and the references.
const TModosFacturador kModosNotaCredito { int(TFacturador::TFNCreArticulos),
    int(TFacturador::TFNCreConcepto), int(TFacturador::TFNCreCompraArticulos),
    int(TFacturador::TFNCreCompraConcepto) };

// The draft header as the prompts read and write it.
class TCabecera
{
public:
    // Keeps a reference to the form's own header query, so two of these on the same form share one
    // edit: what ConfirmarNotaComprobante sets joins the edit its caller opened. The query has to
    // exist already.
    explicit TCabecera(TEdicionComprobante &frm)
        : q(*frm.MyQCompTMP())
    { }

    // Leaves an open edit alone, so values set by earlier steps stay pending together until grabar
    // or descartar.
    void editar()
    {
        if (!q.isEditing())
            q.edit();
    }
    void grabar()
    {
        if (q.isEditing())
            q.post();
    }
    // Drops what was set and not yet posted.
    void descartar()
    {
        if (q.isEditing())
            q.cancel();
    }
    // The row, for the column readers (TextoCampo, EnteroCampo...).
    const platform::Query &fila() const { return q; }
    // The fijar overloads open the edit themselves, so a step can set a column whether or not the
    // row is being edited. The value stays pending until grabar.
    void fijar(const char *c, const QString &v)
    {
        editar();
        Campo(q, c).setAsString(v);
    }
    void fijar(const char *c, qint64 v)
    {
        editar();
        Campo(q, c).setAsInteger(v);
    }
    void fijarFecha(const char *c, TDateTime v)
    {
        editar();
        Campo(q, c).setAsDate(FechaAQDate(v));
    }

private:
    platform::Query &q;
};

// Reads a number from the current row of the branches table. It gives 0 when the module is not
// there, the table is closed or empty, or the column does not exist, so callers must take 0 as "no
// value".
qint64 columnaSucursal(const char *columna)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return 0;
    const platform::Field *f = DtMod->MyTSucursales->findField(QLatin1String(columna));
    return f ? f->asInteger() : 0;
}

// Both Ok and Yes accept. confirmarReferencias also tells them apart, so a dialog that returns Yes
// where it returned Ok changes which columns are written there.
bool aceptado(TModalResult r)
{
    return r == QMessageBox::Ok || r == QMessageBox::Yes;
}

// Reasons of the kind the user can pick (entity's rows, not deleted, with a reason).
bool hayTiposMovStock(bool incStock)
{
    // A null or blank Motivo is not counted, in line with confirmarMotivoMovStock, which does not
    // take a blank reason as a choice.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM Stock_TipoMovimientos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()),
        QStringLiteral("AND (IncStock = :alta) AND (TRIM(IFNULL(Motivo, '')) <> '')") });
    q->paramByName(QStringLiteral("alta")).setAsBoolean(incStock);
    q->open();
    return !q->isEmpty() && q->field(0).asInteger() > 0;
}

// The reason of the stock movement, picked until one is chosen; false, told, when the kind has
// none to pick.
bool confirmarMotivoMovStock(TEdicionComprobante &frm, TCabecera &c)
{
    // Any mode other than TFIngresoStock is treated as a stock decrease.
    const bool alta = frm.TipoFacturador == TFacturador::TFIngresoStock;
    // A draft that already has a CONCEPTO is not asked. Otherwise a cancelled pick or a blank
    // reason shows the list again, as long as there is something to pick.
    while (TextoCampo(c.fila(), "CONCEPTO").trimmed().isEmpty()) {
        qint16 idTipo = 0;
        const TModalResult r = DialogosConfirmacion().MostrarTiposMovsStock(alta, idTipo);
        QString motivo;
        if (aceptado(r))
            GetMotivoTipoMovStock(idTipo, motivo);
        if (!motivo.trimmed().isEmpty()) {
            c.fijar("CONCEPTO", motivo.left(60)); // the draft column's width
            break;
        }
        // Looked up only after a pick gave no reason. This is the way out of the loop when the
        // table offers nothing of this kind.
        if (!hayTiposMovStock(alta)) {
            MsjInformacion(QStringLiteral("No hay tipos de movimiento de stock de ")
                + (alta ? QStringLiteral("Alta") : QStringLiteral("Baja"))
                + QStringLiteral(" para elegir. Cárguelos en ABM Movimientos de Stock."));
            return false;
        }
    }
    return true;
}

bool confirmarCompra(TEdicionComprobante &frm, TCabecera &c)
{
    // Cleared before any return, so a yes given in an earlier confirmation does not carry over to
    // this one.
    frm.ActualizaCostos = false;
    const TFacturador m = frm.TipoFacturador;
    if (m == TFacturador::TFRemitoCompraArticulos)
        return true;
    if (!DialogosConfirmacion().VerificarTotalesCompra(frm))
        return false;
    // The order matters: the pending values are posted before the row is read again, and the edit
    // is then reopened for ConfirmarDatosComprobante to post. descartar can no longer undo what is
    // posted here, but no path below returns false.
    c.grabar();
    frm.MyQCompTMP()->refresh();
    c.editar();
    if (m == TFacturador::TFDespachoAPlaza || m == TFacturador::TFGastoBancario
        || m == TFacturador::TFPresupuestoCompraArticulos)
        return true;
    // The question comes last in the chain, so it appears only when the form is not express and
    // the user holds the permission; otherwise the flag ends up false. Answering no does not stop
    // the purchase.
    frm.ActualizaCostos = !frm.EsExpress && TienePermiso(18, false)
        && MsjConfirmacion(QStringLiteral("Actualiza Costos y recalcula precios de ventas,\r"
                                          "a partir de los importes unitarios del comprobante?.\r"
                                          "Operación no recomendada..."));
    return true;
}

// Kinds of payment terms.
constexpr quint8 kContado = 1;
// Taken out of the choices when the company has no current account.
constexpr quint8 kCtaCte = 2;
// Not among the kinds passed to the dialog: it is set only when the user agrees to apply the
// company's balance.
constexpr quint8 kSaldoAFavor = 3;
// Choosing it leads to a second prompt, whose text replaces the description in CondPago.
constexpr quint8 kTextoLibre = 5;

// SaldoAFavor is a success like Seguir, kept apart so that confirmarVenta skips the dates.
enum class TResultadoCondicion { Cancelado, Seguir, SaldoAFavor };

// condicion enters as the default and leaves as the terms chosen. confirmarFechas counts the due
// days from it, so this step has to run first.
TResultadoCondicion confirmarCondicionPago(
    TEdicionComprobante &frm, TCabecera &c, qint16 &condicion, bool tieneCtaCte)
{
    const TFacturador m = frm.TipoFacturador;
    TDialogosConfirmacion &d = DialogosConfirmacion();
    // A purchase order takes its terms as free text only; neither Id_CondicionPago nor the kind of
    // terms is written in this branch.
    if (m == TFacturador::TFNOrdenCompraArticulos) {
        QString texto;
        if (!aceptado(
                d.PedirLineaLargo(QStringLiteral("Indique Condición de Pago"), texto, 0, false)))
            return TResultadoCondicion::Cancelado;
        c.fijar("CondPago", texto);
    } else {
        SetOfByte tipos { kContado, kCtaCte, 4, kTextoLibre };
        if (!tieneCtaCte)
            tipos.excluir(kCtaCte);
        // The confirmation stands last, so the user is asked only when all the rest holds. The
        // balance must be below zero: -500 offers the 500 in the company's favour, while 0 or 500
        // goes on to the usual choice of terms.
        if (m != TFacturador::TFPresupuestoArticulos && m != TFacturador::TFNPedidoArticulos
            && !LeerIniFlag(IniSeccion, QStringLiteral("EsZunekComisionaPorCuentaYOrden"))
            && tieneCtaCte
            && ImporteCampo(c.fila(), "Saldo_CtaCte").EsNegativo()
            // Offered only where a collection from the balance can be stored.
            && ServiciosCobroComprobante().GrabarCobroPagoConSaldoCtaCte.isProvided()
            && MsjConfirmacion(QStringLiteral("La empresa \"")
                + TextoCampo(c.fila(), "EmpresaNombre").trimmed()
                + QStringLiteral("\" posee saldo a favor, \r"
                                 "desea aplicar este saldo al comprobante actual ?"))) {
            // Returns before the cash step below, so no amount to allocate is set and no change is
            // worked out.
            c.fijar("TipoCondPagoSeleccionado", kSaldoAFavor);
            c.fijar("Id_CondicionPago", condicion);
            c.fijar("CondPago", GetDescripcionCondicionPago(quint16(condicion)));
            return TResultadoCondicion::SaldoAFavor;
        }
        // Starts from the kind stored in the draft, which is kept as it is when dialogs are off.
        quint8 tipo = quint8(EnteroCampo(c.fila(), "TipoCondPagoSeleccionado"));
        if (frm.MuestraDlgs && !aceptado(d.SeleccionarCondicionPago(tipos, condicion, tipo)))
            return TResultadoCondicion::Cancelado;
        c.fijar("TipoCondPagoSeleccionado", tipo);
        c.fijar("Id_CondicionPago", condicion);
        c.fijar("CondPago", GetDescripcionCondicionPago(quint16(condicion)));
        if (tipo == kTextoLibre) {
            QString texto;
            if (!aceptado(d.PedirLineaLargo(
                    QStringLiteral("Indique Condición de Pago"), texto, 0, false)))
                return TResultadoCondicion::Cancelado;
            c.fijar("CondPago", texto);
        }
    }
    // Read from the header and not from a local variable, because the purchase order branch above
    // has none and keeps the kind the draft already had.
    if (EnteroCampo(c.fila(), "TipoCondPagoSeleccionado") == kContado) {
        frm.ImporteAImputar
            = importes::TruncarDecimales(frm.CDP, ImporteCampo(c.fila(), "TotalFinal"));
        // The change is asked only for sale vouchers in branches with that option on. Cancelling
        // it stops the whole confirmation, not just this question.
        if (TiposVentas.contiene(quint8(EnteroCampo(c.fila(), "Tipo")))
            && OpcionSucursal("PreguntaVuelto")
            && !aceptado(
                d.CalcularVuelto(ServiciosFacturador().GetNombreAbrDivisa(GetMonedaSucursal()),
                    !tieneCtaCte, frm.ImporteAImputar, frm.EfectivoRecibido)))
            return TResultadoCondicion::Cancelado;
    }
    // Posted with the rest at the end: a prompt cancelled later leaves the draft as it was.
    return TResultadoCondicion::Seguir;
}

bool confirmarFechas(TEdicionComprobante &frm, TCabecera &c, qint16 condicion)
{
    const TFacturador m = frm.TipoFacturador;
    TDateTime fecha = FechaCampo(c.fila(), "Fecha_y_Hora");
    if ((m == TFacturador::TFFactArticulos || m == TFacturador::TFPresupuestoArticulos
            || m == TFacturador::TFNPedidoArticulos || m == TFacturador::TFNOrdenCompraArticulos)
        && FormularioUsaVariable(QStringLiteral("FechaMaxEntrega"))) {
        // The suggested delivery limit is the day after the voucher: one dated 10 March proposes
        // 11 March.
        fecha = SumarDias(1, fecha);
        if (!aceptado(
                ServiciosFacturador().PedirFecha(QStringLiteral("Plazo máximo de entrega"), fecha)))
            return false;
        c.fijarFecha("FechaEntregaMax", fecha);
        // Only a quote goes on to a due date. As fecha now holds the delivery limit, the quote's
        // due days are counted from that limit and not from the voucher's date.
        if (m != TFacturador::TFPresupuestoArticulos)
            return true;
    }
    // With terms of 30 days, a fecha of 10 March gives 9 April. When the layout shows no due date
    // or dialogs are off, this computed date is stored without asking.
    TDateTime vence = SumarDias(GetDiasVtoCondicionPago(quint16(condicion)), fecha);
    if (frm.MuestraDlgs && FormularioUsaFechaVto()
        && !aceptado(
            ServiciosFacturador().PedirFecha(QStringLiteral("Fecha de Vencimiento"), vence)))
        return false;
    c.fijarFecha("VENCE", vence);
    return true;
}

bool confirmarReferencias(TEdicionComprobante &frm, TCabecera &c, const TRComprobante &base)
{
    const TFacturador m = frm.TipoFacturador;
    TDialogosConfirmacion &d = DialogosConfirmacion();
    // A voucher made from an order or a quote takes that document's number, which is also the text
    // the prompt below starts with.
    if (base.IdComprobante != 0 && TiposPedidosPresupuestos.contiene(base.TipoComprobante))
        c.fijar("NroPedido", FormatearNroComprobanteTxt(base.NroPtoVta, base.NroComprobante));
    QString texto = TextoCampo(c.fila(), "NroPedido");
    if (frm.MuestraDlgs && FormularioUsaVariable(QStringLiteral("NroPedido"))) {
        if (!aceptado(d.PedirLineaLargo(QStringLiteral("Número de Pedido"), texto, 20, false)))
            return false;
        c.fijar("NroPedido", texto);
    }
    if (m != TFacturador::TFRemitoArticulos && frm.MuestraDlgs
        && FormularioUsaVariable(QStringLiteral("NroRemito"))) {
        texto = TextoCampo(c.fila(), "NroRemito");
        if (!aceptado(d.PedirLineaLargo(QStringLiteral("Número de Remito"), texto, 0, false)))
            return false;
        c.fijar("NroRemito", texto);
    }
    // The header's own address is copied first, so the delivery columns are filled on the paths
    // that ask for no place or get a blank one. A place chosen below overwrites them.
    c.fijar("DireccionEntrega", TextoCampo(c.fila(), "DIRECCION"));
    c.fijar("LocalidadEntrega", TextoCampo(c.fila(), "LOCALIDAD"));
    c.fijar("CodigoProvinciaEntrega", EnteroCampo(c.fila(), "CodPROV"));
    c.fijar("ProvinciaEntrega", GetNombreProvincia(int(EnteroCampo(c.fila(), "CodPROV"))));
    c.fijar("Id_PaisEntrega", EnteroCampo(c.fila(), "Id_Pais"));

    // A place is asked only while the draft has none. An invoice based on another voucher is not
    // asked, but a delivery note is, whatever its base.
    if (!(frm.MuestraDlgs && OpcionSucursal("PreguntaLugarDeEntrega")
            && (base.IdComprobante == 0 || m == TFacturador::TFRemitoArticulos)
            && EnteroCampo(c.fila(), "Id_EmpLugEntrega") == 0
            && (m == TFacturador::TFFactArticulos || m == TFacturador::TFRemitoArticulos)))
        return true;
    TRLugarEntrega l;
    const TModalResult r = d.MostrarLugaresEntrega(frm.Emp, l);
    if (!aceptado(r))
        return false;
    // Accepting with a blank address is not a cancellation: the address copied above stands.
    if (l.Direccion.trimmed().isEmpty())
        return true;
    c.fijar("Id_EmpLugEntrega", l.IdEmpLugEntrega);
    if (r != QMessageBox::Yes) {
        // A place of the company's own: the province and the carrier come with it.
        c.fijar("CodPROV", l.CodigoProvincia);
        c.fijar("Id_Transporte", l.Id_Transporte);
        c.fijar("Expreso", l.Expreso);
        c.fijar("CONTACTO", l.Contacto);
        c.fijar("HORARIO", l.Horario);
        c.fijar("DireccionEntrega", l.Direccion);
    }
    c.fijar("LocalidadEntrega", l.Localidad);
    c.fijar("CodigoProvinciaEntrega", l.CodigoProvincia);
    c.fijar("ProvinciaEntrega", l.Provincia);
    c.fijar("Id_PaisEntrega", l.IdPais);
    return true;
}

// The voucher's own layout; one that does not load asks nothing of its variables (never those
// of a layout loaded earlier for another voucher).
void abrirFormulario(TEdicionComprobante &frm, TCabecera &c)
{
    // Has to run before any FormularioUsa... call, since those answer from the layout currently
    // loaded.
    if (!DialogosConfirmacion().AbrirFormularioComprobante(frm.EsWS || frm.ESWSFex, frm.EsConcepto,
            qint32(EnteroCampo(c.fila(), "Id_PtoVta")), quint8(EnteroCampo(c.fila(), "Tipo"))))
        FormularioFrm = TRFormularioFrm();
}

bool confirmarVenta(TEdicionComprobante &frm, TCabecera &c, const TRComprobante &base)
{
    const TFacturador m = frm.TipoFacturador;
    TDialogosConfirmacion &d = DialogosConfirmacion();
    abrirFormulario(frm, c);

    // The total is compared inclusively: 1000 asks for the document, 999.99 does not. This prompt
    // does not depend on MuestraDlgs.
    if (EnteroCampo(c.fila(), "CodCondIVA") == 1 && TextoCampo(c.fila(), "CUIT").trimmed().isEmpty()
        && ImporteCampo(c.fila(), "TotalFinal") >= TImporte(1000)) {
        qint32 dni = 0;
        if (!aceptado(d.PedirEntero(QStringLiteral("Indique Nro. de DNI"), dni)))
            return false;
        // 0, where the dialog starts, is a customer who gives no document: the voucher stays
        // unidentified rather than carrying a document "0".
        if (dni > 0) {
            c.fijar("TipoDocEmpresa", 96);
            c.fijar("CUIT", QString::number(dni));
        }
    }
    if (!ConfirmarNotaComprobante(frm))
        return false;

    if (frm.MuestraDlgs && FormularioUsaVariable(QStringLiteral("NroOrdenCompra"))) {
        QString texto = TextoCampo(c.fila(), "NroOCOMPRA");
        if (!aceptado(
                d.PedirLineaLargo(QStringLiteral("Número Orden de Compra"), texto, 20, false)))
            return false;
        c.fijar("NroOCOMPRA", texto);
    }
    // A work order ends here, with no packages, payment terms, dates or references.
    if (m == TFacturador::TFOrdenTrabajo)
        return true;

    // Stored even when nobody is asked, so CantBultos becomes 0 for layouts that do not use it.
    qint32 bultos = 0;
    if (frm.MuestraDlgs && FormularioUsaVariable(QStringLiteral("BultosDelComprobante"))
        && !aceptado(d.PedirEntero(QStringLiteral("Cantidad de Bultos"), bultos)))
        return false;
    c.fijar("CantBultos", bultos);

    // The draft's own terms win and the branch's are the fallback; if both are missing, condicion
    // stays 0.
    qint16 condicion = qint16(EnteroCampo(c.fila(), "Id_CondicionPago"));
    if (condicion == 0)
        condicion = qint16(columnaSucursal("Id_CondicionPago"));
    const bool notaCredito = kModosNotaCredito.contiene(m);
    // Credit notes ask neither terms nor dates. A delivery note skips the terms but still goes
    // through the dates, using the default condicion.
    bool fechas = !notaCredito;
    if (!notaCredito && m != TFacturador::TFRemitoArticulos) {
        const bool tieneCtaCte = EmpresaTieneCtaCte(EnteroCampo(c.fila(), "Id_Empresa"));
        switch (confirmarCondicionPago(frm, c, condicion, tieneCtaCte)) {
        case TResultadoCondicion::Cancelado:
            return false;
        case TResultadoCondicion::SaldoAFavor:
            fechas = false; // the balance settles it: no dates to ask
            break;
        case TResultadoCondicion::Seguir:
            break;
        }
    }
    if (fechas && !confirmarFechas(frm, c, condicion))
        return false;
    if (notaCredito || m == TFacturador::TFNPedidoArticulos
        || m == TFacturador::TFNOrdenCompraArticulos)
        return true;
    return confirmarReferencias(frm, c, base);
}

bool confirmar(TEdicionComprobante &frm, TCabecera &c)
{
    c.editar();
    if (frm.EsMovIntStk) {
        if (!confirmarMotivoMovStock(frm, c))
            return false;
        abrirFormulario(frm, c);
        // A cancelled note stops the movement too.
        return ConfirmarNotaComprobante(frm);
    }

    // Stays as constructed when the draft has no lines or the current line names no source
    // voucher; confirmarReferencias reads an IdComprobante of 0 as "no base". Only the line the
    // query stands on is looked at.
    TRComprobante base;
    platform::Query &det = *frm.MyQCompDetTMP();
    if (det.isActive() && !det.isEmpty()) {
        const qint64 idOri = det.fieldByName(QStringLiteral("Id_ComprobanteOri")).asInteger();
        if (idOri != 0)
            CargarComprobante(qint32(idOri), base);
    }
    if (frm.EsCompra)
        return confirmarCompra(frm, c);
    return confirmarVenta(frm, c, base);
}

} // namespace

// Picks the note to propose: the one set for the point of sale and voucher type, or the draft's
// own if that is empty. It leaves the header in edit, so the caller has to post it.
bool ConfirmarNotaComprobante(TEdicionComprobante &frm)
{
    TCabecera c(frm);
    const quint8 tipo = quint8(EnteroCampo(c.fila(), "Tipo"));
    QString nota = GetNotaNumerador(EnteroCampo(c.fila(), "Id_PtoVta"), tipo);
    if (nota.isEmpty())
        nota = TextoCampo(c.fila(), "Nota");
    // For these vouchers the note found above is dropped: the text comes from the export row
    // alone, and is empty when there is no such row.
    if (frm.ESWSFex) {
        platform::Query *exp = frm.Borrador() ? frm.Borrador()->MyQCompTMPExpImp : nullptr;
        nota = exp && exp->isActive() && !exp->isEmpty()
            ? exp->fieldByName(QStringLiteral("OtrosDatosComerciales")).asString()
            : QString();
    }
    // With no prompt to show, the proposed note is stored as it is. A cancelled prompt leaves the
    // Nota column untouched.
    if (frm.MuestraDlgs && FormularioUsaNotaComprobante()
        && !aceptado(DialogosConfirmacion().PedirNotaCuatroLineas(
            QStringLiteral("Nota del Comprobante ") + GetNombreComprobante(tipo).trimmed(), nota)))
        return false;
    c.fijar("Nota", nota);
    return true;
}

// Returns true once the answers are posted. On false, the values still pending in the header are
// dropped, so the user can confirm again from the start.
bool ConfirmarDatosComprobante(TEdicionComprobante &frm)
{
    // An express order has nothing to confirm, and its header is not even opened for editing.
    if (frm.TipoFacturador == TFacturador::TFNPedidoArticulosExpress)
        return true;
    TCabecera c(frm);
    if (!confirmar(frm, c)) {
        c.descartar();
        return false;
    }
    c.grabar();
    return true;
}

// False means the voucher must not go on, and the user has already been told why. Purchases, stock
// movements, rejected-cheque debit notes and types that are neither invoices nor orders or quotes
// pass unchecked.
bool VerificarImporteMinimo(TEdicionComprobante &frm)
{
    if (frm.EsCompra || frm.EsMovIntStk || frm.TipoFacturador == TFacturador::TFNDebChequesRech)
        return true;
    TCabecera c(frm);
    const quint8 tipo = quint8(EnteroCampo(c.fila(), "Tipo"));
    if (!TiposFacturas.contiene(tipo) && !TiposPedidosPresupuestos.contiene(tipo))
        return true;
    QString valor;
    GetValorPermiso(23, false, valor);
    // A permission with no value counts as a limit of 0, which turns the check off below, whereas
    // text that is not a number is refused.
    if (valor.trimmed().isEmpty())
        valor = QStringLiteral("0");
    const std::optional<TImporte> minimo = TImporte::ParseUsuario(valor);
    if (!minimo) {
        // A limit that cannot be read never lets a voucher through.
        MsjError(QStringLiteral("Error al obtener valor de permiso PerLimiteMinAlFacturar"));
        return false;
    }
    // Reaching the limit is enough: with a minimum of 1000, a total of 1000 passes and 999.99 is
    // turned down.
    if (minimo->EsCero() || !(ImporteCampo(c.fila(), "TotalFinal") < *minimo))
        return true;
    MsjInformacion(
        QStringLiteral("No ha superado el importe mínimo de facturación establecido de ( ")
        + TEditImporte::TextoAgrupado(*minimo) + QStringLiteral(" )."));
    return false;
}
