/*
 * Lets the user choose a unit set for each data block, converts the stored values on request and
 * records the choice. sb_BuildUnitsRows fills the page from the current case; the click handlers
 * then spread selections, ask about conversion and leave a mark for each changed row: 2 to convert
 * and record, 1 to record alone. sb_StoreTheNewUnits works on one row at a time and calls
 * sb_ConvertDataBlocks first when the mark is 2. Both depend on giUnitsCurrentBlocks, which holds
 * the old codes until the new ones are stored.
 */
#include "app/shell/unit_set_change.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/databanks.h"
#include "app/shell/input_reset.h"
#include "app/shell/shell_state.h"
#include "app/streaminput/readpp.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// The table bounds every loop keeps to, whatever a count says.
constexpr int kMaxStreams = 15;
constexpr int kGeometryPositions = 27;
constexpr int kDistributionPositions = 27;
constexpr int kFinSets = 20;
constexpr int kMaxLevels = 10;
constexpr int kMaxComponents = 20;
constexpr int kUnitPositions = 71;  // giUnitsCurrentBlocks' positions 0 to 70
constexpr float kEmptyCell = 1E30f;

// A negative count becomes 0, so the loop it limits does not run.
int bounded(int count, int bound) { return std::clamp(count, 0, bound); }

// Block tables may hold the fifth unit set as 5 or as 6, because sb_StoreTheNewUnits writes 6 for
// process data and 5 elsewhere. Passing codes through here before a conversion makes both read as
// 6.
std::int16_t storedCode(std::int16_t code) { return code == 5 ? std::int16_t{6} : code; }

// The value of an item of the current case; empty when it cannot be read.
datamodel::ItemDataType inputValue(int record, int item, int index, int step) {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  try {
    sb_getInputValue(static_cast<std::int16_t>(record), static_cast<std::int16_t>(item),
                     static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), value, type);
  } catch (const std::exception&) {
    return datamodel::ItemDataType();
  }
  return value;
}

// Stores the unit-set value; an item the data set cannot take is skipped, so
// that the other items of the block still record the new unit set.
void putUnitSet(int record, int item, int index, int step, const datamodel::ItemDataType& value) {
  std::int16_t type = 3;
  try {
    sb_PutInputValue(static_cast<std::int16_t>(record), static_cast<std::int16_t>(item),
                     static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), value, type);
  } catch (const std::exception&) {
  }
}

void setUnits(int position, int block, std::int16_t code) {
  // Positions past the table are dropped without notice. Stream levels can reach 15 x 10 = 150, so
  // sb_ConvertDataBlocks reads the unit set of levels beyond 70 from the level's own item instead.
  if (position < 0 || position >= kUnitPositions || block < 0 || block > 8) return;
  giUnitsCurrentBlocks[static_cast<std::size_t>(position)][static_cast<std::size_t>(block)] = code;
}

std::int16_t unitsOf(int position, int block) {
  if (position < 0 || position >= kUnitPositions || block < 0 || block > 8) return 0;
  return giUnitsCurrentBlocks[static_cast<std::size_t>(position)][static_cast<std::size_t>(block)];
}

std::int16_t quantityOfLetter(const std::string& letters) {
  if (letters.empty()) return -1;
  const char c = letters[0];
  // Only capital letters name a quantity: "A" gives 1 and "C" gives 3. The -1 for anything else
  // makes convertCell leave the cell alone.
  if (c < 'A' || c > 'Z') return -1;
  return static_cast<std::int16_t>(c - 'A' + 1);
}

// A table cell converted from one unit set to another; an empty cell (1E30) and a cell holding no number stay as they are.
void convertCell(datamodel::SingleTypes& data, int column, int slot, std::int16_t quantity,
                 std::int16_t oldCode, std::int16_t newCode) {
  // The table takes 16-bit indexes, so a larger slot would wrap to a different cell if it were not
  // stopped here.
  if (quantity < 0 || slot < 0 || slot > 32767) return;
  try {
    const auto c = static_cast<std::int16_t>(column), s = static_cast<std::int16_t>(slot);
    const float value = data.Item(c, s);
    // Converting the 1E30 marker would turn an empty cell into one that appears to hold a value.
    if (value == kEmptyCell || !std::isfinite(value)) return;
    data.Item(c, s, fn_fConvertBetweenUnitSets(quantity, oldCode, newCode, value));
  } catch (const std::exception&) {
    // A cell outside the table: nothing to convert.
  }
}

