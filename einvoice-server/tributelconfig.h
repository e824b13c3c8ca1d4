#pragma once

#include <QString>

namespace tributel {

enum class Servicio { Wsaa, Wsfev1, Wsfexv1, Wsbfev1, Wsmtxca, Padron, Wscdc };

// Installation settings of the library, under Software\Tributel of the registry store:
//   Ambiente            "homologacion" (default) or "produccion": which built-in address applies
//   <Servicio>Homologacion, <Servicio>Produccion   the agency's addresses, for Wsaa, Wsfev1,
//                       Wsfexv1, Wsbfev1, Wsmtxca, Padron (taxpayer registry) and Wscdc
//                       (voucher check)
//   <Servicio>URL       when not empty, the built-in address whatever the environment
//   TimeoutConexion, TimeoutTotal   seconds (defaults 20 and 120)
//   CifradoRelajado     host names, separated by ';', whose servers need OpenSSL's security
//                       level 1 ("dh key too small"); verification stays on for them
//   CertificadosCA      a CA bundle file used instead of the system's
//   CarpetaCache        folder of the ticket cache (default: the library's folder)
class TributelConfig
{
public:
    static QString settingsKey();
    static QString defaultUrl(Servicio s);
    static int connectTimeoutSecs();
    static int totalTimeoutSecs();
    static bool relaxedCiphers(const QString &url);
    static QString caBundle();
    static QString cacheFolder(); // with a trailing '/'
    static QString libraryFile(); // the library's own file
    static QString libraryFolder(); // with a trailing '/'
};

} // namespace tributel
