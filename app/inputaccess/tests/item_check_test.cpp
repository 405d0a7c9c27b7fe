/*
 * Tests the range check of single input items: reals, integers, yes/no flags, enumeration texts
 * and user databank codes. In the first fixture, check() builds a value, picks the record, item
 * and enumeration tables from the loaded databank, runs itemRangeCheck with the context made in
 * SetUp, and hands back the value as the check left it. A ScriptedPrompt holds the answers for the
 * message boxes and keeps their texts, so a test can tell a silent result from a warning.
 * Settings, related values and file paths are changed on the fixture between calls. The last
 * fixture goes through the two ItemErrorCheck entry points, which find their settings in the
 * globals or in the data set.
 */
#include "app/inputaccess/item_check.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/language.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/checks/library_checks.h"
#include "datamodel/reader/reader_context.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace item_check_test {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;

// Strips trailing blanks only, so a leading blank stays and shows in expectations such as " 5".
// For a text of nothing but blanks find_last_not_of gives npos, npos + 1 wraps to 0, and the whole
// string is erased.
std::string text(const ItemDataType& v) {
  std::string t = v.sStrVal();
  return t.erase(t.find_last_not_of(' ') + 1);
}

// Which implementation a case runs through: the program's context (its
// globals) or the library's (the data set's members and the library's
// values); both run the one check.
enum class Host { Program, Library };

// Becomes the suffix of each test's name, so it must be unique per host and hold only letters,
// digits or underscores, as GoogleTest demands.
std::string hostName(const ::testing::TestParamInfo<Host>& info) {
  return info.param == Host::Program ? "Program" : "Library";
}

// The check databank's stream group (record 301) and mixture group (record
// 322), checked with each host's context, whose look-ups of related values
// the test decides. The reply and the reset mark go where the host keeps
// them.
class ItemCheck : public testing::ProgramTest, public ::testing::WithParamInterface<Host> {
 protected:
  // Each test starts from a freshly read databank with both reset marks cleared. A failed ASSERT
  // here keeps the test body from running on a half-loaded bank.
  void SetUp() override {
    ProgramTest::SetUp();
    sb_InitUnitTables();
    LoadMessageTexts();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_CHECK_PPP));
    datamodel::resetReaderWriterSeams();
    bank_.CreateExecutionFile = false;
    gbInputChanged = false;
    const std::string udb = (std::filesystem::path(folder_.path()) / "streams.udb").string();
    // Three lines, of which the two starting with 301 are the stream entries: code 003 is entry 0
    // and code 007 is entry 1, the 302 line between them not being counted. The unnamed stream is
    // destroyed at the end of the statement, so the file is flushed and closed before a check
    // opens it.
    std::ofstream(udb) << "301  003 Oil\r\n 302 data\r\n301  007 Gas\r\n";
    // The host's context is made first and then partly overwritten, so both hosts run with the
    // same units, databank file and related values while the rest stays as the host provides it.
    context_ = library() ? datamodel::libraryItemCheckContext(bank_, 1) : programItemCheckContext();
    context_.readQRI = true;
    context_.dataUnitSet = 1;
    // Captures the path by value, because udb is a local that is gone once SetUp returns.
    context_.userDatabankFile = [udb](bool streams) { return streams ? udb : std::string(); };
    // Notes each look-up as "record/item" and answers from the fixture's members. They are read
    // when the check calls, so a test can change related_ or relatedText_ between two checks.
    context_.getValue = [this](std::int16_t r, std::int16_t i, std::int16_t, std::int16_t,
                               ItemDataType& v) {
      lookups_.push_back(std::to_string(r) + "/" + std::to_string(i));
      v.fFloatVal(related_), v.sStrVal(relatedText_);
    };
  }
  bool library() const { return GetParam() == Host::Library; }
  // The host's reset mark: gbInputChanged or CreateExecutionFile.
  int changed() const { return library() ? bank_.CreateExecutionFile : gbInputChanged; }
  std::int16_t reply() const { return library() ? bank_.LastMessageAnswer() : giMsgBoxReply; }
  // The number, the text and the integer are set independently; nothing here derives one from
  // another. A test of an integer item must therefore pass i itself, since it is 0 when left out,
  // whatever s says.
  ItemDataType check(std::int16_t offset, float real, const std::string& s, std::int16_t i = 0,
                     bool mixture = false) {
    ItemDataType v;
    v.fFloatVal(real), v.sStrVal(s), v.iIntVal(i);
    auto& records = mixture ? *bank_.gxtMixtureSprdShtRecords() : *bank_.gxtPropertyRecords();
    auto& items = mixture ? *bank_.gxtMixtureSprdShtItems() : *bank_.gxtPropertyItems();
    auto& enums = mixture ? *bank_.gxtMixtureSprdShtEnums() : *bank_.gxtPropertyEnums();
    itemRangeCheck(v, *records.Item(0), enums, items, offset, 0, 0, context_);
    return v;
  }
  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
  ItemCheckContext context_;
  std::vector<std::string> lookups_;
  float related_ = 0;
  std::string relatedText_;
};

