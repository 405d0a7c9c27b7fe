/*
 * Tests the newer item check, which reports a reset through its result: 1 when a real or integer
 * broke its permitted range, 0 otherwise, even when a yes/no or enumeration value fell back to its
 * default. Each case sets units, warning suppression and the readQRI flag through helpers that
 * write to the side the current host reads, then calls check(). That finds the item's index in the
 * loaded databank and enters through the program's function or the data set's method. The value is
 * changed in place, and the ScriptedPrompt supplies the answers and records the texts of the
 * boxes.
 */
#include "app/inputaccess/new_item_check.h"

#include <stdexcept>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"

namespace keld::app {
namespace new_item_check_test {

using datamodel::ItemDataType;
using testing::ScriptedPrompt;

// Removes trailing blanks only; a leading blank is part of what the check stores, as in " 25.4".
// An all-blank text comes back empty.
std::string text(const ItemDataType& v) {
  std::string t = v.sStrVal();
  return t.erase(t.find_last_not_of(' ') + 1);
}

// Which entry point a case runs through: the program's NewItemErrorCheck
// (its globals) or the library's, the data set's NewItemErrorCheck through
// fn_iNewItemRangeCheck (the data set's members); both run the one check.
enum class Host { Program, Library };

std::string hostName(const ::testing::TestParamInfo<Host>& info) {
  return info.param == Host::Program ? "Program" : "Library";
}

class NewItemCheck : public testing::ProgramTest, public ::testing::WithParamInterface<Host> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sb_InitUnitTables();
    ASSERT_NO_THROW(bank_.loadCompiledDatabank(
        platform::readWholeFile(KELD_CHECK_BANK, 1 << 30).value_or(""), KELD_CHECK_BANK));
    datamodel::resetReaderWriterSeams();
    // Puts the data set's units to 1 for the sets and groups the tests read, so a test names only
    // the group it changes. The program's giUnitsCurrentBlocks is not written here.
    for (std::int16_t i = 0; i <= 70; ++i)
      for (std::int16_t g = 0; g <= 8; ++g)
        bank_.UnitsCurrentBlocks(i, g, 1);
    readQRI(true);
  }
  bool library() const { return GetParam() == Host::Library; }
  // The conditional yields the chosen variable itself, so the assignment reaches only the current
  // host's flag and leaves the other alone.
  void readQRI(bool on) { (library() ? bank_.ReadQRI : gbReadQRI) = on; }
  // Needs a real branch, because the data set takes its units through a call while the program's
  // are array elements.
  void unitSet(std::int16_t set, std::int16_t group, std::int16_t units) {
    if (library())
      bank_.UnitsCurrentBlocks(set, group, units);
    else
      giUnitsCurrentBlocks[static_cast<std::size_t>(set)][static_cast<std::size_t>(group)] = units;
  }
  void suppress(std::int16_t mask, std::int16_t current) {
    (library() ? bank_.SuppressWarningMessages : giSuppressWarningMessages) = mask;
    (library() ? bank_.SuppressWarningsCurrent : giSuppressWarningsCurrent) = current;
  }
  std::int16_t reply() const { return library() ? bank_.LastMessageAnswer() : giMsgBoxReply; }
  std::int16_t index(std::int16_t record, std::int16_t item) {
    return bank_.gxtItems()->IndexOf(record, item);
  }
  // The label's surrounding blanks do not appear in the boxes, which begin "Tubes / Diameter". The
  // argument 5 is the value set of the call, which matters for the units test below.
  std::int16_t check(std::int16_t record, std::int16_t item, ItemDataType& v) {
    const std::string label = record == 201 ? " Process " : " Tubes ";
    if (library())
      return bank_.NewItemErrorCheck(v, label, *bank_.gxtEnums(), *bank_.gxtItems(),
                                     index(record, item), 5, 0);
    return NewItemErrorCheck(v, label, *bank_.gxtEnums(), *bank_.gxtItems(), index(record, item), 5,
                             0);
  }
  ItemDataType value(float real, const std::string& s, std::int16_t i = 0) {
    ItemDataType v;
    v.fFloatVal(real), v.sStrVal(s), v.iIntVal(i);
    return v;
  }
  datamodel::DBDataSet bank_;
};

