/*
 * Reads fixed-column lines of the property deck into the stream and component tables. Both readers
 * look up the record, walk its items, cut out each item's columns and convert them by data type.
 * Only items of type 3 go on to the special cases and the final item check; the other types are
 * finished once converted. The component data source, component code and phase flag live outside
 * the functions, so what one field leaves there affects fields read later, also in later calls.
 */
#include "app/streaminput/property_cards.h"

#include <cmath>

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/item_check.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/streaminput/header_panel.h"
#include "app/streaminput/stream_level_units.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

// Holds streams 0 to 14, one fewer than the units table accepts, hence the separate bound in the
// stream reader.
std::array<std::int16_t, 15> giStreamDataSource{};
// Written by both readers, so it reflects the phase field read last, whether of a stream or of a
// component.
bool gbPhaseNotGiven = false;
std::int16_t m_iCompDataSource = 0;
std::string m_sCompCode;

// The component source and code outlive a call, so without this reset they would steer the reading
// of the next deck's fields.
void resetPropertyCardState() {
  giStreamDataSource.fill(0);
  gbPhaseNotGiven = false;
  m_iCompDataSource = 0;
  m_sCompCode.clear();
}

namespace {

using datamodel::add16;
using datamodel::ErrorKind;
using datamodel::ItemDataType;
using datamodel::mul16;
using datamodel::trimBlanks;

// The deck's number of a text: blanks skipped, the leading number, 0 for none.
double numberOf(const std::string& text) {
  // Blanks inside the field are dropped as well, so "1 234" reads as 1234.
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  return datamodel::readLeadingNumber(packed);
}

// A number as a 16-bit integer, halves to the even neighbour.
std::int16_t roundedInteger(double value) {
  const double r = std::nearbyint(value);
  // Written as a negated range so that a NaN, which fails both comparisons, raises the overflow
  // too.
  if (!(r >= -32768.0 && r <= 32767.0)) datamodel::raise(ErrorKind::Overflow, "Overflow");
  return static_cast<std::int16_t>(r);
}

// The field of an item: F unchanged (shorter or empty where the line ends).
std::string fieldText(const std::string& line, const datamodel::ItemType& item) {
  // Offsets count from 1. An item at offset 11 with size 5 on a line of 13 characters gives the
  // last 3; a start beyond the line returns early because substr would throw.
  if (item.iInpOffset < 1 || item.iInpSize < 1) return "";
  const auto start = static_cast<std::size_t>(item.iInpOffset - 1);
  if (start >= line.size()) return "";
  return line.substr(start, static_cast<std::size_t>(item.iInpSize));
}

std::string absoluteText(double value) {
  return datamodel::trimBlanks(datamodel::generalText(static_cast<float>(std::fabs(value))));
}

// The meaning of index and step depends on the record: stream and pressure level for 301, table
// row and component for 401.
void putFlag(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
             std::int16_t flag) {
  ItemDataType value;
  value.iIntVal(flag);
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, step, value, type);
}

}  // namespace

