#pragma once
// The one-page summary of performance: a read-only grid of 25 rows and 7
// columns (geometry, process conditions, results, performance, run status),
// a list that switches the unit set of the whole page, the bar of the heat-
// transfer resistances (X-side film yellow, fouling red, wall black,
// tube-side film yellow) and a Close button. Positions are in twips. The
// window cannot be made smaller than it was after loading; while the user
// drags its frame nothing is laid out, and the layout follows once when the
// drag ends. The main window's Copy and Print reach it through IStandardOps.

#include <cstdint>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/grid.h"
#include "app/controls/message_hook.h"
#include "app/controls/shape.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::resultforms {

inline constexpr const char* kSummaryDesignFont = "MS Sans Serif";

class SumPerfForm final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  SumPerfForm();

  controls::Grid* Grid1 = nullptr;
  controls::Frame* Frame1 = nullptr;
  controls::Label* Label1 = nullptr;
  controls::Label* Label2 = nullptr;
  controls::Shape* Shape1 = nullptr;
  controls::Shape* Shape2 = nullptr;
  controls::Shape* Shape3 = nullptr;
  controls::Shape* Shape4 = nullptr;
  controls::Shape* Shape5 = nullptr;
  controls::Shape* GreyShape = nullptr;
  controls::CommandButton* Command3 = nullptr;
  controls::ComboBox* units_ddlist = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  // The display unit set of the page (1 SI, 2 British, 3 Metric); the
  // layout runs only while m_bLayoutEnabled; the size after loading is the
  // window's minimum.
  std::int16_t m_iUnitSet = 1;
  bool m_bLayoutEnabled = false;
  float m_fMinWidth = 0;
  float m_fMinHeight = 0;

  void Command3_Click();
  void units_ddlist_Click();
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  // The caption and every cell in the display unit set, then the bar.
  void sb_FillSummary();
  // The bands over the bar from the film coefficients and resistances.
  void sb_LayoutResistanceBar();
  void Form_Resize() override;

  bool CanCopy() override { return true; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return false; }
  void DoCopy() override;
  void DoPrint() override;
  void DoSelectAll() override {}

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  // Runs a handler's work; what it throws is reported in a box and the
  // window keeps its last good state.
  // The grid's block of every row and column, and its text.
  std::string wholeBlockText();
  int textWidth(const char* text) const;
  // The frame around the window's client area, pixels.
  QMargins outerMargins();
};

}  // namespace keld::app::resultforms
