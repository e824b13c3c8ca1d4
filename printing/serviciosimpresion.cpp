#include "printing/serviciosimpresion.h"

#include "articles/precios/serviciosexternoslistas.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "printing/certificados.h"
#include "printing/comandera.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/encabezadolistado.h"
#include "printing/formulariosafip.h"
#include "printing/impresioncomprobante.h"
#include "printing/impresionmasiva.h"
#include "printing/kzforms.h"
#include "printing/movimientostock.h"
#include "printing/resumencomprobante.h"
#include "session/comandosmenu.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/serviciosformulariosafip.h"

namespace {

void imprimirCertificado(const TRComprobante &comp, bool soloPDF)
{
    if (comp.TipoComprobante == TipoCmp::MovimientoStock) {
        QString pdf;
        ImprimirMovimientoStock(comp, soloPDF, pdf);
        // the movement only previews: no PDF goes back to the caller
        if (DtModComprobantesImpGral)
            DtModComprobantesImpGral->OPDFName.clear();
        return;
    }
    if (comp.TipoComprobante == TipoCmp::RetencionIBPagos)
        ImprimirCertificadoRetencionIIBB(comp);
    else
        ImprimirCertificadoRetencion(comp);
}

} // namespace

void RegistrarServiciosImpresion()
{
    // An article's picture previews on its own page, on the listings' printer.
    ServiciosExternosArticulos().ImprimirImagen.provide(
        [](const QString &titulo, const QImage &imagen, const std::function<void()> &) {
            ImprimirImagen(titulo, imagen, 1);
        });
    // The company data sheet is a listing: it takes the common title and footer.
    ServiciosExternosEmpresas().ArmarEncabezadoListado.provide([](platform::report::Report &r) {
        ArmarEncabezadoListado(&r);
        return true;
    });

    // The price list takes the common title lines only.
    ServiciosExternosListas().ArmarEncabezadoListadoSimple.provide(
        [](platform::report::Report &r) { ArmarEncabezadoListadoSimple(&r); });

    // "Convertir Version de Formularios"
    FijarComandoMenu(QStringLiteral("dxBarButton65"), [] {
        const int n = ConvertirFormulariosFrm();
        MsjInformacion(QStringLiteral("Formularios convertidos a la versión actual: %1.").arg(n));
    });

    FijarComandoMenu(QStringLiteral("ActTAdminImpresionMasivaDeComprobantes"),
        [] { ImprimirComprobantesMasivo(); });

    TServiciosImpresionComprobante &s = ServiciosImpresionComprobante();
    s.ImprimirCertificado.provide(imprimirCertificado);
    s.ImprimirComandera.provide([](const TRComprobante &) { ImprimirTicketComandera(); });
    s.ImprimirEtiquetasBultos.provide(ImprimirEtiquetasCaja);

    TServiciosFormulariosAFIP &afip = ServiciosFormulariosAFIP();
    afip.AbrirFormularioAFIP.provide(AbrirFormularioAFIP);
    afip.ImprimirFormularioAFIP.provide(ImprimirFormularioAFIP);
    // The voucher browser prints through the voucher's layout at its point of sale.
    TServiciosNavegadorComprobantes &n = ServiciosNavegadorComprobantes();
    n.AbrirFormularioComprobante.provide(AbrirFormularioComprobante);
    n.ImprimirComprobante.provide([](const TRComprobante &comp, quint8 orden) {
        QString pdf;
        ImprimirComprobante(comp, orden, false, pdf);
    });
    n.GetOrdenImpresionRenglones.provide(GetOrdenImpresionRenglones);
    n.ImprimirResumenComprobante.provide(ImprimirResumenComprobante);
}
