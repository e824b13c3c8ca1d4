#pragma once
// The dispatch table of one interface built from its members, in the order its description lists
// them (the table checks each against its entry).

#include "platform/com/dispatchtable.h"

namespace tributel {

template <typename I, typename... M>
platform::com::DispatchTable<I> TablaDespacho(
    const platform::com::InterfaceDesc &desc, M... miembros)
{
    platform::com::DispatchTable<I> t(desc);
    (t.add(miembros), ...);
    return t;
}

} // namespace tributel
