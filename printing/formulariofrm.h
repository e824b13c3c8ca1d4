#pragma once
// The layout record of a ".frm" file and its byte form. A file holds exactly one record; all
// integers are little-endian, texts are short strings (a length byte and a fixed room of bytes
// in the workstation's ANSI code page). Three versions exist: "V21" (current, 305,472 bytes) and
// the older "V1" and "V2" that the program converts in place.

#include <QByteArray>
#include <QString>
#include <array>

// Sizes of the tables of a layout.
constexpr int CantidadCamposFrm = 512;
constexpr int CantidadFigurasFrm = 255;
constexpr int CantidadImagenesFrm = 255;
constexpr int CantidadCodBarrasFrm = 255;
constexpr int LargoTextoFrm = 100; // room of the texts and font names
constexpr int LargoVersionFrm = 10;

// Text field; the same 236 bytes describe a bar code (TRCodBarrasFrm).
struct TRCampoFrm
{
    QByteArray Texto; // a print-variable name or a literal text (ANSI bytes, at most 100)
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Height = 0;
    qint32 Width = 0;
    QByteArray FontName;
    quint8 Reservado221 = 0; // kept by conversions only
    qint32 FontSize = 0; // points
    qint32 FontColor = 0; // 0x00BBGGRR
    quint8 FontStyle = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out (bar code: kept)
    quint8 FontCharset = 0; // (bar code: kept)
    quint16 Reservado234 = 0; // bar code only: kept by conversions

    bool operator==(const TRCampoFrm &) const = default;
};
using TRCodBarrasFrm = TRCampoFrm;

struct TRFiguraFrm
{
    QByteArray Nombre;
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Height = 0;
    qint32 Width = 0;
    qint32 PenWidth = 0;
    quint8 Reservado124 = 0; // kept by conversions only
    qint32 FillColor = 0; // 0x00BBGGRR, V21 only

    bool operator==(const TRFiguraFrm &) const = default;
};

struct TRImagenFrm
{
    QByteArray Nombre;
    qint32 Top = 0;
    qint32 Left = 0;
    qint32 Height = 0;
    qint32 Width = 0;

    bool operator==(const TRImagenFrm &) const = default;
};

struct TRFormularioFrm
{
    QByteArray Version; // "V21"
    quint8 PaperSize = 0; // 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5 ...
    quint16 PageWidth = 0; // report pixels, 96 per inch
    quint16 PageHeight = 0;
    quint8 Orientation = 0; // 0 portrait, 1 landscape
    quint8 RenglonesPorHoja = 0;
    quint8 LargoDescripcion = 0; // room of the line description in the row variable
    quint8 SinLimiteRenglones = 0; // 0: a voucher holds at most one page of lines

    std::array<TRCampoFrm, CantidadCamposFrm> Campos;
    std::array<TRFiguraFrm, CantidadFigurasFrm> Figuras;
    std::array<TRImagenFrm, CantidadImagenesFrm> Imagenes;
    std::array<TRCodBarrasFrm, CantidadCodBarrasFrm> CodBarras;

    bool operator==(const TRFormularioFrm &) const = default;
};

enum class TVersionFrm { V1, V2, V21 };

// Bytes of one record of that version.
qint64 TamanioRegistroFrm(TVersionFrm version);
// The tag written in files of that version.
QByteArray EtiquetaVersionFrm(TVersionFrm version);

// The record laid out as a file of that version; texts longer than their room are cut and the
// bytes past a text's length are zero. Fields the version lacks are left out.
QByteArray EscribirRegistroFrm(const TRFormularioFrm &registro, TVersionFrm version);
// Reads a record of that version from at least TamanioRegistroFrm bytes; false when there are
// fewer. Every length byte is held to its field's room, so a corrupt file never reads past it.
bool LeerRegistroFrm(const QByteArray &bytes, TVersionFrm version, TRFormularioFrm &registro);
// Only the version tag of a record of any version (empty when the bytes are too few).
QByteArray LeerVersionFrm(const QByteArray &bytes);

// ANSI texts of the record as Unicode and back.
QString TextoFrm(const QByteArray &bytes);
QByteArray BytesFrm(const QString &texto);
// A text that is empty once every blank is removed marks an unused entry.
bool EntradaFrmVacia(const QByteArray &texto);
