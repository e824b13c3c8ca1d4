// Scrambling of stored secrets (part of the kzstring routines).
#include "foundation/kzstring.h"
#include "foundation/kzstring_clave.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Turns secrets into Base64 text and back under a key that is either passed in or held in one
// shared variable. The plain entry points hand that shared key to the "Con" variants, which derive
// separate cipher and MAC keys from it. Failure is reported as a marker text rather than thrown,
// so callers must compare results with it. Re-keying is built on the same routines: it tries the
// current key, then the earlier one. The XOR routine stands apart and uses only its seed.
QString &claveActual()
{
    static QString clave = ClaveEncriptacionDefecto();
    return clave;
}

} // namespace

// ---- Scrambled stored texts ---------------------------------------------------------------
//
// AES-256-CTR with a synthetic IV (HMAC-SHA256 of the text): the same text always gives the same
// stored value, so callers may compare stored values, and a value written with another key or
// altered by hand is refused instead of read back as garbage.

namespace {

const QByteArray kErrorEncriptacion = QByteArrayLiteral("EncrypException");
constexpr char kVersion = 1;
constexpr int kLargoIV = 16;

// The prefix in uso makes one clave yield unrelated keys for cipher and MAC. SHA-256 gives the 32
// bytes that AES-256 needs; changing a prefix makes stored values unreadable.
QByteArray derivarClave(const char *uso, const QString &clave)
{
    return QCryptographicHash::hash(QByteArray(uso) + clave.toUtf8(), QCryptographicHash::Sha256);
}

// Serves both directions, because CTR mode XORs the data with a key stream and encrypting again
// restores it. It adds no padding, so output and input lengths must match.
bool aesCtr(
    const QByteArray &clave, const QByteArray &iv, const QByteArray &entrada, QByteArray &salida)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    salida.resize(entrada.size());
    int largo = 0, final = 0;
    const bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr,
                        reinterpret_cast<const unsigned char *>(clave.constData()),
                        reinterpret_cast<const unsigned char *>(iv.constData()))
            == 1
        && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(salida.data()), &largo,
               reinterpret_cast<const unsigned char *>(entrada.constData()), int(entrada.size()))
            == 1
        && EVP_EncryptFinal_ex(
               ctx, reinterpret_cast<unsigned char *>(salida.data()) + largo, &final)
            == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok && largo + final == entrada.size();
}

QByteArray ivSintetico(const QByteArray &datos, const QString &clave)
{
    return QMessageAuthenticationCode::hash(
        datos, derivarClave("kz-mac", clave), QCryptographicHash::Sha256)
        .left(kLargoIV);
}

} // namespace

QString EncriptarTexto(const QString &texto)
{
    return EncriptarTextoCon(texto, claveActual());
}

QString DesencriptarTexto(const QString &texto)
{
    return DesencriptarTextoCon(texto, claveActual());
}

// The stored layout is version byte, IV, ciphertext, all in Base64: "abc" gives 1 + 16 + 3 = 20
// bytes, hence 28 characters.
QString EncriptarTextoCon(const QString &texto, const QString &clave)
{
    if (texto.isEmpty())
        return texto;
    const QByteArray datos = texto.toUtf8();
    const QByteArray iv = ivSintetico(datos, clave);
    QByteArray cifrado;
    if (!aesCtr(derivarClave("kz-enc", clave), iv, datos, cifrado))
        return QString::fromLatin1(kErrorEncriptacion);
    return QString::fromLatin1((QByteArray(1, kVersion) + iv + cifrado).toBase64());
}

QString DesencriptarTextoCon(const QString &texto, const QString &clave)
{
    if (texto.isEmpty())
        return texto;
    const auto decodificado = QByteArray::fromBase64Encoding(
        texto.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray bloque = decodificado.decoded;
    // A block of 17 bytes or fewer carries no ciphertext, and empty texts are never scrambled.
    if (!decodificado || bloque.size() <= 1 + kLargoIV || bloque[0] != kVersion)
        return QString::fromLatin1(kErrorEncriptacion);
    const QByteArray iv = bloque.mid(1, kLargoIV);
    QByteArray datos;
    if (!aesCtr(derivarClave("kz-enc", clave), iv, bloque.mid(1 + kLargoIV), datos))
        return QString::fromLatin1(kErrorEncriptacion);
    // The IV doubles as a check: it is recomputed from the decrypted bytes, so a wrong key shows
    // up here, not in the cipher step.
    const QByteArray esperado = ivSintetico(datos, clave);
    if (CRYPTO_memcmp(esperado.constData(), iv.constData(), kLargoIV) != 0)
        return QString::fromLatin1(kErrorEncriptacion);
    return QString::fromUtf8(datos);
}

bool RecifrarTexto(QString &guardado, const QString &claveAnterior)
{
    const QString error = QString::fromLatin1(kErrorEncriptacion);
    if (guardado.isEmpty() || claveAnterior == claveActual()
        || DesencriptarTexto(guardado) != error)
        return false;
    const QString claro = DesencriptarTextoCon(guardado, claveAnterior);
    if (claro == error)
        return false;
    const QString nuevo = EncriptarTexto(claro);
    if (nuevo == error)
        return false;
    // Assigned only after every step has succeeded, so a failure leaves the caller's value intact.
    guardado = nuevo;
    return true;
}

QString EncriptarXOR(const QString &texto, quint8 semilla)
{
    // The platform's linear congruential generator, so that texts of the older store read back.
    quint32 estado = semilla;
    QString r = texto;
    for (QChar &c : r) {
        estado = estado * 134775813u + 1u;
        // Takes the top byte of the state, 0 to 255. With seed 1 the state becomes 134775814 and
        // azar 8, so 'A' (65) turns into 'I' (73).
        const quint16 azar = quint16((quint64(estado) * 256u) >> 32);
        c = QChar(quint16(c.unicode() ^ azar));
    }
    return r;
}

// Affects later calls only; values stored under the previous key need RecifrarTexto with that key.
void SetClaveEncriptacion(const QString &clave)
{
    claveActual() = clave;
}
QString ClaveEncriptacion()
{
    return claveActual();
}
QString ClaveEncriptacionDefecto()
{
    return QStringLiteral("Kz#Corvanta$1998");
}
