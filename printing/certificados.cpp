/*
 * Both entry points hand the caller's record to preparar, which reloads the certificate by its id,
 * gathers its tax row, supplier and payment into one Certificado, and sets the issuer, supplier
 * and date variables. Each then adds its own number and ValorGen texts and prints through
 * ImprimirComprobantePropio. The variables are global, so filling and printing must run as one
 * uninterrupted sequence, and the layout must already be loaded.
 */
#include "printing/certificados.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <memory>

namespace {

void set(const char *nombre, const QVariant &valor)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, 2);
}

// Rounds the amount while it is still a TImporte and only then converts it for the mask. The order
// matters: 1.005 becomes 1.01, whereas as a double it lies just below the half and would give
// 1.00.
QString mascara(const TImporte &v)
{
    return FormatearNumero(QStringLiteral("#,##0.00"),
        v.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).ADoubleAproximado());
}

// The ValorGen variables are text, so the currency sign and the mask have to be part of the value
// itself.
QString dolar(const TImporte &v)
{
    return QStringLiteral("$ ") + mascara(v);
}

// Reads the current row of the branch table. A missing data module, a closed or empty table and an
// unknown column all give an empty text, so the certificate still prints, with that part blank.
QString campoSucursal(const char *columna)
{
    const platform::Dataset *s = DtMod ? DtMod->MyTSucursales : nullptr;
    if (!s || !s->isActive() || s->isEmpty())
        return {};
    platform::Field *f = s->findField(QString::fromLatin1(columna));
    return f ? f->asString() : QString();
}

// Everything one certificate needs, filled by preparar and owned by the calling function until it
// has printed.
struct Certificado
{
    TRComprobante comp; // the Facturas row
    TROtrosTributos otro; // its first other-tax row
    TREmpresa proveedor;
    TRComprobante aplicado; // the payment
};

// Steps shared by both families; false when nothing is to be printed.
bool preparar(const TRComprobante &cert, Certificado &c)
{
    // The layout is checked first, before any query; this is the case in which preparar itself
    // shows a message.
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No Determino el formulario previamente"));
        return false;
    }
    if (!CargarComprobante(cert.IdComprobante, c.comp))
        return false;
    auto otros = std::make_unique<TAROtrosTributos>();
    if (!CargarOtrosTributos(cert.IdComprobante, true, *otros))
        return false;
    // Only the first row is kept, and the array is released on return.
    c.otro = (*otros)[0];
    CargarEmpresa(EmpOrdXId, c.comp.IdEmpresa, c.proveedor);
    // The link leads from the certificate to the payment it was issued for, whose number and total
    // the callers print.
    CargarComprobante(GetIdComprobanteAfectado(cert.IdComprobante), c.aplicado);

    // Clearing waits until the certificate and its taxes have loaded, so a failed load leaves the
    // variables untouched.
    LimpiarVariablesFormulario();
    // The general issuer data goes in first, and the branch's name, street and locality then
    // replace three of its values; in the opposite order the branch would be overwritten.
    LlenarVariablesEmisor();
    set("NombreEmisor", campoSucursal("Nombre"));
    set("DireccionEmisor", QStringLiteral("Calle: ") + campoSucursal("Direccion"));
    set("LocalidadEmisor",
        QStringLiteral("Localidad: ") + campoSucursal("Localidad")
            + QStringLiteral(" - Provincia : ")
            + GetNombreProvincia(campoSucursal("CodigoProvincia").toInt())
            + QStringLiteral(" - C.P : ") + campoSucursal("CodPostal"));
    const TREmpresa &p = c.proveedor;
    set("NombreCliente", p.Nombre);
    set("NombreFantasiaCliente", p.NombreFantasia);
    set("DireccionCliente", QStringLiteral("Calle: ") + p.Direccion);
    set("LocalidadCliente",
        QStringLiteral("Localidad: ") + p.Localidad + QStringLiteral(" - Provincia : ")
            + p.Provincia + QStringLiteral(" - C.P : ") + p.CodPostal);
    set("NroCUITCliente", p.CUIT);
    LlenarVariablesFecha(c.comp.Fecha);
    return true;
}