INSTANTIATE_TEST_SUITE_P(BothHosts, ItemCheck, ::testing::Values(Host::Program, Host::Library),
                         hostName);

// Positions within the property record, passed as the offset of check(). They must match the item
// order in the check databank; positions 3 and 8 are not named here.
constexpr std::int16_t kTemperature = 0, kFraction = 1, kCount = 2, kFlag = 4, kChoice = 5,
                       kLettered = 6, kUserCode = 7, kTwoLetters = 9, kYesFlag = 10;

// An item counts as not given when its text is a star or blank, whatever its numbers hold, or when
// its float is 1e30, whatever its text says.
TEST_P(ItemCheck, UnsetValuesAreNeverTested) {
  ScriptedPrompt prompt;
  for (std::int16_t offset : {kTemperature, kCount, kFlag, kChoice}) {
    for (const char* unset : {"*", " * ", "", "   "}) {
      // Both numbers would fail if they were looked at: 1e9 is far above the temperature limit of
      // 226.85 and 99 is above the count's limit of 10. Finding them unchanged shows that the
      // check returned early.
      ItemDataType v = check(offset, 1e9f, unset, 99);
      EXPECT_EQ(v.iIntVal(), 99);
      EXPECT_EQ(v.fFloatVal(), 1e9f);
    }
    EXPECT_EQ(check(offset, 1e30f, "given", 99).iIntVal(), 99);
  }
  EXPECT_EQ(changed(), 0);
}

// Two ranges apply. A value outside the expected range brings a warning and is kept; one outside
// the permitted range is replaced by the item's default and marks the input as changed. The blocks
// share one fixture, so the test for an unset mark has to come before the 600 that sets it.
TEST_P(ItemCheck, RealsAgainstTheirRangesInTheDataUnitSet) {
  {
    ScriptedPrompt prompt;
    EXPECT_EQ(check(kTemperature, 20, "20").fFloatVal(), 20.0f) << "inside both ranges";
    EXPECT_EQ(check(kFraction, 1, "1").fFloatVal(), 1.0f) << "a permitted limit is accepted";
  }
  {
    ScriptedPrompt prompt({1});
    EXPECT_EQ(check(kTemperature, 150, "150").fFloatVal(), 150.0f);
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Stream data / Temperature\r\nInput value 150 out of Expected range.\r\n Must be "
              "between -73.15 and 226.85");
    EXPECT_EQ(prompt.boxes[0].title, "Warning");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconExclamation);
    EXPECT_EQ(changed(), 0);
  }
  {
    ScriptedPrompt prompt({1});
    // 600 C is 873.15 K, above the permitted 500 K. The default is held as 300 K and converted to
    // the data's units, 300 - 273.15 = 26.85, before it is stored as number and text.
    ItemDataType v = check(kTemperature, 600, "600");
    EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f) << "the default of 300 K in degrees C";
    EXPECT_EQ(text(v), "26.85");
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Stream data / Temperature\r\nInput Value 600 out of Permitted range.\r\n Must be "
              "between -73.15 and 226.85\r\nInput value set to 26.85.");
    EXPECT_EQ(changed(), 1);
  }
  {
    ScriptedPrompt prompt({1});
    // The literal becomes the next single above 1, so the limit is compared exactly, with no
    // tolerance. Only the text tells that the item is now unset, so code reading it has to look
    // there before using the float.
    ItemDataType v = check(kFraction, 1.0000001f, "1.0000001");
    EXPECT_EQ(text(v), "") << "a default of \"Blank\" makes it unset";
    EXPECT_EQ(v.fFloatVal(), 1.0000001f) << "the float keeps the rejected number";
    EXPECT_NE(prompt.boxes.at(0).text.find("\r\nInput value set to blank."), std::string::npos);
  }
  // -80 is below the permitted -73.15 C, but in British units -80 F lies
  // above -99.67 F: only the expected range is missed.
  {
    ScriptedPrompt prompt({1});
    EXPECT_FLOAT_EQ(check(kTemperature, -80, "-80").fFloatVal(), 26.85f);
  }
  context_.dataUnitSet = 2;
  {
    ScriptedPrompt prompt({1});
    // -80 F is 379.67 / 1.8 = 210.93 K, above the lower limit of 200 K, so the same number that
    // was reset in degrees C is now kept.
    EXPECT_EQ(check(kTemperature, -80, "-80").fFloatVal(), -80.0f);
    EXPECT_NE(prompt.boxes.at(0).text.find("out of Expected range"), std::string::npos);
  }
}

