// The steps of a fiscal document on each printer model: opening, lines, discount and surcharge,
// perceptions, subtotal, payment, closing and cancellation, read from the invoicing draft.

#include "fiscal/borradorfiscal.h"
#include "fiscal/kzfiscal.h"

#include "foundation/mensajes.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QList>

using namespace fiscaldetalle;

namespace {

// Joins the fields of the raw commands that go to a Hasar printer through Enviar.
const QChar kFS(SeparadorCampos);
// Sent to the LX300 in argument positions for which the draft supplies no data; the arguments are
// positional, so the place cannot be dropped.
const QChar kDel(0x7F);

// Document kind and letter of the LX300 for a voucher type.
QString claseEpson(int tipo)
{
    using namespace TipoCmp;
    // A type outside the table gives an empty text. RemitoCompra has a kind here but no letter in
    // letraEpson, so its letter argument is empty.
    return TextoSegunTabla(tipo,
        { { FacturaA, "F" }, { FacturaB, "F" }, { NotaDebitoA, "D" }, { NotaDebitoB, "D" },
            { NotaCreditoA, "N" }, { NotaCreditoB, "N" }, { RemitoCompra, "E" } },
        "");
}

QString letraEpson(int tipo)
{
    using namespace TipoCmp;
    return TextoSegunTabla(tipo,
        { { FacturaA, "A" }, { NotaDebitoA, "A" }, { NotaCreditoA, "A" }, { FacturaB, "B" },
            { NotaDebitoB, "B" }, { NotaCreditoB, "B" } },
        "");
}

QString caracter(QChar c)
{
    // A null QChar turned straight into a QString would give one character of code 0, not an empty
    // text, and that character would reach the printer as data.
    return c.isNull() ? QString() : QString(c);
}

// An amount in hundredths as plain digits (the LX300's amounts).
QString centesimos(const TImporte &monto)
{
    // Rounding comes before the scaling: 12.345 becomes 12.35 and then "1235". The sign is lost,
    // so -12.35 gives the same digits and the caller must tell the direction in another argument.
    return QString::number(monto.Abs()
                               .Redondear(2, TModoRedondeo::MitadAlejandoseDeCero)
                               .Por(TImporte(100), TModoRedondeo::MitadAlejandoseDeCero)
                               .AEntero(TModoRedondeo::MitadAlejandoseDeCero));
}

TSelectorReferenciaFiscal &selector()
{
    // Created on first use, so it exists no matter how early another module sets or reads it.
    // Empty means that the voucher list is used.
    static TSelectorReferenciaFiscal s;
    return s;
}

// The voucher picker over the selectable voucher states without 3.
bool elegirEnLista(const QList<quint8> &tipos, qint32 idEmpresa, TRComprobante &comp)
{
    SetOfTipoComprobante conjunto;
    for (quint8 t : tipos)
        conjunto.incluir(t);
    SetOfEstadoComprobante estados;
    for (int e = 0; e <= 14; ++e)
        estados.incluir(e);
    for (int e : { 20, 21, 22, 98 })
        estados.incluir(e);
    for (int e = 30; e <= 43; ++e)
        estados.incluir(e);
    // Has to follow the loops, because 3 lies within the 0 to 14 range added above.
    estados.excluir(3);
    // A company id of 0 switches the company filter off and shows the vouchers of any company.
    // Closing the list with anything but Ok counts as nothing picked.
    return MostrarComprobantes(QStringLiteral("Seleccione un comprobante de referencia"), false,
               idEmpresa != 0, idEmpresa, conjunto, estados, comp)
        == QMessageBox::Ok;
}

// Offers vouchers of a single type for the draft's company, through the replacement selector if
// one is set and through the list otherwise.
bool elegirReferencia(quint8 tipo, TRComprobante &comp)
{
    const qint32 idEmpresa = qint32(EnteroCab("Id_Empresa"));
    return selector() ? selector()({ tipo }, idEmpresa, comp)
                      : elegirEnLista({ tipo }, idEmpresa, comp);
}

} // namespace

TSelectorReferenciaFiscal FijarSelectorReferenciaFiscal(TSelectorReferenciaFiscal nuevo)
{
    // The old selector is handed back so that a test can restore it afterwards; passing an empty
    // one brings the voucher list back.
    TSelectorReferenciaFiscal anterior = std::move(selector());
    selector() = std::move(nuevo);
    return anterior;
}

