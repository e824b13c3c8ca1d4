/*
 * Hands out one shared set of listing hooks, built on first use.
 */
#include "articles/serviciosexternoslistas.h"

TServiciosExternosListas &ServiciosExternosListas()
{
    static TServiciosExternosListas s;
    return s;
}
