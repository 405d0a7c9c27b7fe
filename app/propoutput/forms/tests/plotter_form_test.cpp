// The plot selection window opened from the property and heat-release
// tables in a frame of the test's own: its panels, re-plots, steps, copy,
// print and pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/forms/plotter_form.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/propoutput/forms/vran_spread_form.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/stream_commands.h"
#include "app/propoutput/tests/property_fixture.h"
#include "keld_test_paths.h"

namespace keld::app::propoutput {
namespace {

using controls::Screen;

// Rows for points 1 to n, starting at 310 and rising by 10 in temperature. `shift` moves only the
// second value, so that pressure levels get curves that differ: the first row has 896 for shift 1
// and 897 for shift 2.
std::vector<test::Row> liquidRows(int n, double shift) {
  std::vector<test::Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({300.0 + 10 * p, 900.0 - 5 * p + shift, 4000.0 + 20 * p, 0.001 / p, 0.6 - 0.01 * p, 0.02});
  return rows;
}
// The vapour counterpart, from 410 upwards. Here too the shift touches the second value alone: 4
// in the first row for shift 1, 5 for shift 2.
std::vector<test::Row> vapourRows(int n, double shift) {
  std::vector<test::Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({400.0 + 10 * p, 2.0 + p + shift, 2000.0 + 10 * p, 1e-5 * p, 0.02 + 0.001 * p, 18});
  return rows;
}

// Stream 1: two levels with both phases and heat-release curves, latent
// heat at two points; stream 2: one level of vapour only, no latent heat.
class PlotWindow : public test::PropertyRead {
 protected:
  // Writes the input as text and has it read as the program reads it, so the stores the windows
  // draw from are filled by the real reader. Sets 1 and 2 are stream 1 at 5 and 10 bar, set 3 is
  // stream 2 at 1 bar.
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    gsProgramName = "KELD";
    std::string s = test::conp(2, 3);
    for (int k = 1; k <= 2; ++k) {
      test::Prop p{.stream = 1, .set = double(k), .pressure = 5.0e5 * k};
      p.liquid = liquidRows(4, k);
      p.vapour = vapourRows(4, k);
      // The fourth value of a row is the latent heat, and 1e-20 stands for none: the first two
      // rows have it, the third does not.
      p.twoPhase = {{330.0 + k, 1.0e5, 0, 2.0e5, 1e-20, 1e-20},
                    {340.0 + k, 2.0e5, 0.4, 1.9e5, 1e-20, 1e-20},
                    {350.0 + k, 3.0e5, 1, 1e-20, 1e-20, 1e-20}};
      s += test::prop(p) + test::sthx(1, k, 2, 320 + 10 * k);
    }
    test::Prop air{.stream = 2, .set = 3, .pressure = 1.0e5, .name = "AIR"};
    // No liquid rows are given, which is what turns the liquid options off for this stream.
    air.vapour = vapourRows(3, 0);
    air.twoPhase = {{300, 1.0e4, 1, 1e-20, 1e-20, 1e-20}, {310, 2.0e4, 1, 1e-20, 1e-20, 1e-20}};
    readProperties(s + test::prop(air) + test::sthx(2, 3, 2, 290));
    // A message here means the input was refused. The assertion then leaves SetUp before any
    // window is made.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 900);
    frame_->Load();
    frame_->Show();
    installPropertyWindows(frame_.get());
  }
  // The windows go before the frame that contains them, and the base fixture's data last.
  void TearDown() override {
    resetPropertyWindows();
    frame_.reset();
    PropertyRead::TearDown();
  }
  // Sends the deferred deletions as well, which processEvents does not do, so that replaced
  // windows are really gone when they are counted.
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Finds the window behind a global view. Every re-plot makes a new window, so the tests call
  // this again after each one instead of keeping the old reference.
  static fPlotterControl& plot(void* view) {
    fPlotterControl* w = plotWindowOfView(view);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Counts property and heat-release plots alike, as both are the same window class.
  int plotWindows() const {
    int n = 0;
    for (QMdiSubWindow* sub : frame_->area()->subWindowList())
      if (qobject_cast<fPlotterControl*>(sub->widget())) ++n;
    return n;
  }
  // Goes the user's way: the table first, then its Plot button, which draws with the choices held
  // in the globals.
  fPlotterControl& openPropertyPlot() {
    sb_ShowStreamPropOutput();
    spreadWindowOf(gfrmStreamPropSpread)->bPlot->click();
    settle();
    return plot(gfrmPlotWindow);
  }
  // The same route for the heat-release curves. They have a global view of their own, so this
  // window can stand beside a property plot.
  fPlotterControl& openHeatReleasePlot() {
    sb_ShowStreamTHXOutput();
    spreadWindowOf(gfrmTHXSpread)->bPlot->click();
    settle();
    return plot(gfrmThxPlotWindow);
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

// Walks through a chain of re-plots, each from the window the last one made: all properties, one
// property per level, the next stream, and the next pressure.
TEST_F(PlotWindow, PropertyPlotPanelAndReplots) {
  fPlotterControl& w = openPropertyPlot();
  EXPECT_EQ(w.Caption(), "Stream  1 At 5.0 bar");
  ASSERT_EQ(w.PlotContainer1->areas().size(), 1u);
  // Options 1 to 5 are liquid properties and 6 to 9 vapour properties, so a stream with both
  // phases has 5 + 4 = 9 curves.
  EXPECT_EQ(w.PlotContainer1->areas().back().curves.size(), 9u);
  EXPECT_EQ(w.frSelect->title().toStdString(), "Select Y");
  EXPECT_FALSE(w.frSelect1->isVisible());
  ASSERT_EQ(w.OpSelect.size(), 11u);
  EXPECT_EQ(w.OpSelect[1]->Caption(), "Density");
  EXPECT_EQ(w.OpSelect[10]->Caption(), "All properties (relative)");
  EXPECT_TRUE(w.OpSelect[10]->Value());
  EXPECT_GT(w.OpSelect[6]->Top(), w.lVapour->Top());
  EXPECT_EQ(w.lVapour->Caption(), "Vapour");
  EXPECT_EQ(w.bSelect->Caption(), "P&lot");
  EXPECT_EQ(w.bChangeGraph->Caption(), "&Close");
  EXPECT_TRUE(w.bNextPressure->isEnabled());
  // The plot starts at the first pressure and the first stream, so only the forward buttons are
  // on.
  EXPECT_FALSE(w.bPrevPressure->isEnabled());
  EXPECT_TRUE(w.bNextStream->isEnabled());
  EXPECT_FALSE(w.bPrevStream->isEnabled());

  // Liquid viscosity per level, into a new window; the old one goes.
  w.OpSelect[3]->click();
  EXPECT_EQ(giPlotChoice, 3);
  w.bSelect->click();
  settle();
  EXPECT_EQ(plotWindows(), 1);
  fPlotterControl& viscosity = plot(gfrmPlotWindow);
  EXPECT_EQ(viscosity.Caption(), "Stream  1");
  EXPECT_EQ(viscosity.PlotContainer1->areas().back().title, "Liquid/Viscosity for Stream  1");
  // A single property is drawn once per pressure level, and stream 1 has two.
  EXPECT_EQ(viscosity.PlotContainer1->areas().back().curves.size(), 2u);

  // The next stream has no liquid: its liquid options are off.
  viscosity.OpSelect[10]->click();
  viscosity.bNextStream->click();
  settle();
  fPlotterControl& air = plot(gfrmPlotWindow);
  EXPECT_EQ(air.Caption(), "Stream  2 At 1.0 bar");
  for (int p = 1; p <= 5; ++p)
    EXPECT_FALSE(air.OpSelect[std::size_t(p)]->isEnabled()) << p;
  for (int p = 6; p <= 10; ++p)
    EXPECT_TRUE(air.OpSelect[std::size_t(p)]->isEnabled()) << p;
  // Only the four vapour properties are left.
  EXPECT_EQ(air.PlotContainer1->areas().back().curves.size(), 4u);

  // The next pressure of the last set re-plots that set.
  air.bNextPressure->click();
  settle();
  EXPECT_EQ(plot(gfrmPlotWindow).Caption(), "Stream  2 At 1.0 bar");
  EXPECT_EQ(plotWindows(), 1);
  EXPECT_TRUE(boxes.empty());
}

// Checks the second layout of the window, with separate panels for X and Y, and what happens to a
// Y choice the next stream cannot offer.
TEST_F(PlotWindow, HeatReleasePanelAndTheLatentHeatFallback) {
  fPlotterControl& w = openHeatReleasePlot();
  EXPECT_EQ(w.Caption(), "Stream  1");
  EXPECT_EQ(w.frSelect->title().toStdString(), "Select X");
  EXPECT_EQ(w.frSelect1->title().toStdString(), "Select Y");
  // Entry 0 is unused in both lists, which leaves three choices for X and four for Y.
  ASSERT_EQ(w.OpSelect.size(), 4u);
  ASSERT_EQ(w.OpSelect1.size(), 5u);
  EXPECT_TRUE(w.OpSelect[2]->Value());
  EXPECT_TRUE(w.OpSelect1[1]->Value());
  // Enabled because stream 1 has latent heat; the same option is off for stream 2 below.
  EXPECT_TRUE(w.OpSelect1[4]->isEnabled());
  EXPECT_FALSE(w.bNextPressure->isVisible());
  EXPECT_EQ(w.PlotContainer1->areas().back().curves.size(), 4u);
  EXPECT_GT(w.frSelect1->Top(), w.frSelect->Top() + w.frSelect->Height());

  // Latent heat, then the next stream, which has none: Y falls back to 3.
  w.OpSelect1[4]->click();
  w.bSelect->click();
  settle();
  fPlotterControl& latent = plot(gfrmThxPlotWindow);
  EXPECT_EQ(latent.PlotContainer1->areas().back().curves.size(), 2u);
  latent.bNextStream->click();
  settle();
  // The fallback is written to the global as well as shown in the new window, so later plots start
  // from 3 too.
  EXPECT_EQ(giThxPlotY, 3);
  fPlotterControl& air = plot(gfrmThxPlotWindow);
  EXPECT_EQ(air.Caption(), "Stream  2");
  EXPECT_FALSE(air.OpSelect1[4]->isEnabled());
  EXPECT_TRUE(air.OpSelect1[3]->Value());
  EXPECT_EQ(plotWindows(), 1);
  EXPECT_TRUE(boxes.empty());
}

// The window may not become smaller than 473 by 359 pixels, whatever size is asked for.
TEST_F(PlotWindow, MinimumSizeAndTheDrag) {
  fPlotterControl& w = openPropertyPlot();
  QMdiSubWindow* sub = w.subWindow();
  sub->resize(10, 10);
  QApplication::processEvents();
  EXPECT_EQ(sub->size(), QSize(473, 359));
  // Between the two size messages the plot keeps its size, although the window around it changes.
  // The layout is done once, when the drag ends.
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int width = w.PlotContainer1->Width();
  sub->resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(w.PlotContainer1->Width(), width);
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  // The plot ends 60 twips before the selection panel, and the panel 50 twips before the window's
  // right edge. The window's size is in pixels and has to be converted to twips first.
  EXPECT_EQ(w.PlotContainer1->Width(), w.frSelect->Left() - 60);
  EXPECT_EQ(w.PlotContainer1->Height(), Screen::toTwipsY(w.height()) - 20);
  EXPECT_EQ(w.frSelect->Left(), Screen::toTwipsX(w.width()) - w.frSelect->Width() - 50);
}

// The clipboard gets one copy in two forms, a pixel image and an SVG drawing, so the program
// pasted into can take either.
TEST_F(PlotWindow, CopyPutsAPictureOfTheContainersSizeAndSvg) {
  fPlotterControl& w = openPropertyPlot();
  EXPECT_TRUE(w.CanCopy() && w.CanPrint());
  EXPECT_FALSE(w.CanSelectAll());
  w.DoCopy();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QImage image = qvariant_cast<QImage>(data->imageData());
  // Container sizes are in twips, 15 to a pixel, rounded to the nearest pixel.
  EXPECT_EQ(image.size(), QSize(int(std::nearbyint(w.PlotContainer1->Width() / 15.0)),
                                int(std::nearbyint(w.PlotContainer1->Height() / 15.0))));
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_NE(data->data("image/svg+xml").indexOf("<svg"), -1);
}

// Reads the printed PDF back with pdftotext and is skipped where that tool is not installed.
TEST_F(PlotWindow, PrintToPdf) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "no pdftotext";
  fPlotterControl& w = openHeatReleasePlot();
  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/plot_print.pdf";
  std::filesystem::remove(path);
  controls::Printer& printer = controls::Printer::current();
  printer.OutputFile(path);
  w.DoPrint();
  // Takes the file off the shared printer again before the PDF is read.
  printer.OutputFile("");
  QProcess text;
  text.start("pdftotext", {QString::fromStdString(path), "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const std::string printed = QString::fromUtf8(text.readAllStandardOutput()).toStdString();
  // Finding the word shows that the plot's lettering was printed as text, not only as part of a
  // picture.
  EXPECT_NE(printed.find("Interpolated"), std::string::npos) << printed;
  EXPECT_TRUE(boxes.empty());
}

// Takes four pictures, two of each kind of plot. After each click on Plot the window is looked up
// again, because the earlier reference belongs to a window that has been replaced.
TEST_F(PlotWindow, Pictures) {
  fPlotterControl& all = openPropertyPlot();
  EXPECT_TRUE(testing::matchesControlImage(&all, "plot_all_properties", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  all.OpSelect[1]->click();
  all.bSelect->click();
  settle();
  EXPECT_TRUE(testing::matchesControlImage(&plot(gfrmPlotWindow), "plot_per_level", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  fPlotterControl& thx = openHeatReleasePlot();
  EXPECT_TRUE(testing::matchesControlImage(&thx, "plot_heat_release", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
  // Switches Y to latent heat, which stream 1 has, so the option is enabled.
  thx.OpSelect1[4]->click();
  thx.bSelect->click();
  settle();
  EXPECT_TRUE(testing::matchesControlImage(&plot(gfrmThxPlotWindow), "plot_latent_heat",
                                           KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::propoutput
