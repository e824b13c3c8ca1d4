/*
 * Prints a stored voucher by choosing its layout, settling copies, printer, preview and PDF path,
 * and handing the result to a renderer or to a hook for kinds printed elsewhere.
 * AbrirFormularioComprobante must run first: it leaves the layout in FormularioCargado and
 * ArchivoFormulario, which ImprimirComprobante uses and then resets. The print data module carries
 * OnlyPDF and OPDFName between the steps, down to ImprimirComprobantePropio. A TCorridaImpresion
 * object alive during a print replaces the stored settings with its own.
 */
#include "printing/impresioncomprobante.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmintdlg.h"
#include "foundation/kzfechas.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/table.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/frmrptforms.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

void noDisponible()
{
    MsjInformacion(
        QStringLiteral("La impresión de este tipo de comprobante todavía no está disponible."));
}

} // namespace

// The initializers install the fallbacks, which callers can replace one by one. The :: before
// ImprimirFormulario is needed because inside the constructor the plain name finds the member
// hook, not the free renderer function.
TServiciosImpresionComprobante::TServiciosImpresionComprobante()
    : GetAjustesImpresionTipo(LeerAjustesImpresionTipo)
    , PreguntarCopias([](const QString &titulo, qint32 &copias) {
        return PedirEntero(titulo, copias) == QMessageBox::Ok;
    })
    , ImprimirFormulario(::ImprimirFormulario)
    , ImprimirCertificado([](const TRComprobante &, bool) { noDisponible(); })
    , ImprimirComprobanteOperacion([](const TRComprobante &, bool) { noDisponible(); })
    , ImprimirComandera([](const TRComprobante &) { noDisponible(); })
    , ImprimirEtiquetasBultos([](const TRComprobante &) { noDisponible(); })
{ }

TServiciosImpresionComprobante &ServiciosImpresionComprobante()
{
    // Built on the first call and kept until the program ends, so a hook assigned through the
    // returned reference holds for later prints too.
    static TServiciosImpresionComprobante s;
    return s;
}

namespace {

struct Corrida
{
    quint8 Impresora = 0;
    qint32 Copias = 0;
};
// Empty outside a batch run; its having a value is the only sign that a run is under way.
std::optional<Corrida> g_corrida;

} // namespace

// Stores the run's settings in the one shared slot. A second object created while the first lives
// would overwrite them, and whichever is destroyed first would end the run for both.
TCorridaImpresion::TCorridaImpresion(quint8 impresora, qint32 copias)
{
    g_corrida = Corrida { impresora, copias };
}

TCorridaImpresion::~TCorridaImpresion()
{
    g_corrida.reset();
}

// Outside a run the question goes to the replaceable hook. During a run the settings are built
// from scratch, so Previsualizar has to be cleared explicitly because its default is true;
// CarpetaPDF stays empty, which does no harm while PDF is false.
TAjustesImpresionTipo AjustesImpresionVigentes(qint32 idPtoVta, quint8 tipo)
{
    if (!g_corrida)
        return ServiciosImpresionComprobante().GetAjustesImpresionTipo(idPtoVta, tipo);
    TAjustesImpresionTipo a;
    a.Copias = g_corrida->Copias;
    a.Impresora = g_corrida->Impresora;
    a.Previsualizar = false;
    a.PDF = false;
    return a;
}

bool HayCorridaImpresion()
{
    return g_corrida.has_value();
}

bool PreguntaCantidadCopiasVigente()
{
    return !g_corrida && OpcionSucursal("PreguntaCantidadCopias");
}

// The stored printer name becomes an index in the list of available printers. A name not in the
// list gives -1, which the clamp turns into 0, the first printer; an index over 255 becomes 255 so
// that it fits the quint8.
TAjustesImpresionTipo LeerAjustesImpresionTipo(qint32 idPtoVta, quint8 tipo)
{
    const TConfigImpresionComprobante c = LeerConfigImpresion(idPtoVta, tipo);
    TAjustesImpresionTipo a;
    a.Copias = c.Copias;
    // The renderer takes the printer by its place in the system's list.
    a.Impresora = quint8(qBound(0, int(ImpresorasDisponibles().indexOf(c.Impresora)), 255));
    a.Previsualizar = c.Previsualizar;
    a.PDF = c.GenerarPDF;
    a.CarpetaPDF = c.CarpetaPDF;
    return a;
}

