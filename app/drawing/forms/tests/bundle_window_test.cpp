// The tube-pass layout window as a user sees it: the bundle check opens it,
// the drawing coloured by pass, a drag with the mouse and keys on the
// drawing, the counts, and its pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <tuple>

#include "app/controls/testing/layout_check.h"
#include "app/controls/testing/widget_testing.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/drawing/forms/exch_diagram_form.h"
#include "app/drawing/tests/bundle_fixture.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"

namespace keld::app::drawingforms {
namespace bundle_window_test {

using datamodel::testing::ScriptedPrompt;

using Items = drawing::testing::LineItems;

class BundleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetBundleLayout();
    giNumberOf108Records = 0;
    before_ = setBundleItems(&items_);
    installDrawingWindows({});
  }
  void TearDown() override {
    uninstallDrawingWindows();
    QApplication::processEvents();
    setBundleItems(before_);
    resetBundleLayout();
    giNumberOf108Records = 0;
    gbInputChanged = false;
  }
  // The case's bundle: passes, rows, type, tubes, sections, and the pitches
  // of the dimension labels (record 109 items 4 and 6).
  void bundle(std::int16_t passes, std::int16_t rows, std::int16_t type, std::int16_t tubes,
              std::int16_t sections = 1) {
    items_.values = {{{105, 1, 0}, passes}, {{105, 2, 0}, rows}, {{105, 3, 0}, type},
                     {{107, 1, 0}, sections}, {{109, 1, 0}, tubes}, {{109, 4, 0}, 50},
                     {{109, 6, 0}, 45}};
  }
  // The bundle check opens the window.
  frmBundleDisplay& open() {
    ScriptedPrompt noBox;
    CheckBundleInput();
    frmBundleDisplay* w = bundleLayoutWindow();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return *w;
  }
  // The centre of a tube in pixels of the drawing.
  static QPoint centre(frmBundleDisplay& w, int row, int tube) {
    return w.TubeLayout->toPixels(gfTubeGrid(row, tube, 1), static_cast<float>(row)).toPoint();
  }
  static void drag(frmBundleDisplay& w, int pass, int row1, int tube1, int row2, int tube2) {
    QTest::mouseClick(w.Pass_Chosen[static_cast<std::size_t>(pass - 1)], Qt::LeftButton);
    QTest::mousePress(w.TubeLayout, Qt::LeftButton, Qt::NoModifier, centre(w, row1, tube1));
    QTest::mouseRelease(w.TubeLayout, Qt::LeftButton, Qt::NoModifier, centre(w, row2, tube2));
  }
  static bool matches(QWidget* w, const std::string& name) {
    return testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
  Items items_;
  BundleItems* before_ = nullptr;
};

TEST_F(BundleWindow, TheCheckOpensItAndAUserDragsTubesIntoAPass) {
  bundle(3, 4, 2, 48);
  frmBundleDisplay& w = open();
  EXPECT_EQ(w.Caption(), "Pass Layout for Non-symmetrical Bundle");
  EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(48)");
  EXPECT_EQ(w.lblBundDim[1]->Caption(), " 600");
  EXPECT_EQ(w.lblBundDim[2]->Caption(), "mm");
  EXPECT_EQ(w.lblBundDim[4]->Caption(), " 180");
  EXPECT_TRUE(w.Pass_Chosen[2]->isVisible());
  EXPECT_FALSE(w.Pass_Chosen[3]->isVisible());
  // Rows 2 and 3 into pass 2, row 4 into pass 3.
  drag(w, 2, 2, 1, 3, 12);
  drag(w, 3, 4, 1, 4, 12);
  EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(12)");
  EXPECT_EQ(w.lblTubesPerPass[2]->Caption(), "02(24)");
  EXPECT_EQ(w.lblTubesPerPass[3]->Caption(), "03(12)");
  EXPECT_EQ(gfTubeGrid(3, 7, 2), 2.0f);
  // The cell of a pass-3 tube shows pass 3's colour (blue).
  const QImage& picture = w.TubeLayout->image();
  const QPoint c = centre(w, 4, 5) + QPoint(6, 0);
  EXPECT_EQ(QColor(picture.pixel(c)), QColor(0, 0, 255));
  // The pointer over a tube names it.
  QTest::mouseMove(w.TubeLayout, centre(w, 3, 7) + QPoint(5, 0));
  EXPECT_EQ(w.lblPassInformation[1]->Caption(), " 3");
  EXPECT_EQ(w.lblPassInformation[3]->Caption(), " 7");
  EXPECT_EQ(w.lblPassInformation[5]->Caption(), " 2");
  // Keys: End paints tube 1 of row 1 in the chosen pass.
  w.TubeLayout->setFocus();
  QTest::keyClick(w.TubeLayout, Qt::Key_End);
  EXPECT_EQ(gfTubeGrid(1, 1, 2), 3.0f);
  // OK stores the layout and closes the window.
  drag(w, 1, 1, 1, 1, 1);
  QTest::mouseClick(w.OKButton, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(bundleLayoutWindow(), nullptr);
  EXPECT_GE(giNumberOf108Records, 1);
  EXPECT_EQ((items_.values[{108, 1, 0}]), 112);
  EXPECT_TRUE(gbInputChanged);
}

// The example's bundle: 92 tubes in 4 rows of a triangular pitch, 63.5 mm
// across at a pitch angle of 30 degrees and no row pitch given (so 54.99
// mm, as the calculation takes it). The window shows its height and draws
// it at its true aspect; with the symmetrical definition a click changes
// nothing, without it a click moves the tube to the chosen pass, the counts
// follow and OK stores the layout in the case.
TEST_F(BundleWindow, TheExamplesBundleAtItsTrueAspectAndAClickMovesATube) {
  const auto example = [this](bool symmetrical) {
    bundle(4, 4, 2, 92);
    items_.values.erase({109, 6, 0});
    items_.reals[{109, 4, 0}] = 63.5f;
    items_.reals[{109, 5, 0}] = 30.0f;
    items_.values[{106, 1, 0}] = symmetrical ? 1 : 0;
    items_.values[{106, 2, 0}] = symmetrical ? 23 : 0;
  };
  example(true);
  {
    frmBundleDisplay& w = open();
    EXPECT_EQ(w.Caption(), "Pass Layout for Symmetrical Bundle");
    EXPECT_EQ(w.lblBundDim[1]->Caption(), " 1460");
    EXPECT_EQ(w.lblBundDim[4]->Caption(), " 219");
    const QPoint a = centre(w, 1, 1), b = centre(w, 1, 2), up = centre(w, 2, 1);
    const double across = b.x() - a.x(), rows = a.y() - up.y();
    EXPECT_GT(across, 20.0) << "a tube pitch wide enough to click";
    EXPECT_NEAR(rows / across, 54.99 / 63.5, 0.03) << rows << " px a row, " << across << " px a tube";
    // Every tube lies inside the drawing.
    const QPoint top = centre(w, 4, 23);
    EXPECT_TRUE(w.TubeLayout->rect().contains(top)) << top.x() << "," << top.y();
    EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(23)");
    drag(w, 2, 1, 5, 1, 5);
    EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(23)") << "the symmetrical layout stays";
    QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  example(false);
  frmBundleDisplay& w = open();
  EXPECT_EQ(w.Caption(), "Pass Layout for Non-symmetrical Bundle");
  EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(92)");
  drag(w, 2, 1, 5, 1, 5);
  EXPECT_EQ(gfTubeGrid(1, 5, 2), 2.0f);
  EXPECT_EQ(w.lblTubesPerPass[1]->Caption(), "01(91)");
  EXPECT_EQ(w.lblTubesPerPass[2]->Caption(), "02(01)");
  EXPECT_EQ(w.lblTubesPerPass[5]->Caption(), "Total tubes = 0092");
  QTest::mouseClick(w.OKButton, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(bundleLayoutWindow(), nullptr);
  // Record 108 in reading order (100 x row + tube that ends a run, then its
  // pass): tubes 1-4 of row 1 in pass 1, tube 5 in pass 2, the rest in 1.
  EXPECT_EQ(giNumberOf108Records, 1);
  EXPECT_EQ(items_.line108(0), (std::vector<int>{104, 1, 105, 2, 423, 1}));
  EXPECT_TRUE(gbInputChanged);
}

TEST_F(BundleWindow, ASecondCheckRepaintsTheOpenWindow) {
  bundle(2, 2, 1, 8);
  frmBundleDisplay& w = open();
  EXPECT_EQ(w.lblTubesPerPass[3]->Caption(), "Total tubes = 0008");
  bundle(2, 2, 1, 12);
  ScriptedPrompt noBox;
  CheckBundleInput();
  EXPECT_EQ(bundleLayoutWindow(), &w);
  EXPECT_EQ(w.lblTubesPerPass[3]->Caption(), "Total tubes = 0012");
}

TEST_F(BundleWindow, Pictures) {
  bundle(3, 4, 2, 48);
  {
    frmBundleDisplay& w = open();
    drag(w, 2, 2, 1, 3, 12);
    drag(w, 3, 4, 1, 4, 12);
    EXPECT_TRUE(matches(&w, "bundle_three_passes_type2"));
    QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bundle(2, 2, 1, 12, 2);
  {
    frmBundleDisplay& w = open();
    drag(w, 2, 2, 1, 2, 3);
    EXPECT_TRUE(matches(&w, "bundle_sections"));
    QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bundle(16, 4, 1, 64);
  {
    frmBundleDisplay& w = open();
    for (int p = 2; p <= 16; ++p) drag(w, p, (p - 1) / 4 + 1, (p - 1) % 4 * 4 + 1, (p - 1) / 4 + 1, (p - 1) % 4 * 4 + 4);
    EXPECT_TRUE(matches(&w, "bundle_sixteen_passes"));
    // Every pass's caption, in its pass's colour, is read on the window's
    // grey: the light colours are deepened.
    std::vector<keld::app::testing::LayoutFinding> unread;
    for (const auto& f : keld::app::testing::layoutFindings(&w))
      if (f.problem.find("stands out") != std::string::npos) unread.push_back(f);
    EXPECT_TRUE(unread.empty()) << keld::app::testing::describe(unread);
    QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace bundle_window_test
}  // namespace keld::app::drawingforms