// Every cell of the family's record types at one level (stream tables) or
// component (component tables): slot (n - 1) x item count + position.
template <class QuantityOf>
void convertFamily(const PropertyLineFamily& f, int column, int n, std::int16_t oldCode,
                   std::int16_t newCode, QuantityOf quantityOf) {
  if (!f.records || !f.items || !f.data || f.itemCount <= 0) return;
  // n counts from 1. With 12 items per level, item 3 of level 2 is in slot 12 + 3 = 15.
  const int base = (n - 1) * f.itemCount;
  for (int r = 0; r < f.recordCount; ++r) {
    const datamodel::RecordType& record = *f.records->Item(static_cast<std::int16_t>(r));
    for (int p = record.iItemIndex; p < record.iItemIndex + record.iItemCount; ++p) {
      // A record's item range may reach outside the family's items; such a position would land in
      // the slots of a neighbouring level or component.
      if (p < 0 || p >= f.itemCount) continue;
      const std::int16_t q = quantityOf(record, *f.items->Item(static_cast<std::int16_t>(p)));
      convertCell(*f.data, column, base + p, q, oldCode, newCode);
    }
  }
}

std::int16_t letterQuantity(const datamodel::RecordType&, const datamodel::ItemType& item) {
  return quantityOfLetter(item.sUnits);
}

PropertyLineFamily familyOf(SpreadsheetGroup& group) {
  try {
    return lineFamily(*group.records, *group.items, *group.data);
  } catch (const std::exception&) {
    // The callers test a family before using its tables, so a group that cannot be read is passed
    // over and the other tables are still converted.
    return PropertyLineFamily();
  }
}

// A stream's phase components (three cells each, by the items of record
// 350) and its phase compositions at one pressure level.
void convertPhaseTables(int stream, int level, std::int16_t oldCode, std::int16_t newCode) {
  const PropertyLineFamily components = familyOf(gxtPhaseComponent);
  if (components.records && components.recordCount > 0 && components.itemCount > 0) {
    const datamodel::RecordType& record = *components.records->Item(0);
    for (std::int16_t n = 0; n < kPhaseComponentsPerLevel; ++n)
      for (std::int16_t p = 0; p < 3; ++p) {
        const int item = record.iItemIndex + p;
        if (item < 0 || item >= components.itemCount) continue;
        std::int16_t slot = -1;
        try {
          // The slot lookup can throw for a single cell; that cell is skipped and the loop goes on
          // with the rest.
          slot = phaseComponentSlot(components, static_cast<std::int16_t>(level), n, p);
        } catch (const std::exception&) {
          continue;
        }
        convertCell(*components.data, stream, slot,
                    quantityOfLetter(components.items->Item(static_cast<std::int16_t>(item))->sUnits),
                    oldCode, newCode);
      }
  }
  convertFamily(familyOf(gxtPhaseComposition), stream, level, oldCode, newCode, letterQuantity);
}

bool isPropertyTag(const std::string& tag) { return tag == "301" || tag == "401"; }

int tagNumber(const std::string& tag) {
  const std::string t = datamodel::trimBlanks(tag);
  // At most five digits are accepted, which keeps std::stoi within range. Blank or non-numeric
  // tags give -1, and both the storing and the converting function return on that.
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(t);
}

bool ask(const std::string& question) {
  return platform::messageBox(question, kUnitsConversionTitle, platform::kMbYesNo) ==
         platform::kIdYes;
}

std::string plainCaption(std::string caption) {
  // A caption doubles the ampersand to show one, so "Process && Properties" becomes "Process &
  // Properties" in the question. The search resumes after the character just kept, so four in a
  // row become two.
  for (std::size_t at = caption.find("&&"); at != std::string::npos; at = caption.find("&&", at + 1))
    caption.replace(at, 2, "&");
  return datamodel::trimBlanks(caption);
}

bool validRow(const UnitsPage& page, int row) {
  // Seven is the most rows sb_BuildUnitsRows makes: geometry, process, fins, options, stream,
  // components and default units. The marks are indexed by the same row number.
  return row >= 0 && row < static_cast<int>(page.rows.size()) && row < 7;
}

}  // namespace