// The upper permitted limit of the temperature is 500 K, 226.85 C: the limit
// itself passes, the next single above it is reset and marks the input.
TEST_P(ItemCheck, AHairAboveThePermittedLimitIsReset) {
  float limit = 0;
  std::string label, name;
  // The limit is taken from the conversion routine instead of being typed in, because the test
  // depends on its exact last bit. The assertion that follows allows a few units in the last place
  // and only guards against a wrong quantity or unit set.
  ConvertUnits(1, 1, 16, 500, limit, label, name);
  ASSERT_FLOAT_EQ(limit, 226.85f);
  {
    ScriptedPrompt prompt({1});  // outside the expected range only: a warning
    EXPECT_EQ(check(kTemperature, limit, "226.85").fFloatVal(), limit);
    EXPECT_NE(prompt.boxes.at(0).text.find("Expected"), std::string::npos);
    EXPECT_EQ(changed(), 0);
  }
  ScriptedPrompt prompt({1});
  // One representable step is the smallest excess a single can show; a comparison with any slack
  // would let it pass.
  const float above = std::nextafter(limit, 1e9f);
  ItemDataType v = check(kTemperature, above, "226.85001");
  EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f);
  EXPECT_NE(prompt.boxes.at(0).text.find("Permitted"), std::string::npos);
  EXPECT_EQ(changed(), 1);
}

// The same 100 is put in twice and only the related value differs: as a heat load it lies within 0
// to 6824, as a latent heat it is far above 0.86 and is reset.
TEST_P(ItemCheck, Record322TakesItsQuantityFromItem15OfRecord301) {
  context_.dataUnitSet = 2;  // heat load in Btu/h, latent heat in Btu/lb
  {
    ScriptedPrompt prompt;
    related_ = 1;  // quantity 8: permitted 0 to 6824 Btu/h
    EXPECT_EQ(check(0, 100, "100", 0, true).fFloatVal(), 100.0f);
    // Comparing the whole list also proves that the check made just this one look-up.
    EXPECT_EQ(lookups_, std::vector<std::string>{"301/15"});
  }
  ScriptedPrompt prompt({1});
  related_ = 0;  // quantity 9: permitted 0 to 0.86 Btu/lb
  ItemDataType v = check(0, 100, "100", 0, true);
  // The default is 100 J/kg and one Btu/lb is 2326 J/kg, which gives about 0.043. The tolerance is
  // tight because the expected number is so small.
  EXPECT_NEAR(v.fFloatVal(), 100 / 2326.0, 1e-7) << "the default converted with the units letter";
}

// The integer member decides, not the text: 5 passes, 9 is outside the expected range but kept,
// and 0 is below the permitted 1 and becomes the default 5. The stored text " 5" has a leading
// blank in the sign's place.
TEST_P(ItemCheck, Integers) {
  {
    ScriptedPrompt prompt;
    EXPECT_EQ(check(kCount, 0, "5", 5).iIntVal(), 5);
  }
  {
    ScriptedPrompt prompt({1});
    EXPECT_EQ(check(kCount, 0, "9", 9).iIntVal(), 9);
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Stream data / Count\r\nInput value 9 out of Expected range.\r\n Must be between 1 "
              "and 10");
  }
  ScriptedPrompt prompt({1});
  ItemDataType v = check(kCount, 0, "0", 0);
  EXPECT_EQ(v.iIntVal(), 5);
  EXPECT_EQ(text(v), " 5");
  EXPECT_EQ(prompt.boxes.at(0).text,
            "Stream data / Count\r\nInput value 0 out of Permitted range.\r\n Must be between 1 "
            "and 10\r\nInput value set to 5.");
  EXPECT_EQ(changed(), 0) << "an integer reset does not mark the input";
}

