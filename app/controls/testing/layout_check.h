#pragma once
// The check a user's eye makes of a window at the size it opens with: every
// caption, value and heading shows whole (a list's entry in its drop-down
// list, which may show what the closed box cuts), no text is drawn below 8
// points, every control lies inside its parent and clear of the buttons,
// text stands out from its background, and the window fits the screen (1024
// x 768 pixels in the tests); a child of the frame lies inside the work
// area, or, larger than it, at its corner with the area scrolling to the
// rest. Each finding names the window and the control.

#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

namespace keld::app::testing {

struct LayoutFinding {
  std::string window;   // the window's title, or its object name
  std::string control;  // the control's object name, with its parent's
  std::string problem;  // what does not fit, and by how much
};

// The findings of a window: a top-level window or dialog, a child window
// of the frame (checked inside the frame's work area), or a page of a tab.
std::vector<LayoutFinding> layoutFindings(QWidget* window, QSize screen = QSize(1024, 768));

// One finding a line, "window: control: problem".
std::string describe(const std::vector<LayoutFinding>& findings);

}  // namespace keld::app::testing
