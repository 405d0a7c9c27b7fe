#pragma once
// What the text-file viewer windows decide without a window: the slots with
// their files, captions and icons, the cascade position of a newly loaded
// viewer, the font size the viewers take, and which printing a slot's file
// gets.

#include <cstdint>
#include <optional>
#include <string>

namespace keld::app {

inline constexpr std::int16_t kViewerSlots = 6;

struct ViewerSlot {
  std::string file;     // the file shown
  std::string caption;  // the window's caption
  int icon = 0;         // the icon resource
  bool listing = false; // printed as a listing (else plain)
};
// The slot's file and caption from gsCaseStem and gsCaseName; nothing for a
// slot outside 0 to 5.
std::optional<ViewerSlot> viewerSlot(std::int16_t slot);

// The cascade: the left and top edge (twips) of a viewer loaded while
// `loadedForms` forms are loaded (the main window and the viewer included),
// in a client area `clientHeight` high.
int viewerCascadeOffset(int clientHeight, int viewerHeight, int loadedForms);

// The viewer font size of its text: a positive number, else 9.
double viewerFontPoints(const std::string& sizeText);
// The size as the font command stores it: "9" for 9.0, "10.5" for 10.5.
std::string viewerFontSizeText(double points);

// The viewer's help box.
inline constexpr const char* kViewerHelpTitle = "Viewer Help";
std::string viewerHelpText();

}  // namespace keld::app
