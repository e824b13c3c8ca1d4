#pragma once
// What the foundation and the session ask of the voucher subsystem, which sits above them. The
// voucher subsystem provides these routines in its registration (RegistrarServiciosComprobantes);
// until then each call answers with the fallback written beside it.

#include "foundation/kzconjcodigos.h"
#include "platform/hook.h"

#include <QString>
#include <array>

// The voucher-type codes of TiposComprobantes in row order; 0 marks an unused slot.
using TArregloTiposComprobantes = std::array<quint8, 255>;

struct TServiciosComprobantes
{
    // Fills the array; false when the types cannot be read. Fallback: every slot 0, false.
    platform::Hook<bool(TArregloTiposComprobantes &tipos)> GetTiposComprobantesArray {
        [](TArregloTiposComprobantes &tipos) {
            tipos.fill(0);
            return false;
        }
    };
    // Fills the voucher-type sets for the entity's VAT condition. Fallback: nothing.
    platform::Hook<void(quint8 codCondIVA)> InicializarTiposComprobantes { [](quint8) {} };
    // The purchase types, as the sets stand now. Fallback: empty.
    platform::Hook<SetOfByte()> TiposCompras { [] { return SetOfByte(); } };
    // The types that bring goods in / take goods out, as the sets stand now. Fallback: empty.
    platform::Hook<SetOfByte()> TiposIngresoStock { [] { return SetOfByte(); } };
    platform::Hook<SetOfByte()> TiposEgresoStock { [] { return SetOfByte(); } };
    // The next number of a type at a point of sale. Fallback: empty text.
    platform::Hook<QString(int idPtoVta, int tipo)> GetProxNroTipoComprobante { [](int, int) {
        return QString();
    } };
    // The name of a voucher type. Fallback: empty text.
    platform::Hook<QString(int tipo)> GetNombreComprobante { [](int) { return QString(); } };
};

TServiciosComprobantes &ServiciosComprobantes();
