// The check before a fiscal voucher is printed, the print itself from the invoicing draft, and
// the customer data that precede every Hasar document.

#include "fiscal/borradorfiscal.h"
#include "fiscal/fiscalespendientes.h"
#include "fiscal/kzfiscal.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "vouchers/busquedascomprobantes.h"

#include <QWidget>

using namespace fiscaldetalle;

namespace {

// The voucher printed last: a failed store after a good print must not print it again.
struct TImpreso
{
    // Id of the draft that was printed; 0 when nothing is remembered.
    qint64 idCompTmp = 0;
    QString numero;
    QString caie;
};

// One record for the whole process, created on first use. A good print or a pending row fills it,
// and OlvidarComprobanteFiscalImpreso empties it.
TImpreso &impreso()
{
    static TImpreso i;
    return i;
}

bool en(int valor, std::initializer_list<int> conjunto)
{
    return std::find(conjunto.begin(), conjunto.end(), valor) != conjunto.end();
}

// A column name cannot be a bound parameter, so columna goes into the SQL text and must be a
// literal from the code; the id is bound. A point of sale without a matching row gives an invalid
// QVariant, which the callers turn into zero, false or empty text. Every call runs its own query.
QVariant valorDatoFiscal(qint32 idPtoVta, const char *columna)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT %1 AS Result").arg(QString::fromLatin1(columna)),
                           QStringLiteral("FROM PuntosDeVentasDatosFiscales"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)AND NOT(Estado = 22)"),
                           QStringLiteral("LIMIT 1") },
        QStringLiteral("id"), idPtoVta);
    if (q->isEmpty())
        return {};
    q->first();
    return q->fieldByName(QStringLiteral("Result")).value();
}

// Gives 0 when the entities table is closed, empty or lacks the column. The print passes this
// value to the opening of the document.
int condIvaEntidad()
{
    if (!DtMod || !DtMod->MyTEntidades->isActive() || DtMod->MyTEntidades->isEmpty())
        return 0;
    platform::Field *f = DtMod->MyTEntidades->findField(QStringLiteral("CodCondIVA"));
    return f ? int(f->asInteger()) : 0;
}

// The customer's data must be corrected: a window lets the company be typed again.
void habilitarPanelEmpresa()
{
    // Outside a fiscal step there is no edit to notify, and nothing happens.
    if (TEdicionComprobante *ed = EdicionImpresa())
        emit ed->EmpresaACorregir();
}

// The Hasar customer document type and VAT responsibility of a VAT condition.
std::pair<QChar, QChar> documentoYResponsabilidad(int condIva)
{
    using P = std::pair<QChar, QChar>;
    // Condition 2 gives document type C and responsibility I. Conditions 4 and 8 share
    // responsibility E and differ only in the document type. An unlisted condition, such as 6,
    // gets a blank document type and responsibility C, the one SetDatosCliente fills in with
    // default texts.
    return SegunTabla<int, P>(condIva,
        { { 1, P(u'2', u'C') }, { 2, P(u'C', u'I') }, { 3, P(u' ', u'N') }, { 4, P(u'C', u'E') },
            { 5, P(u' ', u'A') }, { 7, P(u'C', u'M') }, { 8, P(u' ', u'E') },
            { 77, P(u' ', u'M') } },
        P(u' ', u'C'));
}

// The point of sale prints on a TMU220, by its settings (no device is opened).
bool esTMU220(qint32 idPtoVta)
{
    return valorDatoFiscal(idPtoVta, "Marca").toString() == QLatin1String("Epson")
        && valorDatoFiscal(idPtoVta, "Modelo").toInt() == 101;
}

} // namespace

TImporte GetImporteMaxComp(qint32 idPtoVta)
{
    const QVariant v = valorDatoFiscal(idPtoVta, "ImporteMaxComp");
    // A missing row, a NULL and a text that does not parse all give zero, which
    // ValidarComprobanteFiscal takes as no limit.
    return v.isNull() ? TImporte() : TImporte::Parse(v.toString()).value_or(TImporte());
}

bool GetUsaHojasSueltas(qint32 idPtoVta)
{
    // Without a row for the point of sale the invalid QVariant reads as false, so no sheet is
    // asked for.
    return valorDatoFiscal(idPtoVta, "UsaHojasSueltas").toBool();
}

