#pragma once
// The layout renderer: turns the loaded layout and the current print-variable values into a
// report (one title band per page) and sends it to the preview, a printer or a PDF file.

#include "platform/report/report.h"

#include <QString>
#include <array>

class TFrmRptForms
{
public:
    TFrmRptForms();
    TFrmRptForms(const TFrmRptForms &) = delete;
    TFrmRptForms &operator=(const TFrmRptForms &) = delete;

    static constexpr const char *Caption = "Impresion de Formularios";

    platform::report::Report QRFrm;
    platform::report::Band *TitleBand = nullptr;

    QString ArchivoFrm;
    // Built objects by label number (labels), shape slot and image slot; null when none.
    std::array<platform::report::Label *, 512> AQRLbl {};
    std::array<platform::report::Shape *, 512> AQRShp {};
    std::array<platform::report::Picture *, 8> AQRImg {};
    quint8 NroCopia = 0;
    quint8 ZoomGral = 100;
    quint16 iLNombreCopia = 0;
    quint16 iLNroHoja = 0;
    bool MultiFormulario = false;
    bool ZeroIfEmptyInFrm = false;
    bool EmbebedFontsForPDF = false;

    // Builds the objects of the loaded layout (FormularioFrm) on the title band.
    void ArmarFormulario();

    void QRFrmBeforePrint(int copia);
    void TitleBandBeforePrint(const platform::report::PrintContext &contexto);

private:
    int m_nroLabel = 1;
    platform::report::Label *nuevaEtiqueta(const QString &prefijo, int campo);
    platform::report::Label *etiqueta(quint16 numero) const;
    void armarCodigosDeBarras();
    void armarCampos();
    void armarImagenes();
    void armarFiguras();
    void armarMarcaSinAutorizar();
};

// The form of the print under way (nullptr outside ImprimirFormulario).
extern TFrmRptForms *FrmRptForms;

// Loads the layout, builds it and outputs it: to the PDF file (when given), then to the preview,
// or to the printer of that index `copias` times. Never throws: a failure is told to the user
// and gives false.
bool ImprimirFormulario(const QString &titulo, const QString &archivoFrm, const QString &archivoPDF,
    bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias,
    quint8 indiceImpresora);

// Any prepared report of the program as a PDF file; false when there is no report, no file name,
// its folder does not exist, or it could not be written.
bool GuardarReportePDF(platform::report::Report *reporte, const QString &archivo);

// Page size of a layout's header: the paper of its ordinal, else its width and height.
QPageSize TamanioPaginaFrm(quint8 paperSize, quint16 ancho, quint16 alto);
