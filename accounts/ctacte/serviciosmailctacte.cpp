/*
 * Keeps one shared set of mail hooks, created on first use.
 */
#include "accounts/ctacte/serviciosmailctacte.h"

TServiciosMailCuentas &ServiciosMailCuentas()
{
    static TServiciosMailCuentas s;
    return s;
}
