#pragma once
// A server certificate for 127.0.0.1 signed by the test authority, written as PEM files for the
// stand-in servers the integration tests start.

#include "tests/einvoice-server/testpki.h"

#include <QString>
#include <cstdio>
#include <openssl/pem.h>

namespace pruebas {

inline bool EscribirCertificadoServidor(
    const standin::TestPki &pki, const QString &certificado, const QString &clave)
{
    const auto s = pki.issueServerCertificate();
    bool ok = false;
    if (FILE *c = fopen(certificado.toLocal8Bit().constData(), "w")) {
        ok = PEM_write_X509(c, s.cert) == 1;
        fclose(c);
    }
    if (FILE *k = fopen(clave.toLocal8Bit().constData(), "w")) {
        ok = ok && PEM_write_PrivateKey(k, s.key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        fclose(k);
    }
    X509_free(s.cert);
    EVP_PKEY_free(s.key);
    return ok;
}

} // namespace pruebas
