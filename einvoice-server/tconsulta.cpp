/*
 * Obtains the access ticket that queries need and checks that it is there.
 */
#include "einvoice-server/tconsulta.h"

#include "einvoice-server/tservicio.h"

namespace tributel {

bool TConsulta::login(const QString &certificado, const QString &clavePrivada, const QString &url,
    const QString &servicio)
{
    // Cleared first, so an error from an earlier call is not mistaken for this login's.
    asignarError(0, QString());
    return loginServicio(cuitTextOf(FCUIT), certificado, clavePrivada, url, servicio, FToken, FSign,
        FErrorCode, FErrorDesc);
}

bool TConsulta::conTicket(const char *metodo)
{
    // A ticket needs both parts; either one empty counts as no login.
    if (!FToken.isEmpty() && !FSign.isEmpty())
        return true;
    asignarError(-1,
        QStringLiteral("No hay un ticket de acceso: llame a login antes de %1")
            .arg(QLatin1String(metodo)));
    return false;
}

} // namespace tributel
