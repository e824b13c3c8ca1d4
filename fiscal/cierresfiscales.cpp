// Closings, reports, registration data, date and time and configuration of the controller.

#include "fiscal/borradorfiscal.h"
#include "fiscal/kzfiscal.h"

#include "companies/empresa.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "vouchers/numeracion/numeracion.h"

#include <QDate>
#include <QDateTime>

using namespace fiscaldetalle;

namespace {

// Separates the command from its argument in the raw Hasar closing command.
const QChar kFS(SeparadorCampos);

// toInt gives 0 on failure, so valor is overwritten even when the answer is false.
bool enteroLeido(const QString &texto, qint32 &valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

// Unlike enteroLeido, this leaves valor as it was when the text does not parse.
bool importeLeido(const QString &texto, TImporte &valor)
{
    const auto v = TImporte::Parse(texto.trimmed());
    if (!v)
        return false;
    valor = *v;
    return true;
}

// A date of six digits yymmdd; 0 when it is not one.
TDateTime fechaAAMMDD(const QString &texto)
{
    // The century is fixed at 20: 240315 becomes 20240315, 15 March 2024. An impossible day such
    // as 240230 is an invalid QDate and gives 0, which callers test as failure.
    const QDate d
        = QDate::fromString(QStringLiteral("20") + texto.trimmed(), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QDateTimeAFecha(d.startOfDay()) : 0;
}

// Both ends are included, so closing number MaxCierresZ itself can still be asked for.
bool cierreValido(int n)
{
    return n >= 1 && n <= MaxCierresZ;
}

} // namespace

// Sends an X or Z closing. On Hasar models it then reads the totals into r and builds a voucher
// from them in c; on the Epson models it only sends the command. Both records are reset at the
// start, so a true result from an Epson branch does not mean that figures were read. Any other
// model gets false.
bool TKzFisc::RealizaCierreFiscal(quint8 tipoCierreFiscal, TRComprobante &c, TRCierreFiscal &r)
{
    LimpiarComprobante(c);
    r = TRCierreFiscal();
    // Anything that is not CierreX is handled as a Z closing, so callers must pass one of the two
    // closing types.
    const bool esX = tipoCierreFiscal == TipoCmp::CierreX;
    if (EsHasar()) {
        LogFiscalEnvio(esX ? QStringLiteral("ReporteX") : QStringLiteral("ReporteZ"));
        // These two models get the closing as a raw command, 9 plus the separator plus X or Z; the
        // other Hasar models use the named calls.
        if (ImpModelo == 9 || ImpModelo == 32)
            HasarOcx->Enviar(
                QStringLiteral("9") + kFS + (esX ? QLatin1Char('X') : QLatin1Char('Z')));
        else if (esX)
            HasarOcx->ReporteX();
        else
            HasarOcx->ReporteZ();
        RespuestaAlLog(QStringLiteral("CierreZX "));
        // Tested before the fields are read, so a reported error leaves r in its reset state.
        if (HuboError(false))
            return false;
        auto R = [this](int n) { return HasarOcx->Respuesta(n); };
        // The positions are those of the printer's answer, and field 8 is passed over. The chain
        // stops at the first field that does not parse, so r may be half filled when ok is false.
        // A new field must keep its position in the answer, not its place in this list.
        const bool ok = enteroLeido(R(3), r.NroCierre) && enteroLeido(R(4), r.CantDFiscCancelados)
            && enteroLeido(R(5), r.CantDNFH_Emitidos) && enteroLeido(R(6), r.CantDNF_Emitidos)
            && enteroLeido(R(7), r.CantDF_Emitidos) && enteroLeido(R(9), r.UltimoDocFiscalBC)
            && enteroLeido(R(10), r.UltimoDocFiscalA) && importeLeido(R(11), r.MontoVentaDocFisc)
            && importeLeido(R(12), r.MontoIVADocFisc)
            && importeLeido(R(13), r.MontoImpInternosDocFisc)
            && importeLeido(R(14), r.MontoPercepcionesDocFisc)
            && importeLeido(R(15), r.MontoIvaNoInscriptoDocFisc)
            && enteroLeido(R(16), r.UltimoNotaCreditoBC) && enteroLeido(R(17), r.UltimoNotCreditoA)
            && importeLeido(R(18), r.MontoVentaNotadeCredito)
            && importeLeido(R(19), r.MontoIVANotaCredito)
            && importeLeido(R(20), r.MontoImpInternosNotaCredito)
            && importeLeido(R(21), r.MontoPercepcionesNotaCredito)
            && importeLeido(R(22), r.MontoIvaNoInscriptoNotaCredito)
            && enteroLeido(R(23), r.UltimoRemito);
        if (!ok) {
            // The printer closed; its figures must not be taken from a garbled answer.
            MsjError(QStringLiteral("La respuesta del Controlador Fiscal al cierre no es válida: ")
                + HasarOcx->Respuesta(0));
            // Drops the half-filled figures, so a caller that looks at r after a failure finds no
            // partial totals.
            r = TRCierreFiscal();
            return false;
        }
        c.IdPtoVta = IdPtoVta;
        c.NroComprobante = QString::number(r.NroCierre);
        c.Fecha = GetFechaHoraServidor();
        PrepararComprobanteNuevo(TREmpresa(), tipoCierreFiscal, c);
        // The sales total includes its taxes, so the net is what remains after taking them off:
        // 1210 sold with 210 of VAT and no other taxes leaves 1000. The amounts are set after
        // PrepararComprobanteNuevo has worked on the record, so these values are the ones that
        // stay. Credit-note totals are kept in r and do not enter the voucher.
        c.NetoGravado = r.MontoVentaDocFisc
            - (r.MontoIVADocFisc + r.MontoImpInternosDocFisc + r.MontoPercepcionesDocFisc
                + r.MontoIvaNoInscriptoDocFisc);
        c.NetoNoGravado = TImporte();
        c.SubTotal = c.NetoGravado;
        c.IVA = r.MontoIVADocFisc;
        c.Total = r.MontoVentaDocFisc;
        // A warning only: the closing is already done and the result stays true. The closing type
        // is not tested, so an X closing can show it too.
        if (r.NroCierre >= AvisoCierresZ)
            MsjInformacion(QStringLiteral("Cuidado : Restan (")
                + QString::number(MaxCierresZ - r.NroCierre)
                + QStringLiteral(
                    ") Cierres-Z. Comuniquese con su Contador para Iniciar el proceso de "
                    "Recambio de Memoria Fiscal."));
        return true;
    }
    if (ImpModelo == 100) {
        const QString letra = esX ? QStringLiteral("X") : QStringLiteral("Z");
        // The result of the call is kept before logging and is the only thing that decides success
        // here; no figures are read back.
        const bool ok = EpsonOcx->Invocar(EpsonDisp::Cierre, { letra, QStringLiteral("P") });
        RespuestaAlLog(QStringLiteral("Cierre") + letra + QLatin1Char(' '));
        return ok;
    }
    if (ImpModelo == 101) {
        EpsonFPHostControl1->Purge();
        EpsonFPHostControl1->OpenPort();
        EpsonFPHostControl1->Purge();
        // X and Z differ in both fields: 08 02 with extension 00 01 for X, 08 01 with extension 00
        // 00 for Z.
        return epsonComando(esX ? QList<QString> { DosBytes(0x08, 0x02), DosBytes(0, 1) }
                                : QList<QString> { DosBytes(0x08, 0x01), DosBytes(0, 0) });
    }
    return false;
}

bool TKzFisc::GetTotalCierresZPorNumero(int nro)
{
    if (EsHasar()) {
        // Refused before anything is logged or sent, so a number out of range never reaches the
        // printer.
        if (!cierreValido(nro)) {
            MsjError(
                QStringLiteral("Error en los Nro de CierreZ solicitado deben ser entre 1 y 3800"));
            return false;
        }
        LogFiscalEnvio(QStringLiteral("ReporteZIndividualPorNumero,") + QString::number(nro));
        HasarOcx->ReporteZIndividualPorNumero(nro);
        RespuestaAlLog(QStringLiteral("InfZet "));
        return !HuboError(false);
    }
    // Only model 100 explains the refusal; other models outside the Hasar family get false without
    // a message.
    if (ImpModelo == 100)
        MsjError(QStringLiteral("ReporteZPorNumeros No implementada en Epson... "));
    return false;
}

bool TKzFisc::GetTotalesCierresZporNumeros(int desde, int hasta)
{
    if (EsHasar()) {
        // Both ends must be in range before the command is logged or sent.
        if (!cierreValido(desde) || !cierreValido(hasta)) {
            MsjError(
                QStringLiteral("Error en los Nro de CierreZ solicitados deben ser entre 1 y 3800"));
            return false;
        }
        LogFiscalEnvio(QStringLiteral("ReporteZPorNumeros,") + QString::number(desde)
            + QLatin1Char(',') + QString::number(hasta));
        HasarOcx->ReporteZPorNumeros(desde, hasta, true);
        RespuestaAlLog(QStringLiteral("ResZet "));
        return !HuboError(false);
    }
    if (ImpModelo == 100) {
        MsjError(
            QStringLiteral("En desarrollo. el emulador no recibe el comando. ver el manual epson"));
        EpsonOcx->Invocar(EpsonDisp::AuditoriaZ,
            { QStringLiteral("T"), QStringLiteral("T"), QString::number(desde),
                QString::number(hasta) });
        RespuestaAlLog(QStringLiteral("AudZet "));
    }
    return false;
}

bool TKzFisc::GetTotalesCierresZporFechas(TDateTime desde, TDateTime hasta)
{
    if (EsHasar()) {
        const QString f = QStringLiteral("dd/MM/yyyy");
        // The dates are turned into text for the log only; the report call receives the TDateTime
        // values themselves.
        LogFiscalEnvio(QStringLiteral("ReporteZPorFechas,") + FechaAQDateTime(desde).toString(f)
            + QLatin1Char(',') + FechaAQDateTime(hasta).toString(f));
        HasarOcx->ReporteZPorFechas(desde, hasta, true);
        RespuestaAlLog(QStringLiteral("ResZet "));
        return !HuboError(false);
    }
    if (ImpModelo == 100)
        MsjError(QStringLiteral("ReporteZPorFechas No implementada en Epson... "));
    return false;
}

bool TKzFisc::GetCapacidadRestanteImpFiscal(int &realizados, int &restantes)
{
    if (EsHasar()) {
        LogFiscalEnvio(QStringLiteral("CapacidadRestante"));
        HasarOcx->CapacidadRestante();
        RespuestaAlLog(QStringLiteral("CapRes "));
        // toInt gives 0 for an unreadable field, which would make restantes equal to MaxCierresZ.
        // Both outputs are written before the error test, so they mean something only when the
        // result is true. With 120 closings done, restantes is MaxCierresZ less 120.
        realizados = HasarOcx->Respuesta(4).toInt();
        restantes = MaxCierresZ - realizados;
        return !HuboError(false);
    }
    if (ImpModelo == 100)
        MsjError(QStringLiteral("ReporteZPorNumeros No implementada en Epson... "));
    return false;
}

bool TKzFisc::GetDatosInicializacion(TRDatosInicFiscal &datos)
{
    const QString noSePudo
        = QStringLiteral("No se Pudo Obtener los Datos de Inicialización del Controlador Fiscal");
    if (EsHasar()) {
        LogFiscalEnvio(QStringLiteral("GetDatInic Enviar s"));
        HasarOcx->Enviar(QStringLiteral("s"));
        RespuestaAlLog(QStringLiteral("DatInic "));
        if (!HuboError(false)) {
            // Both dates are parsed before anything is stored, so an answer with a bad date leaves
            // datos as the caller passed it.
            const TDateTime inic = fechaAAMMDD(HasarOcx->Respuesta(6));
            const TDateTime inicAct = fechaAAMMDD(HasarOcx->Respuesta(9));
            if (inic == 0 || inicAct == 0) {
                MsjError(QStringLiteral("Campo Inválido"));
            } else {
                // left only shortens: a longer field is cut to the given length and a shorter one
                // is kept whole.
                datos.NroCuit = HasarOcx->Respuesta(3).left(20);
                datos.RazonSocial = HasarOcx->Respuesta(4).left(80);
                datos.NroSerieImp = HasarOcx->Respuesta(5).left(30);
                datos.FechaInic = inic;
                datos.NroPtoVta = HasarOcx->Respuesta(7).left(4);
                datos.CodIBrutos = HasarOcx->Respuesta(8).left(20);
                datos.FechaInicAct = inicAct;
                datos.CondIva = HasarOcx->Respuesta(10).left(10);
                DebugRespuesta(true);
                return true;
            }
        }
        // Reached after a printer error and after an invalid date alike; in the second case the
        // user sees this message after the one about the field.
        MsjError(noSePudo);
        return false;
    }
    if (ImpModelo == 100) {
        // Two status requests are needed, and the properties hold the latest answer, so each group
        // must be read before the next request. PropCampo(9) shows it: after C it is the company
        // name, after N the serial number. The start dates and CodIBrutos are not filled for this
        // model.
        EpsonOcx->Invocar(EpsonDisp::Estado, { QStringLiteral("C") });
        RespuestaAlLog(QStringLiteral("StstC "));
        datos.NroCuit = EpsonOcx->Propiedad(EpsonDisp::PropCampo(3)).left(20);
        datos.RazonSocial = EpsonOcx->Propiedad(EpsonDisp::PropCampo(9)).left(80);
        datos.NroPtoVta = EpsonOcx->Propiedad(EpsonDisp::PropCampo(4)).left(4);
        datos.CondIva = EpsonOcx->Propiedad(EpsonDisp::PropCampo(5)).left(10);
        EpsonOcx->Invocar(EpsonDisp::Estado, { QStringLiteral("N") });
        datos.NroSerieImp = EpsonOcx->Propiedad(EpsonDisp::PropCampo(9)).left(30);
        RespuestaAlLog(QStringLiteral("StatN "));
        return true;
    }
    MsjError(noSePudo);
    return false;
}

bool TKzFisc::GetFechaHoraFiscal(TDateTime &fechaHora)
{
    if (EsHasar()) {
        LogFiscalEnvio(QStringLiteral("FechaHoraFiscal Get"));
        fechaHora = HasarOcx->FechaHoraFiscal();
        DebugRespuesta(false);
        LogFiscalRespuesta(QStringLiteral("GetFecha "));
        // A zero date counts as a failure even without a printer error. fechaHora has been
        // overwritten by then, so callers must go by the result.
        return !HuboError(true) && fechaHora != 0;
    }
    if (ImpModelo == 100) {
        EpsonOcx->Invocar(EpsonDisp::FechaHora, { QStringLiteral("G"), QString(), QString() });
        RespuestaAlLog(QStringLiteral("GetFecha "));
        const QString fecha = EpsonOcx->Propiedad(EpsonDisp::PropCampo(3));
        const QString hora = EpsonOcx->Propiedad(EpsonDisp::PropCampo(4));
        // The printer gives the date and time as separate digits: 240315 and 143000 join into
        // 20240315143000, read as 15 March 2024, 14:30:00. On a bad answer fechaHora is left
        // untouched.
        const QDateTime fh = QDateTime::fromString(
            QStringLiteral("20") + fecha + hora, QStringLiteral("yyyyMMddHHmmss"));
        if (fecha.isEmpty() || hora.isEmpty() || !fh.isValid()) {
            MsjError(QStringLiteral("La Respuesta de FechaHoraFiscal es Vacia."));
            return false;
        }
        fechaHora = QDateTimeAFecha(fh);
        MsjInformacion(QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Hora: ") + hora
            + QLatin1Char('\r') + fh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        // The date was read: that is a success.
        return true;
    }
    return false;
}

bool TKzFisc::SetFechaHoraFiscal(TDateTime fechaHora)
{
    // Only the models listed in ModeloHasarConNombres can have their clock set here. Other Hasar
    // models match neither branch and get false without a message.
    if (ModeloHasarConNombres(ImpModelo)) {
        LogFiscalEnvio(QStringLiteral("FechaHoraFiscal Set")
            + FechaAQDateTime(fechaHora).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        HasarOcx->SetFechaHoraFiscal(fechaHora);
        if (HuboError(true))
            return false;
        DebugRespuesta(false);
        LogFiscalRespuesta(QStringLiteral("SetFecha "));
        return true;
    }
    if (ImpModelo == 100) {
        // The LX300 member does not take the date: nothing is set.
        EpsonOcx->Invocar(EpsonDisp::FechaHora, { QStringLiteral("S"), QString(), QString() });
        RespuestaAlLog(QStringLiteral("SetFecha "));
        const QString fecha = EpsonOcx->Propiedad(EpsonDisp::PropCampo(3));
        const QString hora = EpsonOcx->Propiedad(EpsonDisp::PropCampo(4));
        // The fields only show the user what the printer answered; the method still ends in false,
        // so callers do not take the clock as changed.
        if (fecha.isEmpty() || hora.isEmpty())
            MsjError(QStringLiteral("La Respuesta de FechaHoraFiscal es Vacia."));
        else
            MsjInformacion(QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Hora: ") + hora);
    }
    return false;
}

// Compares calendar days only: a printer an hour off on the same day passes, while 23:59 against
// 00:01 of the next day fails, though just two minutes apart. The reference is the workstation's
// clock, whereas closings are dated with GetFechaHoraServidor. InicCompFisc refuses to start a
// Hasar document when this gives false.
bool TKzFisc::VerificarFecha()
{
    TDateTime fh = 0;
    if (!GetFechaHoraFiscal(fh)) {
        MsjMostrar(QStringLiteral("No se ha podido Verificar Fecha del Controlador."));
        return false;
    }
    const QString formato = QStringLiteral("dd-MM-yyyy");
    const QString pc = QDate::currentDate().toString(formato);
    const QString controlador = FechaAQDateTime(fh).date().toString(formato);
    if (pc == controlador)
        return true;
    const QString texto = QStringLiteral("Diferencia de Fecha entre Pc: ") + pc
        + QStringLiteral(" y Controlador Fiscal : ") + controlador;
    LogFiscalEnvio(texto);
    MsjError(texto);
    return false;
}

bool TKzFisc::GetVersionOCX(QString &verOcx)
{
    // Cleared first, so unsupported models leave empty text and not an earlier version.
    verOcx.clear();
    if (ModeloHasarConNombres(ImpModelo)) {
        LogFiscalEnvio(QStringLiteral("Version Ocx"));
        verOcx = HasarOcx->Version();
        RespuestaAlLog(QStringLiteral("GetOcx "));
        return !HuboError(true);
    }
    if (ImpModelo == 100)
        MsjError(QStringLiteral("Comando: Version OCX no soporteado por Epson"));
    return false;
}

bool TKzFisc::SetREImpresionXCancelacion(QChar param)
{
    if (!EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("Set REIMPRESION_CANCELADOS"));
    HasarOcx->ConfigurarControlador(56, QString(param));
    RespuestaAlLog(QStringLiteral("Cancel "));
    // A refused setting is not reported as done.
    return !HuboError(true);
}

bool TKzFisc::SetLimiteConsFinal(const TImporte &limite)
{
    // A zero limit is refused, so this method cannot be used to set the limit to zero. Neither
    // refusal shows a message.
    if (limite.EsCero() || !EsHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("Set SetLimiteConsFinal"));
    TConfiguracionHasar config;
    // The write sends the whole configuration block, so the current one must be read first;
    // without it, the default values of config would replace the printer's other settings.
    if (!HasarOcx->ObtenerConfiguracion(config)) {
        HuboError(true);
        return false;
    }
    // The amount given is the final-consumer limit; the rest is written back as read.
    config.LimiteConsFinal = limite;
    HasarOcx->ConfigurarControladorPorBloque(config);
    RespuestaAlLog(QStringLiteral("Cancel "));
    return !HuboError(true);
}