// Each guard covers a case where the branch option cannot be read: no data module, a closed or
// empty table, or no such column. The option then stays empty, matches nothing and gives the
// default order.
quint8 GetOrdenImpresionRenglones()
{
    QString opcion;
    if (DtMod && DtMod->MyTSucursales && DtMod->MyTSucursales->isActive()
        && !DtMod->MyTSucursales->isEmpty())
        if (auto *f = DtMod->MyTSucursales->findField(QStringLiteral("OrdenImpresionComprobantes")))
            opcion = f->asString().trimmed();
    // The position in this array is the returned code, so reordering the names changes what stored
    // options mean. The comparison is exact, case included: "Cantidad" gives 2, but "cantidad"
    // falls through to the default.
    static const char *const opciones[]
        = { "Renglones", "Codigo", "Cantidad", "Descripcion", "Importe" };
    for (quint8 i = 0; i < 5; ++i)
        if (opcion == QLatin1String(opciones[i]))
            return i;
    return OrdenRenglonNro;
}

namespace {

// The file name without its ".frm" extension.
QString sinExtension(const QString &nombre)
{
    // The test ignores case and chopped(4) removes exactly the four characters of the extension:
    // "Remito.FRM" gives "Remito", while "Remito" comes back unchanged.
    return nombre.endsWith(QStringLiteral(".frm"), Qt::CaseInsensitive) ? nombre.chopped(4)
                                                                        : nombre;
}

void mensajeDebug(const QString &texto)
{
    if (EsDebug())
        MsjMostrar(texto);
}

} // namespace

bool AbrirFormularioComprobante(
    bool electronico, bool deConcepto, qint32 idPtoVta, quint8 tipo, quint8 provincia)
{
    // The previous resolution is cleared before the first exit, so an early failure cannot leave
    // an older layout marked as loaded. NomArchFormsINI starts at the default forms.ini and is
    // replaced below only when the point of sale's folder has its own.
    FormularioCargado = false;
    NomArchFormsINI = AgregarBarraFinal(GetDefaultFormsPath()) + QStringLiteral("forms.ini");
    ArchivoFormulario.clear();
    mensajeDebug(QStringLiteral("Forms.ini : ") + NomArchFormsINI);
    if (!TiposImprimibles.contiene(tipo))
        return false;
    CrearDtModComprobantesImpGral();

    const QString carpeta = AgregarBarraFinal(GetFormsPath(idPtoVta));
    const QString formsIniTmp = UbicarArchivoSinMayusculas(carpeta + QStringLiteral("forms.ini"));
    if (QFileInfo(formsIniTmp).isFile()) {
        NomArchFormsINI = formsIniTmp;
        mensajeDebug(QStringLiteral("\"NomArchFormsINI := FormsINITmp\" : ") + NomArchFormsINI);
    }
    // Returns false after the message, so each failure exit can report and leave in one statement.
    const auto noEncontrado = [](const QString &archivo, const QString &detalle = {}) {
        MsjError(
            QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"%1\"")
                .arg(archivo)
            + detalle);
        return false;
    };
    QString nombre;
    const int tipoPapel = GetTipoPapelPtoVta(idPtoVta);
    GetFormINI(tipoPapel, GetNombreComprobante(tipo), nombre);
    mensajeDebug(QStringLiteral("GetFormINI : ") + nombre);
    // Without a name there is no layout path to show: the forms.ini that was read is named, and
    // the entry it lacks when the file is there.
    if (nombre.isEmpty())
        return noEncontrado(NomArchFormsINI,
            QFileInfo(NomArchFormsINI).isFile()
                ? QStringLiteral(", que no indica el formulario \"%1\" del tipo de papel %2")
                      .arg(GetNombreComprobante(tipo))
                      .arg(tipoPapel)
                : QString());
    // The province code goes before the extension: "RetIB.frm" with province 4 becomes
    // "RetIB4.frm".
    if (tipo == TipoCmp::RetencionIBPagos)
        nombre = sinExtension(nombre) + QString::number(provincia) + QStringLiteral(".frm");
    if (electronico)
        nombre = sinExtension(nombre) + QStringLiteral("_FE.frm");
    // The suffixes accumulate, as sinExtension strips only the extension. For an electronic
    // voucher of concepts, "Fact.frm" is already "Fact_FE.frm" here, then becomes
    // "Fact_FE_Cpto.frm" and finally "Fact_FE_Cpto_FECpto.frm", which is the file that must exist.
    if (deConcepto) {
        nombre = sinExtension(nombre) + QStringLiteral("_Cpto.frm");
        if (electronico)
            nombre = sinExtension(nombre) + QStringLiteral("_FECpto.frm");
    }
    const QString ruta = UbicarArchivoSinMayusculas(carpeta + nombre);
    if (!QFileInfo(ruta).isFile())
        return noEncontrado(carpeta + nombre);
    ArchivoFormulario = ruta;
    // ArchivoFormulario is set before loading and keeps the path even if the load fails, so
    // FormularioCargado is the flag to test. RenglonesFormulario changes only after a successful
    // load.
    FormularioCargado = CargarFormularioFrm(ArchivoFormulario);
    if (FormularioCargado)
        RenglonesFormulario = FormularioFrm.RenglonesPorHoja;
    return FormularioCargado;
}

