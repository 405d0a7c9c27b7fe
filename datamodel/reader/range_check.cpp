// The range check of an old-style (property) item value: warnings for values
// outside their expected or permitted range or not among their choices, and
// the repairs.

#include <cmath>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/user_databank.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// Goes through single precision, as the values are stored, so the boxes do not show digits the
// cell cannot hold.
std::string number(double v) { return trimBlanks(generalText(static_cast<float>(v))); }

std::int16_t warn(const std::string& text) {
  return static_cast<std::int16_t>(
      platform::messageBox(text, "Warning", platform::kMbOk | platform::kMbIconExclamation));
}

// Converts a schema limit or default into the unit set in giUnits, so it can be compared with the
// value as entered. out starts as base, which stands if the conversion leaves it alone.
float converted(float base, std::int16_t quantity, DBDataSet& ds) {
  float out = base;
  std::string text, name;
  sb_DoUnitsConversion(1, readerContext().giUnits, quantity, base, out, text, name, ds);
  return out;
}

// The range is tested before the cast because converting an out-of-range floating value to an
// integer is undefined. NaN, infinities and numbers beyond 16 bits give 0.
std::int16_t roundedOrZero(double v) {
  return std::isfinite(v) && v >= -32768.0 && v <= 32767.0
             ? static_cast<std::int16_t>(std::nearbyint(v))
             : std::int16_t{0};
}

}  // namespace

