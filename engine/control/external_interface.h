#pragma once
// Entry points of an external physical-property package and of an external
// component databank. Neither exists in this system: the entries answer that
// nothing is available, so that their callers run on the engine's own
// property data. Whatever a caller expects them to fill keeps its value.

#include <string>

#include "engine/common/commons.h"
#include "engine/common/farray.h"

namespace keld::engine {

// External property-package entries: every argument by reference, none read
// or written; each returns at once.
template <typename... Args>
void ExtPropStubA(Args&...) {
  static_assert(sizeof...(Args) == 11, "ExtPropStubA takes eleven arguments");
}
template <typename... Args>
void ExtPropStubB(Args&...) {
  static_assert(sizeof...(Args) == 3, "ExtPropStubB takes three arguments");
}
template <typename... Args>
void ExtPropStubC(Args&...) {
  static_assert(sizeof...(Args) == 3, "ExtPropStubC takes three arguments");
}
template <typename... Args>
void ExtPropStubD(Args&...) {
  static_assert(sizeof...(Args) == 8, "ExtPropStubD takes eight arguments");
}

// Number of entries of the external databank at `path` (a 60-character
// field): always 0, and the path is blanked, so the run's external databank
// path becomes blank and the databank stays closed.
void ExtBankNameStub(std::string& path, int length, int& count);

// Opening the external databank on `unit`: never opened. Keeps the unit, sets
// the result flag to 1 (not opened) and the error code to 60002.
template <typename UnitTable>
void ExtBankOpenStub(UnitTable&, const std::string&, int, int& result, int unit, int& errorCode) {
  externalBank.lastUnit = unit;
  result = 1;
  errorCode = 60002;
}

// Status of a databank component: while the external databank is not open the
// second integer of the status pair becomes 2; otherwise nothing changes.
template <typename A1, typename A2, typename A3, typename A4, typename A5>
void ExtBankFlagStub(A1&, A2&, A3&, A4&, A5&, FArray<int, 2>& status) {
  if (!externalBank.open) status(2) = 2;
}

}  // namespace keld::engine
