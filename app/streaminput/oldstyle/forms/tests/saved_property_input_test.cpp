// What a user enters through the property windows reaches the saved deck:
// through the old-style windows a databank component added with an amount
// in the composition, and one point of each property row of a directly
// given table; through the thermodynamics input window the case's tables,
// level and molecular weight shown and an edit kept. Each written and read
// back line by line.

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include "app/compinput/forms/component_forms.h"
#include "app/compinput/tests/deck_identity.h"
#include "old_style_windows_fixture.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/testing/widget_testing.h"
#include "app/controls/form.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/forms/stream_data_input_form.h"
#include "app/streaminput/forms/stream_property_table.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/number_text.h"
#include "datamodel/model/tests/test_support.h"
#include "app/streaminput/oldstyle/forms/advanced_window.h"
#include "app/streaminput/oldstyle/forms/old_style_window.h"
#include "app/inputfile/program_tables.h"
#include "app/streaminput/stream_property_services.h"
#include "platform/ui.h"

namespace keld::app::oldstyleforms {
namespace saved_property_input_test {

class SavedPropertyInput : public OldStyleWindowsTest {
 protected:
  // The deck lines of the written case that begin with the record number.
  std::vector<std::string> linesOf(const std::string& written, const std::string& record) {
    std::vector<std::string> found;
    for (const std::string& line : testing::deckLinesOf(testing::fileText(written)))
      if (line.rfind(record + " ", 0) == 0) found.push_back(line);
    return found;
  }
  // Point j of table property k of the first stream at level 1.
  static float streamTable(std::int16_t k, std::int16_t j) {
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    const datamodel::RecordType r = *f.records->Item(fn_iStreamPropertyRecord(k));
    return f.data->Item(0, static_cast<std::int16_t>(r.iItemIndex + j));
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
TEST_F(SavedPropertyInput, ADatabankComponentWithItsAmountIsSaved) {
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
  // Its amount in the stream, a mass amount as the stream's flows are.
  EXPECT_EQ(datamodel::trimBlanks(entries[2].substr(54, 10)), "-1500") << entries[2];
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
TEST_F(SavedPropertyInput, EveryPropertyRowOfADirectTableIsSaved) {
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

// LEAN GLYCOL, its tables given in the stream property window: the
// thermodynamics window shows them at the case's level, with the molecular
// weight; a density edited with its points entered here is kept with Yes,
// and the saved deck holds every table line with the edit.
TEST_F(SavedPropertyInput, TheThermoWindowShowsTheCaseTablesAndKeepsAnEdit) {
  readExample("LEAN GLYCOL");
  const float heldTension = streamTable(5, 0);
  controls::MdiForm frame;
  frame.resize(1000, 740);
  frame.Load();
  frame.Show();
  streamforms::setStreamFormsFrame(&frame);
  streamforms::installStreamDataInput();
  {
    datamodel::testing::ScriptedPrompt none;
    inputWindowServices().showStreamDataInput();
  }
  streamforms::frmStreamDataInput& w = streamforms::streamDataInputForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NORVThermo& c = *w.NORVThermo1;
  EXPECT_EQ(c.cboDataSource->currentText().toStdString(), "Set in the stream property window");
  ASSERT_EQ(c.lstLevels->count(), 1) << "the case's level, not the process pressures";
  EXPECT_EQ(c.txtPressure->Text(), "500000");
  EXPECT_EQ(c.txtMolecularWeight->Text(), "62.068");
  EXPECT_TRUE(w.cmdHelp->isVisible());
  EXPECT_EQ(w.childAt(w.cmdHelp->geometry().center()), w.cmdHelp) << "nothing covers Help";
  // Internal units: kelvin, kg/m3, N/m.
  const struct {
    int row;
    double point1;
  } shown[] = {{1, 296.362}, {2, 1111.44}, {6, 0.048084}, {7, 0.0}, {8, 0.0}};
  for (const auto& [row, point1] : shown) {
    SCOPED_TRACE(row);
    ASSERT_FALSE(c.sprPoints->GetText(1, row).empty());
    EXPECT_NEAR(CIntlSafeDbl(c.sprPoints->GetText(1, row)), point1, 1e-3 * std::max(1.0, point1));
  }
  EXPECT_FALSE(c.sprPoints->GetText(6, 2).empty()) << "six points";
  // In the digits the case holds (lines 311 to 316 in the case's units),
  // without the noise of their conversion to the window's units.
  const struct {
    int row;
    const char* text;
  } digits[] = {{1, "296.362"}, {2, "1111.44"}, {3, "2396.5"}, {4, "0.018048"}, {5, "0.2536"},
                {6, "0.048084"}};
  for (const auto& [row, text] : digits)
    EXPECT_EQ(c.sprPoints->GetText(1, row), text) << "row " << row;
  // Points entered here, density of point 3 typed.
  c.cboDataSource->setCurrentIndex(2);
  emit c.cboDataSource->activated(2);
  typeInto(c.sprPoints, 3, 2, "1085.5");
  EXPECT_EQ(c.sprPoints->GetText(3, 2), "1085.5");
  {
    datamodel::testing::ScriptedPrompt yes({platform::kIdYes});
    w.subWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(yes.boxes.size(), 1u);
  }
  EXPECT_FLOAT_EQ(streamTable(1, 2), 1085.5f);
  EXPECT_NEAR(streamTable(5, 0), heldTension, 1e-3);
  EXPECT_NEAR(streamTable(0, 5), 113.742, 1e-3);
  const std::string written = writeDeck("thermo.KDI");
  for (const char* record : {"311", "312", "313", "314", "315", "316", "321", "322", "323"}) {
    SCOPED_TRACE(record);
    EXPECT_EQ(linesOf(written, record).size(), 1u);
  }
  ASSERT_EQ(linesOf(written, "312").size(), 1u);
  EXPECT_NE(linesOf(written, "312")[0].find("1085.5"), std::string::npos) << linesOf(written, "312")[0];
  ASSERT_EQ(linesOf(written, "303").size(), 1u);
  EXPECT_NE(linesOf(written, "303")[0].find("62.068"), std::string::npos) << linesOf(written, "303")[0];
  sb_UnloadStreamDataInput();
  streamforms::setStreamFormsFrame(nullptr);
  inputWindowServices().showStreamDataInput = nullptr;
}

// LEAN GLYCOL, its tables given in the stream property window: the
// thermodynamics window shows them read-only (it does not store them), so a
// density typed there is refused, the level's pressure cannot be edited,
// and closing asks nothing; the case keeps its tables.
TEST_F(SavedPropertyInput, TheThermoWindowShowsTablesOfTheStreamWindowReadOnly) {
  readExample("LEAN GLYCOL");
  const std::string before = writeDeck("before.KDI");
  controls::MdiForm frame;
  frame.resize(1000, 740);
  frame.Load();
  frame.Show();
  streamforms::setStreamFormsFrame(&frame);
  streamforms::installStreamDataInput();
  {
    datamodel::testing::ScriptedPrompt none;
    inputWindowServices().showStreamDataInput();
  }
  streamforms::frmStreamDataInput& w = streamforms::streamDataInputForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NORVThermo& c = *w.NORVThermo1;
  ASSERT_EQ(c.cboDataSource->currentText().toStdString(), "Set in the stream property window");
  EXPECT_TRUE(c.cboDataSource->isEnabled()) << "the data source can be changed";
  for (QWidget* field : std::initializer_list<QWidget*>{c.txtName, c.txtPressure, c.txtMolecularWeight,
                                                        c.cmdAddLevel, c.cmdRemoveLevel})
    EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
  typeInto(c.sprPoints, 1, 2, "1112");
  EXPECT_EQ(c.sprPoints->GetText(1, 2), "1111.44");
  EXPECT_FALSE(c.Streams().Item(1)->Changed());
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "thermo_read_only_tables", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  {
    datamodel::testing::ScriptedPrompt none;
    w.subWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(none.boxes.empty());
  }
  EXPECT_FALSE(w.Visible());
  EXPECT_FLOAT_EQ(streamTable(1, 0), 1111.44f);
  const std::string written = writeDeck("after.KDI");
  EXPECT_EQ(linesOf(written, "312"), linesOf(before, "312"));
  // Another source makes the values editable in the window.
  {
    datamodel::testing::ScriptedPrompt none;
    inputWindowServices().showStreamDataInput();
  }
  c.cboDataSource->setCurrentIndex(2);
  emit c.cboDataSource->activated(2);
  EXPECT_TRUE(c.txtPressure->isEnabled());
  typeInto(c.sprPoints, 1, 2, "1112");
  EXPECT_EQ(c.sprPoints->GetText(1, 2), "1112");
  sb_UnloadStreamDataInput();
  streamforms::setStreamFormsFrame(nullptr);
  inputWindowServices().showStreamDataInput = nullptr;
}

}  // namespace saved_property_input_test
}  // namespace keld::app::oldstyleforms
