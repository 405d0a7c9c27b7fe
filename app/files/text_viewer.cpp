/*
 * Works out what a viewer window needs before it exists: the file, caption and icon of its slot,
 * its place in the cascade and its font size. Apart from viewerSlot, which reads the case name
 * globals and file extensions, the functions depend on their arguments alone and keep no state.
 */
#include "app/files/text_viewer.h"

#include <charconv>
#include <cmath>

#include "app/shell/shell_state.h"
#include "app/util/services/case_names.h"

namespace keld::app {

std::optional<ViewerSlot> viewerSlot(std::int16_t slot) {
  switch (slot) {
  case 0: return ViewerSlot{gsCaseStem + gsLinePrinterExt, "View Lineprinter file " + gsCaseName, 403, true};
  case 1: return ViewerSlot{gsCaseStem + gsColumn80Ext, " View 80 column file " + gsCaseName, 404, false};
  case 2: return ViewerSlot{gsCaseStem + gsPropOutExt, "View Physical Property file " + gsCaseName, 405, true};
  case 3: return ViewerSlot{gsCaseStem + gsRunDeckExt, "View Execution file " + gsCaseStem + gsRunDeckExt, 406, false};
  case 4: return ViewerSlot{gsCaseStem + gsInputExt, "View Execution file " + gsCaseStem + gsInputExt, 406, false};
  case 5: return ViewerSlot{gsCaseStem + gsBriefExt, "View Run Summary " + gsCaseStem, 406, false};
  default: return std::nullopt;
  }
}

int viewerCascadeOffset(int clientHeight, int viewerHeight, int loadedForms) {
  const long long room = static_cast<long long>(clientHeight) - viewerHeight;
  // The steps of 200 that fit: a client 6000 high with a viewer of 5000 leaves 1000, so n is 6.
  // With nine forms loaded k is 7, and 7 % 6 puts the viewer at 200.
  long long n = room / 200 + 1;
  // Division truncates toward zero, so 199 is taken off to round a negative room down: -1 gives -1
  // + 1 = 0, which is then raised to 1 to keep the modulo valid.
  if (room < 0) n = (room - 199) / 200 + 1;
  if (n < 1) n = 1;
  long long k = static_cast<long long>(loadedForms) - 2;
  if (k < 0) k = 0;
  return static_cast<int>((k % n) * 200);
}

double viewerFontPoints(const std::string& sizeText) {
  double v = 0;
  const char* b = sizeText.data();
  while (b < sizeText.data() + sizeText.size() && *b == ' ') ++b;
  // from_chars skips no blanks, hence the loop before it, and stops at the first character that
  // does not fit: "10.5 pt" gives 10.5. It also reads "inf" and "nan", which the isfinite test
  // turns into 9.
  const auto [end, ec] = std::from_chars(b, sizeText.data() + sizeText.size(), v);
  if (ec != std::errc() || end == b || !std::isfinite(v) || !(v > 0) || v > 1638) return 9.0;
  return v;
}

std::string viewerFontSizeText(double points) {
  char buffer[64];
  // Without a format to_chars writes the shortest text that reads back as the same number, with a
  // point in any locale.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, points);
  return ec == std::errc() ? std::string(buffer, end) : std::string("9");
}

std::string viewerHelpText() {
  return std::string("This is File View, i.e. the file cannot be edited.") + "\n" +
         "Text selected (with the mouse) can be copied to the clipboard via Copy." + "\n" +
         "Printing of the file will result in correct formatting.";
}

}  // namespace keld::app
