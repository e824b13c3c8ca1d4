#pragma once
// The bottom buttons of the invoicing screen that bring stored vouchers of the draft's company
// into the draft (quotes, delivery notes, orders, work orders, a similar voucher) and the
// rejected cheques of a debit note, one line per cheque.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class TFrmFacturador;

// A cheque as a debit-note line takes it.
struct TChequeElegido
{
    qint64 IdCheque = 0;
    QString NroCheque;
    QString CodigoBanco;
    TDateTime FechaDeposito = 0;
    TImporte Importe;
    char Divisa = 'P';
};

// The treasury's cheque picker, above the invoicing.
struct TServiciosSeleccionCheques
{
    // A cheque of the company not among `excluidos`: received from it (a sales note) or
    // delivered to it (a purchase note); empty when cancelled. Fallback: "Disponible
    // próximamente.", nothing chosen.
    platform::Hook<std::optional<TChequeElegido>(
        qint32 idEmpresa, bool recibidos, const QList<qint64> &excluidos)>
        SeleccionarChequeEmpresa;

    TServiciosSeleccionCheques();
};
TServiciosSeleccionCheques &ServiciosSeleccionCheques();

void cxBtnPresupClick(TFrmFacturador &frm);
void cxBtnRemitosClick(TFrmFacturador &frm);
void ActPedidosPedidoVentaExecute(TFrmFacturador &frm);
void ActOrdenTrabajoExecute(TFrmFacturador &frm);
void cxBtnCopiarCmpClick(TFrmFacturador &frm);
void cxBtnChequesRechClick(TFrmFacturador &frm);

// The cheques of the note's slots, after freeing the slots whose line was deleted from the draft.
QList<qint64> ChequesElegidos(TFrmFacturador &frm);
// The lowest free slot (0-based), or -1 when all 33 are taken.
int PrimerChequeLibre(const TFrmFacturador &frm);

// Connects the buttons and the two actions of the screen to the handlers above.
void ConectarBotonesComprobantes(TFrmFacturador &frm);