INSTANTIATE_TEST_SUITE_P(BothHosts, NewItemCheck, ::testing::Values(Host::Program, Host::Library),
                         hostName);

// The diameter is expected within 10 to 500 mm and permitted within 1 to 1000 mm.
TEST_P(NewItemCheck, RealsNameBothRangesAndSayWhenTheyReset) {
  {
    ScriptedPrompt prompt({1});            // the expected range only
    ItemDataType v = value(1000, "1000");  // 1000 mm: the permitted limit
    EXPECT_EQ(check(101, 1, v), 0);
    EXPECT_EQ(v.fFloatVal(), 1000.0f);
    // Two ways of being unset, a float of 1e30 and a text of a star. Both are paired with a 5000
    // that would otherwise be rejected, and the single scripted answer is already used by the 1000
    // above.
    ItemDataType unset = value(1e30f, "5000");
    EXPECT_EQ(check(101, 1, unset), 0);
    ItemDataType star = value(5000, " * ");
    EXPECT_EQ(check(101, 1, star), 0);
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(600, "600");
    EXPECT_EQ(check(101, 1, v), 0);
    EXPECT_EQ(v.fFloatVal(), 600.0f);
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Tubes / Diameter\r\nInput value 600 out of Expected range.\r\n\r\nExpected range: "
              "\t10 and 500\r\nPermitted range: \t1 and 1000");
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(1001, "1001");
    EXPECT_EQ(check(101, 1, v), 1);
    EXPECT_FLOAT_EQ(v.fFloatVal(), 25.4f);
    EXPECT_EQ(text(v), " 25.4");
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Tubes / Diameter\r\nInput Value 1001 out of Permitted range.\r\n\r\nPermitted "
              "range: \t1 and 1000\r\nInput value set to 25.4.");
  }
  {
    ScriptedPrompt prompt({1});
    // With no default to store, the text is emptied and the float keeps 0.5. The result is still
    // 1, and the box leaves out the sentence about a new value.
    ItemDataType v = value(0.5f, "0.5");
    EXPECT_EQ(check(101, 2, v), 1) << "no default text: unset, still reset";
    EXPECT_EQ(text(v), "");
    EXPECT_EQ(v.fFloatVal(), 0.5f);
    EXPECT_EQ(prompt.boxes.at(0).text.find("set to"), std::string::npos);
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(2000, "2000");
    check(101, 6, v);
    EXPECT_NE(prompt.boxes.at(0).text.find("\t0 and 1235."), std::string::npos)
        << "limits through the check format";
  }
}

// The units come from set 0 and the record's hundreds, group 1 for record 101, not from the value
// set 5 passed in.
TEST_P(NewItemCheck, TheUnitSetIsTheRecordGroupsAndExpectedWarningsMayBeSuppressed) {
  unitSet(0, 1, 2);  // geometry in British units
  unitSet(5, 1, 1);  // another value set: not read
  {
    ScriptedPrompt prompt;
    // 1 in is 25.4 mm and lies inside the expected range, whereas 1 mm would have raised a
    // warning; the silence proves that inches were used.
    ItemDataType v = value(1, "1");  // 1 in
    EXPECT_EQ(check(101, 1, v), 0);
  }
  suppress(4, 2);
  {
    ScriptedPrompt prompt({1});  // the file-save preference does not hold while viewing a tab
    // 30 in is 762 mm, beyond the expected 500 but within the permitted 1000, so only the
    // suppression settings decide whether a box appears.
    ItemDataType v = value(30, "30");
    EXPECT_EQ(check(101, 1, v), 0);
  }
  suppress(2, 2);
  {
    ScriptedPrompt prompt;  // the expected warning is suppressed
    ItemDataType v = value(30, "30");
    EXPECT_EQ(check(101, 1, v), 0);
  }
  {
    ScriptedPrompt prompt({1});  // the permitted test is not
    // 50 in is 1270 mm, above the permitted 1000. The default of 25.4 mm comes back as 1 in.
    ItemDataType v = value(50, "50");
    EXPECT_EQ(check(101, 1, v), 1);
    EXPECT_FLOAT_EQ(v.fFloatVal(), 1.0f);
  }
  // Record 950 leads to group 9, one past the last group 8. Each host fails with its own exception
  // type, so a caller has to catch the one belonging to its entry point.
  ItemDataType beyond = value(0, "1", 1);
  if (library())
    EXPECT_THROW(check(950, 1, beyond), datamodel::DatabaseError) << "record group 9";
  else
    EXPECT_THROW(check(950, 1, beyond), std::out_of_range) << "record group 9";
}

