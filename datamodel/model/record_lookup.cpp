/*
 * Finds record definitions by line number and turns the text of an enumeration input into its
 * integer, and back again. Old-style records are found by a linear scan filtered by calculation
 * mode; a line that the scan does not accept ends in a message box and -1. enumerationValue picks
 * the tables by record number: property and component records go through that scan, new-style
 * records through the item table's position index. Tables and current mode come from the data set
 * or the arguments, and nothing is kept here between calls.
 */
#include "datamodel/model/record_lookup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/schema.h"
#include "datamodel/reader/reader_context.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// A record mask of 0 means the record is used in every mode; otherwise one shared bit is enough.
// With recordModes 6 (bits 2 and 4), a mode mask of 2 is accepted and a mask of 8 is not.
bool usedInMode(std::int16_t recordModes, std::int16_t modeMask) {
  return recordModes == 0 || (recordModes & modeMask) != 0;
}

// The box of a line whose record the check refuses; -1 for the caller.
std::int16_t refuseLine(std::int16_t iTarget, bool seen, DBDataSet& ds) {
  const std::string& name = ds.ProgramName();
  // Drops the first two characters of the name and keeps at most four: "ABCDEF" gives "CDEF". The
  // length test matters because substr throws when its start lies beyond the end of the string.
  const std::string program = name.size() > 2 ? name.substr(2, 4) : std::string();
  const std::string text = program + " Input Line " + integerText(iTarget) +
                           (seen ? " not required for this mode." : " is illegal.") + "\r\n" +
                           "The line is removed." + "\r\n";
  // The answer is stored for others to read; it does not change the result, which is -1 for OK and
  // Cancel alike.
  ds.readerContext().iLastMessageAnswer = static_cast<std::int16_t>(
      platform::messageBox(text, seen ? "Informative Message 1" : "Informative Message 2",
                           platform::kMbOkCancel | platform::kMbIconInformation));
  return -1;
}

// The number of a text rounded to a 16-bit integer, halves to the even one.
std::int16_t rounded16(double value) {
  // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(value) < 32768.5))
    raise(ErrorKind::Overflow, "enumeration value: number does not fit a 16-bit integer");
  // nearbyint rounds halves to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
  // test above lets 32767.6 through although it rounds to 32768, so the narrowing is left to to16.
  return to16(static_cast<long long>(std::nearbyint(value)), "enumeration value");
}

// A text as the enumeration look-up compares it: a numeric text as its
// rounded number, any other text trimmed. Two texts compare equal when both
// are numbers that round alike or both are the same other text (the decimal
// text of a rounded number is itself numeric, so the kinds never meet).
struct Normalised {
  bool numeric = false;
  std::int16_t number = 0;
  // A view into the caller's string, set for non-numeric texts only; that string must outlive this
  // object.
  std::string_view text;

