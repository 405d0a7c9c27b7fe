/*
 * Walks every block of a case and hands each value to the context's item checks, which may correct
 * it in place. checkInput shows the busy state and runs one Pass. Its walk goes through the
 * options, geometry and process data with newStyle, then the property tables with oldStyle. The
 * unit set is given to the context before the block it governs, because the checks convert their
 * limits with it. A Cancel unwinds the walk by exception, and corrections already made stay.
 */
#include "datamodel/checks/input_check_pass.h"

#include <cmath>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

constexpr std::int16_t kCancel = 2;

struct Stop {};  // a Cancel ends the pass

class Pass {
 public:
  explicit Pass(const InputCheckContext& c) : c_(c) {}

  // Only a Cancel is caught here; an error raised by a check or a look-up passes on to the caller.
  void run() {
    try {
      walk();
    } catch (const Stop&) {
    }
  }

 private:
  void afterCheck() {
    if (c_.reply() == kCancel) throw Stop{};
  }

  std::string text(std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step) {
    ItemDataType v;
    c_.getValue(r, i, index, step, v);
    return v.sStrVal();
  }
  double leading(std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step) {
    return readLeadingNumber(text(r, i, index, step));
  }

  // The value of set 0 at the position decides; the value of `set` is checked.
  void newStyle(ItemStdDataTypes& block, std::int16_t position, std::int16_t set) {
    const ItemDataType& base = *block.Item(0, position);
    const NewItemType& d = *c_.items->Item(base.iItemIndex());
    if (d.iMode == 0) return;
    // A mode word of 0 applies in every mode. Otherwise one shared bit is enough: 5 is checked
    // under mask 4 and skipped under mask 2.
    if (d.iCalculationMode != 0 && (d.iCalculationMode & c_.currentModeMask()) == 0) return;
    ItemDataType& value = *block.Item(set, position);
    c_.newItemCheck(value, c_.records->Item(d.iRecordIndex)->sLabel, base.iItemIndex(), set);
    afterCheck();
  }

