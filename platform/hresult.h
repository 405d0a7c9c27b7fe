/*
 * Defines a signed result type, two tests that look only at its sign, and the named codes. Failure
 * codes are written as unsigned hexadecimal with the top bit set and pass through detail::code,
 * which makes them negative, so one comparison with zero tells success from failure. Callers test
 * with succeeded or failed rather than by equality with S_OK, because a success can be nonzero
 * too.
 */
#pragma once
// Result codes of automation calls: 32-bit integers, negative for failure,
// with the numbers and names that automation clients know them by.

#include <cstdint>
#include <string>

namespace keld::platform {

using HResult = std::int32_t;

constexpr bool succeeded(HResult hr) { return hr >= 0; }
constexpr bool failed(HResult hr) { return hr < 0; }

namespace detail {
// Keeps the 32 bits and reads them as two's complement: 0x80004005 becomes -2147467259. A new
// failure code must go through here with its top bit set, or failed() will not recognise it.
constexpr HResult code(std::uint32_t bits) { return static_cast<HResult>(bits); }
} // namespace detail

// Success.
inline constexpr HResult S_OK = 0;
// Positive, so succeeded(S_FALSE) holds although it differs from S_OK; a comparison with S_OK
// alone would take it for a failure.
inline constexpr HResult S_FALSE = 1;

// General failures.
inline constexpr HResult E_NOTIMPL = detail::code(0x80004001);
inline constexpr HResult E_NOINTERFACE = detail::code(0x80004002);
inline constexpr HResult E_POINTER = detail::code(0x80004003);
inline constexpr HResult E_ABORT = detail::code(0x80004004);
inline constexpr HResult E_FAIL = detail::code(0x80004005);
inline constexpr HResult E_UNEXPECTED = detail::code(0x8000FFFF);
// Has the same low half, 5, as STG_E_ACCESSDENIED but another upper half, so a comparison with one
// does not catch the other.
inline constexpr HResult E_ACCESSDENIED = detail::code(0x80070005);
inline constexpr HResult E_HANDLE = detail::code(0x80070006);
inline constexpr HResult E_OUTOFMEMORY = detail::code(0x8007000E);
// applyRegistrationScript gives this both for a script that does not parse and for a change the
// registry refuses; the reported text tells them apart.
inline constexpr HResult E_INVALIDARG = detail::code(0x80070057);

// Class objects, the class registry and server libraries.
inline constexpr HResult CLASS_E_NOAGGREGATION = detail::code(0x80040110);
inline constexpr HResult CLASS_E_CLASSNOTAVAILABLE = detail::code(0x80040111);
// For registration scripts, this means the registry could not be used at all, while
// REGDB_E_WRITEREGDB means its file could not be written.
inline constexpr HResult REGDB_E_READREGDB = detail::code(0x80040150);
inline constexpr HResult REGDB_E_WRITEREGDB = detail::code(0x80040151);
inline constexpr HResult REGDB_E_KEYMISSING = detail::code(0x80040152);
inline constexpr HResult REGDB_E_INVALIDVALUE = detail::code(0x80040153);
inline constexpr HResult REGDB_E_CLASSNOTREG = detail::code(0x80040154);
inline constexpr HResult CO_E_CLASSSTRING = detail::code(0x800401F3);
inline constexpr HResult CO_E_DLLNOTFOUND = detail::code(0x800401F8);
inline constexpr HResult CO_E_ERRORINDLL = detail::code(0x800401F9);
inline constexpr HResult SELFREG_E_TYPELIB = detail::code(0x80040200);
inline constexpr HResult SELFREG_E_CLASS = detail::code(0x80040201);

// Late-bound calls and value conversions.
inline constexpr HResult DISP_E_UNKNOWNINTERFACE = detail::code(0x80020001);
inline constexpr HResult DISP_E_MEMBERNOTFOUND = detail::code(0x80020003);
// By automation convention this code, carried in an error-typed variant, also marks an optional
// argument that the caller left out.
inline constexpr HResult DISP_E_PARAMNOTFOUND = detail::code(0x80020004);
inline constexpr HResult DISP_E_TYPEMISMATCH = detail::code(0x80020005);
// Concerns looking up a name; DISP_E_MEMBERNOTFOUND concerns a call by a member's number.
inline constexpr HResult DISP_E_UNKNOWNNAME = detail::code(0x80020006);
inline constexpr HResult DISP_E_BADVARTYPE = detail::code(0x80020008);
inline constexpr HResult DISP_E_EXCEPTION = detail::code(0x80020009);
inline constexpr HResult DISP_E_OVERFLOW = detail::code(0x8002000A);
inline constexpr HResult DISP_E_BADINDEX = detail::code(0x8002000B);
inline constexpr HResult DISP_E_BADPARAMCOUNT = detail::code(0x8002000E);
inline constexpr HResult DISP_E_PARAMNOTOPTIONAL = detail::code(0x8002000F);

// Structured storage.
inline constexpr HResult STG_E_INVALIDFUNCTION = detail::code(0x80030001);
inline constexpr HResult STG_E_FILENOTFOUND = detail::code(0x80030002);
inline constexpr HResult STG_E_PATHNOTFOUND = detail::code(0x80030003);
inline constexpr HResult STG_E_ACCESSDENIED = detail::code(0x80030005);
inline constexpr HResult STG_E_INSUFFICIENTMEMORY = detail::code(0x80030008);
inline constexpr HResult STG_E_INVALIDPOINTER = detail::code(0x80030009);
inline constexpr HResult STG_E_WRITEFAULT = detail::code(0x8003001D);
inline constexpr HResult STG_E_READFAULT = detail::code(0x8003001E);
inline constexpr HResult STG_E_FILEALREADYEXISTS = detail::code(0x80030050);
inline constexpr HResult STG_E_INVALIDPARAMETER = detail::code(0x80030057);
inline constexpr HResult STG_E_MEDIUMFULL = detail::code(0x80030070);
inline constexpr HResult STG_E_INVALIDHEADER = detail::code(0x800300FB);
inline constexpr HResult STG_E_INVALIDNAME = detail::code(0x800300FC);
inline constexpr HResult STG_E_INVALIDFLAG = detail::code(0x800300FF);
inline constexpr HResult STG_E_REVERTED = detail::code(0x80030102);
inline constexpr HResult STG_E_DOCFILECORRUPT = detail::code(0x80030109);

// The code's name ("E_FAIL"), or its number in hexadecimal ("0x80041234")
// when it has none here.
std::string resultName(HResult hr);

} // namespace keld::platform
