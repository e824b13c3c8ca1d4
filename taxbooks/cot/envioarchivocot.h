#pragma once
// The component of the transport code as the program provides it: the collected settings become
// a request file (Windows-1252, CR LF, fields separated by "|": a header record "01", one record
// "02" per delivery note and "03" per product, a trailer "04" with the number of delivery notes),
// written whole into the data folder and posted over HTTPS to [COT] URL, or URLPrueba in test
// mode, with the certificate verified. The password travels only in the post.

#include "taxbooks/cot/componentecot.h"

#include <QString>
#include <stdexcept>

// A send that could not reach the agency or whose answer cannot be read: not a refusal.
class ECOTSinRespuesta : public std::runtime_error
{
public:
    explicit ECOTSinRespuesta(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString())
        , Mensaje(mensaje)
    { }
    QString Mensaje;
};

// Where the request files are kept: [COT] Carpeta, or "COT" beside the log.
QString CarpetaArchivosCOT();
// The agency's answer: success with its code, or the refusal's texts. False when it is neither.
bool LeerRespuestaCOT(const QByteArray &cuerpo, bool &exito, qint64 &codigo, QStringList &errores);
