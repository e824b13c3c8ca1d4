#pragma once
// What the voucher picker shows and says, apart from its form: the texts of an empty list built
// from the types and states asked for, the list's SELECT over an id list, the sums of a selection,
// and the routines of other subsystems that the picker hands a voucher or a list to.

#include "foundation/importe.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QStringList>

// The kind of vouchers a set of types stands for, the last matching set winning: "Comprobantes",
// "Presupuestos", "Comprobantes de Venta", "Notas de Credito" (only with notasCredito),
// "Comprobantes de Compra", "Remitos"; a set of one type gives that type's name.
QString TextoTiposMuestra(const SetOfTipoComprobante &tipos, bool notasCredito = true);
// The name of the last of the states 1, 2, 8, 3, 35 and 36 in the set, or of its only member;
// empty otherwise.
QString TextoEstadosMuestra(const SetOfEstadoComprobante &estados);
// No se encuentran "<kind>[ <state>]".
QString TextoSinComprobantesMuestra(const QString &tipos, const QString &estados);

// The picker's SELECT over a list of ids (digits and commas; anything else gives an empty list
// and no rows are asked for): one row per voucher, or per company when agrupado, ordered by date
// and id, under the user's filter (entity, branch, denied points of sale, seller, not deleted).
QStringList SqlMuestraComprobantes(const QString &ids, bool agrupado);

struct TSumasSeleccion
{
    TImporte Saldo;
    TImporte Total;
};

// Routines of subsystems above the vouchers; until they are provided each says that it is not
// available yet.
struct TServiciosMuestraComprobantes
{
    // The listing of vouchers of a list of ids (reports).
    platform::Hook<void(const QString &ids)> ImprimirComprobantesPorIds;
    // The VAT-book voucher entry on a stored voucher.
    platform::Hook<void(qint32 idComprobante)> EditarComprobanteLIva;

    TServiciosMuestraComprobantes();
};

TServiciosMuestraComprobantes &ServiciosMuestraComprobantes();
