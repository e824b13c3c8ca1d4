/*
 * Takes a voucher from the finish command on the invoicing screen to its storage and to the
 * closing or restart of the screen. The draft header first passes a fixed order of checks; then an
 * automatic delivery note may be stored, and last the voucher itself. All steps work on one
 * TEdicionComprobante, whose mode flags and draft are lent to the delivery note and put back
 * afterwards. Services and dialogs are replaceable functions with harmless defaults, reached
 * through single shared instances.
 */
#include "invoicing/terminacionfacturador.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/edicionfacturador.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <utility>

namespace {

void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

// Reads the draft at the moment of the call, so the answer changes while the header is lent to the
// delivery note. The header query must exist.
quint8 tipoBorrador(TEdicionComprobante &ed)
{
    return quint8(EnteroCampo(*ed.MyQCompTMP(), "Tipo"));
}

// Enters edit mode only when the row is not in it yet, so changes already under way are posted
// together with those of fijar. fijar only sets fields; the post is done here.
template <typename F> void fijarCabecera(TEdicionComprobante &ed, F &&fijar)
{
    platform::Query &cab = *ed.MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    fijar(cab);
    cab.post();
}

// These vouchers skip both the credit limit and the below-cost question.
bool sinControlesDeVenta(const TEdicionComprobante &ed)
{
    return ed.EsCompra || ed.EsMovIntStk || ed.TipoFacturador == TFacturador::TFNDebChequesRech;
}

bool tieneDatosExportacion(TEdicionComprobante &ed)
{
    // COUNT(*) gives a row even when nothing matches, so the number decides and not the presence
    // of a row.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(*) FROM TMP_CompExpImp WHERE Id_TmpComp = :id") },
        QStringLiteral("id"), ed.IdCompTmp());
    return !q->eof() && q->field(0).asInteger() > 0;
}

// A window takes no input while the voucher is being stored, and takes it again on every path
// that keeps it open (an exception included).
class TGrabacionEnCurso
{
public:
    explicit TGrabacionEnCurso(TEdicionComprobante &ed)
        : m_ed(ed)
    {
        emit m_ed.GrabacionEnCurso(true);
    }
    ~TGrabacionEnCurso() { emit m_ed.GrabacionEnCurso(false); }
    // A copy would emit the release twice, the first time while the voucher is still being stored.
    TGrabacionEnCurso(const TGrabacionEnCurso &) = delete;
    TGrabacionEnCurso &operator=(const TGrabacionEnCurso &) = delete;

private:
    TEdicionComprobante &m_ed;
};

// The two can differ: an express save, or an electronic one whose authorisation was cancelled,
// goes on without having stored a voucher.
struct TFinal
{
    bool Sigue = false; // the screen went on as after a success
    bool Grabado = false; // a voucher was stored by this call
};

TFinal finalizar(TEdicionComprobante &ed)
{
    TFinal r;
    {
        // The block ends before the screen is closed or restarted, so the window takes input again
        // by then.
        TGrabacionEnCurso grabando(ed);
        if (ed.EsEdit) {
            if (!MsjConfirmacion(QStringLiteral("Desea guardar los cambios efectuados en el ")
                    + GetNombreYNroComprobante(ed.IdCompEdit) + QStringLiteral(" ?")))
                return r;
            // A failed edit keeps the screen and its draft (the edit-save told why).
            if (!GrabarEdicionComprobante(ed))
                return r;
            r.Grabado = true;
        } else {
            // Cleared before the save, so that a value found afterwards cannot be left over from
            // an earlier voucher.
            ed.CanceloAutorizFE = false;
            ed.IdUltCompGenerado = 0;
            r.Grabado = GrabarComprobanteFacturador(ed);
            const bool electronico = ed.EsWS || ed.ESWSFex;
            // A failed save normally keeps the draft and the screen. The express save and the
            // cancelled electronic authorisation fall through instead: their draft is deleted and
            // the screen goes on.
            if (!r.Grabado && !ed.EsExpress && !(electronico && ed.CanceloAutorizFE)) {
                // Input is given back before the focus is asked for, since a disabled window
                // cannot take it. The guard emits false again on the way out, so receivers get it
                // twice on this path.
                emit ed.GrabacionEnCurso(false);
                emit ed.FocoPedido(TEdicionComprobante::TFoco::Terminar);
                return r;
            }
        }
        ed.BorrarComprobanteTmp();
    }
    r.Sigue = true;
    // In these modes the screen ends with its voucher; the others go on with the next one.
    if (ed.EsEdit || ed.EsMovIntStk || ed.EsFacturacionAgrupadaDeRemitos) {
        emit ed.CierrePedido(true);
        return r;
    }
    ReiniciarFacturador(ed, ed.NuevoBorradorTrasGrabar);
    return r;
}

