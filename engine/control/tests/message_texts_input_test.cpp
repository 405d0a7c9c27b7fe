/*
 * Holds the entries of inputMessageEntries() to a fixed set of numbers, to the limits of the
 * printed page and to the expected severities and wording. Three tests walk the whole list, and
 * three fetch chosen numbers through find and compare them with literals. The texts keep their
 * lines in one string separated by "/", which splitLines takes apart for the layout and first-line
 * checks. The severity test picks its expected digit by message number, so it relies on the number
 * ranges that the first test establishes.
 */
#include "engine/control/message_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace keld::engine {
namespace message_texts_input_test {

// Returns one more line than there are slashes, blank lines included, as views into the caller's
// text. The result is never empty, which makes front() valid even for an empty text.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    // Without a further slash the length is npos - start, a huge value that substr cuts to what is
    // left of the text.
    lines.push_back(text.substr(start, slash - start));
    if (slash == std::string_view::npos) return lines;
    // After a final slash this equals text.size(). That is still a valid position for substr, and
    // the next round adds an empty last line and returns.
    start = slash + 1;
  }
}

// Searches from the front and returns the address of the table's own entry, or nullptr when the
// number is absent. The tests assert on that before reading the entry.
const MessageEntry* find(int number) {
  for (const MessageEntry& e : inputMessageEntries()) {
    if (e.number == number) return &e;
  }
  return nullptr;
}

TEST(InputMessageTexts, ListEveryNumberOfBothRangesOnceInAscendingOrder) {
  // 20 + 120 = 140 numbers. Comparing whole vectors makes a gap, a duplicate, a surplus entry or a
  // wrong order fail alike, and adding a message means extending these loops.
  std::vector<int> expected;
  for (int n = 1; n <= 20; ++n)
    expected.push_back(n);
  for (int n = 501; n <= 620; ++n)
    expected.push_back(n);
  std::vector<int> actual;
  for (const MessageEntry& e : inputMessageEntries())
    actual.push_back(e.number);
  EXPECT_EQ(actual, expected);
}

// The printer cuts a text at 252 characters and after six lines, and prints
// each line after a 19-character label in an 80-column line; a placeholder is
// "$" and the run of R . E I U after it, so a stray letter or point right after
// a placeholder would widen its field.
TEST(InputMessageTexts, EveryTextFitsThePrintedLayout) {
  for (const MessageEntry& e : inputMessageEntries()) {
    SCOPED_TRACE(e.number);
    const std::string_view text = e.text;
    EXPECT_LE(text.size(), 252u);
    // Has to be settled before the line count, because an empty text splits into one line and not
    // six.
    if (text.empty()) {
      EXPECT_EQ(e.severity, 0) << "only unused numbers may have no text";
      continue;
    }
    const std::vector<std::string_view> lines = splitLines(text);
    // Five slashes are required even for a short message, with blank lines filling the rest. In
    // this table no number is exempt.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_FALSE(lines[0].empty());
    // Lives outside the line loop, so a real on one line allows a unit on a later one.
    bool realSeen = false;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::string_view line = lines[l];
      // The label and the text fill the line exactly: 19 + 61 = 80.
      EXPECT_LE(line.size(), 61u) << "line " << l + 1 << ": " << line;
      // The cast below is needed because std::islower is undefined for negative values other than
      // EOF, which a plain char can hold. The break limits the report to one failure a line.
      for (char c : line) {
        // The table itself writes "Re-f-Cj" in the first line of 609.
        if (std::islower(static_cast<unsigned char>(c)) && !(e.number == 609 && l == 0)) {
          ADD_FAILURE() << "lower case in line " << l + 1 << ": " << line;
          break;
        }
      }
      // Works line by line, so a field cannot run over a line end. In 508, "($I)($RR.RR $U)"
      // yields "$I", "$RR.RR" and "$U".
      for (std::size_t i = line.find('$'); i != std::string_view::npos; i = line.find('$', i + 1)) {
        const std::size_t end = line.find_first_not_of("R.EIU", i + 1);
        // When the placeholder closes the line, end is npos and substr shortens the oversized
        // length to the rest of the line.
        const std::string_view field = line.substr(i, end - i);
        const std::string_view body = field.substr(1);
        const std::size_t width = field.size();
        // With an empty body the next test would find no character other than "U" and take a bare
        // "$" for a unit.
        ASSERT_FALSE(body.empty()) << line;
        // The kinds made of a single letter are tried first; what remains has to be a fixed-point
        // real of "R" and "." only.
        if (body.find_first_not_of('U') == std::string_view::npos) {
          EXPECT_TRUE(realSeen) << "unit text with no real before it: " << line;
        } else if (body.find_first_not_of('I') == std::string_view::npos) {
          // The width includes the "$", which leaves at most nine "I".
          EXPECT_LE(width, 10u) << field;
        } else if (body.find_first_not_of('E') == std::string_view::npos) {
          EXPECT_EQ(width, 10u) << field;
          realSeen = true;
        } else {
          // Stops the test on a mixed field such as "$I.", since the measurements below make sense
          // only for a fixed-point real.
          ASSERT_EQ(body.find_first_not_of("R."), std::string_view::npos)
              << "mixed placeholder " << field << " in: " << line;
          const std::size_t point = body.find('.');
          // For "$R.RRR" the body is 5 long with the point at 1, so 5 - 1 - 1 = 3 decimals in a
          // width of 6.
          const std::size_t decimals =
              point == std::string_view::npos ? 0 : body.size() - point - 1;
          EXPECT_LE(std::count(body.begin(), body.end(), '.'), 1) << field;
          EXPECT_GE(width, 3u) << field;
          EXPECT_LE(width, 10u) << field;
          EXPECT_LE(decimals + 2, width) << field;
          realSeen = true;
        }
      }
    }
    // An unused number may show a title on its first line, but the other five must be blank.
    if (e.severity == 0) {
      for (std::size_t l = 1; l < lines.size(); ++l)
        EXPECT_TRUE(lines[l].empty());
    }
  }
}

