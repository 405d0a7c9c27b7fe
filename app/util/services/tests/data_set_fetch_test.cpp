// The data set's own fetch against the module fetch, over the fixture databank.
#include "app/util/services/data_set_fetch.h"

#include <filesystem>

#include "app/inputaccess/inputmgr.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;

// The text of a cleared value (an empty text in its field).
std::string cleared() {
  // The expected text is read back through sStrVal() instead of being written as "", so the
  // comparisons hold for whatever form the field gives an empty text.
  datamodel::ItemDataType v;
  v.sStrVal("");
  return v.sStrVal();
}

class DataSetFetch : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    gsProgramFolder = folder_.path();
    fs::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
  }
  struct Got {
    datamodel::ItemDataType value;
    // The start value -7 marks a type that the fetch never wrote: a different number counts as
    // found, and -7 itself as left alone.
    std::int16_t type = -7;
  };
  Got own(std::int16_t record, std::int16_t item) {
    Got g;
    // The value starts dirty, so a fetch that skipped clearing would show up as 99 or "old".
    // module() starts from a fresh value, which makes equality with own() prove that the old
    // contents are gone.
    g.value.iIntVal(99), g.value.fFloatVal(99), g.value.sStrVal("old");
    sb_getInputValue(gobjDataSet(), record, item, 0, 0, g.value, g.type);
    return g;
  }
  Got module(std::int16_t record, std::int16_t item) {
    Got g;
    sb_getInputValue(record, item, 0, 0, g.value, g.type);
    return g;
  }
  testing::TestFolder folder_;
};

TEST_F(DataSetFetch, BlocksGiveWhatTheModuleFetchGives) {
  ScriptedPrompt prompt;
  // Each pair is a record and an item, fetched both ways and compared field by field.
  const std::pair<std::int16_t, std::int16_t> kItems[] = {{0, 1}, {1, 2}, {300, 1}, {810, 2}};
  for (auto [record, item] : kItems) {
    SCOPED_TRACE(::testing::Message() << record << "/" << item);
    const Got a = own(record, item), b = module(record, item);
    EXPECT_NE(a.type, -7) << "found";
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.value.iIntVal(), b.value.iIntVal());
    EXPECT_EQ(a.value.fFloatVal(), b.value.fFloatVal());
    EXPECT_EQ(a.value.sStrVal(), b.value.sStrVal());
  }
  // Outside every block: cleared, and the type left as it was.
  for (std::int16_t record : {350, 900}) {
    const Got g = own(record, 1);
    EXPECT_EQ(g.type, -7);
    EXPECT_EQ(g.value.iIntVal(), 0);
    EXPECT_EQ(g.value.sStrVal(), cleared());
  }
}

TEST_F(DataSetFetch, PropertyRecordsShowTheirBoxAtEveryCall) {
  gbNeedPPP = false;  // no property input: the value stays cleared
  // Two passes show that the boxes come again on a repeated fetch. Each pass has its own prompt,
  // so the count of 2 covers one pass, with record 305 giving boxes[0] and record 405 boxes[1].
  for (int call = 0; call < 2; ++call) {
    ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk});
    const Got stream = own(305, 1);
    const Got component = own(405, 1);
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].text, "Ooops!!  Need PP data on Mech side!!!");
    EXPECT_EQ(prompt.boxes[1].text, "Ooops!!  Need component data on Mech side!!!");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk);
    EXPECT_EQ(prompt.boxes[0].title, gsProgramName);
    EXPECT_EQ(stream.value.sStrVal(), cleared());
    EXPECT_EQ(component.value.iIntVal(), 0);
  }
}

}  // namespace
}  // namespace keld::app
