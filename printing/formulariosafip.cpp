/*
 * Fills the shared form variables for three tax documents and previews them through the print
 * service. Both entry points keep the same order: clear the variables, fill the issuer's, fill the
 * document's own, then print the layout named by ArchivoFormulario, which must be set beforehand.
 * The variables are program-wide state, so the clearing is what keeps an earlier document's values
 * out of this one.
 */
#include "printing/formulariosafip.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QTime>

QString FormatearImporteMiles(const TImporte &importe)
{
    return FormatearNumero(MascaraDecimales(2), importe);
}

namespace {

// The empty PDF name, the preview flag and zero copies make this a preview with no file and no
// direct print. Without the registry object the printer index falls back to 0.
void imprimir(const QString &titulo)
{
    ServiciosImpresionComprobante().ImprimirFormulario(titulo, ArchivoFormulario, QString(), true,
        false, false, 0, KZWinReg ? KZWinReg->WRegGetPrinterIndex(1) : 0);
}

// Row 0 goes with variables that have a single value; rows are numbered from 1.
void set(const char *nombre, const QVariant &valor, quint8 renglon = 0)
{
    SetVariableFormulario(QString::fromLatin1(nombre), renglon, valor);
}

// A row whose amount is zero is skipped but keeps its number: if renglones[1] is zero,
// renglones[2] still goes to row 3. The skipped row stays as the clearing left it.
void llenarForm799(const QString &periodo, const TRenglonesForm799 &renglones, TDateTime fecha)
{
    if (fecha != 0)
        set("FechaComprobante", fecha);
    set("Periodo", periodo);
    const int n = int(qMin<qsizetype>(renglones.size(), MaxRenglonesForm799));
    for (int i = 0; i < n; ++i) {
        const TRenglonForm799 &r = renglones.at(i);
        // Rows past the variables' 128 are dropped by the variables themselves.
        if (r.Importe.EsCero() || i + 1 > CantidadValoresVariable)
            continue;
        // The check above stops at 128, so the cast to a byte cannot wrap.
        const auto renglon = quint8(i + 1);
        set("RValorGenA1", r.Codigo.left(31), renglon);
        set("RValorGenA2", QStringLiteral("027"), renglon);
        set("RValorGenA3", QStringLiteral("027"), renglon);
        set("RValorGenA4", r.Descripcion.left(81), renglon);
        set("RValorGenA5", FormatearImporteMiles(r.Importe), renglon);
    }
}

// The voucher type is printed as its code padded to two digits and then its name, so code 1 begins
// with "01 ". A date of 0 is left unset instead of being formatted as a day.
void llenarConstatacionCAE(const TRComprobante &comp)
{
    set("NombreCliente", comp.NombreEmpresa);
    set("NroCUITCliente", comp.NroCUIT);
    set("TipoComprobante",
        // A received voucher was checked as its issuer's sales voucher: that is the agency's code.
        RellenarIzquierda(
            QString::number(GetTipoAFIPComprobante(GetTipoComprobanteBase(comp.TipoComprobante))),
            2, QLatin1Char('0'))
            + QLatin1Char(' ') + GetNombreComprobante(comp.TipoComprobante));
    set("NroCompYNroPtoVta", FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante));
    if (comp.Fecha != 0)
        set("FechaComprobante", comp.Fecha);
    SetImporteVariable(QStringLiteral("TotalComprobante"), 0, comp.Total, 2);
    set("CAIE", comp.CAIE);
}

} // namespace

void ImprimirFormularioAFIP(int codigoFormulario, const QString &periodo,
    const TRenglonesForm799 &renglones, TDateTime fecha, const TRComprobante &comp,
    QString &archivoPDF)
{
    archivoPDF.clear();
    // An unknown code leaves before the shared variables are touched.
    if (codigoFormulario != FormularioAFIP799 && codigoFormulario != FormularioAFIPConstatacionCAE)
        return;
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    // periodo, renglones and fecha serve form 799 and comp serves the other one; what the chosen
    // form does not use is ignored.
    if (codigoFormulario == FormularioAFIP799) {
        llenarForm799(periodo, renglones, fecha);
        imprimir(QStringLiteral("AFIPForm799s Periodo ") + periodo);
    } else {
        llenarConstatacionCAE(comp);
        imprimir(QString());
    }
}