// The same voucher has different letters in the two model families: FacturaA is "0" on models with
// names and "A" on the rest, NotaDebitoA is "D" against "2". Other types give an empty text, so a
// caller that takes the first character must check the type beforehand.
QString TKzFisc::CodigoAperturaHasar(int tipo) const
{
    const bool nombres = ModeloHasarConNombres(ImpModelo);
    switch (tipo) {
    case TipoCmp::FacturaA:
        return nombres ? QStringLiteral("0") : QStringLiteral("A");
    case TipoCmp::FacturaB:
        return nombres ? QStringLiteral("1") : QStringLiteral("B");
    case TipoCmp::NotaDebitoA:
        return nombres ? QStringLiteral("D") : QStringLiteral("2");
    case TipoCmp::NotaDebitoB:
        return nombres ? QStringLiteral("E") : QStringLiteral("3");
    default:
        return {};
    }
}

// Sends one TMU220 command: the fields are added in list order, the command goes out, and the wait
// lets it complete before the caller reads an answer such as the voucher number. The result is the
// one of the sending, kept from before the wait.
bool TKzFisc::epsonComando(const QList<QString> &campos)
{
    for (const QString &c : campos)
        EpsonFPHostControl1->AddDataField(c);
    const bool ok = EpsonFPHostControl1->SendCommand();
    FPEpsonDelay();
    return ok;
}

bool TKzFisc::AbrirDocumentoFiscal(quint8 condIvaEmisor)
{
    const int tipo = int(EnteroCab("Tipo"));
    if (EsHasar()) {
        // Only these four types have an opening letter; with any other, the at(0) further down
        // would read from an empty text.
        if (tipo != TipoCmp::FacturaA && tipo != TipoCmp::FacturaB && tipo != TipoCmp::NotaDebitoA
            && tipo != TipoCmp::NotaDebitoB)
            return false;
        // A document left open would block the new one, so it is cancelled first. The state is
        // asked again because CancelarComprobanteFiscal only tells whether the printer answered,
        // not whether the document is gone.
        if (DocumentoFiscalAbierto(false)) {
            CancelarComprobanteFiscal();
            if (DocumentoFiscalAbierto(false))
                return false;
        }
        LogFiscalEnvio(QStringLiteral("AbrirComprobanteFiscal,") + QString::number(tipo));
        HasarOcx->AbrirComprobanteFiscal(CodigoAperturaHasar(tipo).at(0));
        RespuestaAlLog(QStringLiteral("OpnDocF "));
        if (HuboError(true))
            return false;
        // Taken before the CAI request below, which brings an answer of its own.
        const QString numero = NumeroSinCeros(HasarOcx->Respuesta(3));
        FijarTextoCab("Numero", numero);
        if (numero.isEmpty()) {
            MsjError(QStringLiteral("Datos no inválidos en campo. Operación Cancelada."));
            return false;
        }
        QString cai;
        // The request is made for A vouchers on three models, but its sixth field is used only on
        // 13 and 19; on 35 the code stays empty. If the request fails, the document just opened is
        // cancelled so that it does not stay open.
        if ((tipo == TipoCmp::FacturaA || tipo == TipoCmp::NotaDebitoA)
            && (ImpModelo == 13 || ImpModelo == 19 || ImpModelo == 35)) {
            LogFiscalEnvio(QStringLiteral("ObtenerCAIUltimoDocumentoA"));
            HasarOcx->ObtenerCAIUltimoDocumentoA();
            RespuestaAlLog(QStringLiteral("ObtCai "));
            if (HuboError(true)) {
                CancelarComprobanteFiscal();
                return false;
            }
            if (ImpModelo == 13 || ImpModelo == 19)
                cai = HasarOcx->Respuesta(6);
        }
        // Written even when empty, so that a reused draft does not keep the code of an earlier
        // voucher.
        FijarTextoCab("CAIE", cai);
        return true;
    }
    if (ImpModelo == 100) {
        const quint8 condCliente = quint8(EnteroCab("CodCondIVA"));
        // The order of the arguments is the meaning they have for the control, so empty and filler
        // entries must keep their place. Names and addresses are cut to 60 characters, town and
        // province to 40. No number is taken here: this model gives it when the document is
        // closed.
        const QStringList args { claseEpson(tipo), QStringLiteral("C"), letraEpson(tipo),
            QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("10"),
            caracter(CondIvaImpFiscal(condIvaEmisor, quint8(ImpModelo), QChar())),
            caracter(CondIvaImpFiscal(condCliente, quint8(ImpModelo), QChar())),
            TextoCab("EmpresaNombre").left(60), QString(kDel), QString(kDel), QString(),
            QStringLiteral("N"), TextoCab("DIRECCION").left(60), TextoCab("Localidad").left(40),
            TextoCab("PROVINCIA").left(40), QString(kDel), QString(kDel), QStringLiteral("G") };
        const bool ok = EpsonOcx->Invocar(EpsonDisp::AbrirComprobante, args);
        RespuestaAlLog(QStringLiteral("OpnDocF "));
        if (!ok) {
            MsjError(QStringLiteral("Error al abrir ComprobanteFiscal"));
            DebugRespuesta(true);
            return false;
        }
        return true;
    }
    if (ImpModelo == 101) {
        // Unlike the other models, this one has its port opened as part of the document. The
        // command is two fixed fields with nothing from the draft, and the number is read at the
        // closing.
        EpsonFPHostControl1->Purge();
        EpsonFPHostControl1->OpenPort();
        EpsonFPHostControl1->Purge();
        return epsonComando({ DosBytes(0x0A, 0x01), DosBytes(0, 0) });
    }
    return false;
}

