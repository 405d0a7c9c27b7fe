// The dependent-item rules: changes of the watched START items run their
// rules, with the user's answers scripted.

#include "datamodel/model/special_items.h"

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/tests/sibling_support.h"

namespace keld::datamodel::testing {
namespace {

// The START item as the host's form changes it.
ItemDataTypePtr startItem(DBDataSet& ds, std::int16_t item) {
  // START items belong to record 0. The look-up depends on the current mode and program, so the
  // position is fetched anew for each use.
  const std::int16_t p = ds.gxtStartData()->RecordIndex(0, item);
  EXPECT_GE(p, 0) << "START item " << item;
  return ds.gxtStartData()->Item(0, p);
}

// Couples a loaded data set with the rules that watch it. The rules are declared after the data
// set and are therefore destroyed first, while the items they listen to still exist.
struct Watched {
  explicit Watched(const std::string& program, bool properties = false)
      : ds(siblingDataSet(program, properties)) {
    // The data set must be given before Initialize, which throws without one.
    rules.Dataset(ds.get());
    rules.Initialize();
  }
  // The rules run inside this assignment, so a test can check their effects on the next line, and
  // any prompt must be scripted before the call.
  void set(std::int16_t item, std::int16_t value) { startItem(*ds, item)->iIntVal(value); }
  std::int16_t tabsOfForm(std::int16_t form) {
    return ds->gxtTabInfo()->Item(IndexKey(long{form}))->iNumTabs;
  }
  std::unique_ptr<DBDataSet> ds;
  SpecialDataItems rules;
};

// Item 5 counts modes from 0 while CalculationMode counts from 1, so QORT's value 4 would ask for
// a fifth mode. The value -1 checks the lower end.
TEST(SpecialDataItems, AModeOutsideTheProgramsModesIsPutBackWithMessage56) {
  struct Case {
    const char* program;
    std::int16_t value;
  };
  // VRAN's 999 as the rules name it; any program's value beyond its modes alike.
  for (const Case& c : {Case{"VRAN", 999}, Case{"QORT", 4}, Case{"FURN", 5}, Case{"GIRD", -1}}) {
    SCOPED_TRACE(c.program);
    Watched w(c.program);
    ASSERT_EQ(w.ds->CalculationMode(), 1);
    ScriptedPrompt prompt({platform::kIdOk});
    w.set(5, c.value);
    // Exactly one box: putting the item back is itself a change of a watched item and must not
    // bring the message up again.
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, gsMessages[56]);
    EXPECT_EQ(w.ds->CalculationMode(), 1);
    EXPECT_EQ(startItem(*w.ds, 5)->iIntVal(), 0) << "the item is put back";
  }
}

TEST(SpecialDataItems, LeavingTheDesignModeAsksFirst) {
  struct Case {
    int answer;
    std::int16_t mode, item, tabs;
    const char* why;
  };
  // Value 2 asks for mode 3. The expected item is 0 after Cancel, which is mode 1 again, and 2
  // otherwise. The tab count of form 3 tells whether the tables were rebuilt.
  const Case cases[] = {
      {platform::kIdCancel, 1, 0, 0, "Cancel puts the item back and keeps the mode"},
      {platform::kIdNo, 3, 2, 0, "No changes the mode and leaves the tab tables"},
      {platform::kIdYes, 3, 2, 1, "Yes changes the mode and rebuilds the tab tables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Watched w("QORT");
    ASSERT_EQ(w.tabsOfForm(3), 0) << "the simulation tab is not shown in design mode";
    ScriptedPrompt prompt({c.answer});
    w.set(5, 2);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].flags,
              platform::kMbYesNoCancel | platform::kMbIconQuestion | platform::kMbDefButton3);
    EXPECT_EQ(prompt.boxes[0].title, "");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(prompt.boxes[0].text.rfind("You are currently in design mode", 0), 0u);
    EXPECT_NE(prompt.boxes[0].text.find("\r\n\r\nChoose Yes to switch to the new mode.\r\n"),
              std::string::npos);
    EXPECT_EQ(w.ds->CalculationMode(), c.mode);
    EXPECT_EQ(startItem(*w.ds, 5)->iIntVal(), c.item);
    EXPECT_EQ(w.tabsOfForm(3), c.tabs);
  }
  // Out of design mode nothing is asked; a headless host's default is Cancel.
  Watched w("TANLO");
  // The mode is set on the data set directly, past the watched item, so leaving design mode this
  // way asks nothing. The change of item 5 that follows starts from mode 2.
  w.ds->CalculationMode(2);
  w.set(5, 2);
  EXPECT_EQ(w.ds->CalculationMode(), 3);
  EXPECT_EQ(platform::defaultButton(platform::kMbYesNoCancel | platform::kMbDefButton3),
            platform::kIdCancel);
}

