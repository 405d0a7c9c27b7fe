#pragma once
// The property output codes dialog fPPPoutput, "Properties Output Options":
// for the current stream and pressure level, which of its property data the
// calculation outputs (four boxes) and whether the stream goes to the
// databank (the fifth). A modal dialog over app/streaminput's rules; OK and
// the close box store a recorded change, Cancel stores nothing.

#include <QDialog>
#include <array>
#include <cstdint>

#include "app/controls/controls.h"
#include "app/streaminput/property_output_codes.h"

namespace keld::app::streamforms {

class fPPPoutput final : public QDialog {
  Q_OBJECT
 public:
  explicit fPPPoutput(QWidget* parent = nullptr);

  controls::CheckBox* SSCheck1 = nullptr;
  controls::CheckBox* SSCheck2 = nullptr;
  controls::CheckBox* SSCheck3 = nullptr;
  controls::CheckBox* SSCheck4 = nullptr;
  controls::CheckBox* cbOutputToDB = nullptr;
  controls::CommandButton* Com_OK = nullptr;
  controls::CommandButton* Com_Cancel = nullptr;

  bool m_bCancelled = false;
  bool m_bLoading = false;
  std::int32_t m_lHelpIndex = 0;

  void sb_GetTheOutPutCodes();
  void sb_PutTheOutPutCodes();
  // The five boxes, top to bottom.
  std::array<controls::CheckBox*, 5> boxes() const {
    return {SSCheck1, SSCheck2, SSCheck3, SSCheck4, cbOutputToDB};
  }

  void done(int result) override;

 private:
  OutputCodes shown() const;
  OutputCodes codes_;
  bool closed_ = false;
};

// Shows the dialog modally over `parent` for the current stream and level.
void showPropertyOutputCodes(QWidget* parent);

}  // namespace keld::app::streamforms