bool TKzFisc::AbrirDocumentoNoFiscalHomologado(quint8 /*condIvaEmisor*/)
{
    const int tipo = int(EnteroCab("Tipo"));
    // Credit notes and RemitoCompra on a Hasar are the only documents of this kind; the rest is
    // refused before anything is sent.
    if (!EsHasar()
        || (tipo != TipoCmp::NotaCreditoA && tipo != TipoCmp::NotaCreditoB
            && tipo != TipoCmp::RemitoCompra))
        return false;
    // An open document is reported here and left as it is, whereas AbrirDocumentoFiscal tries to
    // cancel it.
    if (DocumentoFiscalNoHomoAbierto(false)) {
        MsjError(QStringLiteral("Hay un documento abierto"));
        return false;
    }
    const bool nombres = ModeloHasarConNombres(ImpModelo);
    // Sets the reference line of a credit note and has to run before AbrirDNFH. Picking no voucher
    // does not stop the note: the line then reads "Devolución".
    auto referencia = [&](quint8 tipoRef) {
        TRComprobante comp;
        const QString linea = elegirReferencia(tipoRef, comp)
            ? GetNombreAbrevComprobante(comp.TipoComprobante) + QLatin1Char(' ')
                + comp.NroComprobante
            : QStringLiteral("Devolución");
        HasarOcx->SetDocumentoDeReferencia(1, linea);
        DebugRespuesta(true);
    };
    if (tipo == TipoCmp::NotaCreditoA) {
        if (nombres) {
            referencia(12);
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Nota_Credito_A)"));
            HasarOcx->AbrirDNFH(QLatin1Char('R'));
        } else {
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Nota_Credito_A)"));
            HasarOcx->AbrirDNFH(QLatin1Char('4'));
        }
    } else if (tipo == TipoCmp::NotaCreditoB) {
        if (nombres) {
            referencia(13);
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Nota_Credito_B)"));
            HasarOcx->AbrirDNFH(QLatin1Char('S'));
        } else {
            LogFiscalEnvio(QStringLiteral("Abrir DNFH Enviar,S,T"));
            // A raw command: code 0x80, the document letter and "T", divided by the field
            // separator. On models without names, credit note B and the remito are opened this
            // way, while credit note A uses AbrirDNFH with "4".
            HasarOcx->Enviar(
                QString(QChar(0x80)) + kFS + QLatin1Char('S') + kFS + QLatin1Char('T'));
        }
    } else {
        if (nombres) {
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Remito)"));
            HasarOcx->AbrirDNFH(QLatin1Char('r'));
        } else {
            LogFiscalEnvio(QStringLiteral("Abrir DNFH Enviar,r,T"));
            HasarOcx->Enviar(
                QString(QChar(0x80)) + kFS + QLatin1Char('r') + kFS + QLatin1Char('T'));
        }
    }
    DebugRespuesta(true);
    // Read straight after the opening command, so that the number is from its answer whatever the
    // state checks below do to it.
    const QString numero = NumeroSinCeros(HasarOcx->Respuesta(3));
    // Whether the opening worked is judged by the printer's state, for all the branches above
    // alike. The draft gets the number only when the document is open and no error is reported.
    if (DocumentoFiscalNoHomoAbierto(false)) {
        RespuestaAlLog(QStringLiteral("OpnDocN "));
        MostrarEstadoControlador();
        if (HuboError(false))
            return false;
        FijarTextoCab("Numero", numero);
        return !HuboError(false);
    }
    MsjError(QStringLiteral("No Hay un documento DNFH abierto. Cancela"));
    return false;
}

