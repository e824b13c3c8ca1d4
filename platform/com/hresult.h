/*
 * Supplies the status codes and the automation boolean as compile-time constants. Failures are
 * written as unsigned 32-bit patterns and pass through hresultFrom, which turns a set top bit into
 * a negative number. The succeeded and failed tests therefore look only at the sign.
 */
#pragma once

#include <cstdint>

namespace platform::com {

// Status codes of the component model: negative is a failure, 0 and positive are successes.
using HRESULT = std::int32_t;

// Keeps the bit pattern and changes only its reading: 0x80004005 becomes -2147467259.
constexpr HRESULT hresultFrom(std::uint32_t bits)
{
    return static_cast<HRESULT>(bits);
}

inline constexpr HRESULT S_OK = 0;
// Counts as a success in succeeded(), so a caller that uses it as a "no" answer must compare with
// S_OK.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresultFrom(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = hresultFrom(0x80004002u);
inline constexpr HRESULT E_POINTER = hresultFrom(0x80004003u);
inline constexpr HRESULT E_FAIL = hresultFrom(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = hresultFrom(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = hresultFrom(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = hresultFrom(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresultFrom(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresultFrom(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresultFrom(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = hresultFrom(0x800401F3u);
inline constexpr HRESULT CO_E_ERRORINDLL = hresultFrom(0x800401F9u);
inline constexpr HRESULT HRESULT_MOD_NOT_FOUND = hresultFrom(0x8007007Eu);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresultFrom(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresultFrom(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresultFrom(0x80020006u);
inline constexpr HRESULT DISP_E_EXCEPTION = hresultFrom(0x80020009u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresultFrom(0x8002000Eu);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = hresultFrom(0x8002802Bu);

constexpr bool succeeded(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool failed(HRESULT hr)
{
    return hr < 0;
}

// The 16-bit boolean of automation: true is -1.
using VariantBool = std::int16_t;
inline constexpr VariantBool VARIANT_TRUE = -1;
inline constexpr VariantBool VARIANT_FALSE = 0;

// A plain cast of true would give 1, which does not equal VARIANT_TRUE; this yields -1, with all
// sixteen bits set.
constexpr VariantBool toVariantBool(bool b)
{
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace platform::com
