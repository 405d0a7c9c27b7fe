#include "datamodel/checks/item_checks.h"

#include <cctype>
#include <cmath>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/user_databank.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

constexpr float kUnsetMarker = 1e30f;
const std::string kLineBreak = "\r\n";
const std::string kTab = "\t";

bool unset(const ItemDataType& value) {
  if (value.fFloatVal() == kUnsetMarker) return true;
  const std::string t = trimBlanks(value.sStrVal());
  return t.empty() || t == "*";
}

std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string shown(float v, const CheckServices& c) { return trimBlanks(c.numberText(v)); }

// The first line of a box: the record's and the item's labels. Made only
// when a box is shown, since most values pass their checks.
struct Head {
  const std::string& record;
  const std::string& item;
  std::string text() const { return trimBlanks(record) + " / " + trimBlanks(item) + kLineBreak; }
};

void warn(const std::string& text, const CheckServices& c) {
  const int reply =
      platform::messageBox(text, "Warning", platform::kMbOk | platform::kMbIconExclamation);
  c.storeReply(static_cast<std::int16_t>(reply));
}

// A number rounded to the nearest integer (halves to even); beyond 16 bits
// the overflow error.
std::int16_t wholeNumber(double n) { return round16(n, "the number of an enumeration value"); }

// The quantity index of an old-style real: its units letter, "A" being 1.
std::int16_t quantityOf(const ItemType& d) {
  if (d.sUnits.empty())
    raise(ErrorKind::InvalidArgument,
          "the real item \"" + trimBlanks(d.sLabel) + "\" has no units letter");
  return static_cast<std::int16_t>(static_cast<unsigned char>(d.sUnits[0]) - 'A' + 1);
}

template <class Def>
void checkYesNo(ItemDataType& value, const Def& d, const Head& head, const CheckServices& c) {
  const std::int16_t v = value.iIntVal();
  if (v == 0 || v == 1) return;
  const std::string text = head.text() + "Input value of " + integerText(v) +
                           " must be 1 for yes or 2 for no." + kLineBreak +
                           "Input value set to the default of " + integerText(d.iIntDef) + ".";
  value.iIntVal(d.iIntDef == 2 ? std::int16_t{0} : std::int16_t{1});
  warn(text, c);
}

// ---- enumerations ----

template <class Def, class Enums> auto entry(Enums& enums, const Def& d, long k) {
  return enums.Item(to16(d.iEnumIndex + k, "enumeration entry"));
}

// The text as the entries are compared with it: the part before a point; in
// an old-style check cut to its first character when it is a number other
// than 0 and the stored values are of another length.
template <class Def, class Enums>
std::string choiceText(const ItemDataType& value, Enums& enums, const Def& d, bool oldStyle) {
  std::string s = trimBlanks(value.sStrVal());
  const std::size_t point = s.find('.');
  if (point == std::string::npos) return s;
  s = s.substr(0, point);
  if (oldStyle && d.iEnumCount > 0 && readLeadingNumber(s) != 0 &&
      s.size() != trimBlanks(entry(enums, d, 0)->sStoredVal).size())
    s = s.substr(0, 1);
  return s;
}

// Selects the entry whose stored value is the text: the first in an
// old-style check, the last in a new-style one.
template <class Def, class Enums>
bool selectEntry(ItemDataType& value, const std::string& s, Enums& enums, const Def& d,
                 bool firstWins) {
  bool found = false;
  for (std::int16_t k = 0; k < d.iEnumCount; ++k) {
    const std::string stored = trimBlanks(entry(enums, d, k)->sStoredVal);
    if (s != stored) continue;
    value.sStrVal(stored);
    value.iIntVal(k);
    found = true;
    if (firstWins) break;
  }
  return found;
}

