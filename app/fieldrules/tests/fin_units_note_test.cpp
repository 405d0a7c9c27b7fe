// The note on the units of the fin performance data, compared as text.

#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "app/fieldrules/fin_units_note.h"
#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"

namespace keld::app::fieldrules::testing {
namespace {

// Checks the note composed from a unit-set code and a square mark, first by direct calls and then
// through an item change. The helper note() builds each expected text from its parts, and a table
// pairs codes and marks with these texts. The table runs once under the locale in force and once
// under a decimal comma. The fixture test stores a unit set on the stream item and looks for it in
// the recorded message boxes.
const std::string kFirstParagraph =
    "Please note that as most of the values for this item are non-dimensional, the values of "
    "'htc' and 'pd/row' cannot be converted to a different system of units. If you wish to "
    "convert to a different system of units then please enter the converted values manually.";
const std::string kBlanks(10, ' ');

// The arguments follow the order of the text: the current set with its two units, then each target
// set with factor and unit. Both factors multiply the current unit, so for SI the first target
// line ends in "Pa x .0040146 = ins H2O".
std::string note(const std::string& current, const std::string& htc, const std::string& pdRow,
                 const std::string& next, const std::string& htc1, const std::string& f1,
                 const std::string& g1, const std::string& pd1, const std::string& after,
                 const std::string& htc2, const std::string& f2, const std::string& g2,
                 const std::string& pd2) {
  return kFirstParagraph + "\r\rThe current units are " + current + ": 'htc' in " + htc +
         " and 'pd/row' in " + pdRow + ".\r\rTo convert to " + next +
         " units use the following conversion factors.\r" + htc + " x " + f1 + " = " + htc1 +
         kBlanks + pdRow + " x " + g1 + " = " + pd1 + "\r\rTo convert to " + after +
         " units use the following conversion factors.\r" + htc + " x " + f2 + " = " + htc2 +
         kBlanks + pdRow + " x " + g2 + " = " + pd2;
}

// A decimal comma in the C++ locale and the user's settings.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(FinDataUnitsNote, NamesTheUnitsAndTheFactorsOfEachUnitSet) {
  const std::string si = note("SI", "W/m² K", "Pa", "British/US", "Btu/h ft² F", ".1761", ".0040146",
                              "ins H2O", "Metric", "kcal/h m² C", ".8597977", ".1019708", "mm H2O");
  const std::string british =
      note("British/US", "Btu/h ft² F", "ins H2O", "Metric", "kcal/h m² C", "4.88244", "25.4",
           "mm H2O", "SI", "W/m² K", "5.678278", "249.0978", "Pa");
  const std::string metric = note("Metric", "kcal/h m² C", "mm H2O", "SI", "W/m² K", "1.163", "9.807",
                                  "Pa", "British/US", "Btu/h ft² F", ".2048043", ".03937119", "ins H2O");
  const std::string plain = note("SI", "W/m2 K", "Pa", "British/US", "Btu/h ft2 F", ".1761", ".0040146",
                                 "ins H2O", "Metric", "kcal/h m2 C", ".8597977", ".1019708", "mm H2O");
  struct Case {
    std::int16_t code;
    const char* mark;
    const std::string& expected;
  };
  // Codes 0 and -1 both give the SI note; 3, -2 and the two ends of the 16-bit range give the
  // first paragraph alone. The mark "2" changes only the exponents, as in "W/m2 K".
  const Case kCases[] = {{0, "²", si},  {-1, "²", si},           {1, "²", british},
                         {2, "²", metric}, {0, "2", plain},      {3, "²", kFirstParagraph},
                         {-2, "²", kFirstParagraph}, {32767, "²", kFirstParagraph},
                         {-32768, "2", kFirstParagraph}};
  for (const Case& c : kCases) EXPECT_EQ(composeFinDataUnitsNote(c.code, c.mark), c.expected) << c.code;
  // The locale takes ownership of the facet, so the bare new needs no delete. Number formatting
  // that followed this locale would turn .1761 into ",1761" and fail the second run.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const std::string separator = gsDecimalSep;
  gsDecimalSep = ",";
  for (const Case& c : kCases)
    EXPECT_EQ(composeFinDataUnitsNote(c.code, c.mark), c.expected) << c.code << " under a decimal comma";
  // Both settings are global and must be put back for later tests; the checks above are EXPECT, so
  // a mismatch still reaches these lines.
  gsDecimalSep = separator;
  std::locale::global(before);
}

TEST_F(RulesTest, TheNoteIsOfTheXSideUnitSetAndAnyOtherChangeTouchesNoControl) {
  enter(3, 0);
  // The X side's unit set, stream index 1.
  datamodel::ItemDataType units;
  std::int16_t type = 0;
  // The read fills the value and its type, and the store below hands both back with only the
  // integer changed.
  sb_getInputValue(201, 2, 1, 0, units, type);
  units.iIntVal(2);
  sb_PutInputValue(201, 2, 1, 0, units, type);
  EXPECT_EQ(caseFinDataUnitsNote(), composeFinDataUnitsNote(2, gsSquareSign));
  // The note of format 2 on the first set.
  FakeForm& f = load(6);
  giCurrentTabForm = 6;
  change(250, 3, 2);
  // ASSERT ends the test here when there is no box, before boxes[0] is read.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The current units are Metric"), std::string::npos) << boxes[0];
  // An item without fin data: the note is composed, nothing changes.
  f.log.clear();
  boxes.clear();
  change(105, 1, 4);
  EXPECT_TRUE(f.log.empty());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