void UnitsRow::AddItem(const std::string& text, int index) {
  // An index outside the list appends the text; one equal to the count inserts at the end, with
  // the same result.
  if (index < 0 || index > ListCount())
    entries.push_back(text);
  else
    entries.insert(entries.begin() + index, text);
}

// An index outside the list clears the selection to -1.
void UnitsRow::ListIndex(int index) { listIndex = index >= 0 && index < ListCount() ? index : -1; }

std::int16_t fn_iConversionCode(int listIndex) {
  if (listIndex < 0) return 0;
  // List positions count from 0 and codes from 1, so position 2 gives 3 and position 4 gives 5,
  // which becomes 6. The cap at 32766 keeps the added 1 within 16 bits.
  return storedCode(static_cast<std::int16_t>(std::min(listIndex, 32766) + 1));
}

void sb_BuildUnitsRows(UnitsPage& page) {
  // Starting from a new page drops the selections and change marks of an earlier build.
  page = UnitsPage();
  const auto addRow = [&page](const char* caption, int record, int item, int step, bool visible) {
    UnitsRow row;
    if (!page.rows.empty()) {
      const UnitsRow& above = page.rows.back();
      row.labelLeft = above.labelLeft;
      row.comboLeft = above.comboLeft;
      row.labelTop = row.comboTop = above.labelTop + 1.17 * above.labelHeight;
    }
    row.visible = visible;
    row.caption = caption;
    row.tag = std::to_string(record);
    const datamodel::ItemDataType value = inputValue(record, item, 0, step);
    FillComboFromList(row, static_cast<std::int16_t>(record), static_cast<std::int16_t>(item),
                      value.sStrVal(), 1);
    page.rows.push_back(std::move(row));
  };
  addRow("Geometry", 101, 2, 0, true);
  addRow("Process && Properties", 201, 2, 0, true);
  // When the fins row is present, the rows after it move down by one. Geometry and process keep
  // positions 0 and 1, while later rows have to be found by their tags.
  if (fn_i700DataMax() >= 0) addRow("Fins", 701, 2, 0, true);
  addRow("Options", 1, 2, 0, true);
  if (gbHasPropertyBlocks) {
    // The property rows are read at step 1, the first level or component, because those steps
    // count from 1; the other rows use step 0.
    addRow("Stream", 301, 9, 1, false);
    addRow("Components", 401, 8, 1, false);
  }
  // Adding the default row below may move the vector's storage, so this reference must not be used
  // after that push_back.
  const UnitsRow& last = page.rows.back();
  page.allBlocksLeft = last.labelLeft;
  page.allBlocksTop = last.labelTop + 1.17 * last.labelHeight;

  UnitsRow defaults;
  defaults.labelLeft = last.labelLeft;
  defaults.comboLeft = last.comboLeft;
  defaults.labelTop = defaults.comboTop = last.labelTop + 2.5 * last.labelHeight;
  defaults.visible = true;
  defaults.caption = "Default units";
  FillComboFromList(defaults, 101, 2, gsDefaultUnits, 1);
  page.rows.push_back(std::move(defaults));
  const auto d = static_cast<std::int16_t>(page.rows.size() - 1);
  page.m_iDefaultUnitsRow = d;
  if (gsCaseFile.find("Untitled") == std::string::npos && gbHasPropertyBlocks) {
    // With property blocks present, the two rows just above the default one are stream and
    // components. They are locked once the case has a name other than "Untitled", and changes to
    // all blocks then pass over them.
    page.rows[static_cast<std::size_t>(d - 1)].enabled = false;
    page.rows[static_cast<std::size_t>(d - 2)].enabled = false;
  }
  const UnitsRow& row = page.rows.back();
  page.stdLabelsTop = row.comboTop + row.comboHeight + 120;
  page.stdLabels = gbStdUnitChars ? 1 : 0;
  // The loops over data rows stop before this index, which keeps the default units row out of
  // conversions and marks.
  page.m_iLastUnitsRow = d;
  page.allBlocks = giLinkUnits == 1 ? 1 : 0;
}

