/*
 * Turns values into fixed-width text, gathers the lines as Windows-1252 bytes and puts a set of
 * finished files on disk as one operation. Text passes through TextoAnsi before it is padded or
 * cut, while amounts are rounded and measured first and throw EDesbordeCampo when they do not fit.
 * A TArchivoFiscal encodes each line as it is added, so GuardarArchivosFiscales handles only
 * bytes. It writes all the temporaries first, then places them one by one, and deshacer takes the
 * placements back if one of them fails.
 */
#include "taxbooks/archivofiscal.h"

#include "foundation/mensajes.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace archivofiscal {

namespace {

bool representable(char32_t u)
{
    bool ok = false;
    const QString s = QString::fromUcs4(&u, 1);
    // The character is encoded alone and the result is judged: it must be exactly one byte. The
    // range test that follows looks at the code point and not at the byte, since bytes 0x80 to
    // 0x9F can be real text: the euro sign, U+20AC, is byte 0x80.
    const QByteArray b = platform::toWindows1252(s, &ok);
    if (!ok || b.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(b.at(0));
    // The bytes Windows-1252 leaves undefined decode to C1 controls; they are not text.
    return c >= 0x20 && c != 0x7F && !(u >= 0x80 && u <= 0x9F);
}

// "1234.50" and its sign for the amount at 2 decimals.
QString digitosConPunto(const TImporte &x, TModoRedondeo modo, bool &negativo)
{
    // The sign is read after rounding, so it belongs to the figure that is printed: when the mode
    // takes -0.004 to zero, it is the zero that is asked for its sign.
    const TImporte r = x.Redondear(2, modo);
    negativo = r.EsNegativo();
    return r.Abs().toString(2, modo);
}

QString desborde(const QString &campo, const QString &valor)
{
    return campo.isEmpty() ? valor : campo + QStringLiteral(" ") + valor;
}

// Pads the unsigned text to the width with its sign where the format puts it.
QString conSigno(
    const QString &sinSigno, bool negativo, int ancho, TSigno signo, const QString &campo)
{
    // A minus takes one position of the width: "12.50" with its sign fits in 6 but not in 5. Under
    // Absoluto it is not printed and takes none, though the error message still shows it. The
    // check has to come before Ceros, which would cut a longer text without a word.
    const bool menos = negativo && signo != TSigno::Absoluto;
    if (sinSigno.size() + (menos ? 1 : 0) > ancho)
        throw EDesbordeCampo(
            desborde(campo, (negativo ? QStringLiteral("-") : QString()) + sinSigno));
    if (!menos)
        return Ceros(sinSigno, ancho);
    if (signo == TSigno::MenosDelante)
        return QLatin1Char('-') + Ceros(sinSigno, ancho - 1);
    // The width check above keeps the count of zeros from going below 0: for "12.50" in 10 it is
    // 10 - 5 - 1 = 4.
    return QString(ancho - sinSigno.size() - 1, QLatin1Char('0')) + QLatin1Char('-') + sinSigno;
}

void capacidad(const QString &conPunto, int enteros, bool negativo, const QString &campo)
{
    if (enteros <= 0)
        return;
    // The capacity is a limit apart from the width: "1234.50" has 4 whole digits, so a capacity of
    // 3 throws even when the field has room for it.
    const qsizetype punto = conPunto.indexOf(QLatin1Char('.'));
    if ((punto < 0 ? conPunto.size() : punto) > enteros)
        throw EDesbordeCampo(
            desborde(campo, (negativo ? QStringLiteral("-") : QString()) + conPunto));
}

bool asciiImprimible(const QString &texto)
{
    return std::all_of(texto.cbegin(), texto.cend(),
        [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

} // namespace

QString TextoAnsi(const QString &texto)
{
    // Almost every field is plain ASCII: it stands as it is.
    if (asciiImprimible(texto))
        return texto;
    QString r;
    r.reserve(texto.size());
    // Goes by code point and not by QChar, so a character outside the first plane, two QChars
    // long, becomes one "?" and not two.
    for (char32_t u : texto.toUcs4()) {
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) {
            r += QLatin1Char(' ');
            continue;
        }
        if (u < 0x80 || representable(u)) {
            r += QChar(char16_t(u)); // the code page's letters are all in the first plane
            continue;
        }
        // The base letter of a decomposed character, when the code page has it.
        const QString d = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_KD);
        // Only the first code point of the decomposition is kept: "ā" gives "a" and drops its
        // mark, and the ligature "ﬁ" gives just "f". A character that does not decompose, or whose
        // first part is not a letter, ends as "?".
        const char32_t base = d.isEmpty() ? 0 : d.toUcs4().at(0);
        if (base != 0 && base != u && QChar::isLetter(base) && representable(base))
            r += QString::fromUcs4(&base, 1);
        else
            r += QLatin1Char('?');
    }
    return r;
}

QString Izquierda(const QString &texto, int ancho, QChar relleno)
{
    // Cleaned before it is measured, because the replacement can shorten the text and the padding
    // must count the final characters.
    const QString t = TextoAnsi(texto);
    return t.size() >= ancho ? t.left(ancho) : t + QString(ancho - t.size(), relleno);
}

QString Derecha(const QString &texto, int ancho, QChar relleno)
{
    const QString t = TextoAnsi(texto);
    return t.size() >= ancho ? t.left(ancho) : QString(ancho - t.size(), relleno) + t;
}

QString CerosDigitos(const QString &texto, int ancho)
{
    return Ceros(SoloDigitos(texto), ancho);
}

QString Nombre(const QString &texto, int ancho, bool mayusculas)
{
    // Upper case comes first because it can lengthen the text ("ß" becomes "SS"); the width is
    // applied to the result.
    return Izquierda(mayusculas ? texto.toUpper() : texto, ancho);
}

QString Sin(const QString &texto, const QString &caracteres)
{
    QString r;
    for (QChar c : texto)
        if (!caracteres.contains(c))
            r += c;
    // The characters are taken out before the cleaning, so a blank or "?" that TextoAnsi puts in
    // stays even when it is in the list.
    return TextoAnsi(r);
}

QString Fecha(const QDate &fecha, const QString &formato)
{
    // One blank for each character of the format keeps the field's width, which holds for formats
    // whose result is as long as their pattern: "ddMMyy" gives 6.
    if (!fecha.isValid())
        return QString(formato.size(), QLatin1Char(' '));
    return fecha.toString(formato);
}

QString ImporteCentavos(const TImporte &x, int ancho, TModoRedondeo modo, TSigno signo, int enteros,
    const QString &campo)
{
    bool negativo = false;
    const QString p = digitosConPunto(x, modo, negativo);
    // The capacity is measured while the point is still there to mark the whole digits; only then
    // is it removed. For -12.5 in a width of 8 with MenosDelante: "12.50", "1250", "-0001250".
    capacidad(p, enteros, negativo, campo);
    return conSigno(SoloDigitos(p), negativo, ancho, signo, campo);
}

QString ImportePunto(const TImporte &x, int ancho, TModoRedondeo modo, TSigno signo, int enteros,
    const QString &campo)
{
    bool negativo = false;
    const QString p = digitosConPunto(x, modo, negativo);
    capacidad(p, enteros, negativo, campo);
    // Here the point takes a position of the width too: "1234.50" needs 7, where its cents need 6.
    return conSigno(p, negativo, ancho, signo, campo);
}

QString ImporteComa(
    const TImporte &x, int ancho, TModoRedondeo modo, bool absoluto, const QString &campo)
{
    bool negativo = false;
    QString p = digitosConPunto(x, modo, negativo);
    p.replace(QLatin1Char('.'), QLatin1Char(','));
    if (negativo && !absoluto)
        p.prepend(QLatin1Char('-'));
    // Derecha would cut a longer amount to its first characters, so this check must come before
    // it. The sign counts: "-1234,50" needs 8.
    if (p.size() > ancho)
        throw EDesbordeCampo(desborde(campo, p));
    return Derecha(p, ancho);
}

QString DecimalDigitos(
    const TImporte &x, int decimales, int ancho, TModoRedondeo modo, const QString &campo)
{
    // The sign is dropped and the point removed, so 12.5 with 3 decimals is "12.500" and then
    // "12500".
    const QString p = SoloDigitos(x.Abs().toString(decimales, modo));
    if (p.size() > ancho)
        throw EDesbordeCampo(desborde(campo, x.toString()));
    return Ceros(p, ancho);
}

void TArchivoFiscal::Agregar(const QString &linea)
{
    // A line of printable ASCII (nearly every one) is its own bytes.
    if (asciiImprimible(linea))
        m_bytes += linea.toLatin1();
    else
        m_bytes += platform::toWindows1252(TextoAnsi(linea));
    m_bytes += m_fin;
    ++m_lineas;
}

QString MensajeArchivoNoCreado()
{
    return QStringLiteral("No se pudo crear el archivo, o ya existe.");
}

namespace {

// One file of the export on its way to its place. The temporary it owns removes its own file when
// destroyed, which is what cleans up after an early return; Colocado and Respaldo tell deshacer
// what there is to undo.
struct TEscrito
{
    std::unique_ptr<QTemporaryFile> Temporal;
    QString Destino;
    QString Respaldo; // the old target, linked aside while the new one takes its place
    bool Colocado = false;
};

bool fallar(const QString &detalle)
{
    MsjError(MensajeArchivoNoCreado() + (detalle.isEmpty() ? QString() : u'\n' + detalle));
    return false;
}

QByteArray nativo(const QString &ruta)
{
    return QFile::encodeName(QDir::toNativeSeparators(ruta));
}

// Puts everything back as it was: targets placed are removed, old ones restored.
void deshacer(std::vector<TEscrito> &escritos)
{
    for (TEscrito &e : escritos) {
        if (e.Colocado)
            ::unlink(nativo(e.Destino).constData());
        // A backup without a placed file means that the old target was not replaced, so the backup
        // is a spare link and is just removed. After a placement it is the only name left for the
        // old contents and is renamed back.
        if (!e.Respaldo.isEmpty()) {
            if (e.Colocado)
                ::rename(nativo(e.Respaldo).constData(), nativo(e.Destino).constData());
            else
                ::unlink(nativo(e.Respaldo).constData());
        }
    }
}

} // namespace

bool GuardarArchivosFiscales(
    const std::vector<const TArchivoFiscal *> &archivos, TSiExiste siExiste)
{
    // An early answer, before anything is written. A target that appears after this point is
    // caught by the link further down.
    if (siExiste == TSiExiste::Rechazar)
        for (const TArchivoFiscal *a : archivos)
            if (QFileInfo::exists(a->Ruta()))
                return fallar({});
    std::vector<TEscrito> escritos;
    for (const TArchivoFiscal *a : archivos) {
        TEscrito e;
        e.Destino = QFileInfo(a->Ruta()).absoluteFilePath();
        // The temporary lies in the target's own folder because neither link nor rename can cross
        // file systems.
        e.Temporal = std::make_unique<QTemporaryFile>(e.Destino + QStringLiteral(".XXXXXX"));
        if (!e.Temporal->open())
            return fallar(e.Destino + QStringLiteral(": ") + e.Temporal->errorString());
        const QByteArray &b = a->Bytes();
        // The bytes are forced to disk before a target is touched, so a full disk shows up here,
        // where returning only has to destroy the temporaries.
        if (e.Temporal->write(b) != b.size() || !e.Temporal->flush()
            || ::fsync(e.Temporal->handle()) != 0)
            return fallar(e.Destino + QStringLiteral(": ") + e.Temporal->errorString());
        escritos.push_back(std::move(e));
    }
    for (TEscrito &e : escritos) {
        const QByteArray temporal = nativo(e.Temporal->fileName());
        const QByteArray destino = nativo(e.Destino);
        int r = 0;
        // The link gives the contents a second name; the temporary's own name goes when its
        // TEscrito is destroyed.
        if (siExiste == TSiExiste::Rechazar) {
            // Exclusive: a file that appeared meanwhile is never replaced.
            r = ::link(temporal.constData(), destino.constData());
        } else {
            if (QFileInfo::exists(e.Destino)) {
                // The random ending of the temporary is used again, so "iva.txt" with the
                // temporary "iva.txt.Ab12Cd" is kept as "iva.txt.anterior.Ab12Cd".
                e.Respaldo = e.Destino + QStringLiteral(".anterior.")
                    + QFileInfo(e.Temporal->fileName()).suffix();
                // A link and not a rename, so the target's name exists all the time until the new
                // file replaces it in one step. When it fails the name is cleared, so that
                // deshacer does not act on a backup that was not made.
                if (::link(destino.constData(), nativo(e.Respaldo).constData()) != 0) {
                    e.Respaldo.clear();
                    r = -1;
                }
            }
            if (r == 0)
                r = ::rename(temporal.constData(), destino.constData());
        }
        if (r != 0) {
            // Taken before deshacer, whose system calls can change errno.
            const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
            deshacer(escritos);
            return fallar(e.Destino + QStringLiteral(": ") + motivo);
        }
        e.Colocado = true;
    }
    // The backups go only when every file is in place; from here on the export can no longer be
    // undone.
    for (TEscrito &e : escritos)
        if (!e.Respaldo.isEmpty())
            ::unlink(nativo(e.Respaldo).constData());
    return true;
}

} // namespace archivofiscal
