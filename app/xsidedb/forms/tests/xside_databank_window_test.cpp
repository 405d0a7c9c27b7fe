// The X-side user databank window on the program's own databank: its
// pictures for a round-tube entry with two points in SI units, an oval-tube
// entry with curves in British units and the no-data state; the block where
// the layout puts it with the widgets' own reports; Cancel, OK and showing
// the window while it is open.
#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <utility>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/program_state.h"
#include "app/xsidedb/forms/xside_databank_window.h"
#include "app/xsidedb/tests/entry_lines.h"
#include "app/xsidedb/xside_databank_seam.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::xsidedb {
namespace xside_databank_window_test {

// Entry n of kind E with elements 1 to 28.
std::string entry(int n, const std::string& identity, const std::array<float, 29>& e) {
  return testing::entryText(n, identity, e, 'E');
}
// A round tube with a G-fin and two points: 2 and 4 kg/s m², 40 and 60
// W/m² K, 50 and 90 Pa a row.
std::array<float, 29> roundPoints() {
  return {0,    1,      1,      1,       1,     2,  40, 50, 4, 60, 90, 0,  394,   0.05715f,
          0.0004f, 0.0254f, 6, 0, 0, 0, 0, 0, 0, 0, 0.0254f, 0.02118f, 0, 0, 2};
}
// An oval tube with plain fins and curves.
std::array<float, 29> ovalCurves() {
  return {0,   3,  3,  0,     2,     0.25f, 0.65f, 0.8f, -0.3f, 0.33f, 0, 8, 350, 0.0015f,
          0.0004f, 0.001f, 6, 0, 0, 0, 0, 0, 0, 1, 0.036f, 0.014f, 0.055f, 0.026f, 2};
}

class XsideDatabankWindow : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start();
    ASSERT_FALSE(gbQuitProgram);
    gsDecimalSep = ".";
    prompt_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back(title + ": " + text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    uninstallXsideDatabankWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setPrompt(std::move(prompt_));
    ShellProgramTest::TearDown();
  }
  void bank(const std::string& text) {
    std::ofstream(program_.file("XSUSER.DAT"), std::ios::binary | std::ios::trunc) << text;
  }
  static datamodel::ItemDataType& item(std::int16_t record, std::int16_t it) {
    auto data = fn_objProcessData();
    return *data->Item(0, data->RecordIndex(record, it, &gobjDataSet().syncContext()));
  }
  frmXsideDB* show(std::int16_t source) {
    giXsdbSource = source;
    giCurrentTabForm = -1;
    installXsideDatabankWindow();
    showXsideDatabank();
    QApplication::processEvents();
    return xsideDatabankWindow();
  }
  std::vector<std::string> boxes;
  platform::Prompt prompt_;
};

