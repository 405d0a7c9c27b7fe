/*
 * Turns a few case values into a plan view held as a recorded picture, then shows, prints or
 * copies that recording. Values are read and scaled into plan units first; from them come the
 * plan's size and a list of lines and circles, which become drawing records. The finished
 * recording lives in the drawing class's table under glPlanMetaFile, and screen, printer and
 * clipboard all work from that one handle. Printing depends on giPlanDrawn, which is set only
 * after the recording has been played into the picture box. Arithmetic faults travel as DrawError
 * and are returned to the caller when redrawing.
 */
#include "app/drawing/setting_plan.h"

#include <cmath>
#include <exception>

#include "app/inputaccess/inputmgr.h"
#include "app/shell/program_init.h"
#include "datamodel/model/item_data.h"
#include "platform/ui.h"

namespace keld::app::drawing {

// Nonzero only while sb_Draw is recording; the finished recording moves to glPlanMetaFile under a
// new handle.
std::int32_t glPlanMetaDC = 0;
std::int32_t glPlanMetaFile = 0;
std::int16_t giPlanDrawn = 0;
std::int16_t giPlanCopied = 0;

void resetPlanState() {
  if (glPlanMetaFile != 0) GlobalDrawUtil::remove(glPlanMetaFile);
  glPlanMetaDC = glPlanMetaFile = 0;
  giPlanDrawn = giPlanCopied = 0;
}

namespace {

class PlanCaseInputs : public PlanInputs {
 public:
  std::int16_t intValue(std::int16_t record, std::int16_t item) override {
    return read(record, item).iIntVal();
  }
  float realValue(std::int16_t record, std::int16_t item) override {
    return read(record, item).fFloatVal();
  }

 private:
  static datamodel::ItemDataType read(std::int16_t record, std::int16_t item) {
    datamodel::ItemDataType data;
    try {
      std::int16_t type = 0;
      sb_getInputValue(record, item, 0, 0, data, type);
    } catch (const std::exception&) {
      // A value that cannot be read reads as 0.
    }
    return data;
  }
};

// A case length of 5050 becomes 340 plan units.
constexpr float kPlanScale = 340.0f / 5050.0f;
constexpr int kPlanSolid = 0, kPlanDot = 2, kPlanDashDot = 3;

// Guarded arithmetic of the plan: a fault is the run time's error.
float planDivide(float a, float b) {
  // Tested before dividing, so a zero divisor gives error 11, while an overflowing quotient gives
  // error 6.
  if (b == 0) throw DrawError(11);
  const float q = a / b;
  if (!std::isfinite(q)) throw DrawError(6);
  return q;
}

float planRoot(float v) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused together
  // with negative values.
  if (!(v >= 0) || !std::isfinite(v)) throw DrawError(5, "Invalid procedure call or argument");
  return std::sqrt(v);
}

float finite(float v) {
  if (!std::isfinite(v)) throw DrawError(6);
  return v;
}

const char kPlanErrorTitle[] = "Setting Plan Error";

}  // namespace

PlanInputs& caseInputs() {
  static PlanCaseInputs inputs;
  return inputs;
}

void SettingPlan::readInputs(PlanInputs& inputs) {
  iNumBays = inputs.intValue(102, 1);
  iBundlesPerBay = inputs.intValue(102, 2);
  iFansPerBay = inputs.intValue(102, 3);
  iFanConfig = inputs.intValue(102, 4);
  iNumRows = inputs.intValue(105, 2);
  iNumTubes = inputs.intValue(109, 1);
  fTubeLength = inputs.realValue(109, 2);
  fTransPitch = inputs.realValue(109, 4);
  // Without rows there is no division, and iTubesPerRow keeps the value it had before.
  if (iNumRows > 0) iTubesPerRow = int16(static_cast<double>(iNumTubes) / iNumRows);
  fBundleEdge = 6.73f;
  // Length and pitch are scaled in place, so they hold plan units from here on. This must come
  // before the width below, which adds the pitch to an edge already in plan units.
  fTubeLength = finite(fTubeLength * kPlanScale);
  fTransPitch = finite(fTransPitch * kPlanScale);
  // Two edges plus half a pitch more than the tubes of a row need: 10 tubes at a pitch of 4 give
  // 13.46 + 42 = 55.46.
  fBundleWidth = finite(2 * fBundleEdge + fTransPitch * (static_cast<float>(iTubesPerRow) + 0.5f));
}

