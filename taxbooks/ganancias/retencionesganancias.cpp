/*
 * Turns a filled TRetencionGanancias into a stored voucher and prints it. GrabarRetencionGanancias
 * prepares the voucher, then hands the numbered insert a callback that writes the rows depending
 * on the new voucher's id. A voucher id of zero means nothing was stored, and the print routine
 * relies on that.
 */
#include "taxbooks/ganancias/retencionesganancias.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "printing/impresioncomprobante.h"
#include "taxbooks/archivofiscal.h"
#include "vouchers/afectaciones.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/otrostributos.h"

#include <memory>

namespace {

// Used both to look up the agent and to label the tax row, so the two cannot disagree.
constexpr quint8 kTributoGanancias = 4;

QString conceptoTributo(const TRetencionGanancias &r)
{
    // The concept's column holds 50 characters.
    if (r.PorNotaCredito)
        return QStringLiteral("Ret.Ganancias - Devolución");
    // The full text has 56 characters and is cut after "Depen". Salary refunds use it as well,
    // since only the credit note is told apart above.
    return QStringLiteral("Rentas del Trabajo Personal bajo Relación de Dependencia").left(50);
}

} // namespace

QString ConceptoRetencionGanancias(const TRetencionGanancias &r)
{
    // A typed 1234 becomes 000000001234.
    const QString numero = archivofiscal::CerosDigitos(r.Numero, 12);
    // Tested before Devolucion, because a refund by credit note has both flags set and would
    // otherwise be described as a salary receipt.
    if (r.PorNotaCredito)
        return QStringLiteral("Nota de Credito ") + numero;
    if (r.Devolucion)
        return QStringLiteral("Recibo de Sueldo-Devolución ") + numero;
    return QStringLiteral("Recibo de Sueldo Nro. ") + numero;
}

bool GrabarRetencionGanancias(const TRetencionGanancias &r, TRComprobante &comp)
{
    comp = TRComprobante();
    comp.Fecha = r.Fecha;
    comp.NroPtoVta = QString::number(FechaAQDate(r.Fecha).year()).left(4);
    PrepararComprobanteNuevo(r.Empresa, TipoCmp::RetencionGananciaPagos, comp);
    // Set again after PrepararComprobanteNuevo, so the year stands whatever that call leaves in
    // the field. A date in 2024 gives "2024".
    comp.NroPtoVta = QString::number(FechaAQDate(r.Fecha).year()).left(4);
    comp.Concepto = ConceptoRetencionGanancias(r);
    // The sign lives in the voucher's three amounts only. A refund of 200 is stored with -200
    // here, while its tax row and its application keep 200.
    const TImporte total = r.Devolucion ? -r.Importe : r.Importe;
    comp.SubTotal = total;
    comp.Total = total;
    comp.Saldo = total;
    comp.Estado = 20;

    QString concepto;
    qint64 agente = 0;
    GetAgentePercRet(false, kTributoGanancias, 0, concepto, agente);
    // The tax row and the refund's application are written with the voucher, in its unit.
    const auto hijos = [&](const TRComprobante &guardado) {
        auto otros = std::make_unique<TAROtrosTributos>();
        TROtrosTributos &t = (*otros)[0];
        t.IdEntidad = guardado.IdEntidad;
        t.IdSucursal = guardado.IdSucursal;
        t.IdPtoVta = guardado.IdPtoVta;
        t.IdEmpresa = guardado.IdEmpresa;
        t.Fecha = guardado.Fecha;
        t.IdEmisor = guardado.IdEmisor;
        // The voucher is its own certificate, so both ids are the one just assigned by the insert.
        // That is why the row is built in the callback and not earlier.
        t.IdComp = guardado.IdComprobante;
        t.IdCompCertif = guardado.IdComprobante;
        t.TipoCompCertif = TipoCmp::RetencionGananciaPagos;
        t.IdTipoAnticipoTributo = 2;
        t.IdTributo = kTributoGanancias;
        t.IdGrupoAFIP = 1;
        t.IdAgentePercRet = quint16(agente);
        t.IdProv = 0;
        t.EsInscripto = true;
        t.EsDevolucion = r.Devolucion;
        // Follows PorNotaCredito and not Devolucion: a salary refund keeps the code of a salary
        // withholding.
        t.CodigoRegimen = r.PorNotaCredito ? QStringLiteral("78") : QStringLiteral("160");
        t.Concepto = conceptoTributo(r);
        t.BaseImp = r.BaseImp;
        // Stays positive for a refund; EsDevolucion tells the direction.
        t.Importe = r.Importe;
        if (!InsertarOtrosTributos(*otros))
            return false;
        if (!r.Devolucion)
            return true;
        // Reached by refunds only. The total and balance are those the original had when it was
        // picked.
        return InsertarComprobanteAfectado(guardado.IdComprobante, 0, r.Original.IdComprobante,
            r.Original.Total, r.Importe, r.Original.Saldo, 20);
    };
    // The WRITE list names the tables of the two child rows that hijos stores. A new kind of child
    // row needs its table considered there too.
    try {
        // Marked: after a lost connection the workstation finds out whether it was stored and
        // says so, instead of telling a stored withholding as lost (and it being recorded twice).
        if (InsertarComprobanteNumeradoMarcado(comp, QString(), hijos,
                QStringLiteral("ComprobantesFacturasOtrosTributos WRITE, "
                               "ComprobantesAfectadosSaldos WRITE")))
            return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("No se pudo grabar la retención; no se guardó nada.\n") + e.message());
        // The insert may have put an id in comp before failing. Clearing it keeps a caller from
        // printing a voucher that does not exist.
        comp.IdComprobante = 0;
        return false;
    }
    comp.IdComprobante = 0;
    return false;
}

void ImprimirRetencionGanancias(const TRComprobante &comp)
{
    // The id is tested first, so the layout is not opened for an unsaved voucher.
    if (comp.IdComprobante == 0
        || !AbrirFormularioComprobante(false, false, comp.IdPtoVta, comp.TipoComprobante, 0))
        return;
    QString pdf;
    ImprimirComprobante(comp, GetOrdenImpresionRenglones(), false, pdf);
}
