// What a user enters through the old-style windows reaches the saved deck:
// a databank component added with an amount in the composition, and one
// point of each property row of a directly given table, written and read
// back line by line.

#include <QTest>

#include "app/compinput/forms/component_forms.h"
#include "app/compinput/tests/deck_identity.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/testing/widget_testing.h"
#include "app/streaminput/forms/stream_property_table.h"
#include "app/streaminput/oldstyle/forms/advanced_window.h"
#include "app/streaminput/oldstyle/forms/old_style_window.h"
#include "app/streaminput/stream_property_services.h"

namespace keld::app::oldstyleforms {
namespace old_style_saved_input_test {

class OldStyleSavedInput : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    gsDecimalSep = ".";
    giStream = giCurrentStream = 0;
    giPressureLevel = giCurrentPressureLevel = 1;
  }
  void TearDown() override {
    StreamPropertyWindowServices& s = streamPropertyWindowServices();
    s.advanceType = nullptr;
    s.showAdvanced = nullptr;
    DeckIdentityTest::TearDown();
  }
  // The deck lines of the written case that begin with the record number.
  std::vector<std::string> linesOf(const std::string& written, const std::string& record) {
    std::vector<std::string> found;
    for (const std::string& line : testing::deckLinesOf(testing::fileText(written)))
      if (line.rfind(record + " ", 0) == 0) found.push_back(line);
    return found;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }
  // Types a text into a grid cell as a user does: the cell made current,
  // the keys, Return.
  static void typeInto(controls::Spreadsheet* grid, int col, int row, const QString& text) {
    grid->SetActiveCell(col, row);
    QTest::keyClicks(grid, text);
    QTest::keyClick(grid, Qt::Key_Return);
  }
};

// LPG: Specify Mixture, Define Components, Add Component, Databank Search,
// ISOBUTANE, OK; Specify Composition with an amount for it; OK through
// every window; the saved deck holds the third component with its amount.
TEST_F(OldStyleSavedInput, ADatabankComponentWithItsAmountIsSaved) {
  readExample("LPG");
  installAdvancedOptions();
  fPPP stream;
  stream.Load();
  stream.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stream));
  ASSERT_EQ(stream.Com_Advanced->Caption(), "Specify Mixture...");
  std::string composition;
  // Each window opens modally over the previous one: a driver per window.
  {
    app::testing::ModalDriver modal;
    modal.step([&composition](QWidget* window) {
      auto* w = qobject_cast<fPPPadvanced*>(window);
      ASSERT_NE(w, nullptr);
      {
        app::testing::ModalDriver components;
        components.step([](QWidget* window) {
          auto* c = qobject_cast<compforms::fComp*>(window);
          ASSERT_NE(c, nullptr);
          c->Com_AddComponent->click();
          ASSERT_EQ(c->SSTab_Components->Tabs(), 3);
          {
            app::testing::ModalDriver search;
            search.step([](QWidget* window) {
              auto* d = qobject_cast<compforms::frmDIPPR*>(window);
              ASSERT_NE(d, nullptr);
              QTRY_VERIFY(d->List1->count() > 0);
              QTest::keyClicks(d->tbMatch, "isobutane");
              ASSERT_EQ(d->List1->count(), 1);
              d->bOK->click();
            });
            c->bDIPPR->click();
            EXPECT_EQ(search.pending(), 0);
          }
          EXPECT_EQ(c->tbName->Text(), "ISOBUTANE");
          c->bOk->click();
        });
        w->cmdComponents->click();
        EXPECT_EQ(components.pending(), 0);
      }
      {
        app::testing::ModalDriver grid;
        grid.step([&composition](QWidget* window) {
          auto* c = qobject_cast<compforms::fComposition*>(window);
          ASSERT_NE(c, nullptr);
          ASSERT_EQ(c->Spread1->GetText(2, 7), "ISOBUTANE");
          typeInto(c->Spread1, 3, 7, "1500");
          composition = c->Spread1->GetText(3, 7);
          c->bOK->click();
        });
        w->cmdComposition->click();
        EXPECT_EQ(grid.pending(), 0);
      }
      w->bOK->click();
    });
    stream.Com_Advanced->click();
    EXPECT_EQ(modal.pending(), 0);
  }
  EXPECT_EQ(composition, "1500");
  stream.bOk->click();
  ASSERT_FALSE(stream.Loaded());
  const std::string written = writeDeck("components.KDI");
  const std::vector<std::string> names = linesOf(written, "401");
  ASSERT_EQ(names.size(), 3u) << joined(names);
  EXPECT_NE(names[2].find("ISOBUTANE"), std::string::npos) << names[2];
  const std::vector<std::string> entries = linesOf(written, "402");
  ASSERT_EQ(entries.size(), 3u) << joined(entries);
  // Stream 1, third in its composition, code 19 of the databank.
  EXPECT_EQ(entries[2].substr(0, 44), "402          1         3         2         3") << entries[2];
  EXPECT_EQ(linesOf(written, "203").size(), 1u);
  EXPECT_NE(joined(linesOf(written, "203")).find("1500"), std::string::npos)
      << joined(linesOf(written, "203"));
  writtenAndReadBack(false);
  EXPECT_EQ(giComponentCount, 3);
}

// LEAN GLYCOL (direct input, liquid): the property table shows the surface
// tension row; one point of each row it shows edited, OK, OK; the saved
// deck holds every table line of the input (311 to 316, 321 to 323) with
// the edits, and the lines the user did not touch as they were.
TEST_F(OldStyleSavedInput, EveryPropertyRowOfADirectTableIsSaved) {
  readExample("LEAN GLYCOL");
  const std::string before = writeDeck("before.KDI");
  fPPP stream;
  stream.Load();
  stream.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stream));
  std::vector<int> shown;
  {
    app::testing::ModalDriver modal;
    modal.step([&shown](QWidget* window) {
      auto* w = qobject_cast<streamforms::fPropStre*>(window);
      ASSERT_NE(w, nullptr);
      controls::Spreadsheet* g = w->Spread1;
      for (int r = 1; r <= 18; ++r) {
        g->Row = r;
        if (!g->RowHidden()) shown.push_back(r);
      }
      // Point 3 of each shown row (its values are those of the deck).
      const char* edits[] = {"60", "1085.5", "2.59", "5.3", "0.259", "45.1", "60", "90.5", "0"};
      int e = 0;
      for (int r : shown)
        if (r <= 9) typeInto(g, 4, r, edits[e++]);
      w->bOK->click();
    });
    stream.Com_PropertyTable->click();
    EXPECT_EQ(modal.pending(), 0);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "surface tension is a liquid row";
  stream.bOk->click();
  ASSERT_FALSE(stream.Loaded());
  const std::string written = writeDeck("tables.KDI");
  const std::vector<std::string> expected = {"311", "312", "313", "314", "315",
                                             "316", "321", "322", "323"};
  for (const std::string& record : expected) {
    SCOPED_TRACE(record);
    ASSERT_EQ(linesOf(written, record).size(), 1u);
    EXPECT_EQ(linesOf(before, record).size(), 1u);
  }
  EXPECT_NE(linesOf(written, "312")[0].find("1085.5"), std::string::npos);
  EXPECT_NE(linesOf(written, "316")[0].find("45.1"), std::string::npos);
  EXPECT_NE(linesOf(written, "322")[0].find("90.5"), std::string::npos);
  EXPECT_EQ(linesOf(written, "323"), linesOf(before, "323")) << "the quality as it was";
  writtenAndReadBack(false);
}

}  // namespace old_style_saved_input_test
}  // namespace keld::app::oldstyleforms
