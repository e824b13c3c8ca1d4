/*
 * Keeps the single table of start-up and main-window hooks, shared by reference.
 */
#include "session/serviciosprincipal.h"

TServiciosPrincipal &ServiciosPrincipal()
{
    static TServiciosPrincipal s;
    return s;
}