// The comparison sorts as 1 or 0, so a matching code comes first and LIMIT 1 takes it. With codes
// 19, 78 and 94, asking for 78 gives 78, and asking for 50 gives 19. Only an empty table returns
// an empty text.
QString descripcionRegimen(const QString &codigo)
{
    // no matching regime: the first one, as the regimes' list stands on it
    // a regime without a description (the shipped rows have none) shows its concepts
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT Codigo, IFNULL(NULLIF(Descripcion, ''), "
                         "Conceptos) AS Descripcion FROM kztables.Afip_RetGanRG830"),
            QStringLiteral("ORDER BY (Codigo = :codigo) DESC, Codigo LIMIT 1") });
    q->paramByName(QStringLiteral("codigo")).setAsString(codigo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("Descripcion")).asString();
}

} // namespace

void ImprimirCertificadoRetencion(const TRComprobante &cert)
{
    Certificado c;
    if (!preparar(cert, c))
        return;
    const bool suss = c.comp.TipoComprobante == TipoCmp::RetencionPatronalPagos;
    // Payroll withholdings are recognised by the wording of the concept, so changing that text
    // where receipts are created changes what prints here.
    const bool sueldo = ContieneTexto(c.comp.Concepto, QStringLiteral("Recibo de Sueldo"));
    const bool devolucion = c.otro.EsDevolucion;
    const QString nroAplicado = GetNombreYNroComprobante(c.aplicado.IdComprobante);

    set("NroCompYNroPtoVta",
        suss
            ? c.comp.NroComprobante
            : QStringLiteral("0000-") + FormatearNroLegal(c.comp.NroPtoVta, c.comp.NroComprobante));
    // Code 499 selects the VAT title and any other code the income-tax one; the code is trimmed so
    // that padding does not defeat the comparison.
    QString v1 = c.otro.CodigoRegimen.trimmed() == QLatin1String("499")
        ? QStringLiteral("Impuesto al Valor Agregado")
        : QStringLiteral("Impuesto a las Ganancias");
    QString v2 = sueldo ? QStringLiteral("Rentas del Trabajo Personal bajo Relación de Dependencia")
                        : AjustarTextoEnLineas(50, descripcionRegimen(c.otro.CodigoRegimen));
    // Must follow the two choices above, since social security replaces both texts whatever the
    // regime code is.
    if (suss) {
        v1 = QStringLiteral("Contribución SUSS");
        v2 = c.otro.Concepto;
    }
    set("ValorGen1", v1);
    set("ValorGen2", v2);
    set("ValorGen3", sueldo || devolucion ? cert.Concepto : nroAplicado);
    // A payroll certificate leaves the payment total blank. Elsewhere Abs prints the amount
    // without its sign.
    if (!sueldo)
        set("ValorGen4", dolar(c.aplicado.Total.Abs()));
    set("ValorGen5", dolar(c.comp.Total.Abs()));
    set("ValorGen6", QStringLiteral("NO"));
    // Set for refunds only; on other certificates the variable stays cleared.
    if (devolucion)
        set("ValorGen7",
            QStringLiteral("0000-") + GetNroLegalComprobante(c.aplicado.IdComprobante));
    // every certificate prints where the income-tax ones do
    ImprimirComprobantePropio(c.comp, QStringLiteral("RetGanancias"), 100, false);
}

void ImprimirCertificadoRetencionIIBB(const TRComprobante &cert)
{
    Certificado c;
    if (!preparar(cert, c))
        return;
    const TREmpresa &p = c.proveedor;
    set("NroCompYNroPtoVta", c.comp.NroComprobante);
    set("DomicilioCompletoCliente",
        ArmarDomicilioCompleto({}, p.Localidad, p.Provincia, {}, p.CodPostal));
    set("ValorGen1", GetNombreYNroComprobante(c.aplicado.IdComprobante));
    set("ValorGen2", dolar(c.otro.BaseImp));
    set("ValorGen3", QStringLiteral("% ") + mascara(c.otro.Porc));
    set("ValorGen4", dolar(c.comp.Total));
    // The province of the tax row completes the name: for one called Mendoza it is
    // "RetIBB_Mendoza", so the names must agree with what GetNombreProvincia returns.
    ImprimirComprobantePropio(
        c.comp, QStringLiteral("RetIBB_") + GetNombreProvincia(c.otro.IdProv), 100, false);
}
