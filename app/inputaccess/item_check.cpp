#include "app/inputaccess/item_check.h"

#include <cctype>
#include <cmath>
#include <fstream>

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/language.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

constexpr float kUnsetMarker = 1e30f;

bool notGiven(const std::string& text) {
  std::string t = trimBlanks(text);
  return t.empty() || t == "*";
}

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string realText(float v) { return trimBlanks(generalNumberText(v)); }
std::string intText(long long v) { return datamodel::integerText(v); }

std::int16_t quantityOf(const datamodel::ItemType& d) {
  if (d.sUnits.empty())
    datamodel::raise(datamodel::ErrorKind::InvalidArgument,
                     "the real item \"" + trimBlanks(d.sLabel) + "\" has no units letter");
  return static_cast<std::int16_t>(static_cast<unsigned char>(d.sUnits[0]) - 'A' + 1);
}

std::int16_t rounded16(double v) {
  return datamodel::to16(static_cast<long long>(std::nearbyint(v)), "a whole number");
}

void warn(const std::string& text, const ItemCheckContext& c) {
  int reply = platform::messageBox(text, "Warning", platform::kMbOk | platform::kMbIconExclamation);
  c.storeReply(static_cast<std::int16_t>(reply));
}

void checkReal(datamodel::ItemDataType& value, const datamodel::RecordType& record,
               const datamodel::ItemType& d, std::int16_t stream, const std::string& head,
               const ItemCheckContext& c) {
  std::int16_t q = quantityOf(d);
  if (record.iRecNum == 322) {
    datamodel::ItemDataType t;
    c.getValue(301, 15, stream, c.pressureLevel, t);
    q = t.fFloatVal() != 0 ? 8 : 9;
  }
  auto limit = [&](float internal) {
    float shown = internal;
    c.convert(1, c.dataUnitSet, q, internal, shown);
    return shown;
  };
  const float emin = limit(d.fMinExpVal), emax = limit(d.fMaxExpVal);
  const float pmin = limit(d.fMinPerVal), pmax = limit(d.fMaxPerVal);
  const float v = value.fFloatVal();
  const std::string range = " Must be between " + realText(pmin) + " and " + realText(pmax);
  if (pmin <= v && v <= pmax) {
    if (emin <= v && v <= emax) return;
    warn(head + "Input value " + realText(v) + " out of Expected range." + kCrLf + range, c);
    return;
  }
  c.markInputChanged();
  std::string text =
      head + "Input Value " + realText(v) + " out of Permitted range." + kCrLf + range + kCrLf;
  if (upper(trimBlanks(d.sStrDef)) == "BLANK") {
    warn(text + "Input value set to blank.", c);
    value.sStrVal("");
    return;
  }
  float reset = d.fFloatDef;
  c.convert(1, c.dataUnitSet, quantityOf(d), d.fFloatDef, reset);
  value.fFloatVal(reset);
  warn(text + "Input value set to " + realText(reset) + ".", c);
  value.sStrVal(generalNumberText(reset));
}

void checkInteger(datamodel::ItemDataType& value, const datamodel::ItemType& d,
                  const std::string& head, const ItemCheckContext& c) {
  const double v = value.iIntVal();
  const std::string range =
      " Must be between " + realText(d.fMinPerVal) + " and " + realText(d.fMaxPerVal);
  if (d.fMinPerVal <= v && v <= d.fMaxPerVal) {
    if (d.fMinExpVal <= v && v <= d.fMaxExpVal) return;
    warn(head + "Input value " + intText(value.iIntVal()) + " out of Expected range." + kCrLf +
             range,
         c);
    return;
  }
  std::string text = head + "Input value " + intText(value.iIntVal()) + " out of Permitted range." +
                     kCrLf + range + kCrLf;
  value.iIntVal(d.iIntDef);
  value.sStrVal(datamodel::signedNumberText(d.iIntDef));
  warn(text + "Input value set to " + intText(d.iIntDef) + ".", c);
}

void checkYesNo(datamodel::ItemDataType& value, const datamodel::ItemType& d,
                const std::string& head, const ItemCheckContext& c) {
  const std::int16_t v = value.iIntVal();
  if (v == 0 || v == 1) return;
  std::string text = head + "Input value of " + intText(v) + " must be 1 for yes or 2 for no." +
                     kCrLf + "Input value set to the default of " + intText(d.iIntDef) + ".";
  value.iIntVal(1);
  if (d.iIntDef == 2) value.iIntVal(0);
  warn(text, c);
}