namespace {

// The file name of one component of a PDF path, cleaned of what file names may not hold; empty,
// after telling the user, when nothing is left.
bool componenteArchivo(const QString &texto, QString &limpio)
{
    // An EKzError from the cleaning is treated like an empty result, so both end in the same
    // message, which shows the text as it was before cleaning.
    try {
        limpio = LimpiarNombreArchivo(texto).trimmed();
    } catch (const EKzError &) {
        limpio.clear();
    }
    // "." and ".." are valid path parts but not names: used as the type's folder, the first would
    // add no level and the second would climb to the parent of the PDF folder.
    if (limpio.isEmpty() || limpio == QLatin1String(".") || limpio == QLatin1String("..")) {
        MsjError(QStringLiteral("Imposible armar el nombre del archivo PDF \"%1\".").arg(texto));
        return false;
    }
    return true;
}

} // namespace

QString RutaPDFComprobante(
    const QString &carpeta, const QString &nombreTipo, const QString &documento)
{
    QString tipo, doc;
    // The || stops at the first component that fails, so the user gets at most one message per
    // path.
    if (!componenteArchivo(nombreTipo, tipo) || !componenteArchivo(documento, doc))
        return {};
    return QDir::toNativeSeparators(
        QDir(QDir(carpeta).filePath(tipo)).filePath(doc + QStringLiteral(".pdf")));
}

