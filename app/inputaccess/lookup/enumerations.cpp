#include "app/inputaccess/lookup/enumerations.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

// The first definition of (record, item) in gxtItems that applies (its iMode
// 0, the mode ignored, or its mask meeting the current mode's); none when no
// definition qualifies.
std::optional<std::int16_t> applyingItem(std::int16_t record, std::int16_t item, bool ignoreMode) {
  auto items = fn_objItems();
  const std::int16_t last = fn_iItemsMax();
  for (std::int16_t i = 0; i <= last; ++i) {
    const datamodel::NewItemType& d = *items->Item(i);
    if (d.iInpRecNum != record || d.iItemNumber != item) continue;
    if (d.iMode == 0 || ignoreMode) return i;
    if (d.iCalculationMode == 0 ||
        (d.iCalculationMode & programLookupContext().currentModeMask()) != 0)
      return i;
  }
  return std::nullopt;
}

bool readsAsNumber(const std::string& text) {
  std::string s = text;
  for (std::size_t at = gsThousandSep.empty() ? std::string::npos : s.find(gsThousandSep);
       at != std::string::npos; at = s.find(gsThousandSep, at))
    s.erase(at, gsThousandSep.size());
  if (gsDecimalSep != ".")
    for (std::size_t at = s.find(gsDecimalSep); at != std::string::npos;
         at = s.find(gsDecimalSep, at + 1))
      s.replace(at, gsDecimalSep.size(), ".");
  return datamodel::isNumericText(s);
}

// A numeric text as the integer text of its leading number, rounded with
// halves to even; a number outside 16 bits leaves the text as it is.
std::string asWholeNumberText(const std::string& text) {
  if (!readsAsNumber(text)) return text;
  double v = std::nearbyint(datamodel::readLeadingNumber(text));
  if (!(v >= -32768 && v <= 32767)) return text;
  return datamodel::integerText(static_cast<long long>(v));
}

std::string lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isStreamRecord(std::int16_t r) { return r >= 301 && r <= 310; }
bool isComponentRecord(std::int16_t r) { return r >= 400 && r <= 409; }

// The definition of a property item, after the record lookup (which tells the
// user when it finds none).
const datamodel::ItemType* propertyItem(PropertyGroup& g, std::int16_t count, std::int16_t record,
                                        std::int16_t item) {
  std::int16_t r = fn_iFindCombinedRecord(*g.records, *g.items, count, record);
  if (r < 0) return nullptr;
  std::int16_t p = datamodel::add16(g.records->Item(r)->iItemIndex, item);
  if (p < 0 || p >= g.items->Count()) return nullptr;
  return g.items->Item(p).get();
}

const datamodel::EnumType* propertyChoice(PropertyGroup& g, long k) {
  if (k < 0 || k >= g.enums->Count()) return nullptr;
  return g.enums->Item(static_cast<std::int16_t>(k)).get();
}

}  // namespace

std::int16_t fn_sNormaliseFieldValue(std::int16_t iRecordNumber, std::int16_t iItem,
                                     const std::string& sText) {
  const std::string& program = gsProgramName;
  const bool ignoreMode = program.rfind("VR", 0) == 0 || program == "PLEX" || program == "FURN";
  std::int16_t record = iRecordNumber;
  if (program == "FURN" && record >= 810 && record <= 859) record = 810;
  if (record < 300 || (record >= 501 && record <= 899)) {
    std::optional<std::int16_t> d = applyingItem(record, iItem, ignoreMode);
    if (!d) return 0;
    const datamodel::NewItemType& def = *fn_objItems()->Item(*d);
    const std::string wanted = trimBlanks(asWholeNumberText(trimBlanks(sText)));
    for (std::int16_t j = 0; j < def.iEnumCount; ++j) {
      auto e = fn_objEnums()->Item(datamodel::add16(def.iEnumIndex, j));
      if (asWholeNumberText(trimBlanks(e->sStoredVal)) == wanted) return j;
    }
    return def.iIntDef;
  }
  const bool stream = isStreamRecord(record), component = isComponentRecord(record);
  if (!stream && !component) return 0;
  if (!gbNeedPPP) return 0;
  PropertyGroup& g = stream ? gxtProperty : gxtComp;
  const datamodel::ItemType* d =
      propertyItem(g, stream ? giPropertyRecordCount : giCompRecordCount, record, iItem);
  if (!d) return 0;
  const std::string wanted = component ? lower(trimBlanks(sText)) : trimBlanks(sText);
  for (std::int16_t j = 0; j < d->iEnumCount; ++j) {
    const datamodel::EnumType* e = propertyChoice(g, d->iEnumIndex + long{j});
    std::string shown = e ? trimBlanks(e->sDisplayVal) : "";
    if ((component ? lower(shown) : shown) == wanted) return j;
  }
  return 0;
}

void FillComboFromList(ComboTarget& cboTarget, std::int16_t iRecordNumber, std::int16_t iItem,
                       const std::string& sCurrentValue, std::int16_t iUseDisplayText) {
  const std::string current = trimBlanks(sCurrentValue);
  if (iRecordNumber < 300 || (iRecordNumber >= 501 && iRecordNumber <= 799)) {
    std::optional<std::int16_t> d = applyingItem(iRecordNumber, iItem, false);
    if (!d) return;
    const datamodel::NewItemType& def = *fn_objItems()->Item(*d);
    for (std::int16_t j = 0; j < def.iEnumCount; ++j) {
      auto e = fn_objEnums()->Item(datamodel::add16(def.iEnumIndex, j));
      std::string t = trimBlanks(e->sStoredVal);
      std::string s = iUseDisplayText == 0 ? t : trimBlanks(e->sDisplayVal);
      cboTarget.AddItem(s);
      if (t == current || s == current) {
        giComboListIndex = j;
        cboTarget.ListIndex(j);
      }
    }
    return;
  }
  const bool stream = isStreamRecord(iRecordNumber), component = isComponentRecord(iRecordNumber);
  if ((!stream && !component) || !gbNeedPPP) return;
  PropertyGroup& g = stream ? gxtProperty : gxtComp;
  const datamodel::ItemType* d =
      propertyItem(g, stream ? giPropertyRecordCount : giCompRecordCount, iRecordNumber, iItem);
  if (!d) return;
  for (std::int16_t j = 0; j < d->iEnumCount; ++j) {
    const datamodel::EnumType* e = propertyChoice(g, d->iEnumIndex + long{j});
    cboTarget.AddItem(e ? trimBlanks(e->sDisplayVal) : "");
    if ((e ? trimBlanks(e->sStoredVal) : "") == current) {
      giComboListIndex = j;
      cboTarget.ListIndex(j);
    }
  }
}

}  // namespace keld::app