// The size follows bays when there are more than 5 and fans when there are more than 2; unless
// both hold, one side is derived from the other at 1900 to 1180. Exactly 5 bays always take the
// last branch, whatever the number of fans.
std::pair<float, float> SettingPlan::extent() const {
  const int N = iNumBays, F = iFansPerBay;
  const float Wi = finite(iBundlesPerBay * (fBundleWidth + 6.73f));
  const float E = 390.0f * static_cast<float>(F - 2);
  float x2 = 0, y2 = 0;
  if (N > 5 && F > 2) {
    x2 = Wi * static_cast<float>(N + 1) + 200 + 22.5f * N;
    y2 = E + 1180;
  } else if (N < 5 && F > 2) {
    // The height leads here: 3 fans give 780 + 1180 = 1960, and the width follows as about 3156.
    y2 = 390.0f * static_cast<float>(F - 1) + 1180;
    x2 = y2 * 1900 / 1180;
  } else if (N > 5) {
    x2 = Wi * static_cast<float>(N + 1) + 200 + 22.5f * N;
    y2 = x2 * 1180 / 1900;
  } else {
    // A bay 155 wide adds nothing to the base width: one such bay gives 1900 + 22.5 = 1922.5, and
    // a height of about 1194.
    x2 = (Wi - 155) * static_cast<float>(N + 1) + 1900 + 22.5f * N;
    y2 = x2 * 1180 / 1900;
  }
  return {finite(x2), finite(y2)};
}

// Not const, because the fan radius is left in fFanRadius. No bays give an empty list.
std::vector<PlanElement> SettingPlan::elements() {
  std::vector<PlanElement> out;
  const int N = iNumBays, B = iBundlesPerBay, F = iFansPerBay;
  const float Wi = finite(B * (fBundleWidth + 6.73f));
  // The distance from one bay's left edge to the next, with a gap of 22.5 between bays.
  const float P = Wi + 22.5f;
  const float E = 390.0f * static_cast<float>(F - 2);
  const auto line = [&out](int style, float x1, float y1, float x2, float y2) {
    out.push_back({PlanElement::kLine, style, finite(x1), finite(y1), finite(x2), finite(y2)});
  };
  const auto rectangle = [&line](float x1, float y1, float x2, float y2) {
    line(kPlanSolid, x1, y1, x2, y1);
    line(kPlanSolid, x2, y1, x2, y2);
    line(kPlanSolid, x2, y2, x1, y2);
    line(kPlanSolid, x1, y2, x1, y1);
  };
  for (int I = 0; I < N; ++I) {
    const float xI = static_cast<float>(I) * P + 100;
    const float xc = xI + Wi / 2;
    // J picks the end of the bay, 0 for the top and 1 for the bottom. Elements that do not depend
    // on J, such as the fan circles, enter the list in both rounds.
    for (int J = 0; J <= 1; ++J) {
      // Configuration 0 draws dotted fan rings, 1 solid ones, and any other value none.
      if (iFanConfig == 0 || iFanConfig == 1) {
        for (int K = 0; K < F; ++K) {
          // A bay 155 wide with tubes 340 long and 2 fans gives the root of about 3355, a radius
          // near 57.9. A negative tube length ends here as error 5.
          fFanRadius = planRoot(planDivide(0.12732f * Wi * fTubeLength, static_cast<float>(F)));
          out.push_back({PlanElement::kCircle, iFanConfig == 0 ? kPlanDot : kPlanSolid, finite(xc),
                         400.0f + 390.0f * static_cast<float>(K), fFanRadius, 0});
        }
      }
      const float yEnd = J == 0 ? 200.0f : E + 980;
      line(iFanConfig == 0 ? kPlanDot : kPlanSolid, xI, yEnd, xI + Wi, yEnd);
      // Without bundles the division below would raise error 11; the bay then simply has no bundle
      // boxes.
      if (B > 0) {
        // The bundles share the bay's width less 10 between neighbours: 155 for 2 bundles gives
        // 72.5 each, starting at 0 and 82.5 from the bay's edge.
        const float w = planDivide(Wi - 10.0f * static_cast<float>(B - 1), static_cast<float>(B));
        for (int M = 1; M <= B; ++M) {
          const float xm = xI + static_cast<float>(M - 1) * (w + 10);
          rectangle(xm, 190, xm + w, E + 990);
        }
        for (int M = 1; M <= B; ++M) {
          const float xm = xI + static_cast<float>(M - 1) * (w + 10);
          // The header box grows outwards from the bundle's end by 10, and its outer side is 10
          // shorter at each corner. Three lines are enough, since the bundle's own edge closes the
          // shape.
          const float ya = J == 0 ? 190.0f : E + 990, yb = J == 0 ? 180.0f : E + 1000;
          line(kPlanSolid, xm, ya, xm + 10, yb);
          line(kPlanSolid, xm + 10, yb, xm + w - 10, yb);
          line(kPlanSolid, xm + w - 10, yb, xm + w, ya);
        }
      }
      // The right edge of the last bay: 2 bays of 155 give 310 + 100 + 22.5 = 432.5.
      const float xr = static_cast<float>(N) * Wi + 100 + 22.5f * static_cast<float>(N - 1);
      if (J == 0)
        rectangle(100, 100, xr, 160);
      else
        rectangle(100, E + 1020, xr, E + 1080);
      for (int K = 0; K < F; ++K) {
        const float y = 400.0f + 390.0f * static_cast<float>(K);
        line(kPlanDashDot, xc - 140, y, xc + 150, y);
      }
      line(kPlanDashDot, xc, 255, xc, E + 925);
      const float yUnit = J == 0 ? 255.0f : E + 935;
      // Runs from 10 left of the first bay to 32.5 beyond the last one.
      line(kPlanDashDot, 90, yUnit, static_cast<float>(N) * Wi + 110 + 22.5f * static_cast<float>(N), yUnit);
    }
  }
  return out;
}