  // Every value of a record group: the cell of item j of a record is the
  // block's start plus the record's first item plus j, or, for the
  // components, the block's start plus a running position.
  void oldStyle(const CheckedGroup& g, std::int16_t stream, std::int16_t block,
                std::int16_t component, bool running) {
    std::int16_t position = 0;
    for (std::int16_t r = 0; r < g.recordCount; ++r) {
      RecordType& record = *g.records->Item(r);
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        // With 16 items per block, block 2, first item 5 and j 3 give cell 2 * 16 + 8 = 40. The
        // running position carries on across records instead of restarting at each.
        const std::int16_t cell =
            add16(mul16(block, g.itemCount), running ? position : add16(record.iItemIndex, j));
        if (g.values) {
          c_.itemCheck(*g.values->Item(stream, cell), record, *g.enums, *g.items, j, stream,
                       component, level_);
        } else {
          // A float table has no ItemDataType to pass, so the check works on scratch_, and the
          // number goes back only if the check changed it.
          const float before = g.floats->Item(stream, cell);
          scratch_.fFloatVal(before);
          c_.itemCheck(scratch_, record, *g.enums, *g.items, j, stream, component, level_);
          if (scratch_.fFloatVal() != before) g.floats->Item(stream, cell, scratch_.fFloatVal());
        }
        ++position;
        afterCheck();
      }
    }
  }

  void walk() {
    ItemStdDataTypes& option = *c_.option;
    for (std::int32_t p = 0; p < option.Count(); ++p)
      newStyle(option, static_cast<std::int16_t>(p), 0);

    c_.setDataUnitSet(unitSetOfText(text(101, 2, 0, 0)));
    ItemStdDataTypes& geometry = *c_.geometry;
    const std::int32_t n = geometry.Count();
    // A record that is not found gives n: without record 196 the repeated part runs to the end of
    // the table and nothing follows it.
    auto firstOf = [&](std::int16_t record) {
      for (std::int32_t p = 0; p < n; ++p)
        if (geometry.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record) return p;
      return n;
    };
    const std::int32_t start = firstOf(180), end = firstOf(196);
    for (std::int32_t p = 0; p < start; ++p)
      newStyle(geometry, static_cast<std::int16_t>(p), 0);
    // The positions from record 180 up to record 196 hold one value set per repeat, so each set is
    // checked whole before the next.
    for (std::int16_t r = 0; r < c_.record180Count; ++r)
      for (std::int32_t p = start; p < end; ++p)
        newStyle(geometry, static_cast<std::int16_t>(p), r);
    for (std::int32_t p = end; p < n; ++p)
      newStyle(geometry, static_cast<std::int16_t>(p), 0);

    ItemStdDataTypes& process = *c_.process;
    for (std::int16_t s = 0; s < c_.streamCount; ++s) {
      c_.setDataUnitSet(unitSetOfText(text(201, 2, s, 0)));
      for (std::int32_t p = 0; p < process.Count(); ++p)
        newStyle(process, static_cast<std::int16_t>(p), s);
    }
    if (!c_.needPPP) return;

    for (std::int16_t s = 0; s < c_.streamCount; ++s) {
      const std::int16_t levels = c_.pressureLevels(s);
      // The level counts from 1 for the look-ups, while blocks count from 0. It is a member
      // because oldStyle passes it to each check.
      for (level_ = 1; level_ <= levels; ++level_) {
        c_.setPressureLevel(level_);
        const std::int16_t block = static_cast<std::int16_t>(level_ - 1);
        c_.setDataUnitSet(unitSetOfText(text(301, 9, s, level_)));
        oldStyle(c_.stream, s, block, 0, false);
        // Rounding lets 1.4 count as 1. Kind 1 needs table 1 for the mixture cells, kind 2 goes on
        // to the components, and other kinds end the level here.
        const double kind = std::nearbyint(leading(301, 2, s, level_));
        const double table = std::nearbyint(leading(301, 3, s, level_));
        if (kind == 1 && table == 1) oldStyle(c_.mixture, s, block, 0, false);
        if (kind != 2) continue;
        ItemDataType count;
        c_.getValue(301, 5, s, level_, count);
        for (std::int16_t comp = 1; comp <= count.iIntVal(); ++comp) {
          const std::int16_t k = static_cast<std::int16_t>(comp - 1);
          c_.setDataUnitSet(unitSetOfText(text(401, 8, s, comp)));
          // These cells depend on stream and component, not on the level, so a second level of
          // kind 2 visits them again.
          oldStyle(c_.component, s, k, k, true);
          double selector = leading(401, 5, s, comp);
          if (c_.roundComponentTableSelector) selector = std::nearbyint(selector);
          if (selector == 1) oldStyle(c_.componentTable, s, k, k, false);
        }
      }
      // The counter is left one past the last level, 4 after three levels; a Cancel leaves it at
      // the level being checked.
      c_.setPressureLevel(level_);
    }
  }

  const InputCheckContext& c_;
  ItemDataType scratch_;
  std::int16_t level_ = 1;
};

}  // namespace

std::int16_t unitSetOfText(const std::string& text) {
  // The search is case-sensitive and S wins over B; an empty text gives 3.
  if (text.find('S') != std::string::npos) return 1;
  if (text.find('B') != std::string::npos) return 2;
  return 3;
}

bool checkInput(const InputCheckContext& c) {
  if (c.busy) c.busy(true);
  if (c.statusCaption) c.statusCaption("Checking Input File");
  // The destructor restores the caption and pointer even when an error leaves the pass, and runs
  // after the returned flag has been read.
  struct Finish {
    const InputCheckContext& c;
    ~Finish() {
      if (c.statusCaption) c.statusCaption("File ready for editing");
      if (c.busy) c.busy(false);
    }
  } finish{c};
  Pass(c).run();
  return c.fatalErrorFound();
}

}  // namespace keld::datamodel
