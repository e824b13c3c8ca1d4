#include "printing/serviciosimpresion.h"

#include "foundation/mensajes.h"
#include "printing/certificados.h"
#include "printing/comandera.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/movimientostock.h"
#include "session/comandosmenu.h"

namespace {

void imprimirCertificado(const TRComprobante &comp, bool soloPDF)
{
    if (comp.TipoComprobante == 122) {
        QString pdf;
        ImprimirMovimientoStock(comp, soloPDF, pdf);
        // the movement only previews: no PDF goes back to the caller
        if (DtModComprobantesImpGral)
            DtModComprobantesImpGral->OPDFName.clear();
        return;
    }
    if (comp.TipoComprobante == 105)
        ImprimirCertificadoRetencionIIBB(comp);
    else
        ImprimirCertificadoRetencion(comp);
}

} // namespace

void RegistrarServiciosImpresion()
{
    // "Convertir Version de Formularios"
    FijarComandoMenu(QStringLiteral("dxBarButton65"), [] {
        const int n = ConvertirFormulariosFrm();
        MsjInformacion(QStringLiteral("Formularios convertidos a la versión actual: %1.").arg(n));
    });

    TServiciosImpresionComprobante &s = ServiciosImpresionComprobante();
    s.ImprimirCertificado.provide(imprimirCertificado);
    s.ImprimirComandera.provide([](const TRComprobante &) { ImprimirTicketComandera(); });
    s.ImprimirEtiquetasBultos.provide(ImprimirEtiquetasCaja);
}
