/*
 * Keeps one set of listing hooks, built on the first call.
 */
#include "articles/precios/serviciosexternoslistas.h"

TServiciosExternosListas &ServiciosExternosListas()
{
    static TServiciosExternosListas s;
    return s;
}