void checkEnumeration(datamodel::ItemDataType& value, const datamodel::RecordType& record,
                      datamodel::EnumTypes& enums, const datamodel::ItemType& d,
                      std::int16_t stream, std::int16_t component, const std::string& head,
                      const ItemCheckContext& c) {
  auto entry = [&](long k) { return enums.Item(datamodel::to16(d.iEnumIndex + k, "entry")); };
  bool found = false;
  bool userDatabank = false;
  if (trimBlanks(d.sLabel) == "User Databank Code") {
    datamodel::ItemDataType t;
    if (record.iRecNum == 301)
      c.getValue(301, 3, stream, c.pressureLevel, t);
    else if (record.iRecNum == 401)
      c.getValue(401, 5, stream, component, t);
    if (datamodel::readLeadingNumber(t.sStrVal()) != 2) {
      value.iIntVal(rounded16(datamodel::readLeadingNumber(value.sStrVal())));
      return;
    }
    userDatabank = true;
  }
  // The text as the choices are stored: the part before a point, cut to its
  // first character when the stored values are of another length.
  std::string s = trimBlanks(value.sStrVal());
  if (std::size_t point = s.find('.'); point != std::string::npos) {
    s = s.substr(0, point);
    if (datamodel::readLeadingNumber(s) != 0 && s.size() != trimBlanks(entry(0)->sStoredVal).size())
      s = s.substr(0, 1);
  }
  if (!userDatabank) {
    for (std::int16_t k = 0; k < d.iEnumCount && !found; ++k) {
      std::string stored = trimBlanks(entry(k)->sStoredVal);
      if (s != stored) continue;
      value.sStrVal(stored);
      value.iIntVal(k);
      found = true;
    }
    if (!found && d.iErrorCode != 0) {
      double n = datamodel::readLeadingNumber(value.sStrVal());
      if (d.fMinExpVal <= n && n <= d.fMaxExpVal) {
        value.iIntVal(rounded16(n));
        found = true;
      }
    }
  } else if (record.iRecNum == 301 || record.iRecNum == 401) {
    const bool streams = record.iRecNum == 301;
    std::vector<std::string> entries =
        c.userDatabank(streams ? 3 : 4, streams ? c.streamUDBName : c.compUDBName);
    const double code = datamodel::readLeadingNumber(value.sStrVal());
    for (std::size_t i = 0; i < entries.size() && !found; ++i)
      if (datamodel::readLeadingNumber(entries[i]) == code) {
        value.iIntVal(static_cast<std::int16_t>(i));
        found = true;
      }
    if (!found) {
      value.iIntVal(0);
      value.sStrVal("");
      ShowMessage(29, 0);
      return;
    }
  }
  if (found) return;
  auto fallback = entry(d.iIntDef);
  std::string text = head + "Input value of " + trimBlanks(value.sStrVal()) + " is illegal." +
                     kCrLf + "Input value set to the default of " +
                     trimBlanks(fallback->sStoredVal) + " selecting " +
                     trimBlanks(fallback->sDisplayVal);
  if (!s.empty() && s != "*") warn(text, c);
  value.sStrVal(fallback->sStoredVal);
  value.iIntVal(d.iIntDef);
}

}  // namespace

std::vector<std::string> readUserDatabankEntries(std::int16_t, const std::string& path) {
  std::vector<std::string> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!trimBlanks(line).empty()) entries.push_back(line);
  }
  return entries;
}

ItemCheckContext programItemCheckContext() {
  ItemCheckContext c;
  c.dataUnitSet = giDataUnitSet;
  c.pressureLevel = giPressureLevel;
  c.readQRI = gbReadQRI;
  c.streamUDBName = gsSUDBName;
  c.compUDBName = gsCUDBName;
  c.getValue = [](std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
                  datamodel::ItemDataType& v) {
    std::int16_t type = 0;
    sb_getInputValue(r, i, index, step, v, type);
  };
  c.convert = [](std::int16_t mode, std::int16_t set, std::int16_t q, float in, float& out) {
    std::string text, name;
    ConvertUnits(mode, set, q, in, out, text, name);
  };
  c.storeReply = [](std::int16_t reply) { giMsgBoxReply = reply; };
  c.markInputChanged = [] { gbInputChanged = true; };
  c.userDatabank = readUserDatabankEntries;
  return c;
}

std::int16_t itemRangeCheck(datamodel::ItemDataType& value, const datamodel::RecordType& record,
                            datamodel::EnumTypes& enums, datamodel::ItemTypes& items,
                            std::int16_t offset, std::int16_t stream, std::int16_t component,
                            const ItemCheckContext& c) {
  c.storeReply(1);
  if (value.fFloatVal() == kUnsetMarker || notGiven(value.sStrVal())) return 0;
  const datamodel::ItemType& d = *items.Item(datamodel::add16(record.iItemIndex, offset));
  const std::string head = trimBlanks(record.sLabel) + " / " + trimBlanks(d.sLabel) + kCrLf;
  if (d.iDataType == 2 && d.iErrorCode != 0)
    checkReal(value, record, d, stream, head, c);
  else if (d.iDataType == 1 && d.iErrorCode != 0)
    checkInteger(value, d, head, c);
  else if (d.iDataType == 0 && c.readQRI)
    checkYesNo(value, d, head, c);
  else if (d.iDataType == 3 && c.readQRI)
    checkEnumeration(value, record, enums, d, stream, component, head, c);
  return 0;
}

std::int16_t ItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                            const datamodel::RecordType& xtRecord, datamodel::EnumTypes& xtEnums,
                            datamodel::ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber) {
  return itemRangeCheck(xtInputValue, xtRecord, xtEnums, xtItems, iItemOffset, iStreamIndex,
                        iCompNumber, programItemCheckContext());
}

}  // namespace keld::app
