#include "engine/control/input_range.h"

#include <array>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/control/deck_line.h"
#include "engine/control/deck_tables_generated.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

using A = InputArray;

// ---------------------------------------------------------------------------
// The range table and the item names come from the KELD databank
// (deck_tables_generated.h): per row of each block, for items 1-6, the name,
// the unit kind and check level of the range check and the four limits in
// internal units, lowest permitted, lowest expected, highest expected, highest
// permitted. The databank source says how the limits were chosen.

using deck_tables::ItemFacts;
using deck_tables::RowFacts;

// Process-block side of a row: 1 tubeside rows 1-17, 2 X-side rows 18-41.
constexpr int kTube = 1;
constexpr int kXside = 2;

// The quantity codes of the property package's conversion for the unit kinds
// that the range table converts: the same quantity with the same factors
// (kind 31, revolutions per minute, has factor 1 in every unit set).
constexpr int quantityOf(int kind) {
  switch (kind) {
  case 0:
  case 31: return 0;
  case 1: return 12;   // mm, in, mm
  case 2: return 13;   // m2, ft2
  case 3: return 1;    // temperature
  case 4: return 11;   // kg/h, lb/h
  case 5: return 29;   // kg/s m2, lb/h ft2
  case 6: return 10;   // kW, Btu/h, kcal/h
  case 7: return 18;   // heat transfer coefficient
  case 8: return 19;   // fouling resistance
  case 10: return 17;  // m/s, ft/s
  case 12:             // absolute pressure
  case 13: return 8;   // pressure difference
  case 15: return 3;   // density
  case 18: return 6;   // thermal conductivity
  case 21: return 26;  // 1/m, 1/ft
  case 25: return 15;  // fins per metre, per inch
  case 27: return 28;  // Pa, in H2O, mm H2O
  case 28: return 25;  // m, ft
  case 39: return 23;  // kg/m s2, lb/ft s2
  default: return -1;
  }
}

// Every kind that the range table converts, and every kind that the process
// exceptions give (10 and 1 for the fouling parameters), has its quantity.
template <std::size_t N> constexpr bool everyKindHasAQuantity(const std::array<RowFacts, N>& rows) {
  for (const RowFacts& r : rows) {
    for (const ItemFacts& f : r.items) {
      const ItemCheck& c = f.check;
      if (c.level > 0 && c.kind > 0 && quantityOf(c.kind) < 0) return false;
    }
  }
  return true;
}
constexpr bool everyKindHasAQuantity() {
  return everyKindHasAQuantity(deck_tables::kOptionRows) &&
         everyKindHasAQuantity(deck_tables::kGeometryRows) &&
         everyKindHasAQuantity(deck_tables::kProcessRows) &&
         everyKindHasAQuantity(deck_tables::kDistributionRows) &&
         everyKindHasAQuantity(deck_tables::kCurveRows) && quantityOf(10) >= 0 &&
         quantityOf(1) >= 0;
}
static_assert(everyKindHasAQuantity(), "the deck writer converts every checked item");

// ---------------------------------------------------------------------------
// Rows

template <std::size_t N> constexpr bool namesFit(const std::array<RowFacts, N>& rows) {
  for (std::size_t r = 1; r < N; ++r) {
    for (const ItemFacts& f : rows[r].items) {
      if (std::char_traits<char>::length(f.name) > kItemNameWidth) return false;
    }
  }
  return true;
}
static_assert(namesFit(deck_tables::kOptionRows) && namesFit(deck_tables::kGeometryRows) &&
                  namesFit(deck_tables::kProcessRows) && namesFit(deck_tables::kDistributionRows) &&
                  namesFit(deck_tables::kCurveRows),
              "every item name fits its 39 characters");

int rowCount(A array) {
  switch (array) {
  case A::DTOP: return NDTOP;
  case A::DTGM: return NDTGM;
  case A::DTPR: return NDTPR;
  case A::DTDS: return NDTDS;
  case A::DTPF: break;
  }
  return NDTPF;
}

