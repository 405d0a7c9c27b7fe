#pragma once
// The choice of the property sets of a stream to import (frmSelectProps)
// without its window: one check box per set with its caption and place, the
// buttons' captions and place, and the return code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/compinput/psf_stream.h"

namespace keld::app {

// The caption of the set at position i (0-based) with its pressure in kPa:
// " &1 - Bubble (14.7psi/1.01bar)", in the user's number format.
std::string propertySetCaption(int i, const std::string& title, double pressure);

struct TextExtent {
  int width = 0, height = 0;  // twips
};

struct PropertySetBox {
  std::string caption;
  int top = 0, height = 255;
  int value = 0;  // 1 ticked
};

class PropertySetChoice {
 public:
  enum ReturnCodes : std::int16_t { kOK = 1, kCancel = 2, kFirstChoice = 3, kSecondChoice = 4 };
  // The design's places, twips.
  static constexpr int kBoxWidth = 5175, kBoxHeight = 255, kFirstBoxTop = 480, kGap = 105;
  using Measure = std::function<TextExtent(const std::string&)>;

  // The load: a box per set of the stream, sized by the measured caption.
  void Form_Load(PSFStream& stream, const Measure& measure);
  void cmdOK_Click();
  void cmd1ofN_Click() { m_iReturnCode = kFirstChoice; }
  void cmd2ofN_Click() { m_iReturnCode = kSecondChoice; }
  void cmdCancel_Click() { m_iReturnCode = kCancel; }
  std::int16_t ReturnCode() const { return m_iReturnCode; }

  std::vector<PropertySetBox> chkPropSel;
  std::string cmd1ofN, cmd2ofN;
  int buttonsTop = 0, formHeight = 0;
  PSFStream* m_objPSFStream = nullptr;
  std::int16_t m_iReturnCode = kCancel;
};

inline constexpr const char* kSelectPropertiesCaption = "Select Properties";
inline constexpr const char* kSelectPropertiesHeading = "Select Properties To Import:";

}  // namespace keld::app
