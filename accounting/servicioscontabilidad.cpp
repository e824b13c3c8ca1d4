#include "accounting/servicioscontabilidad.h"

#include "accounting/asientocomprobante.h"
#include "accounting/dtmodcontab.h"
#include "accounting/imputaciones.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "accounting/pantalla/frmcontabprincipal.h"
#include "foundation/dtmodescalares.h"
#include "foundation/serviciosimputacioncontab.h"
#include "invoicing/pasosgrabacion.h"
#include "session/comandosmenu.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"

void RegistrarServiciosContabilidad()
{
    // "Módulo Contabilidad" of the main menu.
    FijarComandoMenu(QStringLiteral("ActUsaContabilidad"), MostrarContabPrincipal);

    // The annulment refuses a voucher that a live journal entry books.
    ServiciosAnulacion().ComprobanteAsentado.provide(
        [](qint32 id) { return ComprobanteAsentado(id); });

    // Automatic entries: the voucher's own save (invoicing, collections and payments) books it
    // inside its unit, and the voucher's number given later by the tax agency reaches the
    // entry's concept.
    const auto generaAsientosAuto = [] { return UsaContabilidad() && GeneraAsientosAuto(); };
    ServiciosAsientosComprobante().GeneraAsientosAuto.provide(generaAsientosAuto);
    ServiciosAsientosComprobante().AsentarComprobante.provide(AsentarComprobanteEnUnidad);
    ServiciosAsientosComprobante().RelacionarReciboConAsientoVenta.provide(
        RelacionarReciboConAsientoVenta);
    ServiciosAsientosComprobante().NroComprobanteFijado.provide(SeguirNroComprobanteEnAsientos);
    ServiciosGrabacionFacturador().GeneraAsientosAuto.provide([] { return GeneraAsientosAuto(); });
    ServiciosGrabacionFacturador().GenerarAsientoComprobante.provide(AsentarComprobanteEnUnidad);

    // "Generar Asiento Contable" of the voucher browser books the selected voucher.
    ServiciosNavegadorComprobantes().GenerarAsientoComprobante.provide(
        [](const TRComprobante &comp) { GenerarAsientoComprobante(comp); });

    // The quick creation of companies and articles asks for the new object's account; the
    // account travels as the text of its id.
    TServiciosImputacionContab &s = ServiciosImputacionContab();
    s.PreguntaImputacionCtaNuevoObjeto.provide([] { return PreguntaImputacionCtaNuevoObjeto(); });
    s.ExisteImputacionContab.provide(
        [](int tipo, qint64 idObjeto) { return ExisteImputacionContab(tipo, idObjeto) > 0; });
    s.SeleccionarCuentaImputable.provide([](const QString &titulo, QString &cuenta) {
        qint64 id = cuenta.toLongLong();
        if (SeleccionarCuentaImputable(titulo, id, true) != QMessageBox::Ok || id == 0)
            return false;
        cuenta = QString::number(id);
        return true;
    });
    s.InsertarImputacionContab.provide(
        [](int grupo, int tipo, qint64 idObjeto, const QString &cuenta, int nroCuenta,
            const QString &nombre, const QString &codigo) {
            InsertarImputacionContab(
                grupo, tipo, idObjeto, codigo, nombre, nroCuenta, cuenta.toLongLong());
        });
}