  explicit Normalised(std::string_view raw) {
    const std::string_view t = trimmedBlanks(raw);
    // Up to four digits (the common code): their number, which fits.
    if (!t.empty() && t.size() <= 4) {
      // "0012" gives 12, so leading zeros do not matter. "1.5" stops at the point and "-3" at the
      // sign; both then take the general route below.
      std::int16_t n = 0;
      std::size_t k = 0;
      while (k < t.size() && t[k] >= '0' && t[k] <= '9') n = static_cast<std::int16_t>(n * 10 + (t[k++] - '0'));
      if (k == t.size()) {
        numeric = true;
        number = n;
        return;
      }
    }
    double value = 0;
    if (numericValue(t, value)) {
      numeric = true;
      number = rounded16(value);
    } else {
      text = t;
    }
  }
  bool operator==(const Normalised& o) const {
    return numeric == o.numeric && (numeric ? number == o.number : text == o.text);
  }
};

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares display values, not stored ones, and returns the position within the item's own
// entries. A result of 0 means either the first entry or no match, and the caller cannot tell
// which.
std::int16_t oldStyleEnumerationValue(RecordTypes& records, ItemTypes& items, EnumTypes& enums,
                                      std::int16_t recordNumber, std::int16_t item,
                                      const std::string& value, bool ignoreCase, DBDataSet& ds) {
  std::int16_t r =
      fn_iFindCombinedRecordInList(records, items, to16(records.Count()), recordNumber, ds);
  // A refused record gives 0 at once (its box has told the user).
  if (r < 0) return 0;
  auto record = records.Item(r);
  // An item number outside the record's items names no item of this record.
  if (item < 0 || item >= record->iItemCount) return 0;
  // item counts from 0 within the record, so the record's iItemIndex is added to reach the shared
  // item table.
  auto definition = items.Item(add16(record->iItemIndex, item));
  std::string wanted = trimBlanks(value);
  if (ignoreCase) wanted = lowerCase(wanted);
  for (std::int16_t j = 0; j < definition->iEnumCount; ++j) {
    std::string shown = trimBlanks(enums.Item(add16(definition->iEnumIndex, j))->sDisplayVal);
    if (ignoreCase) shown = lowerCase(shown);
    if (shown == wanted) return j;
  }
  return 0;
}

std::int16_t newStyleEnumerationValue(std::int16_t recordNumber, std::int16_t item,
                                      const std::string& value, bool programFlag, DBDataSet& ds,
                                      EnumerationFound* found) {
  if (!ds.hasItemDefinitions()) return 0;
  NewItemTypes& items = *ds.gxtItems();
  const std::int16_t mask = ds.CalculationModes(ds.CalculationMode());
  // The first definition of the record's item in the current mode (the
  // first of the table when none is).
  std::int16_t p = 0;
  if (const std::vector<std::int16_t>* cell = items.Positions(recordNumber, item))
    for (const std::int16_t k : *cell) {
      const NewItemType& d = items.itemAt(k);
      // A zero in either mode field makes the definition valid in every mode. programFlag waives
      // the mode test, so such programs get the first definition in table order.
      if (d.iCalculationMode == 0 || d.iMode == 0 || programFlag ||
          (d.iCalculationMode & mask) != 0) {
        p = k;
        break;
      }
    }
  const NewItemType& definition = items.itemAt(p);
  const std::int16_t entry = enumerationEntryOf(definition, value, *ds.gxtEnums());
  // Filled before the default is applied: a caller sees entry -1 here even though the function
  // returns the definition's iIntDef.
  if (found != nullptr) *found = {p, entry};
  return entry >= 0 ? entry : definition.iIntDef;
}

}  // namespace

std::int16_t fn_iFindRecordInList(RecordTypes& xtRecords, std::int16_t iRecCount,
                                  std::int16_t iTarget, DBDataSet& objDataSet) {
  const std::int16_t mask = objDataSet.CalculationModes(objDataSet.CalculationMode());
  bool seen = false;
  for (std::int16_t i = 0; i < iRecCount; ++i) {
    auto r = xtRecords.Item(i);
    // Several records may carry the same number for different modes, so the scan goes on after a
    // mode mismatch and seen only selects the message.
    if (r->iRecNum != iTarget) continue;
    seen = true;
    if (usedInMode(r->iCalcMode, mask)) return i;
  }
  return refuseLine(iTarget, seen, objDataSet);
}

std::int16_t fn_iFindCombinedRecordInList(RecordTypes& xtRecords, ItemTypes& xtItems,
                                          std::int16_t iRecCount, std::int16_t iTarget,
                                          DBDataSet& objDataSet) {
  const std::int16_t mask = objDataSet.CalculationModes(objDataSet.CalculationMode());
  bool seen = false;
  for (std::int16_t i = 0; i < iRecCount; ++i) {
    auto r = xtRecords.Item(i);
    if (r->iRecNum == iTarget) {
      seen = true;
      if (usedInMode(r->iCalcMode, mask)) return i;
    } else if (r->iRecNum != r->iRecEnd) {
      // A combined record is accepted as soon as one of its items stands on the wanted line. This
      // branch leaves seen alone, so it has no influence on the message.
      for (std::int16_t j = 0; j < r->iItemCount; ++j)
        if (xtItems.Item(add16(r->iItemIndex, j))->iInpRecNum == iTarget) return i;
    }
  }
  return refuseLine(iTarget, seen, objDataSet);
}