bool TKzFisc::VentaItems()
{
    platform::Query *det = Renglones();
    if (!det)
        return false;
    const int tipo = int(EnteroCab("Tipo"));
    // An exception raised while reading the lines or talking to the printer ends as a plain false,
    // without a box, so callers need only the result.
    try {
        if (EsHasar()) {
            // Either kind of document will do, because credit notes and remitos send their lines
            // through this same routine.
            if (!DocumentoFiscalAbierto(false) && !DocumentoFiscalNoHomoAbierto(false)) {
                MsjInformacion(QStringLiteral("No hay un Documneto Abierto"));
                LogFiscalRespuesta(QStringLiteral("Ya hay un Doc Abierto "));
                return false;
            }
            for (det->first(); !det->eof(); det->next()) {
                const QString descripcion = Texto(det, "Descripcion");
                const TImporte cantidad = Importe(det, "Cantidad");
                const TImporte monto = Importe(det, "TotalSinImpuestoIncluidoFinal");
                const TImporte iva = Importe(det, "PorcAlicuotaIVA");
                const TImporte internos = Importe(det, "ImporteImpInternoFijoBase");
                if (tipo == TipoCmp::RemitoCompra) {
                    LogFiscalEnvio(QStringLiteral("ItemEnRemito usando VtaItem"));
                    // The limit belongs to model 8 only and 999 itself still passes. The check is
                    // made line by line, so earlier lines may already be printed when a later one
                    // is refused, and the document is still open then.
                    if (ImpModelo == 8 && cantidad > TImporte(999)) {
                        LogFiscalEnvio(QStringLiteral("ItemEnRemito Cantidad no soportada,")
                            + cantidad.toString());
                        MsjError(QStringLiteral("La Cantidad No puede ser superior a 999 unidades "
                                                "con 4 digitos de decimales"));
                        return false;
                    }
                    // Model 35 has its own remito line, with description and quantity alone; the
                    // other models print it as a sales line with price and taxes.
                    if (ImpModelo == 35)
                        HasarOcx->ImprimirItemEnRemito(descripcion, cantidad);
                    else
                        HasarOcx->ImprimirItem(descripcion, cantidad, monto, iva, internos);
                    RespuestaAlLog(QStringLiteral("ItemRem "));
                } else {
                    // Models with names get the article code in front and the full description, as
                    // in "(A12)Tornillo"; the rest get the first 20 characters of the description
                    // without the code.
                    const QString texto = ModeloHasarConNombres(ImpModelo) ? QLatin1Char('(')
                            + Texto(det, "CodigoArticulo") + QLatin1Char(')') + descripcion
                                                                           : descripcion.left(20);
                    LogFiscalEnvio(QStringLiteral("ImprimirItem,,") + texto + QLatin1Char(',')
                        + cantidad.toString() + QLatin1Char(',')
                        + Importe(det, "TotalSinImpuestoIncluido").toString() + QLatin1Char(',')
                        + iva.toString() + QLatin1Char(',') + iva.toString() + QLatin1Char(',')
                        + internos.toString());
                    HasarOcx->ImprimirItem(texto, cantidad, monto, iva, internos);
                    RespuestaAlLog(QStringLiteral("VtaItem "));
                }
                // Checked after each line so that nothing more is sent once one is rejected. No
                // box is shown here; the check after the loop does show one.
                if (HuboError(false))
                    return false;
            }
            return !HuboError(true);
        }
        if (ImpModelo == 100) {
            for (det->first(); !det->eof(); det->next()) {
                // Takes the price from TotalImpuestoIncluido, where the Hasar branch takes
                // TotalSinImpuestoIncluidoFinal. The first line that fails ends the sale, after a
                // box and the detailed answer.
                const QStringList args { Texto(det, "Descripcion").left(20),
                    DigitosRellenos(Importe(det, "Cantidad"), 3, 8),
                    DigitosRellenos(Importe(det, "TotalImpuestoIncluido"), 2, 11),
                    DigitosRellenos(Importe(det, "PorcAlicuotaIVA"), 2, 0), QStringLiteral("M"),
                    QStringLiteral("00000"), QStringLiteral("00000000"), QString(kDel),
                    QString(kDel), QString(kDel), QStringLiteral("0000"),
                    QStringLiteral("000000000000000") };
                if (!EpsonOcx->Invocar(EpsonDisp::Item, args)) {
                    MsjError(QStringLiteral("Error Venta Item"));
                    DebugRespuesta(true);
                    return false;
                }
            }
            return true;
        }
        if (ImpModelo == 101) {
            for (det->first(); !det->eof(); det->next()) {
                // The quantity and price are formatted with other figures than for the LX300 (4
                // and 8, 4 and 11, against 3 and 8, 2 and 11), so the two lists cannot be merged.
                const bool ok = epsonComando({ DosBytes(0x0A, 0x02), DosBytes(0, 0), QString(),
                    QString(), QString(), QString(), Texto(det, "Descripcion").left(20),
                    DigitosRellenos(Importe(det, "Cantidad"), 4, 8),
                    DigitosRellenos(Importe(det, "TotalImpuestoIncluido"), 4, 11),
                    DigitosRellenos(Importe(det, "PorcAlicuotaIVA"), 2, 0), QString(), QString() });
                if (!ok) {
                    MsjError(QStringLiteral("Error Venta Item"));
                    return false;
                }
                // Runs after each accepted line, before the next one adds its fields.
                EpsonFPHostControl1->Purge();
            }
            return true;
        }
    } catch (const std::exception &) {
        return false;
    }
    return false;
}