constexpr int kFirstXsideRow = 18;
int sideOf(A array, int row) {
  if (array != A::DTPR) return 0;
  return row < kFirstXsideRow ? kTube : kXside;
}

// The facts of a row of a block, nullptr outside it.
const RowFacts* factsOf(A array, int row) {
  if (row < 1 || row > rowCount(array)) return nullptr;
  const auto at = [](const auto& rows, int r) { return &rows[static_cast<std::size_t>(r)]; };
  switch (array) {
  case A::DTOP: return at(deck_tables::kOptionRows, row);
  case A::DTGM: return at(deck_tables::kGeometryRows, row);
  case A::DTPR: return at(deck_tables::kProcessRows, row);
  case A::DTDS: return at(deck_tables::kDistributionRows, row);
  case A::DTPF: break;
  }
  return at(deck_tables::kCurveRows, (row - 1) % kRowsPerCurve + 1);
}

// ---------------------------------------------------------------------------
// Printing

bool usable(int unit) { return unit != 0 && platform::isOpen(unit); }

// Page service of the lineprinter output.
void pageRoom(int lines, int section, int newPage) {
  engineSeams().WRTHDR(lines, section, newPage);
}

// The unit-kind exceptions of the process block, which other items decide.
int processKind(const InputBlocks& b, int row, int item, int kind) {
  constexpr int kFoulingParameterRow = 16;  // 242
  if (row == kFoulingParameterRow && item % 2 == 0) {
    switch (integerPart(b.DTPR(1, 14))) {  // fouling option, 240.1
    case 4: return 10;
    case 6: return 0;
    case 7: return 1;
    default: return kind;
    }
  }
  // Fin data points 254, 255, 259, 260, governed by the fin format codes
  // 250.3, 250.5, 258.1, 258.3 (digits HPFM: a = H, b = P, c = F).
  float g = 0.0f;
  switch (row) {
  case 31: g = b.DTPR(3, 27); break;
  case 32: g = b.DTPR(5, 27); break;
  case 36: g = b.DTPR(1, 35); break;
  case 37: g = b.DTPR(3, 35); break;
  default: return kind;
  }
  const int a = integerPart(g / 1000.0f);
  const int p = integerPart((g - 1000.0f * static_cast<float>(a)) / 100.0f);
  const int c =
      integerPart((g - 1000.0f * static_cast<float>(a) - 100.0f * static_cast<float>(p)) / 10.0f);
  switch (item) {
  case 1:
  case 4: return c > 1 ? 0 : kind;
  case 2:
  case 5: return a > 1 ? 0 : kind;
  default: return p > 1 ? 0 : kind;
  }
}

// Range message kinds.
constexpr int kBelowPermitted = 1;
constexpr int kBelowExpected = 2;
constexpr int kAboveExpected = 3;
constexpr int kAbovePermitted = 4;

