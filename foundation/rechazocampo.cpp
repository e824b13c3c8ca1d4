/*
 * Tells the user why a field is refused and moves the focus to it, with a result the caller's
 * check can return directly.
 */
#include "foundation/rechazocampo.h"

#include "foundation/mensajes.h"

#include <QLineEdit>

bool RechazarCampo(QWidget *campo, const QString &aviso, TAvisoCampo como)
{
    if (como == TAvisoCampo::Informacion)
        MsjInformacion(aviso);
    else
        MsjError(aviso);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool CampoCompleto(QLineEdit *campo, const QString &aviso, TAvisoCampo como)
{
    // The refusal runs only when the trimmed text is empty, so a field holding just blanks is
    // refused too.
    return !campo->text().trimmed().isEmpty() || RechazarCampo(campo, aviso, como);
}