bool hayRemitoAutomatico(TEdicionComprobante &ed)
{
    if (ed.EsCompra || ed.TipoFacturador != TFacturador::TFFactArticulos
        || !TiposFacturas.contiene(tipoBorrador(ed)) || !AccionHabilitada(ed.ActRemitoAutomatico))
        return false;
    // An invoice made from another voucher gets a delivery note only when that voucher is an order
    // or a quote.
    if (ed.ProcesandoComprobanteBase) {
        const quint8 base = GetTipoComprobante(ed.IdCompOri);
        if (base != TipoCmp::NotaPedido && base != TipoCmp::Presupuesto)
            return false;
    }
    // Zero copies set for type 25 at the default point of sale turn the automatic delivery note
    // off.
    return GetCopiasComprobante(qint32(GetDefaultIdPtoVtaRemitos()), 25) != 0;
}

} // namespace

// Until they are replaced, the credit check accepts any amount and the other two only show a
// notice.
TServiciosTerminacion::TServiciosTerminacion()
    : VerificarLimiteCredito(
        [](qint32, QChar, const TImporte &, TRRiesgoCredito &) { return true; })
    , MostrarCtaCteRiesgoFinanciero([](const TRRiesgoCredito &) { disponibleProximamente(); })
    , EnviarComprobantesPorMail([](const TRComprobante &) { disponibleProximamente(); })
{ }

TServiciosTerminacion &ServiciosTerminacion()
{
    // One instance for the whole program, returned by reference: a function assigned to it is what
    // later callers get.
    static TServiciosTerminacion s;
    return s;
}

// The defaults answer as if the user had cancelled, so a caller such as
// TerminarComprobanteConNumero leaves without changing the draft.
TDialogosTerminacion::TDialogosTerminacion()
    : PedirNroCompLegalPtoVta([](const QString &, quint8, qint32 &, QString &) { return false; })
    , PedirSucursalYNumero(
          [](quint16 &, QString &, QString &) { return TModalResult(QMessageBox::Cancel); })
    , MostrarRemitosNoFacturados([](qint32) {})
    , SeleccionarComprobanteFacturador(
          [](const QString &, bool, const SetOfTipoComprobante &, const SetOfEstadoComprobante &,
              QString &) { return TModalResult(QMessageBox::Cancel); })
    , SeleccionarComprobantesDeLista(
          [](const QString &, QString &) { return TModalResult(QMessageBox::Cancel); })
{ }

TDialogosTerminacion &DialogosTerminacion()
{
    static TDialogosTerminacion d;
    return d;
}

// True lets the voucher go on, also when the limit does not apply: option off, company without a
// current account, or a type that is neither invoice nor debit note.
bool VerificarLimiteCtaCte(TEdicionComprobante &ed)
{
    if (sinControlesDeVenta(ed) || !OpcionSucursal("ChequearLimiteCtaCte")
        || !Campo(*ed.MyQCompTMP(), "EmpresaTieneCtaCte").asBoolean())
        return true;
    const quint8 tipo = tipoBorrador(ed);
    if (!TiposFacturas.contiene(tipo) && !TiposNotasDebito.contiene(tipo))
        return true;
    const QString divisa = TextoCampo(*ed.MyQCompTMP(), "DivisaComprobante").trimmed();
    TRRiesgoCredito riesgo;
    // The currency is passed as one letter, the first of the trimmed text, or P when it is blank.
    if (ServiciosTerminacion().VerificarLimiteCredito(
            qint32(EnteroCampo(*ed.MyQCompTMP(), "Id_Empresa")),
            divisa.isEmpty() ? QLatin1Char('P') : divisa.at(0),
            ImporteCampo(*ed.MyQCompTMP(), "TotalPantalla"), riesgo))
        return true;
    if (AccionHabilitada(ed.ActEmpCtaCteRiesgoFinanciero))
        ServiciosTerminacion().MostrarCtaCteRiesgoFinanciero(riesgo);
    else
        MsjInformacion(QStringLiteral("El Comprobante supera el límite de Cta.Cte."));
    return false;
}