// Checks and converts the items of one block.
template <typename Values, typename Flags>
void checkBlock(InputBlocks& b, A array, Values& values, Flags& flags, int runControl,
                int& status) {
  constexpr float kTolerance = 0.00001f;
  const int rows = rowCount(array);
  for (int r = 1; r <= rows; ++r) {
    const RowFacts* facts = factsOf(array, r);
    if (facts == nullptr) continue;
    int unitSet = 1;
    int setNumber = 0;
    switch (array) {
    case A::DTOP: unitSet = qcntrl.JUNIT(0); break;
    case A::DTGM: unitSet = qcntrl.JUNIT(1); break;
    case A::DTPR:
      setNumber = sideOf(array, r);
      unitSet = qcntrl.JUNIT(setNumber == kTube ? 2 : 3);
      break;
    case A::DTDS: unitSet = qcntrl.JUNIT(46); break;
    case A::DTPF: break;
    }
    for (int item = 1; item <= 6; ++item) {
      const ItemCheck& c = facts->items[static_cast<std::size_t>(item - 1)].check;
      float& v = values(item, r);
      if (!(v > 1.0e-19f || v < 1.0e-21f)) continue;  // the unset marker
      if (c.level == 0) continue;
      const int kind = itemUnitKind(b, array, r, item);
      // Unit set 0 holds internal units already.
      float w = v;
      if (runControl != 3 && kind > 0 && unitSet >= 1 && unitSet <= 3)
        w = fromUnitSet(v, unitSet, kind);

      int finding = 0;
      if (w > c.highPermitted + kTolerance) {
        finding = kAbovePermitted;
      } else if (w > c.highExpected + kTolerance) {
        finding = kAboveExpected;
      } else if (w >= c.lowExpected - kTolerance) {
        finding = 0;
      } else if (w >= c.lowPermitted - kTolerance) {
        finding = kBelowExpected;
      } else {
        finding = kBelowPermitted;
      }
      const bool rejected = finding == kAbovePermitted || finding == kBelowPermitted;
      if (finding != 0) {
        INRMSG(rowKey(array, r).record, item, itemName(array, r, item), v, setNumber, finding,
               c.level);
      }
      if (rejected) {
        flags(item, r) = 4;
        status = 1;
      } else {
        v = w;
      }
    }
  }
}

}  // namespace

ItemCheck itemCheck(InputArray array, int row, int item) {
  if (item < 1 || item > 6) return {};
  const RowFacts* facts = factsOf(array, row);
  if (facts == nullptr) return {};
  ItemCheck c = facts->items[static_cast<std::size_t>(item - 1)].check;
  if (array == A::DTOP) c.kind = 0;
  if (array == A::DTDS) c.level = 2;
  return c;
}

int itemUnitKind(const InputBlocks& blocks, InputArray array, int row, int item) {
  if (array == A::DTOP || array == A::DTPF || item < 1 || item > 6) return 0;
  const RowFacts* facts = factsOf(array, row);
  if (facts == nullptr) return 0;
  const ItemCheck& c = facts->items[static_cast<std::size_t>(item - 1)].check;
  if (c.level == 0) return 0;
  const int kind = array == A::DTPR ? processKind(blocks, row, item, c.kind) : c.kind;
  return kind > 0 ? kind : 0;
}

int packageQuantity(int unitKind) { return quantityOf(unitKind); }

std::string itemName(InputArray array, int row, int item) {
  const RowFacts* facts = item >= 1 && item <= 6 ? factsOf(array, row) : nullptr;
  if (facts == nullptr) return blankText(kItemNameWidth);
  return fixedText(facts->items[static_cast<std::size_t>(item - 1)].name, kItemNameWidth);
}

void INPWRN(std::span<const int, 7> devices, int kind, int lineNumber, int column,
            std::string_view line, std::span<int, 3> IERRDT) {
  static const Layout kStars("/, 1X, A");
  static const Layout kLine("/, 4X, A");
  static const Layout kMarker("4X, A");
  static const Layout kIncorrect(R"L(/, " ** WARNING I2 **  LINE ", I3, " ,  CHARACTER ", I2,)L"
                                 R"L("  IS INCORRECT :-", /, 18X,)L"
                                 R"L(" SOME INPUT DATA MAY BE MIS-INTERPRETED")L");
  static const Layout kTooMany(R"L(/, " ** WARNING I3 **  TOO MANY INPUT BLOCKS BEGINNING LINE ",)L"
                               R"L(I3, /, 18X, " SUBSEQUENT DATA IN THIS BLOCK ARE IGNORED")L");
  constexpr std::size_t kWidth = 80;
  const std::string stars(78, '*');
  const int printer = devices[0];
  const int eighty = devices[1];
  const auto both = [&](const Layout& layout, const FmtValues& values) {
    if (usable(printer)) {
      pageRoom(2, 0, 0);
      writeFormatted(printer, layout, values);
    }
    if (usable(eighty)) writeFormatted(eighty, layout, values);
  };

  IERRDT[1] = -1;
  IERRDT[2] += 1;
  both(kStars, {stars});
  if (kind == 2) {
    both(kLine, {fixedText(line, kWidth)});
    std::string marker = blankText(kWidth);
    if (column >= 1 && column <= static_cast<int>(kWidth))
      marker[static_cast<std::size_t>(column - 1)] = '*';
    both(kMarker, {marker});
    both(kIncorrect, {lineNumber, column});
  } else if (kind == 3) {
    both(kTooMany, {lineNumber});
  }
  if (usable(printer)) {
    pageRoom(2, 0, 0);
    writeFormatted(printer, kStars, {stars});
  }
}

