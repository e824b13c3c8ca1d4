/*
 * Both entry points work through global print state: they clear the form variables, fill them by
 * name, print the layout file held in ArchivoFormulario and then reset the loaded-layout globals.
 * The caller must therefore load the layout first, and must load it again for the next job. The
 * letter fills one set of variables and goes out once, with the preview flag on. The labels run
 * one query and repeat fill, print and clear for each sheet, with the preview flag off.
 */
#include "printing/cartasetiquetas.h"

#include "companies/dtmodempresas.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "printing/formulariofrm.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/numeracion/numeracion.h"

#include <QRegularExpression>

namespace {

// Takes names composed at run time, such as EtiNombreCliente3; the overload for literals converts
// its name and ends here.
void set(const QString &nombre, const QVariant &valor)
{
    SetVariableFormulario(nombre, 0, valor, 2);
}

void set(const char *nombre, const QVariant &valor)
{
    set(QString::fromLatin1(nombre), valor);
}

// Passes only locality, province and postal code; the other two parts go in empty, so the street
// has to be set in its own variable.
QString domicilio(const QString &localidad, const QString &provincia, const QString &cp)
{
    return ArmarDomicilioCompleto({}, localidad, provincia, {}, cp);
}

bool imprimirSlot1(const QString &titulo, bool previsualizar)
{
    // Without the registry object the printer index falls back to 0.
    const quint8 impresora = KZWinReg ? KZWinReg->WRegGetPrinterIndex(1) : 0;
    // The layout comes from the global ArchivoFormulario, so this has to run before
    // reiniciarFormulario empties it.
    return ServiciosImpresionComprobante().ImprimirFormulario(
        titulo, ArchivoFormulario, QString(), previsualizar, false, false, 1, impresora);
}

// Drops the loaded layout so that a later job cannot print on it by accident; preparar in
// certificados.cpp, for one, refuses to go on while FormularioCargado is false.
void reiniciarFormulario()
{
    FormularioCargado = false;
    ArchivoFormulario.clear();
}

} // namespace

void ImprimirCarta(const TRComprobante &comp, const TRLugarEntrega &lugar, int numero)
{
    // The number becomes part of the title: letter 2 is titled "VerNomCarta2".
    const QString titulo = QStringLiteral("VerNomCarta") + QString::number(numero);
    // Clearing comes before any filling, issuer included, because it would wipe whatever had been
    // set; a variable not set below then stays blank instead of showing the previous document's
    // value.
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    TREmpresa e;
    CargarEmpresa(EmpOrdXId, comp.IdEmpresa, e);
    set("CodigoCliente", e.Codigo);
    set("NombreCliente", e.Nombre);
    set("NombreFantasiaCliente", e.NombreFantasia);
    set("CodYNomCliente", e.Nombre + QStringLiteral(" (") + e.Codigo + QLatin1Char(')'));
    // Id 0 means that no delivery place was chosen, and the address parts below then come from the
    // company.
    const bool conLugar = lugar.IdEmpLugEntrega != 0;
    const QString &direccion = conLugar ? lugar.Direccion : e.Direccion;
    const QString &localidad = conLugar ? lugar.Localidad : e.Localidad;
    const QString &provincia = conLugar ? lugar.Provincia : e.Provincia;
    const QString &cp = conLugar ? lugar.CodPostal : e.CodPostal;
    set("DireccionCliente", direccion);
    set("LocalidadCliente", localidad);
    set("ProvinciaCliente", provincia);
    set("DomicilioCompletoCliente", domicilio(localidad, provincia, cp));
    set("LocalidadProvinciaCliente", domicilio(localidad, provincia, cp));
    set("TelefonoCliente", e.Telefono);
    set("FaxCliente", e.FAX);
    set("CodPostalCliente", e.CodPostal);
    set("NroCUITCliente", e.CUIT);
    set("CondIVACliente", GetNombreCondicionIVA(e.CodCondIVA));
    set("CodCondIVACliente", QString::number(e.CodCondIVA));
    set("ExpresoCliente", e.Expreso);
    set("CodProveedorCliente", e.CodigoParaElCliente);
    set("ContactoCliente", e.Contacto);
    set("EMailCliente", e.EMail);
    set("WebCliente", e.PaginaWeb);
    set("FechaEnLetras", FechaEnLetras(comp.Fecha));
    // An empty due date is not set at all, so its variable stays as the clearing left it.
    if (!EsFechaVacia(comp.Vence))
        set("FechaVtoComprobante", FechaAQDate(comp.Vence));
    SetImporteVariable(QStringLiteral("TotalComprobante"), 0, comp.Total, 2);
    set("ConceptoComprobante", comp.Concepto);
    set("CodigoVendedor", GetCodigoEmpresa(comp.IdVendedor));
    set("NombreVendedor", GetNombreEmpresa(comp.IdVendedor));
    QString letras1, letras2;
    // The total is cut to two decimals before it becomes a double, so the words never round up:
    // 1234.567 is spelled as 1234.56.
    NumeroALetras(importes::TruncarDecimales(2, comp.Total).ADoubleAproximado(), letras1, letras2);
    set("ImporteEnLetras1", letras1);
    imprimirSlot1(titulo, true);
    reiniciarFormulario();
}

