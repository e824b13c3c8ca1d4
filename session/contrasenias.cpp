#include "session/contrasenias.h"

#include "foundation/kzstring.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kIteracionesDefecto = 600000; // current guidance for PBKDF2-HMAC-SHA256
constexpr int kIteracionesMinimas = 1000;
constexpr int kIteracionesMaximas = 10000000; // a stored count beyond this is no hash of ours
constexpr int kLargoSal = 16;
constexpr int kLargoHash = 32;
const QLatin1String kPrefijo("$pbkdf2-sha256$");

int g_iteraciones = kIteracionesDefecto;

QByteArray aAb64(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::OmitTrailingEquals).replace('+', '.');
}

bool desdeAb64(const QByteArray &texto, QByteArray &bytes)
{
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

struct HashLeido
{
    int iteraciones = 0;
    QByteArray sal;
    QByteArray hash;
};

bool leerHash(const QString &guardada, HashLeido &h)
{
    if (!guardada.startsWith(kPrefijo))
        return false;
    const QStringList partes = guardada.mid(kPrefijo.size()).split(QLatin1Char('$'));
    if (partes.size() != 3)
        return false;
    bool ok = false;
    h.iteraciones = partes[0].toInt(&ok);
    if (!ok || h.iteraciones < 1 || h.iteraciones > kIteracionesMaximas
        || partes[0] != QString::number(h.iteraciones))
        return false;
    return desdeAb64(partes[1].toLatin1(), h.sal) && desdeAb64(partes[2].toLatin1(), h.hash)
        && h.sal.size() >= 8 && h.hash.size() >= 16 && h.hash.size() <= 64;
}

bool igualesTiempoConstante(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size()
        && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString HashContrasenia(const QString &clave)
{
    QByteArray sal(kLargoSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), kLargoSal) != 1)
        throw EKzError(QStringLiteral("No se pudo generar la sal de la contraseña."));
    const QByteArray hash = derivar(clave, sal, g_iteraciones, kLargoHash);
    return kPrefijo + QString::number(g_iteraciones) + QLatin1Char('$')
        + QString::fromLatin1(aAb64(sal)) + QLatin1Char('$') + QString::fromLatin1(aAb64(hash));
}

bool EsHashContrasenia(const QString &guardada)
{
    HashLeido h;
    return leerHash(guardada, h);
}

bool VerificarContrasenia(const QString &tipeada, const QString &guardada, bool *legado)
{
    HashLeido h;
    const bool esHash = leerHash(guardada, h);
    if (legado)
        *legado = !esHash;
    if (esHash)
        return igualesTiempoConstante(
            derivar(tipeada, h.sal, h.iteraciones, int(h.hash.size())), h.hash);
    return igualesTiempoConstante(tipeada.toUtf8(), guardada.toUtf8());
}

int FijarIteracionesContrasenia(int iteraciones)
{
    const int anterior = g_iteraciones;
    g_iteraciones = qBound(kIteracionesMinimas, iteraciones, kIteracionesMaximas);
    return anterior;
}

int IteracionesContrasenia()
{
    return g_iteraciones;
}
