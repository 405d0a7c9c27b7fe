#include "app/inputaccess/new_item_check.h"

#include <cmath>
#include <stdexcept>

#include "app/inputaccess/unit_conversion.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

constexpr float kUnsetMarker = 1e30f;
const std::string TAB = "\t";

std::string realText(float v) { return trimBlanks(generalNumberText(v)); }
std::string limitText(float v) { return trimBlanks(fn_sFormatCheckValue(v)); }
// A number's text with one blank before it when it is not negative.
std::string blankedText(const std::string& digits, bool negative) {
  return negative ? digits : " " + digits;
}

void warn(const std::string& text, const NewItemCheckContext& c) {
  int reply = platform::messageBox(text, "Warning", platform::kMbOk | platform::kMbIconExclamation);
  c.storeReply(static_cast<std::int16_t>(reply));
}

bool suppressed(const NewItemCheckContext& c) {
  return (c.suppressWarningMessages & c.suppressWarningsCurrent) != 0;
}

std::int16_t checkReal(datamodel::ItemDataType& value, const datamodel::NewItemType& d,
                       std::int16_t u, const std::string& head, const NewItemCheckContext& c) {
  auto limit = [&](float internal) {
    float shown = internal;
    c.convert(1, u, d.iUnits, internal, shown);
    return shown;
  };
  const float emin = limit(d.fMinExpVal), emax = limit(d.fMaxExpVal);
  const float pmin = limit(d.fMinPerVal), pmax = limit(d.fMaxPerVal);
  const float v = value.fFloatVal();
  const std::string permitted =
      "Permitted range: " + TAB + limitText(pmin) + " and " + limitText(pmax);
  if (pmin <= v && v <= pmax) {
    if (suppressed(c) || (emin <= v && v <= emax)) return 0;
    warn(head + "Input value " + realText(v) + " out of Expected range." + kCrLf + kCrLf +
             "Expected range: " + TAB + limitText(emin) + " and " + limitText(emax) + kCrLf +
             permitted,
         c);
    return 0;
  }
  std::string text = head + "Input Value " + realText(v) + " out of Permitted range." + kCrLf +
                     kCrLf + permitted + kCrLf;
  if (!trimBlanks(d.sStrDef).empty()) {
    float reset = d.fFloatDef;
    c.convert(1, u, d.iUnits, d.fFloatDef, reset);
    value.fFloatVal(reset);
    text += "Input value set to " + realText(reset) + ".";
    value.sStrVal(blankedText(realText(reset), reset < 0));
  } else {
    value.sStrVal("");
  }
  warn(text, c);
  return 1;
}

std::int16_t checkInteger(datamodel::ItemDataType& value, const datamodel::NewItemType& d,
                          const std::string& head, const NewItemCheckContext& c) {
  const double v = value.iIntVal();
  const std::string vText = datamodel::integerText(value.iIntVal());
  const std::string permitted =
      "Permitted range: " + TAB + realText(d.fMinPerVal) + " and " + realText(d.fMaxPerVal);
  if (d.fMinPerVal <= v && v <= d.fMaxPerVal) {
    if (suppressed(c) || (d.fMinExpVal <= v && v <= d.fMaxExpVal)) return 0;
    warn(head + "Input value " + vText + " out of Expected range." + kCrLf + kCrLf +
             "Expected range: " + TAB + realText(d.fMinExpVal) + " and " + realText(d.fMaxExpVal) +
             kCrLf + permitted,
         c);
    return 0;
  }
  std::string text = head + "Input value " + vText + " out of Permitted range." + kCrLf + kCrLf +
                     permitted + kCrLf;
  if (!trimBlanks(d.sStrDef).empty()) {
    value.iIntVal(d.iIntDef);
    value.sStrVal(datamodel::signedNumberText(d.iIntDef));
    text += "Input value set to " + datamodel::integerText(d.iIntDef) + ".";
  } else {
    value.sStrVal("");
  }
  warn(text, c);
  return 1;
}

