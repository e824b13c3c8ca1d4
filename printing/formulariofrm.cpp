/*
 * Converts a layout record to and from the exact bytes of its file in three versions. disposicion
 * gives the offsets and sizes of the chosen version, and the writer and the reader walk the same
 * tables from them, so the two must be changed together. Escritor fills a zeroed buffer and Lector
 * reads in place from the caller's bytes; both take absolute positions without checking them, so
 * the buffer has to be known to be large enough beforehand.
 */
#include "printing/formulariofrm.h"

#include "platform/textfile.h"

#include <QtEndian>

namespace {

struct Disposicion
{
    int campos, figuras, imagenes, codBarras;
    int largoFigura;
    bool bytes18y19;
    qint64 total;
};

constexpr int LargoCampo = 236;
constexpr int LargoImagen = 120;

// Each table begins where the one before it ends: in V1, 18 + 512 * 236 = 120850 and 120850 + 255
// * 128 = 153490. V2 starts two bytes later to make room for bytes 18 and 19, and V21 adds four
// bytes to each figure for its fill colour. In V2 and V21 the total leaves 60180 bytes after the
// bar codes, which are written as zeros and not read.
Disposicion disposicion(TVersionFrm v)
{
    switch (v) {
    case TVersionFrm::V1:
        return { 18, 120850, 153490, 184090, 128, false, 244270 };
    case TVersionFrm::V2:
        return { 20, 120852, 153492, 184092, 128, true, 304452 };
    case TVersionFrm::V21:
        break;
    }
    return { 20, 120852, 154512, 185112, 132, true, 305472 };
}

class Escritor
{
public:
    explicit Escritor(qint64 tamanio)
        : m_bytes(tamanio, '\0')
    { }
    void u8(int pos, quint8 v) { m_bytes[pos] = char(v); }
    void u16(int pos, quint16 v) { qToLittleEndian(v, m_bytes.data() + pos); }
    void i32(int pos, qint32 v) { qToLittleEndian(v, m_bytes.data() + pos); }
    // The length byte goes at pos and the text right after it, so a room of 100 takes 101 bytes.
    // The count is cut to the room before it is stored, and the room must not exceed 255 or the
    // count would not fit its byte.
    void cadena(int pos, const QByteArray &texto, int room)
    {
        const int n = int(qMin<qsizetype>(texto.size(), room));
        m_bytes[pos] = char(n);
        std::copy_n(texto.constData(), n, m_bytes.data() + pos + 1);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Keeps a bare pointer to the caller's bytes, so the array must outlive the reader and stay
// unchanged meanwhile.
class Lector
{
public:
    explicit Lector(const QByteArray &bytes)
        : m_p(reinterpret_cast<const uchar *>(bytes.constData()))
    { }
    quint8 u8(int pos) const { return m_p[pos]; }
    quint16 u16(int pos) const { return qFromLittleEndian<quint16>(m_p + pos); }
    qint32 i32(int pos) const { return qFromLittleEndian<qint32>(m_p + pos); }
    QByteArray cadena(int pos, int room) const
    {
        const int n = qMin<int>(m_p[pos], room);
        return QByteArray(reinterpret_cast<const char *>(m_p + pos + 1), n);
    }

private:
    const uchar *m_p;
};

// The two texts end at base + 100 and base + 220; bytes that no line writes, such as 101 to 103,
// keep the zeros of the buffer.
void escribirCampo(Escritor &e, int base, const TRCampoFrm &c, bool codBarras)
{
    e.cadena(base, c.Texto, LargoTextoFrm);
    e.i32(base + 104, c.Top);
    e.i32(base + 108, c.Left);
    e.i32(base + 112, c.Height);
    e.i32(base + 116, c.Width);
    e.cadena(base + 120, c.FontName, LargoTextoFrm);
    e.u8(base + 221, c.Reservado221);
    e.i32(base + 224, c.FontSize);
    e.i32(base + 228, c.FontColor);
    e.u8(base + 232, c.FontStyle);
    e.u8(base + 233, c.FontCharset);
    if (codBarras)
        e.u16(base + 234, c.Reservado234);
}

TRCampoFrm leerCampo(const Lector &l, int base, bool codBarras)
{
    TRCampoFrm c;
    c.Texto = l.cadena(base, LargoTextoFrm);
    c.Top = l.i32(base + 104);
    c.Left = l.i32(base + 108);
    c.Height = l.i32(base + 112);
    c.Width = l.i32(base + 116);
    c.FontName = l.cadena(base + 120, LargoTextoFrm);
    c.Reservado221 = l.u8(base + 221);
    c.FontSize = l.i32(base + 224);
    c.FontColor = l.i32(base + 228);
    c.FontStyle = l.u8(base + 232);
    c.FontCharset = l.u8(base + 233);
    if (codBarras) // unused in a text field: never carried over
        c.Reservado234 = l.u16(base + 234);
    return c;
}

} // namespace

qint64 TamanioRegistroFrm(TVersionFrm version)
{
    return disposicion(version).total;
}

QByteArray EtiquetaVersionFrm(TVersionFrm version)
{
    switch (version) {
    case TVersionFrm::V1:
        return QByteArrayLiteral("V1");
    case TVersionFrm::V2:
        return QByteArrayLiteral("V2");
    case TVersionFrm::V21:
        break;
    }
    return QByteArrayLiteral("V21");
}

// The tag is taken from r.Version and not from the version argument, so a conversion must set it,
// for instance from EtiquetaVersionFrm, before calling.
QByteArray EscribirRegistroFrm(const TRFormularioFrm &r, TVersionFrm version)
{
    const Disposicion d = disposicion(version);
    Escritor e(d.total);
    e.cadena(0, r.Version, LargoVersionFrm);
    e.u8(11, r.PaperSize);
    e.u16(12, r.PageWidth);
    e.u16(14, r.PageHeight);
    e.u8(16, r.Orientation);
    e.u8(17, r.RenglonesPorHoja);
    if (d.bytes18y19) {
        e.u8(18, r.LargoDescripcion);
        e.u8(19, r.SinLimiteRenglones);
    }
    for (int i = 0; i < CantidadCamposFrm; ++i)
        escribirCampo(e, d.campos + i * LargoCampo, r.Campos[i], false);
    for (int i = 0; i < CantidadFigurasFrm; ++i) {
        const TRFiguraFrm &f = r.Figuras[i];
        const int base = d.figuras + i * d.largoFigura;
        e.cadena(base, f.Nombre, LargoTextoFrm);
        e.i32(base + 104, f.Top);
        e.i32(base + 108, f.Left);
        e.i32(base + 112, f.Height);
        e.i32(base + 116, f.Width);
        e.i32(base + 120, f.PenWidth);
        e.u8(base + 124, f.Reservado124);
        if (d.largoFigura > 128)
            e.i32(base + 128, f.FillColor);
    }
    for (int i = 0; i < CantidadImagenesFrm; ++i) {
        const TRImagenFrm &m = r.Imagenes[i];
        const int base = d.imagenes + i * LargoImagen;
        e.cadena(base, m.Nombre, LargoTextoFrm);
        e.i32(base + 104, m.Top);
        e.i32(base + 108, m.Left);
        e.i32(base + 112, m.Height);
        e.i32(base + 116, m.Width);
    }
    for (int i = 0; i < CantidadCodBarrasFrm; ++i)
        escribirCampo(e, d.codBarras + i * LargoCampo, r.CodBarras[i], true);
    return e.bytes();
}

bool LeerRegistroFrm(const QByteArray &bytes, TVersionFrm version, TRFormularioFrm &r)
{
    const Disposicion d = disposicion(version);
    // A longer input is accepted and its surplus ignored. The tag is not compared with version, so
    // the caller must pick the right one; on false r is left as it was.
    if (bytes.size() < d.total)
        return false;
    const Lector l(bytes);
    // Starts from defaults so that what the version lacks, such as bytes 18 and 19 in V1, comes
    // out as zero and not as a value of an earlier record.
    r = TRFormularioFrm();
    r.Version = l.cadena(0, LargoVersionFrm);
    r.PaperSize = l.u8(11);
    r.PageWidth = l.u16(12);
    r.PageHeight = l.u16(14);
    r.Orientation = l.u8(16);
    r.RenglonesPorHoja = l.u8(17);
    if (d.bytes18y19) {
        r.LargoDescripcion = l.u8(18);
        r.SinLimiteRenglones = l.u8(19);
    }
    for (int i = 0; i < CantidadCamposFrm; ++i)
        r.Campos[i] = leerCampo(l, d.campos + i * LargoCampo, false);
    for (int i = 0; i < CantidadFigurasFrm; ++i) {
        TRFiguraFrm &f = r.Figuras[i];
        const int base = d.figuras + i * d.largoFigura;
        f.Nombre = l.cadena(base, LargoTextoFrm);
        f.Top = l.i32(base + 104);
        f.Left = l.i32(base + 108);
        f.Height = l.i32(base + 112);
        f.Width = l.i32(base + 116);
        f.PenWidth = l.i32(base + 120);
        f.Reservado124 = l.u8(base + 124);
        if (d.largoFigura > 128)
            f.FillColor = l.i32(base + 128);
    }
    for (int i = 0; i < CantidadImagenesFrm; ++i) {
        TRImagenFrm &m = r.Imagenes[i];
        const int base = d.imagenes + i * LargoImagen;
        m.Nombre = l.cadena(base, LargoTextoFrm);
        m.Top = l.i32(base + 104);
        m.Left = l.i32(base + 108);
        m.Height = l.i32(base + 112);
        m.Width = l.i32(base + 116);
    }
    for (int i = 0; i < CantidadCodBarrasFrm; ++i)
        r.CodBarras[i] = leerCampo(l, d.codBarras + i * LargoCampo, true);
    return true;
}

// The tag sits at the same place in the three versions, so it can be read before the version is
// known.
QByteArray LeerVersionFrm(const QByteArray &bytes)
{
    if (bytes.size() < 1 + LargoVersionFrm)
        return {};
    return Lector(bytes).cadena(0, LargoVersionFrm);
}

QString TextoFrm(const QByteArray &bytes)
{
    return platform::fromWindows1252(bytes);
}

QByteArray BytesFrm(const QString &texto)
{
    return platform::toWindows1252(texto);
}

bool EntradaFrmVacia(const QByteArray &texto)
{
    // Tabs and zero bytes count as blanks too, and an empty text skips the loop and counts as
    // empty.
    for (char c : texto)
        if (c != ' ' && c != '\t' && c != '\0')
            return false;
    return true;
}