TEST(InputMessageTexts, SeveritiesAreThoseOfTheTable) {
  // One digit per number: 1 fatal, 2 warning, 0 not in use.
  // 12, not in use in the table, is the reader's unrecognised run type; 13
  // to 15 are its field without a number, property value above the
  // package's limit and cases beyond the engine's limit; 16 and 17 a record
  // given more often than a case holds and a line longer than 80 columns;
  // 18 a number too small for a normal single, read as 0;
  // 550 and 551, not in use either, are the X-side user databank full and an
  // entry of it out of range; 617 units of output 0, printed as SI.
  const std::string_view reader = "12112111111122212200";
  // One row for twenty numbers, joined into a single string. In the third row the four zeros are
  // 552 to 555.
  const std::string_view checks = "12111111112111211212"   // 501-520
                                  "11111211122221111111"   // 521-540
                                  "11111111121000021111"   // 541-560
                                  "22222222111112111112"   // 561-580
                                  "21121121111222112222"   // 581-600
                                  "22222212222221222000";  // 601-620
  // A digit lost or added in one row would shift the numbers after it, so the length is checked
  // before anything is looked up.
  ASSERT_EQ(checks.size(), 120u);
  for (const MessageEntry& e : inputMessageEntries()) {
    SCOPED_TRACE(e.number);
    // Only 1 to 20 and 501 to 620 give a valid index. For 617 it is 617 - 501 = 116, the
    // seventeenth digit of the last row, a 2.
    const char want = e.number <= 20 ? reader[e.number - 1] : checks[e.number - 501];
    // Subtracting '0' turns the digit character into its value, '2' into 2.
    EXPECT_EQ(e.severity, want - '0');
  }
}

TEST(InputMessageTexts, UnusedNumbersCarryTheirTitleOrNothing) {
  struct Range {
    int first;
    int last;
    // Null stands for an entry whose text is empty.
    const char* title;
  };
  // These nine numbers are the same ones that have a 0 in the severity digits above, so taking one
  // into use means changing both places.
  const Range ranges[] = {
      {19, 20, "DATA FORMAT MESSAGE "},
      {552, 555, "DATA INPUT ERROR MESSAGE "},
      {618, 620, nullptr},
  };
  for (const Range& r : ranges) {
    for (int n = r.first; n <= r.last; ++n) {
      SCOPED_TRACE(n);
      const MessageEntry* e = find(n);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->severity, 0);
      // The null test guards the concatenation, which needs a real string. For 19 the result is
      // "DATA FORMAT MESSAGE 19./////".
      const std::string want =
          r.title == nullptr ? std::string() : r.title + std::to_string(n) + "./////";
      EXPECT_EQ(std::string(e->text), want);
    }
  }
}

