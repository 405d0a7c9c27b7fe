#pragma once
// The design window's layout in twips, without the window: the places of the
// controls of the Design Envelope, Selected Design and Possible Designs tabs
// and the help button, the resize layout, and the minimum size. Places on
// the tabs are measured from the tab control's top-left corner. Sizes that a
// layout leaves "unchanged" are the controls' design-time sizes, passed in.

#include <cstdint>

namespace keld::app::design {

struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool operator==(const TwipRect&) const = default;
};
struct TwipSize {
  int width = 0, height = 0;
};

// ---- Design Envelope (tab 0) ----
struct EnvelopeDesignSizes {
  TwipSize lblDcFlow{2000, 255}, cmbDcFlow{2000, 315}, lblDcBundle{800, 255},
      lblDcPos{1500, 255}, txtDcPos{500, 300}, lblDcPosUnits{300, 255};
};
struct EnvelopeLayout {
  TwipRect fraDcInput, lblDcFlow, cmbDcFlow, lblDcBundle[2], txtDcBundle[2], cmdDcApply;
  TwipRect lblDcPos[2], txtDcPos[2], lblDcPosUnits[2];
  TwipRect cmdDcZoom, cmdDcGrid, cmdDcParam, gphDc, lblDcStatus, Command2, cmdDesOutHelp;
};
// The controls inside fraDcInput are placed in the frame's coordinates.
EnvelopeLayout envelopeLayout(const EnvelopeDesignSizes& sizes, int tabWidth, int tabHeight);

// ---- Design Data (tab 1) ----
// The panel built at load: three frames side by side, the rows inside each
// frame in its coordinates. Combo1 and Check1 keep their design-time
// heights.
struct DesignDataLayout {
  TwipRect fraDesDataIn, lblDesDataIn[7], txtDesDataIn[7], lblDesUnitIn[7], Command1;
  TwipRect fraDesFanDia, txtDesFanDia[4], lblDesFanUnit[4], cmdFanDefaults;
  TwipRect fraFanDB, lblFanDB, Combo1, Label1, Text1, Check1;
};
DesignDataLayout designDataLayout(int combo1Height = 315, int check1Height = 255);
// The help button beside the General frame, its bottom on the frame's.
TwipRect designDataHelpButton(const TwipRect& fraDesDataIn);

// ---- Selected Design (tab 2) ----
struct SelectedDesignLayout {
  // The panel's rows in the panel's coordinates.
  TwipRect fraDesDataOut, lblDesDataOut[12], txtDesDataOut[12], lblDesOutUnits[12];
  TwipRect gphDc, cmdDcSim, cmdDesOutPrint, cmdDesOutHelp;
  TwipRect lblDcPos[2], txtDcPos[2], lblDcPosUnits[2];
};
// The position-entry group keeps its design-time sizes (from `sizes`).
SelectedDesignLayout selectedDesignLayout(const EnvelopeDesignSizes& sizes, int tabLeft,
                                          int tabWidth);

// ---- Possible Designs (tab 3) ----
struct PossibleDesignsLayout {
  TwipRect Command3, Command4, cmdDesOutHelp;
};
// Three buttons of the help button's current size in a row at the current
// top of cmdDcSim.
PossibleDesignsLayout possibleDesignsLayout(int tabLeft, const TwipSize& helpButton,
                                            int cmdDcSimTop);

// The alternatives grid at 150, 1200 with its ten header buttons right above
// it (the first 520 wide, the others 914, 700 high) and its columns, grid
// line included, as wide as the buttons; a header row of 800 and data rows
// of 240 (grid line included) under a 15-twip edge. The grid shows as many
// rows as fit above Label2 (255 high, 50 below the grid and 50 above
// `bottom`, the buttons' top), at least one; it scrolls when that is fewer
// than `rows`.
struct AltDesignGridLayout {
  TwipRect cmdDesTable[10];
  int left = 150, top = 1200;
  int firstColumn = 520, column = 914, headerRow = 800, row = 240;
  int visibleRows = 0;
  bool scrolls = false;
};
AltDesignGridLayout altDesignGridLayout(int rows, int bottom);
// Label2 under the grid.
TwipRect altDesignLabel2(int gridBottom);

// ---- resize and minimum size ----
// The tab control fills the window (outer size) but for 110 across and 500
// down.
TwipSize tabControlSize(int windowWidth, int windowHeight);
// The chart after a resize: on tab 0 to the tab's right and bottom, on tab 2
// a square as wide as the tab allows.
TwipRect resizedChart(const TwipRect& chart, int tab, int tabWidth, int tabHeight);
inline constexpr int kMinWindowWidth = 9510, kMinWindowHeight = 5295;
// The minimum outer size in pixels, rounded half to even.
TwipSize minimumPixels(double twipsPerPixelX, double twipsPerPixelY);

}  // namespace keld::app::design
