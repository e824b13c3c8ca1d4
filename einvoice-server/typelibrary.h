#pragma once

#include "platform/com/typeinfo.h"

namespace tributel {

// The library's own type information: names, dispatch ids, parameter order and types.
const platform::com::TypeLibDesc &tributelLib();
const platform::com::InterfaceDesc &iwsaaDesc();
const platform::com::InterfaceDesc &iwsfev1Desc();
const platform::com::InterfaceDesc &iwsfexv1Desc();
const platform::com::InterfaceDesc &iCmpConsultarRespuestaDesc();
const platform::com::InterfaceDesc &iwsbfev1Desc();
const platform::com::InterfaceDesc &iwsmtxcaDesc();
const platform::com::InterfaceDesc &iDomicilioDesc();
const platform::com::InterfaceDesc &iContribuyenteDesc();
const platform::com::InterfaceDesc &iwsPadronDesc();
const platform::com::InterfaceDesc &iwscdcDesc();

} // namespace tributel