// Stored flags are 1 for yes and 0 for no, while the item's default is written as 1 or 2. A
// default of 2 therefore ends up as 0.
TEST_P(ItemCheck, YesNoValuesReadFromACaseFile) {
  {
    ScriptedPrompt prompt;
    EXPECT_EQ(check(kFlag, 0, "x", 1).iIntVal(), 1);
    EXPECT_EQ(check(kFlag, 0, "x", 0).iIntVal(), 0);
  }
  // Uses an item whose default is yes, so that the result 1 can only come from the default and not
  // from a bad value turned into no.
  for (std::int16_t bad : {2, -1}) {
    ScriptedPrompt prompt({1});
    EXPECT_EQ(check(kYesFlag, 0, "x", bad).iIntVal(), 1) << "the default 1 is yes";
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  for (std::int16_t bad : {2, -1}) {
    ScriptedPrompt prompt({1});
    EXPECT_EQ(check(kFlag, 0, "x", bad).iIntVal(), 0) << "the default 2 is no";
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Stream data / Flag\r\nInput value of " + std::to_string(bad) +
                  " must be 1 for yes or 2 for no.\r\nInput value set to the default of 2.");
  }
  // With readQRI off neither test applies: the 2 that was replaced above stays, and the choice
  // text comes back as given.
  context_.readQRI = false;
  ScriptedPrompt prompt;
  EXPECT_EQ(check(kFlag, 0, "x", 2).iIntVal(), 2);
  EXPECT_EQ(text(check(kChoice, 0, "9")), "9");
}

TEST_P(ItemCheck, EnumerationTexts) {
  struct ChoiceCase {
    std::int16_t offset;
    const char* in;
    // The expected integer is the entry's position in the enumeration, counted from 0, except for
    // a text accepted as a plain number, where it is that number.
    std::int16_t choice;
    const char* stored;
    bool warned;
    const char* why;
  };
  // The whole text is compared first, which is why "3.0" finds entry 3. Only if that fails and
  // there is a point is the part before it used, cut to the length of the stored values: "12.0"
  // gives "12", then "1", entry 0. A text without a point is not cut, so "12" is illegal.
  const ChoiceCase kCases[] = {
      {kChoice, "2.0", 1, "2", false, "the part before the point"},
      {kChoice, "3.0", 3, "3.0", false, "a stored value with a point is chosen by its whole text"},
      {kChoice, "3", 2, "3", false, "3 is the entry that stores 3"},
      {kChoice, "3.00", 2, "3", false, "no entry stores 3.00: the part before the point"},
      {kChoice, "12.0", 0, "1", false, "cut to one character like the stored values"},
      {kChoice, "12", 1, "2", true, "without a point: illegal, the default"},
      {kChoice, ".5", 1, "2", false, "nothing before the point: the default, silently"},
      {kTwoLetters, "12.0", 1, "12", false, "stored values of two characters"},
      {kLettered, "15", 15, "15", false, "a number inside the expected range"},
      {kLettered, "25", 0, "A", true, "outside it: the default"},
  };
  for (const ChoiceCase& c : kCases) {
    SCOPED_TRACE(c.why);
    ScriptedPrompt prompt(c.warned ? std::vector<int>{1} : std::vector<int>{});
    // Starts the integer at -5, which no case expects, so that a choice of 0 must have been
    // written by the check.
    ItemDataType v = check(c.offset, 0, c.in, -5);
    EXPECT_EQ(v.iIntVal(), c.choice);
    EXPECT_EQ(text(v), c.stored);
  }
  ScriptedPrompt prompt({1});
  check(kChoice, 0, "12");
  EXPECT_EQ(prompt.boxes.at(0).text,
            "Stream data / Choice\r\nInput value of 12 is illegal.\r\nInput value set to the "
            "default of 2 selecting Two");
}

// Item 3 of record 301 names the source of the code. Only for a source of 2 is the code looked up
// in the databank file; otherwise it is read as a number and rounded, 7.6 becoming 8.
TEST_P(ItemCheck, UserDatabankCodes) {
  {
    ScriptedPrompt prompt;
    relatedText_ = "1";  // not the user databank: the code is taken as a number
    EXPECT_EQ(check(kUserCode, 0, "7.6").iIntVal(), 8);
    relatedText_ = "2";
    ItemDataType v = check(kUserCode, 0, "7");
    EXPECT_EQ(v.iIntVal(), 1) << "entry 2 of the databank";
    EXPECT_EQ(text(v), "7");
    EXPECT_EQ(lookups_.back(), "301/3");
  }
  ScriptedPrompt prompt({1});
  // No 301 line has the code 9, so the text is emptied, the integer set to 0 and a warning shown.
  ItemDataType v = check(kUserCode, 0, "9");
  EXPECT_EQ(v.iIntVal(), 0);
  EXPECT_EQ(text(v), "");
  EXPECT_EQ(prompt.boxes.at(0).title,
            library() ? " Warning Message  29" : "KELD Warning Message  29")
      << "message 29 of the host's own table";
  relatedText_ = "2.0";  // a source of 2 with a point is the user databank too
  {
    ScriptedPrompt none;
    // The result 0 is entry 0, code 003, and not the 0 of a failed look-up; the empty script is
    // what tells them apart, since a failure would need a box.
    EXPECT_EQ(check(kUserCode, 0, "3").iIntVal(), 0);
  }
  context_.userDatabankFile = [this](bool) { return folder_.path() + "/missing.udb"; };
  ScriptedPrompt missing({1});
  EXPECT_EQ(text(check(kUserCode, 0, "3")), "") << "no databank file: no entries";
  EXPECT_EQ(missing.boxes.size(), 1u);
}