void checkYesNo(datamodel::ItemDataType& value, const datamodel::NewItemType& d,
                const std::string& head, const NewItemCheckContext& c) {
  const std::int16_t v = value.iIntVal();
  if (v == 0 || v == 1) return;
  std::string text = head + "Input value of " + datamodel::integerText(v) +
                     " must be 1 for yes or 2 for no." + kCrLf +
                     "Input value set to the default of " + datamodel::integerText(d.iIntDef) + ".";
  value.iIntVal(1);
  if (d.iIntDef == 2) value.iIntVal(0);
  warn(text, c);
}

void checkEnumeration(datamodel::ItemDataType& value, datamodel::NewEnumTypes& enums,
                      const datamodel::NewItemType& d, const std::string& head,
                      const NewItemCheckContext& c) {
  auto entry = [&](long k) { return enums.Item(datamodel::to16(d.iEnumIndex + k, "entry")); };
  std::string s = trimBlanks(value.sStrVal());
  if (std::size_t point = s.find('.'); point != std::string::npos) s = s.substr(0, point);
  bool found = false;
  for (std::int16_t k = 0; k < d.iEnumCount; ++k) {
    std::string stored = trimBlanks(entry(k)->sStoredVal);
    if (s != stored) continue;
    value.sStrVal(stored);
    value.iIntVal(k);
    found = true;
  }
  if (!found && d.iErrorCode != 0) {
    double n = datamodel::readLeadingNumber(value.sStrVal());
    if (d.fMinExpVal <= n && n <= d.fMaxExpVal) {
      value.iIntVal(datamodel::to16(static_cast<long long>(std::nearbyint(n)), "a whole number"));
      found = true;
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

NewItemCheckContext programNewItemCheckContext() {
  NewItemCheckContext c;
  c.unitSetOfGroup = [](std::int16_t g) -> std::int16_t {
    if (g < 0 || g > 8)
      throw std::out_of_range("record group " + std::to_string(g) + " outside the unit table");
    return giUnitsCurrentBlocks[0][static_cast<std::size_t>(g)];
  };
  c.suppressWarningMessages = giSuppressWarningMessages;
  c.suppressWarningsCurrent = giSuppressWarningsCurrent;
  c.readQRI = gbReadQRI;
  c.convert = [](std::int16_t mode, std::int16_t set, std::int16_t q, float in, float& out) {
    std::string text, name;
    ConvertUnits(mode, set, q, in, out, text, name);
  };
  c.storeReply = [](std::int16_t reply) { giMsgBoxReply = reply; };
  return c;
}

std::int16_t newItemRangeCheck(datamodel::ItemDataType& value, const std::string& sRecordLabel,
                               datamodel::NewEnumTypes& enums, datamodel::NewItemTypes& items,
                               std::int16_t iItemIndex, const NewItemCheckContext& c) {
  c.storeReply(1);
  const datamodel::NewItemType& d = *items.Item(iItemIndex);
  const std::int16_t group =
      static_cast<std::int16_t>(std::floor(static_cast<double>(d.iInpRecNum) / 100.0));
  const std::int16_t u = c.unitSetOfGroup(group);
  if (value.fFloatVal() == kUnsetMarker) return 0;
  const std::string given = trimBlanks(value.sStrVal());
  if (given.empty() || given == "*") return 0;
  const std::string head = trimBlanks(sRecordLabel) + " / " + trimBlanks(d.sLabel) + kCrLf;
  if (d.iDataType == 2 && d.iErrorCode != 0) return checkReal(value, d, u, head, c);
  if (d.iDataType == 1 && d.iErrorCode != 0) return checkInteger(value, d, head, c);
  if (d.iDataType == 0 && c.readQRI)
    checkYesNo(value, d, head, c);
  else if (d.iDataType == 3 && c.readQRI)
    checkEnumeration(value, enums, d, head, c);
  return 0;
}

std::int16_t NewItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                               const std::string& sRecordLabel, datamodel::NewEnumTypes& xtEnums,
                               datamodel::NewItemTypes& xtItems, std::int16_t iItemIndex,
                               std::int16_t, std::int16_t) {
  return newItemRangeCheck(xtInputValue, sRecordLabel, xtEnums, xtItems, iItemIndex,
                           programNewItemCheckContext());
}

}  // namespace keld::app
