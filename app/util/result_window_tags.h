#pragma once
// The tags of the windows that show the results of a run. A run closes every
// open window with such a tag before it starts (the tabbed input forms 0 to
// 5 among them, whose tags are their form numbers), and a case change closes
// every results window: none may outlive the results it shows. The windows'
// tags by the results choice that opens them:
//   "0"  the summary of performance (and the line-printer viewer, slot 0)
//   "1"  the full results page (and the 80-column viewer)
//   "2"  the detailed results window, its graph and the fan curve (and the
//        physical-property viewer)
//   "3", "4"  the run-deck and case-file viewers; "4" also the stream
//        property tables and plots
//   "5"  the API data sheet window opened from Output (and the brief viewer)
//   "TemaSpecSheetForWord"  the word-processor data sheet
// The design window carries none, as its own Apply runs the case: it is
// unloaded on its own (app/design/forms/design_window.h).

#include <algorithm>
#include <array>
#include <string_view>

namespace keld::app {

inline constexpr std::array<std::string_view, 7> kResultWindowTags = {
    "0", "1", "2", "3", "4", "5", "TemaSpecSheetForWord"};

// True for a tag of kResultWindowTags, blanks around it ignored.
inline bool isResultWindowTag(std::string_view tag) {
  const auto first = tag.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  tag = tag.substr(first, tag.find_last_not_of(' ') - first + 1);
  return std::find(kResultWindowTags.begin(), kResultWindowTags.end(), tag) !=
         kResultWindowTags.end();
}

}  // namespace keld::app
