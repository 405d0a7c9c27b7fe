#include "app/inputaccess/inputmgr.h"

#include <string>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::add16;
using datamodel::ItemDataType;
using datamodel::ItemDataTypes;
using datamodel::mul16;

enum class Route { None, Start, Option, Geom, Process, Stream, Component, D500, D600, D700, D800 };

Route routeOf(std::int16_t r) {
  if (r == 0) return Route::Start;
  if (r < 100) return Route::Option;
  if (r <= 199) return Route::Geom;
  if (r <= 299) return Route::Process;
  if (r >= 301 && r <= 310) return Route::Stream;
  if (r >= 311 && r <= 399) return Route::None;
  if (r >= 400 && r <= 409) return Route::Component;
  if (r <= 599) return Route::D500;  // 300 and 410 to 599
  if (r <= 699) return Route::D600;
  if (r <= 799) return Route::D700;
  if (r <= 899) return Route::D800;
  return Route::None;
}

ItemDataTypes* blockOf(Route route) {
  switch (route) {
  case Route::Start: return fn_objStartData().get();
  case Route::Option: return fn_objOptionData().get();
  case Route::Geom: return fn_objGeomData().get();
  case Route::Process: return fn_objProcessData().get();
  case Route::D500: return fn_obj500Data().get();
  case Route::D600: return fn_obj600Data().get();
  case Route::D700: return fn_obj700Data().get();
  case Route::D800: return fn_obj800Data().get();
  default: return nullptr;
  }
}

[[noreturn]] void outside(const std::string& what, long value, long low, long high) {
  datamodel::raise(datamodel::ErrorKind::OutOfRange, what + " " + std::to_string(value) +
                                                         " outside " + std::to_string(low) +
                                                         " to " + std::to_string(high));
}

void bound(const std::string& what, long value, long low, long high) {
  if (value < low || value > high) outside(what, value, low, high);
}

bool notGiven(const std::string& text) {
  std::string t = datamodel::trimBlanks(text);
  return t.empty() || t == "*";
}

// Stores the put value `c` into `s` as an item of data type 0 (yes/no), 1
// (integer), 2 (real) or 4 (text) stores it; false for any other type, whose
// rules are the caller's.
bool putPlainValue(ItemDataType& s, const ItemDataType& c, std::int16_t type) {
  switch (type) {
  case 0: s.iIntVal(c.iIntVal()); return true;
  case 1:
    if (notGiven(c.sStrVal()))
      s.iIntVal(0), s.sStrVal(datamodel::trimBlanks(c.sStrVal()));
    else
      s.iIntVal(c.iIntVal()), s.sStrVal(datamodel::integerText(c.iIntVal()));
    return true;
  case 2:
    if (notGiven(c.sStrVal()))
      s.fFloatVal(0), s.sStrVal(datamodel::trimBlanks(c.sStrVal()));
    else
      s.fFloatVal(c.fFloatVal()), s.sStrVal(putRealText(c.fFloatVal()));
    return true;
  case 4: s.sStrVal(c.sStrVal()); return true;
  default: return false;
  }
}

// The entry of the item's list that an enumeration number names; none for a
// number outside the list (a deck's code the data set keeps as read) or
// outside the table.
std::shared_ptr<datamodel::NewEnumType> entryOf(const datamodel::NewItemType& d,
                                                std::int16_t value) {
  if (value < 0 || (d.iEnumCount > 0 && value >= d.iEnumCount)) return nullptr;
  const long index = long{d.iEnumIndex} + value;
  auto enums = fn_objEnums();
  if (index >= enums->Count()) return nullptr;
  return enums->Item(static_cast<std::int16_t>(index));
}

// One of the property groups with the numbers of its addressing.
struct PropertyTables {
  PropertyGroup& group;
  std::int16_t recordCount, itemCount;
  bool component;
};

PropertyTables propertyTables(Route route) {
  if (route == Route::Stream)
    return {gxtProperty, giPropertyRecordCount, giPropertyItemCount, false};
  return {gxtComp, giCompRecordCount, giCompItemCount, true};
}

// The stored property value of the address, after the record lookup; null
// when the lookup found no record (it has told the user).
struct PropertyCell {
  std::int16_t p = -1;
  datamodel::ItemDataTypePtr value;
};

PropertyCell propertyCell(const PropertyTables& t, std::int16_t iRecordNumber, std::int16_t iItem,
                          std::int16_t iIndexNumber, std::int16_t iStepIndex) {
  bound("stream", iIndexNumber, 0, 15);
  if (t.component)
    bound("component", iStepIndex, 1, 20);
  else
    bound("pressure level", iStepIndex, 1, 10);
  std::int16_t r =
      fn_iFindCombinedRecord(*t.group.records, *t.group.items, t.recordCount, iRecordNumber);
  if (r < 0) return {};
  std::int16_t p = add16(t.group.records->Item(r)->iItemIndex, iItem);
  bound("item position", p, 0, static_cast<long>(t.group.items->Count()) - 1);
  std::int16_t position = add16(mul16(iStepIndex - 1, t.itemCount), p);
  return {p, t.group.data->Item(iIndexNumber, position)};
}

