/*
 * Records a Z closing from typed data. RegistrarCierreZExterno gathers the values through dialogs
 * and passes them to GrabarCierreZExterno, which splits the total into net and VAT with
 * NetoCierreZ and has the numbered insert write the voucher, with the VAT row added through a
 * callback. The number is looked up early for the user's sake and again when storing, which is the
 * check that counts.
 */
#include "treasury/cierrezexterno.h"

#include "companies/empresa.h"
#include "foundation/decimaltexto.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/importesreglas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"
#include "vouchers/pantalla/frmdlgtasaiva.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// A rate with no row for the current entity reads as 0, which makes the whole total net and leaves
// the VAT at 0.
TImporte porcentajeIVA(quint8 idTasa)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT PorcIVA FROM TasasIva"),
        QStringLiteral("WHERE (Id_TasaIVA = :tasa)AND(Id_Entidad = :entidad) LIMIT 1;") });
    q->paramByName(QStringLiteral("tasa")).setAsInteger(idTasa);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "PorcIVA");
}

void avisarExistente(const QString &nro)
{
    MsjError(QStringLiteral("El CierreZ ") + nro + QStringLiteral(", ya Existe"));
}

} // namespace

TImporte NetoCierreZ(const TImporte &total, const TImporte &porcentajeIVA)
{
    const TImporte divisor = TImporte(100) + porcentajeIVA;
    // A percentage of -100 or less would make the divisor zero or negative, so the total comes
    // back unchanged. Otherwise 121 at 21 % gives 12100 / 121 = 100, and 100 at 21 % gives 82.64.
    if (divisor <= TImporte())
        return total;
    return importes::Redondear2((total * 100).Entre(divisor, importes::ModoCalculo));
}

bool GrabarCierreZExterno(const TRCierreZExterno &cierre, TRComprobante &comp)
{
    const TImporte porcentaje = porcentajeIVA(cierre.IdTasaIVA);
    const TImporte neto = NetoCierreZ(cierre.Total, porcentaje);
    // Taken by subtraction, so net and VAT add up to the total to the cent: 100 - 82.64 = 17.36.
    // Rounding each on its own could miss by a cent.
    const TImporte iva = cierre.Total - neto;

    comp = TRComprobante();
    comp.Fecha = cierre.Fecha;
    comp.FechaLibroIVA = cierre.Fecha;
    comp.IdPtoVta = cierre.IdPtoVta;
    comp.NroPtoVta = cierre.NroPtoVta.left(4);
    comp.NroComprobante = cierre.Nro.left(20);
    // The amounts are assigned after this call, so nothing it does to the voucher can alter them.
    PrepararComprobanteNuevo(TREmpresa(), TipoCmp::CierreZ, comp);
    comp.SubTotal = neto;
    comp.NetoGravado = neto;
    comp.IVA = iva;
    comp.Total = cierre.Total;

    // The number is checked again, free, under the numerator row's lock (or the numbering's
    // table lock) in the same unit as the voucher and its VAT row.
    const auto filaIVA = [&](const TRComprobante &guardado) {
        // Runs as the callback of the numbered insert, once the voucher has the id this row refers
        // to.
        EjecutarEnUnidad({ QStringLiteral("INSERT INTO ComprobantesTasasIva(Id_Comprobante, "
                                          "Id_TasaIVA, PorcIVA, BaseImp, ImporteIVA)"),
                             QStringLiteral("VALUES (:comp, :tasa, :porc, :base, :iva);") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("comp")).setAsInteger(guardado.IdComprobante);
                q.paramByName(QStringLiteral("tasa")).setAsInteger(cierre.IdTasaIVA);
                ImporteParam(q.paramByName(QStringLiteral("porc")), porcentaje);
                ImporteParam(q.paramByName(QStringLiteral("base")), neto);
                ImporteParam(q.paramByName(QStringLiteral("iva")), iva);
            });
        return true;
    };
    bool guardado = false;
    try {
        guardado = InsertarComprobanteNumerado(
            comp, filaIVA, QStringLiteral("ComprobantesTasasIva WRITE"));
    } catch (const platform::DatabaseError &e) {
        MsjError(
            QStringLiteral("No se pudo grabar el Cierre Z; no se guardó nada.\n") + e.message());
        return false;
    }
    // A false result does not say why, so the number is looked up to choose the message; a refusal
    // for another reason gets none here.
    if (!guardado && ExisteComprobanteXNro(cierre.IdPtoVta, TipoCmp::CierreZ, cierre.Nro, false))
        avisarExistente(cierre.Nro);
    return guardado;
}

void RegistrarCierreZExterno()
{
    TRCierreZExterno cierre;
    cierre.Fecha = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Fecha del Cierre Z"), cierre.Fecha) != QMessageBox::Ok)
        return;
    if (!PedirNroCompLegalPtoVta(GetNombreComprobante(TipoCmp::CierreZ), true, TipoCmp::CierreZ,
            cierre.IdPtoVta, cierre.NroPtoVta, cierre.Nro))
        return;
    // Spares the user the remaining dialogs when the number is taken. It holds no lock, so another
    // workstation can still store the number before the save.
    if (ExisteComprobanteXNro(cierre.IdPtoVta, TipoCmp::CierreZ, cierre.Nro, true)) {
        avisarExistente(cierre.Nro);
        return;
    }
    double total = 0;
    if (PedirValor(QStringLiteral("Indique el Monto Total del Cierre Z"), false, total)
        != QMessageBox::Ok)
        return;
    // The dialog works with a double; passing through text with two decimals keeps binary rounding
    // residue out of the exact amount.
    cierre.Total = TImporte::DesdeTexto(DecimalDeReal(total, 2));
    if (cierre.Total.EsCero())
        return;
    cierre.IdTasaIVA = 5;
    if (!SeleccionarTasaIVA(QStringLiteral("Alicuota de IVA"), cierre.IdTasaIVA))
        return;
    TRComprobante comp;
    if (!GrabarCierreZExterno(cierre, comp))
        return;
    MsjInformacion(QStringLiteral("Se generado el Cierre Z ") + cierre.NroPtoVta + QLatin1Char('-')
        + cierre.Nro);
}