bool VerificarVentaBajoCosto(TEdicionComprobante &ed)
{
    // Only a gain above zero passes without a question. Goods that cost 100 and are sold at 100
    // give a gain of 0 and take the path below, where the message informs and the permission
    // decides.
    if (sinControlesDeVenta(ed) || ImporteCampo(*ed.MyQCompTMP(), "TotalGanancia") > TImporte())
        return true;
    MsjInformacion(QStringLiteral("Esta realizando una operación por debajo del costo."));
    return TienePermiso(11, true);
}

// Stores the delivery note with the invoice's own draft and then rebuilds the invoice from it.
// True means the invoice may go on, also when no note applies or the user declines it; false means
// the note was asked for and not stored.
bool GenerarRemitoAutomatico(TEdicionComprobante &ed)
{
    if (!hayRemitoAutomatico(ed))
        return true;
    if (!MsjConfirmacion(QStringLiteral("Generar el ") + GetNombreComprobante(25)
            + QStringLiteral(" correspondiente?")))
        return true;
    quint16 idPtoVta = quint16(GetDefaultIdPtoVtaRemitos());
    if (OpcionSucursal("PreguntaPtoVtaAlFacturar")) {
        // The choice goes into a copy, so a cancelled dialog leaves the default point of sale
        // untouched.
        quint16 elegido = idPtoVta;
        if (ServiciosFacturador().ElegirPuntoDeVenta(elegido))
            idPtoVta = elegido;
    }

    // The invoice's header, put back once the delivery note is stored (or was not).
    const TFacturador modo = ed.TipoFacturador;
    // Read out now because finalizar deletes this draft when it goes on, and the header with it.
    const quint8 tipo = tipoBorrador(ed);
    const qint64 idPtoVtaFactura = EnteroCampo(*ed.MyQCompTMP(), "Id_PtoVta");
    const qint32 idEmpresa = qint32(EnteroCampo(*ed.MyQCompTMP(), "Id_Empresa"));
    const qint64 idVendedor = EnteroCampo(*ed.MyQCompTMP(), "Id_Vendedor");
    const qint64 condIva = EnteroCampo(*ed.MyQCompTMP(), "CodCondIVA");
    const bool esFiscal = ed.EsFiscal;
    const bool esWS = ed.EsWS;
    const bool esWSFex = ed.ESWSFex;
    const bool muestraDlgs = ed.MuestraDlgs;
    // The save looks at these flags, and the note must not be handled as a fiscal or electronic
    // voucher.
    ed.EsFiscal = false;
    ed.EsWS = false;
    ed.ESWSFex = false;
    ed.TipoFacturador = TFacturador::TFRemitoArticulos;
    fijarCabecera(ed, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(25);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVta));
        q.fieldByName(QStringLiteral("EsFE")).setAsBoolean(false);
        q.fieldByName(QStringLiteral("EsFiscal")).setAsBoolean(false);
    });
    InicializarPendientesTmp(ed);

    // The invoice goes on in a draft of its own after the delivery note, also in an express save.
    const bool nuevoBorrador = std::exchange(ed.NuevoBorradorTrasGrabar, true);
    // Calls finalizar and not TerminarComprobante, which would repeat the checks and come back
    // into this function.
    const TFinal f = finalizar(ed);
    ed.NuevoBorradorTrasGrabar = nuevoBorrador;
    // The delivery note this save stored, never another one of the company's.
    const qint32 idRemito = f.Grabado ? ed.IdUltCompGenerado : 0;

    ed.TipoFacturador = modo;
    ed.MuestraDlgs = muestraDlgs;
    // The company is loaded before the header is written, so the seller and VAT condition left in
    // the draft are the invoice's own.
    CargarEmpresaEnCompTMP(ed, idEmpresa);
    ed.EsFiscal = esFiscal;
    ed.EsWS = esWS;
    ed.ESWSFex = esWSFex;
    fijarCabecera(ed, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(idVendedor);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVtaFactura);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVtaFactura));
        q.fieldByName(QStringLiteral("EsFE")).setAsBoolean(esWS);
        q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(condIva);
    });
    // Without a stored note there is nothing to copy the invoice from, and the false stops the
    // caller before it stores the invoice.
    if (idRemito == 0) {
        ed.ProcesandoComprobanteBase = false;
        emit ed.CabeceraCambiada();
        return false;
    }
    // The order matters: the draft is started, the note is copied into it, the queries are
    // refreshed to see the copied rows, and only then are the lines and, from them, the totals
    // computed.
    InicComprobante(ed);
    CopiarComprobanteATmp(ed, idRemito);
    ed.MyQCompTMP()->refresh();
    ed.MyQCompDetTMP()->refresh();
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);
    emit ed.CabeceraCambiada();
    return true;
}