void Com_Units_Click(UnitsPage& page, std::int16_t Index) {
  // m_bLoading is set while a handler changes selections itself, so a click arriving from those
  // changes returns here instead of asking again.
  if (page.m_bLoading || Index == page.m_iDefaultUnitsRow || !validRow(page, Index)) return;
  const int last = std::min<int>(page.m_iLastUnitsRow, static_cast<int>(page.rows.size()));
  UnitsRow& picked = page.rows[static_cast<std::size_t>(Index)];
  std::vector<bool> affected(page.rows.size(), false);
  bool yes = false;
  if (page.allBlocks == 1) {
    page.m_bLoading = true;
    for (int i = 0; i < last; ++i) {
      UnitsRow& row = page.rows[static_cast<std::size_t>(i)];
      if (picked.listIndex < row.ListCount() && row.enabled) {
        // This comparison has to come before the selection is overwritten. The picked row already
        // holds its new selection and would compare equal to itself, so it is included by its
        // index.
        affected[static_cast<std::size_t>(i)] = row.listIndex != picked.listIndex || i == Index;
        row.listIndex = picked.listIndex;
      }
    }
    page.m_bLoading = false;
    yes = ask(kAllBlocksQuestion);
  } else {
    yes = ask("Do you want existing data in " + plainCaption(picked.caption) +
              " block(s) converted?");
  }
  const std::int16_t mark = yes ? 2 : 1;
  if (page.allBlocks == 1) {
    for (int i = 0; i < last && i < 7; ++i)
      if (affected[static_cast<std::size_t>(i)]) page.m_iUnitsChanged[static_cast<std::size_t>(i)] = mark;
    // The stream row was already covered by the loop over all rows, so the process row's
    // carry-over below is not needed.
    return;
  }
  page.m_iUnitsChanged[static_cast<std::size_t>(Index)] = mark;
  // The process row carries the stream properties with it.
  if (Index == 1 && gbHasPropertyBlocks) {
    page.m_bLoading = true;
    for (int i = 0; i < last && i < 7; ++i) {
      UnitsRow& row = page.rows[static_cast<std::size_t>(i)];
      if (row.tag != "301") continue;
      // A stream row whose list is too short keeps its own selection, but is marked like the
      // process row.
      row.listIndex = picked.listIndex < row.ListCount() ? picked.listIndex : row.listIndex;
      page.m_iUnitsChanged[static_cast<std::size_t>(i)] = mark;
    }
    page.m_bLoading = false;
  }
}

void chkAllBlocks_Click(UnitsPage& page) {
  // Only ticking the box acts; clearing it leaves selections and marks alone.
  if (page.allBlocks != 1 || page.m_bLoading || page.rows.empty()) return;
  const int last = std::min<int>(page.m_iLastUnitsRow, static_cast<int>(page.rows.size()));
  const int first = page.rows[0].listIndex;
  page.m_bLoading = true;
  for (int i = 1; i < last; ++i) {
    UnitsRow& row = page.rows[static_cast<std::size_t>(i)];
    // Property rows are neither changed nor marked here, unlike in Com_Units_Click, where choosing
    // a unit set for all blocks includes them when they are enabled.
    if (isPropertyTag(row.tag)) continue;
    if (first >= 0 && first < row.ListCount() && row.enabled) row.listIndex = first;
  }
  page.m_bLoading = false;
  // Answering no keeps the new selections and marks the rows for recording only. Each non-property
  // row gets the mark, even one whose selection did not change.
  const std::int16_t mark = ask(kAllBlocksQuestion) ? 2 : 1;
  for (int i = 0; i < last && i < 7; ++i)
    if (!isPropertyTag(page.rows[static_cast<std::size_t>(i)].tag))
      page.m_iUnitsChanged[static_cast<std::size_t>(i)] = mark;
}

