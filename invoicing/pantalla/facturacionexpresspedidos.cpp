/*
 * Chains the dialogs that turn one stored voucher into an invoice, then goes round again until the
 * user backs out. Each pass picks a voucher, confirms it, asks for the point of sale and opens the
 * invoicing screen, which hands back the id of what it stored. A counter kept across passes
 * decides when the numbering reminder comes up.
 */
#include "invoicing/pantalla/facturacionexpresspedidos.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "platform/db/databaseerror.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"
#include "vouchers/puntosdeventa.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr int kAvisoCada = 10;

QString proximaFactura(qint64 idPtoVta, int tipo)
{
    return FormatearNroLegal(
        GetNroPtoVta(idPtoVta), GetProxNroTipoComprobante(int(idPtoVta), tipo));
}

void avisarCorrelatividad()
{
    const qint64 idPtoVta = GetDefaultIdPtoVtaFacturacion();
    if (GetClasePtoVta(idPtoVta) != ClasePtoVtaImprenta)
        return;
    MsjInformacion(
        QStringLiteral("Asegúrese la correlatividad y concordancia \rentre el próximo "
                       "comprobante físico y el próximo número en sistema :\rFactura A : ")
        + proximaFactura(idPtoVta, 12) + QStringLiteral("\r") + QStringLiteral("Factura B : ")
        + proximaFactura(idPtoVta, 13));
}

void alFrente()
{
    // activeWindow() is null while no window of the program has the focus; nothing is raised then.
    if (QWidget *w = QApplication::activeWindow()) {
        w->raise();
        w->activateWindow();
    }
}

} // namespace

void FacturacionExpressPedidos()
{
    int facturados = 0;
    for (;;) {
        TRComprobante comp;
        if (MostrarComprobantes(QStringLiteral("Seleccione un comprobante para Facturar"), false,
                false, 0, SetOfTipoComprobante { 6, 22 },
                SetOfEstadoComprobante { Estados::NoFacturado }, comp)
                != QMessageBox::Ok
            || comp.IdComprobante == 0)
            return;
        if (!MsjConfirmacion(QStringLiteral("Seguro de facturar el ")
                + GetNombreYNroComprobante(comp.IdComprobante) + QStringLiteral(" ?.")))
            return;
        try {
            // After ten passes that reached the screen, the eleventh confirmed voucher brings the
            // reminder first. The count is reset after it, so a database error while reading the
            // numbers leaves the reminder due on the next pass.
            if (facturados >= kAvisoCada) {
                avisarCorrelatividad();
                facturados = 0;
            }
            quint16 idPtoVta = quint16(comp.IdPtoVta);
            // Cancelling here drops only this voucher and returns to the picker, while the two
            // cancels above end the run.
            if (SeleccionarPuntoDeVenta({}, idPtoVta, comp.IdEntidad) != QMessageBox::Ok
                || idPtoVta == 0)
                continue;
            comp.IdPtoVta = idPtoVta;
            qint32 idGenerado = 0;
            AbrirFacturadorConComprobante(comp, false, false, idGenerado);
            alFrente();
            ++facturados;
            // The id is still 0 when the screen closed without storing a voucher, and nothing is
            // announced.
            if (idGenerado != 0)
                MsjInformacion(QStringLiteral("Se ha generado la ")
                    + GetNombreYNroComprobante(idGenerado) + QStringLiteral(" correctamente."));
        } catch (const platform::DatabaseError &) {
            MsjError(QStringLiteral("Se produjo un error durante la operación."));
        }
    }
}
