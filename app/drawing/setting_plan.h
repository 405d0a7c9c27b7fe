#pragma once
// The setting-plan preview frmPreview's logic: the plan view of the unit
// from above (bays, bundles with their header boxes, fan rings, bay end
// lines, walkways and dash-dot centre lines) from a handful of the case's
// input values; its recording into a picture of the drawing class's tables
// (glPlanMetaFile), shown in a picture box, printed on the chosen printer
// and copied to the clipboard. The window (app/drawing/forms) is a thin
// view over it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/drawing/norv_draw.h"

namespace keld::app::drawing {

// The module data of the preview (UTILDRW).
extern std::int32_t glPlanMetaDC;
extern std::int32_t glPlanMetaFile;
extern std::int16_t giPlanDrawn;
extern std::int16_t giPlanCopied;
// Back to the start (the tests); a recorded plan is deleted.
void resetPlanState();

// The input values the plan reads, by record and item (index 0, step 0).
class PlanInputs {
 public:
  virtual ~PlanInputs() = default;
  virtual std::int16_t intValue(std::int16_t record, std::int16_t item) = 0;
  virtual float realValue(std::int16_t record, std::int16_t item) = 0;
};
// The current case's values through the program's input access.
PlanInputs& caseInputs();

// One element of the plan: a line or a circle (centre x1, y1, radius x2),
// in plan units, in its line style (pen styles: 0 solid, 2 dot, 3 dash-dot).
struct PlanElement {
  enum Kind { kLine, kCircle };
  Kind kind = kLine;
  int style = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const PlanElement&) const = default;
};

// The print dialog the preview asks: the printer's device context and the
// copies, or an exception when cancelled (Cancel raises an error).
struct PlanPrinterChoice {
  std::int32_t dc = 0;
  int copies = 1;
};

class SettingPlan {
 public:
  // The window-level values.
  std::int16_t iNumBays = 0, iBundlesPerBay = 0, iFansPerBay = 0, iFanConfig = 0;
  std::int16_t iNumRows = 0, iNumTubes = 0, iTubesPerRow = 0;
  float fTransPitch = 0, fTubeLength = 0, fBundleEdge = 0, fBundleWidth = 0, fFanRadius = 0;

  // The inputs into the values (sb_Redraw's first half).
  void readInputs(PlanInputs& inputs);
  // The plan's bottom-right corner (x2, y2).
  std::pair<float, float> extent() const;
  // The elements in the order they are drawn; an arithmetic fault (a value
  // out of range, a negative root) is a DrawError.
  std::vector<PlanElement> elements();

  // sb_Draw: records the plan into a new picture (the old one deleted) and
  // plays it into the picture box. A fault in the plan leaves it undrawn
  // (giPlanDrawn 0, no picture) and is returned; nothing is raised.
  std::optional<DrawError> sb_Draw(PictureTarget& picSystem);
  // sb_Redraw: the inputs, then sb_Draw.
  std::optional<DrawError> sb_Redraw(PictureTarget& picSystem, PlanInputs& inputs);

  // sb_PrintDiagram over the print dialog (flags &H10010C, Cancel raising
  // an error). Every failure abandons the document: no page is left.
  void sb_PrintDiagram(const std::function<PlanPrinterChoice(std::int32_t flags)>& showPrinter);
  // sb_CopyDiagram: the plan on the clipboard as a square of the box's
  // shorter side, unless the clipboard still holds this very recording.
  void sb_CopyDiagram(PictureTarget& picSystem, std::int32_t hwnd);

 private:
  // The records of the plan into the picture, window (X0, Y0) to (x2, y2).
  void sb_DrawSettingPlan(RecordedPicture& picture, float X0, float Y0);
};

}  // namespace keld::app::drawing
