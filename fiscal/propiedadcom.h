#pragma once
// A property of one of the library's objects read through its getter, as a value: the answers
// the e-invoicing routines copy into their own records or maps.

#include "platform/com/hresult.h"

// What the getter leaves; the type's empty value (0, "") when it fails without writing, which
// the callers take as a missing answer.
template <class O, class I, class T>
T PropiedadCOM(O *objeto, platform::com::HRESULT (I::*get)(T *))
{
    T valor {};
    (objeto->*get)(&valor);
    return valor;
}
