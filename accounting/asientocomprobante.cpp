#include "accounting/asientocomprobante.h"

#include "accounting/asientosauto.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "foundation/mensajes.h"
#include "vouchers/dtmodcomprobantes.h"

bool GenerarAsientoComprobante(const TRComprobante &comp)
{
    if (comp.IdComprobante == 0 || !AbrirContabDatos())
        return false;
    const QString nombre = GetNombreAbrevYNroComprobante(comp.IdComprobante);
    if (ComprobanteAsentado(comp.IdComprobante)) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", ya se encuentra asentado."));
        return false;
    }
    // An annulled voucher moved nothing: there is nothing to book.
    if (GetEstadoComprobante(comp.IdComprobante) != 20) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", no se encuentra activo: no genera Asiento."));
        return false;
    }
    TTipoAsientoAuto tipo;
    SetOfTipoComprobante so;
    if (!TipoAsientoDeComprobante(comp.TipoComprobante, tipo, so)) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", no genera Asientos Contables."));
        return false;
    }
    TAsientoConDetalle asiento;
    asiento.A.Fecha = comp.Fecha;
    asiento.A.Concepto = nombre.left(120);
    asiento.A.IdEjercicio = IdEjercicioActivo();
    QString ids = QString::number(comp.IdComprobante);
    QString mError;
    const bool armado = tipo == TTipoAsientoAuto::Ventas || tipo == TTipoAsientoAuto::Compras
        ? ArmaAsientoCompraVentas(tipo, false, ids, so, asiento, mError)
        : ArmaAsientoCobrosPagos(tipo, false, ids, asiento, mError);
    if (!armado) {
        MsjError(QStringLiteral("Imposible generar Asiento : ") + mError);
        return false;
    }
    qint64 idAsiento = 0;
    return IngresarAsientoPropuesto(asiento, ids, idAsiento) == QMessageBox::Ok && idAsiento != 0;
}
