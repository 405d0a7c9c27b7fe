#pragma once
// TEMAWordLink as a class object of this process: created by its class
// identifier through the automation layer and called by name, its members
// TEMAWordOutput (the word-processor data sheet of the current case) and
// WriteDataToBookmark (a text into a bookmark of the document being
// filled), in that order.

#include <functional>
#include <string>

#include "app/datasheets/tema_word_link.h"
#include "platform/guid.h"

namespace keld::app {

inline constexpr platform::Guid kTEMAWordLinkClsid =
    platform::makeGuid("{15587e22-0098-47b2-b679-5e35d101f9b6}");
// The interface _TEMAWordLink, answered by the object's late binding.
inline constexpr platform::Guid kTEMAWordLinkIid =
    platform::makeGuid("{a5ab7751-29ec-4d00-884b-2179d2681295}");
inline constexpr const char* kTEMAWordLinkProgId = "KELDSheets.TEMAWordLink";

// Registers the class object in this process and its ProgID in the user's
// registry (a registration already there is kept); false when the ProgID
// could not be written.
bool registerTEMAWordLink();
void revokeTEMAWordLink();

// Where the written document goes for the user (the desktop opener unless a
// test gives its own); returns the previous one.
SheetDocumentOpener* setTEMAWordOpener(SheetDocumentOpener* opener);

// Where the trace lines of the filling go while the program's trace is on
// (empty: no trace).
void setTEMAWordTrace(std::function<void(const std::string&)> sink);

// The data sheet of the current case: the class created by its identifier
// and TEMAWordOutput called by name; the document's path. A failure is
// thrown (std::runtime_error) with its description.
std::string writeCaseDataSheet();

}  // namespace keld::app
