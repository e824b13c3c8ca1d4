// The point-of-sale screen's fiscal tools reach the driver through the table of the voucher
// subsystem, filled here at start-up.

#include "fiscal/fiscalespendientes.h"
#include "fiscal/kzfiscal.h"

#include "companies/empresa.h"
#include "foundation/dtmodescalares.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/hook.h"
#include "session/serviciosprincipal.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/numeracion/numeracion.h"

void RegistrarServiciosFiscal()
{
    // The invoicing screen's save prints a fiscal point of sale's voucher before storing it.
    TServiciosGrabacionFacturador &g = ServiciosGrabacionFacturador();
    g.InicializarImpFiscal.provide([](qint32 id) { return InicializarImpFiscal(id); });
    g.ImprimirComprobanteFiscal.provide(
        [](TEdicionComprobante &ed) { return ImprimirComprobanteFiscal(ed); });
    g.ComprobanteFiscalGuardado.provide([] { OlvidarComprobanteFiscalImpreso(); });
    g.MarcarFiscalGuardado.provide([](const TRComprobante &c) { return MarcarFiscalGuardado(c); });
    ServiciosTerminacion().ValidarComprobanteFiscal.provide(
        [](TEdicionComprobante &ed) { return ValidarComprobanteFiscal(ed); });

    TServiciosFiscalPtoVta &s = ServiciosFiscalPtoVta();
    s.InicializarImpFiscal.provide([](qint32 id) { return InicializarImpFiscal(id); });
    s.RealizaCierreFiscal.provide([](qint32 id, quint8 tipo, TRComprobante &comp) {
        if (!InicializarImpFiscal(id))
            return false;
        TRCierreFiscal cierre;
        if (!KzFisc()->RealizaCierreFiscal(tipo, comp, cierre))
            return false;
        // Epson printers give no totals: the closing is still a voucher of its type.
        if (comp.TipoComprobante == 0) {
            comp.IdPtoVta = id;
            comp.Fecha = GetFechaHoraServidor();
            PrepararComprobanteNuevo(TREmpresa(), tipo, comp);
        }
        return true;
    });
    s.CancelarComprobanteFiscal.provide([](qint32 id) {
        return InicializarImpFiscal(id) && KzFisc()->CancelarComprobanteFiscal();
    });
    s.GetFechaHoraFiscal.provide([](qint32 id, TDateTime &fh) {
        return InicializarImpFiscal(id) && KzFisc()->GetFechaHoraFiscal(fh);
    });
    s.SetFechaHoraFiscal.provide([](qint32 id, TDateTime fh) {
        return InicializarImpFiscal(id) && KzFisc()->SetFechaHoraFiscal(fh);
    });
    s.MostrarImpFiscEstado.provide([](qint32 id) { MostrarImpFiscEstado(id); });
    s.MarcaModeloFiscal.provide([](qint32 id, QString &marca, int &modelo) {
        if (!InicializarImpFiscal(id))
            return false;
        marca = KzFisc()->ImpFiscal == TImpresoraFiscal::TIFEpson ? QStringLiteral("Epson")
                                                                  : QStringLiteral("Hasar");
        modelo = KzFisc()->ImpModelo;
        return true;
    });
    s.GetLineaFiscal.provide([](qint32 id, int linea) {
        if (!InicializarImpFiscal(id) || !KzFisc()->EsHasar())
            return QString();
        return KzFisc()->HasarOcx->Encabezado(linea);
    });
    s.SetLineaFiscal.provide([](qint32 id, int linea, const QString &texto) {
        if (InicializarImpFiscal(id) && KzFisc()->EsHasar())
            KzFisc()->HasarOcx->SetEncabezado(linea, texto);
    });
    s.SetREImpresionXCancelacion.provide([](qint32 id) {
        return InicializarImpFiscal(id) && KzFisc()->SetREImpresionXCancelacion(QLatin1Char('S'));
    });
    s.SetLimiteConsFinal.provide([](qint32 id, qint64 limite) {
        return InicializarImpFiscal(id) && KzFisc()->SetLimiteConsFinal(TImporte(limite));
    });

    // Fiscal documents printed and not stored are told once the main window is ready.
    ServiciosPrincipal().AvisosAlIniciar.provide([] { AvisarFiscalesPendientes(); });

    // The voucher type of the invoicing screen follows the model of the point of sale's printer.
    ServiciosFacturador().InicializarImpFiscalModelo.provide([](qint64 idPtoVta, int &modelo) {
        modelo = InicializarImpFiscalModelo(qint32(idPtoVta));
        return modelo != 0;
    });
}