// Prints the voucher's general discount or surcharge. On a Hasar the sign of the amount decides:
// above zero is a discount, below zero a surcharge. An empty percentage text means there is
// neither, which counts as success with nothing sent.
bool ImprimirDescRecGeneral(const QString &porcentaje, const TImporte &tasa, const TImporte &monto)
{
    TKzFisc *d = KzFisc();
    if (!d)
        return false;
    if (porcentaje.isEmpty())
        return true;
    if (d->EsHasar()) {
        if (monto > TImporte()) {
            LogFiscalEnvio(QStringLiteral("DescGral,Descuento ") + tasa.toString()
                + QStringLiteral(" %,") + tasa.toString() + QStringLiteral(",True"));
            d->HasarOcx->DescuentoGeneral(QStringLiteral("Descuento %") + porcentaje, monto, true);
        } else if (monto < TImporte()) {
            // The amount loses its sign and the final false marks the surcharge: a rate of -5 with
            // an amount of -15 prints "Recargo 5 %" for 15.
            LogFiscalEnvio(QStringLiteral("DescGral,Recargo ") + tasa.toString()
                + QStringLiteral("%,") + tasa.toString() + QStringLiteral(",False"));
            // The surcharge's amount, not its rate, goes to the printer.
            d->HasarOcx->DescuentoGeneral(
                QStringLiteral("Recargo ") + tasa.Abs().toString() + QStringLiteral(" %"),
                monto.Abs(), false);
        }
        d->RespuestaAlLog(QStringLiteral("Desc/Reca "));
        return !d->HuboError(true);
    }
    if (d->ImpModelo == 100) {
        // The kind follows the rate, or the amount's sign when no rate is given (a discount).
        const int signo = tasa.Signo() != 0 ? tasa.Signo() : monto.Signo();
        QString descripcion;
        QString clase;
        if (signo > 0) {
            descripcion
                = (QStringLiteral("Descuento %") + (tasa.EsCero() ? porcentaje : tasa.toString()))
                      .left(40);
            clase = QStringLiteral("D");
        } else if (signo < 0) {
            descripcion = (QStringLiteral("Recargo %") + tasa.Abs().toString()).left(40);
            clase = QStringLiteral("R");
        }
        // The LX300 uses one operation for adjustments, payments and cancellation, told apart by
        // the last argument: D, R, T or C. As centesimos drops the sign, that letter alone tells a
        // discount from a surcharge.
        const bool ok
            = d->EpsonOcx->Invocar(EpsonDisp::Pago, { descripcion, centesimos(monto), clase });
        d->RespuestaAlLog(QStringLiteral("Desc/Reca "));
        if (!ok) {
            MsjError(QStringLiteral("Error al Realizar Desc/Rec General."));
            d->DebugRespuesta(true);
            return false;
        }
        return true;
    }
    // The TMU220 takes no general discount or surcharge (ValidarComprobanteFiscal refuses it).
    return false;
}