void sb_ReadPPStreamRecords(std::int16_t recordNumber, std::string& line, std::int16_t stream,
                            StreamUnitSets& unitSets) {
  auto& records = *gxtProperty.records;
  auto& items = *gxtProperty.items;
  const std::int16_t r = fn_iFindCombinedRecord(records, items, giPropertyRecordCount, recordNumber);
  if (r < 0) return;
  const datamodel::RecordType record = *records.Item(r);
  // Levels lie one after another in a stream's row: with 200 items a level, level 3 starts at 400.
  const std::int16_t levelBase = mul16(giPressureLevel - 1, giPropertyItemCount);
  for (std::int16_t p = 0; p < record.iItemCount; ++p) {
    const std::int16_t k = add16(record.iItemIndex, p);
    const datamodel::ItemType& item = *items.Item(k);
    // A combined record also lists items that stand on lines of other record numbers; reading
    // those from this line would overwrite them with unrelated columns.
    if (item.iInpRecNum != recordNumber) continue;
    // Right-aligns the ten characters from column 55 before the field is cut, so "12.5" becomes
    // six blanks and 12.5. The line is the caller's own, so the change stays visible there, and
    // text after column 64 is dropped.
    if (k == 20) {
      const std::string s = trimBlanks(line.size() > 54 ? line.substr(54, 10) : std::string());
      line = line.substr(0, std::min<std::size_t>(54, line.size())) +
             std::string(s.size() < 10 ? 10 - s.size() : 0, ' ') + s;
    }
    const std::string f = fieldText(line, item);
    const std::string t = trimBlanks(f);
    const double n = numberOf(t);
    ItemDataType& value = *gxtProperty.data->Item(stream, add16(levelBase, k));
    switch (item.iDataType) {
      case 0:
        // "1" or "Y" is yes; "2", "N" or "0" is no. A blank or unreadable field takes the item's
        // default, where 2 stands for no, and any other number is stored rounded.
        if (n == 1 || t == "Y") value.iIntVal(1);
        else if (n == 2 || t == "N" || t == "0") value.iIntVal(0);
        else if (n == 0) value.iIntVal(item.iIntDef == 2 ? std::int16_t{0} : item.iIntDef);
        else value.iIntVal(roundedInteger(n));
        continue;
      case 1:
        value.iIntVal(roundedInteger(n));
        value.sStrVal(t);
        continue;
      case 2:
        value.fFloatVal(static_cast<float>(n));
        value.sStrVal(t);
        continue;
      case 3:
        value.sStrVal(t);
        break;
      case 4:
        // Kept untrimmed, so leading blanks of the field survive.
        value.sStrVal(f);
        continue;
      default:
        continue;
    }
    // Enumerations.
    if (trimBlanks(item.sLabel) == "Units") {
      // The numbers of the stream's lines are in the set the engine reads
      // from the field ("1", "S" and every field it does not know: SI). The
      // kelvin sets 4 and 6 are the fourth and fifth entries of a databank
      // that offers them; without them the entry is SI or Metric, and the
      // deck reader converts the level's numbers into it when the deck is
      // read (the set recorded here is the one the numbers are in).
      giDataUnitSet = fn_iStreamUnitsFieldSet(trimBlanks(value.sStrVal()));
      const int position = positionOfUnitSet(giDataUnitSet);
      // A list of three entries has no position 3 for set 4, so the entry becomes "S" with 0; a
      // set further on becomes "M" with 2. giDataUnitSet itself is not changed by this.
      if (position < item.iEnumCount) {
        static const char* const kCodes[] = {"S", "B", "M", "4", "6"};
        value.sStrVal(kCodes[position]), value.iIntVal(static_cast<std::int16_t>(position));
      } else {
        value.sStrVal(giDataUnitSet == 4 ? "S" : "M"), value.iIntVal(giDataUnitSet == 4 ? 0 : 2);
      }
      if (giPressureLevel < 1 || giPressureLevel > 10 || stream < 0 || stream > 15)
        datamodel::raise(ErrorKind::OutOfRange, "units table");
      unitSets[static_cast<std::size_t>(giPressureLevel - 1)][static_cast<std::size_t>(stream)] =
          giDataUnitSet;
    }
    // The sign of this number is a flag of its own: "-5" is stored as "5" with flag 1 in record
    // 301 item 19. The flag is written as 0 for other numbers, so an earlier 1 does not linger.
    if (recordNumber == 302 && p == 3) {
      const double source = numberOf(value.sStrVal());
      if (source < 0) value.sStrVal(absoluteText(source));
      putFlag(301, 19, stream, giPressureLevel, source < 0 ? 1 : 0);
    }
    // Comes after the sign is removed, so a source cleaned above is recorded without it.
    if (recordNumber == 302 && trimBlanks(item.sLabel) == "Data Source") {
      if (stream < 0 || stream > 14) datamodel::raise(ErrorKind::OutOfRange, "stream data source");
      giStreamDataSource[static_cast<std::size_t>(stream)] = roundedInteger(numberOf(value.sStrVal()));
    }
    if (recordNumber == 302 && p == 6) {
      const std::string phase = trimBlanks(value.sStrVal());
      gbPhaseNotGiven = phase.empty();
      if (!gbPhaseNotGiven) {
        ItemDataType put;
        // An asterisk passes on the integer the item already holds; otherwise the number is cut
        // down, so "2.7" gives 2. An empty phase writes nothing and leaves record 301 item 6 as it
        // was.
        put.iIntVal(phase == "*" ? value.iIntVal() : roundedInteger(std::floor(numberOf(phase))));
        std::int16_t type = 0;
        sb_PutInputValue(301, 6, stream, giPressureLevel, put, type);
      }
    }
    // Last, so that the check sees the value as adjusted above.
    ItemErrorCheck(value, record, *gxtProperty.enums, items, p, stream, 0);
  }
}

