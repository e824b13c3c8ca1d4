/*
 * Turns a loaded layout and the filled form variables into a report of one band, repeated once per
 * page, and sends it to PDF, preview or printer. imprimir loads the layout, sets how often the
 * band repeats and calls ArmarFormulario to create the elements. Row and total labels then get a
 * name prefix and a variable name, and TitleBandBeforePrint uses these to fill in their text for
 * the page being printed. The variables are program-wide state and must be filled before the
 * build, which skips empty rows.
 */
#include "printing/frmrptforms.h"

#include "foundation/kzini.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/tablacasos.h"
#include "platform/report/fonts.h"
#include "printing/codigobarras.h"
#include "printing/kzforms.h"
#include "printing/variablesformulario.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>

using namespace platform::report;

// Points at the form of the print in progress, which lives on imprimir's stack, and is null
// outside one.
TFrmRptForms *FrmRptForms = nullptr;

namespace {

// Runs hacer(i, entrada) for each entry of a layout table in use: one whose text (fields and
// codes) or name (figures and pictures) is not empty.
template <typename T, std::size_t N, typename F>
void enUso(const std::array<T, N> &tabla, QByteArray T::*clave, F &&hacer)
{
    // i is the entry's place in the table, not a count of the used ones. Element names and picture
    // file names are built from it, so a blank entry does not shift the numbers after it.
    for (int i = 0; i < int(N); ++i)
        if (!EntradaFrmVacia(tabla[i].*clave))
            hacer(i, tabla[i]);
}

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor colorWindows(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont fuenteCampo(const TRCampoFrm &c)
{
    return resolveFont(TextoFrm(c.FontName), c.FontSize, c.FontStyle & 1, c.FontStyle & 2,
        c.FontStyle & 4, c.FontStyle & 8);
}

Align alineacion(TAlignment a)
{
    return a == taRightJustify ? Align::Right : a == taCenter ? Align::Center : Align::Left;
}

// Works on the formatted text: "0,00" has no such digit and "0,05" does. TitleBandBeforePrint uses
// it to blank zero amounts.
bool tieneDigitoNoCero(const QString &t)
{
    for (QChar c : t)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

// A bar code of the value: the bars of an Interleaved 2 of 5 text (or of an even count of
// plain digits); any other value is written as text in the entry's font.
std::unique_ptr<Element> codigoDeBarras(const QString &valor, const TRCodBarrasFrm &c, double top)
{
    QString limpio = valor;
    limpio.remove(QLatin1Char(' '));
    // The value is first taken as bar-code text and turned back into digits; plain digits are
    // tried when that gives nothing. If neither works, digitos stays empty and the text label
    // below is built instead.
    QString digitos = DecodificarI2de5(limpio);
    if (digitos.isEmpty() && Interleaved2of5::modules(limpio) > 0)
        digitos = limpio;
    const QRectF rect(c.Left, top, c.Width + 20, c.Height);
    if (!digitos.isEmpty()) {
        auto e = std::make_unique<Interleaved2of5>();
        e->digits = digitos;
        e->color = colorWindows(c.FontColor);
        e->rect = rect;
        e->layer = Layer::Front;
        return e;
    }
    auto l = std::make_unique<Label>();
    l->text = limpio;
    l->font = fuenteCampo(c);
    l->color = colorWindows(c.FontColor);
    l->rect = rect;
    l->layer = Layer::Front;
    return l;
}

// A literal of the layout that speaks of the agency's authorisation ("Comprobante autorizado por
// AFIP", "CAE N°:", "Vencimiento del CAE:"); one that says it is not authorised does not.
bool hablaDeAutorizacion(const QString &texto)
{
    // The dots are optional, so "CAE" and "C.A.E." both match, while the closing word boundary
    // keeps "CAER" out.
    static const QRegularExpression autorizacion(
        QStringLiteral("\\b(C\\.?A\\.?E\\.?|autorizad[oa]s?|autorizaci[oó]n)(\\b|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression negada(QStringLiteral("\\bno\\s+autoriza"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // The denial covers the whole text: "Comprobante no autorizado" matches both patterns and
    // gives false.
    return autorizacion.match(texto).hasMatch() && !negada.match(texto).hasMatch();
}

} // namespace

QPageSize TamanioPaginaFrm(quint8 paperSize, quint16 ancho, quint16 alto)
{
    // Custom: a size the form gives by its width and height.
    const QPageSize::PageSizeId id = SegunTabla<int, QPageSize::PageSizeId>(paperSize,
        { { 1, QPageSize::Letter }, { 5, QPageSize::Legal }, { 8, QPageSize::A3 },
            { 9, QPageSize::A4 }, { 11, QPageSize::A5 } },
        QPageSize::Custom);
    return id == QPageSize::Custom ? pageSizeFromPixels(ancho, alto) : QPageSize(id);
}

TFrmRptForms::TFrmRptForms()
{
    QRFrm.title = QString::fromLatin1(Caption);
    TitleBand = &QRFrm.addBand(BandKind::Title, 1123);
    TitleBand->forceNewPage = true;
    // Both callbacks capture this, so the form must stay at the same address for as long as its
    // report can print.
    TitleBand->beforePrint = [this](Band &, const PrintContext &ctx) { TitleBandBeforePrint(ctx); };
    QRFrm.beforePrint = [this](Report &, int copia) { QRFrmBeforePrint(copia); };
}

// Numbers start at 1; 0 or a number past the table gives null, which the callers take as no such
// label.
Label *TFrmRptForms::etiqueta(quint16 numero) const
{
    return numero >= 1 && numero <= AQRLbl.size() ? AQRLbl[numero - 1] : nullptr;
}

// Labels are numbered in the order they are created, across literals, rows and single values. Past
// the end of AQRLbl a label is still added to the band, but etiqueta cannot find it.
Label *TFrmRptForms::nuevaEtiqueta(const QString &prefijo, int campo)
{
    const TRCampoFrm &c = FormularioFrm.Campos[campo];
    auto *l = TitleBand->add<Label>();
    l->name = prefijo + QString::number(m_nroLabel);
    l->font = fuenteCampo(c);
    l->color = colorWindows(c.FontColor);
    l->rect = QRectF(c.Left, c.Top, 0, c.Height);
    if (m_nroLabel <= int(AQRLbl.size()))
        AQRLbl[m_nroLabel - 1] = l;
    ++m_nroLabel;
    return l;
}

void TFrmRptForms::ArmarFormulario()
{
    const TRFormularioFrm &f = FormularioFrm;
    QRFrm.pageSize = TamanioPaginaFrm(f.PaperSize, f.PageWidth, f.PageHeight);
    QRFrm.orientation = f.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    QRFrm.zoom = ZoomGral > 0 ? ZoomGral : 100;
    // The zoom shrinks or enlarges the band, so its height is corrected to still cover the paper:
    // at zoom 80 a page 1120 pixels high needs 1400. Paper size, orientation and zoom must be set
    // before this line.
    TitleBand->height = QRFrm.pageSizePixels().height() * 100.0 / QRFrm.zoom;
    armarCodigosDeBarras();
    armarCampos();
    armarImagenes();
    armarFiguras();
    if (ComprobanteSinAutorizar)
        armarMarcaSinAutorizar();
}

void TFrmRptForms::armarMarcaSinAutorizar()
{
    // Across the middle of every page, under the layout's texts, whatever the layout holds.
    const double ancho = QRFrm.pageSizePixels().width() * 100.0 / QRFrm.zoom;
    const double medio = TitleBand->height / 2;
    const struct
    {
        const char *texto;
        double top, alto, puntos;
    } lineas[] = { { "COMPROBANTE NO AUTORIZADO", medio - 40, 44, 30 },
        { "Pendiente de autorización de AFIP: sin CAE", medio + 8, 24, 14 } };
    for (const auto &l : lineas) {
        auto *e = TitleBand->add<Label>();
        // This name has neither of the prefixes that TitleBandBeforePrint looks for, so the text
        // is left alone from page to page.
        e->name = QStringLiteral("QRLblSinAutorizar");
        e->text = QString::fromUtf8(l.texto);
        e->font = resolveFont(QStringLiteral("Arial"), l.puntos, true);
        e->color = QColor(0x80, 0x80, 0x80);
        e->autoSize = false;
        e->align = Align::Center;
        e->rect = QRectF(0, l.top, ancho, l.alto);
        e->layer = Layer::Back;
    }
}

void TFrmRptForms::armarCodigosDeBarras()
{
    const int paso = AltoRenglonFormulario();
    enUso(FormularioFrm.CodBarras, &TRCodBarrasFrm::Texto, [&](int i, const TRCodBarrasFrm &c) {
        const TVariableFormulario *v = VariableFormularioPorNombre(TextoFrm(c.Texto));
        if (!v)
            return;
        if (v->Categoria == TCategoriaVariable::Renglon) {
            if (v->TipoDato != tdCodBarras)
                return;
            double top = c.Top;
            const int filas = qMin<int>(FormularioFrm.RenglonesPorHoja, CantidadValoresVariable);
            for (int r = 1; r <= filas; ++r) {
                if (v->Valor(r).isEmpty())
                    continue;
                auto e = codigoDeBarras(v->Valor(r), c, top);
                e->name = QStringLiteral("QrEanImgRen_%1_%2").arg(i + 1).arg(r);
                TitleBand->add(std::move(e));
                // Moves down only after something is drawn, so empty rows leave no gap: with rows
                // 1 and 3 filled, row 3 is drawn one step below row 1.
                top += paso;
            }
            return;
        }
        auto e = codigoDeBarras(v->Valor(1), c, c.Top);
        e->name = QStringLiteral("QrEanImg_") + QString::number(i + 1);
        TitleBand->add(std::move(e));
    });
}

void TFrmRptForms::armarCampos()
{
    const int paso = AltoRenglonFormulario();
    enUso(FormularioFrm.Campos, &TRCampoFrm::Texto, [&](int i, const TRCampoFrm &c) {
        const QString texto = TextoFrm(c.Texto);
        const TVariableFormulario *v = VariableFormularioPorNombre(texto);
        if (!v) {
            // On an unauthorised voucher a literal announcing the authorisation is dropped, so it
            // cannot contradict the mark across the page.
            if (!(ComprobanteSinAutorizar && hablaDeAutorizacion(texto)))
                nuevaEtiqueta(QStringLiteral("QRLbl_"), i)->text = texto;
            return;
        }
        if (EsCategoriaRenglon(v->Categoria)) {
            double top = c.Top;
            const int filas = qMin<int>(FormularioFrm.RenglonesPorHoja, CantidadValoresVariable);
            for (int r = 1; r <= filas; ++r) {
                if (v->Valor(r).isEmpty())
                    continue;
                Label *l = nuevaEtiqueta(QStringLiteral("QRLblRen_"), i);
                // The text is not set here: the variable name and the row are stored for
                // TitleBandBeforePrint, which works out the value to show on each page.
                l->keyword = v->NombreVar;
                l->context = r;
                l->align = alineacion(v->Justificado);
                l->rect = QRectF(c.Left, top, 0, paso);
                top += paso;
            }
            return;
        }
        // Read before nuevaEtiqueta, which advances the counter. The cap keeps a count of 65537
        // from wrapping to 1 and naming the wrong label.
        const quint16 numero = quint16(qMin(m_nroLabel, 0xFFFF));
        Label *l = nuevaEtiqueta(v->Categoria == TCategoriaVariable::Totales
                ? QStringLiteral("QRLblTotal_")
                : QStringLiteral("QRLbl_"),
            i);
        l->text = v->Valor(1);
        l->align = alineacion(v->Justificado);
        l->keyword = v->NombreVar;
        // The numbers of these two labels are kept because their text changes during printing, by
        // copy and by page. If the layout holds one of them twice, the later number is kept.
        if (texto == QLatin1String("NombreCopia"))
            iLNombreCopia = numero;
        else if (texto == QLatin1String("NroHoja"))
            iLNroHoja = numero;
    });
}

void TFrmRptForms::armarImagenes()
{
    const QFileInfo info(ArchivoFrm);
    // Pictures lie beside the layout and carry its name: entry 3 of "remito.frm" is
    // "remito_3.jpg", or "remito_3.png" when there is no jpg. One that is missing or cannot be
    // loaded is skipped without a message.
    const QString base = info.dir().filePath(info.completeBaseName());
    enUso(FormularioFrm.Imagenes, &TRImagenFrm::Nombre, [&](int i, const TRImagenFrm &m) {
        const QString raiz = base + QLatin1Char('_') + QString::number(i + 1);
        QString archivo = UbicarArchivoSinMayusculas(raiz + QStringLiteral(".jpg"));
        if (!QFileInfo::exists(archivo))
            archivo = UbicarArchivoSinMayusculas(raiz + QStringLiteral(".png"));
        QImage imagen;
        if (!QFileInfo::exists(archivo) || !imagen.load(archivo))
            return;
        auto *p = TitleBand->add<Picture>();
        p->name = QStringLiteral("QRImg_") + QString::number(i + 1);
        p->image = imagen;
        p->rect = QRectF(m.Left, m.Top, m.Width, m.Height);
        p->layer = Layer::Picture;
        if (i < int(AQRImg.size()))
            AQRImg[i] = p;
    });
}

void TFrmRptForms::armarFiguras()
{
    enUso(FormularioFrm.Figuras, &TRFiguraFrm::Nombre, [&](int i, const TRFiguraFrm &f) {
        auto *s = TitleBand->add<Shape>();
        s->name = QStringLiteral("QRShp_") + QString::number(i + 1);
        s->rect = QRectF(f.Left, f.Top, f.Width, f.Height);
        s->penWidth = f.PenWidth;
        s->fill = colorWindows(f.FillColor);
        s->layer = Layer::Back;
        AQRShp[i] = s;
    });
}

// A copy number past 3 gives an empty text. When etiqueta finds no label, just the copy number is
// stored.
void TFrmRptForms::QRFrmBeforePrint(int copia)
{
    NroCopia = quint8(copia);
    Label *l = etiqueta(iLNombreCopia);
    if (!l)
        return;
    l->text = TextoSegunTabla(
        copia, { { 1, "Original" }, { 2, "Duplicado" }, { 3, "Triplicado" } }, "");
}

void TFrmRptForms::TitleBandBeforePrint(const PrintContext &ctx)
{
    const int p = ctx.page;
    const int hojas = ctx.pageCount;
    if (MultiFormulario)
        if (Label *l = etiqueta(iLNroHoja))
            l->text = QStringLiteral("Página %1 de %2").arg(p + 1).arg(hojas);
    const int porHoja = FormularioFrm.RenglonesPorHoja;
    for (const auto &e : TitleBand->items()) {
        auto *l = dynamic_cast<Label *>(e.get());
        if (!l)
            continue;
        const bool renglon = l->name.startsWith(QLatin1String("QRLblRen_"));
        const bool total = l->name.startsWith(QLatin1String("QRLblTotal_"));
        if (!renglon && !total)
            continue;
        // Cleared first because the labels are reused from page to page: a short last page would
        // otherwise repeat rows of the page before.
        l->text.clear();
        const TVariableFormulario *v = VariableFormularioPorNombre(l->keyword);
        if (!v)
            continue;
        if (total) {
            l->text = p + 1 == hojas ? v->Valor(1) : QStringLiteral("** Continua **");
            continue;
        }
        // With 30 rows per page, the label of row 5 shows row 35 on the second page (5 + 1 * 30),
        // as p counts from 0. A slot past the variables' range leaves the label blank.
        const int slot = l->context + (MultiFormulario ? p * porHoja : 0);
        if (slot < 1 || slot > CantidadValoresVariable)
            continue;
        const QString &valor = v->Valor(slot);
        if (valor.isEmpty())
            continue;
        // Other types pass as they are; an amount made of zeros is shown only when the ini flag
        // asks for it.
        if (v->TipoDato != tdImporte || ZeroIfEmptyInFrm || tieneDigitoNoCero(valor))
            l->text = valor;
    }
}

namespace {

QString nombreImpresora(quint8 indice)
{
    const QStringList nombres = QPrinterInfo::availablePrinterNames();
    return indice < nombres.size() ? nombres.at(indice) : QString();
}

bool imprimir(const QString &titulo, const QString &archivoFrm, const QString &archivoPDF,
    bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias,
    quint8 indiceImpresora)
{
    // With no file, no preview and no copies there is nothing to do; that counts as success and
    // the layout is not even loaded.
    if (archivoPDF.isEmpty() && !previsualizar && copias == 0)
        return true;
    TFrmRptForms form;
    // The guard below is declared after form and so destroyed first, which clears the global
    // before the form it points to goes away, on the early return and on an exception too.
    FrmRptForms = &form;
    struct Liberar
    {
        ~Liberar() { FrmRptForms = nullptr; }
    } liberar;
    form.ArchivoFrm = archivoFrm;
    form.MultiFormulario = multiFormulario;
    form.ZeroIfEmptyInFrm = LeerIniFlag(IniSeccion, QStringLiteral("ZeroIfEmptyInFrm"));
    form.EmbebedFontsForPDF = embeberFuentes;
    const quint8 zoom = GetZoomReportsComprobantes();
    form.ZoomGral = zoom > 0 ? zoom : 100;
    if (!CargarFormularioFrm(archivoFrm)) {
        MsjError(QStringLiteral("Imposible Imprimir Comprobante"));
        return false;
    }
    // A multi-page print of a voucher without rows still prints its one page.
    form.TitleBand->printCount = multiFormulario ? qMax(1, CantidadHojasFormulario()) : 1;
    form.ArmarFormulario();
    form.QRFrm.title = titulo;

    bool ok = true;
    if (!archivoPDF.isEmpty()) {
        const QString carpeta = QFileInfo(archivoPDF).absolutePath();
        bool hayCarpeta = QFileInfo(carpeta).isDir();
        if (!hayCarpeta) {
            // mkdir creates a single level, so the parent of the folder must already exist.
            hayCarpeta = QDir().mkdir(carpeta);
            if (!hayCarpeta)
                MsjError(QStringLiteral("Imposible crear el Directorio Destino del PDF : \"%1\"")
                             .arg(carpeta));
        }
        QString error;
        if (hayCarpeta && !form.QRFrm.exportPdf(archivoPDF, &error)) {
            MsjError(error);
            ok = false;
        }
    }
    // Reached even after a failed export, in which case the result stays false. A preview takes
    // the place of direct printing and is given the copy count.
    if (previsualizar) {
        form.QRFrm.printerName = nombreImpresora(indiceImpresora);
        form.QRFrm.preview(copias);
    } else if (copias > 0) {
        QString error;
        if (!form.QRFrm.print(nombreImpresora(indiceImpresora), copias, &error)) {
            MsjError(error);
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool ImprimirFormulario(const QString &titulo, const QString &archivoFrm, const QString &archivoPDF,
    bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias,
    quint8 indiceImpresora)
{
    try {
        return imprimir(titulo, archivoFrm, archivoPDF, previsualizar, multiFormulario,
            embeberFuentes, copias, indiceImpresora);
    } catch (const std::exception &e) {
        MsjError(QStringLiteral("Imposible Imprimir Comprobante: %1")
                     .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        MsjError(QStringLiteral("Imposible Imprimir Comprobante"));
    }
    FrmRptForms = nullptr;
    return false;
}

// Unlike imprimir, this creates no folder: a null report, an empty name or a missing folder gives
// false without a message.
bool GuardarReportePDF(Report *reporte, const QString &archivo)
{
    if (!reporte || archivo.isEmpty() || !QFileInfo(QFileInfo(archivo).absolutePath()).isDir())
        return false;
    QString error;
    if (!reporte->exportPdf(archivo, &error)) {
        MsjError(error);
        return false;
    }
    return QFileInfo::exists(archivo);
}