bool ValidarComprobanteFiscal(TEdicionComprobante &ed)
{
    // Must live until the method returns: every header read below goes through the edit it sets.
    // The checks use the draft and the stored settings and send nothing to the printer. Each
    // refusal shows its message and ends the check, so the user meets one problem at a time.
    const TBorradorImpreso borrador(ed);
    const TImporte total = ImporteCab("TotalFinal");
    const int tipo = int(EnteroCab("Tipo"));
    const int condIva = int(EnteroCab("CodCondIVA"));
    const qint32 idPtoVta = qint32(EnteroCab("Id_PtoVta"));
    const QString cuit = TextoCab("CUIT");
    if (total.EsCero()) {
        MsjInformacion(QStringLiteral("El Importe del comprobante no debe ser Cero."));
        return false;
    }
    // The CUIT is validated only when both the condition and the voucher type are listed;
    // condition 1 is left to the document check further down.
    if (en(condIva, { 2, 3, 4, 8, 77 })
        && en(tipo,
            { TipoCmp::FacturaA, TipoCmp::NotaDebitoA, TipoCmp::NotaCreditoA,
                TipoCmp::RemitoCompra })
        && !ValidarCUIT(cuit, false)) {
        MsjInformacion(QStringLiteral("El Nro.CUIT, no es Válido. Corrijalo y Reintente"));
        habilitarPanelEmpresa();
        return false;
    }
    // The TMU220 has no general discount or surcharge step.
    if (esTMU220(idPtoVta)
        && (!TextoCab("PorcDescuento").trimmed().isEmpty()
            || !ImporteCab("PorcRecargo").EsCero())) {
        MsjInformacion(QStringLiteral("La impresora fiscal Epson TM-U220 no admite descuentos ni "
                                      "recargos generales. Quítelos del comprobante y reintente."));
        return false;
    }
    // What follows applies to condition 1 only, the maximum amount and the loose-sheet notice
    // included.
    if (condIva != 1)
        return true;
    // The threshold is inclusive: 1000.00 asks for the customer's data and 999.99 does not.
    if (en(tipo, { TipoCmp::FacturaB, TipoCmp::NotaDebitoB, TipoCmp::NotaCreditoB })
        && total >= TImporte(1000)) {
        // The CUIT column also carries the DNI or passport. Characters are counted, not digits, so
        // a passport with letters is accepted from seven characters on.
        if (cuit.trimmed().size() < 7) {
            MsjInformacion(QStringLiteral(
                "No se ha detallado el DNI/Pasaporte del Cliente. Corrijalo y Reintente"));
            habilitarPanelEmpresa();
            return false;
        }
        if (TextoCab("EmpresaNombre").trimmed().isEmpty()
            || TextoCab("DIRECCION").trimmed().isEmpty()) {
            MsjInformacion(QStringLiteral(
                "No se ha detallado el Nombre o Domicilio del Cliente. Corrijalo y Reintente"));
            habilitarPanelEmpresa();
            return false;
        }
    }
    const TImporte maximo = GetImporteMaxComp(idPtoVta);
    // A total equal to the limit passes; only a larger one is refused. The amount compared is
    // TotalPantalla, not the TotalFinal tested for zero above.
    if (!maximo.EsCero() && maximo < ImporteCab("TotalPantalla")) {
        // The printer would refuse it half-way: it is refused here.
        MsjError(QStringLiteral("El Comprobante supera el Límite Máximo establecido para el "
                                "Controlador Fiscal. Deberá Cancelarlo."));
        return false;
    }
    // A reminder that does not change the result, shown last so that nobody loads a sheet for a
    // voucher that is then refused.
    if (GetUsaHojasSueltas(idPtoVta))
        MsjInformacion(QStringLiteral(
            "ATENCION !!!! Coloque una Hoja en el Controlador Fiscal para Continuar."));
    return true;
}

bool SetDatosCliente()
{
    TKzFisc *d = KzFisc();
    if (!d)
        return false;
    if (d->ImpModelo == 100) {
        MsjInformacion(
            QStringLiteral("SetDatosCliente No se Usa en Epson... directo AbrirCompFiscal"));
        return false;
    }
    if (!d->EsHasar())
        return false;
    const auto [tipoDoc, resp] = documentoYResponsabilidad(int(EnteroCab("CodCondIVA")));
    const QString nombre = TextoCab("EmpresaNombre");
    const QString direccion = TextoCab("DIRECCION");
    const QString documento = SoloNumeros(TextoCab("CUIT"));
    // The two codes are logged as character numbers, so a blank document type shows as 32 and does
    // not vanish among the spaces.
    LogFiscalEnvio(QStringLiteral("DatosCliente ") + nombre + QLatin1Char(' ') + documento
        + QLatin1Char(' ') + QString::number(tipoDoc.unicode()) + QLatin1Char(' ')
        + QString::number(resp.unicode()) + QLatin1Char(' ') + direccion);
    if (EnteroCab("Id_Vendedor") != 0)
        d->HasarOcx->SetEncabezado(4, QStringLiteral("Vendedor : ") + TextoCab("CodigoVendedor"));
    // Responsibility C may come without name or address, and fixed texts take their place. For the
    // others the draft's values go as they are, even when empty.
    if (resp == QLatin1Char('C'))
        d->HasarOcx->DatosCliente(nombre.isEmpty() ? QStringLiteral("Consumidor Final") : nombre,
            documento, tipoDoc, resp, direccion.isEmpty() ? QStringLiteral("-") : direccion);
    else
        d->HasarOcx->DatosCliente(nombre, documento, tipoDoc, resp, direccion);
    d->RespuestaAlLog(QString());
    const bool error = d->HuboError(false);
    MostrarEstadoControlador();
    return error;
}