// The value's entry, or its number when it has a range test and the number
// lies inside the expected range. A text that is itself a stored value
// selects that entry before it is cut at its point, so that a stored value
// holding a point ("3.0") can be chosen at all.
template <class Def, class Enums>
bool findChoice(ItemDataType& value, const std::string& s, Enums& enums, const Def& d,
                bool firstWins) {
  const std::string whole = trimBlanks(value.sStrVal());
  if (whole != s && selectEntry(value, whole, enums, d, firstWins)) return true;
  if (selectEntry(value, s, enums, d, firstWins)) return true;
  if (d.iErrorCode == 0) return false;
  const double n = readLeadingNumber(value.sStrVal());
  if (n < d.fMinExpVal || n > d.fMaxExpVal) return false;
  value.iIntVal(wholeNumber(n));
  return true;
}

// An illegal choice becomes the default entry; the box is shown unless the
// compared text was "*" or empty.
template <class Def, class Enums>
void setDefaultChoice(ItemDataType& value, const std::string& s, Enums& enums, const Def& d,
                      const Head& head, const CheckServices& c) {
  auto fallback = entry(enums, d, d.iIntDef);
  if (!s.empty() && s != "*")
    warn(head.text() + "Input value of " + trimBlanks(value.sStrVal()) + " is illegal." +
             kLineBreak + "Input value set to the default of " + trimBlanks(fallback->sStoredVal) +
             " selecting " + trimBlanks(fallback->sDisplayVal),
         c);
  value.sStrVal(fallback->sStoredVal);
  value.iIntVal(d.iIntDef);
}

// ---- old-style values ----

void checkReal(ItemDataType& value, const RecordType& record, const ItemType& d,
               std::int16_t stream, const Head& head, const ItemCheckContext& c) {
  const std::int16_t q = quantityOf(d);
  std::int16_t qLimits = q;
  if (record.iRecNum == 322) {
    ItemDataType t;
    c.getValue(301, 15, stream, c.pressureLevel, t);
    qLimits = t.fFloatVal() != 0 ? 8 : 9;
  }
  auto limit = [&](float internal) {
    float out = internal;
    c.convert(1, c.dataUnitSet, qLimits, internal, out);
    return out;
  };
  const float emin = limit(d.fMinExpVal), emax = limit(d.fMaxExpVal);
  const float pmin = limit(d.fMinPerVal), pmax = limit(d.fMaxPerVal);
  const float v = value.fFloatVal();
  auto range = [&] { return " Must be between " + shown(pmin, c) + " and " + shown(pmax, c); };
  if (pmin <= v && v <= pmax) {
    if (emin <= v && v <= emax) return;
    warn(head.text() + "Input value " + shown(v, c) + " out of Expected range." + kLineBreak +
             range(),
         c);
    return;
  }
  c.markRealReset();
  const std::string text = head.text() + "Input Value " + shown(v, c) + " out of Permitted range." +
                           kLineBreak + range() + kLineBreak;
  if (upper(trimBlanks(d.sStrDef)) == "BLANK") {
    warn(text + "Input value set to blank.", c);
    value.sStrVal("");
    return;
  }
  float reset = d.fFloatDef;
  c.convert(1, c.dataUnitSet, q, d.fFloatDef, reset);
  value.fFloatVal(reset);
  warn(text + "Input value set to " + shown(reset, c) + ".", c);
  value.sStrVal(c.numberText(reset));
}

void checkInteger(ItemDataType& value, const ItemType& d, const Head& head,
                  const ItemCheckContext& c) {
  const double v = value.iIntVal();
  auto given = [&] { return head.text() + "Input value " + integerText(value.iIntVal()); };
  auto range = [&] {
    return " Must be between " + shown(d.fMinPerVal, c) + " and " + shown(d.fMaxPerVal, c);
  };
  if (d.fMinPerVal <= v && v <= d.fMaxPerVal) {
    if (d.fMinExpVal <= v && v <= d.fMaxExpVal) return;
    warn(given() + " out of Expected range." + kLineBreak + range(), c);
    return;
  }
  const std::string text = given() + " out of Permitted range." + kLineBreak + range() +
                           kLineBreak + "Input value set to " + integerText(d.iIntDef) + ".";
  value.iIntVal(d.iIntDef);
  value.sStrVal(signedNumberText(d.iIntDef));
  warn(text, c);
}

