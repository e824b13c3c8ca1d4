#pragma once
// What the transport-operations screen asks of a higher subsystem: the map of a voucher's
// destination (the integrations provide it at start-up).

#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QString>

struct TServiciosCOT
{
    // The map of a street and number in a locality and province, titled "Ubicación de ".
    platform::Hook<void(
        const QString &direccion, const QString &localidad, const QString &provincia)>
        MostrarMapaDestino { [](const QString &, const QString &, const QString &) {
            MsjInformacion(QStringLiteral("Disponible próximamente."));
        } };
};

TServiciosCOT &ServiciosCOT();
