#pragma once
// The voucher print driver: a stored voucher prints in two calls, first its layout is resolved at
// its point of sale and loaded (AbrirFormularioComprobante), then the voucher is printed
// (ImprimirComprobante) with the copies, printer, preview and PDF settings of its type there.
// The resolution and the print share process-wide state: one print at a time.

#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

// What the print of a voucher type at a point of sale reads of its settings.
struct TAjustesImpresionTipo
{
    qint32 Copias = 0; // NumeradoresComprobantes.Copias
    quint8 Impresora = 0; // printer slot of the workstation
    bool Previsualizar = true;
    bool PDF = false; // also write a PDF in the point of sale's PDF folder
    QString CarpetaPDF; // the point of sale's PDF folder
};

// Routines of other prints and of the user's questions that the driver hands work to; each
// fallback says what happens while nobody provides it.
struct TServiciosImpresionComprobante
{
    // The settings of the type at the point of sale. Fallback: LeerAjustesImpresionTipo.
    platform::Hook<TAjustesImpresionTipo(qint32 idPtoVta, quint8 tipo)> GetAjustesImpresionTipo;
    // The copies question (whole-number dialog); false when not accepted. Fallback: the dialog.
    platform::Hook<bool(const QString &titulo, qint32 &copias)> PreguntarCopias;
    // The renderer. Fallback: ImprimirFormulario.
    platform::Hook<bool(const QString &titulo, const QString &archivoFrm, const QString &archivoPDF,
        bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias,
        quint8 impresora)>
        ImprimirFormulario;
    // Kinds printed by routines of their own (withholding certificates, receipts and payment
    // orders, the ticket printer, box labels, type 122). Fallback: the user is told that the
    // print of that kind is not available and nothing prints.
    platform::Hook<void(const TRComprobante &comp, bool soloPDF)> ImprimirCertificado;
    platform::Hook<void(const TRComprobante &comp, bool soloPDF)> ImprimirComprobanteOperacion;
    platform::Hook<void(const TRComprobante &comp)> ImprimirComandera;
    platform::Hook<void(const TRComprobante &comp)> ImprimirEtiquetasBultos;

    TServiciosImpresionComprobante();
};

TServiciosImpresionComprobante &ServiciosImpresionComprobante();

// Settings that a batch run imposes on every voucher print while it lasts, in memory only: the
// printer (index in the system's list), the copies, no preview, no PDF and no copies question.
// Nothing stored changes, so whatever ends the run leaves the settings as they were and other
// workstations see nothing. Runs do not nest.
class TCorridaImpresion
{
public:
    TCorridaImpresion(quint8 impresora, qint32 copias);
    ~TCorridaImpresion();
    TCorridaImpresion(const TCorridaImpresion &) = delete;
    TCorridaImpresion &operator=(const TCorridaImpresion &) = delete;
};

// What a print of the type at the point of sale uses now: the run's settings during a batch run,
// else GetAjustesImpresionTipo; and whether the copies question is asked (never during a run).
TAjustesImpresionTipo AjustesImpresionVigentes(qint32 idPtoVta, quint8 tipo);
bool PreguntaCantidadCopiasVigente();

// The point of sale's print settings of the type (LeerConfigImpresion): the numerator's copies
// and the workstation's printer, preview, PDF flag and PDF folder.
TAjustesImpresionTipo LeerAjustesImpresionTipo(qint32 idPtoVta, quint8 tipo);

// Line order of the current branch's option OrdenImpresionComprobantes: "Renglones" 0,
// "Codigo" 1, "Cantidad" 2, "Descripcion" 3, "Importe" 4, anything else 0.
quint8 GetOrdenImpresionRenglones();

// carpeta / type name / document name.pdf with the platform's separator, the type name and the
// document name cleaned of what file names may not hold; empty, after telling the user, when a
// component cannot be built.
QString RutaPDFComprobante(
    const QString &carpeta, const QString &nombreTipo, const QString &documento);
// The file of a PDF-only print (under the program's folder).
QString RutaPDFSoloComprobante(const QString &nombreTipo, const QString &documento);
// "type name legal number_dd-mm-yy_company": the title and PDF name of a voucher's print.
QString DocumentoComprobante(const TRComprobante &comp);

// The output of the prints that fill their own variables (receipts, certificates): the copies of
// the type at the point of sale (asked when the branch wants it), the printer that the point of
// sale has for `tipoImpresora`, its preview and PDF flags; the PDF goes to the point of sale's
// PDF folder / subcarpetaPDF, or, in a PDF-only print, to the module's OPDFName.
void ImprimirComprobantePropio(
    const TRComprobante &comp, const QString &subcarpetaPDF, int tipoImpresora, bool multiHoja);

// Resolves and loads the layout of the type at the point of sale: the file that the point of
// sale's forms.ini (else the default one) names for its paper type and the type's name, with
// the suffixes of type 105 (the province), electronic vouchers ("_FE") and vouchers of concepts
// ("_Cpto", and "_FECpto" when also electronic), in the point of sale's layout folder. False,
// after telling the user, when that file does not exist or cannot be loaded; false without a
// word for a type that is not printed through a layout.
bool AbrirFormularioComprobante(
    bool electronico, bool deConcepto, qint32 idPtoVta, quint8 tipo, quint8 provincia);

// Prints the voucher whose layout AbrirFormularioComprobante resolved. With soloPDF only the PDF
// is written (archivoPDF, or under the program's folder when empty) and archivoPDF gives it back;
// otherwise archivoPDF comes back empty. Never throws; failures are told to the user. Always ends
// with the resolution reset and the print data module freed.
void ImprimirComprobante(
    const TRComprobante &comp, quint8 orden, bool soloPDF, QString &archivoPDF);

// Both calls for a stored voucher, the flags read from its companion row.
void ImprimirComprobanteGuardado(const TRComprobante &comp, bool soloPDF, QString &archivoPDF);