TEST(InputMessageTexts, FirstLinesAreThoseOfTheTable) {
  struct Case {
    int number;
    const char* first;
  };
  // The comparison is literal, spelling and spacing included, so rewording a table entry means
  // changing it here too. 558 looks like an unused title, but its severity digit is 1 and it
  // counts as in use.
  const Case cases[] = {
      {4, "A CHANGE DATA LINE HAS BEEN ENCOUNTERED AND THE CHANGE"},
      {5, "THE PRECEDING LINE OF DATA HAS NOT BEEN REGOGNISED BY THE"},
      {8, "A THIRD PROCESS BLOCK HAS BEEN ENCOUNTERED IN THE DATA FILE"},
      {11, "A SECOND DISTRIBUTION BLOCK HAS BEEN ENCOUNTERED IN THE"},
      {505, "THE BUNDLE MUST BE SPECIFIED USING LINE 106 FOR A SYM-"},
      {509, "THE TRANSVERSE TUBE PITCH ($RR.RR $U) IS LESS THAN TUBE"},
      {520, "THE TUBESIDE COMPONENT MASS FLOWS(LINES 203,203A ETC.) DO"},
      {529, "THE X-SIDE PRESSURE DROP ($RRR.R $UUUUUU) MUST BE LESS"},
      {558, "DATA INPUT ERROR MESSAGE 558."},
      {559, "AN ERROR HAS OCURRED IN THE PHYSICAL PROPERTY"},
      {561, "THE TOTAL TUBE LENGTH ($RRRRR $U) IS LESS THAN THE"},
      {569, "THE TUBESIDE OUTLET TEMPERATURE ($RRR.R $U) IS INCOMPATIBLE"},
      {573, "THE RELATIVE HUMIDITY IS INDETERMINATE AT THE SPECIFED"},
      {574, "X-SIDE OPTION(ITEM 250.1) HAS BEEN SET FOR DRY AIR BUT AN"},
      {592, "DATA WITH THE SAME IDENTITY AS TUBE TYPE $I ALREADY EXISTS"},
      {593, "THE PITCH ANGLE SPECIFIED ($R.R DEG.) IS INCOMPATIBLE WITH"},
      {599, "CONCERNING SINGLE ROW HEAT EXCHANGERS."},
      {603, "THE FIN ROOT DIAMETER FOR 4TH TUBE TYPE ($RR.RR $U) IS LESS"},
      {606, "TUBESIDE FOULING OPTION $I HAS BEEN SELECTED BUT THE APPR-"},
      {609, "YOU HAVE SUPPLIED LESS THAN TWO Re-f-Cj DATA POINTS AS"},
      {616, "HEAT TRANSFER AND PRESSURE DROP CALCULATIONS FOR PLAIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const MessageEntry* e = find(c.number);
    ASSERT_NE(e, nullptr);
    // A string_view compares by content with the literal, and the slash that ends the line is not
    // part of it.
    EXPECT_EQ(splitLines(e->text).front(), c.first);
  }
}

TEST(InputMessageTexts, TextsGivenInFullAreStoredAsGiven) {
  struct Case {
    int number;
    // Severity is left out here because the digit strings already cover it for the whole table.
    const char* text;
  };
  // The literals are broken for source width only, and the printed lines end at the slashes. In 1
  // the "//" after "EXECUTING." makes the fourth line blank, while in 502 it is the second.
  const Case cases[] = {
      {1, "THE END OF THE DATA FILE HAS BEEN ENCOUNTERED BEFORE A/FINISH LINE HAS BEEN "
          "DETECTED./KELD HAS STOPPED EXECUTING.//PLEASE CHECK TO SEE IF A VALID KELD INPUT "
          "DATA SET HAS/BEEN USED, CORRECT THE DATA IF NECESSSARY AND TRY AGAIN."},
      {2, "ANOTHER START LINE HAS BEEN ENCOUNTERED BEFORE AN EXEC/LINE./THIS START LINE IS "
          "ASSUMED TO BE THE START OF A VALID SET/OF DATA AND ALL PRECEDING DATA WILL BE "
          "IGNORED./PLEASE CHECK TO SEE IF A VALID KELD INPUT DATA SET HAS/BEEN USED AND TRY "
          "AGAIN."},
      {3, "A START LINE FOR A PROGRAM OTHER THAN KELD HAS BEEN/ENCOUNTERED./KELD HAS STOPPED "
          "EXECUTING.//PLEASE CHECK THE START LINE FOR A MIS-SPELLING OF KELD5/OR KELD6, "
          "CORRECT AND TRY AGAIN."},
      {12, "THE RUN TYPE ON THE START LINE (GIVEN BELOW) IS NOT ONE OF/SIM0 TO SIM7, CHEC, "
           "SIMU, SIMUL OR DESI./KELD HAS STOPPED EXECUTING.//PLEASE CORRECT THE RUN TYPE ON "
           "THE START LINE AND TRY/AGAIN."},
      {501, "A FATAL ERROR MESSAGE HAS BEEN GENERATED BY A FAULT IN THE/INPUT DATA./THE "
            "MESSAGE HAS BEEN WRITTEN TO THE LINEPRINTER AND/80 COLUMN OUTPUT FILES./PLEASE "
            "REFER TO THE OUTPUT FOR DETAILS./"},
      {502, "A WARNING MESSAGE HAS BEEN GENERATED FROM THE INPUT DATA.//THE MESSAGE HAS BEEN "
            "WRITTEN TO THE LINEPRINTER AND/80 COLUMN OUTPUT FILES./PLEASE REFER TO THE "
            "OUTPUT FOR DETAILS./"},
      {503, "THE NUMBER OF PASSES IN THE BUNDLE (ITEM 105.1) HAS NOT/BEEN INPUT./KELD HAS "
            "CONTINUED CHECKING THE INPUT DATA FOR FURTHER/ERRORS AND STOPPED EXECUTING./"
            "PLEASE ADD THE REQUIRED DATA AND TRY AGAIN./"},
      {508, "TUBE INSIDE DIAMETER($I)($RR.RR $U) IS GREATER THAN OR/EQUAL TO TUBE OUTSIDE "
            "DIAMETER($I)($RR.RR $U)./KELD HAS CONTINUED CHECKING THE INPUT DATA FOR "
            "FURTHER/ERRORS AND STOPPED EXECUTING./PLEASE CORRECT THE INPUT DATA AND TRY "
            "AGAIN./"},
      {511, "TUBESIDE FLOW DISTRIBUTION (ITEM 020.3) IS ONLY ALLOWED/WITH OPTIONS SIMU OR "
            "SIM0 - SEE HELP FOR DETAILS./KELD WILL CONTINUE EXCUTING WITH TUBESIDE FLOW/"
            "DISTRIBUTION SWITCHED OFF./PLEASE CHECK THE OUTPUT CAREFULLY AND CHANGE THE "
            "DATA/IF NECESSARY."},
      {515, "THE MEAN FIN THICKNESS FOR THE 1ST TUBE TYPE ($R.RRR $U)/IS GREATER THAN THE "
            "FIN PITCH ($R.RRR $U)./THE VALUE HAS BEEN SET TO HALF THE SPACING BETWEEN FINS/"
            "($R.RRR $U)./PLEASE CHECK THE OUTPUT CAREFULLY. CHANGE THE INPUT DATA/AND "
            "RE-RUN IF NECESSARY."},
      {523, "THE TUBESIDE PRESSURE DROP ($RRR.R $UUUUUU) MUST BE LESS/THAN THE INLET "
            "PRESSURE ($RRRRR.R $UUUUUU)./KELD HAS CONTINUED CHECKING THE INPUT DATA FOR "
            "FURTHER/ERRORS AND STOPPED EXECUTING./PLEASE CHANGE THE APPROPRIATE DATA AND "
            "TRY AGAIN./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const MessageEntry* e = find(c.number);
    ASSERT_NE(e, nullptr);
    // Wrapping one side in a string_view makes this compare characters; two plain char pointers
    // would be compared as addresses.
    EXPECT_EQ(std::string_view(e->text), c.text);
  }
}

}  // namespace message_texts_input_test
}  // namespace keld::engine
