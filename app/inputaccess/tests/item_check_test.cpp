#include "app/inputaccess/item_check.h"

#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/language.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;

std::string text(const ItemDataType& v) {
  std::string t = v.sStrVal();
  return t.erase(t.find_last_not_of(' ') + 1);
}

// The check databank's stream group (record 301) and mixture group (record
// 322), checked with a context whose look-ups the test decides.
class ItemCheck : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sb_InitUnitTables();
    LoadMessageTexts();
    datamodel::testing::installNoDefaultFill();
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_CHECK_PPP));
    datamodel::resetReaderWriterSeams();
    context_ = programItemCheckContext();
    context_.readQRI = true;
    context_.getValue = [this](std::int16_t r, std::int16_t i, std::int16_t, std::int16_t,
                               ItemDataType& v) {
      lookups_.push_back(std::to_string(r) + "/" + std::to_string(i));
      v.fFloatVal(related_), v.sStrVal(relatedText_);
    };
    context_.storeReply = [this](std::int16_t r) { replies_.push_back(r); };
    context_.markInputChanged = [this] { ++changed_; };
    context_.userDatabank = [](std::int16_t bank, const std::string&) {
      return bank == 3 ? std::vector<std::string>{"3 Oil", "7 Gas"} : std::vector<std::string>{};
    };
  }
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
  datamodel::DBDataSet bank_;
  ItemCheckContext context_;
  std::vector<std::string> lookups_;
  std::vector<std::int16_t> replies_;
  float related_ = 0;
  std::string relatedText_;
  int changed_ = 0;
};

constexpr std::int16_t kTemperature = 0, kFraction = 1, kCount = 2, kFlag = 4, kChoice = 5,
                       kLettered = 6, kUserCode = 7, kTwoLetters = 9, kYesFlag = 10;

TEST_F(ItemCheck, UnsetValuesAreNeverTested) {
  ScriptedPrompt prompt;
  for (std::int16_t offset : {kTemperature, kCount, kFlag, kChoice}) {
    for (const char* unset : {"*", " * ", "", "   "}) {
      ItemDataType v = check(offset, 1e9f, unset, 99);
      EXPECT_EQ(v.iIntVal(), 99);
      EXPECT_EQ(v.fFloatVal(), 1e9f);
    }
    EXPECT_EQ(check(offset, 1e30f, "given", 99).iIntVal(), 99);
  }
  EXPECT_EQ(changed_, 0);
}

TEST_F(ItemCheck, RealsAgainstTheirRangesInTheDataUnitSet) {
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
    EXPECT_EQ(changed_, 0);
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = check(kTemperature, 600, "600");
    EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f) << "the default of 300 K in degrees C";
    EXPECT_EQ(text(v), "26.85");
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Stream data / Temperature\r\nInput Value 600 out of Permitted range.\r\n Must be "
              "between -73.15 and 226.85\r\nInput value set to 26.85.");
    EXPECT_EQ(changed_, 1);
  }
  {
    ScriptedPrompt prompt({1});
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
    EXPECT_EQ(check(kTemperature, -80, "-80").fFloatVal(), -80.0f);
    EXPECT_NE(prompt.boxes.at(0).text.find("out of Expected range"), std::string::npos);
  }
}

// The upper permitted limit of the temperature is 500 K, 226.85 C: the limit
// itself passes, the next single above it is reset and marks the input.
TEST_F(ItemCheck, AHairAboveThePermittedLimitIsReset) {
  float limit = 0;
  std::string label, name;
  ConvertUnits(1, 1, 16, 500, limit, label, name);
  ASSERT_FLOAT_EQ(limit, 226.85f);
  {
    ScriptedPrompt prompt({1});  // outside the expected range only: a warning
    EXPECT_EQ(check(kTemperature, limit, "226.85").fFloatVal(), limit);
    EXPECT_NE(prompt.boxes.at(0).text.find("Expected"), std::string::npos);
    EXPECT_EQ(changed_, 0);
  }
  ScriptedPrompt prompt({1});
  const float above = std::nextafter(limit, 1e9f);
  ItemDataType v = check(kTemperature, above, "226.85001");
  EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f);
  EXPECT_NE(prompt.boxes.at(0).text.find("Permitted"), std::string::npos);
  EXPECT_EQ(changed_, 1);
}

TEST_F(ItemCheck, Record322TakesItsQuantityFromItem15OfRecord301) {
  context_.dataUnitSet = 2;  // heat load in Btu/h, latent heat in Btu/lb
  {
    ScriptedPrompt prompt;
    related_ = 1;  // quantity 8: permitted 0 to 6824 Btu/h
    EXPECT_EQ(check(0, 100, "100", 0, true).fFloatVal(), 100.0f);
    EXPECT_EQ(lookups_, std::vector<std::string>{"301/15"});
  }
  ScriptedPrompt prompt({1});
  related_ = 0;  // quantity 9: permitted 0 to 0.86 Btu/lb
  ItemDataType v = check(0, 100, "100", 0, true);
  EXPECT_NEAR(v.fFloatVal(), 100 / 2326.0, 1e-7) << "the default converted with the units letter";
}

TEST_F(ItemCheck, Integers) {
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
  EXPECT_EQ(changed_, 0) << "an integer reset does not mark the input";
}

TEST_F(ItemCheck, YesNoValuesReadFromACaseFile) {
  {
    ScriptedPrompt prompt;
    EXPECT_EQ(check(kFlag, 0, "x", 1).iIntVal(), 1);
    EXPECT_EQ(check(kFlag, 0, "x", 0).iIntVal(), 0);
  }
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
  context_.readQRI = false;
  ScriptedPrompt prompt;
  EXPECT_EQ(check(kFlag, 0, "x", 2).iIntVal(), 2);
  EXPECT_EQ(text(check(kChoice, 0, "9")), "9");
}

TEST_F(ItemCheck, EnumerationTexts) {
  struct ChoiceCase {
    std::int16_t offset;
    const char* in;
    std::int16_t choice;
    const char* stored;
    bool warned;
    const char* why;
  };
  const ChoiceCase kCases[] = {
      {kChoice, "2.0", 1, "2", false, "the part before the point"},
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

TEST_F(ItemCheck, UserDatabankCodes) {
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
  ItemDataType v = check(kUserCode, 0, "9");
  EXPECT_EQ(v.iIntVal(), 0);
  EXPECT_EQ(text(v), "");
  EXPECT_EQ(prompt.boxes.at(0).title, "KELD Warning Message  29");
}

TEST_F(ItemCheck, TheProgramsCheckUsesItsGlobals) {
  gbReadQRI = true, giDataUnitSet = 1, giMsgBoxReply = 0;
  ScriptedPrompt prompt({1});
  ItemDataType v;
  v.fFloatVal(600), v.sStrVal("600");
  EXPECT_EQ(ItemErrorCheck(v, *bank_.gxtPropertyRecords()->Item(0), *bank_.gxtPropertyEnums(),
                           *bank_.gxtPropertyItems(), kTemperature, 0, 0),
            0);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(giMsgBoxReply, 1);
}

}  // namespace
}  // namespace keld::app