bool ImprimirPercepciones()
{
    TKzFisc *d = KzFisc();
    if (!d)
        return false;
    // Comes before the model check on purpose of order: a voucher without perceptions succeeds on
    // every model, and one that has them fails on a printer that is not a Hasar.
    if (ImporteCab("ImportePercepcionesTotal").EsCero())
        return true;
    if (!d->EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("EspecificarPercepcionGlobal"));
    platform::Query *q = OtrosTributos();
    if (q) {
        for (q->first(); !q->eof(); q->next()) {
            const TImporte importe = Importe(q, "Importe");
            // Taxes with no amount are left out; each of the others is sent as its own perception,
            // with a text such as "Percepción %3", and the first error stops the loop.
            if (importe.EsCero())
                continue;
            d->HasarOcx->EspecificarPercepcionGlobal(
                Texto(q, "Concepto") + QStringLiteral(" %") + Importe(q, "Porc").toString(),
                importe);
            if (d->HuboError(true))
                return false;
        }
    }
    d->RespuestaAlLog(QStringLiteral("EspecificarPercepcionGlobal "));
    return !d->HuboError(true);
}

bool ImprimirSubTotal()
{
    TKzFisc *d = KzFisc();
    if (!d)
        return false;
    // Only a communication failure counts as an error here; HuboError is not consulted, unlike in
    // the neighbouring steps.
    if (d->EsHasar()) {
        LogFiscalEnvio(QStringLiteral("SubTotal"));
        d->HasarOcx->Subtotal(true);
        d->RespuestaAlLog(QStringLiteral("SubT "));
        // A printer that did not answer has not taken the subtotal.
        return !d->HasarOcx->HuboErrorComunicacion();
    }
    if (d->ImpModelo == 100) {
        LogFiscalEnvio(QStringLiteral("SetInvoiceSubTotal,P,SUBTOTAL"));
        if (!d->EpsonOcx->Invocar(
                EpsonDisp::Subtotal, { QStringLiteral("P"), QStringLiteral("SUBTOTAL") })) {
            MsjError(QStringLiteral("Error en SubTotal"));
            d->RespuestaAlLog(QStringLiteral("SubT "));
            return false;
        }
        return true;
    }
    if (d->ImpModelo == 101) {
        // Repeats what epsonComando does, which is private to the driver and cannot be called from
        // this free function. The wait must stay after the sending.
        for (const QString &c : { DosBytes(0x0A, 0x03), DosBytes(0, 0) })
            d->EpsonFPHostControl1->AddDataField(c);
        const bool ok = d->EpsonFPHostControl1->SendCommand();
        d->FPEpsonDelay();
        return ok;
    }
    return false;
}

bool ImprimirPagoFiscal()
{
    TKzFisc *d = KzFisc();
    if (!d)
        return false;
    const QString condPago = TextoCab("CondPago");
    // A draft without a payment condition prints no payment line, and the step still succeeds so
    // that the voucher can go on to its closing.
    if (condPago.isEmpty())
        return true;
    const TImporte total = ImporteCab("TotalFinal");
    if (d->EsHasar()) {
        LogFiscalEnvio(
            QStringLiteral("ImprimirPago,") + condPago + QLatin1Char(',') + total.toString());
        d->HasarOcx->ImprimirPago(condPago, total);
        d->RespuestaAlLog(QStringLiteral("FPago "));
        return !d->HuboError(true);
    }
    if (d->ImpModelo == 100) {
        // The "T" marks this call as a payment; the same operation with D or R is an adjustment.
        const bool ok = d->EpsonOcx->Invocar(
            EpsonDisp::Pago, { condPago.left(40), centesimos(total), QStringLiteral("T") });
        d->RespuestaAlLog(QStringLiteral("FPago "));
        if (!ok) {
            MsjError(QStringLiteral("Error al Realizar forma de Pago."));
            d->DebugRespuesta(true);
            return false;
        }
        return true;
    }
    // Nothing is sent to the TMU220 for the payment: the step just reports success there and
    // failure for an unknown model.
    return d->ImpModelo == 101;
}