bool FinalizarComprobante(TEdicionComprobante &ed)
{
    // True says that the screen went on, which is not proof that a voucher was stored.
    return finalizar(ed).Sigue;
}

void TerminarComprobante(TEdicionComprobante &ed)
{
    // The below-cost question is asked only once the credit limit has passed.
    if (!VerificarLimiteCtaCte(ed) || !VerificarVentaBajoCosto(ed))
        return;
    if (!VerificarImporteMinimo(ed)) {
        emit ed.FocoPedido(TEdicionComprobante::TFoco::Grilla);
        return;
    }
    if (ed.ESWSFex && !tieneDatosExportacion(ed)) {
        MsjInformacion(QStringLiteral("Debe completar los datos de Exportación."));
        return;
    }
    if (ed.EsFiscal && !ServiciosTerminacion().ValidarComprobanteFiscal(ed)) {
        emit ed.FocoPedido(TEdicionComprobante::TFoco::Grilla);
        return;
    }
    // Comes after the checks because it stores a voucher: an invoice stopped by one of them leaves
    // no delivery note behind.
    if (!GenerarRemitoAutomatico(ed))
        return;
    FinalizarComprobante(ed);
}

void TerminarComprobanteConNumero(TEdicionComprobante &ed)
{
    if (!ed.MyQCompTMP())
        return;
    const quint8 tipo = tipoBorrador(ed);
    if (TiposCompras.contiene(tipo))
        return;
    // The server's clock gives the date the dialog starts from.
    TDateTime fecha = GetFechaHoraServidor();
    qint32 idPtoVta = qint32(EnteroCampo(*ed.MyQCompTMP(), "Id_PtoVta"));
    QString nro;
    if (!DialogosTerminacion().PedirNroCompLegalPtoVta(
            GetNombreComprobante(tipo), tipo, idPtoVta, nro))
        return;
    if (ServiciosFacturador().PedirFecha(QString(), fecha) != QMessageBox::Ok)
        return;
    if (ExisteComprobanteXNro(idPtoVta, tipo, nro, false)) {
        MsjError(QStringLiteral("El Comprobante Especificado ya Existe"));
        return;
    }
    if (!VerificarPeriodoActivo(fecha))
        return;
    // The draft is first changed here, so leaving at an earlier question or check keeps it as it
    // was. The due date and the VAT book date both take the chosen date.
    fijarCabecera(ed, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(GetIdSucursal());
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVta));
        q.fieldByName(QStringLiteral("Numero")).setAsString(nro);
        q.fieldByName(QStringLiteral("Fecha_y_Hora")).setAsDateTime(FechaAQDateTime(fecha));
        q.fieldByName(QStringLiteral("VENCE")).setAsDate(FechaAQDate(fecha));
        q.fieldByName(QStringLiteral("FechaLibroIVA")).setAsDate(FechaAQDate(fecha));
    });
    const int clase = GetClasePtoVta(idPtoVta);
    const bool ventaFiscal = ModosVentaFiscal.contiene(ed.TipoFacturador);
    // Set again for the chosen point of sale before the voucher is finished, as the export check
    // and the save read them. Class 4 gives EsWS and class 5 ESWSFex; outside the fiscal sale
    // modes both end false.
    ed.EsWS = clase == 4 && ventaFiscal;
    ed.ESWSFex = clase == 5 && ventaFiscal && AccionHabilitada(ed.ActCompWSFEx);
    TerminarComprobante(ed);
}

void EnviarComprobanteMail(TEdicionComprobante &ed)
{
    // A zero id in CMail means there is no voucher to send.
    if (ed.EsCompra || ed.EsMovIntStk || !AccionHabilitada(ed.ActMailEnviarComprobantes)
        || ed.CMail.IdComprobante == 0)
        return;
    // An electronic voucher is not mailed until it has been authorised.
    if (ed.EsWS && !EsComprobanteElectronicoAutorizado(ed.CMail.IdComprobante))
        return;
    ServiciosTerminacion().EnviarComprobantesPorMail(ed.CMail);
}
