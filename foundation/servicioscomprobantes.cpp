#include "foundation/servicioscomprobantes.h"

namespace {

TServiciosComprobantes &servicios()
{
    static TServiciosComprobantes s;
    return s;
}

} // namespace

TServiciosComprobantes FijarServiciosComprobantes(TServiciosComprobantes nuevos)
{
    std::swap(servicios(), nuevos);
    return nuevos;
}

const TServiciosComprobantes &ServiciosComprobantes()
{
    return servicios();
}

bool LeerTiposComprobantesArray(TArregloTiposComprobantes &tipos)
{
    tipos.fill(0);
    return servicios().tiposComprobantesArray && servicios().tiposComprobantesArray(tipos);
}

void PrepararTiposComprobantes(quint8 codCondIVA)
{
    if (servicios().inicializarTiposComprobantes)
        servicios().inicializarTiposComprobantes(codCondIVA);
}

SetOfByte TiposComprobantesDeCompra()
{
    return servicios().tiposComprobantesCompra ? servicios().tiposComprobantesCompra()
                                               : SetOfByte();
}

QString ProximoNroTipoComprobante(int idPtoVta, int tipo)
{
    return servicios().proxNroTipoComprobante ? servicios().proxNroTipoComprobante(idPtoVta, tipo)
                                              : QString();
}

QString NombreTipoComprobante(int tipo)
{
    return servicios().nombreComprobante ? servicios().nombreComprobante(tipo) : QString();
}
