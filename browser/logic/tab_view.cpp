/*
 * Describes one input tab from the data set's definition tables and carries item values between
 * the data set and text. tabView collects the shown items with their labels, choices, units and
 * editor kinds; itemText and storeItemText then work from those descriptions, so an item must be
 * used with the data set it came from. For an enumeration the number held is the index into its
 * choice list, in both directions. Storing runs in the order parse, range check, write, and a
 * nonzero result means it stopped before the write.
 */
#include "browser/logic/tab_view.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "datamodel/checks/library_checks.h"
#include "datamodel/model/number_text.h"

namespace keld::browser {

using datamodel::DBDataSet;
using datamodel::ItemDataType;
using datamodel::NewItemType;

namespace {

std::string lowerText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The display texts of an item's enumeration.
std::vector<std::string> choicesOf(DBDataSet& ds, const NewItemType& def) {
  std::vector<std::string> out;
  auto enums = ds.gxtEnums();
  for (std::int16_t k = 0; k < def.iEnumCount; ++k) {
    const std::int32_t at = def.iEnumIndex + k;
    // The list ends at the first index outside the table instead of skipping it, so that position
    // k in the list remains the enumeration's number k.
    if (!enums || at < 0 || at >= enums->Count()) break;
    out.push_back(trimmedText(enums->Item(static_cast<std::int16_t>(at))->sDisplayVal));
  }
  return out;
}

// An enumeration of two choices "Yes" and "No" (either order) is a check box.
bool isYesNo(const std::vector<std::string>& choices) {
  if (choices.size() != 2) return false;
  const std::string a = lowerText(choices[0]), b = lowerText(choices[1]);
  return (a == "yes" && b == "no") || (a == "no" && b == "yes");
}

// The block group (0 to 8) of a record number of the record tables.
std::int16_t blockOf(std::int16_t record) {
  // Record 603 gives 6 and record 50 gives 0; 1200 would give 12 and is held at 8.
  return static_cast<std::int16_t>(std::clamp(record / 100, 0, 8));
}

// The unit set (1 SI, 2 British, 3 metric...) a record's values are held in;
// 0 for the start records, which hold no quantities.
std::int16_t unitSetOf(DBDataSet& ds, std::int16_t record) {
  if (record < 100) return 0;
  return ds.UnitsCurrentBlocks(0, blockOf(record));
}

bool gridTabType(std::int16_t t) { return t == 2 || t == 3 || t == 5 || t == 7 || t == 8; }

}  // namespace

std::string trimmedText(const std::string& s) {
  // Only spaces are trimmed; tabs and line ends stay. In "  a b " the text starts at 2 and ends at
  // 4, so three characters are kept. A text of spaces alone has no start and returns early.
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool isGridTab(std::int16_t tabType) { return gridTabType(tabType); }

bool itemShown(DBDataSet& ds, const NewItemType& def) {
  if (def.iMode == 0) return false;
  // The item's calculation mode is a bit mask, and 0 sets no limit. Mask 5 shows the item when the
  // current mode's bits are 4 (5 & 4 = 4) and hides it when they are 2 (5 & 2 = 0).
  if (def.iCalculationMode != 0 &&
      (ds.CalculationModes(ds.CalculationMode()) & def.iCalculationMode) == 0)
    return false;
  return !ds.BasicMode || def.iBasicMode == 1;
}

TabView tabView(DBDataSet& ds, std::int16_t form, std::int16_t tab) {
  TabView view;
  auto forms = ds.gxtForms();
  if (!forms || form < 0 || form >= forms->Count() || tab < 0) return view;
  std::shared_ptr<datamodel::EachTabInfo> info;
  try {
    // The tab number has no upper test above; an exception from the lookup is taken to mean that
    // there is no such tab.
    info = ds.gxtEachTabInfo()->Item(form, tab);
  } catch (const std::exception&) {
    return view;
  }
  if (!info) return view;
  auto items = ds.gxtItems();
  auto records = ds.gxtRecords();
  if (!items || info->iStartItem < 0 || info->iStartItem >= items->Count()) return view;
  view.valid = true;
  view.caption = trimmedText(info->sTabCaption);
  view.record = info->iRecordNumber;
  // Stays null when the record number is outside the table. The tab is then no grid, but its items
  // are still listed.
  std::shared_ptr<datamodel::NewRecordType> record;
  if (records && info->iRecordNumber >= 0 && info->iRecordNumber < records->Count())
    record = records->Item(info->iRecordNumber);
  view.grid = record && gridTabType(record->iTabType);
  const std::int16_t firstRecord = items->Item(info->iStartItem)->iInpRecNum;
  // A tab of record 710 repeats its first three items along its range.
  const bool repeats = items->Item(info->iStartItem)->iItemSpecialEdit == 710;
  std::vector<std::int32_t> positions;
  for (std::int32_t p = info->iStartItem; p <= info->iEndItem; ++p) {
    std::int32_t d = p;
    // From start item 200, position 203 maps back to 200 + 3 % 3 = 200 and 204 to 201. The search
    // below drops these repeats, so the tab lists its three items once, in their first order.
    if (repeats && p - info->iStartItem >= 3) d = info->iStartItem + ((p - info->iStartItem) % 3);
    if (d >= items->Count() || std::find(positions.begin(), positions.end(), d) != positions.end())
      continue;
    positions.push_back(d);
  }
  for (const std::int32_t p : positions) {
    const auto def = items->Item(static_cast<std::int16_t>(p));
    if (!itemShown(ds, *def)) continue;
    TabItemView item;
    item.record = def->iInpRecNum;
    item.item = def->iItemNumber;
    item.position = static_cast<std::int16_t>(p);
    item.label = trimmedText(def->sLabel);
    item.size = def->iInpSize;
    if (def->iDataType == 3) {
      item.choices = choicesOf(ds, *def);
      item.kind = isYesNo(item.choices) ? EditorKind::CheckBox : EditorKind::Enumeration;
    }
    if (def->iUnits > 0) item.units = trimmedText(ds.GetUnitsText(unitSetOf(ds, item.record), def->iUnits));
    item.required = def->iReqStatus >= 100;
    item.error = def->Error || ds.IsErrorItem(def->iInpRecNum, def->iItemNumber, 0);
    item.warning = def->Warning;
    view.items.push_back(std::move(item));
  }
  if (view.grid) {
    // No columns means one entry per stream, and a positive number is the count itself. A negative
    // one leaves it to the program: 50 for "FURN", otherwise 20 for a tab starting above record
    // 700, else none.
    if (record->iNumofColumns == 0)
      view.entries = ds.NumberOfStreams();
    else if (record->iNumofColumns > 0)
      view.entries = record->iNumofColumns;
    else
      view.entries = ds.ProgramName() == "FURN" ? 50 : (firstRecord > 700 ? 20 : 0);
    view.entries = std::clamp<std::int16_t>(view.entries, 0, 1000);
  }
  // The unit set of the tab's block: the display text of its key line's
  // unit-set item (item 2 of record 001, 101, 201, ...).
  const std::int16_t key = static_cast<std::int16_t>(blockOf(firstRecord) * 100 + 1);
  const std::int16_t at = items->IndexOf(key, 2);
  if (at >= 0) {
    const auto def = items->Item(at);
    ItemDataType v;
    std::int16_t type = 0;
    ds.sb_getInputValue(key, 2, 0, 0, v, type);
    const auto choices = choicesOf(ds, *def);
    if (v.iIntVal() >= 0 && v.iIntVal() < static_cast<std::int16_t>(choices.size()))
      view.unitsText = choices[static_cast<std::size_t>(v.iIntVal())];
  }
  return view;
}

std::string itemText(DBDataSet& ds, const TabItemView& item, std::int16_t entry) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(item.record, item.item, entry, 0, v, type);
  if (item.kind == EditorKind::Text) return v.DisplayText();
  const std::int16_t k = v.iIntVal();
  // A number outside the choices gives an empty text instead of reading past the list.
  if (k < 0 || k >= static_cast<std::int16_t>(item.choices.size())) return {};
  // The box state follows the choice's text, not its number: a held 1 gives "1" for the choices
  // "No", "Yes" but "0" for "Yes", "No".
  if (item.kind == EditorKind::CheckBox)
    return lowerText(item.choices[static_cast<std::size_t>(k)]) == "yes" ? "1" : "0";
  return item.choices[static_cast<std::size_t>(k)];
}

std::int16_t storeItemText(DBDataSet& ds, const TabItemView& item, std::int16_t entry,
                           const std::string& text) {
  const auto def = ds.gxtItems()->Item(item.position);
  ItemDataType v;
  v.objDataSet(&ds);
  v.SetIdentity(ds, item.record, item.item);
  v.iItemIndex(item.position);
  const std::string typed = trimmedText(text);
  switch (item.kind) {
    case EditorKind::CheckBox:
    case EditorKind::Enumeration: {
      std::int16_t k = -1;
      for (std::size_t i = 0; i < item.choices.size(); ++i) {
        const bool yes = lowerText(item.choices[i]) == "yes";
        // For a check box any text but "1" counts as No, and the match gives that choice's own
        // index: with "Yes", "No", a "1" stores 0. Other enumerations need the exact display text,
        // including case.
        if (item.kind == EditorKind::CheckBox ? (yes == (typed == "1")) : item.choices[i] == typed)
          k = static_cast<std::int16_t>(i);
      }
      if (k < 0) return 1;
      v.iIntVal(k);
      break;
    }
    case EditorKind::Text:
      v.sStrVal(typed);
      // An empty text and "*" skip the number parsing and go on as text alone, here and in the
      // integer branch.
      if (def->iDataType == 2 && !typed.empty() && typed != "*") {
        errno = 0;
        char* end = nullptr;
        const double d = std::strtod(typed.c_str(), &end);
        // Refuses a text without a number, trailing characters as in "12abc", and overflow. The
        // range test is written as a negation so that "nan", which fails both comparisons, is
        // refused too. The limit lies just under the largest float, so the cast below stays
        // finite.
        if (end == typed.c_str() || *end != '\0' || errno != 0 || !(d > -3.4e38 && d < 3.4e38))
          return 1;
        v.fFloatVal(static_cast<float>(d));
      } else if ((def->iDataType == 0 || def->iDataType == 1) && !typed.empty() && typed != "*") {
        errno = 0;
        char* end = nullptr;
        const long n = std::strtol(typed.c_str(), &end, 10);
        // The range is tested on the long, before the cast: "40000" is refused instead of wrapping
        // to -25536. "3.5" fails because parsing stops at the point.
        if (end == typed.c_str() || *end != '\0' || errno != 0 || n < -32768 || n > 32767) return 1;
        v.iIntVal(static_cast<std::int16_t>(n));
      }
      break;
  }
  const std::int16_t check = datamodel::fn_iNewItemRangeCheck(
      v, trimmedText(def->sLabel), *ds.gxtEnums(), *ds.gxtItems(), item.position, 0, 0, ds);
  if (check != 0) return check;
  std::int16_t type = def->iDataType;
  ds.sb_PutInputValue(item.record, item.item, entry, 0, v, type, datamodel::idsUser, false, true,
                      false);
  // A column of the inlet distribution grids is a line of its record: a
  // value given in a line past the last one the case holds adds the lines up
  // to it, which the deck writer then writes.
  if ((item.record == 603 || item.record == 604) && !typed.empty() && typed != "*") {
    std::int16_t& lines = item.record == 603 ? ds.KELDNumberOf603Records : ds.KELDNumberOf604Records;
    if (lines < entry + 1) lines = static_cast<std::int16_t>(entry + 1);
  }
  return 0;
}

}  // namespace keld::browser
