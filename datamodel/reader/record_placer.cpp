// The record placer: the fields of one fixed-format record line into a value
// table, by the schema, with the settings some fields carry (calculation
// mode, basic mode, units set, thermosyphon, simulation option).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/reader_seams_out.h"

namespace keld::datamodel {

namespace {

// True when the text holds the part, letters compared by their upper case
// (as the C library's toupper gives it), without copies of either.
bool containsNoCase(std::string_view text, std::string_view part) {
  auto up = [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  };
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < part.size() && up(text[at + k]) == up(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

bool appliesInMode(const NewItemType& def, bool everyMode, DBDataSet& ds) {
  return def.iCalculationMode == 0 || everyMode ||
         (def.iCalculationMode & ds.CalculationModes(ds.CalculationMode())) != 0;
}

// What the placer reads of an item's label, found once per definition and
// read (ReaderContext::placerLabels).
enum LabelKind : std::uint8_t {
  kLabelKnown = 1,
  kLabelMode = 2,          // the calculation-mode item (FURN: the heater configuration)
  kLabelUnits = 4,         // the units item: the label is "Units"
  kLabelThermosyphon = 8,  // the thermosyphon flag
};

std::uint8_t labelKind(std::int16_t defIndex, const NewItemType& def, bool furn,
                       ReaderContext& c) {
  if (defIndex < 0) defIndex = 0;  // not reached: the definition exists
  auto& kinds = c.placerLabels;
  if (static_cast<std::size_t>(defIndex) >= kinds.size())
    kinds.resize(static_cast<std::size_t>(defIndex) + 1, 0);
  std::uint8_t& kind = kinds[static_cast<std::size_t>(defIndex)];
  if (kind == 0) {
    kind = kLabelKnown;
    if (containsNoCase(def.sLabel, furn ? "heater configuration" : "mode")) kind |= kLabelMode;
    if (trimmedBlanks(def.sLabel) == "Units") kind |= kLabelUnits;
    if (containsNoCase(def.sLabel, "thermosyphon")) kind |= kLabelThermosyphon;
  }
  return kind;
}

// The number rounded to 16 bits (round16), the line named only when it does
// not fit.
std::int16_t fieldInteger(double n, std::int16_t record, const std::string& line);

// The step a continuation letter in column 4 names (A 1, B 2, ...), or 0.
int continuationStep(const std::string& line) {
  if (line.size() < 4) return 0;
  const char c = line[3];
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 0;
}

// The text held for a numeric field of a record line (engineNumberText); a
// text that reads as a number elsewhere but not in the engine is refused
// with a box naming the line (none while the line is placed again as a
// copy: the box was shown for the line already) and held as not given.
// `number` is the held text's number as deckNumber reads it.
std::string heldNumberText(const std::string& text, std::int16_t record, const std::string& line,
                           const ReaderContext& c, double& number) {
  bool unreadable = false;
  std::string held = engineNumberText(text, record, unreadable, &number);
  if (unreadable && !c.bPlacingCopy)
    refuseValue("\"" + text + "\" is no number of the deck; it is taken as not given", line);
  return held;
}

std::string lineContext(std::int16_t record, const std::string& line) {
  return "record " + std::to_string(record) + " line \"" + line + "\"";
}

std::int16_t fieldInteger(double n, std::int16_t record, const std::string& line) {
  return round16(n, [&] { return lineContext(record, line); });
}

void placeCalculationMode(std::int16_t position, const std::string& line, DBDataSet& ds) {
  ReaderContext& c = ds.readerContext();
  const std::string program = ds.ProgramName();
  const bool vran = program == "VRAN";
  std::int16_t mode = 0;
  for (std::int16_t k = 1; k <= c.giNumberOfCalcModes && k <= 8; ++k) {
    std::string key = vran ? ds.CalculationModesDisplayedVal(k)
                           : c.gsCalcModeValues[static_cast<std::size_t>(k)];
    if (key.size() > 4) key = vran ? key.substr(key.size() - 4) : key.substr(0, 4);
    if (containsNoCase(line, key)) {
      mode = k;
      if (vran && containsNoCase(line, "BRIMA") && ds.CalculationMode() == 2) mode = 3;
      break;
    }
  }
  if (mode == 0 && program != "FURN") ShowMessage(7, 0);
  ItemDataTypePtr startValue = ds.gxtStartData()->Item(0, position);
  startValue->iIntVal(static_cast<std::int16_t>(mode - 1));
  if (mode > 0) ds.CalculationMode(mode);
  if (startValue->iIntVal() == 0) startValue->RaiseModifiedEvent();
  ds.sb_BuildFormTabInfo();
}

// True when the text is one of the item's stored enumeration values.
bool isStoredValue(const NewItemType& def, const std::string& text, DBDataSet& ds) {
  NewEnumTypes& enums = *ds.gxtEnums();
  for (std::int32_t e = 0; e < def.iEnumCount; ++e) {
    const std::int32_t at = def.iEnumIndex + e;
    if (at < 0 || at >= enums.Count()) break;
    if (trimmedBlanks(enums.entryAt(static_cast<std::int16_t>(at)).sStoredVal) == text)
      return true;
  }
  return false;
}

// A code of the deck that no entry stores. An item that takes numbers inside
// its expected range keeps one that names no entry's position as its number,
// as the item checks keep it; any other such code is refused with a box that
// names the line, and the value is the item's default entry, its text
// included, so that nothing writes the refused code as another entry.
// `known` is the entry of the text in d's enumeration when the look-up of
// the value's integer found it there already (-1 none), else nothing.
void takeUnknownCode(ItemDataType& v, const NewItemType& d, const std::string& line,
                     DBDataSet& ds, std::optional<std::int16_t> known) {
  const std::string t(v.sStrValTrimmed());
  NewEnumTypes& enums = *ds.gxtEnums();
  if (t.empty() || t == "*" || (known ? *known : enumerationEntryOf(d, t, enums)) >= 0) return;
  if (d.iErrorCode != 0 && isNumericText(t)) {
    const double n = readLeadingNumber(t);
    const double k = std::nearbyint(n);
    if (n >= d.fMinExpVal && n <= d.fMaxExpVal && std::fabs(k) <= 32767 &&
        (k < 0 || k >= d.iEnumCount)) {
      v.iIntVal(static_cast<std::int16_t>(k));
      return;
    }
  }
  if (d.iIntDef < 0 || d.iIntDef >= d.iEnumCount) return;
  const auto fallback = enums.Item(add16(d.iEnumIndex, d.iIntDef));
  if (!ds.readerContext().bPlacingCopy)
    refuseValue("\"" + t + "\" is no choice of " + trimBlanks(d.sLabel) + "; its default \"" +
                    trimBlanks(fallback->sDisplayVal) + "\" is taken",
                line);
  v.sStrVal(fallback->sStoredVal);
  v.iIntVal(d.iIntDef);
}

// GIRD record 101: the old material (item 3) is remembered until the
// material (item 4) of the same line names both; their names are 25
// characters wide and their indexes come from the host.
struct GirdMaterial {
  bool seen = false;
  std::string text;
  std::int16_t definition = 0, position = 0;
};

void girdMaterial(const std::string& line, ItemDataTypes& xtData, std::int16_t row,
                  std::int16_t pos, ItemDataType& v, const NewItemType& def, GirdMaterial& material,
                  std::int16_t& hostIndex, DBDataSet& ds) {
  const std::string name = trimBlanks(deckField(line, def.iInpOffset, 25));
  if (v.iItemNumber() == 3) {
    material = {true, name, v.iItemIndex(), pos};
    return;
  }
  v.sStrVal(name);
  std::int16_t defIndex = v.iItemIndex();
  std::string s = name;
  ds.RaiseFindSpecialEnumerationIndex(defIndex, s, hostIndex);
  if (hostIndex >= 0) v.iIntVal(hostIndex);
  if (trimBlanks(v.sStrVal()).empty()) {
    if (material.text.empty()) {
      v.sStrVal("User Defined");
    } else {
      v.sStrVal("Old Databank");
      v.iIntVal(1);
    }
  }
  if (!material.seen) return;
  std::string old = material.text;
  ds.RaiseFindSpecialEnumerationIndex(material.definition, old, hostIndex);
  ItemDataTypePtr oldValue = xtData.Item(row, material.position);
  oldValue->sStrVal(material.text);
  oldValue->iIntVal(hostIndex < 0 ? std::int16_t{-1} : hostIndex);
  readerOutSeams().sb_EnableGeometryItems(ds, hostIndex < 2);
}

}  // namespace

void sb_PlaceRecordLine(std::int16_t iRecordNumber, const std::string& sLine,
                        std::int16_t iLastPosition, ItemDataTypes& xtData,
                        std::int16_t iRepeatIndex, std::int16_t iBlockRecord, DBDataSet& ds) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  const bool everyMode = program.rfind("VR", 0) == 0 || program == "FURN" || program == "PLEX";
  const bool vran = program == "VRAN";
  const bool furn = program == "FURN";
  const bool keld = program == "KELD";
  const bool joins146 = program == "QORT" || program == "TANLO";
  const bool gird = program == "GIRD";
  NewItemTypes& items = *ds.gxtItems();
  iLastPosition = std::min<std::int16_t>(iLastPosition, to16(xtData.Count() - 1, "table size"));

  struct EndRun {
    ReaderContext& c;
    std::int16_t record;
    ~EndRun() { c.iLastPlacedRecord = record; }
  } endRun{c, iRecordNumber};

  // 2. Runs of lines of one record.
  if (iRecordNumber != c.iLastPlacedRecord || iRecordNumber == 0) {
    c.iSameRecordLines = 0;
    c.iItemsPlaced = 0;
  } else {
    // A count held at the 16-bit limit places a line as a larger one would
    // (past the record's items); the driver refuses such runs first.
    if (c.iSameRecordLines < INT16_MAX) ++c.iSameRecordLines;
  }

  // 3. First value of the record in the current mode: found by a walk of
  // the row, which makes its values up to there, and remembered while no
  // value takes another identity (the walk of a later line would find the
  // same and make nothing).
  const ReaderContext::PlacerKey key{&xtData, iRepeatIndex, iRecordNumber, ds.CalculationMode()};
  auto known = c.placerFirsts.find(key);
  if (known != c.placerFirsts.end() &&
      (known->second.last != iLastPosition ||
       known->second.identities != ItemDataType::identityCount()))
    known = c.placerFirsts.end();
  std::int16_t first = -1;
  if (known != c.placerFirsts.end()) {
    first = known->second.first;
  } else {
    for (std::int16_t p = 0; p <= iLastPosition; ++p) {
      const ItemDataType& v = xtData.cellAt(iRepeatIndex, p);
      if (v.iInpRecNum() != iRecordNumber) continue;
      if (appliesInMode(items.itemAt(v.iItemIndex()), everyMode, ds)) {
        first = p;
        break;
      }
    }
    c.placerFirsts[key] = {first, iLastPosition, ItemDataType::identityCount()};
  }
  if (first < 0) return;
  const ItemDataType& firstValue = xtData.cellAt(iRepeatIndex, first);
  const bool firstIs710 = items.itemAt(firstValue.iItemIndex()).iItemSpecialEdit == 710;

  // A continuation letter that names a step of the record places the line at
  // that step (six values per letter), as the engine does; other lines follow
  // the run.
  if (iRecordNumber != 0 && !(vran && iRecordNumber == 110)) {
    const int step = continuationStep(sLine);
    const long at = static_cast<long>(first) + 6L * step;
    if (step > 0 && at <= iLastPosition &&
        xtData.cellAt(iRepeatIndex, static_cast<std::int16_t>(at)).iInpRecNum() == iRecordNumber)
      c.iItemsPlaced = static_cast<std::int16_t>(6 * step);
  }

  // 4. Start position.
  long start = (vran && iRecordNumber == 110) ? c.iSameRecordLines + first
                                              : static_cast<long>(c.iItemsPlaced) + first;
  if (start <= iLastPosition) {
    if (xtData.cellAt(iRepeatIndex, static_cast<std::int16_t>(start)).iInpRecNum() !=
        firstValue.iInpRecNum())
      start = first;
  } else {
    if (firstIs710) return;
    start = first;
  }

  const std::int16_t last700 = to16(ds.gxt700Data()->Count() - 1, "table size");
  std::int16_t hostIndex = 0;
  // The sibling programs' corrections may rewrite the line as it is placed:
  // the line is copied for the first of them.
  std::string rewritten;
  const std::string* linePtr = &sLine;
  GirdMaterial material;
  for (long p = start; p <= iLastPosition; ++p) {
    const auto pos = static_cast<std::int16_t>(p);
    ItemDataType* v = &xtData.cellAt(iRepeatIndex, pos);
    const std::int16_t defIndex = v->iItemIndex();
    NewItemType& def = items.itemAt(defIndex);
    // 5. The tests that end the line.
    if (v->iInpRecNum() == 710 && p == start + 6) break;
    if (v->iInpRecNum() != iRecordNumber) break;
    if (def.iItemSpecialEdit == 710 && pos > last700) break;
    if (vran && iRecordNumber == 110 && p == start + 1) break;
    if (def.iItemSpecialEdit != 1 && def.iItemSpecialEdit != 5 && p > start + 3 &&
        (def.iInpOffset == 5 || v->iItemNumber() == 1))
      break;
    // 6.
    if (def.iItemSpecialEdit == 1 || def.iItemSpecialEdit == 5) {
      if (linePtr != &rewritten) {
        rewritten = sLine;
        linePtr = &rewritten;
      }
      const std::int16_t before = iRepeatIndex;
      readerOutSeams().sb_CorrectProgramSpecificItem(def, rewritten, iRepeatIndex, *v, ds);
      if (iRepeatIndex != before) {
        // A repeat index the deck names is bounded like every deck index.
        if (iRepeatIndex < 0 ||
            (iRepeatIndex > 0 && (!xtData.hasGrid() || iRepeatIndex > xtData.gridWidth()))) {
          refuseLine("index outside the table", sLine);
          return;
        }
        v = &xtData.cellAt(iRepeatIndex, pos);
      }
    }
    const std::string& line = *linePtr;
    if (c.iItemsPlaced < INT16_MAX) ++c.iItemsPlaced;
    if (def.iInpOffset < 1) continue;
    if (iRecordNumber == 0 && vran && v->iItemNumber() == 1) continue;

    const std::string field = deckField(line, def.iInpOffset, def.iInpSize);
    std::string t = trimBlanks(field);
    const std::uint8_t kind = labelKind(defIndex, def, furn, c);
    // A numeric field is held as the engine reads it: a keyword as its
    // number, a number the engine reads in another form than the library's
    // texts in a form both read alike (an enumeration keeps a text among its
    // choices). `number` is the held text's deckNumber.
    double number = 0;
    bool numberKnown = false;
    if (iRecordNumber != 0 &&
        (def.iDataType == 0 || def.iDataType == 1 ||
         (def.iDataType == 3 && !(kind & kLabelUnits) && !isStoredValue(def, t, ds)))) {
      t = heldNumberText(t, iRecordNumber, line, c, number);
      numberKnown = true;
    }
    switch (def.iDataType) {
      case 0: {  // yes/no
        const double n = numberKnown ? number : deckNumber(t);
        // Only the start line's item 9 is the basic-mode switch.
        const bool basicItem = iRecordNumber == 0 && v->iItemNumber() == 9;
        if (t == "Y" || n == 1.0) {
          v->iIntVal(1);
          if (basicItem) ds.BasicMode = true;
        } else if (t == "N" || n == 2.0) {
          v->iIntVal(0);
        } else if (n != 0.0) {
          v->iIntVal(fieldInteger(n, iRecordNumber, line));
        } else {
          if (basicItem) ds.BasicMode = false;
          v->iIntVal(def.iIntDef == 2 ? std::int16_t{0} : def.iIntDef);
        }
        break;
      }
      case 1:
        v->iIntVal(fieldInteger(numberKnown ? number : deckNumber(t), iRecordNumber, line));
        v->sStrVal(t);
        break;
      case 2: {
        std::string_view f = field;
        std::string shifted;
        if (def.iItemSpecialEdit == 710 && p >= start + 3) {
          shifted = deckField(line, def.iInpOffset + 3 * def.iInpSize, def.iInpSize);
          f = shifted;
        }
        double n = 0;
        std::string text(trimmedBlanks(f));
        if (iRecordNumber != 0)
          text = heldNumberText(text, iRecordNumber, line, c, n);
        else
          n = deckNumber(text);
        v->fFloatVal(clampedSingle(n));
        ds.sb_LocaliseDecimalPoint(text);
        v->sStrVal(text);
        if (joins146 && iRecordNumber == 146 && n > 0 &&
            (v->iItemNumber() == 4 || v->iItemNumber() == 5)) {
          const bool four = v->iItemNumber() == 4;
          const std::int16_t target = four ? 3 : 6;
          if (target <= iLastPosition) {
            ItemDataType& joined = xtData.cellAt(iRepeatIndex, target);
            const std::string text2 =
                std::string(joined.sStrValTrimmed()) + std::string(v->sStrValTrimmed());
            joined.sStrVal(text2);
            std::int16_t item = four ? 2 : 4;
            joined.iIntVal(fn_iGetEnumerationValue(102, item, text2, ds));
          }
        }
        break;
      }
      case 3: {
        if (kind & kLabelMode) {
          placeCalculationMode(pos, line, ds);
          break;
        }
        std::string s = t;
        if (kind & kLabelUnits) {
          std::int16_t units;
          if (s == "1" || s == "S" || s.empty()) {
            s = "S";
            units = 1;
          } else if (s == "2" || s == "B") {
            s = "B";
            units = 2;
          } else if (s == "3" || s == "M") {
            s = "M";
            units = 3;
          } else {
            units = fieldInteger(deckNumber(s), iRecordNumber, line);
          }
          v->sStrVal(s);
          v->iIntVal(units);
          c.giUnits = units;
          const std::int16_t block = static_cast<std::int16_t>(iBlockRecord / 100);
          const std::int16_t old = ds.UnitsCurrentBlocks(iRepeatIndex, block);
          if (units != old)
            sb_ConvertItemTableUnits(iLastPosition, items, xtData, iRepeatIndex, old, units, ds);
          ds.UnitsCurrentBlocks(iRepeatIndex, block, units);
          if (iRecordNumber == 201)
            ds.ThermoUnitsSet = fn_iUnitsSetCode(static_cast<std::int16_t>(units - 1));
        } else {
          v->sStrVal(s);
          if ((kind & kLabelThermosyphon) && iRecordNumber == 102 &&
              (numberKnown ? number : deckNumber(s)) > 0 && ds.CalculationMode() == 2) {
            ds.CalculationMode(3);
            ds.gxtStartData()->Item(0, 2)->iIntVal(static_cast<std::int16_t>(2));
            ItemDataType m;
            m.iIntVal(2);
            std::int16_t inputType = 0;
            ds.sb_PutInputValue(0, 5, 0, 0, m, inputType, idsUser, true, false, false);
            ds.sb_BuildFormTabInfo();
          }
          if (keld && v->iItemIndex() == 5) {
            if (s == "U" || s == "I") {
              s = "0";
              ds.KELDSimulationOption = 0;
            } else {
              ds.KELDSimulationOption = fieldInteger(
                  (numberKnown ? number : deckNumber(s)) + 1, iRecordNumber, line);
              s = integerText(ds.KELDSimulationOption);
            }
            v->sStrVal(s);
          }
        }
        std::int16_t item = v->iItemNumber();
        EnumerationFound found;
        const std::string lookedUp(v->sStrValTrimmed());
        v->iIntVal(enumerationValue(iRecordNumber, item, v->sStrVal(), ds, &found));
        // The look-up in the value's own definition has found the text's
        // entry (or none) already.
        const bool same = found.definition == defIndex && v->sStrValTrimmed() == lookedUp;
        takeUnknownCode(*v, def, sLine, ds,
                        same ? std::optional<std::int16_t>(found.entry) : std::nullopt);
        break;
      }
      case 4:
        v->sStrVal(field);
        break;
      case 5:
      case 6: {
        if (gird && iRecordNumber == 101 && (v->iItemNumber() == 3 || v->iItemNumber() == 4)) {
          girdMaterial(line, xtData, iRepeatIndex, pos, *v, def, material, hostIndex, ds);
          break;
        }
        std::string s = t;
        v->sStrVal(s);
        std::int16_t index = v->iItemIndex();
        ds.RaiseFindSpecialEnumerationIndex(index, s, hostIndex);
        if (hostIndex >= 0) v->iIntVal(hostIndex);
        break;
      }
      default:
        break;
    }
    // A value the deck gives is the user's, also where it equals its default
    // (the value's setters mark nothing when nothing changes), so that a deck
    // written from the data set gives it again. The START line and the block
    // key lines are written whole whatever was given.
    if (iRecordNumber != 0 && iRecordNumber % 100 != 1 && !t.empty() && t != "*")
      v->Source(idsUser);
  }
}

}  // namespace keld::datamodel