bool TKzFisc::CerrarDocumentoFiscal()
{
    if (EsHasar()) {
        if (ImpModelo == 8) {
            LogFiscalEnvio(QStringLiteral("CerrarComprobanteFiscal"));
            HasarOcx->CerrarComprobanteFiscal();
        } else {
            LogFiscalEnvio(QStringLiteral("CerrarComprobanteFiscal modo615"));
            // The control is switched to model 2 for this one command and then set back to the
            // real model. Without the second assignment, every later command would be handled as
            // for model 2.
            HasarOcx->Modelo = 2;
            HasarOcx->CerrarComprobanteFiscal();
            HasarOcx->Modelo = ImpModelo;
        }
        RespuestaAlLog(QStringLiteral("ClsDocF "));
        return !HuboError(false);
    }
    const int tipo = int(EnteroCab("Tipo"));
    if (ImpModelo == 100) {
        const QString clase = claseEpson(tipo);
        const bool ok = EpsonOcx->Invocar(
            EpsonDisp::CerrarComprobante, { clase, letraEpson(tipo), QStringLiteral("TOTAL") });
        RespuestaAlLog(QStringLiteral("ClsDoc ") + clase + QLatin1Char(' '));
        if (!ok) {
            MsjError(QStringLiteral("PrinterStatus:")
                + EpsonOcx->Propiedad(EpsonDisp::PropEstadoImpresora) + QLatin1Char('\r')
                + QStringLiteral("FiscalStatus: ")
                + EpsonOcx->Propiedad(EpsonDisp::PropEstadoFiscal));
            DebugRespuesta(true);
            return false;
        }
        // On both Epson models the number becomes known only now, while a Hasar gives it at the
        // opening. Code that needs the number must therefore wait for the closing.
        FijarTextoCab("Numero", NumeroSinCeros(EpsonOcx->Propiedad(EpsonDisp::PropCampo(3))), true);
        return true;
    }
    if (ImpModelo == 101) {
        // The six empty fields keep their positions in the command and must be sent even though
        // they carry nothing.
        const bool ok = epsonComando({ DosBytes(0x0A, 0x06), DosBytes(0, 3), QString(), QString(),
            QString(), QString(), QString(), QString() });
        // A close that failed gives no number: the draft keeps its own.
        if (ok)
            FijarTextoCab("Numero", NumeroSinCeros(EpsonFPHostControl1->GetExtraField(1)), true);
        return ok;
    }
    return false;
}

// Closes what AbrirDocumentoNoFiscalHomologado opened. Models 8, 13 and 19 take the raw command
// 0x81 and model 35 has a method for it; any other model returns false with nothing sent or
// logged.
bool TKzFisc::CerrarDocumentoNoFiscalHomologado()
{
    if (ImpModelo == 8 || ImpModelo == 13 || ImpModelo == 19) {
        LogFiscalEnvio(QStringLiteral("CloseDNFH Enviar ") + QChar(0x81));
        HasarOcx->Enviar(QString(QChar(0x81)));
    } else if (ImpModelo == 35) {
        HasarOcx->CerrarDNFH();
    } else {
        return false;
    }
    RespuestaAlLog(QStringLiteral("ClsDocNFH "));
    return !HuboError(false);
}

// Cancels the document in progress. On a Hasar, true means only that the printer answered, so a
// caller that needs the document gone must check the state again, as AbrirDocumentoFiscal does.
bool TKzFisc::CancelarComprobanteFiscal()
{
    if (EsHasar()) {
        LogFiscalEnvio(QStringLiteral("TratarDeCancelarTodo"));
        HasarOcx->TratarDeCancelarTodo();
        RespuestaAlLog(QStringLiteral("Cancel "));
        // A silent printer has cancelled nothing.
        return !HasarOcx->HuboErrorComunicacion();
    }
    if (ImpModelo == 100) {
        // The LX300 cancels through its payment operation, with an amount of zeros and the letter
        // "C".
        const bool ok = EpsonOcx->Invocar(EpsonDisp::Pago,
            { QStringLiteral("Cancelado"), QStringLiteral("000000000000"), QStringLiteral("C") });
        RespuestaAlLog(QStringLiteral("Cancel "));
        return ok;
    }
    if (ImpModelo == 101)
        return epsonComando({ DosBytes(0x0A, 0x07), DosBytes(0, 0) });
    return false;
}