namespace {

// Destination of one delivery note: street and number, locality, province.
QString domicilioDestino(const platform::Dataset &q)
{
    const QString nro = q.fieldByName(QStringLiteral("DireccionNroDestino")).asString();
    // With "Ruta 8" and number "120" the street becomes "Ruta 8 120"; an empty number adds no
    // trailing space.
    QString calle = q.fieldByName(QStringLiteral("DireccionDestino")).asString().trimmed();
    if (!nro.isEmpty())
        calle += QLatin1Char(' ') + nro;
    return ArmarDomicilioCompleto(calle,
        q.fieldByName(QStringLiteral("LocalidadDestino")).asString().trimmed(),
        q.fieldByName(QStringLiteral("ProvinciaDestino")).asString().trimmed(), QString(),
        QString());
}

} // namespace

void ImprimirCOT(qint64 idCot, QString &archivoPDF)
{
    archivoPDF.clear();
    if (idCot == 0)
        return;
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    CrearDtModComprobantesImpGral();

    auto cot = LeerDtMod({ QStringLiteral("SELECT NroIntCOT, Id_EmpTransporte, Patente, "
                                          "FechaSalida, HoraSalida, CodigoCOT FROM COTS"),
                             QStringLiteral("WHERE (Id_COT = :id)") },
        QStringLiteral("id"), idCot);
    if (cot->isEmpty()) {
        MsjError(QStringLiteral("No se encuentra el COT %1.").arg(idCot));
        return;
    }
    // Stays when the carrier's id is 0, and then the carrier's code and CUIT are left unset.
    QString transportista = QStringLiteral("TRANSPORTE PROPIO");
    const qint64 idTransporte = cot->fieldByName(QStringLiteral("Id_EmpTransporte")).asInteger();
    if (idTransporte != 0) {
        TREmpresa e;
        CargarEmpresa(EmpOrdXId, idTransporte, e);
        transportista = e.Nombre;
        set("CodigoTransporte", e.Codigo);
        set("NroCUITTransporte", e.CUIT);
    }
    const QString nroInt = cot->fieldByName(QStringLiteral("NroIntCOT")).asString();
    set("NombreTransporte",
        transportista + QStringLiteral(" - Patente : ")
            + cot->fieldByName(QStringLiteral("Patente")).asString());
    set("FechaComprobante", cot->fieldByName(QStringLiteral("FechaSalida")).asDate());
    set("HoraComprobante", cot->fieldByName(QStringLiteral("HoraSalida")).asTime());
    set("NroComprobante", nroInt);
    set("CAIE", cot->fieldByName(QStringLiteral("CodigoCOT")).asString());

    // In SQL a null Estado fails the <> 22 test too, so such a row is left out. Ordering by
    // Id_COTComp fixes which notes take the first rows.
    auto remitos = LeerDtMod({ QStringLiteral("SELECT Id_Comp, DireccionDestino, "
                                              "DireccionNroDestino, LocalidadDestino, "
                                              "ProvinciaDestino FROM COTSComprobantes"),
                                 QStringLiteral("WHERE (Id_COT = :id) AND (Estado <> 22)"),
                                 QStringLiteral("ORDER BY Id_COTComp") },
        QStringLiteral("id"), idCot);
    // The row number handed to the lambda is used for its three columns, which keeps a note's
    // date, number and address on one row.
    LlenarRenglonesAvisando(*remitos, [](const platform::Dataset &remito, quint8 renglon) {
        const auto id = qint32(remito.fieldByName(QStringLiteral("Id_Comp")).asInteger());
        TRComprobante comp;
        CargarComprobante(id, comp);
        // The voucher is loaded here for its date alone; an invalid date prints as empty text.
        const QDate fecha = FechaAQDate(comp.Fecha);
        set("RValorGenA1", fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yy")) : QString(),
            renglon);
        set("RValorGenA2", GetNombreAbrevYNroComprobante(id), renglon);
        set("RValorGenA3", domicilioDestino(remito), renglon);
    });
    imprimir(QStringLiteral("COT Nro ") + nroInt);
}
