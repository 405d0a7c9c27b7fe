#pragma once
// The plot selection window: a property plot in the plot container, a
// selection panel beside it (the heat-release X and Y quantities, or the
// stream-property Y quantity with "All properties (relative)"), a Plot
// button over the plot and the stream and pressure steps. Every re-plot
// draws into a new window; the old one goes once its handler is done and is
// not touched after its fields and geometry are read. The fin and profile
// kinds offer a check box per fin or stream (at most 20) and, for the wall
// temperature, the temperature or difference choice; no command of the
// program opens them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/controls/plot_container.h"
#include "app/propoutput/plot_view.h"
#include "app/propoutput/stream_commands.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::propoutput {

class fPlotterControl final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  fPlotterControl();
  ~fPlotterControl() override;

  controls::PlotContainer* PlotContainer1 = nullptr;
  controls::CommandButton* bSelect = nullptr;
  controls::CommandButton* bChangeGraph = nullptr;
  controls::CommandButton* bNextPressure = nullptr;
  controls::CommandButton* bPrevPressure = nullptr;
  controls::CommandButton* bNextStream = nullptr;
  controls::CommandButton* bPrevStream = nullptr;
  controls::Frame* frSelect = nullptr;
  controls::Frame* frSelect1 = nullptr;
  // Elements from 1 (element 0 unused).
  std::vector<controls::CheckBox*> chSelect;
  std::vector<controls::OptionButton*> OpSelect;
  std::vector<controls::OptionButton*> OpSelect1;
  controls::Label* lLiquid = nullptr;
  controls::Label* lVapour = nullptr;
  controls::Label* lPrint = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  bool mbFinPlot = false, mbProfilePlot = false, mbThxPlot = false, mbStreamPropPlot = false;
  std::int16_t miProfileProp = 0, miStream = 0, miSet = 0, miAllChoice = 0;
  std::array<bool, 21> mbSelected{};
  bool mbSizing = false;

  // What the plots drive.
  PlotWindowView& view();

  void bSelect_Click();
  void bChangeGraph_Click();
  void bNextPressure_Click();
  void bPrevPressure_Click();
  void bNextStream_Click();
  void bPrevStream_Click();
  void chSelect_Click(int index);
  void OpSelect_Click(int index);
  void OpSelect1_Click(int index);
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  void Form_Resize() override;

  bool CanCopy() override { return true; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return false; }
  // The plot as a picture of the container's pixel size, image and SVG.
  void DoCopy() override;
  void DoPrint() override;
  void DoSelectAll() override {}

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  class View;
  template <typename Work> void command(Work&& work);
  PlotWindowFields fields() const;
  controls::CheckBox* checkBox(int index);
  void selectionPanelStart(int captionId);
  void finPanel();
  void profilePanel();
  void heatReleasePanel();
  void streamPropertyPanel();
  controls::OptionButton* option(std::vector<controls::OptionButton*>& array, int index,
                                 QWidget* parent, bool second);
  // The panel the buttons follow: frSelect1 for heat release, else frSelect.
  controls::Frame* panel() const;
  void placeButtons(int x, bool setLeft);
  std::unique_ptr<View> view_;
  bool loaded_ = false;
};

}  // namespace keld::app::propoutput
