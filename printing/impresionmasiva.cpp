/*
 * Puts a chain of questions to the user, then prints in one run the vouchers that match the
 * answers. The questions are hooks held in one static object, so the dialogs given in its
 * constructor are only the fallbacks; each hook writes its answer over a default kept in a local
 * variable of the run. Ids by type, state and period are fetched first and narrowed to one point
 * of sale by a query. Each remaining voucher is then loaded, its layout opened and the voucher
 * printed, one after the other.
 */
#include "printing/impresionmasiva.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/frmintdlg.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"
#include "vouchers/tiposcomprobantes.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

bool ok(TModalResult r)
{
    return r == QMessageBox::Ok;
}

// The index passed in preselects a printer when it lies within the system's list; otherwise
// QPrinter keeps its default. A cancelled dialog leaves the index untouched.
bool elegirImpresora(quint8 &impresora)
{
    QPrinter printer;
    const QStringList lista = ImpresorasDisponibles();
    if (impresora < lista.size())
        printer.setPrinterName(lista.at(impresora));
    QPrintDialog dlg(&printer);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The result must fit a quint8: indexOf gives -1 for a name outside the list, which becomes 0,
    // and a position of 300 would become 255.
    impresora = quint8(qBound(0, int(lista.indexOf(printer.printerName())), 255));
    return true;
}

} // namespace

TDialogosImpresionMasiva::TDialogosImpresionMasiva()
    : TiposEstados([](SetOfByte &tipos, SetOfByte &estados) {
        return ok(SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, false));
    })
    , Periodo([](TDateTime &desde, TDateTime &hasta) {
        return ok(PedirRangoFechas(QStringLiteral("Seleccione un período"), desde, hasta));
    })
    , PuntoDeVenta([](quint16 &idPtoVta) {
        return ok(SeleccionarPuntoDeVenta({}, idPtoVta, GetIdEntidad()));
    })
    , Copias([](qint32 &copias) { return ok(PedirEntero(QStringLiteral("Copias"), copias)); })
    , Impresora(elegirImpresora)
{ }

TDialogosImpresionMasiva &DialogosImpresionMasiva()
{
    static TDialogosImpresionMasiva p;
    return p;
}

namespace {

// The vouchers of the list at that point of sale, by id.
QList<qint32> comprobantesDelPuntoDeVenta(const QString &ids, quint16 idPtoVta)
{
    // The ids go into the SQL text itself, since one bound parameter cannot stand for a whole IN
    // list. The text must therefore be digit groups joined by single commas: "12,15" passes, while
    // "12, 15", "12," and an empty text give an empty result without a query.
    static const QRegularExpression soloIds(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    QList<qint32> r;
    if (!soloIds.match(ids).hasMatch())
        return r;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1)) AND (Id_PtoVta = :ptovta)").arg(ids),
            QStringLiteral("ORDER BY Id_Comprobante") },
        QStringLiteral("ptovta"), idPtoVta);
    for (q->first(); !q->eof(); q->next())
        r << qint32(q->field(0).asInteger());
    return r;
}

int imprimirLista(const QList<qint32> &ids)
{
    int enviados = 0;
    // A voucher that does not load, or whose layout does not open, is skipped and not counted, and
    // the run goes on with the next one.
    for (const qint32 id : ids) {
        TRComprobante comp;
        if (!CargarComprobante(id, comp))
            continue;
        if (!AbrirFormularioComprobante(EsComprobanteElectronico(id), EsComprobanteDeConcepto(id),
                comp.IdPtoVta, comp.TipoComprobante, 0))
            continue;
        ++enviados;
        QString pdf;
        ImprimirComprobante(comp, GetOrdenImpresionRenglones(), false, pdf);
    }
    return enviados;
}

} // namespace

int ImprimirComprobantesMasivo()
{
    TDialogosImpresionMasiva &p = DialogosImpresionMasiva();
    // These values are what the questions start from: the invoice types, no state, one copy and
    // the month of the server's date, so 15 March proposes 1 to 31 March.
    SetOfByte tipos = TiposFacturas;
    SetOfByte estados;
    quint16 idPtoVta = 0;
    qint32 copias = 1;
    const TDateTime hoy = GetFechaHoraServidor();
    TDateTime desde = PrimerDiaDelMes(hoy);
    TDateTime hasta = UltimoDiaDelMes(hoy);
    quint8 impresora = 0;
    CrearDtModComprobantesImpGral();
    // The first refused answer ends the run without a message, because || stops there and the
    // later questions are not asked.
    if (!p.TiposEstados(tipos, estados) || !p.Periodo(desde, hasta) || !p.PuntoDeVenta(idPtoVta)
        || !p.Copias(copias) || !p.Impresora(impresora))
        return 0;
    if (tipos.vacio()) {
        MsjInformacion(QStringLiteral("No se encontraron Comprobantes;"));
        return 0;
    }
    // One type goes to the search even when the set holds several: its first element. The check
    // for an empty set has to come before, as there would be no element to take.
    SetOfTipoComprobante tipo;
    tipo.incluir(PrimerElementoConjunto(tipos));

    int enviados = 0;
    try {
        // Only this run sees its printer and copies: nothing stored changes.
        TCorridaImpresion corrida(impresora, copias);
        QString ids;
        GetIdsComprobantes(0, tipo, estados, desde, hasta, ids);
        const QList<qint32> lista
            = ids.isEmpty() ? QList<qint32>() : comprobantesDelPuntoDeVenta(ids, idPtoVta);
        if (lista.isEmpty()) {
            MsjInformacion(QStringLiteral("No se encontraron Comprobantes;"));
            return 0;
        }
        enviados = imprimirLista(lista);
    } catch (const std::exception &e) {
        MsjError(
            QStringLiteral("Imposible Imprimir Comprobantes: %1").arg(QString::fromUtf8(e.what())));
    }
    if (enviados > 0)
        MsjInformacion(
            QStringLiteral("( %1 ) Comprobantes enviados a la cola de Impresión.").arg(enviados));
    return enviados;
}
