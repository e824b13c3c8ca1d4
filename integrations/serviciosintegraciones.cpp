#include "integrations/serviciosintegraciones.h"

#include "accounts/ctacte/serviciosmailctacte.h"
#include "integrations/correo/mailctacte.h"

void RegistrarServiciosIntegraciones()
{
    ServiciosMailCuentas().EnviarCtaCtePorMail.provide(&EnviarCtaCtePorMail);
}