// The stored text of entry k of a property group's enumerations; an entry
// the table does not have gives an empty text.
std::string propertyChoiceText(datamodel::EnumTypes& enums, long k) {
  if (k < 0 || k >= enums.Count()) return "";
  return enums.Item(static_cast<std::int16_t>(k))->sStoredVal;
}

std::string signedText(std::int16_t n) { return datamodel::signedNumberText(n); }

void getProperty(Route route, std::int16_t iRecordNumber, std::int16_t iItem,
                 std::int16_t iIndexNumber, std::int16_t iStepIndex, ItemDataType& value,
                 std::int16_t& iInputType) {
  if (!gbNeedPPP) return;
  PropertyTables t = propertyTables(route);
  PropertyCell c = propertyCell(t, iRecordNumber, iItem, iIndexNumber, iStepIndex);
  if (!c.value) return;
  const datamodel::ItemType& d = *t.group.items->Item(c.p);
  iInputType = d.iDataType;
  giInputSize = d.iInpSize;
  glHelpIndex = d.iHelpIndex;
  const ItemDataType& v = *c.value;
  switch (d.iDataType) {
  case 0: value.iIntVal(v.iIntVal()); break;
  case 1: value.iIntVal(v.iIntVal()), value.sStrVal(v.sStrVal()); break;
  case 2: value.fFloatVal(v.fFloatVal()), value.sStrVal(v.sStrVal()); break;
  case 4: value.sStrVal(v.sStrVal()); break;
  case 3:
    if ((!t.component && c.p == 4) || (t.component && v.iIntVal() > 40)) {
      value.iIntVal(v.iIntVal());
      if (!t.component) value.sStrVal(v.sStrVal());
      break;
    }
    value.sStrVal(propertyChoiceText(*t.group.enums, d.iEnumIndex + long{v.iIntVal()}));
    value.iIntVal(v.iIntVal());
    break;
  default: break;
  }
}

void putProperty(Route route, std::int16_t iRecordNumber, std::int16_t iItem,
                 std::int16_t iIndexNumber, std::int16_t iStepIndex, const ItemDataType& c,
                 std::int16_t& iInputType) {
  PropertyTables t = propertyTables(route);
  PropertyCell cell = propertyCell(t, iRecordNumber, iItem, iIndexNumber, iStepIndex);
  if (!cell.value) return;
  const datamodel::ItemType& d = *t.group.items->Item(cell.p);
  iInputType = d.iDataType;
  ItemDataType& s = *cell.value;
  if (putPlainValue(s, c, d.iDataType) || d.iDataType != 3) return;
  {
    if (datamodel::trimBlanks(d.sLabel) == "User Databank Code") {
      s.iIntVal(c.iIntVal()), s.sStrVal(c.sStrVal());
    } else if (t.component && c.iIntVal() > 40) {
      s.iIntVal(c.iIntVal());
    } else {
      s.iIntVal(c.iIntVal());
      s.sStrVal(propertyChoiceText(*t.group.enums, d.iEnumIndex + long{c.iIntVal()}));
    }
  }
}

}  // namespace

std::string putRealText(float x) {
  std::string text =
      (x > 0.001f && x < 1.0f) ? datamodel::upTo7DecimalsText(x) : datamodel::generalText(x);
  if (gsDecimalSep != ".") {
    std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, gsDecimalSep);
  }
  return text;
}

