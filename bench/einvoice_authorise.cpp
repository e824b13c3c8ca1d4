// Authorises vouchers through the e-invoicing library against the loopback stand-in of the
// domestic service, and sends the very same request bodies with plain libcurl to the same
// stand-in in the same run. Prints both times and the library's overhead per voucher.
//
//     build/bench/bench_einvoice_authorise [vouchers] [rounds]

#include "bench/arranque.h"
#include "einvoice-server/tributellib.h"
#include "platform/com/comruntime.h"
#include "tests/einvoice-server/soapstandin.h"
#include "tests/support/arranqueprueba.h"

#include <QElapsedTimer>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform::com;
using namespace tributel;

namespace {

// Every authorisation gets this same answer, so CbteDesde stays 1 whatever number was sent.
// authoriseOne compares the CAE with its own literal, so the two must change together.
const QByteArray kApproval
    = "<FeCabResp><Cuit>20123456789</Cuit><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo>"
      "<CantReg>1</CantReg><Resultado>A</Resultado><Reproceso>N</Reproceso></FeCabResp><FeDetResp>"
      "<FECAEDetResponse><Concepto>1</Concepto><DocTipo>96</DocTipo><DocNro>30111222</DocNro>"
      "<CbteDesde>1</CbteDesde><CbteHasta>1</CbteHasta><CbteFch>20261214</CbteFch>"
      "<Resultado>A</Resultado><CAE>76123456789012</CAE><CAEFchVto>20261224</CAEFchVto>"
      "</FECAEDetResponse></FeDetResp>";

// Sorts its own copy, leaving the caller's rounds in order. It needs at least one value; with an
// even count it takes the upper middle one, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// libcurl takes any count other than the one it delivered as a write error, and without a callback
// it would print the body on standard output.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// One voucher the way the program authorises it: a new object per operation.
bool authoriseOne(const QString &url, int numero)
{
    // Creating and releasing the object falls within the time of each voucher.
    ComPtr<Iwsfev1> fe;
    if (CoCreateInstance(CLSID_wsfev1, nullptr, CLSCTX_INPROC_SERVER, IID_Iwsfev1, fe.put())
        != S_OK)
        return false;
    fe->put_URL(url);
    fe->put_Token(QStringLiteral("TOKEN"));
    fe->put_Sign(QStringLiteral("SIGN"));
    // Passed as a double, which holds eleven digits exactly.
    fe->put_CUIT(20123456789.0);
    // The total of 1210.5 is the 1000 here plus the 210.5 handed to AgregaIVA, which names no
    // voucher and so follows the one it belongs to.
    fe->AgregaFactura(1, 96, 30111222, numero, numero, QStringLiteral("20261214"), 1210.5, 0, 1000,
        0, QString(), QString(), QString(), QStringLiteral("PES"), 1);
    fe->AgregaIVA(5, 1000, 210.5);
    VariantBool ok = VARIANT_FALSE;
    // Two results are checked: the HRESULT says whether the call worked, and ok whether the
    // authorisation did.
    if (fe->Autorizar(3, tcFacturaB, &ok) != S_OK || !ok)
        return false;
    QString cae, vto, res, rep;
    fe->AutorizarRespuesta(0, &cae, &vto, &res, &rep, &ok);
    // Comparing the CAE proves that the answer was read through to its detail, not merely
    // received.
    return ok && cae == QLatin1String("76123456789012");
}

// The same body with libcurl alone: one handle per request, as the library does.
bool postPlain(const QByteArray &url, const QByteArray &body, const QByteArray &action)
{
    // A new handle has no connection to reuse, so every request opens its own.
    CURL *c = curl_easy_init();
    curl_slist *h = nullptr;
    h = curl_slist_append(h, "Content-Type: text/xml; charset=utf-8");
    h = curl_slist_append(h, action.constData());
    // An empty Expect removes the header libcurl may add to larger bodies, which would make it
    // wait for a 100 Continue.
    h = curl_slist_append(h, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body must stay alive until the transfer ends.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    // True means the transfer completed; an HTTP error status also counts as completed.
    const bool ok = curl_easy_perform(c) == CURLE_OK;
    curl_slist_free_all(h);
    curl_easy_cleanup(c);
    return ok;
}

int Medicion(const QStringList &args)
{
    const TArranque &arranque = ArranqueSistema();
    if (arranque.BibliotecaFE.isEmpty()) {
        std::fprintf(stderr, "sin biblioteca: %s\n", qPrintable(arranque.ErrorBibliotecaFE));
        return 2;
    }
    const int vouchers = bench::Argumento(args, 1, 1, 100);
    const int rounds = bench::Argumento(args, 2, 1, 5);
    // Keeps a proxy configured in the environment out of the loopback requests, so it is set
    // before the first transfer.
    qputenv("no_proxy", "127.0.0.1");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    standin::Wsfev1StandIn server;
    // Far above what a run needs: 100 vouchers and 5 rounds make 1100 calls, 100 of them in the
    // warm-up.
    server.setMaxCalls(1 << 30);
    server.setResult(QStringLiteral("FECAESolicitar"), kApproval);
    const QByteArray url = server.url().toUtf8();
    const QByteArray action = "SOAPAction: \"" + standin::kFev1Ns.toUtf8() + "FECAESolicitar\"";

    // Warm-up: loads the library, and records the bodies that the library sends.
    for (int i = 1; i <= vouchers; ++i)
        if (!authoriseOne(server.url(), i)) {
            std::fprintf(stderr, "la autorización %d falló\n", i);
            return 1;
        }
    std::vector<QByteArray> bodies;
    for (const auto &r : server.requests())
        bodies.push_back(r.body);
    // One body per voucher, so both timed loops send the same number of requests.
    bodies.resize(std::size_t(vouchers));

    std::vector<double> library, plain;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        // A failed voucher ends the program without figures, because a shorter round would not be
        // comparable.
        for (int i = 1; i <= vouchers; ++i)
            if (!authoriseOne(server.url(), i))
                return 1;
        library.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        for (const QByteArray &b : bodies)
            if (!postPlain(url, b, action))
                return 1;
        plain.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double lib = median(library), raw = median(plain);
    std::printf("%d comprobantes, mediana de %d rondas\n", vouchers, rounds);
    std::printf("biblioteca (COM + mensaje + SOAP + curl): %8.2f ms  (%.3f ms por comprobante)\n",
        lib, lib / vouchers);
    std::printf("curl solo, mismos cuerpos:                %8.2f ms  (%.3f ms por comprobante)\n",
        raw, raw / vouchers);
    // With 150 ms for the library and 100 ms for curl over 100 vouchers, this prints 0.500 ms per
    // voucher and a ratio of 1.50.
    std::printf("sobrecarga de la biblioteca: %.3f ms por comprobante (razón %.2f)\n",
        (lib - raw) / vouchers, lib / raw);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