void SettingPlan::sb_DrawSettingPlan(RecordedPicture& picture, float X0, float Y0) {
  const auto [x2, y2] = extent();
  // Size and elements are worked out before the first record is added, so an arithmetic fault in
  // either adds nothing to the picture.
  const std::vector<PlanElement> list = elements();
  const std::int32_t ox = int32(X0), oy = int32(Y0);
  // Measured from the origin, so that (x2, y2) falls on the window's far corner even when the
  // origin is not zero.
  const std::int32_t ew = int32(x2 - X0), eh = int32(y2 - Y0);
  picture.records.push_back({"SetWindowOrgEx", {ox, oy}, {}});
  picture.records.push_back({"SetWindowExtEx", {ew, eh}, {}});
  picture.hasWindow = true;
  picture.orgX = ox;
  picture.orgY = oy;
  // The record keeps a zero extent as it is, but the picture's own field holds at least 1 in its
  // place.
  picture.extX = ew != 0 ? ew : 1;
  picture.extY = eh != 0 ? eh : 1;
  // No element has style -1, so the first one always selects a pen; after that a pen is recorded
  // only when the style changes.
  int style = -1;
  for (const PlanElement& e : list) {
    if (e.style != style) {
      style = e.style;
      picture.records.push_back(
          {"SelectObject", {0, GlobalDrawUtil::Object::kPen, style, 1, 0}, {}});
    }
    if (e.kind == PlanElement::kCircle) {
      // The circle goes in as its bounding box: centre (100, 400) and radius 50 give 50, 350, 150,
      // 450.
      picture.records.push_back({"Ellipse",
                                 {int32(e.x1 - e.x2), int32(e.y1 - e.x2), int32(e.x1 + e.x2),
                                  int32(e.y1 + e.x2)},
                                 {}});
    } else {
      picture.records.push_back({"MoveToEx", {int32(e.x1), int32(e.y1)}, {}});
      picture.records.push_back({"LineTo", {int32(e.x2), int32(e.y2)}, {}});
    }
  }
}

