// The design window's layout in twips: the Selected Design panel and its
// square chart at the minimum window width, the Envelope tab's chain of
// places, the Possible Designs buttons, the resize and the minimum size.

#include "app/design/design_layout.h"

#include <gtest/gtest.h>

namespace keld::app::design::testing {
namespace design_layout_test {

// The tab control at the minimum window width and height.
constexpr int kTabWidth = kMinWindowWidth - 110, kTabHeight = kMinWindowHeight - 500;

// Places inside the frame chain from left to right with gaps of 100: label at 100, 1600 wide, text
// at 1800, 750 wide, units at 2650. Entries 0 to 5 fill the first column 500 apart, from 300 down
// to 2800, and entry 6 starts the second column at 2950.
TEST(DesignLayout, SelectedDesignPanelChartAndButtonsAtTheMinimumWidth) {
  const EnvelopeDesignSizes sizes;
  const auto l = selectedDesignLayout(sizes, 0, kTabWidth);
  EXPECT_EQ(l.fraDesDataOut, (TwipRect{200, 800, 6250, 3350}));
  EXPECT_EQ(l.lblDesDataOut[0], (TwipRect{100, 300, 1600, 500}));
  EXPECT_EQ(l.txtDesDataOut[0].left, 1800);
  EXPECT_EQ(l.lblDesOutUnits[0].left, 2650);
  EXPECT_EQ(l.lblDesOutUnits[0].width, 200);
  EXPECT_EQ(l.lblDesDataOut[5].top, 2800);
  EXPECT_EQ(l.lblDesDataOut[6], (TwipRect{2950, 300, 1600, 500}));
  EXPECT_EQ(l.txtDesDataOut[6].left, 4650);
  EXPECT_EQ(l.lblDesOutUnits[6], (TwipRect{5500, 300, 550, 500}));
  EXPECT_EQ(l.lblDesOutUnits[11], (TwipRect{5500, 2800, 550, 500}));
  EXPECT_EQ(l.txtDesDataOut[11], (TwipRect{4650, 2800, 750, 300}));
  // The chart starts 100 right of the frame, 200 + 6250 + 100 = 6550. It is square, and its side
  // of 2750 is the width that remains up to 100 before the tab's right edge.
  EXPECT_EQ(l.gphDc, (TwipRect{6550, 900, 2750, 2750}));
  EXPECT_EQ(l.cmdDcSim, (TwipRect{100, 4250, 1200, 350}));
  EXPECT_EQ(l.cmdDesOutPrint.left, 1400);
  EXPECT_EQ(l.cmdDesOutHelp.left, 2700);
  // The design point's entries one row above the panel, over its columns.
  const int top = 800 - sizes.lblDcPos.height - 100;
  // These entries lie on the tab and not in the frame, so the frame's left of 200 is added to the
  // column places: 100 becomes 300, 1800 becomes 2000 and 5500 becomes 5700.
  EXPECT_EQ(l.lblDcPos[0], (TwipRect{300, top, sizes.lblDcPos.width, sizes.lblDcPos.height}));
  EXPECT_EQ(l.txtDcPos[0].left, 2000);
  EXPECT_EQ(l.txtDcPos[0].width, 750);
  EXPECT_EQ(l.lblDcPosUnits[1].left, 5700);
  EXPECT_EQ(l.txtDcPos[1].top, top);
}

// Each place is derived from the one before it, so the two label sizes changed here must carry
// through to the frame, the point entries and the buttons under them.
TEST(DesignLayout, EnvelopeTabFollowsTheDesignTimeSizes) {
  EnvelopeDesignSizes sizes;
  sizes.lblDcFlow = {2100, 255};
  sizes.lblDcBundle = {700, 255};
  const auto l = envelopeLayout(sizes, kTabWidth, kTabHeight);
  EXPECT_EQ(l.lblDcFlow, (TwipRect{100, 300, 2100, 255}));
  // 300 + 255 for the label and a gap of 50.
  EXPECT_EQ(l.cmbDcFlow.top, 605);
  EXPECT_EQ(l.cmbDcFlow.width, 2100);
  EXPECT_EQ(l.lblDcBundle[1], (TwipRect{900, 1100, 800, 255}));
  EXPECT_EQ(l.txtDcBundle[0], (TwipRect{100, 1355, 500, 300}));
  EXPECT_EQ(l.txtDcBundle[1], (TwipRect{900, 1355, 600, 300}));
  EXPECT_EQ(l.cmdDcApply, (TwipRect{400, 1855, 1000, 400}));
  // The height ends 100 under the button: 1855 + 400 + 100 = 2355.
  EXPECT_EQ(l.fraDcInput, (TwipRect{100, 350, 2400, 2355}));
  EXPECT_EQ(l.lblDcPos[0].top, 350 + 2355 + 500);
  EXPECT_EQ(l.lblDcPos[1].top, l.lblDcPos[0].bottom() + 200);
  EXPECT_EQ(l.txtDcPos[0].left, l.lblDcPos[0].right() + 50);
  EXPECT_EQ(l.lblDcPosUnits[0].left, l.txtDcPos[0].right() + 100);
  EXPECT_EQ(l.cmdDcZoom, (TwipRect{100, l.lblDcPos[1].bottom() + 180, 1100, 350}));
  EXPECT_EQ(l.cmdDcGrid.left, 1200);
  // 450 above the text box leaves a gap of 100 under a button 350 high.
  EXPECT_EQ(l.cmdDcParam, (TwipRect{400, l.txtDcPos[0].top - 450, 1500, 350}));
  // The chart begins 100 right of the frame, 100 + 2400 + 100, and keeps 100 free at the right.
  // The 700 is 350 above it and 350 below, where the status label starts.
  EXPECT_EQ(l.gphDc, (TwipRect{2600, 350, kTabWidth - 2700, kTabHeight - 700}));
  EXPECT_EQ(l.lblDcStatus.top, l.gphDc.bottom());
  EXPECT_EQ(l.Command2, (TwipRect{100, l.cmdDcZoom.bottom(), 1100, 350}));
  EXPECT_EQ(l.cmdDesOutHelp, (TwipRect{1200, l.Command2.top, 1100, 350}));
}

// The arguments come back as the heights of Combo1 (315) and Check1 (255). The three frames stand
// side by side 300 apart: 500 + 3800 + 300 = 4600, then 4600 + 2000 + 300 = 6900.
TEST(DesignLayout, DesignDataPanelOfThreeFrames) {
  const auto l = designDataLayout(315, 255);
  EXPECT_EQ(l.fraDesDataIn, (TwipRect{500, 400, 3800, 4100}));
  EXPECT_EQ(l.lblDesDataIn[0], (TwipRect{100, 300, 2000, 500}));
  EXPECT_EQ(l.txtDesDataIn[0], (TwipRect{2200, 300, 1000, 300}));
  EXPECT_EQ(l.lblDesUnitIn[0].left, 3300);
  EXPECT_EQ(l.lblDesDataIn[6].top, 3300);
  EXPECT_EQ(l.lblDesUnitIn[3], (TwipRect{3300, 1800, 300, 500}));
  EXPECT_EQ(l.Command1, (TwipRect{100, 3700, 1500, 300}));
  EXPECT_EQ(l.fraDesFanDia, (TwipRect{4600, 900, 2000, 2850}));
  EXPECT_EQ(l.txtDesFanDia[0].left, 300);
  EXPECT_EQ(l.txtDesFanDia[0].top, 400);
  EXPECT_EQ(l.txtDesFanDia[3].top, 1900);
  EXPECT_EQ(l.lblDesFanUnit[0].left, 1400);
  EXPECT_EQ(l.cmdFanDefaults, (TwipRect{300, 2300, 1400, 350}));
  EXPECT_EQ(l.fraFanDB, (TwipRect{6900, 900, 2000, 2850}));
  EXPECT_EQ(l.lblFanDB, (TwipRect{100, 400, 650, 500}));
  EXPECT_EQ(l.Combo1, (TwipRect{850, 400, 1050, 315}));
  EXPECT_EQ(l.Label1, (TwipRect{100, 2150, 800, 600}));
  EXPECT_EQ(l.Text1, (TwipRect{910, 2350, 900, 200}));
  // Placed upwards from Label1: its top at 2150, less the check box's own height and a gap of 150.
  EXPECT_EQ(l.Check1, (TwipRect{150, 2150 - 255 - 150, 1700, 255}));
}

TEST(DesignLayout, HelpButtonsPossibleDesignsResizeAndMinimumSize) {
  // The button stands 100 right of the frame with its bottom on the frame's bottom: 400 + 4100 -
  // 350 = 4150.
  EXPECT_EQ(designDataHelpButton({500, 400, 3800, 4100}), (TwipRect{4400, 4150, 1200, 350}));
  const auto p = possibleDesignsLayout(0, {1200, 350}, 4250);
  EXPECT_EQ(p.Command3, (TwipRect{100, 4250, 1200, 350}));
  EXPECT_EQ(p.Command4.left, 1400);
  EXPECT_EQ(p.cmdDesOutHelp.left, 2700);

  // The grid of the alternatives: the buttons right above it; as many rows
  // shown as fit above Label2 and the buttons at 4250 (seven), at least one.
  const auto three = altDesignGridLayout(3, 4250);
  EXPECT_EQ(three.visibleRows, 3);
  EXPECT_FALSE(three.scrolls);
  EXPECT_EQ(three.cmdDesTable[0], (TwipRect{150, 500, 520, 700}));
  EXPECT_EQ(three.cmdDesTable[1], (TwipRect{670, 500, 914, 700}));
  EXPECT_EQ(three.cmdDesTable[9].right(), 150 + 520 + 9 * 914);
  const auto ten = altDesignGridLayout(10, 4250);
  EXPECT_TRUE(ten.scrolls);
  // 1880 twips remain for rows of 240, so 7 whole rows show and the other three are reached by
  // scrolling.
  EXPECT_EQ(ten.visibleRows, (4250 - 50 - 255 - 50 - 1200 - 15 - 800) / 240);
  EXPECT_LE(1200 + 15 + 800 + ten.visibleRows * 240 + 50 + 255 + 50, 4250);
  EXPECT_EQ(altDesignGridLayout(0, 4250).visibleRows, 0) << "the header row only";
  // At 1000 the space for rows is negative, and the count is held at one.
  EXPECT_EQ(altDesignGridLayout(10, 1000).visibleRows, 1);
  // 8746 is the width of the ten header buttons, 520 + 9 * 914.
  EXPECT_EQ(altDesignLabel2(3000), (TwipRect{150, 3050, 8746, 255}));

  const TwipSize tab = tabControlSize(12000, 8000);
  EXPECT_EQ(tab.width, 11890);
  EXPECT_EQ(tab.height, 7500);
  EXPECT_EQ(resizedChart({2600, 350, 1, 1}, 0, tab.width, tab.height),
            (TwipRect{2600, 350, 9190, 6800}));
  // On tab 2 the chart stays square, and here the width decides: 11890 - 6550 - 100 = 5240. Tab 1
  // leaves its rectangle as it was.
  EXPECT_EQ(resizedChart({6550, 900, 1, 1}, 2, tab.width, tab.height),
            (TwipRect{6550, 900, 5240, 5240}));
  EXPECT_EQ(resizedChart({6550, 900, 1, 1}, 1, tab.width, tab.height),
            (TwipRect{6550, 900, 1, 1}));

  // The minimum size is fixed in twips, so the pixels depend on the screen's twips per pixel: 9510
  // by 5295 twips at 15 give 634 by 353.
  EXPECT_EQ(minimumPixels(15, 15).width, 634);
  EXPECT_EQ(minimumPixels(15, 15).height, 353);
  // 792.5 and 441.25 pixels at 12 twips per pixel.
  EXPECT_EQ(minimumPixels(12, 12).width, 792);
  // Both fractions go down: 792.5 gives 792 and 441.25 gives 441.
  EXPECT_EQ(minimumPixels(12, 12).height, 441);
}

}  // namespace design_layout_test
}  // namespace keld::app::design::testing