// Checks one value and repairs it in place. Every path returns 0, so the outcome lies in value and
// in iLastMessageAnswer, which is 1 unless a box shown by warn gave another answer.
std::int16_t fn_iItemRangeCheck(ItemDataType& value, RecordType& record, EnumTypes& enums,
                                ItemTypes& items, std::int16_t itemOffset, std::int16_t stream,
                                std::int16_t component, std::int16_t pressure, DBDataSet& ds) {
  ReaderContext& c = readerContext();
  c.iLastMessageAnswer = 1;
  auto def = items.Item(add16(record.iItemIndex, itemOffset));
  if (value.fFloatVal() == 1e30f) return 0;
  const std::string text = trimBlanks(value.sStrVal());
  if (text == "*" || text.empty()) return 0;
  const std::string header = trimBlanks(record.sLabel) + " / " + trimBlanks(def->sLabel) + "\r\n";
  // The unit letter gives the quantity number: A is 1, C is 3, and no letter is 0.
  const std::int16_t quantity =
      def->sUnits.empty() ? std::int16_t{0}
                          : static_cast<std::int16_t>(def->sUnits[0] - 'A' + 1);

  switch (def->iDataType) {
    case 2: {
      // An error code of 0 switches the check off for this item.
      if (def->iErrorCode == 0) return 0;
      std::int16_t q = quantity;
      // The quantity of record 322 is not fixed by its unit letter: item 15 of record 301 at the
      // same stream and level selects 8 when nonzero and 9 otherwise.
      if (record.iRecNum == 322) {
        ItemDataType other;
        std::int16_t inputType = 0;
        ds.sb_getInputValue(301, 15, stream, pressure, other, inputType);
        q = other.fFloatVal() != 0 ? 8 : 9;
      }
      const float minExp = converted(def->fMinExpVal, q, ds);
      const float maxExp = converted(def->fMaxExpVal, q, ds);
      const float minPer = converted(def->fMinPerVal, q, ds);
      const float maxPer = converted(def->fMaxPerVal, q, ds);
      const float v = value.fFloatVal();
      const std::string limits = " Must be between " + number(minPer) + " and " + number(maxPer);
      // The permitted range decides on repair, the expected range only on a warning. With 0 to 100
      // permitted and 10 to 50 expected, 30 passes silently, 70 is reported but kept, and 120 is
      // replaced. NaN fails both comparisons and is replaced too.
      if (v >= minPer && v <= maxPer) {
        if (v >= minExp && v <= maxExp) return 0;
        c.iLastMessageAnswer =
            warn(header + "Input value " + number(v) + " out of Expected range.\r\n" + limits);
        return 0;
      }
      ds.CreateExecutionFile = true;
      std::string upperDef = trimBlanks(def->sStrDef);
      for (char& ch : upperDef) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      std::string message =
          header + "Input Value " + number(v) + " out of Permitted range.\r\n" + limits + "\r\n";
      // A default text of BLANK, in any case, means there is no number to fall back on, so the
      // text is cleared instead.
      if (upperDef == "BLANK") {
        c.iLastMessageAnswer = warn(message + "Input value set to blank.");
        value.sStrVal("");
      } else {
        const float d = converted(def->fFloatDef, quantity, ds);
        value.fFloatVal(d);
        c.iLastMessageAnswer = warn(message + "Input value set to " + number(d) + ".");
        value.sStrVal(generalText(d));
      }
      return 0;
    }
    case 1: {
      if (def->iErrorCode == 0) return 0;
      const double v = value.iIntVal();
      const std::string limits =
          " Must be between " + number(def->fMinPerVal) + " and " + number(def->fMaxPerVal);
      if (v >= def->fMinPerVal && v <= def->fMaxPerVal) {
        if (v >= def->fMinExpVal && v <= def->fMaxExpVal) return 0;
        c.iLastMessageAnswer = warn(header + "Input value " + integerText(value.iIntVal()) +
                                    " out of Expected range.\r\n" + limits);
        return 0;
      }
      // Taken before the default overwrites the value, because the box names both.
      const std::string old = integerText(value.iIntVal());
      value.iIntVal(def->iIntDef);
      value.sStrVal(signedNumberText(def->iIntDef));
      c.iLastMessageAnswer = warn(header + "Input value " + old + " out of Permitted range.\r\n" +
                                  limits + "\r\n" + "Input value set to " +
                                  integerText(def->iIntDef) + ".");
      return 0;
    }
    // Yes/no values are checked only when ReadQRI is set. The cell holds 1 or 0 while the default
    // uses 1 or 2, so a default of 2 is stored as 0 although the box shows 2.
    case 0: {
      if (!ds.ReadQRI) return 0;
      const std::int16_t v = value.iIntVal();
      if (v == 1 || v == 0) return 0;
      value.iIntVal(def->iIntDef == 2 ? std::int16_t{0} : std::int16_t{1});
      c.iLastMessageAnswer =
          warn(header + "Input value of " + integerText(v) + " must be 1 for yes or 2 for no.\r\n" +
               "Input value set to the default of " + integerText(def->iIntDef) + ".");
      return 0;
    }
    case 3: {
      if (!ds.ReadQRI) return 0;
      if (trimBlanks(def->sLabel) == "User Databank Code") {
        ItemDataType source;
        std::int16_t inputType = 0;
        double sourceNumber = 0;
        if (record.iRecNum == 301) {
          ds.sb_getInputValue(301, 3, stream, pressure, source, inputType);
          sourceNumber = deckNumber(source.sStrVal());
        } else if (record.iRecNum == 401) {
          ds.sb_getInputValue(401, 5, stream, component, source, inputType);
          sourceNumber = deckNumber(source.sStrVal());
        }
        // Only a source number of 2 sends the code to the user databank; otherwise the code itself
        // is the value. Records other than 301 and 401 keep source number 0, so just those two get
        // past this point.
        if (sourceNumber != 2) {
          value.iIntVal(roundedOrZero(deckNumber(value.sStrVal())));
          return 0;
        }
        UserDataBank bank;
        bank.SetupDataBank(record.iRecNum == 301 ? 3 : 4,
                           record.iRecNum == 301 ? ds.sUDBName : ds.CUDBName, "");
        std::int16_t count = 0, highest = 0;
        bank.GetDataItems(count, highest);
        const double code = deckNumber(value.sStrVal());
        for (std::size_t i = 0; i < bank.colBankItems.size(); ++i) {
          // The first three characters of an entry are its code, compared as a number. The value
          // becomes the entry's position in the list, from 0, and not the code.
          if (deckNumber(bank.colBankItems[i].second.substr(0, 3)) == code) {
            value.iIntVal(static_cast<std::int16_t>(i));
            return 0;
          }
        }
        // A code the databank lacks is cleared with message 29, not replaced by a default.
        value.iIntVal(0);
        value.sStrVal("");
        ShowMessage(29, 0);
        return 0;
      }
      std::string t = text;
      // Drops a decimal part, so that "2.0" can match the entry "2".
      if (const std::size_t dot = t.find('.'); dot != std::string::npos) t = t.substr(0, dot);
      if (def->iEnumCount > 0 && def->iEnumIndex >= 0 && def->iEnumIndex < enums.Count()) {
        const std::string firstStored = trimBlanks(enums.Item(def->iEnumIndex)->sStoredVal);
        // The first entry's length stands for all of them: when it is "1", a given "25" is cut to
        // "2" before the search.
        if (deckNumber(t) != 0 && t.size() != firstStored.size()) t = t.substr(0, 1);
      }
      for (std::int16_t e = 0; e < def->iEnumCount; ++e) {
        const long at = static_cast<long>(def->iEnumIndex) + e;
        if (at < 0 || at >= enums.Count()) break;
        const std::string stored = trimBlanks(enums.Item(static_cast<std::int16_t>(at))->sStoredVal);
        if (stored == t) {
          value.sStrVal(stored);
          value.iIntVal(e);
          return 0;
        }
      }
      const double n = deckNumber(value.sStrVal());
      // A number that matches no entry is still accepted as it stands when it lies in the expected
      // range and the item has an error code.
      if (def->iErrorCode != 0 && n >= def->fMinExpVal && n <= def->fMaxExpVal) {
        value.iIntVal(roundedOrZero(n));
        return 0;
      }
      // The default is a position within the item's own entries: with the run starting at 40,
      // default 2 is entry 42.
      const long at = static_cast<long>(def->iEnumIndex) + def->iIntDef;
      if (at < 0 || at >= enums.Count()) return 0;  // no default entry to fall back on
      auto entry = enums.Item(static_cast<std::int16_t>(at));
      // The text itself is not blank here, but t can be: ".5" loses everything from the dot on,
      // and the default is then stored without a box.
      if (!(t == "*" || t.empty()))
        c.iLastMessageAnswer =
            warn(header + "Input value of " + text + " is illegal.\r\n" +
                 "Input value set to the default of " + trimBlanks(entry->sStoredVal) +
                 " selecting " + trimBlanks(entry->sDisplayVal));
      value.sStrVal(entry->sStoredVal);
      value.iIntVal(def->iIntDef);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace keld::datamodel