// Prepares a Hasar printer for a new document and must run before the opening. Other printers need
// none of this and get true at once, provided there is a driver and an edit in course.
bool InicCompFisc()
{
    TKzFisc *d = KzFisc();
    if (!d || !EdicionImpresa())
        return false;
    if (!d->EsHasar())
        return true;
    LogFiscalEnvio(QStringLiteral("InicCompFisc."));
    // The error state is asked first, so the date is not requested from a printer that already
    // reports an error.
    if (d->HuboError(true) || !d->VerificarFecha())
        return false;
    // Clears a document left open by an earlier attempt; the two tests after it make sure that
    // none remains before a new one is started.
    d->CancelarComprobanteFiscal();
    if (d->DocumentoFiscalAbierto(true) || d->DocumentoFiscalNoHomoAbierto(true))
        return false;
    // Success is judged by the printer's error state on the next line, not by what this call
    // returns.
    SetDatosCliente();
    const bool ok = !d->HuboError(true);
    LogFiscalEnvio(QStringLiteral("Fin InicCompFisc."));
    return ok;
}

namespace {

// Fin means that no cancellation is needed, not that the voucher was printed: resultado tells
// that. Fallo makes the caller cancel the document.
enum class TPaso { Fin, Fallo };

// Steps 3 to 6 of the print: the opening, the duplicate check, the lines, the totals and the
// closing. Fallo sends to the cancellation.
TPaso imprimirDocumento(TKzFisc &d, bool &resultado)
{
    const int tipo = int(EnteroCab("Tipo"));
    const qint32 idPtoVta = qint32(EnteroCab("Id_PtoVta"));
    const quint8 condEmisor = quint8(condIvaEntidad());
    // The printer family and the voucher type choose how the document is opened. A failed opening
    // returns Fin with resultado still false, so the caller reports failure without sending a
    // cancellation.
    if (d.EsHasar()
        && en(tipo,
            { TipoCmp::FacturaA, TipoCmp::FacturaB, TipoCmp::NotaDebitoA, TipoCmp::NotaDebitoB })) {
        if (!InicCompFisc() || !d.AbrirDocumentoFiscal(condEmisor))
            return TPaso::Fin;
    } else if (d.EsHasar()
        && en(tipo, { TipoCmp::NotaCreditoA, TipoCmp::NotaCreditoB, TipoCmp::RemitoCompra })) {
        if (!InicCompFisc() || !d.AbrirDocumentoNoFiscalHomologado(condEmisor))
            return TPaso::Fin;
    } else if (!d.EsHasar()
        && en(tipo,
            { TipoCmp::Ticket, TipoCmp::FacturaA, TipoCmp::FacturaB, TipoCmp::NotaDebitoA,
                TipoCmp::NotaDebitoB, TipoCmp::NotaCreditoA, TipoCmp::NotaCreditoB })) {
        // InicCompFisc does nothing on a printer that is not Hasar, so its answer is not tested
        // here.
        InicCompFisc();
        if (!d.AbrirDocumentoFiscal(condEmisor))
            return TPaso::Fin;
    }
    // This runs with the document already open, so a number that exists must leave through Fallo
    // to have it cancelled.
    if (ExisteComprobanteXNro(idPtoVta, quint8(tipo), TextoCab("Numero"), true))
        return TPaso::Fallo;
    if (en(tipo,
            { TipoCmp::Ticket, TipoCmp::FacturaA, TipoCmp::FacturaB, TipoCmp::NotaDebitoA,
                TipoCmp::NotaDebitoB, TipoCmp::NotaCreditoA, TipoCmp::NotaCreditoB,
                TipoCmp::RemitoCompra })
        && !d.VentaItems())
        return TPaso::Fallo;
    if (en(tipo,
            { TipoCmp::Ticket, TipoCmp::FacturaA, TipoCmp::FacturaB, TipoCmp::NotaDebitoA,
                TipoCmp::NotaDebitoB, TipoCmp::NotaCreditoA, TipoCmp::NotaCreditoB })) {
        // The percentage is text and only a blank one skips the step: "0" still calls it.
        const QString porcDescuento = TextoCab("PorcDescuento").trimmed();
        const TImporte descuento = ImporteCab("ImporteDescuentoSinIVA");
        if (!porcDescuento.isEmpty()
            && !ImprimirDescRecGeneral(porcDescuento, TImporte(), descuento))
            return TPaso::Fallo;
        if (!ImprimirPercepciones() || !ImprimirSubTotal())
            return TPaso::Fallo;
        // A surcharge of 10 with a discount of 50 passes the text of 10, then -10 and -50. Abs
        // comes before the minus, so both amounts are negative whatever sign the draft holds. The
        // discount step above passes its amount with the draft's own sign.
        const TImporte recargo = ImporteCab("PorcRecargo");
        if (!recargo.EsCero()
            && !ImprimirDescRecGeneral(recargo.toString(), -recargo.Abs(), -descuento.Abs()))
            return TPaso::Fallo;
        if (!ImprimirPagoFiscal())
            return TPaso::Fallo;
    }
    // The voucher type alone picks the closing method, whatever the printer. A type in neither
    // list reaches the end without a closing command.
    if (en(tipo,
            { TipoCmp::Ticket, TipoCmp::FacturaA, TipoCmp::FacturaB, TipoCmp::NotaDebitoA,
                TipoCmp::NotaDebitoB })
        && !d.CerrarDocumentoFiscal())
        return TPaso::Fallo;
    if (en(tipo, { TipoCmp::NotaCreditoA, TipoCmp::NotaCreditoB, TipoCmp::RemitoCompra })
        && !d.CerrarDocumentoNoFiscalHomologado())
        return TPaso::Fallo;
    // Set only after the closing went well; every earlier exit leaves the caller's false in place.
    resultado = true;
    return TPaso::Fin;
}

} // namespace

