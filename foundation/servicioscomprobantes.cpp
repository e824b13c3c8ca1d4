/*
 * Holds the program's one set of voucher hooks, built on first use.
 */
#include "foundation/servicioscomprobantes.h"

TServiciosComprobantes &ServiciosComprobantes()
{
    static TServiciosComprobantes s;
    return s;
}
