/*
 * Fills the draft from other vouchers and from rejected cheques when the user presses the window's
 * buttons. Quotes, delivery notes, orders and work orders share traerComprobante, which picks a
 * voucher, then its lines, and copies them; copying a similar voucher and adding a cheque have
 * paths of their own. A successful path ends by recalculating amounts and returning the focus to
 * the grid. ConectarBotonesComprobantes ties it all to the buttons and actions.
 */
#include "invoicing/pantalla/botonescomprobantes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/complementoscomprobante.h"

#include "articles/articulos.h"
#include "articles/pantalla/frmarticuloscodigo.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/renglonarticulo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSet>

TServiciosSeleccionCheques::TServiciosSeleccionCheques()
    : SeleccionarChequeEmpresa([](qint32, bool, const QList<qint64> &) {
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return std::optional<TChequeElegido>();
    })
{ }

TServiciosSeleccionCheques &ServiciosSeleccionCheques()
{
    static TServiciosSeleccionCheques s;
    return s;
}

namespace {

void recalcularYEnfocar(TFrmFacturador &frm)
{
    // Lines first, then totals, so that the totals are computed after the lines have their new
    // amounts.
    RecalcularItems(frm.Edicion(), false);
    CalcularTotalesComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
}

// A pending voucher of the draft's company chosen, its pending lines picked, and it copied as
// the base of the draft. False when anything was cancelled or failed (the draft unchanged).
bool traerComprobante(TFrmFacturador &frm, const QString &titulo, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TRComprobante &comp)
{
    if (!frm.Edicion().InicializoComp)
        return false;
    const qint32 idEmpresa = qint32(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa"));
    // An OK that brings no voucher id is treated as a cancel.
    if (MostrarComprobantes(titulo, false, true, idEmpresa, tipos, estados, comp) != QMessageBox::Ok
        || comp.IdComprobante == 0)
        return false;
    QString ids;
    // Ids receives the chosen lines; an OK with none chosen stops too, so an empty selection never
    // reaches the copy.
    if (SeleccionarRenglonesPendientes(QStringLiteral("Detalle"), comp, true, ids)
            != QMessageBox::Ok
        || ids.isEmpty())
        return false;
    if (!CopiarComprobanteATmp(frm.Edicion(), comp, ids)) {
        MsjError(QStringLiteral("No se pudo copiar el comprobante ")
            + FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante) + QStringLiteral("."));
        return false;
    }
    recalcularYEnfocar(frm);
    return true;
}

bool accionDisponible(const QAction *a)
{
    // The Execute functions can be called without going through their action, so they test its
    // state themselves; a null action counts as unavailable.
    return a && a->isVisible() && a->isEnabled();
}

} // namespace

void cxBtnPresupClick(TFrmFacturador &frm)
{
    TRComprobante comp;
    // The result is not needed here: traerComprobante has already told the user of a failed copy,
    // and nothing else depends on the voucher chosen. The type searched is 95 on a purchase and 22
    // on a sale.
    traerComprobante(frm, QStringLiteral("Presupuestos Pendientes"),
        SetOfByte { frm.Edicion().EsCompra ? 95 : 22 }, SetOfByte { Estados::NoFacturado }, comp);
}

void cxBtnRemitosClick(TFrmFacturador &frm)
{
    const QString nombre = GetNombreComprobante(25);
    TRComprobante comp;
    if (!traerComprobante(frm, nombre + QStringLiteral("s Pendientes"),
            SetOfByte { TipoCmp::Remito }, SetOfByte { Estados::NoFacturado }, comp))
        return;
    // Reached only after a successful copy, so a cancelled choice leaves the label as it was.
    frm.cxLblProxRemito->setText(QStringLiteral("Según ") + nombre + QStringLiteral(" : ")
        + FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante));
    frm.cxLblProxRemito->setVisible(true);
}

void ActPedidosPedidoVentaExecute(TFrmFacturador &frm)
{
    if (!accionDisponible(frm.Edicion().ActPedidosPedidoVenta))
        return;
    TRComprobante comp;
    // Searches type 10 on a purchase and 6 on a sale.
    traerComprobante(frm, QStringLiteral("Pedidos Pendientes"),
        SetOfByte { frm.Edicion().EsCompra ? 10 : 6 }, SetOfByte { Estados::NoFacturado }, comp);
}

