// Item status on the definitions with its events, the queries over the
// host's errors collection, the number format of range limits, and the
// stream/component consistency test.

#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/tests/test_support.h"
#include "datamodel/writer/check_value_format.h"
#include "datamodel/writer/item_status.h"
#include "datamodel/writer/tests/round_trip_support.h"
#include "datamodel/writer/tests/writer_support.h"

namespace keld::datamodel::testing {
namespace {

// Keeps each status event as one row of six numbers in the order the signal passes them: record,
// item, index, step, definition index, new status. The bool of the error and warning events
// becomes 1 or 0, so rows compare directly with int vectors. The handlers capture this, so the log
// must stay in place while the data set can still raise events.
struct EventLog {
  std::vector<std::vector<int>> required, error, warning;
  explicit EventLog(DBDataSet& ds) {
    ds.RequiredStatusChanged.connect([this](std::int16_t& r, std::int16_t& i, std::int16_t& x,
                                            std::int16_t& s, std::int16_t& d, std::int16_t& v) {
      required.push_back({r, i, x, s, d, v});
    });
    ds.ErrorStatusChanged.connect([this](std::int16_t& r, std::int16_t& i, std::int16_t& x,
                                         std::int16_t& s, std::int16_t& d, bool& v) {
      error.push_back({r, i, x, s, d, v});
    });
    ds.WarningStatusChanged.connect([this](std::int16_t& r, std::int16_t& i, std::int16_t& x,
                                           std::int16_t& s, std::int16_t& d, bool& v) {
      warning.push_back({r, i, x, s, d, v});
    });
  }
};

// Finds the definition through row 0 of the record's table, which is the number the events carry
// fifth. Tests compare with it to tell which definition was marked.
std::int16_t definitionOf(DBDataSet& ds, std::int16_t r, std::int16_t item) {
  return tableOfRecord(ds, r).Item(0, positionOf(ds, r, item))->iItemIndex();
}

TEST(ItemStatus, RequiredOnceErrorEveryTime) {
  auto ds = writerDataSet();
  EventLog log(*ds);
  std::int16_t d = definitionOf(*ds, 103, 2);
  // Read before any mark, because a required mark is reported as the old status plus 100.
  std::int16_t before = ds->gxtItems()->Item(d)->iReqStatus;
  EXPECT_EQ(ds->SetInputValueRequired(103, 2, 0, 0), 0);
  EXPECT_EQ(ds->SetInputValueRequired(103, 2, 0, 0), 0);
  ASSERT_EQ(log.required.size(), 1u) << "the second mark changes nothing";
  EXPECT_EQ(log.required[0], (std::vector<int>{103, 2, 0, 0, d, before + 100}));
  // Unlike the required mark, an error mark is reported again even when nothing changes, so two
  // calls give two rows.
  ds->SetInputValueInError(103, 2, 0, 0);
  ds->SetInputValueInError(103, 2, 0, 0);
  EXPECT_EQ(log.error.size(), 2u);
  EXPECT_EQ(log.error[1], (std::vector<int>{103, 2, 0, 0, d, 1}));
  ds->SetInputValueInWarning(110, 1, 0, 0);
  EXPECT_EQ(log.warning.size(), 1u);
}

TEST(ItemStatus, TheStepMovesSixPositionsExceptOnTheStartLine) {
  auto ds = writerDataSet();
  EventLog log(*ds);
  // Step 1 of 103 item 1 is the value six positions on: 103 item 7.
  ds->SetInputValueInError(103, 1, 0, 1);
  ASSERT_EQ(log.error.size(), 1u);
  EXPECT_EQ(log.error[0][4], definitionOf(*ds, 103, 7));
  // On record 0 the step is ignored: at six positions a step, step 3 would lead from item 1 to
  // item 19, yet the event still names the definition of item 1.
  ds->SetInputValueInError(0, 1, 0, 3);
  ASSERT_EQ(log.error.size(), 2u);
  EXPECT_EQ(log.error[1][4], definitionOf(*ds, 0, 1));
}

TEST(ItemStatus, RecordsWithoutAStatusChangeNothing) {
  auto ds = writerDataSet();
  EventLog log(*ds);
  // Record 103 does have markable items, as the other tests show, so for it the item number 99 is
  // what leaves the call without effect.
  for (std::int16_t r : {950, 350, 103}) {
    SCOPED_TRACE(r);
    ds->SetInputValueRequired(r, 99, 0, 0);
    ds->SetInputValueInError(r, 99, 0, 0);
  }
  EXPECT_TRUE(log.required.empty());
  EXPECT_TRUE(log.error.empty());
}

TEST(ItemStatus, SettingItemsToNotRequiredClearsEveryMarkOnce) {
  auto ds = writerDataSet();
  // Static so that the seam's lambda can count without a capture. It is set to 0 by hand because a
  // static keeps its count if the test runs again in the same process.
  static int defaultsGiven;
  defaultsGiven = 0;
  // Stands in for the routine that gives an item its default, and checks that the value's source
  // is already the default when the routine is called.
  readerWriterSeams().sb_SetItemToDefault = [](ItemDataTypes&, std::int16_t, ItemDataType& v,
                                               DBDataSet&) {
    ++defaultsGiven;
    EXPECT_EQ(v.Source(), idsDefault);
  };
  give(*ds, 103, 3, "2.5");
  ds->SetInputValueRequired(103, 2, 0, 0);
  // Both marks fall on one definition, so clearing must give a single required event, and that
  // event carries index 0, not 4.
  ds->SetInputValueRequired(103, 2, 4, 0);  // the same definition at another index
  ds->SetInputValueInError(103, 2, 0, 0);
  // Connected only after the marks are set, so the log holds just the events of the clearing.
  EventLog log(*ds);
  ds->SetItemsToNotRequired();
  std::int16_t d = definitionOf(*ds, 103, 2);
  EXPECT_EQ(log.required, (std::vector<std::vector<int>>{{103, 2, 0, 0, d, 0}}));
  EXPECT_EQ(log.error, (std::vector<std::vector<int>>{{103, 2, 0, 0, d, 0}}));
  EXPECT_TRUE(log.warning.empty());
  EXPECT_GT(defaultsGiven, 0);
  EXPECT_EQ(trimBlanks(tableOfRecord(*ds, 103).Item(0, positionOf(*ds, 103, 3))->sStrVal()), "2.5")
      << "a value the user gave keeps its value";
  ds->SetItemsToNotRequired();
  EXPECT_EQ(log.required.size(), 1u) << "no marks, no events";
  // The seams are reached without a data set, so the stub would otherwise stay in place for the
  // tests that follow.
  resetReaderWriterSeams();
}

TEST(ItemStatus, TheQueriesReadOnlyTheErrorsCollection) {
  auto ds = writerDataSet();
  EXPECT_FALSE(ds->IsErrorItem(101, 4, 0)) << "no collection";
  ds->SetInputValueInError(103, 2, 0, 0);
  auto errors = std::make_shared<NORVErrorList>();
  ds->NORVErrors(errors);
  EXPECT_FALSE(ds->IsErrorItem(103, 2, 0)) << "a mark on the definition is not an entry";
  // The arguments are kind, record, item and index. By the queries below, kind 3 is required, 4 a
  // warning and 5 an error. An entry's index counts from 1 where a query's counts from 0, so this
  // entry answers index 2; an entry index of 0 answers index 0 as well.
  errors->Add(5, 101, 4, 3);
  errors->Add(3, 201, 1, 0);
  errors->Add(4, 201, 2, 1);
  struct Query {
    bool (DBDataSet::*query)(std::int16_t, std::int16_t, std::int16_t);
    std::int16_t r, item, index;
    bool expected;
    const char* why;
  };
  const Query queries[] = {
      {&DBDataSet::IsErrorItem, 101, 4, 2, true, "index 3 of the entry is index 2"},
      {&DBDataSet::IsErrorItem, 101, 4, 3, false, "the entry's index less one"},
      {&DBDataSet::IsWarningItem, 101, 4, 2, false, "kind 5 is an error"},
      {&DBDataSet::IsRequiredItem, 201, 1, 0, true, "index 0 answers index 0"},
      {&DBDataSet::IsWarningItem, 201, 2, 0, true, "index 1 answers index 0 too"},
      {&DBDataSet::IsErrorItem, 201, 2, 0, false, "kind 4 is a warning"},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.why);
    EXPECT_EQ(((*ds).*q.query)(q.r, q.item, q.index), q.expected);
  }
}

struct LimitCase {
  float value;
  const char* text;
  const char* why;
};
// The more integer digits, the fewer decimals: one digit keeps three (1.23456 gives 1.235), two
// keep two, three keep one, and six keep only the point. Texts that are already short pass
// unchanged, and the sign is left out of the count.
const LimitCase kLimits[] = {
    {0.0f, "0", "zero stays"},
    {5.0f, "5", "short texts stay"},
    {12.5f, "12.5", "four characters stay"},
    {-12.5f, "-12.5", "five with the sign stay"},
    {123.456f, "123.5", "three integer digits keep one decimal"},
    {-123.456f, "-123.5", "the sign does not count"},
    {0.001234f, ".001", "one integer digit keeps three decimals, no leading zero"},
    {1.23456f, "1.235", "three decimals"},
    {12.3456f, "12.35", "two decimals"},
    {12346.0f, "1.235E04", "no decimal point takes an exponent"},
    {123456.7f, "123457.", "six integer digits keep the point alone"},
    {1e-20f, "1.E-20", "an exponent in the general text"},
    {-2.5e-20f, "(2.5E-20)", "a negative exponent form is in parentheses"},
};

TEST(CheckValueFormat, LimitsTakeTheirPatterns) {
  for (const LimitCase& c : kLimits) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(fn_sFormatCheckValue(c.value), c.text);
  }
}