// Two enumeration entries share the stored text X, so the text alone cannot show the change and
// the index is compared as well. Entering mode 4 turns index 7 into 6, and leaving it turns 6 back
// into 7.
TEST(SpecialDataItems, ShellTypesOfTheThermosyphonMode) {
  struct Case {
    std::int16_t from;        // the calculation mode before the change
    const char* shell;        // its stored text
    std::int16_t shellIndex;  // its enumeration index
    std::int16_t to;          // the new mode
    const char* text;
    std::int16_t index;
    bool box;
  };
  // Shell types: 0 E, 1 F, 5 K, 6 X (thermosyphon), 7 X, 8 D, 9 M.
  const Case cases[] = {
      {2, "K", 5, 4, "E", 0, true},  {2, "D", 8, 4, "E", 0, true},  {2, "E", 0, 4, "E", 0, false},
      {2, "F", 1, 4, "F", 1, false}, {2, "X", 7, 4, "X", 6, false}, {4, "X", 6, 2, "X", 7, false},
      {4, "X", 6, 3, "X", 7, false}, {3, "K", 5, 2, "K", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shell) + " from mode " + std::to_string(c.from) + " to " +
                 std::to_string(c.to));
    Watched w("QORT");
    // No case starts in mode 1, so the question about leaving design mode never mixes with the
    // shell type message.
    w.ds->CalculationMode(c.from);
    ItemDataType shell;
    shell.iIntVal(c.shellIndex);
    std::int16_t type = 0;
    w.ds->sb_PutInputValue(102, 3, 0, 0, shell, type, idsUser, false, false, false);
    // Confirms that the index in the case really stands for the text beside it before the rule is
    // tried.
    ASSERT_EQ(textOf(*w.ds, 102, 3), c.shell);
    ScriptedPrompt prompt(c.box ? std::vector<int>{platform::kIdOk} : std::vector<int>{});
    // Back to the item's count from 0: mode 4 is value 3.
    w.set(5, static_cast<std::int16_t>(c.to - 1));
    EXPECT_EQ(w.ds->CalculationMode(), c.to);
    EXPECT_EQ(textOf(*w.ds, 102, 3), c.text);
    EXPECT_EQ(valueOf(*w.ds, 102, 3).iIntVal(), c.index);
    if (c.box) {
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text,
                std::string(c.shell) +
                    " Shell type not available in thermosyphon mode - Shell type changed to E");
      EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk);
    }
  }
}

TEST(SpecialDataItems, StreamsNumberTheirHeadersOnlyWithThePropertyBlock) {
  Watched with("QORT", true);
  // The 9 is a marker that none of the three stream numbers equals, so it shows whether a header
  // was rewritten.
  for (std::int16_t k = 0; k < 3; ++k)
    giveValue(*with.ds, 202, 1, "9", k);
  with.set(6, 3);
  EXPECT_EQ(with.ds->NumberOfStreams(), 3);
  for (std::int16_t s = 1; s <= 3; ++s) {
    // Streams count from 1 but repetitions from 0: stream 3 is read at repetition 2.
    EXPECT_EQ(valueOf(*with.ds, 302, 1, static_cast<std::int16_t>(s - 1), 1).iIntVal(), s);
    EXPECT_EQ(valueOf(*with.ds, 202, 1, static_cast<std::int16_t>(s - 1)).iIntVal(), s);
  }
  Watched without("QORT");
  for (std::int16_t k = 0; k < 3; ++k)
    giveValue(*without.ds, 202, 1, "9", k);
  without.set(6, 3);
  EXPECT_EQ(without.ds->NumberOfStreams(), 3);
  // Without the property block the stream count changes but the marker is still there.
  EXPECT_EQ(valueOf(*without.ds, 202, 1, 2).iIntVal(), 9);
  // More streams than the process block holds are refused.
  ScriptedPrompt prompt({platform::kIdOk});
  without.set(6, 16);
  EXPECT_EQ(without.ds->NumberOfStreams(), 3);
  EXPECT_EQ(startItem(*without.ds, 6)->iIntVal(), 3);
}

