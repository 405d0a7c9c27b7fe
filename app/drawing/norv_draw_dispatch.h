#pragma once
// The drawing class reached by name: "NORVDrawUtilities.NORVDraw", an
// object of late binding over one NORVDraw, its properties and methods by
// their names with Variant arguments. A failing member reports the class's
// error (number 0x80040000 + N, source "NORVDrawUtilities.NORVDraw", its
// description) as its result and error information. The target surface of
// the play and copy operations is an object reached by property name too
// (ScaleMode, ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight, hDC, Width,
// Height, Scale, Cls, AutoRedraw).

#include "platform/dispatch.h"
#include "platform/guid.h"
#include "platform/unknown.h"

namespace keld::app::drawing {

inline constexpr char kNORVDrawProgId[] = "NORVDrawUtilities.NORVDraw";
inline constexpr platform::Guid kNORVDrawClsid = platform::makeGuid("{6B1D2E4A-9C3F-4D5B-8E71-2A4C6F8B0D19}");

// A new drawing object, as its late-binding interface.
platform::Ref<platform::Dispatch> newNORVDrawObject();
// Registers the class in this process under its name (true when it can be
// created by name afterwards); revoked again by the second.
bool registerNORVDrawClass();
void revokeNORVDrawClass();

}  // namespace keld::app::drawing
