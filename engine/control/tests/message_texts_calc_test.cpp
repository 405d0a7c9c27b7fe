/*
 * Pins the entries of calculationMessageEntries() from three sides: which numbers they list, how
 * their texts are laid out, and what severity and wording they carry. Four tests walk the whole
 * list, and two look up chosen numbers through findEntry and compare them with literals written
 * here. A text is one string with "/" between its printed lines, and splitLines turns it into the
 * lines that the layout and first-line checks work on. The tests share constant tables only, so
 * they can run in any order.
 */
#include "engine/control/message_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keld::engine {
namespace message_texts_calc_test {

// Both ends are inclusive.
struct Range {
  int first;
  int last;
};
// Together 80 + 42 + 35 + 30 + 20 + 10 + 32 = 249 numbers. The ranges must stay ascending, because
// the first test walks them in step with the entries.
constexpr Range kRanges[] = {{3001, 3080}, {3501, 3542}, {4001, 4035}, {4501, 4530},
                             {5001, 5020}, {5501, 5510}, {6001, 6032}};

// Linear search that gives the first match, or nullptr for an absent number, so callers assert on
// the result before using it. The pointer refers to the table's own element, not to a copy.
const MessageEntry* findEntry(int number) {
  for (const MessageEntry& entry : calculationMessageEntries()) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

// n slashes give n + 1 lines, so "A./////" becomes "A." and five empty lines, and an empty text
// becomes one empty line. The views point into the caller's characters and must not outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t slash = text.find('/'); slash != std::string_view::npos;
       slash = text.find('/', start)) {
    lines.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  // The rest after the last slash is added even when it is empty. The result therefore has at
  // least one element, and front() and back() are valid on it.
  lines.push_back(text.substr(start));
  return lines;
}

TEST(CalculationMessageTexts, ListEveryNumberOfTheRangesOnceInAscendingOrder) {
  const std::span<const MessageEntry> entries = calculationMessageEntries();
  // Runs on across the ranges and is not reset: 3501 is expected at index 80, straight after 3080.
  std::size_t i = 0;
  for (const Range& range : kRanges) {
    for (int number = range.first; number <= range.last; ++number, ++i) {
      // Must come before the indexing below, since reading a span past its end is undefined. A gap
      // or duplicate shifts all later entries, so the test stops at the first mismatch.
      ASSERT_LT(i, entries.size()) << "missing " << number;
      ASSERT_EQ(entries[i].number, number);
      // An empty text is allowed but a null one is not: the other tests build string_views from
      // it, which needs a real string.
      ASSERT_NE(entries[i].text, nullptr) << number;
    }
  }
  // Catches surplus entries after 6032, which the loops above would not reach.
  EXPECT_EQ(i, entries.size());
}

// Table lines one column wider than the printed field, kept as the table gives them.
struct WideLine {
  int number;
  // Counted from 0, so {4013, 1} is the second line of 4013.
  std::size_t line;
};
constexpr WideLine kWideTableLines[] = {{4002, 0}, {4006, 0}, {4007, 0}, {4013, 1}, {4516, 0}};

// Gives the widest length allowed for one line. The first line of 4006 has 62 characters and
// passes only through its entry in the table above; its other lines are held to 61.
std::size_t lineLimit(int number, std::size_t line) {
  for (const WideLine& wide : kWideTableLines) {
    if (wide.number == number && wide.line == line) return 62;
  }
  return 61;
}

TEST(CalculationMessageTexts, KeepThePrintedLayoutLimits) {
  for (const MessageEntry& entry : calculationMessageEntries()) {
    const std::string_view text = entry.text;
    // An empty text would split into one line and fail the line count below; 4029 and 4030 are
    // such entries.
    if (text.empty()) continue;
    SCOPED_TRACE(entry.number);
    // The slashes count towards the 252 as well.
    EXPECT_LE(text.size(), 252u);
    const std::vector<std::string_view> lines = splitLines(text);
    // Blank lines count too, so a short message still needs its five slashes. 3026 has six slashes
    // and thus a seventh line.
    EXPECT_EQ(lines.size(), entry.number == 3026 ? 7u : 6u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_LE(lines[k].size(), lineLimit(entry.number, k)) << lines[k];
    }
    for (char c : text)
      EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
  }
}

// Scans the printed lines as the message printer does: a placeholder is "$" and
// the run of "R", ".", "E", "I" and "U" after it. Each must be of one kind and
// of a width the value formatter writes, a unit must follow a real, and a text
// holds at most the four reals and four integers that a message record stores.
TEST(CalculationMessageTexts, PlaceholdersAreOfOneKindAndAWritableWidth) {
  for (const MessageEntry& entry : calculationMessageEntries()) {
    std::string_view text = entry.text;
    const std::vector<std::string_view> lines = splitLines(text);
    // Leaves out a seventh line together with the slash before it, so that only printed lines are
    // scanned. For 3026 this removes "RE-RUN IF NECESSARY.", 20 characters, plus 1.
    if (lines.size() > 6) text = text.substr(0, text.size() - lines.back().size() - 1);
    SCOPED_TRACE(entry.number);
    int reals = 0;
    int integers = 0;
    for (std::size_t at = text.find('$'); at != std::string_view::npos;
         at = text.find('$', at + 1)) {
      // "$" and "/" are not in the set, so a field ends at the next placeholder or line end. A
      // full stop is in it: "$I." would be read as one field and fail as mixed.
      const std::size_t end = text.find_first_not_of("R.EIU", at + 1);
      const std::string_view field =
          text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
      SCOPED_TRACE(std::string(field));
      // A lone "$" has to stop here. With an empty body the searches below find no foreign
      // character, and it would be taken for a fixed-point real.
      ASSERT_GE(field.size(), 2u);
      const std::string_view body = field.substr(1);
      const bool fixed = body.find_first_not_of("R.") == std::string_view::npos;
      if (fixed) {
        const std::size_t dot = body.find('.');
        // For "$RR.RR" the body has 5 characters and the point is at 2, which gives 5 - 2 - 1 = 2
        // decimals. "$RRRR." and "$RRRRR" both give 0.
        const std::size_t decimals = dot == std::string_view::npos ? 0 : body.size() - dot - 1;
        EXPECT_LE(std::count(body.begin(), body.end(), '.'), 1);
        // Field sizes include the "$", so "$R" is too short and "$R." is the shortest form with a
        // point.
        EXPECT_GE(field.size(), 3u);
        EXPECT_LE(field.size(), 10u);
        EXPECT_LE(decimals + 2, field.size());
        ++reals;
      } else if (body.find_first_not_of('E') == std::string_view::npos) {
        // Exponent form has one permitted width: "$" and nine "E", as in 4008.
        EXPECT_EQ(field.size(), 10u);
        ++reals;
      } else if (body.find_first_not_of('I') == std::string_view::npos) {
        EXPECT_LE(field.size(), 10u);
        ++integers;
      } else if (body.find_first_not_of('U') == std::string_view::npos) {
        // Looks at the reals counted so far in the whole text, not just at the neighbouring field,
        // so the real may stand on an earlier line. Units themselves are not counted.
        EXPECT_GT(reals, 0) << "a unit text without a value before it";
      } else {
        ADD_FAILURE() << "a placeholder of mixed kinds";
      }
    }
    EXPECT_LE(reals, 4);
    EXPECT_LE(integers, 4);
  }
}

TEST(CalculationMessageTexts, SeveritiesAndFirstLinesFollowTheTable) {
  struct Case {
    int number;
    int severity;
    // The text up to the first "/", without the slash.
    const char* firstLine;
  };
  const Case cases[] = {
      {3001, 1, "THE CALCULATED DIAGONAL TUBE PITCH ($RR.RR $U) IS LESS"},
      {3003, 2, "THE DIMENSIONLESS LONGITUDINAL PITCH ($RR.RR) FOR A"},
      {3017, 1, "PASS NUMBER $I HAS NOT BEEN NOT FOUND WHEN CALCULATING"},
      {3029, 2, "INPUT VALUE OF PLATE LENGTH FOR FIN TYPE $I ($RRR.RR $U)"},
      {3037, 2, "AN INCONSISTENCY HAS BEEN FOUND WHEN SETTING UP A"},
      {3068, 1, "THE OUTLET QUALITY IS INCOMPATIBLE WITH THE SPECIFIED"},
      {3070, 2, "MASS FLUX OF ZERO HAS BEEN ENTERED IN THE X-SIDE"},
      {3501, 1, "THE SIZE OF SOME CALCULATION ARRAYS HAVE EXCEEDED THE"},
      {3508, 2, "THE NUMBER OF BACKWARD ITERATIONS FOR THE MAIN"},
      {3516, 1, "THE BACKWARD ITERATION METHOD HAS FAILED BECAUSE OF A"},
      {3519, 2, "THE GIVEN HEAT EXCHANGER IS GREATER THAN 50% UNDERSIZED"},
      {3531, 1, "THE X-SIDE INLET TEMP.($RRR.R $U) IS INCOMPATIBLE WITH"},
      {3534, 1, "THE HEAT LOAD (ITEM 205.1) HAS BEEN OMITTED OR CANNOT BE"},
      {3538, 2, "PLEASE NOTE THAT THE TUBESIDE STREAM TEMPERATURE IS"},
      {4001, 2, "THE CALCULATED TUBESIDE FOULING PARAMETER ($RRR.RR) IS OUT-"},
      {4005, 1, "A FATAL ERROR HAS BEEN DETECTED DURING THE TUBESIDE"},
      {4006, 1, "THE LOCAL VALUE OF THE X-SIDE MASS FLUX ($RRR.RR $UUUUUUU) FOR"},
      {4017, 2, "A CONVERGENCE FAILURE HAS OCCURRED IN THE DEHUMIDIFICATION"},
      {4021, 1, "THE DEHUMIDIFICATION CALCULATIONS DO NOT WORK IF THE X-SIDE"},
      {4032, 2, "FOR NON-CIRCULAR FINS ($R.RR $U X $R.RR $U), THE TIP TEMP-"},
      {4501, 2, "THE SPECIFIED GROUND CLEARANCE ($RRRR. $U) HAS CAUSED AN"},
      {4510, 1, "THE ESDU PRESSURE DROP CORRELATION FOR PLAIN TUBES APPLIES"},
      {4521, 2, "THE NUMBER OF FANS PER BAY ($I) & FAN DIAMETER ($RRRRR $U)"},
      {4526, 2, "A VALUE OF $R.R HAS BEEN INPUT FOR THE MINIMUM NO.OF SIDES"},
      {5001, 2, "OVERALL CONVERGENCE HAS NOT BEEN ACHIEVED."},
      {5008, 2, "THE X-SIDE FACE VELOCITY ($R.RR $UU) IS HIGHER THAN THE"},
      {5502, 2, "A DESCRIPTION TABLE NUMBER IS OUT OF RANGE."},
      {5503, 1, "THE NUMBER OF MAIN ITERATIONS ($III) IS TOO SMALL FOR THE"},
      {5507, 1, "THE TUBESIDE MASS FLOW HAS NOT BEEN GIVEN OR IS ZERO, SO THE"},
      {6001, 2, "THE X-SIDE TEMPERATURE ($RRR.R $U) AT TUBE $I, PASS $I AND"},
      {6008, 1, "THE X-SIDE PRESSURE ($RRRRR.R $UUUUUU) IS ABOVE THE"},
      {6010, 1, "THE X-SIDE TEMPERATURE ($RRR.R $U) AT TUBE $I, PASS $I AND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const MessageEntry* entry = findEntry(c.number);
    // Ends the whole test, not just this case, because the lines below dereference the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->severity, c.severity);
    EXPECT_EQ(splitLines(entry->text).front(), c.firstLine);
  }
}

// Severity 0 belongs exactly to the numbers not in use; each of them has no
// text or a text that only names a number. 4029 and 4030 are warnings without
// text.
TEST(CalculationMessageTexts, NumbersNotInUseCarryOnlyTheirName) {
  struct Unused {
    int first;
    int last;
    const char* name;  // nullptr: no text
  };
  const Unused unused[] = {
      {6016, 6032, "X-SIDE PROPERTY CALCULATION MESSAGE "},
  };
  // Gives the exact text an unused number must have, or the marker "in use". For 6016 that is
  // "X-SIDE PROPERTY CALCULATION MESSAGE 6016./////", a title line and five blank ones.
  auto expectedText = [&](int number) -> std::string {
    // Needs its own branch because its text names 5017 and not its own number.
    if (number == 6011) return "X-SIDE PROPERTY CALCULATION MESSAGE 5017./////";
    for (const Unused& u : unused) {
      if (number >= u.first && number <= u.last) {
        // The null test comes first, since adding a null pointer to a string is undefined.
        return u.name == nullptr ? std::string() : u.name + std::to_string(number) + "./////";
      }
    }
    // Cannot be confused with an expected text, which is either empty or ends in slashes.
    return "in use";
  };
  for (const MessageEntry& entry : calculationMessageEntries()) {
    SCOPED_TRACE(entry.number);
    const std::string expected = expectedText(entry.number);
    if (expected == "in use") {
      // An entry outside the unused set must be fatal or a warning, so giving a number severity 0
      // also means adding it to the cases above.
      EXPECT_TRUE(entry.severity == 1 || entry.severity == 2);
      if (entry.number == 4029 || entry.number == 4030) {
        EXPECT_EQ(entry.severity, 2);
        EXPECT_STREQ(entry.text, "");
      } else {
        EXPECT_FALSE(std::string_view(entry.text).empty());
      }
    } else {
      EXPECT_EQ(entry.severity, 0);
      EXPECT_EQ(entry.text, expected);
    }
  }
}

TEST(CalculationMessageTexts, TextsGivenInFullAreStoredAsGiven) {
  struct Case {
    int number;
    int severity;
    const char* text;
  };
  // Adjacent literals join into one string, so only a "/" starts a new printed line. The lone "/"
  // in 3502 makes a blank fourth line, and the final "/" of 4008 a blank sixth.
  const Case cases[] = {
      {3026, 2,
       "THE CALCULATED VALUE OF THE D-HEADER RADIUS ($RR.R $U) IS/"
       "LESS THAN HALF THE HEADER WIDTH./"
       "THE RADIUS HAS BEEN SET EQUAL TO HALF THE HEADER WIDTH/"
       "($RR.R $U)./"
       "PLEASE CHECK THE OUTPUT CAREFULLY./"
       "CHANGE THE INPUT DATA AND/"
       "RE-RUN IF NECESSARY."},
      {3502, 2,
       "THE MAIN CALCULATION ACCURACY ($R.RR%) CANNOT BE IMPROVED./"
       "SOME TUBE STEPS MAY BE IN ERROR./"
       "KELD HAS CONTINUED WITH THE LATEST SET OF VALUES./"
       "/"
       "PLEASE REDUCE THE NUMBER OF CALCULATION STEPS PER TUBE/"
       "(ITEM 20.2) AND TRY AGAIN OR CONTACT NORV."},
      {4008, 1,
       "THE LOCAL VALUE OF THE TUBESIDE REYNOLDS NUMBER ($EEEEEEEEE)/"
       "IS LESS THAN THE LOWER INPUT VALUE ($EEEEEEEEE)./"
       "KELD HAS STOPPED EXECUTION OF THIS CASE AS EXTRAPOLATION/"
       "IS NOT ALLOWED./"
       "PLEASE RESET THE LOWER INPUT VALUE AND TRY AGAIN./"},
      {5003, 2,
       "THE CALCULATED HEAT LOADS FOR THE TUBESIDE AND X-SIDE/"
       "DIFFER BY $RR.R PERCENT./"
       "KELD HAS CONTINUED WITH THE CALCULATIONS BUT HAS NOT/"
       "REACHED A CONVERGED SOLUTION./"
       "PLEASE CHECK THE OUTPUT CAREFULLY AND CONTACT NORV./"},
      {6009, 1,
       "A FATAL ERROR HAS BEEN DETECTED FROM NEL40 FOR THE X-SIDE/"
       "PROPERTIES./"
       "KELD HAS STOPPED EXECUTION OF THIS CASE./"
       "/"
       "PLEASE CONTACT NORV IF THIS ERROR OCCURS./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const MessageEntry* entry = findEntry(c.number);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->severity, c.severity);
    // Compares characters up to the terminator; EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(entry->text, c.text);
  }
}

}  // namespace message_texts_calc_test
}  // namespace keld::engine