// True means that the voucher is on paper, printed now or in an earlier attempt. A good print is
// remembered by draft id, so repeating the call after a failed store restores the number and CAIE
// without using the printer again.
bool ImprimirComprobanteFiscal(TEdicionComprobante &ed)
{
    if (!ed.EsFiscal)
        return false;
    const TBorradorImpreso borrador(ed);
    // A draft with id 0 cannot be told from another one, so both reprint checks below skip it.
    const qint64 idTmp = ed.IdCompTmp();
    // The driver's memory is gone after a restart; the row written after the print is not.
    if (idTmp != 0 && impreso().idCompTmp != idTmp)
        if (const auto p = FiscalPendienteDeBorrador(
                idTmp, qint32(EnteroCab("Id_PtoVta")), quint8(EnteroCab("Tipo"))))
            impreso() = { idTmp, p->Numero, p->CAIE };
    if (idTmp != 0 && impreso().idCompTmp == idTmp) {
        // Already printed; only its store failed. The draft takes the printer's number again.
        if (TextoCab("Numero") != impreso().numero)
            FijarTextoCab("Numero", impreso().numero);
        // Each column is written only when it differs, which avoids a needless edit and post of
        // the header.
        if (TextoCab("CAIE") != impreso().caie)
            FijarTextoCab("CAIE", impreso().caie);
        LogFiscal(QStringLiteral("Comprobante ya impreso, Nro ") + impreso().numero
            + QStringLiteral(": no se imprime otra vez."));
        return true;
    }
    bool resultado = false;
    if (InicializarImpFiscal(qint32(EnteroCab("Id_PtoVta")))) {
        TKzFisc &d = *KzFisc();
        // Starts as Fallo because an exception leaves paso unassigned: a database error in the
        // middle of the lines must still lead to the cancellation below.
        TPaso paso = TPaso::Fallo;
        try {
            paso = imprimirDocumento(d, resultado);
        } catch (const platform::DatabaseError &e) {
            MsjError(e.message());
            resultado = false;
        } catch (const EKzError &e) {
            MsjError(e.mensaje());
            resultado = false;
        }
        if (paso == TPaso::Fallo) {
            resultado = false;
            if (!d.CancelarComprobanteFiscal())
                MsjError(QStringLiteral("No se pudo Cancelar el Comprobante"));
        }
        if (resultado) {
            // Kept in memory before RegistrarFiscalImpreso runs, so a retry in the same session
            // finds the print even if that call fails. Number and CAIE are read again from the
            // draft, as they stand after the print.
            impreso() = { idTmp, TextoCab("Numero"), TextoCab("CAIE") };
            RegistrarFiscalImpreso();
        }
    }
    // Also runs when InicializarImpFiscal failed. The two early returns above skip it, since they
    // leave before the printer is started.
    FinalizarImpFiscal();
    return resultado;
}

QString NumeroComprobanteFiscalImpreso(const TEdicionComprobante &ed)
{
    // The memory holds one print only, so the number of an earlier draft is no longer available
    // once another has been printed.
    return impreso().idCompTmp == ed.IdCompTmp() ? impreso().numero : QString();
}

void OlvidarComprobanteFiscalImpreso()
{
    // Empties the memory only. If a pending row still exists for the draft, the next print finds
    // it and does not print again.
    impreso() = {};
}