namespace {

// A column absent from the calculation query gives an empty string, which a numeric conversion
// such as the one for CantBultos reads as 0.
QString campoCalc(const char *columna)
{
    const platform::Dataset &c = *DtModComprobantesImpGral->MyQCompCalc;
    platform::Field *f = c.findField(QString::fromLatin1(columna));
    return f ? f->asString() : QString();
}

quint8 copiasValidas(qint64 copias)
{
    // Clamping comes before the cast because a bare cast to quint8 would wrap: 256 copies would
    // become 0. Here 300 gives 255 and -2 gives 0.
    return quint8(qBound(qint64(0), copias, qint64(255)));
}

// Where the print goes after the voucher has been through the general path once.
enum class Siguiente { Fin, GuiaDeTransporte };

// Sends the voucher down one path, and the order of the tests matters: kinds with their own hook
// leave before the layout check, so they can print with no layout loaded. The return value asks
// ImprimirComprobante for a second pass with the transport guide; the other exits give Fin.
Siguiente imprimir(TRComprobante &comp, quint8 orden, bool soloPDF)
{
    TServiciosImpresionComprobante &s = ServiciosImpresionComprobante();
    const quint8 tipo = comp.TipoComprobante;
    if (comp.IdComprobante == 0 || !TiposImprimibles.contiene(tipo))
        return Siguiente::Fin;
    CrearDtModComprobantesImpGral();
    TDtModComprobantesImpGral &m = *DtModComprobantesImpGral;
    // Stored in the module because ImprimirComprobantePropio has no such parameter and reads the
    // flag from there.
    m.OnlyPDF = soloPDF;

    // Types without a calculation copy stop here: the four withholdings and the stock movement go
    // to the certificate hook, and the others end without a message.
    if (!TiposConCopiaCalculo.contiene(tipo)) {
        if (tipo == TipoCmp::RetencionGananciaPagos || tipo == TipoCmp::RetencionPatronalPagos
            || tipo == TipoCmp::RetencionIVAPagos || tipo == TipoCmp::RetencionIBPagos
            || tipo == TipoCmp::MovimientoStock)
            s.ImprimirCertificado(comp, soloPDF);
        return Siguiente::Fin;
    }
    if (TiposRecibos.contiene(tipo) || tipo == TipoCmp::OrdenPago || tipo == TipoCmp::BancoDeposito
        || tipo == TipoCmp::VentaCheques) {
        AbrirCalculoComprobante(comp.IdComprobante, orden);
        s.ImprimirComprobanteOperacion(comp, soloPDF);
        return Siguiente::Fin;
    }
    if (!AbrirCalculoComprobante(comp.IdComprobante, orden)) {
        MsjError(
            QStringLiteral("Imposible imprimir comprobante, no se encuentra copia del cálculo."));
        return Siguiente::Fin;
    }
    if (GetClasePtoVta(comp.IdPtoVta) == 6) {
        s.ImprimirComandera(comp);
        return Siguiente::Fin;
    }
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No determino el formulario previamente."));
        return Siguiente::Fin;
    }

