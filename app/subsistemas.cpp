#include "app/subsistemas.h"

#include "accounting/servicioscontabilidad.h"
#include "accounts/servicioscuentas.h"
#include "app/complementos.h"
#include "articles/dtmodarticulos.h"
#include "articles/serviciosarticulos.h"
#include "companies/serviciosempresas.h"
#include "fiscal/bibliotecafe.h"
#include "fiscal/kzfiscal.h"
#include "fiscal/serviciosfe.h"
#include "integrations/serviciosintegraciones.h"
#include "invoicing/serviciosfacturacion.h"
#include "operations/serviciosoperaciones.h"
#include "printing/serviciosimpresion.h"
#include "reports/serviciosreportes.h"
#include "session/inicio.h"
#include "taxbooks/serviciosimpuestos.h"
#include "treasury/serviciostesoreria.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/servicioscomprobantes.h"

#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

TArranque g_arranque;
bool g_arrancado = false;

// Memory freed by a closed grid is kept for the next one instead of being handed back to the
// system at once: a 100,000-row grid that is closed and opened again would otherwise fault in
// every page anew, which costs more than reading its rows. Large blocks still come and go with
// the system above the mapping threshold.
void PrepararMemoria()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
#endif
}

} // namespace

QString TArranque::LineaLog() const
{
    QString biblioteca = BibliotecaFE.isEmpty() ? QStringLiteral("no disponible") : BibliotecaFE;
    if (BibliotecaFERegistrada)
        biblioteca += QStringLiteral(" (registrada en este inicio)");
    if (!ErrorBibliotecaFE.isEmpty())
        biblioteca += QStringLiteral(" - ") + ErrorBibliotecaFE;
    return QStringLiteral("Arranque: módulos %1; subsistemas %2; Tributel %3")
        .arg(
            Modulos.join(QStringLiteral(", ")), Subsistemas.join(QStringLiteral(", ")), biblioteca);
}

QStringList RegistrarSubsistemas()
{
    static const std::pair<const char *, void (*)()> registros[] = {
        { "Sesion", RegistrarServiciosSesion },
        { "Empresas", RegistrarServiciosEmpresas },
        { "Articulos", RegistrarServiciosArticulos },
        { "Comprobantes", RegistrarServiciosComprobantes },
        { "Impresion", RegistrarServiciosImpresion },
        { "Facturacion", RegistrarServiciosFacturacion },
        { "Fiscal", RegistrarServiciosFiscal },
        { "FE", RegistrarServiciosFE },
        { "Cuentas", RegistrarServiciosCuentas },
        { "Tesoreria", RegistrarServiciosTesoreria },
        { "Contabilidad", RegistrarServiciosContabilidad },
        { "Impuestos", RegistrarServiciosImpuestos },
        { "Reportes", RegistrarServiciosReportes },
        { "Operaciones", RegistrarServiciosOperaciones },
        { "Integraciones", RegistrarServiciosIntegraciones },
    };
    QStringList hechos;
    for (const auto &[nombre, registrar] : registros) {
        registrar();
        hechos << QString::fromLatin1(nombre);
    }
    return hechos;
}

const TArranque &ArrancarSistema()
{
    if (g_arrancado)
        return g_arranque;
    g_arrancado = true;
    PrepararMemoria();
    // The stores of articles and vouchers live from here to the end of the process.
    CrearDtModArticulos();
    g_arranque.Modulos << QStringLiteral("DtModArticulos");
    CrearDtModComprobantes();
    g_arranque.Modulos << QStringLiteral("DtModComprobantes");
    g_arranque.Subsistemas = RegistrarSubsistemas();
    // The page and sound modules load when first used, not here.
    RegistrarComplementos();
    const TBibliotecaFE fe = PrepararBibliotecaFE();
    g_arranque.BibliotecaFE = fe.Archivo;
    g_arranque.BibliotecaFERegistrada = fe.Registrada;
    g_arranque.ErrorBibliotecaFE = fe.Error;
    return g_arranque;
}

const TArranque &ArranqueSistema()
{
    return g_arranque;
}
