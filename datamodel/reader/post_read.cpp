// Post-read settings: the stream and component counts of the START record,
// the program's own settings and the material enumerations.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/materials.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

void putCount(DBDataSet& ds, std::int16_t item, std::int16_t n, bool withText) {
  ItemDataType v;
  v.iIntVal(n);
  if (withText) v.sStrVal(signedNumberText(n));
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(0, item, 0, 1, v, inputType, idsUser, true, false, false);
  // The value transfer writes integers without the sign position; the count
  // texts keep theirs (a blank before a positive count).
  if (withText) {
    ItemStdDataTypes& start = *ds.gxtStartData();
    const std::int16_t p = start.RecordIndex(0, item);
    if (p >= 0) {
      // A text that differs only in blanks is no change to a value: clear it first.
      start.Item(0, p)->sStrVal("");
      start.Item(0, p)->sStrVal(signedNumberText(n));
    }
  }
}

// True when the item's last entries are already the material list.
bool holdsMaterials(DBDataSet& ds, const NewItemType& def, const ListOfMaterials& list) {
  const std::int32_t n = list.Count();
  if (def.iEnumCount < n) return false;
  const std::int32_t from = def.iEnumIndex + def.iEnumCount - n;
  NewEnumTypes& enums = *ds.gxtEnums();
  if (from < 0 || from + n > enums.Count()) return false;
  for (std::int32_t i = 1; i <= n; ++i) {
    const NewEnumType& e = enums.entryAt(static_cast<std::int16_t>(from + i - 1));
    // The code's decimal text (integerText), without a copy.
    char code[8];
    const auto end =
        std::to_chars(code, code + sizeof code, list.GetMaterialCode(static_cast<std::int16_t>(i)));
    if (e.sStoredVal != std::string_view(code, static_cast<std::size_t>(end.ptr - code)) ||
        e.sDisplayVal != list.materialName(static_cast<std::int16_t>(i)))
      return false;
  }
  return true;
}

}  // namespace

std::int16_t fn_iInsertEnumerationEntries(DBDataSet& ds, std::int16_t iRecNum,
                                          std::int16_t iItemNum, std::int16_t iCount,
                                          std::optional<std::int16_t> vAfter = std::nullopt);

std::int16_t fn_iInsertEnumerationEntries(DBDataSet& ds, std::int16_t iRecNum,
                                          std::int16_t iItemNum, std::int16_t iCount,
                                          std::optional<std::int16_t> vAfter) {
  NewItemTypes& items = *ds.gxtItems();
  std::int16_t a;
  if (vAfter) {
    a = *vAfter;
  } else {
    std::int32_t p = 0;
    for (; p < items.Count(); ++p)
      if (items.Item(static_cast<std::int16_t>(p))->RecordIs(iRecNum, iItemNum)) break;
    // A pair the schema lacks inserts nothing (it would misplace the entries
    // of the item whose first entry is at position 0).
    if (p == items.Count())
      raise(ErrorKind::InvalidArgument, "no item " + std::to_string(iRecNum) + "." +
                                            std::to_string(iItemNum) + " for material entries");
    auto def = items.Item(static_cast<std::int16_t>(p));
    a = add16(add16(def->iEnumCount, def->iEnumIndex), -1);
    def->iEnumCount = add16(def->iEnumCount, iCount);
    for (std::int32_t q = p + 1; q < items.Count(); ++q) {
      auto later = items.Item(static_cast<std::int16_t>(q));
      if (later->iEnumCount > 0) later->iEnumIndex = add16(later->iEnumIndex, iCount);
    }
  }
  for (std::int16_t i = 0; i < iCount; ++i)
    ds.gxtEnums()->AddAfter(std::make_shared<NewEnumType>(), a);
  return a;
}

void sb_FillMaterialEnumerations(DBDataSet& ds) {
  ListOfMaterials list;
  list.AddMaterials();
  const std::int16_t n = to16(list.Count(), "material count");
  struct Pair {
    std::int16_t record, item;
  };
  static const Pair qort[] = {{141, 2}, {142, 1}, {142, 2}, {142, 3}, {142, 4}, {142, 5}};
  static const Pair furn[] = {{185, 1}};
  static const Pair keld[] = {{141, 1}, {141, 4}, {142, 1}, {142, 4}, {143, 1}, {143, 4}};
  const Pair* pairs = nullptr;
  std::size_t count = 0;
  if (ds.ProgramName() == "QORT") pairs = qort, count = 6;
  else if (ds.ProgramName() == "FURN") pairs = furn, count = 1;
  else if (ds.ProgramName() == "KELD") pairs = keld, count = 6;
  NewItemTypes& items = *ds.gxtItems();
  for (std::size_t k = 0; k < count; ++k) {
    const std::int16_t at = items.IndexOf(pairs[k].record, pairs[k].item);
    // Once per data set: an item that already ends with the list keeps it.
    if (at >= 0 && holdsMaterials(ds, *items.Item(at), list)) continue;
    const std::int16_t a = fn_iInsertEnumerationEntries(ds, pairs[k].record, pairs[k].item, n);
    for (std::int16_t i = 1; i <= n; ++i) {
      auto e = ds.gxtEnums()->Item(add16(a, i));
      e->sStoredVal = integerText(list.GetMaterialCode(i));
      e->sDisplayVal = list.GetMaterialName(i);
      e->iPictureIndex = 0;
    }
  }
}

void sb_ResetLowFinCodes(DBDataSet& ds) { ds.NumberOfLowFinCodes = 0; }

void sb_SetProgramSpecificDefaults(DBDataSet& ds) {
  ds.OutputXSide = true;
  const std::string& p = ds.ProgramName();
  if (p == "QORT") {
    putCount(ds, 8, ds.NumberOfFins, false);
    sb_ResetLowFinCodes(ds);
    sb_FillMaterialEnumerations(ds);
  } else if (p == "FURN" || p == "KELD") {
    sb_FillMaterialEnumerations(ds);
  } else if (p == "GIRD") {
    sb_ResetLowFinCodes(ds);
  } else if (p == "VRAN") {
    putCount(ds, 8, ds.NumberOfFins, false);
  }
}

void sb_ReadReqValues(DBDataSet& ds) {
  try {
    if (ds.NumberOfStreams() != 0) putCount(ds, 6, ds.NumberOfStreams(), true);
    putCount(ds, 7, ds.NumberOfDefinedComponents, true);
    sb_SetProgramSpecificDefaults(ds);
  } catch (const std::exception& e) {
    platform::messageBox(e.what(), "sb_ReadReqValues", platform::kMbOk);
    // The read did not finish normally.
    ds.ErrorReadingInputFile = true;
  }
}

}  // namespace keld::datamodel
