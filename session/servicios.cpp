/*
 * Keeps the session's single table of entity hooks, created on first call.
 */
#include "session/servicios.h"

TServiciosEntidades &ServiciosEntidades()
{
    static TServiciosEntidades s;
    return s;
}