void ActOrdenTrabajoExecute(TFrmFacturador &frm)
{
    // Refused on purchases even when the action is available. The search below takes vouchers in
    // state Pendiente, where the other buttons look for NoFacturado.
    if (!accionDisponible(frm.Edicion().ActOrdenTrabajo) || frm.Edicion().EsCompra)
        return;
    TRComprobante comp;
    traerComprobante(frm, QStringLiteral("Ordenes de Trabajo"), SetOfByte { TipoCmp::OrdenTrabajo },
        SetOfByte { Estados::Pendiente }, comp);
}

void cxBtnCopiarCmpClick(TFrmFacturador &frm)
{
    if (!frm.Edicion().InicializoComp)
        return;
    const quint8 tipo = quint8(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Tipo"));
    // Starts from the draft's own type and widens to the whole sales or purchase group when it
    // belongs to one, so a sale can be copied from another type of sale. A type in neither group
    // finds only its own kind.
    SetOfTipoComprobante tipos { tipo };
    if (TiposVentas.contiene(tipo))
        tipos = TiposVentas;
    else if (TiposCompras.contiene(tipo))
        tipos = TiposCompras;
    tipos.incluir(tipo);
    TRComprobante comp;
    if (MostrarComprobantes(QString(), false, true,
            qint32(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa")), tipos,
            SetOfEstadoComprobante(), comp)
            != QMessageBox::Ok
        || comp.IdComprobante == 0)
        return;
    if (!CopiarComprobanteSimilar(frm.Edicion(), comp.IdComprobante)) {
        MsjError(QStringLiteral("No se pudo copiar el comprobante ")
            + FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante) + QStringLiteral("."));
        return;
    }
    // The lines are read again before the pending quantities and the amounts are worked out, so
    // that both see the copied rows.
    frm.Edicion().MyQCompDetTMP()->refresh();
    InicializarPendientesTmp(frm.Edicion());
    recalcularYEnfocar(frm);
}

QList<qint64> ChequesElegidos(TFrmFacturador &frm)
{
    // Runs before the slots are read, so that the list reflects them as this call leaves them.
    LiberarChequesBorrados(frm.Edicion());
    QList<qint64> r;
    // A slot holding 0 is free.
    for (const qint64 id : frm.Edicion().AChequesRech)
        if (id != 0)
            r << id;
    return r;
}

int PrimerChequeLibre(const TFrmFacturador &frm)
{
    // Only looks for a free slot and releases none, so ChequesElegidos has to run first; -1 means
    // that all are taken.
    for (size_t i = 0; i < frm.Edicion().AChequesRech.size(); ++i)
        if (frm.Edicion().AChequesRech[i] == 0)
            return int(i);
    return -1;
}

void cxBtnChequesRechClick(TFrmFacturador &frm)
{
    // Tells the customer's debit note from the purchase one; any other kind of voucher leaves
    // below.
    const bool deCliente = frm.Edicion().TipoFacturador == TFacturador::TFNDebChequesRech;
    if (!frm.Edicion().InicializoComp
        || (!deCliente && frm.Edicion().TipoFacturador != TFacturador::TFNDebCompraChequesRech))
        return;
    const qint32 idEmpresa = qint32(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa"));
    // Without the treasury's cheque picker there is nothing to add: its hook says so before the
    // article of the cheques is asked for nothing.
    TServiciosSeleccionCheques &seleccion = ServiciosSeleccionCheques();
    if (!seleccion.SeleccionarChequeEmpresa.isProvided()) {
        seleccion.SeleccionarChequeEmpresa(idEmpresa, deCliente, ChequesElegidos(frm));
        return;
    }
    // Asked once per edit: the article is kept in IdArtCheque and serves the cheques added later.
    if (frm.Edicion().IdArtCheque == 0) {
        TRArticulo art;
        if (IngresarCodigoArticulo(
                QStringLiteral("Ingrese el código de artículo asignado a cheque"), art)
                != QMessageBox::Ok
            || art.IdArticulo == 0)
            return;
        frm.Edicion().IdArtCheque = qint32(art.IdArticulo);
    }
    // Must precede the search for a slot, because it may release some.
    const QList<qint64> elegidos = ChequesElegidos(frm);
    const int slot = PrimerChequeLibre(frm);
    // Tested before the picker opens, so that nobody chooses a cheque that has no place.
    if (slot < 0) {
        MsjError(QStringLiteral("El comprobante ya tiene %1 cheques: no admite más.")
                     .arg(frm.Edicion().AChequesRech.size()));
        return;
    }
    const std::optional<TChequeElegido> cheque
        = seleccion.SeleccionarChequeEmpresa(idEmpresa, deCliente, elegidos);
    // A cheque already on the voucher is ignored without a message, so each one is charged once.
    if (!cheque || cheque->IdCheque == 0 || elegidos.contains(cheque->IdCheque))
        return;

    // The writes below go to the line that is current in MyQCompDetTMP after this call.
    AgregarRenglonArticulo(frm.Edicion(), frm.Edicion().IdArtCheque);
    platform::Query &d = *frm.Edicion().MyQCompDetTMP();
    if (!d.isEditing())
        d.edit();
    d.fieldByName(QStringLiteral("Inicializo")).setAsBoolean(true);
    // The number and the bank code are cut to 10 characters each and the whole text to 80.
    d.fieldByName(QStringLiteral("Descripcion"))
        .setAsString((QStringLiteral("N.Chq: ") + cheque->NroCheque.left(10)
            + QStringLiteral(" Bco.: ") + cheque->CodigoBanco.left(10) + QStringLiteral(" F.D: ")
            + FechaATexto(true, cheque->FechaDeposito))
                         .left(80));
    d.fieldByName(QStringLiteral("Cantidad")).setAsDecimal(QStringLiteral("1"));
    // A cheque without a currency letter is taken as 'P'.
    d.fieldByName(QStringLiteral("DivisaArticulo"))
        .setAsString(QString(QChar::fromLatin1(cheque->Divisa ? cheque->Divisa : 'P')));
    // The same amount goes to the shown price, the base price and the net cost, so the line's
    // price and cost are equal.
    for (const char *c : { "ImportePantalla", "PrecioBase", "CostoNeto" })
        d.fieldByName(QLatin1String(c)).setAsDecimal(cheque->Importe.toString());
    d.fieldByName(QStringLiteral("AfectaStock")).setAsBoolean(false);
    d.post();
    // The cheque and its line id share one index in two arrays: with slot 2, AChequesRech[2] and
    // AChequesRechRenglon[2] belong together. They are filled only after the post, so a line that
    // could not be posted takes no slot.
    frm.Edicion().AChequesRech[size_t(slot)] = cheque->IdCheque;
    frm.Edicion().AChequesRechRenglon[size_t(slot)]
        = d.fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
    // The line is calculated from the cheque's amount before the totals are.
    CalcularItem(frm.Edicion(),
        frm.Edicion().MyQCompTMP()->fieldByName(QStringLiteral("FConIVAIncluido")).asBoolean(),
        PreciosConIVA(frm.Edicion()), cheque->Importe);
    CalcularTotalesComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
}

void ConectarBotonesComprobantes(TFrmFacturador &frm)
{
    // Call this once per window: a second call would connect everything again and each click would
    // run its handler twice. The window is also the context object of the lambdas, so their
    // connections end with it.
    TFrmFacturador *f = &frm;
    QObject::connect(frm.cxBtnPresup, &QPushButton::clicked, f, [f] { cxBtnPresupClick(*f); });
    QObject::connect(frm.cxBtnRemitos, &QPushButton::clicked, f, [f] { cxBtnRemitosClick(*f); });
    // This button and the next trigger the action instead of the handler, so that whatever else
    // triggers the action takes the same path, and a disabled action does not fire.
    QObject::connect(frm.cxBtnPedidos, &QPushButton::clicked, frm.Edicion().ActPedidosPedidoVenta,
        &QAction::trigger);
    QObject::connect(frm.cxBtnOrdenTrabajo, &QPushButton::clicked, frm.Edicion().ActOrdenTrabajo,
        &QAction::trigger);
    QObject::connect(frm.Edicion().ActPedidosPedidoVenta, &QAction::triggered, f,
        [f] { ActPedidosPedidoVentaExecute(*f); });
    QObject::connect(
        frm.Edicion().ActOrdenTrabajo, &QAction::triggered, f, [f] { ActOrdenTrabajoExecute(*f); });
    QObject::connect(
        frm.cxBtnCopiarCmp, &QPushButton::clicked, f, [f] { cxBtnCopiarCmpClick(*f); });
    QObject::connect(
        frm.cxBtnChequesRech, &QPushButton::clicked, f, [f] { cxBtnChequesRechClick(*f); });
}
