/*
 * Wires e-invoicing to its neighbours in both directions. The constructor gives the forms' table
 * its default layout lookup and printing, and ServiciosFE hands out that one table to whoever
 * calls or replaces a hook. RegistrarServiciosFE attaches the menu commands and the authorisation
 * step of the invoicing save.
 */
#include "fiscal/serviciosfe.h"

#include "fiscal/autorizacionfe.h"
#include "fiscal/frmcomprobantesfemuestra.h"
#include "fiscal/frmvepalta.h"
#include "fiscal/padronfe.h"
#include "invoicing/pasosgrabacion.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "vouchers/consultascomprobantes.h"

TServiciosFE::TServiciosFE()
    : AbrirFormularioComprobanteFE([](const TRComprobante &c) {
        const bool electronico = EsComprobanteElectronico(c.IdComprobante);
        return AbrirFormularioComprobante(electronico, EsComprobanteDeConcepto(c.IdComprobante),
            c.IdPtoVta, c.TipoComprobante, quint8(c.CodigoProvincia));
    })
    , ImprimirComprobanteFE([](const TRComprobante &c, bool soloPDF) {
        QString pdf;
        ImprimirComprobante(c, GetOrdenImpresionRenglones(), soloPDF, pdf);
    })
{ }

TServiciosFE &ServiciosFE()
{
    // Built on the first call and kept until exit, so a hook replaced by one caller is seen by the
    // rest.
    static TServiciosFE servicios;
    return servicios;
}

void RegistrarServiciosFE()
{
    FijarComandoMenu(QStringLiteral("ActCompWSFE"), [] { MostrarComprobantesFEMuestra(); });
    FijarComandoMenu(QStringLiteral("ActImpuestosVEP"), [] { MostrarVEPAlta(); });
    // The invoicing screen's save offers the authorisation once the voucher is stored.
    ServiciosGrabacionFacturador().AutorizarComprobanteFE.provide(
        [](qint32 id) { return AutorizarComprobanteFE(id); });
    RegistrarPadronFE();
}