std::int16_t fn_iLoadRecord(ItemDataTypes& xtDataSrc, std::int16_t, std::int16_t iRecordNumber,
                            std::int16_t iItem, std::int16_t iIndexNumber, std::int16_t iStepIndex,
                            ItemDataType& xtInputValue, std::int16_t& iInputType) {
  datamodel::DBDataSet& context = gobjDataSet().syncContext();
  std::int16_t i = xtDataSrc.RecordIndex(iRecordNumber, iItem, &context);
  std::int16_t d = 0, n = -1;
  std::shared_ptr<datamodel::NewItemType> e;
  if (i >= 0) {
    d = xtDataSrc.Item(0, i)->iItemIndex();
    e = fn_objItems()->Item(d);
    n = add16(i, mul16(6, iStepIndex));
    bound("value position", n, 0, xtDataSrc.Count() - 1L);
    iInputType = e->iDataType;
    glHelpIndex = e->iHelpIndex;
    giInputSize = e->iInpSize;
    giPositionInTable = e->iUnits;
  }
  giItemIndex = d;
  xtInputValue.iItemIndex(d);
  if (n == -1) {
    platform::messageBox("Record " + signedText(iRecordNumber) + "," + signedText(iItem) + kCrLf +
                             "sb_getInputValue record not found, should not happen check code",
                         "In sb_getInputValue", platform::kMbOk);
    return n;
  }
  const ItemDataType& v = *xtDataSrc.Item(iIndexNumber, n);
  switch (e->iDataType) {
  case 0: xtInputValue.iIntVal(v.iIntVal()); break;
  case 1: xtInputValue.iIntVal(v.iIntVal()), xtInputValue.sStrVal(v.sStrVal()); break;
  case 2: xtInputValue.fFloatVal(v.fFloatVal()), xtInputValue.sStrVal(v.sStrVal()); break;
  case 4: xtInputValue.sStrVal(v.sStrVal()); break;
  case 3: {
    // A number that names no entry of the item's list (a deck's code, kept
    // as read) is its own stored and displayed text.
    auto entry = entryOf(*e, v.iIntVal());
    const std::string number = datamodel::integerText(v.iIntVal());
    xtInputValue.sStrVal(entry ? datamodel::trimBlanks(entry->sStoredVal) : number);
    xtInputValue.iIntVal(v.iIntVal());
    if ((iRecordNumber >= 100 && iRecordNumber <= 199) ||
        (iRecordNumber >= 800 && iRecordNumber <= 899))
      gsEnumDisplayValue = entry ? datamodel::trimBlanks(entry->sDisplayVal) : number;
    break;
  }
  default: break;
  }
  return n;
}

void sb_getInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                      std::int16_t iStepIndex, ItemDataType& xtInputValue,
                      std::int16_t& iInputType) {
  xtInputValue.iIntVal(0);
  xtInputValue.fFloatVal(0);
  xtInputValue.sStrVal("");
  Route route = routeOf(iRecordNumber);
  if (route == Route::None) return;
  if (route == Route::Stream || route == Route::Component)
    return getProperty(route, iRecordNumber, iItem, iIndexNumber, iStepIndex, xtInputValue,
                       iInputType);
  if (route == Route::D700) bound("fin", iIndexNumber, 0, 20);
  ItemDataTypes& block = *blockOf(route);
  fn_iLoadRecord(block, static_cast<std::int16_t>(block.Count() - 1), iRecordNumber, iItem,
                 iIndexNumber, iStepIndex, xtInputValue, iInputType);
}

void sb_PutInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                      std::int16_t iStepIndex, const ItemDataType& xtInputValue,
                      std::int16_t& iInputType) {
  Route route = routeOf(iRecordNumber);
  if (route == Route::None) return;
  if (route == Route::Stream || route == Route::Component)
    return putProperty(route, iRecordNumber, iItem, iIndexNumber, iStepIndex, xtInputValue,
                       iInputType);
  ItemDataTypes& block = *blockOf(route);
  std::int16_t i = block.RecordIndex(iRecordNumber, iItem, &gobjDataSet().syncContext());
  if (i == -1) {
    platform::messageBox("sb_PutInputValue record not found, should not happen check code" +
                             signedText(iRecordNumber) + "." + signedText(iItem),
                         "In sb_getInputValue", platform::kMbOk);
    return;
  }
  std::int16_t n = route == Route::Start ? i : add16(i, mul16(6, iStepIndex));
  bound("value position", n, 0, block.Count() - 1L);
  if (route == Route::D700) {
    bound("fin", iIndexNumber, 0, 20);
    auto& lines = giFin710Lines[static_cast<std::size_t>(iIndexNumber)];
    if (iRecordNumber == 710 && lines == -1) lines = 1;
  }
  ItemDataType& s = *block.Item(iIndexNumber, n);
  const datamodel::NewItemType& e = *fn_objItems()->Item(s.iItemIndex());
  const ItemDataType& c = xtInputValue;
  if (putPlainValue(s, c, e.iDataType) || e.iDataType != 3) return;
  s.iIntVal(c.iIntVal());
  auto entry = entryOf(e, c.iIntVal());
  s.sStrVal(entry ? entry->sStoredVal : datamodel::integerText(c.iIntVal()));
}

std::int16_t fn_iSortedRecordList(std::int16_t iCount, datamodel::ItemTypes& xtItems,
                                  std::vector<std::int16_t>& iList) {
  iList.assign(1, xtItems.Item(0)->iInpRecNum);
  for (std::int16_t i = 1; i < iCount; ++i) {
    std::int16_t r = xtItems.Item(i)->iInpRecNum;
    if (r == xtItems.Item(static_cast<std::int16_t>(i - 1))->iInpRecNum || r == -1) continue;
    bool held = false;
    for (std::int16_t known : iList)
      held = held || known == r;
    if (!held) iList.push_back(r);
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t k = 1; k < iList.size(); ++k)
      if (iList[k - 1] > iList[k]) std::swap(iList[k - 1], iList[k]), swapped = true;
  }
  return static_cast<std::int16_t>(iList.size() - 1);
}

}  // namespace keld::app