// A user databank code: taken as a number unless the value's data source is
// the user databank (2), where it must be the code of one of its entries.
void checkUserDatabankCode(ItemDataType& value, const RecordType& record, std::int16_t stream,
                           std::int16_t component, const ItemCheckContext& c) {
  ItemDataType source;
  if (record.iRecNum == 301)
    c.getValue(301, 3, stream, c.pressureLevel, source);
  else if (record.iRecNum == 401)
    c.getValue(401, 5, stream, component, source);
  if (readLeadingNumber(source.sStrVal()) != 2) {
    value.iIntVal(wholeNumber(readLeadingNumber(value.sStrVal())));
    return;  // records other than 301 and 401 have no source: always so
  }
  const bool streams = record.iRecNum == 301;
  UserDataBank bank;
  bank.SetupDataBank(streams ? 3 : 4, c.userDatabankFile(streams), "");
  std::int16_t count = 0, highest = 0;
  bank.GetDataItems(count, highest);
  const double code = readLeadingNumber(value.sStrVal());
  for (std::size_t i = 0; i < bank.colBankItems.size(); ++i) {
    // Each entry's text begins with its three-column entry number.
    if (readLeadingNumber(bank.colBankItems[i].second.substr(0, 3)) == code) {
      value.iIntVal(static_cast<std::int16_t>(i));
      return;
    }
  }
  value.iIntVal(0);
  value.sStrVal("");
  c.showMessage(29, 0);
}

void checkEnumeration(ItemDataType& value, const RecordType& record, EnumTypes& enums,
                      const ItemType& d, std::int16_t stream, std::int16_t component,
                      const Head& head, const ItemCheckContext& c) {
  if (trimBlanks(d.sLabel) == "User Databank Code") {
    checkUserDatabankCode(value, record, stream, component, c);
    return;
  }
  const std::string s = choiceText(value, enums, d, true);
  if (!findChoice(value, s, enums, d, true)) setDefaultChoice(value, s, enums, d, head, c);
}

// ---- new-style values ----

// A new-style default applies when its text is given; "Blank" (any case), as
// the default fill reads it, means the item has none, so the value becomes
// unset instead of taking a number its range may reject.
bool givesDefault(const NewItemType& d) {
  const std::string t = upper(trimBlanks(d.sStrDef));
  return !t.empty() && t != "BLANK";
}

std::int16_t checkNewReal(ItemDataType& value, const NewItemType& d, const ItemLimits& limits,
                          std::int16_t u, const Head& head, const NewItemCheckContext& c) {
  auto limit = [&](float internal) {
    float out = internal;
    c.convert(1, u, d.iUnits, internal, out);
    return out;
  };
  auto range = [&](const char* name, float lo, float hi) {
    return std::string(name) + " range: " + kTab + trimBlanks(c.limitText(lo)) + " and " +
           trimBlanks(c.limitText(hi));
  };
  const float emin = limit(limits.minExpected), emax = limit(limits.maxExpected);
  const float pmin = limit(limits.minPermitted), pmax = limit(limits.maxPermitted);
  const float v = value.fFloatVal();
  const bool suppressed = (c.suppressWarningMessages & c.suppressWarningsCurrent) != 0;
  if (pmin <= v && v <= pmax) {
    if (suppressed || (emin <= v && v <= emax)) return 0;
    warn(head.text() + "Input value " + shown(v, c) + " out of Expected range." + kLineBreak +
             kLineBreak + range("Expected", emin, emax) + kLineBreak +
             range("Permitted", pmin, pmax),
         c);
    return 0;
  }
  std::string text = head.text() + "Input Value " + shown(v, c) + " out of Permitted range." +
                     kLineBreak + kLineBreak + range("Permitted", pmin, pmax) + kLineBreak;
  if (givesDefault(d)) {
    float reset = d.fFloatDef;
    c.convert(1, u, d.iUnits, d.fFloatDef, reset);
    value.fFloatVal(reset);
    text += "Input value set to " + shown(reset, c) + ".";
    value.sStrVal((reset < 0 ? "" : " ") + shown(reset, c));
  } else {
    value.sStrVal("");
  }
  warn(text, c);
  return 1;
}