void INRMSG(int record, int item, std::string_view name, float value, int setNumber, int kind,
            int level) {
  static const Layout kHeading(R"L(/, 1X, A23, 1X, I3.3, " ITEM", I2, " : ", A39, " **")L");
  static const Layout kCode(R"L(1X, "** INPUT CHARACTER NOT RECOGNISED ", 42X, " **")L");
  static const Layout kFixedValue(R"L(1X, "** INPUT VALUE (", F12.2, A30, 18X, " **")L");
  static const Layout kExponentValue(R"L(1X, "** INPUT VALUE (", 1PE12.5, A30, 18X, " **")L");
  static const Layout kSet(R"L(1X, "** ( SET", I3, " OF THIS INPUT DATA BLOCK )", 38X, " **")L");
  static constexpr const char* kRangeTexts[] = {
      ") IS BELOW THE PERMITTED RANGE",
      ") IS BELOW THE EXPECTED RANGE ",
      ") IS ABOVE THE EXPECTED RANGE ",
      ") IS ABOVE THE PERMITTED RANGE",
  };
  if (kind < kBelowPermitted || kind > kAbovePermitted) return;
  const bool error = kind == kBelowPermitted || kind == kAbovePermitted;
  const char* header = error ? "**  ERROR  501 IN LINE " : "** WARNING 502 IN LINE ";
  const FmtValues heading{header, record, item, fixedText(name, kItemNameWidth)};
  const char* range = kRangeTexts[kind - 1];
  const float magnitude = std::fabs(value);
  const bool fixedForm = magnitude > 0.9f && magnitude < 1000000.0f;
  const Layout& valueLayout = fixedForm ? kFixedValue : kExponentValue;

  const auto print = [&](int unit, bool lineprinter) {
    if (lineprinter) pageRoom(3, 1, 0);
    writeFormatted(unit, kHeading, heading);
    if (level == 1) {
      writeFormatted(unit, kCode);
    } else {
      writeFormatted(unit, valueLayout, {value, range});
    }
    if (setNumber != 0) {
      if (lineprinter) pageRoom(1, 1, 0);
      writeFormatted(unit, kSet, {setNumber});
    }
  };
  if (qdvice.MWOUTQ >= 2 && usable(qdvice.MLNPRQ)) print(qdvice.MLNPRQ, true);
  if ((qdvice.MWOUTQ == 1 || qdvice.MWOUTQ == 3) && usable(qdvice.MVDUSQ))
    print(qdvice.MVDUSQ, false);
  // An error stops the case, and the errors-and-warnings file is the one file
  // of every output level: the line and item it names go there too, so that
  // the file says what is wrong (its message 501 only refers to the outputs).
  if (error && usable(qdvice.MWARNQ)) print(qdvice.MWARNQ, false);
  MSGREC(error ? 501 : 502);
}

void INRNGE(InputBlocks& blocks, int runControl, int& status) {
  checkBlock(blocks, A::DTOP, blocks.DTOP, blocks.IDTOP, runControl, status);
  checkBlock(blocks, A::DTGM, blocks.DTGM, blocks.IDTGM, runControl, status);
  checkBlock(blocks, A::DTPR, blocks.DTPR, blocks.IDTPR, runControl, status);
  checkBlock(blocks, A::DTDS, blocks.DTDS, blocks.IDTDS, runControl, status);
}

}  // namespace keld::engine
