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
    void *biblioteca = dlopen(kBiblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) {
        c.error = QStringLiteral("No se encontró la biblioteca %1 para las consultas por "
                                 "internet: instale el paquete libcurl4 (%2).")
                      .arg(QString::fromLatin1(kBiblioteca), QString::fromLocal8Bit(dlerror()));
        return c;
    }
    TCurl &r = c.rutinas;
    decltype(&curl_global_init) iniciar = nullptr;
    c.cargada = resolver(biblioteca, "curl_global_init", iniciar, c.error)
        && resolver(biblioteca, "curl_easy_init", r.easy_init, c.error)
        && resolver(biblioteca, "curl_easy_setopt", r.easy_setopt, c.error)
        && resolver(biblioteca, "curl_easy_perform", r.easy_perform, c.error)
        && resolver(biblioteca, "curl_easy_getinfo", r.easy_getinfo, c.error)
        && resolver(biblioteca, "curl_easy_cleanup", r.easy_cleanup, c.error)
        && resolver(biblioteca, "curl_easy_strerror", r.easy_strerror, c.error)
        && resolver(biblioteca, "curl_slist_append", r.slist_append, c.error)
        && resolver(biblioteca, "curl_slist_free_all", r.slist_free_all, c.error);
    if (c.cargada && iniciar(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.cargada = false;
        c.error = QStringLiteral("No se pudo iniciar la biblioteca %1.")
                      .arg(QString::fromLatin1(kBiblioteca));
    }
    // Loaded once for the whole process: it is never unloaded.
    return c;
}

} // namespace

const TCurl *Curl(QString *error)
{
    static std::once_flag una;
    static TCarga carga;
    std::call_once(una, [] { carga = cargar(); });
    if (!carga.cargada && error)
        *error = carga.error;
    return carga.cargada ? &carga.rutinas : nullptr;
}