TEST_P(ItemCheck, TheReplyIsSetToOKOnEntryAndTakesEachBoxsAnswer) {
  {
    ScriptedPrompt prompt({2});
    check(kTemperature, 150, "150");
    EXPECT_EQ(reply(), 2);
  }
  // Runs without a scripted answer because 20 raises no box. The earlier reply of 2 must not
  // survive, or a caller would take it for the answer to this check.
  check(kTemperature, 20, "20");
  EXPECT_EQ(reply(), 1);
}

// The two entry points with their own contexts: the program's reads its
// globals, the library's the data set and its module values; a reset real
// gives the program's text with the user's decimal separator and the
// library's with a point.
class ItemCheckEntry : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sb_InitUnitTables();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_CHECK_PPP));
    datamodel::resetReaderWriterSeams();
    // A comma makes the two hosts' texts differ, 26,85 against a point, so a mix-up of their
    // formatting shows.
    gsDecimalSep = ",";
  }
  ItemDataType rejected() {
    ItemDataType v;
    v.fFloatVal(600), v.sStrVal("600");
    return v;
  }
  datamodel::DBDataSet bank_;
};

TEST_F(ItemCheckEntry, TheProgramsCheckUsesItsGlobals) {
  // The reply starts at 0 and the mark at false, values the check has to overwrite, so a pass
  // cannot come from what an earlier test left in these globals.
  gbReadQRI = true, giDataUnitSet = 1, giMsgBoxReply = 0, gbInputChanged = false;
  ScriptedPrompt prompt({1});
  ItemDataType v = rejected();
  // The result is 0 although the value is reset; a caller learns of the reset from the value and
  // the mark.
  EXPECT_EQ(ItemErrorCheck(v, *bank_.gxtPropertyRecords()->Item(0), *bank_.gxtPropertyEnums(),
                           *bank_.gxtPropertyItems(), kTemperature, 0, 0),
            0);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f);
  EXPECT_EQ(text(v), "26,85");
  EXPECT_TRUE(gbInputChanged);
  EXPECT_FALSE(bank_.CreateExecutionFile);
  EXPECT_EQ(giMsgBoxReply, 1);
}

TEST_F(ItemCheckEntry, TheLibrarysCheckUsesTheDataSet) {
  bank_.readerContext().giUnits = 2;  // British: the default of 300 K is 80.33 F
  bank_.readerContext().iLastMessageAnswer = 0;
  bank_.CreateExecutionFile = false;
  gbInputChanged = false;
  ScriptedPrompt prompt({1});
  ItemDataType v = rejected();
  v.fFloatVal(1000), v.sStrVal("1000");
  EXPECT_EQ(bank_.ItemErrorCheck(v, *bank_.gxtPropertyRecords()->Item(0), *bank_.gxtPropertyEnums(),
                                 *bank_.gxtPropertyItems(), kTemperature, 0, 0, 1),
            0);
  // (300 - 273.15) * 1.8 + 32 = 80.33. The text is compared digit by digit, as it shows the
  // single-precision result 80.33005.
  EXPECT_NEAR(v.fFloatVal(), 80.33f, 1e-4);
  EXPECT_EQ(text(v), "80.33005") << "the library's conversion, its digits";
  EXPECT_NE(prompt.boxes.at(0).text.find(" Must be between -99.67014 and 440.3304\r\n"),
            std::string::npos)
      << prompt.boxes.at(0).text;
  EXPECT_TRUE(bank_.CreateExecutionFile);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_EQ(bank_.LastMessageAnswer(), 1);
  bank_.readerContext().giUnits = 1;
}

}  // namespace item_check_test
}  // namespace keld::app