std::optional<DrawError> SettingPlan::sb_Draw(PictureTarget& picSystem) {
  // The old recording goes first, so a fault further down leaves no picture rather than an
  // outdated one.
  if (glPlanMetaFile != 0) {
    GlobalDrawUtil::remove(glPlanMetaFile);
    glPlanMetaFile = 0;
  }
  picSystem.Cls();
  GlobalDrawUtil::Object dc;
  dc.kind = GlobalDrawUtil::Object::kRecording;
  glPlanMetaDC = GlobalDrawUtil::add(std::move(dc));
  giPlanDrawn = 0;
  try {
    RecordedPicture& picture = GlobalDrawUtil::find(glPlanMetaDC)->picture;
    // The box's own window is recorded first; the plan's window follows in sb_DrawSettingPlan and
    // is the one in force when the elements are drawn.
    picture.records.push_back(
        {"SetWindowExtEx", {int32(picSystem.ScaleWidth()), int32(picSystem.ScaleHeight())}, {}});
    picture.records.push_back(
        {"SetWindowOrgEx", {int32(picSystem.ScaleLeft()), int32(picSystem.ScaleTop())}, {}});
    picture.records.push_back({"SetROP2", {13}, {}});
    picture.records.push_back({"SetBkMode", {1}, {}});
    sb_DrawSettingPlan(picture, picSystem.ScaleLeft(), picSystem.ScaleTop());
  } catch (const DrawError& e) {
    // The plan stays undrawn; the program goes on.
    GlobalDrawUtil::remove(glPlanMetaDC);
    glPlanMetaDC = 0;
    return e;
  }
  GlobalDrawUtil::Object closed;
  closed.kind = GlobalDrawUtil::Object::kPicture;
  // The picture must be moved out before its recording object is removed from the table.
  closed.picture = std::move(GlobalDrawUtil::find(glPlanMetaDC)->picture);
  GlobalDrawUtil::remove(glPlanMetaDC);
  glPlanMetaDC = 0;
  glPlanMetaFile = GlobalDrawUtil::add(std::move(closed));
  // A box this narrow is not painted: the recording exists, but giPlanDrawn stays 0 and printing
  // is refused.
  if (picSystem.Width() > 3) {
    // The viewport is set in pixels, so the origin has to be read in pixel scale; twips come back
    // at the end.
    picSystem.ScaleMode(3);
    const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(picSystem.hDC());
    if (o && o->kind == GlobalDrawUtil::Object::kDevice) {
      PictureDevice& device = *o->device;
      device.SaveDC();
      device.SetMapMode(8);
      const int dpiX = device.GetDeviceCaps(88), dpiY = device.GetDeviceCaps(90);
      try {
        device.SetViewportOrgEx(int32(picSystem.ScaleLeft()), int32(picSystem.ScaleTop()));
        // Twips to pixels: a width of 7200 at 96 dots per inch gives 480.
        device.SetViewportExtEx(int32(dpiX * static_cast<double>(picSystem.Width()) / 1440),
                                int32(dpiY * static_cast<double>(picSystem.Height()) / 1440));
        if (device.PlayMetaFile(glPlanMetaFile) != 0) giPlanDrawn = 1;
      } catch (const DrawError&) {
      }
      // Outside the try block, so the device gets its state back after a playback fault too.
      device.RestoreDC();
    }
    picSystem.AutoRedraw(true);
    picSystem.ScaleMode(1);
  }
  return std::nullopt;
}

std::optional<DrawError> SettingPlan::sb_Redraw(PictureTarget& picSystem, PlanInputs& inputs) {
  try {
    readInputs(inputs);
  } catch (const DrawError& e) {
    // Returned before sb_Draw runs, so the previous recording and giPlanDrawn survive an input
    // fault.
    return e;
  }
  return sb_Draw(picSystem);
}