void ImprimirEtiquetasEmpresas(const QString &titulo, const QString &idsEmpresas)
{
    // An empty selection is not an error: nothing is printed and no message appears.
    const QString ids = idsEmpresas.trimmed();
    if (ids.isEmpty())
        return;
    // the list goes into the SQL text: only ids separated by commas
    static const QRegularExpression lista(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    // "12,7,30" passes, while "12, 7", "12,,7" and "12," are rejected because of the blank or the
    // missing id.
    if (!lista.match(ids).hasMatch()) {
        MsjError(QStringLiteral("La lista de empresas de las etiquetas no es válida: \"%1\".")
                     .arg(idsEmpresas));
        return;
    }
    LimpiarVariablesFormulario();
    // Labels come out by company name, not in the order of the ids, and an id given twice still
    // yields one label, since IN only filters rows.
    auto q = LeerDtMod({ QStringLiteral("SELECT Codigo, Nombre, Direccion, Localidad, "
                                        "Provincia, CodPostal, Telefono, Fax, CUIT, Expreso, "
                                        "Contacto, EMail, CodCondIVA FROM Empresas"),
        QStringLiteral("WHERE Id_Empresa IN (%1)").arg(ids), QStringLiteral("ORDER BY Nombre") });
    if (q->isEmpty())
        return;
    // At least one label per sheet: with 0 the inner loop would never advance the query and the
    // outer loop would never end.
    const int porHoja = qMax(1, int(FormularioFrm.RenglonesPorHoja));
    const auto texto
        = [&](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString(); };
    q->first();
    for (int hoja = 1; !q->eof(); ++hoja) {
        // The row advances together with the slot, also after the last slot of a sheet, so the
        // outer test sees the end at once. With 12 per sheet, 25 companies give sheets of 12, 12
        // and 1, and 24 give two sheets with no blank third.
        for (int i = 1; i <= porHoja && !q->eof(); ++i, q->next()) {
            const auto eti
                = [i](const char *raiz) { return QString::fromLatin1(raiz) + QString::number(i); };
            set(eti("EtiCodigoCliente"), texto("Codigo"));
            set(eti("EtiNombreCliente"), texto("Nombre"));
            set(eti("EtiDireccionCliente"), texto("Direccion"));
            set(eti("EtiLocalidadProvinciaCliente"),
                domicilio(texto("Localidad"), texto("Provincia"), texto("CodPostal")));
            set(eti("EtiCodPostalCliente"), texto("CodPostal"));
            set(eti("EtiTelefonoCliente"), texto("Telefono"));
            set(eti("EtiFaxCliente"), texto("Fax"));
            set(eti("EtiNroCUITCliente"), texto("CUIT"));
            set(eti("EtiCondIVACliente"),
                GetNombreCondicionIVA(
                    quint8(q->fieldByName(QStringLiteral("CodCondIVA")).asInteger())));
            set(eti("EtiExpresoCliente"), texto("Expreso"));
            set(eti("EtiContactoCliente"), texto("Contacto"));
            set(eti("EtiEMailCliente"), texto("EMail"));
        }
        imprimirSlot1(titulo + QStringLiteral("_Pag") + QString::number(hoja), false);
        // Without this clearing, a partly filled last sheet would repeat labels of the sheet
        // before it in its free slots.
        LimpiarVariablesFormulario();
    }
    reiniciarFormulario();
}