TEST_F(XsideDatabankWindow, ThePicturesOfARoundEntryInSIAnOvalOneInBritishUnitsAndNoData) {
  bank(entry(1, "ROUND", roundPoints()) + entry(2, "OVAL", ovalCurves()));
  frmXsideDB* w = show(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "X-side Performance Databank");
  EXPECT_EQ(w->Combo1->count(), 2);
  EXPECT_EQ(w->Text1[0]->Text(), "Round");
  EXPECT_EQ(w->Text1[2]->Text(), "25.4");
  EXPECT_EQ(w->Label3[13]->Caption(), "Performance: htc and pd per row v. mf as points");
  EXPECT_TRUE(app::testing::matchesControlImage(w, "xsidedb_round_points_si", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  w->Command2_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  item(201, 2).iIntVal(1);  // British units
  item(250, 4).sStrVal("OVAL");
  w = show(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Combo1->ListIndex(), 1);
  EXPECT_EQ(w->Text1[0]->Text(), "Oval");
  EXPECT_EQ(w->Label3[3]->Caption(), "Outside Major Axis");
  EXPECT_FALSE(w->Label3[19]->isVisibleTo(w));
  EXPECT_TRUE(app::testing::matchesControlImage(w, "xsidedb_oval_curves_british", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  w->Command2_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  std::filesystem::remove(program_.file("XSUSER.DAT"));
  w = show(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Label1->Caption(), kNoDataLine1);
  EXPECT_EQ(w->Label2->Caption(), kNoDataLine2);
  EXPECT_FALSE(w->Combo1->isVisibleTo(w));
  EXPECT_FALSE(w->Command1->isEnabled());
  EXPECT_TRUE(w->Command2->isEnabled());
  EXPECT_TRUE(app::testing::matchesControlImage(w, "xsidedb_no_data", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  EXPECT_TRUE(boxes.empty());
}

// The entries are the user's: the window lists the user's copy (XSUSER.DAT
// in the Windows folder) when there is one, and the copy shipped in the
// program folder while the user has none.
TEST_F(XsideDatabankWindow, ListsTheUsersCopyAndWhileTheUserHasNoneTheShippedOne) {
  bank(entry(1, "SHIPPED", roundPoints()));
  frmXsideDB* w = show(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Combo1->count(), 1);
  EXPECT_EQ(w->Combo1->itemText(0).trimmed().toStdString(), "SHIPPED");
  w->Command2_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  std::ofstream(platform::windowsFolder() + "/XSUSER.DAT", std::ios::binary)
      << entry(1, "SHIPPED", roundPoints()) + entry(2, "MINE", ovalCurves());
  w = show(1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Combo1->count(), 2);
  EXPECT_EQ(w->Combo1->itemText(1).trimmed().toStdString(), "MINE");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(XsideDatabankWindow, TheBlockStandsWhereTheLayoutPutsItWithTheWidgetsReports) {
  bank(entry(1, "ROUND", roundPoints()));
  frmXsideDB* w = show(1);
  ASSERT_NE(w, nullptr);
  const int H = w->Label3[0]->Height();
  EXPECT_EQ(w->Label3[0]->Top(), w->Combo1->Top());
  EXPECT_EQ(w->Label3[0]->Left(), w->Combo1->Left() + w->Combo1->Width() + 100);
  for (int k = 3; k <= 11; k += 2) EXPECT_EQ(w->Label3[k]->Top() - w->Label3[k - 2]->Top(), H + 100) << k;
  EXPECT_EQ(w->Label3[13]->Top() - w->Label3[11]->Top(), H + 200);
  EXPECT_EQ(w->Text1[1]->Left(), w->Label3[2]->Left() + w->Label3[0]->Width() + 100);
  EXPECT_EQ(w->Label4[8]->Left(), w->Text1[13]->Left() + w->Text1[13]->Width() + 100);
  EXPECT_EQ(w->Command1->Top(), w->Label3[18]->Top() + w->Label3[18]->Height() + 150);
  EXPECT_EQ(w->Command2->Left(), w->Width() - 1200 - 200);
  EXPECT_EQ(w->Command1->Left(), w->Command2->Left() - 1200 - 200);
}

// The layout run again over what the window's widgets report now: every
// element stands where the function puts it, at the nearest pixel. A reporter
// that records what the function sets and answers every read with the real
// element's own report.
class WidgetReports : public LayoutReporter {
 public:
  explicit WidgetReports(frmXsideDB& w) : w_(w) {}
  struct Set {
    float height = -1, width = -1, top = -1, left = -1;
  };
  std::map<std::pair<Array, int>, Set> sets;
  void setHeight(Array a, int i, float v) override { sets[{a, i}].height = v; }
  void setWidth(Array a, int i, float v) override { sets[{a, i}].width = v; }
  void setTop(Array a, int i, float v) override { sets[{a, i}].top = v; }
  void setLeft(Array a, int i, float v) override { sets[{a, i}].left = v; }
  float height(Array a, int i) const override { return report(a, i).height; }
  float width(Array a, int i) const override { return report(a, i).width; }
  float top(Array a, int i) const override { return report(a, i).top; }
  float left(Array a, int i) const override { return report(a, i).left; }
  void setCaption(int, const std::string&, bool) override {}
  void setRightAligned(int, bool) override {}
  void setShown(Array, int) override {}
  // What the element reports, in twips, and its name.
  Set report(Array a, int i) const {
    const auto k = static_cast<std::size_t>(i);
    const auto of = [](const auto* e) {
      return Set{static_cast<float>(e->Height()), static_cast<float>(e->Width()), static_cast<float>(e->Top()),
                 static_cast<float>(e->Left())};
    };
    if (a == Array::Caption) return of(w_.Label3.at(k));
    if (a == Array::Field) return of(w_.Text1.at(k));
    return of(w_.Label4.at(k));
  }
  std::string name(Array a, int i) const {
    const auto k = static_cast<std::size_t>(i);
    if (a == Array::Caption) return w_.Label3.at(k)->objectName().toStdString();
    if (a == Array::Field) return w_.Text1.at(k)->objectName().toStdString();
    return w_.Label4.at(k)->objectName().toStdString();
  }

 private:
  frmXsideDB& w_;
};

TEST_F(XsideDatabankWindow, EveryElementStandsWhereTheLayoutPutsItWithTheWidgetsOwnReports) {
  bank(entry(1, "ROUND", roundPoints()) + entry(2, "OVAL", ovalCurves()));
  frmXsideDB* w = show(1);
  ASSERT_NE(w, nullptr);
  // Another entry shown first: a selection moves nothing.
  w->Combo1->ListIndex(1);
  w->Combo1_Click();
  WidgetReports reports(*w);
  setLabels(reports, static_cast<float>(w->Combo1->Left()), static_cast<float>(w->Combo1->Top()),
            static_cast<float>(w->Combo1->Width()));
  ASSERT_EQ(reports.sets.size(), 20u + 18u + 11u) << "every caption, field and unit label placed";
  // At the nearest pixel: half a pixel of twips either way.
  const float half = static_cast<float>(controls::Screen::TwipsPerPixelX()) / 2;
  for (const auto& [key, set] : reports.sets) {
    const WidgetReports::Set e = reports.report(key.first, key.second);
    const std::string name = reports.name(key.first, key.second);
    EXPECT_NEAR(e.height, set.height, half) << name;
    EXPECT_NEAR(e.width, set.width, half) << name;
    EXPECT_NEAR(e.top, set.top, half) << name;
    EXPECT_NEAR(e.left, set.left, half) << name;
  }
}

TEST_F(XsideDatabankWindow, CancelWritesNothingAndShowingItAgainOnlyRaisesIt) {
  bank(entry(1, "A", roundPoints()) + entry(2, "B", roundPoints()));
  frmXsideDB* w = show(1);
  ASSERT_NE(w, nullptr);
  w->Combo1->ListIndex(1);
  w->Combo1_Click();
  // Shown again for the third fin: the same window, its list and selection
  // kept, the source recorded.
  EXPECT_EQ(show(3), w);
  EXPECT_EQ(w->Combo1->ListIndex(), 1);
  EXPECT_EQ(w->source, 3);
  const std::string before = item(258, 2).sStrVal();
  w->Command2_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(xsideDatabankWindow(), nullptr);
  EXPECT_EQ(item(258, 2).sStrVal(), before);
  // OK for the second fin writes the choice there and closes the window.
  w = show(2);
  ASSERT_NE(w, nullptr);
  w->Combo1->ListIndex(1);
  w->Command1_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(xsideDatabankWindow(), nullptr);
  EXPECT_EQ(app::testing::trimmed(item(250, 6).sStrVal()), "B");
  EXPECT_EQ(item(250, 6).iIntVal(), 1);
  EXPECT_TRUE(gbInputChanged);
}

}  // namespace xside_databank_window_test
}  // namespace keld::app::xsidedb
