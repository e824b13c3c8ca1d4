#include "session/serviciosprincipal.h"

namespace {

TServiciosPrincipal &servicios()
{
    static TServiciosPrincipal s;
    return s;
}

} // namespace

TServiciosPrincipal FijarServiciosPrincipal(TServiciosPrincipal s)
{
    TServiciosPrincipal previos = std::move(servicios());
    servicios() = std::move(s);
    return previos;
}

const TServiciosPrincipal &ServiciosPrincipal()
{
    return servicios();
}
