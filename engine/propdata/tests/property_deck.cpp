/*
 * Puts the common blocks, seams and two memory print units into a known state, then sends deck
 * lines through PPRDLN and PPRDIN and hands back what the units recorded. startCase comes before
 * feedDeck, because the reader works on the blocks it clears.
 */
#include "property_deck.h"

#include <array>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine::test {

namespace io = keld::platform;

void startCase(IoControl& control, MessageCounts& counts) {
  io::closeAllUnits();
  resetCommons();
  resetSeams();
  resetPropertySeams();
  // Installing comes after both seam resets, which would otherwise undo it.
  installPropertyServices();
  io::openUnitMemory(kPrintUnit, "printout");
  io::openUnitMemory(kPadUnit, "scratch pad");
  control.fill(0);
  control(1) = kPrintUnit;
  control(2) = kPadUnit;
  control(3) = 60;
  control(7) = 1;
  counts.fill(0);
  int code = kFreeLineFormat;
  PPRDIN(control, kPpClear, code, {}, "", counts);
}

void feedDeck(IoControl& control, MessageCounts& counts, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) {
    std::array<float, 12> v;
    v.fill(kUnset);
    std::string text = line;
    FArray<int, 3> digits;
    int code = 0;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, 12, text, digits, code, v, status);
    // PPRDLN has only split a copy of the line here. A positive mode hands its values on; a
    // negative one sends the untouched line with all twelve values set back to kUnset, so no
    // half-read number gets through.
    const int mode = (code == 302 || code == 402) ? kPpNormal : -kPpNormal;
    if (mode < 0) v.fill(kUnset);
    PPRDIN(control, mode, code, v, line, counts);
  }
}

std::vector<std::string> unitLines(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? std::vector<std::string>{} : *r;
}

std::vector<std::string> linesStartingWith(int unit, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& l : unitLines(unit)) {
    if (l.rfind(start, 0) == 0) out.push_back(l);
  }
  return out;
}

void clearUnit(int unit) {
  // The name is read before reopening, so the emptied unit keeps it.
  const std::string name = io::unitName(unit);
  io::openUnitMemory(unit, name);
}

}  // namespace keld::engine::test
