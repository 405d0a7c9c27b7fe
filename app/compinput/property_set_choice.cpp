/*
 * Prepares the boxes for a stream's property sets and records how the dialog ended. Form_Load
 * keeps a pointer to the stream, which must therefore live until cmdOK_Click writes the ticks
 * back. The other buttons set only the return code and leave the stream as it was.
 */
#include "app/compinput/property_set_choice.h"

#include <cmath>

#include "app/util/number_text.h"

namespace keld::app {

std::string propertySetCaption(int i, const std::string& title, double pressure) {
  return " &" + std::to_string(i + 1) + " - " + title + " (" +
         formatNumberPattern(pressure / 6.8948, "0.0") + "psi/" +
         formatNumberPattern(pressure / 100, "0.00") + "bar)";
}

void PropertySetChoice::Form_Load(PSFStream& stream, const Measure& measure) {
  m_objPSFStream = &stream;
  const int n = std::max<int>(0, stream.PropertyCount());
  chkPropSel.assign(static_cast<std::size_t>(n), PropertySetBox{});
  int offset = 0;
  for (int i = 0; i < n; ++i) {
    PropertySetBox& box = chkPropSel[static_cast<std::size_t>(i)];
    PSFPropertySet* set = stream.PropertySets(static_cast<std::int16_t>(i));
    double pressure = 0;
    if (set) {
      const float p = set->FileData().fn_fGetNumberedValue(303, 0);
      // A pressure that is not finite is shown as 0.
      pressure = std::isfinite(p) ? p : 0.0;
    }
    box.caption = propertySetCaption(i, set ? set->Title() : std::string(), pressure);
    const TextExtent extent = measure ? measure(box.caption) : TextExtent{0, kBoxHeight};
    const int room = kBoxWidth - 195;
    // The usable width is 4980 twips, so a caption 6000 wide needs 2 lines and doubles the box
    // height.
    const int lines = std::max(1, static_cast<int>(std::ceil(static_cast<double>(extent.width) / room)));
    box.height = extent.height > 0 ? lines * extent.height : kBoxHeight;
    // Each box sits below its predecessor, 105 twips apart, however high
    // the predecessor's caption made it.
    box.top = kFirstBoxTop + offset + kGap * i;
    // With single boxes 255 high, the tops are 480, 840 and 1200.
    offset += box.height;
    box.value = set && set->Import() ? 1 : 0;
  }
  cmd1ofN = "1 (&of " + std::to_string(n) + ")";
  cmd2ofN = "2 (o&f " + std::to_string(n) + ")";
  buttonsTop = n > 0 ? chkPropSel.back().top + chkPropSel.back().height + 165 : kFirstBoxTop;
  formHeight = buttonsTop + 840;
  // Cancel is the result until a button says otherwise.
  m_iReturnCode = kCancel;
}

void PropertySetChoice::cmdOK_Click() {
  if (m_objPSFStream)
    for (std::size_t i = 0; i < chkPropSel.size(); ++i)
      if (PSFPropertySet* set = m_objPSFStream->PropertySets(static_cast<std::int16_t>(i)))
        set->Import(chkPropSel[i].value == 1);
  m_iReturnCode = kOK;
}

}  // namespace keld::app
