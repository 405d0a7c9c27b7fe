/*
 * Checks which definition the lookups return for a line or item number in a given mode, and what
 * the user is told when there is none. RecordLookup works on property tables it reads into a data
 * set of its own, while ItemTypeLookup loads a databank into the program's data set, which
 * fn_iFindItemType reads. The mode comes from giCalcMode, except in the test that passes its own
 * context.
 */
#include "app/inputaccess/lookup/record_lookup.h"

#include <stdexcept>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// The stream property tables of the lookup databank, in a data-model data set.
class RecordLookup : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    datamodel::testing::installNoDefaultFill();
    // A failed read ends SetUp here, before the tables are taken from the bank.
    ASSERT_TRUE(bank_.sb_ReadPPPCompiledDataBank(KELD_LOOKUP_PPP));
    datamodel::resetReaderWriterSeams();
    records_ = bank_.gxtPropertyRecords();
    items_ = bank_.gxtPropertyItems();
    count_ = static_cast<std::int16_t>(records_->Count());
  }
  datamodel::DBDataSet bank_;
  std::shared_ptr<datamodel::RecordTypes> records_;
  std::shared_ptr<datamodel::ItemTypes> items_;
  std::int16_t count_ = 0;
};

TEST_F(RecordLookup, FindsTheFirstRecordThatAppliesInTheMode) {
  struct LookupCase {
    std::int16_t mode, target, expected;
    const char* why;
  };
  const LookupCase kCases[] = {
      {1, 301, 0, "a record of the current mode"},
      {2, 302, 1, "the first of two definitions that applies"},
      {4, 302, 2, "the first does not apply, a later one does: no message"},
      {5, 7, 4, "a mode mask of 0 applies in every mode"},
      {1, 306, 3, "a line inside a combined record, whatever the mode"},
      {2, 305, 3, "the first line of a combined record in its mode"},
  };
  for (const LookupCase& c : kCases) {
    SCOPED_TRACE(c.why);
    ScriptedPrompt prompt;  // no box expected
    giCalcMode = c.mode;
    EXPECT_EQ(fn_iFindCombinedRecord(*records_, *items_, count_, c.target), c.expected);
  }
}

TEST_F(RecordLookup, TellsTheUserWhenALineIsNotRequiredOrIllegal) {
  struct MessageCase {
    std::int16_t mode, target;
    int reply;
    const char* text;
    const char* title;
  };
  const MessageCase kCases[] = {
      {2, 301, 1, " Input Line 301 not required for this mode.\r\nThe line is removed.\r\n",
       "Informative Message 1"},
      {1, 302, 2, " Input Line 302 not required for this mode.\r\nThe line is removed.\r\n",
       "Informative Message 1"},
      {1, 303, 1, " Input Line 303 is illegal.\r\nThe line is removed.\r\n",
       "Informative Message 2"},
      {1, 305, 2, " Input Line 305 not required for this mode.\r\nThe line is removed.\r\n",
       "Informative Message 1"},
  };
  for (const MessageCase& c : kCases) {
    SCOPED_TRACE(c.target);
    ScriptedPrompt prompt({c.reply});
    giCalcMode = c.mode;
    // Neither OK (1) nor Cancel (2), so the later comparison shows that the reply was stored.
    giMsgBoxReply = 0;
    EXPECT_EQ(fn_iFindCombinedRecord(*records_, *items_, count_, c.target), -1);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, c.text);
    EXPECT_EQ(prompt.boxes[0].title, c.title);
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOkCancel | platform::kMbIconInformation);
    EXPECT_EQ(giMsgBoxReply, c.reply);
  }
}

TEST_F(RecordLookup, WithoutCombinedRecordsALineInsideOneIsIllegal) {
  ScriptedPrompt prompt({1});
  giCalcMode = 2;
  EXPECT_EQ(fn_iFindRecordInList(*records_, count_, 306), -1);
  EXPECT_EQ(prompt.boxes.at(0).text, " Input Line 306 is illegal.\r\nThe line is removed.\r\n");
  EXPECT_EQ(fn_iFindRecordInList(*records_, count_, 7), 4);
  // 305 is the record's own number and mode 2 applies, so the items are not needed.
  EXPECT_EQ(fn_iFindRecordInList(*records_, count_, 305), 3);
}

TEST_F(RecordLookup, AModeOutsideOneToEightFailsWhenANumberMatches) {
  giCalcMode = 9;
  // The exception comes from fetching the mask, before a message could be shown, so no reply is
  // scripted.
  EXPECT_THROW(fn_iFindRecordInList(*records_, count_, 301), std::out_of_range);
}

TEST_F(RecordLookup, TheContextDecidesTheMaskAndTakesTheReply) {
  std::int16_t reply = 0;
  RecordLookupContext library{[] { return std::int16_t{8}; }, [&](std::int16_t r) { reply = r; }};
  giCalcMode = 1;
  EXPECT_EQ(findOldStyleRecord(*records_, items_.get(), count_, 302, library), 2);
  ScriptedPrompt prompt({2});
  EXPECT_EQ(findOldStyleRecord(*records_, items_.get(), count_, 301, library), -1);
  EXPECT_EQ(reply, 2);
  EXPECT_EQ(giMsgBoxReply, 0) << "the program's reply is not the library's";
}

class ItemTypeLookup : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    testing::TestFolder folder;
    gsProgramFolder = folder.path();
    std::filesystem::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
  }
};

TEST_F(ItemTypeLookup, FindsTheDefinitionOfTheModeWithoutAMessage) {
  ScriptedPrompt prompt;
  struct ItemCase {
    std::int16_t mode, record, item;
    std::string label;  // empty: none
  };
  // Item 3 of record 101 has one definition for mode 1 and another for mode 2, but none for mode
  // 4; item 99 is not found at all.
  const ItemCase kCases[] = {
      {1, 101, 3, "Tube length (design)"},
      {2, 101, 3, "Tube length (rating)"},
      {4, 101, 3, ""},
      {1, 101, 6, "Wall thickness"},  // iMode 0: found in every mode
      {1, 101, 99, ""},
  };
  for (const ItemCase& c : kCases) {
    giCalcMode = c.mode;
    SCOPED_TRACE(c.label);
    std::int16_t i = fn_iFindItemType(c.record, c.item);
    if (c.label.empty()) {
      EXPECT_EQ(i, -1);
      continue;
    }
    // Ends the test before -1 could be used as an index.
    ASSERT_NE(i, -1);
    // Only the length of the expected label is compared, so text behind it, such as padding, does
    // not count.
    EXPECT_EQ(fn_objItems()->Item(i)->sLabel.substr(0, c.label.size()), c.label);
  }
}

}  // namespace
}  // namespace keld::app
