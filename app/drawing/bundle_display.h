#pragma once
// The tube-pass layout window's logic: the cross-section of the current
// case's tube bundle drawn onto a surface, one cell per tube in the colour of
// its tube-side pass; the choice of the current pass and the tube counts per
// pass; editing by mouse (a tube per press, a rectangle of row and tube
// indices per drag) and keys (a cursor walking the tubes row by row); the
// checks for missing and unconnected passes and unallocated tubes; and the
// record-108 lines that store the layout in the case.
//
// The window holds no copy of the case: it works on the shared bundle figures
// and tables of app/util/services/bundle_layout.h (giPasses, giRows, gfRowTable,
// gfTubeGrid plane 1 the tube's x, plane 2 its pass, ...). The controls are
// kept here as plain state (geometry in twips, captions, visibility), which
// the Qt window shows; message boxes go through the prompt.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/drawing/drawing_surface.h"

namespace keld::app::drawing {

// One control of the window as the view shows it.
struct ControlState {
  float left = 0, top = 0, width = 0, height = 0;
  bool visible = true, enabled = true;
  std::string caption;
  Colour foreColour = kBlack;
  bool value = false;  // an option button's state
  float right() const { return left + width; }
  float bottom() const { return top + height; }
};
// A visible, enabled control at (left, top) of that size.
inline ControlState control(float left, float top, float width, float height,
                            std::string caption = {}) {
  ControlState c;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = std::move(caption);
  return c;
}

// Pointer shapes of the window.
enum Pointer : int { kPointerDefault = 0, kPointerCrosshair = 2 };

// Text of a number without a format: a leading blank when not negative.
std::string numberText(long value);
// The colour index of pass k: k less 14 as long as it exceeds 14 (at most
// three times); 0 for no pass, 1 for a negative pass.
int passColourIndex(int pass);
// The pass colours of the window, index 0 black, 1 to 14 the passes.
const std::array<Colour, 15>& passColourTable();

class BundleDisplay {
 public:
  explicit BundleDisplay(DrawingSurface& surface);

  // What the window around the logic does: close itself (after Form_Unload
  // allowed it) and open the help at a context.
  std::function<void()> closeWindow;
  std::function<void(std::int32_t)> showHelp;
  // The unit set item of the geometry block (its integer: 0 SI, 1 British,
  // 2 metric); the default reads the case.
  std::function<int()> unitItem;
  // The width in twips a label needs for a caption (the tube-count labels
  // size themselves to their captions); the default allows 90 twips a
  // character.
  std::function<float(const std::string&)> textWidth;

  // Window events.
  void Form_Load();
  void Form_Paint();
  void Form_LostFocus();
  // The store on close; true cancels the close (the window stays open).
  bool Form_Unload();
  void Pass_Chosen_Click(int index);
  void CancelButton_Click();
  void cmdClear_Click();
  void HelpButton_Click();
  void Applybutton_Click();
  void OKButton_Click();
  void TubeLayout_MouseDown(int button, int shift, float x, float y);
  void TubeLayout_MouseMove(int button, int shift, float x, float y);
  void TubeLayout_MouseUp(int button, int shift, float x, float y);
  void TubeLayout_KeyDown(int keyCode, int shift);

  // Public procedures of the window.
  void subDrawBundle();
  void Sb_Write108Data();
  // Whether the window is closed (after a close that was not cancelled).
  bool closed() const { return closed_; }

  // Controls.
  std::string caption = "Pass Layout";
  float formWidth = 0, formHeight = 0;
  int mousePointer = kPointerDefault;
  ControlState SSPanel1 = control(120, 60, 8565, 4515);
  ControlState TubeLayout = control(120, 960, 8205, 3015);
  ControlState Pass_Choice = control(150, 15, 8025, 735, "Pass");
  ControlState Label1 = control(2880, 4080, 2445, 270, "X-Side Flow Direction");
  ControlState Fin_Indicator = control(2550, 4695, 870, 195, "Tube Type=");
  ControlState Fin_Number = control(3400, 4700, 200, 195);
  ControlState Applybutton = control(4200, 4710, 855, 375, "&Apply");
  ControlState OKButton = control(5160, 4710, 855, 375, "&OK");
  ControlState CancelButton = control(6120, 4710, 855, 375, "&Cancel");
  ControlState HelpButton = control(7080, 4710, 855, 375, "&Help");
  ControlState cmdClear = control(8040, 4710, 855, 375, "C&lear");
  std::array<ControlState, 50> Pass_Chosen{};
  std::array<ControlState, 52> lblTubesPerPass{};
  std::array<ControlState, 6> lblBundDim{};
  // lblPassInformation 0, 2, 4; lblycoord 1; lblxcoord 3; Pass_Indicator 5.
  std::array<ControlState, 6> lblPassInformation{};
  ControlState& lblycoord() { return lblPassInformation[1]; }
  ControlState& lblxcoord() { return lblPassInformation[3]; }
  ControlState& Pass_Indicator() { return lblPassInformation[5]; }

  // Window-level variables.
  std::int32_t lChoiceHeight = 0;
  std::int16_t iRow = 0, iTube = 0, iStartRow = 0, iStartTube = 0;
  std::int16_t iTubeFrom = 0, iTubeTo = 0, iSelTube = 0, iSelRow = 0, iPass = 0;
  float fPitchX = 0, fPitchY = 0, fX1 = 0, fX2 = 0, fY1 = 0, fY2 = 0;
  float fCursorX = 0, fCursorY = 0;
  std::int16_t iCursorRow = 0, iRowStep = 0;

 private:
  void sb_CheckPasses(bool& result);
  void sb_ShowTubeCounts();
  void sb_CountPassTubes(std::int16_t pass, std::int16_t& count);
  void setCaption();
  void close();
  // The refusal of a layout the lines cannot hold; empty when it fits.
  std::string storeRefusal() const;
  // Apply; false when the layout could not be stored (the window stays open).
  bool apply();
  int rowTubes(int row) const;
  float tubeX(int row, int tube) const;
  int tubePass(int row, int tube) const;
  void setTubePass(int row, int tube, int pass);
  bool editable(float x, float y) const;
  bool hit(int row, int tube, float x, float y) const;
  bool rowEntered(int row, float y) const;
  void setCell(float x, int row);
  void paintTube(int row, int tube);
  void paintCopies(int row, int tube, int style);
  void clearTube(int row, int tube);
  void act(bool paint);
  // The row, tube, pass and tube type of the tube under the point on the
  // information line (empty off every tube) and the pointer's shape.
  void showPointInformation(float x, float y);
  // The pointer's last place on the drawing, once it has been there: the
  // information line is shown again for it after a press, a release or a
  // key changes a tube, so it names the tube's pass as it now is.
  bool bPointerKnown = false;
  float fPointerX = 0, fPointerY = 0;
  void advance();
  void back();

  DrawingSurface& surface_;
  bool closed_ = false;
};

}  // namespace keld::app::drawing