    const QString nombreTipo = GetNombreComprobante(tipo);
    const QString nroLegal = FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante);
    QString documento = DocumentoComprobante(comp);

    const TAjustesImpresionTipo ajustes = AjustesImpresionVigentes(comp.IdPtoVta, tipo);
    qint32 copias = ajustes.Copias;
    if (tipo == TipoCmp::GuiaTransporte) {
        // The package count of the voucher replaces the configured copies, those of a batch run
        // included. With EsZuneks set, 3 packages give 6 copies.
        copias = qint32(campoCalc("CantBultos").toInt());
        if (LeerIniFlag(IniSeccion, QStringLiteral("EsZuneks")))
            copias *= 2;
        if (LeerIniFlag(IniSeccion, QStringLiteral("EsTessavo"))) {
            SetVariableFormulario(QStringLiteral("NroRemito"), 0, nroLegal);
            s.ImprimirEtiquetasBultos(comp);
            return Siguiente::Fin;
        }
    }
    // Declining the question ends the whole print: no PDF is written, and a delivery note is not
    // followed by its guide. The answer overwrites copias, whatever its source.
    if (!soloPDF && PreguntaCantidadCopiasVigente()
        && !s.PreguntarCopias(QStringLiteral("Copias ") + nombreTipo, copias))
        return Siguiente::Fin;

    CargarVariablesComprobante();

    if (LeerIniFlag(IniSeccion, QStringLiteral("EsGrumelta"))) {
        QString cuit;
        if (DtMod && DtMod->MyTEntidades && !DtMod->MyTEntidades->isEmpty())
            if (auto *f = DtMod->MyTEntidades->findField(QStringLiteral("NroCUIT")))
                cuit = f->asString();
        // Replaces the title and PDF name with padded parts joined by underscores: AFIP type 6,
        // point of sale "0003" and number "125" give "_06_0003_00000125" after the CUIT digits.
        // With no entity row the name starts at the underscore.
        documento = SoloNumeros(cuit) + QLatin1Char('_')
            + RellenarIzquierda(QString::number(GetTipoAFIPComprobante(tipo)), 2, QLatin1Char('0'))
            + QLatin1Char('_') + comp.NroPtoVta + QLatin1Char('_')
            + RellenarIzquierda(comp.NroComprobante, 8, QLatin1Char('0'));
    }

    // A name already in OPDFName, put there by ImprimirComprobante, wins over the built one. If no
    // path can be built, the renderer is not called. The 0 copies and the false preview leave the
    // file as the only output, and this exit comes before the guide step, so a PDF-only delivery
    // note brings no guide.
    if (soloPDF) {
        if (m.OPDFName.isEmpty())
            m.OPDFName = RutaPDFSoloComprobante(nombreTipo, documento);
        if (!m.OPDFName.isEmpty())
            s.ImprimirFormulario(
                documento, ArchivoFormulario, m.OPDFName, false, true, false, 0, ajustes.Impresora);
        return Siguiente::Fin;
    }
    // An empty path, from the setting being off or from a name that could not be built, does not
    // stop the print; it goes on without the file.
    const QString pdf
        = ajustes.PDF ? RutaPDFComprobante(ajustes.CarpetaPDF, nombreTipo, documento) : QString();
    if (tipo == TipoCmp::GuiaTransporte)
        SetVariableFormulario(
            QStringLiteral("NroRemito"), 0, GetNroLegalComprobante(comp.IdComprobante));
    s.ImprimirFormulario(documento, ArchivoFormulario, pdf, ajustes.Previsualizar, true, false,
        copiasValidas(copias), ajustes.Impresora);

    if (tipo == TipoCmp::Remito && GetRemitoEmiteGuiaT(comp.IdPtoVta))
        return Siguiente::GuiaDeTransporte;
    return Siguiente::Fin;
}

} // namespace

QString RutaPDFSoloComprobante(const QString &nombreTipo, const QString &documento)
{
    return RutaPDFComprobante(DirectorioAplicacion(), nombreTipo, documento);
}

// Output step for prints that have already filled their variables. It relies on ArchivoFormulario
// and on the module's OnlyPDF and OPDFName as the driver left them. The run's settings are taken
// once into corrida, and each value below comes from there or, outside a run, from the point of
// sale.
void ImprimirComprobantePropio(
    const TRComprobante &comp, const QString &subcarpetaPDF, int tipoImpresora, bool multiHoja)
{
    TServiciosImpresionComprobante &s = ServiciosImpresionComprobante();
    CrearDtModComprobantesImpGral();
    TDtModComprobantesImpGral &m = *DtModComprobantesImpGral;
    const quint8 tipo = comp.TipoComprobante;
    const QString nombreTipo = GetNombreComprobante(tipo);
    const std::optional<TAjustesImpresionTipo> corrida
        = g_corrida ? std::optional(AjustesImpresionVigentes(comp.IdPtoVta, tipo)) : std::nullopt;
    qint32 copias = corrida ? corrida->Copias : GetCopiasComprobante(comp.IdPtoVta, tipo);
    if (!m.OnlyPDF && PreguntaCantidadCopiasVigente()
        && !s.PreguntarCopias(QStringLiteral("Copias ") + nombreTipo, copias))
        return;
    const quint8 impresora
        = corrida ? corrida->Impresora : GetPrnTipoCmp(comp.IdPtoVta, tipoImpresora);
    const QString documento = DocumentoComprobante(comp);
    if (m.OnlyPDF) {
        if (m.OPDFName.isEmpty())
            m.OPDFName = RutaPDFSoloComprobante(nombreTipo, documento);
        if (!m.OPDFName.isEmpty())
            s.ImprimirFormulario(
                documento, ArchivoFormulario, m.OPDFName, false, multiHoja, false, 0, impresora);
        return;
    }
    QString pdf;
    // Unlike the general path, a PDF that was requested but whose path cannot be built cancels the
    // print here, paper included.
    if (!corrida && GetPrnTipoCmpPDF(comp.IdPtoVta, tipo)) {
        pdf = RutaPDFComprobante(GetPDFPath(comp.IdPtoVta), subcarpetaPDF, documento);
        if (pdf.isEmpty())
            return;
    }
    const bool previsualizar = corrida ? false : GetPrnTipoCmpPrev(comp.IdPtoVta, tipo);
    s.ImprimirFormulario(documento, ArchivoFormulario, pdf, previsualizar, multiHoja, false,
        copiasValidas(copias), impresora);
}

