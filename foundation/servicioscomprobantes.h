#pragma once
// What the foundation and the session ask of the voucher subsystem, which sits above them. The
// voucher subsystem registers its routines here when the program starts
// (RegistrarServiciosComprobantes); until then each call gives its empty value.

#include "foundation/kzconjcodigos.h"

#include <QString>
#include <array>
#include <functional>

// The voucher-type codes of TiposComprobantes in row order; 0 marks an unused slot.
using TArregloTiposComprobantes = std::array<quint8, 255>;

struct TServiciosComprobantes
{
    // GetTiposComprobantesArray: fills the array; false when the types cannot be read.
    std::function<bool(TArregloTiposComprobantes &tipos)> tiposComprobantesArray;
    // InicializarTiposComprobantes: fills the voucher-type sets for the entity's VAT condition.
    std::function<void(quint8 codCondIVA)> inicializarTiposComprobantes;
    // The purchase types (TiposCompras), as the sets stand now.
    std::function<SetOfByte()> tiposComprobantesCompra;
    // GetProxNroTipoComprobante: the next number of a type at a point of sale.
    std::function<QString(int idPtoVta, int tipo)> proxNroTipoComprobante;
    // GetNombreComprobante: the name of a voucher type.
    std::function<QString(int tipo)> nombreComprobante;
};

// Returns the services it replaces.
TServiciosComprobantes FijarServiciosComprobantes(TServiciosComprobantes servicios);
const TServiciosComprobantes &ServiciosComprobantes();

// Callers' forms of the services above.

// Every slot 0 first; false without the voucher subsystem or when the types cannot be read.
bool LeerTiposComprobantesArray(TArregloTiposComprobantes &tipos);
// Nothing without the voucher subsystem.
void PrepararTiposComprobantes(quint8 codCondIVA);
// Empty without the voucher subsystem.
SetOfByte TiposComprobantesDeCompra();
// Empty text without the voucher subsystem.
QString ProximoNroTipoComprobante(int idPtoVta, int tipo);
// Empty text without the voucher subsystem.
QString NombreTipoComprobante(int tipo);
