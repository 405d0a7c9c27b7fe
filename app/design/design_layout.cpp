/*
 * Turns tab sizes and design-time control sizes into rectangles in twips, without touching a
 * window. Later rectangles are derived from earlier ones, so the order of the assignments matters
 * and a changed width or gap moves whatever hangs on it. A frame is placed after the contents that
 * give its width; those contents are in the frame's coordinates, the frame itself in the tab's.
 * The chart formulas of envelopeLayout and selectedDesignLayout come back in resizedChart, so they
 * must change together.
 */
#include "app/design/design_layout.h"

#include <algorithm>

#include <cmath>
#include <initializer_list>

namespace keld::app::design {

EnvelopeLayout envelopeLayout(const EnvelopeDesignSizes& s, int tabWidth, int tabHeight) {
  EnvelopeLayout l;
  l.lblDcFlow = {100, 300, s.lblDcFlow.width, s.lblDcFlow.height};
  l.cmbDcFlow = {l.lblDcFlow.left, l.lblDcFlow.bottom() + 50, l.lblDcFlow.width,
                 s.cmbDcFlow.height};
  l.lblDcBundle[0] = {l.lblDcFlow.left, l.lblDcFlow.top + 800, s.lblDcBundle.width,
                      s.lblDcBundle.height};
  l.lblDcBundle[1] = {l.lblDcBundle[0].right() + 100, l.lblDcBundle[0].top,
                      l.lblDcBundle[0].width + 100, s.lblDcBundle.height};
  l.txtDcBundle[0] = {l.lblDcBundle[0].left, l.lblDcBundle[0].bottom(), 500, 300};
  l.txtDcBundle[1] = {l.lblDcBundle[1].left, l.txtDcBundle[0].top, l.txtDcBundle[0].width + 100,
                      l.txtDcBundle[0].height};
  l.cmdDcApply = {l.txtDcBundle[0].left + 300, l.txtDcBundle[0].bottom() + 200, 1000, 400};
  // The frame's size follows its contents: with the default sizes the width is 2100 + 200 = 2300,
  // and cmdDcApply ends at 2255, so the height is 2355 and the frame's bottom lies at 2705.
  l.fraDcInput = {100, 350, l.lblDcFlow.right() + 200, l.cmdDcApply.bottom() + 100};
  const TwipRect& f = l.fraDcInput;
  l.lblDcPos[0] = {f.left, f.bottom() + 500, s.lblDcPos.width, s.lblDcPos.height};
  l.lblDcPos[1] = {l.lblDcPos[0].left, l.lblDcPos[0].bottom() + 200, l.lblDcPos[0].width,
                   s.lblDcPos.height};
  l.txtDcPos[0] = {l.lblDcPos[0].right() + 50, l.lblDcPos[0].top, 500, s.txtDcPos.height};
  l.txtDcPos[1] = {l.txtDcPos[0].left, l.lblDcPos[1].top, l.txtDcPos[0].width, s.txtDcPos.height};
  l.lblDcPosUnits[0] = {l.txtDcPos[0].right() + 100, l.lblDcPos[0].top, s.lblDcPosUnits.width,
                        s.lblDcPosUnits.height};
  l.lblDcPosUnits[1] = {l.lblDcPosUnits[0].left, l.lblDcPos[1].top, s.lblDcPosUnits.width,
                        s.lblDcPosUnits.height};
  l.cmdDcZoom = {f.left, l.lblDcPos[1].bottom() + 180, 1100, 350};
  l.cmdDcGrid = {l.cmdDcZoom.right(), l.cmdDcZoom.top, l.cmdDcZoom.width, l.cmdDcZoom.height};
  // cmdDcApply.left is in frame coordinates, so f.left is added to bring it onto the tab. The top
  // leaves 100 between this button and the position row, which puts it 500 - 350 - 100 = 50 below
  // the frame.
  l.cmdDcParam = {f.left + l.cmdDcApply.left - 100, l.txtDcPos[0].top - 350 - 100,
                  1500, 350};
  const int chartLeft = f.right() + 100;
  l.gphDc = {chartLeft, 350, tabWidth - chartLeft - 100, tabHeight - 700};
  l.lblDcStatus = {l.gphDc.left, l.gphDc.bottom(), l.gphDc.width, s.lblDcFlow.height};
  l.Command2 = {l.cmdDcZoom.left, l.cmdDcZoom.bottom(), l.cmdDcZoom.width, 350};
  l.cmdDesOutHelp = {l.Command2.right(), l.Command2.top, l.Command2.width, l.Command2.height};
  return l;
}

DesignDataLayout designDataLayout(int combo1Height, int check1Height) {
  DesignDataLayout l;
  l.lblDesDataIn[0] = {100, 300, 2000, 500};
  l.txtDesDataIn[0] = {l.lblDesDataIn[0].right() + 100, 300, 1000, 300};
  l.lblDesUnitIn[0] = {l.txtDesDataIn[0].right() + 100, 300, 300, 500};
  // Row 0 is the template: each row copies the one above and moves 500 down, so row 6 starts at
  // 300 + 6 * 500 = 3300.
  for (int r = 1; r < 7; ++r)
    for (TwipRect* a : {l.lblDesDataIn, l.txtDesDataIn, l.lblDesUnitIn}) {
      a[r] = a[r - 1];
      a[r].top += 500;
    }
  l.Command1 = {l.lblDesDataIn[6].left, l.txtDesDataIn[6].bottom() + 100, 1500, 300};
  l.fraDesDataIn = {500, 400, l.lblDesUnitIn[0].right() - l.lblDesDataIn[0].left + 300,
                    l.Command1.bottom() + 100};
  l.txtDesFanDia[0] = {300, 400, 1000, 300};
  l.lblDesFanUnit[0] = {l.txtDesFanDia[0].right() + 100, 400, 300, 500};
  for (int k = 1; k < 4; ++k)
    for (TwipRect* a : {l.txtDesFanDia, l.lblDesFanUnit}) {
      a[k] = a[k - 1];
      a[k].top += 500;
    }
  l.cmdFanDefaults = {l.txtDesFanDia[3].left, l.txtDesFanDia[3].bottom() + 100,
                      l.lblDesFanUnit[0].right() - l.txtDesFanDia[0].left, 350};
  l.fraDesFanDia = {l.fraDesDataIn.right() + 300, l.fraDesDataIn.top + 500,
                    l.lblDesFanUnit[0].right() + 300, l.cmdFanDefaults.bottom() + 200};
  l.lblFanDB = {100, 400, 650, 500};
  l.Combo1 = {l.lblFanDB.right() + 100, l.lblFanDB.top, 1050, combo1Height};
  l.fraFanDB = {l.fraDesFanDia.right() + 300, l.fraDesFanDia.top, l.Combo1.right() + 100,
                l.fraDesFanDia.height};
  // This group is laid out from the frame's bottom upwards, so a taller check box grows towards
  // the top. In a frame 2850 high Label1 starts at 2150, and a Check1 of 255 starts at 2150 - 255
  // - 150 = 1745.
  l.Label1 = {100, l.fraFanDB.height - 600 - 100, 800, 600};
  l.Text1 = {l.Label1.right() + 10, l.Label1.top + (l.Label1.height - 200) / 2, 900, 200};
  l.Check1 = {l.Label1.left + 50, l.Label1.top - check1Height - 150, 1700, check1Height};
  return l;
}

TwipRect designDataHelpButton(const TwipRect& frame) {
  return {frame.right() + 100, frame.bottom() - 350, 1200, 350};
}

SelectedDesignLayout selectedDesignLayout(const EnvelopeDesignSizes& s, int tabLeft,
                                          int tabWidth) {
  SelectedDesignLayout l;
  l.lblDesDataOut[0] = {100, 300, 1600, 500};
  l.txtDesDataOut[0] = {l.lblDesDataOut[0].right() + 100, 300, 750, 300};
  l.lblDesOutUnits[0] = {l.txtDesDataOut[0].right() + 100, 300, 200, 500};
  l.lblDesDataOut[6] = {l.lblDesOutUnits[0].right() + 100, 300, 1600, 500};
  l.txtDesDataOut[6] = {l.lblDesDataOut[6].right() + 100, 300, 750, 300};
  l.lblDesOutUnits[6] = {l.txtDesDataOut[6].right() + 100, 300, 550, 500};
  // Entries 0 to 5 form the left column and 6 to 11 the right one. The row loop starts one past
  // the hand-placed first row, so entry 6 is not overwritten from entry 5.
  for (int column : {0, 6})
    for (int r = column + 1; r < column + 6; ++r)
      for (TwipRect* a : {l.lblDesDataOut, l.txtDesDataOut, l.lblDesOutUnits}) {
        a[r] = a[r - 1];
        a[r].top += 500;
      }
  const int panelWidth = l.lblDesOutUnits[6].right() - l.lblDesDataOut[0].left + 300;
  l.fraDesDataOut = {200, 800, panelWidth, l.txtDesDataOut[5].bottom() + 250};
  const TwipRect& p = l.fraDesDataOut;
  const int chartLeft = p.right() + 100;
  const int side = tabWidth - chartLeft - 100;
  l.gphDc = {chartLeft, p.top + 100, side, side};
  l.cmdDcSim = {tabLeft + 100, p.bottom() + 100, 1200, 350};
  l.cmdDesOutPrint = {l.cmdDcSim.right() + 100, l.cmdDcSim.top, 1200, 350};
  l.cmdDesOutHelp = {l.cmdDesOutPrint.right() + 100, l.cmdDcSim.top, 1200, 350};
  // The position row sits 100 above the panel, at 800 - 255 - 100 = 445 with the default sizes.
  // The panel's columns are in its own coordinates, so p.left is added to line the entries up with
  // them.
  const int top = p.top - s.lblDcPos.height - 100;
  l.lblDcPos[0] = {p.left + l.lblDesDataOut[0].left, top, s.lblDcPos.width, s.lblDcPos.height};
  l.txtDcPos[0] = {p.left + l.txtDesDataOut[0].left, top, l.txtDesDataOut[0].width,
                   s.txtDcPos.height};
  l.lblDcPosUnits[0] = {p.left + l.lblDesOutUnits[0].left, top, s.lblDcPosUnits.width,
                        s.lblDcPosUnits.height};
  l.lblDcPos[1] = {p.left + l.lblDesDataOut[6].left, top, s.lblDcPos.width, s.lblDcPos.height};
  l.txtDcPos[1] = {p.left + l.txtDesDataOut[6].left, top, l.txtDesDataOut[6].width,
                   s.txtDcPos.height};
  l.lblDcPosUnits[1] = {p.left + l.lblDesOutUnits[6].left, top, s.lblDcPosUnits.width,
                        s.lblDcPosUnits.height};
  return l;
}

PossibleDesignsLayout possibleDesignsLayout(int tabLeft, const TwipSize& help, int cmdDcSimTop) {
  PossibleDesignsLayout l;
  l.Command3 = {tabLeft + 100, cmdDcSimTop, help.width, help.height};
  l.Command4 = {l.Command3.right() + 100, cmdDcSimTop, help.width, help.height};
  l.cmdDesOutHelp = {l.Command4.right() + 100, cmdDcSimTop, help.width, help.height};
  return l;
}

namespace {
constexpr int kGridEdge = 15, kLabel2Height = 255, kLabel2Gap = 50;
}  // namespace

AltDesignGridLayout altDesignGridLayout(int rows, int bottom) {
  AltDesignGridLayout l;
  constexpr int kButtonHeight = 700;
  const int room = bottom - kLabel2Gap - kLabel2Height - kLabel2Gap - l.top - kGridEdge - l.headerRow;
  // Whole rows only. A bottom of 5000 leaves a room of 2630, hence 10 rows: 25 alternatives show
  // 10 and scroll, 8 show 8 and do not. The lower limit of 1 also covers a negative room.
  const int fit = std::max(1, room / l.row);
  l.visibleRows = std::min(std::max(rows, 0), fit);
  l.scrolls = rows > fit;
  for (int c = 0; c < 10; ++c)
    l.cmdDesTable[c] = {c == 0 ? l.left : l.left + l.firstColumn + (c - 1) * l.column,
                        l.top - kButtonHeight, c == 0 ? l.firstColumn : l.column, kButtonHeight};
  return l;
}

TwipRect altDesignLabel2(int gridBottom) {
  // 520 + 9 * 914 = 8746 is the full width of the grid's ten columns and 150 its left edge. They
  // repeat the defaults of AltDesignGridLayout as literals, so both places change together.
  return {150, gridBottom + kLabel2Gap, 520 + 9 * 914, kLabel2Height};
}

TwipSize tabControlSize(int windowWidth, int windowHeight) {
  return {windowWidth - 110, windowHeight - 500};
}

// Left and top are kept, and a tab other than 0 and 2 gets its chart back unchanged.
TwipRect resizedChart(const TwipRect& chart, int tab, int tabWidth, int tabHeight) {
  TwipRect c = chart;
  if (tab == 0) {
    c.width = tabWidth - c.left - 100;
    c.height = tabHeight - 700;
  } else if (tab == 2) {
    c.width = tabWidth - c.left - 100;
    c.height = c.width;
  }
  return c;
}

TwipSize minimumPixels(double twipsPerPixelX, double twipsPerPixelY) {
  auto pixels = [](double twips, double perPixel) {
    // In the default rounding mode a half goes to the even number: 9510 twips at 12 per pixel are
    // 792.5 and give 792. A scale of zero or less gives 0 instead of a division.
    return perPixel > 0 ? static_cast<int>(std::nearbyint(twips / perPixel)) : 0;
  };
  return {pixels(kMinWindowWidth, twipsPerPixelX), pixels(kMinWindowHeight, twipsPerPixelY)};
}

}  // namespace keld::app::design