void SettingPlan::sb_PrintDiagram(
    const std::function<PlanPrinterChoice(std::int32_t flags)>& showPrinter) {
  if (giPlanDrawn == 0) {
    platform::messageBox("No drawing to print!", kPlanErrorTitle, platform::kMbOk);
    return;
  }
  PictureDevice* device = nullptr;
  bool started = false;
  try {
    // A cancelled dialog throws and so ends in the handler below; no document is started yet, so
    // none is aborted.
    const PlanPrinterChoice choice = showPrinter(0x10010C);
    const GlobalDrawUtil::Object* o = GlobalDrawUtil::find(choice.dc);
    if (!o || o->kind != GlobalDrawUtil::Object::kDevice) throw DrawError(4026);
    device = o->device;
    const double width = planDivide(static_cast<float>(device->GetDeviceCaps(8)),
                                    static_cast<float>(device->GetDeviceCaps(88)));
    const double height = planDivide(static_cast<float>(device->GetDeviceCaps(10)),
                                     static_cast<float>(device->GetDeviceCaps(90)));
    // The margins cut the printable area to a square: 8 by 10.5 inches gives 1.25 at top and
    // bottom, and a wide page gets them left and right.
    const float d = static_cast<float>(height - width);
    if (d < 0) {
      gfLeftMargin = gfRightMargin = -d / 2;
      gfTopMargin = gfBottomMargin = 0;
    } else {
      gfTopMargin = gfBottomMargin = d / 2;
      gfLeftMargin = gfRightMargin = 0;
    }
    // Paper size from millimetres to inches, the unit of the margins.
    const float W = static_cast<float>(device->GetDeviceCaps(4) / 25.4);
    const float H = static_cast<float>(device->GetDeviceCaps(6) / 25.4);
    const int dx = device->GetDeviceCaps(88), dy = device->GetDeviceCaps(90);
    if (W - gfLeftMargin - gfRightMargin < 0 || H - gfTopMargin - gfBottomMargin < 0) {
      platform::messageBox("Lineprinter margins too big for paper", kPlanErrorTitle, platform::kMbOk);
      device->DeleteDC();
      return;
    }
    if (device->Escape(10, "Setting Plan", nullptr) < 0) throw DrawError(4026);
    started = true;
    for (int copy = 1; copy <= choice.copies; ++copy) {
      const float aw = W - gfLeftMargin - gfRightMargin, ah = H - gfTopMargin - gfBottomMargin;
      // The largest square that fits, centred along the longer side: 8 by 8.5 gives a side of 8
      // and an offset of 0.25 downwards.
      const float s = std::min(aw, ah);
      const float offX = ah < aw ? (aw - s) / 2 : 0, offY = ah < aw ? 0 : (ah - s) / 2;
      if (device->StartPage() <= 0) throw DrawError(4026);
      device->SetMapMode(8);
      if (device->SetViewportExtEx(int32(s * dx), int32(s * dy)) == 0) throw DrawError(4026);
      device->SetViewportOrgEx(int32((gfLeftMargin + offX) * dx), int32((gfTopMargin + offY) * dy));
      if (device->PlayMetaFile(glPlanMetaFile) == 0) throw DrawError(4026);
      if (device->EndPage() < 0) throw DrawError(4026);
    }
    if (device->Escape(11, {}, nullptr) < 0) throw DrawError(4026);
    // Cleared once the document has ended, so a later failure cannot abort a finished print.
    started = false;
    device->DeleteDC();
  } catch (const std::exception&) {
    // The document is abandoned: no page of it is left.
    if (device && started) device->AbortDoc();
    platform::messageBox("You have hit some problem, never mind perhaps it will go away!!",
                         gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk);
  }
}

void SettingPlan::sb_CopyDiagram(PictureTarget& picSystem, std::int32_t hwnd) {
  const PictureServices& services = pictureServices();
  // Both conditions are needed to skip the copy. A redraw stores a new recording, and without the
  // clipboard service the plan counts as not held.
  const bool holds = services.clipboardHolds && services.clipboardHolds(glPlanMetaFile);
  if (holds && giPlanCopied != 0) return;
  picSystem.ScaleMode(6);
  std::int32_t e = 0;
  try {
    // Hundredths of a millimetre: a box of 80 by 60 mm gives 8000, then 6000 as the shorter side.
    e = int16(picSystem.ScaleWidth() * 100);
    if (picSystem.ScaleHeight() * 100 < static_cast<float>(e)) e = int16(picSystem.ScaleHeight() * 100);
  } catch (const DrawError&) {
    return;
  }
  if (services.saveAsClipboard) services.saveAsClipboard(hwnd, glPlanMetaFile, 8, e, e);
  giPlanCopied = 1;
}

}  // namespace keld::app::drawing
