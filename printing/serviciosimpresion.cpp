#include "printing/serviciosimpresion.h"

#include "articles/serviciosexternosarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/mensajes.h"
#include "printing/encabezadolistado.h"
#include "printing/kzforms.h"
#include "session/comandosmenu.h"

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

    // "Convertir Version de Formularios"
    FijarComandoMenu(QStringLiteral("dxBarButton65"), [] {
        const int n = ConvertirFormulariosFrm();
        MsjInformacion(QStringLiteral("Formularios convertidos a la versión actual: %1.").arg(n));
    });
}
