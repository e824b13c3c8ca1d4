/*
 * Turns passwords into stored hashes and checks typed passwords against them. armar writes the
 * current text form, and leerHash is the one parser behind checking, classifying and converting.
 * For the current form the typed password is derived with the stored salt and count, hashed once
 * more and compared; for the earlier form the derived key is compared directly. Because the two
 * differ only in that last hash, ConvertirResumenAnterior needs no password. The count for new
 * hashes is a process-wide variable.
 */
#include "session/contrasenias.h"

#include "foundation/kzstring.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kIteracionesDefecto = 600000; // current guidance for PBKDF2-HMAC-SHA256
constexpr int kIteracionesMinimas = 1000;
// The same ceiling limits FijarIteracionesContrasenia, so a hash written with the highest count
// can still be read back.
constexpr int kIteracionesMaximas = 10000000; // a stored count beyond this is no hash of ours
constexpr int kLargoSal = 16;
constexpr int kLargoHash = 32;
const QLatin1String kPrefijo("$pbkdf2-sha256v$");
// The "$" right after the name keeps the two prefixes apart: no text can start with both.
const QLatin1String kPrefijoAnterior("$pbkdf2-sha256$");

int g_iteraciones = kIteracionesDefecto;

// Without padding, a 16-byte salt takes 22 characters.
QByteArray aAb64(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::OmitTrailingEquals).replace('+', '.');
}

bool desdeAb64(const QByteArray &texto, QByteArray &bytes)
{
    // Checked before "." is turned into "+", because afterwards a "+" in the stored text could no
    // longer be told from a converted one.
    for (char c : texto) {
        const bool valido = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || (c >= '0' && c <= '9') || c == '.' || c == '/';
        if (!valido)
            return false;
    }
    QByteArray b64 = texto;
    b64.replace('.', '+');
    const auto r = QByteArray::fromBase64Encoding(
        b64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    bytes = *r;
    return true;
}

// The length is passed explicitly, so an empty password is derived like any other. A failure in
// OpenSSL throws, and the public functions let the exception through.
QByteArray derivar(const QString &clave, const QByteArray &sal, int iteraciones, int largo)
{
    const QByteArray utf8 = clave.toUtf8();
    QByteArray salida(largo, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
            reinterpret_cast<const unsigned char *>(sal.constData()), int(sal.size()), iteraciones,
            EVP_sha256(), largo, reinterpret_cast<unsigned char *>(salida.data()))
        != 1)
        throw EKzError(QStringLiteral("No se pudo calcular el resumen de la contraseña."));
    return salida;
}

// Meaningful only after leerHash returns true, since the fields are filled while parsing. hash
// holds the SHA-256 of the key for the current kind and the key itself for the earlier one.
struct HashLeido
{
    int iteraciones = 0;
    QByteArray sal;
    QByteArray hash;
};

// The current kind keeps the SHA-256 of the key (hex); the earlier one the key (Base64).
bool leerHash(const QString &guardada, HashLeido &h, bool anterior = false)
{
    const QLatin1String prefijo = anterior ? kPrefijoAnterior : kPrefijo;
    if (!guardada.startsWith(prefijo))
        return false;
    const QStringList partes = guardada.mid(prefijo.size()).split(QLatin1Char('$'));
    if (partes.size() != 3)
        return false;
    bool ok = false;
    h.iteraciones = partes[0].toInt(&ok);
    // Converting the number back to text admits a single spelling, so "01000" is refused. The
    // lower limit is 1, not kIteracionesMinimas, which applies only to new hashes.
    if (!ok || h.iteraciones < 1 || h.iteraciones > kIteracionesMaximas
        || partes[0] != QString::number(h.iteraciones))
        return false;
    if (!desdeAb64(partes[1].toLatin1(), h.sal) || h.sal.size() < 8)
        return false;
    if (anterior)
        return desdeAb64(partes[2].toLatin1(), h.hash) && h.hash.size() >= 16
            && h.hash.size() <= 64;
    const QByteArray hex = partes[2].toLatin1();
    if (hex.size() != 64 || hex != hex.toLower())
        return false;
    h.hash = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hex digits, so the comparison with the original text
    // is what rejects them.
    return h.hash.size() == 32 && h.hash.toHex() == hex;
}

QByteArray sha256(const QByteArray &datos)
{
    return QCryptographicHash::hash(datos, QCryptographicHash::Sha256);
}

// Takes the derived key and hashes it here, so callers must not pass a verifier.
QString armar(int iteraciones, const QByteArray &sal, const QByteArray &clave)
{
    return kPrefijo + QString::number(iteraciones) + QLatin1Char('$')
        + QString::fromLatin1(aAb64(sal)) + QLatin1Char('$')
        + QString::fromLatin1(sha256(clave).toHex());
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both. Its
// running time does not depend on where the contents differ.
bool igualesTiempoConstante(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size()
        && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString HashContrasenia(const QString &clave)
{
    QByteArray sal(kLargoSal, '\0');
    // Without this test a failed generator would leave the zero-filled salt in use.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), kLargoSal) != 1)
        throw EKzError(QStringLiteral("No se pudo generar la sal de la contraseña."));
    return armar(g_iteraciones, sal, derivar(clave, sal, g_iteraciones, kLargoHash));
}

bool EsHashContrasenia(const QString &guardada)
{
    HashLeido h;
    return leerHash(guardada, h);
}

TFormaContrasenia FormaContrasenia(const QString &guardada)
{
    HashLeido h;
    if (leerHash(guardada, h))
        return TFormaContrasenia::Resumen;
    if (leerHash(guardada, h, true))
        return TFormaContrasenia::ResumenAnterior;
    // Whatever neither parse accepts ends here, including an empty text or a damaged hash.
    return TFormaContrasenia::Clara;
}

QString PruebaContrasenia(const QString &tipeada, const QString &guardada)
{
    HashLeido h;
    if (!leerHash(guardada, h))
        return {};
    // Uses the stored count, not g_iteraciones, so changing the latter leaves existing hashes
    // valid.
    const QByteArray clave = derivar(tipeada, h.sal, h.iteraciones, kLargoHash);
    if (!igualesTiempoConstante(sha256(clave), h.hash))
        return {};
    return QString::fromLatin1(clave.toHex());
}

bool VerificarContrasenia(const QString &tipeada, const QString &guardada, bool *legado)
{
    if (legado)
        *legado = false;
    if (!PruebaContrasenia(tipeada, guardada).isEmpty())
        return true;
    HashLeido h;
    if (!leerHash(guardada, h, true))
        return false;
    if (legado)
        *legado = true;
    // The key is derived to the stored length, which may be 16 to 64 bytes in this kind.
    return igualesTiempoConstante(
        derivar(tipeada, h.sal, h.iteraciones, int(h.hash.size())), h.hash);
}

QString ConvertirResumenAnterior(const QString &guardada)
{
    HashLeido h;
    // The proof is always a key of this length.
    if (!leerHash(guardada, h, true) || h.hash.size() != kLargoHash)
        return {};
    // The earlier hash is the key itself, just what armar expects. With salt and count unchanged,
    // the same password still derives it.
    return armar(h.iteraciones, h.sal, h.hash);
}

int FijarIteracionesContrasenia(int iteraciones)
{
    const int anterior = g_iteraciones;
    // A request for 50 gives 1000, and one for 20000000 gives 10000000.
    g_iteraciones = qBound(kIteracionesMinimas, iteraciones, kIteracionesMaximas);
    return anterior;
}

int IteracionesContrasenia()
{
    return g_iteraciones;
}