void sb_StoreTheNewUnits(UnitsPage& page, std::int16_t iRow) {
  if (!validRow(page, iRow)) return;
  const UnitsRow& row = page.rows[static_cast<std::size_t>(iRow)];
  const int L = row.listIndex;
  const int R = tagNumber(row.tag);
  // A row without a selection has no unit set to record.
  if (L < 0 || R < 0) return;
  // Conversion has to run before anything is stored. Afterwards the old code would read the same
  // as the new one, and the values would keep their old units under the new unit set.
  if (page.m_iUnitsChanged[static_cast<std::size_t>(iRow)] == 2) sb_ConvertDataBlocks(page, iRow);
  datamodel::ItemDataType value;
  value.iIntVal(static_cast<std::int16_t>(L));
  // The case item stores the list position from 0 and giUnitsCurrentBlocks a code from 1: with the
  // third entry chosen, the item gets 2 and the table 3.
  const auto code = static_cast<std::int16_t>(L + 1);
  const int streams = bounded(giStreamCount, kMaxStreams);
  if (R < 100) {
    setUnits(0, 0, code);
    putUnitSet(R, 2, 0, 0, value);
    if (gsProgramName == "QORT") {
      setUnits(0, 5, code);
      putUnitSet(501, 2, 0, 0, value);
    }
  } else if (R < 200) {
    for (int i = 0; i < kGeometryPositions; ++i) {
      setUnits(i, 1, code);
      putUnitSet(R, 2, i, 0, value);
      if (gsProgramName == "FURN") {
        setUnits(i, 8, code);
        putUnitSet(801, 2, i, 0, value);
      } else if (gsProgramName == "WESK") {
        putUnitSet(111, 2, i, 0, value);
        putUnitSet(121, 2, i, 0, value);
        putUnitSet(131, 2, i, 0, value);
      }
    }
  } else if (R > 600) {
    for (int i = 0; i < bounded(giNumberOfFins, kFinSets); ++i) {
      setUnits(i, 7, code);
      putUnitSet(R, 2, i, 0, value);
    }
  } else if (R > 400) {
    // All components share the code at position 0. The unit-set item is written for all 20
    // component places, whatever giComponentCount says.
    setUnits(0, 4, code);
    for (int j = 0; j < streams; ++j)
      for (int k = 1; k <= kMaxComponents; ++k) putUnitSet(R, 8, j, k, value);
  } else if (R > 300) {
    // The level number runs on across streams from 1: if the first stream has 3 levels, the second
    // starts at 4. sb_ConvertDataBlocks counts the same way, and the two must stay in step for
    // each level to find its own old code.
    int m = 0;
    for (int j = 0; j < streams; ++j)
      for (int k = 1; k <= bounded(giPressureLevelCounts[static_cast<std::size_t>(j)], kMaxLevels); ++k) {
        ++m;
        setUnits(m, 3, code);
        putUnitSet(R, 9, j, k, value);
      }
    MainForm().SysUnitSystemUnitSet(fn_iUnitSetFromIndex(static_cast<std::int16_t>(L)));
  } else {
    const auto processCode = static_cast<std::int16_t>(L == 4 ? 6 : code);
    for (int j = 0; j < streams; ++j) {
      setUnits(j, 2, processCode);
      putUnitSet(R, 2, j, 0, value);
    }
    if (gsProgramName == "KELD" && R == 201) {
      putUnitSet(601, 2, 0, 0, value);
      setUnits(0, 6, processCode);
    }
    MainForm().SysUnitSystemUnitSet(fn_iUnitSetFromIndex(static_cast<std::int16_t>(L)));
  }
  // Set for whichever block was stored, options and geometry included; the early returns above
  // leave it unchanged.
  gbPropertyDataChanged = true;
}

