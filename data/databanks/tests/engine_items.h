#pragma once
// The engine's items of the five input blocks, each with the address at which
// the data model holds it, and access to a block value and flag by array, row
// and item. Taken from the engine's own row map and item names.

#include <sstream>
#include <string>
#include <vector>

#include "agreement_support.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_rows.h"
#include "engine/control/input_range.h"

namespace keld::databank_tests {

using engine::InputArray;
using engine::InputBlocks;

// ---------------------------------------------------------------------------
// The engine's items

struct EngineItem {
  InputArray array;
  int row;
  int item;  // field 1-6 of the engine's line
  int record;
  int side;  // process block: 1 tubeside, 2 X-side; 0 elsewhere
  // Where the data model keeps it: record, item, index (repetition), step.
  int dmItem;
  int dmIndex;
  int dmStep;
  bool used;  // the engine gives the item a meaning
  std::string name;

  std::string where() const {
    static const char* arrays[] = {"DTOP", "DTGM", "DTPR", "DTDS", "DTPF"};
    std::ostringstream s;
    s << arrays[static_cast<int>(array)] << " row " << row << " item " << item << " (record "
      << record
      << (side == 1   ? " tubeside"
          : side == 2 ? " X-side"
                      : "")
      << ", data model item " << dmItem << " index " << dmIndex << " step " << dmStep << ": "
      << trimmed(name) << ")";
    return s.str();
  }
};

inline int rowsOf(InputArray a) {
  switch (a) {
  case InputArray::DTOP: return engine::NDTOP;
  case InputArray::DTGM: return engine::NDTGM;
  case InputArray::DTPR: return engine::NDTPR;
  case InputArray::DTDS: return engine::NDTDS;
  case InputArray::DTPF: break;
  }
  return engine::NDTPF;
}

// Every row and item of the five blocks, with the data model's address that
// the reader gives its line: repeat lines of 108, 603 and 604 by repetition,
// the two process sides by stream index (tubeside 0, X-side 1), the
// continuation lines of 203 and the lines of a 710 group by step, each
// performance curve by fin index.
inline const std::vector<EngineItem>& engineItems() {
  static const std::vector<EngineItem> items = [] {
    std::vector<EngineItem> v;
    for (InputArray a : {InputArray::DTOP, InputArray::DTGM, InputArray::DTPR, InputArray::DTDS,
                         InputArray::DTPF}) {
      for (int row = 1; row <= rowsOf(a); ++row) {
        const engine::RowKey key = engine::rowKey(a, row);
        if (key.record == 0) continue;
        for (int item = 1; item <= 6; ++item) {
          EngineItem e{a,    row, item, key.record, 0,
                       item, 0,   0,    true,       engine::itemName(a, row, item)};
          const std::string n = trimmed(e.name);
          e.used = !n.empty() && n.find("THIS ITEM IS NOT USED AT PRESENT") == std::string::npos;
          switch (a) {
          case InputArray::DTGM:
            if (key.record == 108) e.dmIndex = key.subRecord;
            break;
          case InputArray::DTPR:
            e.side = row < 18 ? 1 : 2;
            e.dmIndex = e.side - 1;
            if (key.record == 203) e.dmStep = key.subRecord;
            break;
          case InputArray::DTDS:
            if (key.record == 603 || key.record == 604) e.dmIndex = key.subRecord;
            break;
          case InputArray::DTPF:
            e.dmIndex = (row - 1) / engine::kRowsPerCurve;
            if (key.record == 710) e.dmStep = key.subRecord;
            break;
          case InputArray::DTOP: break;
          }
          v.push_back(e);
        }
      }
    }
    return v;
  }();
  return items;
}

inline float cell(const InputBlocks& b, InputArray a, int item, int row) {
  switch (a) {
  case InputArray::DTOP: return b.DTOP(item, row);
  case InputArray::DTGM: return b.DTGM(item, row);
  case InputArray::DTPR: return b.DTPR(item, row);
  case InputArray::DTDS: return b.DTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.DTPF(item, row);
}
inline int flag(const InputBlocks& b, InputArray a, int item, int row) {
  switch (a) {
  case InputArray::DTOP: return b.IDTOP(item, row);
  case InputArray::DTGM: return b.IDTGM(item, row);
  case InputArray::DTPR: return b.IDTPR(item, row);
  case InputArray::DTDS: return b.IDTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.IDTPF(item, row);
}

inline InputBlocks clearedBlocks() {
  InputBlocks b;
  b.DTOP.fill(engine::kUnset);
  b.DTGM.fill(engine::kUnset);
  b.DTPR.fill(engine::kUnset);
  b.DTDS.fill(engine::kUnset);
  b.DTPF.fill(engine::kUnset);
  b.IDTOP.fill(0);
  b.IDTGM.fill(0);
  b.IDTPR.fill(0);
  b.IDTDS.fill(0);
  b.IDTPF.fill(0);
  return b;
}

}  // namespace keld::databank_tests