TEST_P(NewItemCheck, IntegersYesNoAndEnumerations) {
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(0, "12", 12);
    EXPECT_EQ(check(101, 3, v), 1);
    EXPECT_EQ(v.iIntVal(), 3);
    EXPECT_EQ(text(v), " 3");
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Tubes / Passes\r\nInput value 12 out of Permitted range.\r\n\r\nPermitted range: "
              "\t1 and 10\r\nInput value set to 3.");
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(0, "120", 120);
    // A Blank default clears the text and still counts as a reset, so the result is 1 as for the
    // item with a real default.
    EXPECT_EQ(check(101, 7, v), 1);
    EXPECT_EQ(text(v), "") << "a default of Blank: unset, never 0 below the permitted 1";
    EXPECT_EQ(prompt.boxes.at(0).text,
              "Tubes / Rows\r\nInput value 120 out of Permitted range.\r\n\r\nPermitted range: "
              "\t1 and 99\r\n");
  }
  {
    ScriptedPrompt prompt({1});
    ItemDataType v = value(0, "x", 2);
    EXPECT_EQ(check(101, 4, v), 0);
    EXPECT_EQ(v.iIntVal(), 0) << "the default 2 is no";
  }
  struct ChoiceCase {
    const char* in;
    std::int16_t choice;
    const char* stored;
    bool warned;
  };
  // Here the part before the point is what gets matched: "3.0" becomes "3" and is stored so. ".7"
  // has nothing before the point and takes the default without a box, while "25" is outside the
  // accepted numbers and warns.
  const ChoiceCase kChoices[] = {
      {"3.0", 3, "3", false},  // the last of two matching entries
      {"15", 15, "15", false},
      {"25", 0, "1", true},
      {".7", 0, "1", false},
  };
  for (const ChoiceCase& c : kChoices) {
    SCOPED_TRACE(c.in);
    ScriptedPrompt prompt(c.warned ? std::vector<int>{1} : std::vector<int>{});
    // -1 is no valid choice, so an expected 0 has to come from the check.
    ItemDataType v = value(0, c.in, -1);
    EXPECT_EQ(check(101, 5, v), 0);
    EXPECT_EQ(v.iIntVal(), c.choice);
    EXPECT_EQ(text(v), c.stored);
  }
  readQRI(false);
  ScriptedPrompt prompt;
  ItemDataType v = value(0, "x", 2);
  check(101, 4, v);
  EXPECT_EQ(v.iIntVal(), 2);
}

// 300 C is 573.15 K and is reset to 300 K, 26.85 C. The box shows the upper limit 226.85 with four
// digits, as 226.9.
TEST_P(NewItemCheck, TemperaturesInDegrees) {
  ScriptedPrompt prompt({1});
  ItemDataType v = value(300, "300");  // 300 C, beyond 500 K
  EXPECT_EQ(check(201, 1, v), 1);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 26.85f);
  EXPECT_NE(prompt.boxes.at(0).text.find("\t-73.15 and 226.9\r\n"), std::string::npos);
  EXPECT_EQ(reply(), 1);
}

}  // namespace new_item_check_test
}  // namespace keld::app