// An invalid date adds nothing, so the two underscores end up side by side. The text is not
// cleaned here; RutaPDFComprobante does that when it becomes a file name.
QString DocumentoComprobante(const TRComprobante &comp)
{
    const QDate fecha = FechaAQDate(comp.Fecha);
    return GetNombreComprobante(comp.TipoComprobante) + QLatin1Char(' ')
        + FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante) + QLatin1Char('_')
        + (fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yy")) : QString())
        + QLatin1Char('_') + comp.NombreEmpresa;
}

void ImprimirComprobante(const TRComprobante &comp, quint8 orden, bool soloPDF, QString &archivoPDF)
{
    // Works on a copy because the guide pass changes TipoComprobante while the caller's record is
    // const.
    TRComprobante copia = comp;
    CrearDtModComprobantesImpGral();
    // Set before imprimir, which reads the name back from the module, so its own
    // CrearDtModComprobantesImpGral call must keep the existing instance. Outside PDF-only mode it
    // is cleared so that no earlier name remains.
    DtModComprobantesImpGral->OPDFName = soloPDF ? archivoPDF : QString();
    try {
        // A delivery note at a point of sale that also issues transport guides prints the guide
        // (its own layout and copies) after it.
        if (imprimir(copia, orden, soloPDF) == Siguiente::GuiaDeTransporte) {
            // The delivery note's layout is dropped before the guide's is resolved. The second
            // pass runs only if that layout loads, and it cannot ask for a third, since only type
            // Remito returns GuiaDeTransporte.
            FormularioCargado = false;
            ArchivoFormulario.clear();
            copia.TipoComprobante = TipoCmp::GuiaTransporte;
            if (AbrirFormularioComprobante(
                    false, false, copia.IdPtoVta, TipoCmp::GuiaTransporte, 0))
                imprimir(copia, orden, soloPDF);
        }
    } catch (const std::exception &e) {
        MsjError(
            QStringLiteral("Imposible Imprimir Comprobante: %1").arg(QString::fromUtf8(e.what())));
    }
    FormularioCargado = false;
    ArchivoFormulario.clear();
    // The path has to be read before the module is freed on the next line, as it lives in the
    // module. After a failed PDF-only print it can still hold a name, so a non-empty result does
    // not prove that the file exists.
    archivoPDF
        = soloPDF && DtModComprobantesImpGral ? DtModComprobantesImpGral->OPDFName : QString();
    LiberarDtModComprobantesImpGral();
}

void ImprimirComprobanteGuardado(const TRComprobante &comp, bool soloPDF, QString &archivoPDF)
{
    // The result is not tested here: imprimir checks FormularioCargado where a layout is needed,
    // and kinds handled by hooks go on without one. The province is passed only for type
    // RetencionIBPagos, the one whose file name uses it.
    AbrirFormularioComprobante(EsComprobanteElectronico(comp.IdComprobante),
        EsComprobanteDeConcepto(comp.IdComprobante), comp.IdPtoVta, comp.TipoComprobante,
        comp.TipoComprobante == TipoCmp::RetencionIBPagos ? comp.CodigoProvincia : 0);
    ImprimirComprobante(comp, GetOrdenImpresionRenglones(), soloPDF, archivoPDF);
}
