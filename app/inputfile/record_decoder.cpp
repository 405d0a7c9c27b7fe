#include "app/inputfile/record_decoder.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/special_code.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::app {
namespace {

using datamodel::deckField;
using datamodel::deckNumber;
using datamodel::ErrorKind;
using datamodel::ItemDataType;
using datamodel::NewItemType;
using datamodel::trimBlanks;

// The decoder's state, shared by every call.
struct DecoderState {
  std::int16_t previousRecord = -1;
  std::int16_t consumed = 0;  // items walked by the earlier lines of the record
};
DecoderState gState;

std::string lineContext(std::int16_t record, const std::string& line) {
  return "record " + std::to_string(record) + " line \"" + line + "\"";
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The records whose lettered lines are not placed by their letter: the
// letter of 108, 603 and 604 is a repetition, and 110, 111, 112 and 710 are
// written without letters.
bool placedByLetter(std::int16_t record) {
  switch (record) {
  case 0:
  case 108:
  case 603:
  case 604:
  case 110:
  case 111:
  case 112:
  case 710: return false;
  default: return true;
  }
}

// True when the text is one of the item's stored enumeration values.
bool isStoredValue(const NewItemType& def, const std::string& text) {
  auto enums = fn_objEnums();
  for (std::int32_t e = 0; e < def.iEnumCount; ++e) {
    const std::int32_t at = def.iEnumIndex + e;
    if (at < 0 || at >= enums->Count()) break;
    if (trimBlanks(enums->Item(static_cast<std::int16_t>(at))->sStoredVal) == text) return true;
  }
  return false;
}

class Decoder {
 public:
  Decoder(std::int16_t record, const std::string& line, std::int16_t maxIndex,
          datamodel::ItemDataTypes& block, std::int16_t step, std::int16_t baseRecord)
      : record_(record), line_(line), max_(maxIndex), block_(block), step_(step), base_(baseRecord),
        items_(*fn_objItems()) {}

  void run();

 private:
  // The item's definition; a value item of the block is addressed by its
  // template (step 0), which carries the record and definition of every step.
  const NewItemType& definition(std::int16_t p) {
    return *items_.Item(block_.Item(0, p)->iItemIndex());
  }
  std::int16_t recordAt(std::int16_t p) { return block_.Item(0, p)->iInpRecNum(); }
  bool applies(const NewItemType& d) const {
    return d.iCalculationMode == 0 || (d.iCalculationMode & mask_) != 0;
  }
  // The value of the step at p; a cell created empty takes its template first.
  datamodel::ItemDataTypePtr value(std::int16_t p) {
    datamodel::ItemDataTypePtr v = block_.Item(step_, p);
    if (step_ != 0) {
      datamodel::ItemDataTypePtr t = block_.Item(0, p);
      if (v->iInpRecNum() != t->iInpRecNum()) v->CopyItem(*t);
    }
    return v;
  }
  std::int16_t toInteger(double number) const {
    return datamodel::round16(number, lineContext(record_, line_));
  }
  // A keyword where the engine reads a number reads as that number, as the
  // engine reads it (an enumeration keeps a text among its choices).
  std::string engineText(const NewItemType& d, const std::string& t) const {
    if (record_ == 0) return t;
    const bool numeric = d.iDataType == 0 || d.iDataType == 1;
    const bool choice = d.iDataType == 3 && trimBlanks(d.sLabel) != "Units" && !isStoredValue(d, t);
    if (!numeric && !choice) return t;
    if (auto k = datamodel::engineKeyword(t, record_)) return datamodel::integerText(*k);
    return t;
  }
  std::int16_t startPosition(std::int16_t first);
  void decode(std::int16_t p, std::int16_t start);
  void decodeFlag(ItemDataType& v, const NewItemType& d, const std::string& field);
  void decodeReal(ItemDataType& v, const NewItemType& d, std::int16_t p, std::int16_t start);
  void decodeKeyword(ItemDataType& v, const NewItemType& d, std::int16_t p,
                     const std::string& field);
  void calculationMode(std::int16_t p, const std::string& field);
  void units(ItemDataType& v);
  std::int16_t modePosition();

  std::int16_t record_;
  const std::string& line_;
  std::int16_t max_;
  datamodel::ItemDataTypes& block_;
  std::int16_t step_, base_;
  datamodel::NewItemTypes& items_;
  std::int16_t mask_ = 0;
};

void Decoder::run() {
  if (giCalcMode < 1 || giCalcMode > 8)
    datamodel::raise(ErrorKind::OutOfRange, "calculation mode " + std::to_string(giCalcMode));
  mask_ = giCalcModeMasks[static_cast<std::size_t>(giCalcMode - 1)];

  // The first position of the record in the current mode.
  std::int16_t first = -1;
  for (std::int16_t p = 0; p <= max_; ++p)
    if (recordAt(p) == record_ && applies(definition(p))) {
      first = p;
      break;
    }
  if (first < 0) return;
  const std::int16_t start = startPosition(first);
  if (start < 0) return;

  for (std::int32_t q = start; q <= max_; ++q) {
    const auto p = static_cast<std::int16_t>(q);
    if (recordAt(p) != record_) break;
    if (record_ == 710 && q == start + 6) break;  // six values a line
    const NewItemType& d = definition(p);
    const bool hook = d.iItemSpecialEdit == 1 || d.iItemSpecialEdit == 5;
    if (d.iItemSpecialEdit == 710 && p > fn_i700DataMax()) break;
    // An item that opens a new card line of the record ends the line.
    if (!hook && q - start > 3 && (block_.Item(0, p)->iItemNumber() == 1 || d.iInpOffset == 5))
      break;
    if (hook) fn_vSpecialReadHook(0, 0, step_, 0);
    // Held at the 16-bit limit: a larger count places as this one (past the
    // record's items); the reader refuses such runs first.
    if (gState.consumed < INT16_MAX) ++gState.consumed;
    if (d.iInpOffset <= 0) continue;
    decode(p, start);
  }
}

// Where the line starts, or -1 when it names a line the record does not have.
std::int16_t Decoder::startPosition(std::int16_t first) {
  const int letter = placedByLetter(record_) ? deckLineLetter(line_) : 0;
  if (letter > 0) {
    // The n-th letter starts the record's (n + 1)-th card line: the n-th item
    // after the first, in this mode, whose field opens a line.
    int opened = 0;
    for (std::int32_t q = first + 1; q <= max_; ++q) {
      const auto p = static_cast<std::int16_t>(q);
      if (recordAt(p) != record_) break;
      const NewItemType& d = definition(p);
      if (!applies(d) || d.iInpOffset != 5) continue;
      if (++opened == letter) {
        gState.consumed = static_cast<std::int16_t>(p - first);
        return p;
      }
    }
    return -1;
  }
  const std::int32_t start = static_cast<std::int32_t>(first) + gState.consumed;
  if (start > max_) return definition(first).iItemSpecialEdit == 710 ? -1 : first;
  // A further line of a record whose items are all filled starts again.
  if (recordAt(static_cast<std::int16_t>(start)) != recordAt(first)) return first;
  return static_cast<std::int16_t>(start);
}

void Decoder::decode(std::int16_t p, std::int16_t start) {
  const NewItemType& d = definition(p);
  datamodel::ItemDataTypePtr v = value(p);
  const std::string field = deckField(line_, d.iInpOffset, d.iInpSize);
  switch (d.iDataType) {
  case 0: decodeFlag(*v, d, field); break;
  case 1: {
    const std::string t = engineText(d, trimBlanks(field));
    v->iIntVal(toInteger(deckNumber(t)));
    v->sStrVal(t);
    break;
  }
  case 2: decodeReal(*v, d, p, start); break;
  case 3: decodeKeyword(*v, d, p, field); break;
  case 4: v->sStrVal(field); break;
  default: break;
  }
  // A value the deck gives is the user's, also where it equals its default
  // (the value's setters mark nothing when nothing changes), so that the
  // writer writes it again; a blank or "*" field stays not given. The START
  // line and the block key lines are written whole whatever was given.
  const std::string given = trimBlanks(field);
  if (record_ != 0 && record_ % 100 != 1 && !given.empty() && given != "*")
    v->Source(datamodel::idsUser);
}

void Decoder::decodeFlag(ItemDataType& v, const NewItemType& d, const std::string& field) {
  const std::string t = engineText(d, trimBlanks(field));
  const double n = deckNumber(t);
  // Only the START line's item 9 is the basic-mode switch.
  const bool basicItem = record_ == 0 && d.iItemNumber == 9;
  if (n == 1.0 || t == "Y") {
    if (basicItem) giBasicMode = 1;
    v.iIntVal(1);
  } else if (n == 2.0 || t == "N") {
    v.iIntVal(0);
  } else if (n == 0.0) {
    if (basicItem) giBasicMode = 0;
    v.iIntVal(d.iIntDef == 2 ? std::int16_t{0} : d.iIntDef);
  } else {
    v.iIntVal(toInteger(n));
  }
}

void Decoder::decodeReal(ItemDataType& v, const NewItemType& d, std::int16_t p,
                         std::int16_t start) {
  // The fourth to sixth values of a paired line stand three fields on.
  const int column =
      d.iItemSpecialEdit == 710 && p - start >= 3 ? d.iInpOffset + 3 * d.iInpSize : d.iInpOffset;
  const std::string t = trimBlanks(deckField(line_, column, d.iInpSize));
  const double n = deckNumber(t);
  if (!std::isfinite(n) || std::fabs(n) > FLT_MAX)
    datamodel::raise(ErrorKind::Overflow, "Overflow: " + lineContext(record_, line_));
  v.fFloatVal(static_cast<float>(n));
  std::string text = t;
  sb_ToLocalDecimal(text);
  v.sStrVal(text);
}

void Decoder::decodeKeyword(ItemDataType& v, const NewItemType& d, std::int16_t p,
                            const std::string& field) {
  const std::string label = lower(d.sLabel);
  if (label.find("mode") != std::string::npos) {
    calculationMode(p, trimBlanks(field));
    return;
  }
  std::string s = engineText(d, trimBlanks(field));
  v.sStrVal(s);
  if (trimBlanks(d.sLabel) == "Units") {
    units(v);
  } else if (record_ == 102 && label.find("thermosyphon") != std::string::npos &&
             deckNumber(s) > 0 && giCalcMode == 2) {
    giCalcMode = 3;
    fn_objStartData()->Item(0, modePosition())->iIntVal(2);
    MainForm().ModeCaption(gsCalcModeNames[2]);
    ItemDataType mode;
    mode.iIntVal(2);
    std::int16_t type = 0;
    sb_PutInputValue(0, 5, 0, 0, mode, type);
    rebuildTabbedForms();
  }
  if (v.iItemIndex() == 5) {  // the simulation option
    const std::string option = trimBlanks(v.sStrVal());
    if (option == "U" || option == "I") {
      v.sStrVal("0");
      giSimulationOption = 0;
    } else {
      giSimulationOption = toInteger(deckNumber(option) + 1);
      v.sStrVal(datamodel::integerText(giSimulationOption));
    }
  }
  v.iIntVal(fn_sNormaliseFieldValue(record_, v.iItemNumber(), v.sStrVal()));
}

// The calculation mode from the mode item's own field; only a field that
// holds no mode code falls back to the search of the whole line.
void Decoder::calculationMode(std::int16_t p, const std::string& field) {
  const std::int16_t modes = giNumCalcModes < 8 ? giNumCalcModes : std::int16_t{8};
  auto find = [&](const std::string& text) -> std::int16_t {
    for (std::int16_t k = 1; k <= modes; ++k) {
      const std::string code = gsCalcModeCodes[static_cast<std::size_t>(k - 1)].substr(0, 4);
      if (!code.empty() && text.find(code) != std::string::npos) return k;
    }
    return 0;
  };
  std::int16_t mode = find(field);
  if (mode == 0) mode = find(line_);
  if (mode == 0) {
    ShowMessage(7, 0);
  } else {
    giCalcMode = mode;
    MainForm().ModeCaption(gsCalcModeNames[static_cast<std::size_t>(mode - 1)]);
  }
  fn_objStartData()->Item(0, p)->iIntVal(static_cast<std::int16_t>(giCalcMode - 1));
  rebuildTabbedForms();
}

void Decoder::units(ItemDataType& v) {
  const std::string u = trimBlanks(v.sStrVal());
  // A field the engine does not know ("b", a word) reads as SI, as the engine reads it.
  std::int16_t set = 1;
  if (u == "2" || u == "B") set = 2;
  if (u == "3" || u == "M") set = 3;
  v.sStrVal(set == 1 ? "S" : set == 2 ? "B" : "M");
  v.iIntVal(set);
  giDataUnitSet = set;
  const std::int16_t block = static_cast<std::int16_t>(base_ / 100);
  if (step_ < 0 || step_ > 70 || block < 0 || block > 8)
    datamodel::raise(ErrorKind::OutOfRange,
                     "units of block " + std::to_string(block) + " step " + std::to_string(step_));
  std::int16_t& held =
      giUnitsCurrentBlocks[static_cast<std::size_t>(step_)][static_cast<std::size_t>(block)];
  if (giDataUnitSet != held) {
    sb_ConvertBlockUnits(max_, items_, block_, step_, held, giDataUnitSet);
    held = giDataUnitSet;
  }
  if (record_ == 201) MainForm().SysUnitSystemUnitSet(fn_iUnitSetFromIndex(giDataUnitSet - 1));
}

// The start block's position of the calculation mode (record 0, item 5).
std::int16_t Decoder::modePosition() {
  auto start = fn_objStartData();
  for (std::int32_t p = 0; p < start->Count(); ++p) {
    const auto v = start->Item(0, static_cast<std::int16_t>(p));
    if (v->iInpRecNum() == 0 && v->iItemNumber() == 5) return static_cast<std::int16_t>(p);
  }
  datamodel::raise(ErrorKind::OutOfRange, "no calculation mode in the start block");
}

}  // namespace

std::int16_t deckLineLetter(const std::string& line) {
  if (line.size() < 4) return 0;
  const char c = line[3];
  return static_cast<std::int16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0);
}

void sb_DecodeRecordLine(std::int16_t iRecNum, const std::string& sLine, std::int16_t iMaxIndex,
                         datamodel::ItemDataTypes& xtBlock, std::int16_t iStep,
                         std::int16_t iBaseRec) {
  if (iRecNum != gState.previousRecord || iRecNum == 0) gState.consumed = 0;
  // The previous record number is set however the call ends.
  struct Previous {
    std::int16_t record;
    ~Previous() { gState.previousRecord = record; }
  } previous{iRecNum};
  Decoder(iRecNum, sLine, iMaxIndex, xtBlock, iStep, iBaseRec).run();
}

void resetRecordDecoder() { gState = DecoderState{}; }

}  // namespace keld::app
