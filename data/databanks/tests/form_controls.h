#pragma once
// The controls a tabbed input form places on one of its tabs, numbered as the
// form numbers them when it builds the tab: the desktop program's
// applicability rules address a field by form, tab, kind of control and
// index, so this numbering decides which item a rule switches.
//
// For every item of the tab's range, in schema order, that is shown (its
// iMode is not 0; its iCalculationMode is 0 or shares a bit with the mask of
// the calculation mode; basic mode is off or its iBasicMode is 1) the item
// takes the next label; by its data type it then takes the next check box
// (0), combo box (3) or text box (1, 2, 4), and a numeric item (1, 2) whose
// quantity has a units text in the tab's unit set also the next units label.
// Each kind counts from 0 on every tab. A grid tab (iTabType 2, 3, 5, 7 or 8)
// shows its items as rows of its grid and places none of these controls.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::databank_tests {

using datamodel::DBDataSet;

// The kinds of control a rule names: L label, E text box, U units label,
// C combo box, K check box.
enum class Kind : char { Label = 'L', Edit = 'E', Unit = 'U', Combo = 'C', Check = 'K' };

// The modes a tab is built in: the calculation mode (1 design, 2 checking,
// 3 and above the simulation modes) and basic mode.
struct FormMode {
  std::int16_t calcMode = 1;
  bool basic = false;
};

struct PlacedItem {
  std::int16_t itemIndex = -1;  // position in gxtItems
  std::int16_t record = 0, item = 0;
  std::int16_t label = -1, edit = -1, unit = -1, combo = -1, check = -1;
};

struct TabControls {
  bool exists = false;  // the form has this tab in the mode
  bool grid = false;
  std::int16_t recordIndex = -1;  // the tab's record definition in gxtRecords
  std::string caption;
  std::vector<PlacedItem> placed;  // the single controls of a control tab
  std::vector<PlacedItem> rows;    // the item rows of a grid tab, from grid row 2

  // The item whose control of this kind has this index, if the tab has it.
  const PlacedItem* find(Kind kind, int index) const {
    for (const PlacedItem& p : placed) {
      int at = kind == Kind::Label   ? p.label
               : kind == Kind::Edit  ? p.edit
               : kind == Kind::Unit  ? p.unit
               : kind == Kind::Combo ? p.combo
                                     : p.check;
      if (at == index) return &p;
    }
    return nullptr;
  }
  std::int16_t first = 0, last = -1;  // the tab's item range in gxtItems
};

inline bool gridTabType(std::int16_t t) { return t == 2 || t == 3 || t == 5 || t == 7 || t == 8; }

// The number of calculation modes of the databank: the entries of the
// calculation-mode item (0, 5).
inline int calculationModeCount(DBDataSet& ds) {
  std::int16_t i = ds.gxtItems()->IndexOf(0, 5);
  return i < 0 ? 0 : ds.gxtItems()->Item(i)->iEnumCount;
}

// Puts the data set into a mode and rebuilds its tab tables for it; the mode
// masks are 1, 2, 4, ... as the default-data loader sets them.
inline void enterMode(DBDataSet& ds, FormMode mode) {
  for (std::int16_t m = 1; m <= 8; ++m)
    ds.CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds.CalculationModes(0, 0);
  ds.CalculationMode(mode.calcMode);
  ds.BasicMode = mode.basic;
  ds.sb_BuildFormTabInfo();
}

// Whether the tab's item range holds a definition of (record, item), shown or not.
inline bool tabHolds(DBDataSet& ds, const TabControls& t, int record, int item) {
  std::int32_t last = std::min<std::int32_t>(t.last, ds.gxtItems()->Count() - 1);
  for (std::int32_t k = t.first; k <= last; ++k)
    if (ds.gxtItems()->Item(static_cast<std::int16_t>(k))->RecordIs(static_cast<std::int16_t>(record),
                                          static_cast<std::int16_t>(item)))
      return true;
  return false;
}

// The controls of tab `tab` of tabbed form `form` in the mode the data set is
// in (enterMode), with the units texts of unit set `unitSet` (1 SI, 2
// British, 3 metric).
inline TabControls numberTab(DBDataSet& ds, std::int16_t form, std::int16_t tab,
                             std::int16_t unitSet = 1) {
  TabControls t;
  if (form < 0 || form >= ds.gxtForms()->Count()) return t;
  auto info = ds.gxtTabInfo()->Item(datamodel::IndexKey(long{form}));
  if (tab < 0 || tab >= info->iNumTabs) return t;
  auto e = ds.gxtEachTabInfo()->Item(form, tab);
  auto record = ds.gxtRecords()->Item(e->iRecordNumber);
  t.exists = true;
  t.recordIndex = e->iRecordNumber;
  t.caption = e->sTabCaption;
  t.grid = gridTabType(record->iTabType);
  t.first = e->iStartItem;
  t.last = e->iEndItem;
  std::int16_t m = ds.CalculationModes(ds.CalculationMode());
  auto shownInMode = [&](const datamodel::NewItemType& d) {
    return d.iMode != 0 && (d.iCalculationMode == 0 || (d.iCalculationMode & m) != 0) &&
           (!ds.BasicMode || d.iBasicMode == 1);
  };
  if (t.grid) {
    // One row per shown item; on a tab of curve items (special edit 710) the
    // slots run through its first three items over and over.
    std::int32_t count = ds.gxtItems()->Count();
    std::int16_t s = e->iStartItem;
    bool folded = s < count && ds.gxtItems()->Item(s)->iItemSpecialEdit == 710;
    for (std::int32_t j = s; j <= e->iEndItem; ++j) {
      std::int32_t i = folded && j - s >= 3 ? s + (j - s) % 3 : j;
      if (i >= count) break;
      auto d = ds.gxtItems()->Item(static_cast<std::int16_t>(i));
      if (!shownInMode(*d)) continue;
      PlacedItem p;
      p.itemIndex = static_cast<std::int16_t>(i);
      p.record = d->iInpRecNum;
      p.item = d->iItemNumber;
      t.rows.push_back(p);
    }
    return t;
  }
  std::int16_t labels = 0, edits = 0, units = 0, combos = 0, checks = 0;
  for (std::int16_t i = e->iStartItem; i <= e->iEndItem; ++i) {
    auto d = ds.gxtItems()->Item(i);
    if (!shownInMode(*d)) continue;
    PlacedItem p;
    p.itemIndex = i;
    p.record = d->iInpRecNum;
    p.item = d->iItemNumber;
    p.label = labels++;
    switch (d->iDataType) {
      case 0:
        p.check = checks++;
        break;
      case 3:
        p.combo = combos++;
        break;
      case 1:
      case 2:
      case 4: {
        p.edit = edits++;
        std::int16_t q = d->iUnits;
        std::int16_t set = unitSet;
        if (d->iDataType != 4 && !ds.GetUnitsText(set, q).empty()) p.unit = units++;
        break;
      }
      default:
        break;
    }
    t.placed.push_back(p);
  }
  return t;
}

}  // namespace keld::databank_tests
