/*
 * Sends blocking HTTP requests through a libcurl that is opened at run time, so the program can
 * start without it. The first call to Curl loads the library and fills a table of routine
 * pointers; later calls reuse that outcome, good or bad. EnviarHttp builds a new handle for each
 * request, collects the body through the acumular callback and sorts a failure into a TFallaHttp.
 * Its second overload reduces that failure to a single message.
 */
#include "platform/curlbajodemanda.h"

#include <dlfcn.h>
#include <mutex>

namespace {

constexpr const char *kBiblioteca = "libcurl.so.4";

struct TCarga
{
    TCurl rutinas;
    bool cargada = false;
    QString error;
};

// The destination's own pointer type drives the cast, so each call site needs only the name and
// the slot. An error already recorded is kept.
template <typename Puntero>
bool resolver(void *biblioteca, const char *nombre, Puntero &destino, QString &error)
{
    destino = reinterpret_cast<Puntero>(dlsym(biblioteca, nombre));
    if (!destino && error.isEmpty())
        error = QStringLiteral("La biblioteca %1 no tiene la rutina %2.")
                    .arg(QString::fromLatin1(kBiblioteca), QString::fromLatin1(nombre));
    return destino != nullptr;
}

TCarga cargar()
{
    TCarga c;
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a request;
    // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries.
    void *biblioteca = dlopen(kBiblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        c.error = QStringLiteral("No se encontró la biblioteca %1 para las consultas por "
                                 "internet: instale el paquete libcurl4 (%2).")
                      .arg(QString::fromLatin1(kBiblioteca), QString::fromLocal8Bit(dlerror()));
        return c;
    }
    TCurl &r = c.rutinas;
    decltype(&curl_global_init) iniciar = nullptr;
    // The chain stops at the first missing routine, and that is the one named in the error.
    c.cargada = resolver(biblioteca, "curl_global_init", iniciar, c.error)
        && resolver(biblioteca, "curl_easy_init", r.easy_init, c.error)
        && resolver(biblioteca, "curl_easy_setopt", r.easy_setopt, c.error)
        && resolver(biblioteca, "curl_easy_perform", r.easy_perform, c.error)
        && resolver(biblioteca, "curl_easy_getinfo", r.easy_getinfo, c.error)
        && resolver(biblioteca, "curl_easy_cleanup", r.easy_cleanup, c.error)
        && resolver(biblioteca, "curl_easy_strerror", r.easy_strerror, c.error)
        && resolver(biblioteca, "curl_slist_append", r.slist_append, c.error)
        && resolver(biblioteca, "curl_slist_free_all", r.slist_free_all, c.error);
    // Global initialisation has to precede the first easy handle. It runs inside call_once, so two
    // threads cannot enter it together from here.
    if (c.cargada && iniciar(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.cargada = false;
        c.error = QStringLiteral("No se pudo iniciar la biblioteca %1.")
                      .arg(QString::fromLatin1(kBiblioteca));
    }
    // Loaded once for the whole process: it is never unloaded.
    return c;
}

} // namespace

// Returns null when loading failed, and writes error only then. The table is static, so callers
// may keep the pointer.
const TCurl *Curl(QString *error)
{
    static std::once_flag una;
    static TCarga carga;
    // Threads that arrive during loading wait for it to finish. A failed load is not tried again,
    // so installing the library takes effect only after a restart.
    std::call_once(una, [] { carga = cargar(); });
    if (!carga.cargada && error)
        *error = carga.error;
    return carga.cargada ? &carga.rutinas : nullptr;
}

namespace {

struct TDestino
{
    QByteArray &cuerpo;
    qsizetype limite;
    bool excedido = false;
};

// libcurl treats a return value other than the size offered as a write error and aborts the
// transfer.
size_t acumular(char *datos, size_t tam, size_t n, void *destino)
{
    auto *d = static_cast<TDestino *>(destino);
    const qsizetype largo = qsizetype(tam * n);
    // A limit of zero or less means no limit. With a limit of 1000 and 900 bytes held, a block of
    // 200 is refused whole, and the 900 stay in the buffer.
    if (d->limite > 0 && d->cuerpo.size() + largo > d->limite) {
        d->excedido = true;
        return 0; // ends the transfer as a failure
    }
    d->cuerpo.append(datos, largo);
    return tam * n;
}

TFallaHttp::Tipo motivo(CURLcode rc, bool excedido)
{
    // Tested before the code, because libcurl reports a refused block as a write error, which
    // would otherwise end up as Otra.
    if (excedido)
        return TFallaHttp::Tipo::RespuestaExcedida;
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        return TFallaHttp::Tipo::TiempoAgotado;
    case CURLE_COULDNT_CONNECT:
        return TFallaHttp::Tipo::ConexionRechazada;
    default:
        return TFallaHttp::Tipo::Otra;
    }
}

} // namespace

