#pragma once
// The decisions behind the Run, Output and View menus' commands: the run mode
// of a Run entry, which Output entries can be used, which viewer a preview
// opens, and the address list of the program's browser window.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

// The run mode handed to the calculation run for Run entry i: 1 Calculate
// All, 2 Check Data Only, 3 Check Heat Load; 0 for an entry that runs nothing.
std::int16_t runModeOfEntry(int index);

// The stream entries of the Output menu.
struct StreamOutputs {
  bool properties = false;    // op_Strm_Prop
  bool heatRelease = false;   // op_Strm_Thx
  bool compositions = false;  // op_Strm_Composition
};
StreamOutputs streamOutputs(bool resultsRead, bool propSectionRead, bool sthxSectionRead,
                            std::int16_t fracSections);

// A text output of the Output menu: its item, its file's extension and the
// text viewer's slot that shows it (-1: the error window).
struct TextOutput {
  const char* item;
  std::string extension;
  std::int16_t viewerKind;
};
// Brief, Line Printer, 80 Column, Physical Property, Error Message / Log, with
// the program's extensions.
std::vector<TextOutput> textOutputs();
// Whether an entry can be used: its file (stem & extension) exists and is not
// empty, and the stem is a case's (not empty) and not the one being run.
bool textOutputEnabled(const std::string& stem, const std::string& runStem,
                       const std::string& extension);

// True when the path names an untitled case ("untitled" in any letter case).
bool isUntitledCase(const std::string& casePath);

// The viewer slots of the preview: the case file as stored, and the run deck.
inline constexpr std::int16_t kViewerCaseFile = 4;
inline constexpr std::int16_t kViewerRunDeck = 3;

// The browser window's address list after a navigation to the address: the
// equal entry (the first from the top) removed and the address put first.
void addressListAfterNavigate(std::vector<std::string>& list, const std::string& address);

}  // namespace keld::app