void sb_ReadPPTableRecords(std::int16_t recordNumber, const std::string& line, std::int16_t row,
                           std::int16_t component) {
  auto& records = *gxtComp.records;
  auto& items = *gxtComp.items;
  const std::int16_t r = fn_iFindCombinedRecord(records, items, giCompRecordCount, recordNumber);
  if (r < 0) return;
  if (component < 1 || component > 20 || row < 0 || row > 15)
    datamodel::raise(ErrorKind::OutOfRange, "component table");
  const datamodel::RecordType record = *records.Item(r);
  // A row holds the components one after another: with 50 items each, component 3 starts at 100.
  const std::int16_t componentBase = mul16(component - 1, giCompItemCount);
  for (std::int16_t p = 0; p < record.iItemCount; ++p) {
    const std::int16_t k = add16(record.iItemIndex, p);
    const datamodel::ItemType& item = *items.Item(k);
    if (item.iInpRecNum != recordNumber) continue;
    const std::string f = fieldText(line, item);
    const std::string t = trimBlanks(f);
    const double n = numberOf(t);
    ItemDataType& value = *gxtComp.data->Item(row, add16(componentBase, k));
    switch (item.iDataType) {
      case 0:
        // Differs from the stream reader for "0": here it is handled like a blank field, giving 0
        // for a default of 2 and 1 for any other default.
        if (n == 1 || t == "Y") value.iIntVal(1);
        else if (n == 2 || t == "N") value.iIntVal(0);
        else if (n == 0) value.iIntVal(item.iIntDef == 2 ? 0 : 1);
        else value.iIntVal(roundedInteger(n));
        continue;
      case 1:
        value.iIntVal(roundedInteger(n));
        value.sStrVal(t);
        continue;
      case 2:
        value.fFloatVal(static_cast<float>(n));
        value.sStrVal(t);
        continue;
      case 3:
        value.sStrVal(t);
        break;
      case 4:
        value.sStrVal(f);
        // Remembered for the lookup further down, which needs the code when the field of item 6 is
        // empty.
        if (p == 3) m_sCompCode = trimBlanks(value.sStrVal());
        continue;
      default:
        continue;
    }
    // Items are walked in ascending order, so the source set here already governs items 6 and 7 of
    // the same line. "-3" is stored as "3" with flag 1, and the source becomes 3.
    if (recordNumber == 402 && p == 5) {
      const double source = numberOf(value.sStrVal());
      if (source < 0) value.sStrVal(absoluteText(source));
      putFlag(401, 18, row, component, source < 0 ? 1 : 0);
      m_iCompDataSource = roundedInteger(std::fabs(source));
    }
    if (recordNumber == 402 && p == 4) gbPhaseNotGiven = trimBlanks(value.sStrVal()).empty();
    // With source 7 these two items bypass the item check: item 6 keeps its number as an integer,
    // item 7 only its text.
    if (m_iCompDataSource == 7 && (p == 6 || p == 7)) {
      if (p == 6) value.iIntVal(roundedInteger(n));
      continue;
    }
    if (m_iCompDataSource == 3 && p == 6) {
      // A nonzero number is taken as it stands; blank or 0 is replaced by what the lookup gives
      // for the component code.
      value.iIntVal(n != 0 ? roundedInteger(n)
                           : fn_sNormaliseFieldValue(402, 7, m_sCompCode));
      continue;
    }
    ItemErrorCheck(value, record, *gxtComp.enums, items, p, row, component);
  }
}

}  // namespace keld::app