// The body is appended to respuesta without clearing it first, so earlier content stays and counts
// towards the limit. On failure it may hold part of an answer.
bool EnviarHttp(const TPeticionHttp &p, QByteArray &respuesta, long &estado, TFallaHttp &falla)
{
    estado = 0;
    falla = TFallaHttp();
    // A loading error lands directly in falla.Detalle, leaving only the reason to fill in.
    const TCurl *k = Curl(&falla.Detalle);
    if (!k) {
        falla.Motivo = TFallaHttp::Tipo::SinIniciar;
        return false;
    }
    CURL *c = k->easy_init();
    if (!c) {
        falla = { TFallaHttp::Tipo::SinIniciar,
            QStringLiteral("No se pudo iniciar la conexión HTTP.") };
        return false;
    }
    curl_slist *cabeceras = nullptr;
    for (const QByteArray &h : p.Cabeceras)
        cabeceras = k->slist_append(cabeceras, h.constData());
    // libcurl writes here during the transfer, so the buffer must outlive easy_perform. It starts
    // zeroed so that an empty text can be recognised afterwards.
    char detalle[CURL_ERROR_SIZE] = {};
    k->easy_setopt(c, CURLOPT_URL, p.Url.constData());
    k->easy_setopt(c, CURLOPT_PROTOCOLS_STR, p.Protocolos);
    k->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, p.Protocolos);
    // With no redirects allowed, a 3xx answer comes back as the response itself.
    k->easy_setopt(c, CURLOPT_FOLLOWLOCATION, p.Redirecciones > 0 ? 1L : 0L);
    if (p.Redirecciones > 0)
        k->easy_setopt(c, CURLOPT_MAXREDIRS, p.Redirecciones);
    k->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    k->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!p.CertificadosCA.isEmpty())
        k->easy_setopt(c, CURLOPT_CAINFO, p.CertificadosCA.constData());
    // Stops libcurl from using signals for its timeouts, which would disturb a multithreaded
    // process.
    k->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (p.Agente)
        k->easy_setopt(c, CURLOPT_USERAGENT, "Corvanta");
    // A positive TiempoMs governs both the connection and the whole transfer; otherwise the
    // separate values are taken as seconds, so 5 becomes 5000.
    k->easy_setopt(
        c, CURLOPT_CONNECTTIMEOUT_MS, p.TiempoMs > 0 ? p.TiempoMs : p.TiempoConexion * 1000);
    k->easy_setopt(c, CURLOPT_TIMEOUT_MS, p.TiempoMs > 0 ? p.TiempoMs : p.Tiempo * 1000);
    // Statuses from 400 up then end as a failure of type Otra, with estado still telling the code.
    if (p.EstadoDeErrorFalla)
        k->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    k->easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);
    if (cabeceras)
        k->easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
    if (p.Cuerpo) {
        k->easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must stay unchanged until
        // easy_perform returns. The explicit size lets it contain zero bytes.
        k->easy_setopt(c, CURLOPT_POSTFIELDS, p.Cuerpo->constData());
        k->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(p.Cuerpo->size()));
    }
    k->easy_setopt(c, CURLOPT_WRITEFUNCTION, &acumular);
    TDestino destino { respuesta, p.Limite };
    k->easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    const CURLcode rc = k->easy_perform(c);
    // Read before the handle is destroyed, and also after a failure; it stays 0 if no response
    // arrived.
    k->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    k->easy_cleanup(c);
    // The handle refers to this list without copying it, so it is freed only after the cleanup.
    k->slist_free_all(cabeceras);
    if (rc != CURLE_OK) {
        // The error buffer is preferred for its detail; the generic text for the code fills in
        // when it is empty.
        falla = { motivo(rc, destino.excedido),
            QString::fromUtf8(detalle[0] ? detalle : k->easy_strerror(rc)) };
        return false;
    }
    return true;
}

bool EnviarHttp(const TPeticionHttp &p, QByteArray &respuesta, long &estado, QString &error)
{
    TFallaHttp falla;
    if (EnviarHttp(p, respuesta, estado, falla))
        return true;
    // When nothing was sent the detail stands alone, since blaming the service would mislead.
    error = falla.Motivo == TFallaHttp::Tipo::SinIniciar
        ? falla.Detalle
        : QStringLiteral("Sin respuesta del ") + p.Servicio + QStringLiteral(": ") + falla.Detalle;
    return false;
}