void sb_ConvertDataBlocks(UnitsPage& page, std::int16_t iRow) {
  if (!validRow(page, iRow)) return;
  const UnitsRow& row = page.rows[static_cast<std::size_t>(iRow)];
  const int R = tagNumber(row.tag);
  if (row.listIndex < 0 || R < 0) return;
  const std::int16_t newCode = fn_iConversionCode(row.listIndex);
  // Dividing the tag by 100 gives the block column: 1 gives 0, 101 gives 1 and 701 gives 7. The
  // process and stream cases look up their own codes, since those may differ between streams or
  // levels.
  const std::int16_t oldCode = storedCode(unitsOf(0, R / 100));
  const int streams = bounded(giStreamCount, kMaxStreams);
  auto items = fn_objItems();
  const auto block = [&](std::int16_t last, datamodel::ItemDataTypes& data, int index,
                         std::int16_t from) {
    // A negative last index means the block holds no items.
    if (last < 0) return;
    sb_ConvertBlockUnits(last, *items, data, static_cast<std::int16_t>(index), from, newCode);
  };
  switch (R) {
  case 1:
    block(fn_iOptionDataMax(), *fn_objOptionData(), 0, oldCode);
    if (gsProgramName == "QORT") block(fn_i500DataMax(), *fn_obj500Data(), 0, oldCode);
    break;
  case 101:
    for (int i = 0; i < kGeometryPositions; ++i) block(fn_iGeomDataMax(), *fn_objGeomData(), i, oldCode);
    if (gsProgramName == "FURN")
      for (int i = 0; i < 50; ++i) block(fn_i800DataMax(), *fn_obj800Data(), i, oldCode);
    break;
  case 201:
    // Every stream from its own unit set, the 600 block from its own.
    for (int j = 0; j < streams; ++j)
      block(fn_iProcessDataMax(), *fn_objProcessData(), j, storedCode(unitsOf(j, 2)));
    if (gsProgramName == "KELD")
      for (int i = 0; i < bounded(giNumDistRecords(), kDistributionPositions); ++i)
        block(fn_i600DataMax(), *fn_obj600Data(), i, storedCode(unitsOf(0, 6)));
    break;
  case 701:
    for (int i = 0; i < bounded(giNumberOfFins, kFinSets); ++i)
      block(fn_i700DataMax(), *fn_obj700Data(), i, oldCode);
    break;
  case 301: {
    const PropertyLineFamily mixture = familyOf(gxtMixtureSprdSht);
    int m = 0;
    for (int j = 0; j < streams; ++j) {
      for (int k = 1; k <= bounded(giPressureLevelCounts[static_cast<std::size_t>(j)], kMaxLevels); ++k) {
        ++m;
        // Beyond the unit table's positions a level's own unit-set item
        // tells what its values are held in.
        const std::int16_t from = m < kUnitPositions
                                      ? storedCode(unitsOf(m, 3))
                                      : fn_iConversionCode(inputValue(301, 9, j, k).iIntVal());
        try {
          // This call takes the level from 0, while inputValue and convertFamily take it from 1. A
          // level that fails here is skipped without stopping the others.
          sb_ConvertItemUnits(giPropertyItemCount, *gxtProperty.items, *gxtProperty.data,
                              static_cast<std::int16_t>(j), static_cast<std::int16_t>(k - 1), from,
                              newCode);
        } catch (const std::exception&) {
        }
        const std::int16_t kind = inputValue(302, 3, j, k).iIntVal();
        // For kinds other than 0, 4 and 5 the level's items are converted but its table cells are
        // left as they are.
        if (kind != 0 && kind != 4 && kind != 5) continue;
        const bool enthalpy = inputValue(301, 15, j, k).fFloatVal() != 0.0f;
        const bool density = inputValue(301, 12, j, k).fFloatVal() != 0.0f;
        convertFamily(mixture, j, k, from, newCode,
                      [&](const datamodel::RecordType& record, const datamodel::ItemType& item) {
                        // Records 322 and 332 can each hold one of two quantities, so the item's
                        // letter is not used for them. A zero in the level's item 15 selects
                        // quantity 9 for record 322, any other value 8.
                        if (record.iRecNum == 322) return std::int16_t(enthalpy ? 8 : 9);
                        if (record.iRecNum == 332) return std::int16_t(density ? 25 : 3);
                        return quantityOfLetter(item.sUnits);
                      });
        convertPhaseTables(j, k, from, newCode);
      }
    }
    break;
  }
  case 401: {
    const PropertyLineFamily components = familyOf(gxtCompSprdSht);
    const int count = bounded(giComponentCount, kMaxComponents);
    for (int j = 0; j < streams; ++j)
      for (int c = 1; c <= count; ++c) {
        try {
          sb_ConvertItemUnits(giCompItemCount, *gxtComp.items, *gxtComp.data,
                              static_cast<std::int16_t>(j), static_cast<std::int16_t>(c - 1),
                              oldCode, newCode);
        } catch (const std::exception&) {
        }
        const double kind = datamodel::readLeadingNumber(inputValue(401, 5, j, c).sStrVal());
        // The kind is text whose leading number is rounded, so "1.4" counts as 1 and "2" does not.
        // Components of another kind get no table conversion.
        if (std::nearbyint(kind) != 1.0) continue;
        convertFamily(components, j, c, oldCode, newCode, letterQuantity);
      }
    break;
  }
  default: break;
  }
}

}  // namespace keld::app