TEST(StreamComponents, DefinedComponentsThatNoStreamNeeds) {
  for (int answer : {platform::kIdNo, platform::kIdYes}) {
    SCOPED_TRACE(answer);
    // A new data set for each answer, because Yes sets the component count to 0. No leaves it at 3
    // and makes the check fail.
    auto ds = writerDataSet();
    ds->NumberOfDefinedComponents = 3;
    ScriptedPrompt prompt({answer});
    bool ok = ds->fn_CheckforConsistentStreamsCompOK();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, gsMessages[57]);
    EXPECT_EQ(ok, answer == platform::kIdYes);
    EXPECT_EQ(ds->NumberOfDefinedComponents, answer == platform::kIdYes ? 0 : 3);
  }
  auto ds = writerDataSet();
  EXPECT_TRUE(ds->fn_CheckforConsistentStreamsCompOK()) << "nothing defined, nothing asked";
}

// A stream given by components is one whose data source is the engine's
// code 3: the databank components ("3") and the mixture of the stream's
// components ("3.0") alike. Two components are defined on one 402 line each.
TEST(StreamComponents, EveryDataSourceOfCodeThreeGivesTheStreamByComponents) {
  // entry is the offset of the data source within its enum list, components the number given to
  // the stream, and message the index in gsMessages of the box expected.
  struct Case {
    std::int16_t entry, components;
    int message;  // 0: none
  };
  // With entries 1 and 3 the stream uses the two defined components, so no box appears. Asking for
  // three against two defined gives message 58. Entries 0, 2 and 4 leave the defined components
  // unused, which gives 57.
  for (const Case& c : {Case{1, 2, 0}, Case{3, 2, 0}, Case{1, 3, 58}, Case{0, 2, 57},
                        Case{2, 2, 57}, Case{4, 2, 57}}) {
    auto ds = keldCase();
    ds->NumberOfStreams(1);
    ds->NumberOfPressureLevels(0, 1);
    // Stores number and text together, as a user value of stream 0 at level 1.
    auto put = [&](std::int16_t record, std::int16_t item, std::int16_t n,
                   const std::string& text) {
      ItemDataType v;
      v.iIntVal(n);
      v.sStrVal(text);
      std::int16_t type = 0;
      ds->sb_PutInputValue(record, item, 0, 1, v, type, idsUser, false, false, false);
    };
    // iEnumIndex is where the item's own list starts in the shared enum table; adding the entry
    // picks the source, so its stored text comes from the databank and not from the test.
    const EnumType& source = *ds->gxtPropertyEnums()->Item(
        static_cast<std::int16_t>(ds->gxtPropertyItems()->Item(3)->iEnumIndex + c.entry));
    SCOPED_TRACE(source.sStoredVal);
    put(302, 3, c.entry, source.sStoredVal);
    put(301, 4, 0, "0");
    put(302, 5, c.components, integerText(c.components));
    ds->NumberOfDefinedComponents = 2;
    ds->NumberOf402Cards(1, 1);
    ds->NumberOf402Cards(2, 1);
    ScriptedPrompt prompt(c.message == 0 ? std::vector<int>{} : std::vector<int>{platform::kIdNo});
    // Answering No fails the check only for message 57; after message 58 it still returns true.
    EXPECT_EQ(ds->fn_CheckforConsistentStreamsCompOK(), c.message != 57);
    ASSERT_EQ(prompt.boxes.size(), c.message == 0 ? 0u : 1u);
    if (c.message != 0) {
      EXPECT_EQ(prompt.boxes[0].text, gsMessages[c.message]);
    }
  }
}