std::int16_t checkNewInteger(ItemDataType& value, const NewItemType& d, const ItemLimits& limits,
                             const Head& head, const NewItemCheckContext& c) {
  auto range = [&](const char* name, float lo, float hi) {
    return std::string(name) + " range: " + kTab + shown(lo, c) + " and " + shown(hi, c);
  };
  const double v = value.iIntVal();
  auto given = [&] { return head.text() + "Input value " + integerText(value.iIntVal()); };
  const bool suppressed = (c.suppressWarningMessages & c.suppressWarningsCurrent) != 0;
  const ItemLimits& l = limits;
  if (l.minPermitted <= v && v <= l.maxPermitted) {
    if (suppressed || (l.minExpected <= v && v <= l.maxExpected)) return 0;
    warn(given() + " out of Expected range." + kLineBreak + kLineBreak +
             range("Expected", l.minExpected, l.maxExpected) + kLineBreak +
             range("Permitted", l.minPermitted, l.maxPermitted),
         c);
    return 0;
  }
  std::string text = given() + " out of Permitted range." + kLineBreak + kLineBreak +
                     range("Permitted", l.minPermitted, l.maxPermitted) + kLineBreak;
  if (givesDefault(d)) {
    value.iIntVal(d.iIntDef);
    value.sStrVal(signedNumberText(d.iIntDef));
    text += "Input value set to " + integerText(d.iIntDef) + ".";
  } else {
    value.sStrVal("");
  }
  warn(text, c);
  return 1;
}

}  // namespace

std::int16_t itemRangeCheck(ItemDataType& value, const RecordType& record, EnumTypes& enums,
                            ItemTypes& items, std::int16_t offset, std::int16_t stream,
                            std::int16_t component, const ItemCheckContext& c) {
  c.storeReply(1);
  if (unset(value)) return 0;
  const ItemType& d = *items.Item(add16(record.iItemIndex, offset));
  const Head head{record.sLabel, d.sLabel};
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

std::int16_t newItemRangeCheck(ItemDataType& value, const std::string& recordLabel,
                               NewEnumTypes& enums, NewItemTypes& items, std::int16_t index,
                               const NewItemCheckContext& c) {
  c.storeReply(1);
  const NewItemType& d = *items.Item(index);
  std::int16_t u = c.unitSetOfGroup(static_cast<std::int16_t>(std::floor(d.iInpRecNum / 100.0)));
  ItemLimits limits{d.fMinExpVal, d.fMaxExpVal, d.fMinPerVal, d.fMaxPerVal};
  if (c.valueSide) c.valueSide(d, u, limits);
  if (unset(value)) return 0;
  const Head head{recordLabel, d.sLabel};
  if (d.iDataType == 2 && d.iErrorCode != 0) return checkNewReal(value, d, limits, u, head, c);
  if (d.iDataType == 1 && d.iErrorCode != 0) return checkNewInteger(value, d, limits, head, c);
  if (d.iDataType == 0 && c.readQRI) {
    checkYesNo(value, d, head, c);
  } else if (d.iDataType == 3 && c.readQRI) {
    const std::string s = choiceText(value, enums, d, false);
    if (!findChoice(value, s, enums, d, false)) setDefaultChoice(value, s, enums, d, head, c);
  }
  return 0;
}

}  // namespace keld::datamodel
