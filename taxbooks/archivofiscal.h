#pragma once
// The one writer of the statutory text files (national agency, provincial and city revenue
// agencies): fixed-width field builders, and files written whole or not at all.
//
// Fields. Every builder first makes its text safe for Windows-1252 (`TextoAnsi`: a character the
// code page lacks becomes its letter without accent, or "?"; control characters become blanks),
// so one character is one byte and no field holds more bytes than its width. Padding to a width
// also cuts a longer text to its first characters of that width, right-aligned fields too.
// Amounts are exact (TImporte) and formatted here, never through the workstation's locale; an
// amount whose text does not fit its field (or the capacity the format gives it) throws
// EDesbordeCampo instead of being cut, and the caller refuses the file naming the voucher.
//
// Files. A TArchivoFiscal collects its lines, each followed by the line end the format gives
// (CR LF unless told otherwise). GuardarArchivosFiscales writes every file of one export beside
// its target and renames them into place together at the end: a failure, or an existing target
// that the format refuses ("No se pudo crear el archivo, o ya existe."), leaves no file of the
// export at all and every old target as it was.
//
// Formats of other agencies build their lines with these builders and save through the same
// routine; nothing else in the program writes a statutory file.

#include "foundation/importe.h"
#include "foundation/kzstring.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace archivofiscal {

// A value that does not fit its field; `Detalle` says which field and value.
class EDesbordeCampo : public std::runtime_error
{
public:
    explicit EDesbordeCampo(const QString &detalle)
        : std::runtime_error(detalle.toStdString())
        , Detalle(detalle)
    { }
    QString Detalle;
};

// The text with every character Windows-1252 lacks replaced by its letter without accent (or
// "?") and every control character by a blank: one character per byte.
QString TextoAnsi(const QString &texto);

// Left-aligned: filled on the right up to `ancho`, a longer text cut to its first `ancho`.
QString Izquierda(const QString &texto, int ancho, QChar relleno = QLatin1Char(' '));
// Right-aligned: filled on the left, a longer text cut to its first `ancho` characters.
QString Derecha(const QString &texto, int ancho, QChar relleno = QLatin1Char(' '));
// Right-aligned with "0".
inline QString Ceros(const QString &texto, int ancho)
{
    return Derecha(texto, ancho, QLatin1Char('0'));
}
// The digits of the text right-aligned with "0" (a longer one keeps its first digits).
QString CerosDigitos(const QString &texto, int ancho);
// A name: left-aligned with blanks, upper case when asked.
QString Nombre(const QString &texto, int ancho, bool mayusculas = false);
// Only the digits of the text, in order.
inline QString SoloDigitos(const QString &texto)
{
    return SoloNumeros(texto);
}
// The text without these characters ("-" and "/" of a CUIT).
QString Sin(const QString &texto, const QString &caracteres);
// The date in a numeric Qt format ("yyyyMMdd", "dd/MM/yyyy", "ddMMyy"); blanks without a date.
QString Fecha(const QDate &fecha, const QString &formato);

enum class TSigno {
    Absoluto, // no sign
    MenosDelante, // "-" first, then the digits padded to the width less one
    MenosTrasCeros, // the padding zeros, then "-" and the digits ("0000-12.50")
};

// The amount at two decimals by `modo`, as the digits of its cents, zero-padded on the left.
// `enteros` (when > 0) is the capacity of whole digits the format allows.
QString ImporteCentavos(const TImporte &x, int ancho, TModoRedondeo modo, TSigno signo,
    int enteros = 0, const QString &campo = {});
// "1234.50" zero-padded on the left (the decimal point kept).
QString ImportePunto(const TImporte &x, int ancho, TModoRedondeo modo, TSigno signo,
    int enteros = 0, const QString &campo = {});
// "1234,50" right-aligned with blanks, no thousands separator.
QString ImporteComa(
    const TImporte &x, int ancho, TModoRedondeo modo, bool absoluto, const QString &campo = {});
// A number with `decimales` decimals (truncated) as its digits only, zero-padded: an exchange
// rate of 1 with 6 decimals in 10 is "0001000000".
QString DecimalDigitos(
    const TImporte &x, int decimales, int ancho, TModoRedondeo modo, const QString &campo = {});

class TArchivoFiscal
{
public:
    explicit TArchivoFiscal(QString ruta, QByteArray finLinea = QByteArrayLiteral("\r\n"))
        : m_ruta(std::move(ruta))
        , m_fin(std::move(finLinea))
    { }
    const QString &Ruta() const { return m_ruta; }
    // One line (built from the field builders) and its line end.
    void Agregar(const QString &linea);
    int Lineas() const { return m_lineas; }
    // The file's bytes as they will be written.
    const QByteArray &Bytes() const { return m_bytes; }

private:
    QString m_ruta;
    QByteArray m_fin;
    QByteArray m_bytes;
    int m_lineas = 0;
};

enum class TSiExiste {
    Rechazar, // an existing target refuses the whole export
    Reemplazar, // the dialog already asked: the new file takes its place
};

// "No se pudo crear el archivo, o ya existe."
QString MensajeArchivoNoCreado();

// Writes every file beside its target and renames them into place together. False with the
// message shown (MsjError) when a target exists under Rechazar or a file cannot be written;
// then no file of the export is left and the old targets are as they were.
bool GuardarArchivosFiscales(
    const std::vector<const TArchivoFiscal *> &archivos, TSiExiste siExiste);
inline bool GuardarArchivoFiscal(const TArchivoFiscal &archivo, TSiExiste siExiste)
{
    return GuardarArchivosFiscales({ &archivo }, siExiste);
}

} // namespace archivofiscal