TEST(StreamComponents, MoreThanTwentyComponentsIsReported) {
  auto ds = writerDataSet();
  // One above the limit of twenty. The box offers no way on: the check fails once it is answered
  // with OK.
  ds->NumberOfDefinedComponents = 21;
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_FALSE(ds->fn_CheckforConsistentStreamsCompOK());
  EXPECT_EQ(prompt.boxes.size(), 1u);
}

TEST(ItemChecks, TheChecksCallTheWriterRoutines) {
  auto ds = writerDataSet();
  // The stub's result follows a flag of the data set it receives, which shows that CheckInputFile
  // passes its own data set and turns -1 into true and 0 into false.
  readerWriterSeams().fn_iCheckInputData = [](DBDataSet& d) -> std::int16_t {
    return d.FatalErrorFound ? -1 : 0;
  };
  ds->FatalErrorFound = true;
  EXPECT_TRUE(ds->CheckInputFile());
  ds->FatalErrorFound = false;
  EXPECT_FALSE(ds->CheckInputFile());
  // The stub changes the value and returns 1. ItemErrorCheck still returns 0, but the new text
  // must reach the caller's value, so the value has to be passed on by reference.
  readerWriterSeams().fn_iItemRangeCheck = [](ItemDataType& v, RecordType&, EnumTypes&, ItemTypes&,
                                              std::int16_t, std::int16_t, std::int16_t,
                                              std::int16_t, DBDataSet&) -> std::int16_t {
    v.sStrVal("reset");
    return 1;
  };
  ItemDataType v;
  RecordType record;
  EnumTypes enums;
  ItemTypes items;
  EXPECT_EQ(ds->ItemErrorCheck(v, record, enums, items, 0, 0, 0, 0), 0);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "reset");
  resetReaderWriterSeams();
}

}  // namespace
}  // namespace keld::datamodel::testing