TEST(SpecialDataItems, ComponentsWrittenOnlyForTheNewOnesAndAt20AtMost) {
  Watched w("QORT", true);
  // The first two components receive generated names, CompB being the second.
  w.set(7, 2);
  EXPECT_EQ(w.ds->NumberOfDefinedComponents, 2);
  EXPECT_EQ(trimBlanks(valueOf(*w.ds, 402, 3, 1, 2).sStrVal()), "CompB");
  ItemDataType mine;
  mine.sStrVal("Mine");
  std::int16_t type = 0;
  // Both names are replaced by the user's, so that a rule rewriting existing components would be
  // noticed.
  for (std::int16_t c = 1; c <= 2; ++c)
    w.ds->sb_PutInputValue(402, 3, 1, c, mine, type, idsUser, false, false, false);
  // A card count other than 0 is planted because a change of the component number has to reset it.
  w.ds->NumberOf402Cards(3, 5);
  w.set(7, 4);
  EXPECT_EQ(w.ds->NumberOfDefinedComponents, 4);
  // Going from 2 to 4 writes names for components 3 and 4 only; the number in item 1 is checked
  // for all four.
  const char* names[] = {"Mine", "Mine", "CompC", "CompD"};
  for (std::int16_t c = 1; c <= 4; ++c) {
    EXPECT_EQ(trimBlanks(valueOf(*w.ds, 402, 3, 1, c).sStrVal()), names[c - 1]);
    EXPECT_EQ(valueOf(*w.ds, 402, 1, 1, c).iIntVal(), c);
  }
  EXPECT_EQ(w.ds->NumberOf402Cards(3), 0);
  // 21 components: refused before anything is written.
  ScriptedPrompt prompt({platform::kIdOk});
  w.set(7, 21);
  EXPECT_EQ(w.ds->NumberOfDefinedComponents, 4);
  EXPECT_EQ(startItem(*w.ds, 7)->iIntVal(), 4);
  // The fifth name is still blank, so the refusal came before the first write.
  EXPECT_EQ(trimBlanks(valueOf(*w.ds, 402, 3, 1, 5).sStrVal()), "");
}

TEST(SpecialDataItems, FinsBasicModeAndTheTubeLayoutFlag) {
  Watched w("QORT");
  w.set(8, 3);
  EXPECT_EQ(w.ds->NumberOfFins, 3) << "QORT's item 8 is a fin count";
  // In item 9 the value 1 switches basic mode on and 2 switches it off.
  w.set(9, 1);
  EXPECT_TRUE(w.ds->BasicMode);
  w.set(9, 2);
  EXPECT_FALSE(w.ds->BasicMode);
  w.rules.IgnoreTubeLayoutDataChanges(true);
  EXPECT_FALSE(w.rules.IgnoreTubeLayoutDataChanges());

  // KELD's item 8 is the run type: changing it leaves the fins alone.
  auto keld = std::make_unique<DBDataSet>();
  keld->ProgramName("KELD");
  ASSERT_TRUE(keld->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                            compiledDatabankName("KELD")));
  keld->NeedPPP(false);
  keld->sb_LoadDefaultData();
  SpecialDataItems rules;
  rules.Dataset(keld.get());
  rules.Initialize();
  // Starts from 2 so that the 3 given to item 8 would show if it were taken for a fin count.
  keld->NumberOfFins = 2;
  startItem(*keld, 8)->iIntVal(3);
  EXPECT_EQ(keld->NumberOfFins, 2);
  // The mode still follows item 5, which proves the rules are connected and the unchanged fin
  // count is no accident.
  startItem(*keld, 5)->iIntVal(1);
  EXPECT_EQ(keld->CalculationMode(), 2);
}

TEST(SpecialDataItems, AFurnConfigurationChangeBringsTheTubeBanksInLine) {
  Watched w("FURN");
  // Gives the configuration one tube bank, so that the change to CYLIN has something to clear.
  giveValue(*w.ds, 170, 1, "1");
  w.set(5, 1);  // CYLIN: no tube banks
  EXPECT_EQ(w.ds->CalculationMode(), 2);
  EXPECT_EQ(valueOf(*w.ds, 170, 1).iIntVal(), 0);
  EXPECT_EQ(textOf(*w.ds, 102, 1), "1");
  // Not while the data set ignores events.
  giveValue(*w.ds, 170, 1, "1");
  w.ds->IgnoreEvents(true);
  // With events ignored the mode still moves to 3, but the tube banks keep their 1 because the
  // rule does not run.
  w.set(5, 2);
  w.ds->IgnoreEvents(false);
  EXPECT_EQ(w.ds->CalculationMode(), 3);
  EXPECT_EQ(valueOf(*w.ds, 170, 1).iIntVal(), 1);
  // A change the client watches itself: the number of tube banks.
  ItemDataType banks;
  banks.iIntVal(2);
  ScriptedPrompt prompt({platform::kIdOk});
  // The client passes item number 10 and a value of its own, which need not be in any table. The
  // call reports 0 and shows one box.
  EXPECT_EQ(w.rules.DealWithSpecialDataItems(10, banks), 0);
  EXPECT_EQ(prompt.boxes.size(), 1u) << "banks in a configuration without any";
}

TEST(SpecialDataItems, InitializeNeedsTheDataSet) {
  SpecialDataItems rules;
  // Fails at once instead of building an empty watch list.
  EXPECT_THROW(rules.Initialize(), DatabaseError);
  Watched w("QORT");
  EXPECT_EQ(w.rules.WatchList().Count(), 5) << "QORT's fixture has no record 710";
}

}  // namespace
}  // namespace keld::datamodel::testing