std::int16_t fn_iGetEnumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                                     const std::string& sEnumValue, DBDataSet& objDataSet) {
  return enumerationValue(iRecordNumber, iItemIndex, sEnumValue, objDataSet, nullptr);
}

std::int16_t enumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                              const std::string& sEnumValue, DBDataSet& objDataSet,
                              EnumerationFound* found) {
  // Reset first, so that the early returns and the old-style routes leave both positions at -1.
  if (found != nullptr) *found = {};
  const std::string& program = objDataSet.ProgramName();
  // rfind with start 0 can match at the beginning only, which makes it a prefix test.
  const bool programFlag = program.rfind("VR", 0) == 0 || program == "FURN" || program == "PLEX";
  std::int16_t record = iRecordNumber;
  // For FURN, records 810 to 859 share the definitions of 810: a look-up for 835 searches 810.
  if (program == "FURN" && record >= 810 && record <= 859) record = 810;

  if (record >= 301 && record <= 310) {
    if (!objDataSet.NeedPPP()) return 0;
    return oldStyleEnumerationValue(*objDataSet.gxtPropertyRecords(),
                                    *objDataSet.gxtPropertyItems(), *objDataSet.gxtPropertyEnums(),
                                    record, iItemIndex, sEnumValue, false, objDataSet);
  }
  if (record >= 400 && record <= 409) {
    if (!objDataSet.NeedPPP()) return 0;
    return oldStyleEnumerationValue(*objDataSet.gxtCompRecords(), *objDataSet.gxtCompItems(),
                                    *objDataSet.gxtCompEnums(), record, iItemIndex, sEnumValue,
                                    true, objDataSet);
  }
  if (record < 300 || (record >= 501 && record <= 899))
    return newStyleEnumerationValue(record, iItemIndex, sEnumValue, programFlag, objDataSet,
                                    found);
  return 0;  // 300, 311 to 399, 410 to 500, 900 and above
}

std::int16_t enumerationEntryOf(const NewItemType& d, const std::string& text,
                                const NewEnumTypes& enums) {
  // The wanted text is normalised once, each entry as it is reached. A number too large for 16
  // bits raises Overflow, on either side, instead of counting as a mismatch.
  const Normalised wanted(text);
  for (std::int16_t j = 0; j < d.iEnumCount; ++j)
    if (Normalised(enums.entryAt(add16(d.iEnumIndex, j)).sStoredVal) == wanted) return j;
  return -1;
}

namespace {

// Enums is deduced as const NewEnumTypes for the new style, whose Item is const, and as plain
// EnumTypes for the old style, whose Item may fill an empty slot.
template <class Def, class Enums>
std::string storedOrNumber(const Def& d, std::int16_t value, Enums& enums) {
  // With iEnumIndex 40 and iEnumCount 3, value 2 reads entry 42, while 3 or -1 comes back as its
  // own digits.
  if (value < 0 || value >= d.iEnumCount) return integerText(value);
  return enums.Item(add16(d.iEnumIndex, value))->sStoredVal;
}

}  // namespace

std::string enumerationText(const NewItemType& d, std::int16_t value, const NewEnumTypes& enums) {
  return storedOrNumber(d, value, enums);
}

std::string enumerationText(const ItemType& d, std::int16_t value, EnumTypes& enums) {
  return storedOrNumber(d, value, enums);
}

}  // namespace keld::datamodel
