// Bad input met by the component forms: decks holding values no form would
// store, texts no number box expects, and user databanks missing, empty or
// large. Each is met with a clear message or a sound default; nothing read
// is lost, and (under AddressSanitizer) nothing outside a table is touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/compinput/component_list.h"
#include "app/compinput/composition.h"
#include "app/compinput/critical_constants.h"
#include "app/compinput/property_table.h"
#include "app/compinput/tests/comp_fixture.h"
#include "app/streaminput/typed_number.h"
#include "app/inputfile/deck_writer.h"

namespace keld::app {
namespace {

using testing::caseSnapshot;
using testing::listingDifferences;

// Answers every box with its default button and keeps their texts.
class AnyBox {
 public:
  AnyBox() {
    old_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      texts.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  ~AnyBox() { platform::setPrompt(old_); }
  std::vector<std::string> texts;

 private:
  platform::Prompt old_;
};

class BadInput : public testing::ComponentTest {
 protected:
  // The LPG case of the example with its lines passed through an edit.
  std::vector<std::string> lpgCase() {
    for (const auto& c : testing::exampleCases())
      for (const std::string& line : c)
        if (line.rfind("301", 0) == 0 && line.find("LPG") != std::string::npos) return c;
    ADD_FAILURE() << "no LPG case";
    return {};
  }
  // Every form loaded over the case and closed with OK unedited.
  static void throughEveryForm() {
    ComponentList list;
    list.Form_Load();
    for (int t = 0; t < static_cast<int>(list.fields.tabs.size()); ++t) {
      list.tabClick(t);
      list.Com_PropertyTable_Click();
      PropertyTable table;
      table.Form_Load(list.fields.ddlPhase.listIndex, list.fields.ddlUnits.listIndex);
      CriticalConstants constants;
      constants.Form_Load(list.fields.ddlUnits.listIndex);
      constants.bOK_Click();
      table.bOK_Click();
    }
    list.bComposition_Click();
    CompositionGrid grid;
    grid.Form_Load();
    grid.bOK_Click();
    list.bOk_Click();
  }
};

// Replaces the first line starting with `from` by `to` (lines, if several).
std::vector<std::string> replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::vector<std::string>& to) {
  for (auto it = lines.begin(); it != lines.end(); ++it)
    if (it->rfind(from, 0) == 0) {
      it = lines.erase(it);
      lines.insert(it, to.begin(), to.end());
      return lines;
    }
  ADD_FAILURE() << "no line " << from;
  return lines;
}

TEST_F(BadInput, DecksWithValuesNoFormStoresPassThroughTheFormsUnchanged) {
  const std::string propane = "401 COMP S PROPANE";
  const std::string first = "402          1         1         2         3        17    -6000.";
  std::vector<std::string> twentyOne;
  for (int j = 1; j <= 21; ++j)
    twentyOne.push_back("402          1         " + std::to_string(j) + "         2         3        17    -6000.");
  // Nine levels before the case's own.
  std::vector<std::string> tenLevels{"301 STRE S LPG"};
  for (int l = 1; l <= 9; ++l) {
    if (l > 1) tenLevels.push_back("301 STRE S LPG");
    tenLevels.push_back("302          1         2         2         3");
    tenLevels.push_back("303      12.25         *         *       20.      100.");
  }
  // What the forms leave: the case as read; the component the reader
  // ignored named "CompA" with the other one first in the stream and its
  // composition kept; a position no stream has replaced by the first; one
  // entry for a component listed 21 times in one stream (the read stops
  // with an error at the sixteenth); or, for ten
  // levels, a case read and written without a message.
  enum Outcome { Unchanged, IgnoredComponent, FirstPosition, OneEntry, Written };
  const struct {
    const char* what;
    std::string from;
    std::vector<std::string> to;
    Outcome outcome;
  } cases[] = {
      {"stream 0", first, {"402          0         1         2         3        17    -6000."}, IgnoredComponent},
      {"stream 16", first, {"402         16         1         2         3        17    -6000."}, IgnoredComponent},
      {"stream 99", first, {"402         99         1         2         3        17    -6000."}, IgnoredComponent},
      {"position 0", first, {"402          1         0         2         3        17    -6000."}, FirstPosition},
      {"position 21", first, {"402          1        21         2         3        17    -6000."}, FirstPosition},
      {"position -3", first, {"402          1        -3         2         3        17    -6000."}, FirstPosition},
      {"code 32767", first, {"402          1         1         2         3     32767    -6000."}, Unchanged},
      {"code -1", first, {"402          1         1         2         3        -1    -6000."}, Unchanged},
      {"21 stream entries", first, twentyOne, OneEntry},
      {"units X", propane, {"401 COMP X PROPANE"}, Unchanged},
      {"ten levels", "301 STRE S LPG", tenLevels, Written},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnyBox boxes;
    resetComponentState();
    resetStreamDataSets();
    sb_ResetInputData();
    const auto lines = replaced(lpgCase(), c.from, c.to);
    const std::int16_t status = read(lines);
    gbPropertyDataChanged = false;
    const auto sets = fn_tStreamDataSets();
    EXPECT_LE(sets.size(), 20u);
    const auto before = caseSnapshot();
    throughEveryForm();
    switch (c.outcome) {
      case Unchanged:
        EXPECT_EQ(listingDifferences(before, caseSnapshot()), "");
        break;
      case IgnoredComponent:
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_NE(boxes.texts.front().find("Error reading component data"), std::string::npos);
        EXPECT_EQ(compText(401, items().name, 0, 1), "CompA");
        EXPECT_EQ(compText(401, items().name, 0, 2), "N-BUTANE");
        EXPECT_EQ(inputValue(402, items().positionInStream, 1, 2).iIntVal(), 1);
        EXPECT_EQ(testing::compositionAt(1, 1), "6000.");
        break;
      case FirstPosition:
        EXPECT_EQ(inputValue(402, items().positionInStream, 1, 1).iIntVal(), 1);
        EXPECT_EQ(compText(401, items().name, 0, 1), "PROPANE");
        EXPECT_EQ(testing::compositionAt(1, 1), "6000.");
        EXPECT_EQ(testing::compositionAt(1, 2), "6000.");
        break;
      case OneEntry:
        EXPECT_EQ(giCompStreamRows[0], 1);
        EXPECT_EQ(inputValue(402, items().positionInStream, 1, 1).iIntVal(), 1);
        EXPECT_EQ(testing::compositionAt(1, 1), "6000.");
        // The reader stops at the sixteenth entry: the table holds fifteen.
        EXPECT_NE(status, 0);
        break;
      case Written:
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        break;
    }
    EXPECT_EQ(sb_WriteInputCards(folder_.path() + "/bad.KDI", caseWriteContext()),
              DeckWriteResult::Written);
  }
}

// Texts typed into every box: refused with "Invalid Input" where a number
// cannot be stored, cut at the field's width where a name is too long, and
// a cell holding no number keeps what it held.
TEST_F(BadInput, TextsTypedIntoEveryBoxAreRefusedOrCut) {
  const std::string longText(31, '7');
  const std::string longName(31, 'N');
  for (const std::string& text : {std::string("1E40"), std::string("-"), std::string("E"),
                                  std::string("*"), longText, longName}) {
    SCOPED_TRACE(text);
    readExample("LPG");
    AnyBox boxes;
    ComponentList list;
    list.Form_Load();
    list.tbName_Change(text);
    EXPECT_LE(list.fields.tbName.size(), list.nameLimit());
    list.ddlDataSource_Click(3);
    list.tbCode_Change(text);
    EXPECT_LE(std::count_if(list.fields.tbCode.begin(), list.fields.tbCode.end(),
                            [](char ch) { return ch >= '0' && ch <= '9'; }),
              4);
    list.sb_SaveCompFromControls(0);
    giCurrentComponent = 1;
    PropertyTable table;
    table.Form_Load(0, 0);
    for (int column = 1; column < table.columnCount(); ++column)
      for (int row = 0; row < table.rowCount(); ++row) {
        table.cellChange(column, row, text);
        table.leaveCell(column, row);
        EXPECT_LE(table.cell(column, row).size(), static_cast<std::size_t>(table.cellLimit(column, row)));
      }
    table.molWeightChange(text);
    table.bOK_Click();
    CriticalConstants constants;
    constants.Form_Load(0);
    for (int b = 0; b < CriticalConstants::kBoxes; ++b)
      constants.change(static_cast<CriticalConstants::Box>(b), text);
    constants.bOK_Click();
    CompositionGrid grid;
    grid.Form_Load();
    for (int column = 0; column < grid.columnCount(); ++column)
      for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.editable(column, row)) grid.cellChange(column, row, text);
    grid.bOK_Click();
    list.bOk_Click();
    // Whatever was stored is a number the deck can hold, and the case
    // writes.
    for (std::int16_t k = 0; k < 20; ++k) {
      const float v = inputValue(203, static_cast<std::int16_t>(k % 6 + 1), 0,
                                 static_cast<std::int16_t>(k / 6))
                          .fFloatVal();
      EXPECT_TRUE(std::isfinite(v)) << k;
    }
    EXPECT_EQ(sb_WriteInputCards(folder_.path() + "/typed.KDI", caseWriteContext()),
              DeckWriteResult::Written);
  }
}

TEST_F(BadInput, AUserDatabankEmptyOrOfThreeHundredEntries) {
  for (const int entries : {0, 300}) {
    SCOPED_TRACE(entries);
    readExample("LPG");
    gsCUDBName = folder_.path() + "/user" + std::to_string(entries) + ".udb";
    {
      std::ofstream out(gsCUDBName);
      for (int e = 1; e <= entries; ++e) out << "401  " << e << " ENTRY " << e << "\n";
    }
    ComponentList form;
    form.Form_Load();
    form.ddlDataSource_Click(2);
    if (entries == 0) {
      EXPECT_EQ(form.fields.ddlCode.entries, std::vector<std::string>{kNoDatabank});
    } else {
      ASSERT_EQ(form.fields.ddlCode.entries.size(), 300u);
      EXPECT_EQ(form.fields.ddlCode.entries.back(), "300 ENTRY 300");
      form.ddlCode_Click(299);
      EXPECT_EQ(form.fields.tbName, "300 ENTRY 300");
    }
    form.bOk_Click();
    EXPECT_EQ(sb_WriteInputCards(folder_.path() + "/user.KDI", caseWriteContext()),
              DeckWriteResult::Written);
  }
}

}  // namespace
}  // namespace keld::app
