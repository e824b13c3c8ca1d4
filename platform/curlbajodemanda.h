#pragma once
// libcurl loaded the first time a routine needs it: the program does not link it, so that the
// start neither reads it nor the libraries it brings (TLS, HTTP/2, IDN, Kerberos, LDAP...) before
// the log-in. Its global set-up runs once, at that first load.

#include <QByteArray>
#include <QList>
#include <QString>

#include <curl/curl.h>

// The routines the program calls.
struct TCurl
{
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The loaded library; null when it cannot be loaded, with the message that says so in error.
const TCurl *Curl(QString *error = nullptr);

// One exchange with a web service, with the settings all of them share: no redirection unless
// asked for (and then only to the same protocols), the peer's certificate and name verified, no
// signals.
struct TPeticionHttp
{
    QByteArray Url;
    const char *Protocolos = "http,https";
    QByteArray CertificadosCA; // empty: the system's
    QList<QByteArray> Cabeceras;
    const QByteArray *Cuerpo = nullptr; // sent as a POST; none: a GET
    bool Agente = true; // names the program as the user agent
    long TiempoConexion = 10;
    long Tiempo = 15; // seconds for the whole exchange
    long TiempoMs = 0; // above 0: both limits, in milliseconds, in place of the two above
    long Redirecciones = 0; // how many redirections it follows
    bool EstadoDeErrorFalla = false; // an answer with an error status (400 on) is a failure
    qsizetype Limite = 0; // an answer longer than this many bytes is cut off as a failure; 0: none
    QString Servicio; // "servicio de mapas": names it when there is no answer
};

// Why an exchange got no answer, and the library's own words for it.
struct TFallaHttp
{
    enum class Tipo {
        Ninguna,
        SinIniciar, // the library is missing or would not start: Detalle says so in full
        TiempoAgotado,
        ConexionRechazada,
        RespuestaExcedida, // longer than Limite
        Otra,
    };
    Tipo Motivo = Tipo::Ninguna;
    QString Detalle;
};

// Sends the request; false, with the failure described, when there is no answer. The status is
// the HTTP one of the answer.
bool EnviarHttp(const TPeticionHttp &p, QByteArray &respuesta, long &estado, TFallaHttp &falla);
// The same with the message the services show: "Sin respuesta del <Servicio>: ...".
bool EnviarHttp(const TPeticionHttp &p, QByteArray &respuesta, long &estado, QString &error);
