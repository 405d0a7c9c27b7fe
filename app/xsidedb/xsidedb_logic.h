#pragma once
// The X-side user databank window without its widgets: the program-wide
// entry table, the load of XSUSER.DAT through the engine's own reader, the
// texts and visibility of the entry block for an entry in the case's unit
// set, the block's layout over a reporter of the elements' geometry, the
// number patterns, and OK's writes into the case. Never links Qt.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/xsideformat/xside_format.h"

namespace keld::app {

// The entry table, which outlives the window: entry i's identity (its ten
// characters, untrimmed), options 1 to 4 and values 1 to 24 (index 0 unused).
inline constexpr int kXsdbRows = 101;
extern std::array<std::string, kXsdbRows> gsXsdbEntryName;
extern std::array<std::array<std::int16_t, 5>, kXsdbRows> giXsdbEntryOption;
extern std::array<std::array<float, 25>, kXsdbRows> gfXsdbEntryValue;

}  // namespace keld::app

namespace keld::app::xsidedb {

// The values 1 to n an entry of the table carries (6, 16 or 24), and the
// entries as read, for the check OK makes.
extern std::array<int, kXsdbRows> giXsdbEntryValues;
extern std::vector<xsideformat::Entry> gXsdbEntries;

inline constexpr const char* kNoDataLine1 = "There is no data available in the databank.";
inline constexpr const char* kNoDataLine2 = "Please enter data and use 'Data Identity' to store it.";
inline constexpr const char* kOverflowBox =
    "XSUSER.DAT holds more than 100 entries; only the first 100 are listed.";

// The load's reading of the file (steps 6 to 8): the table rows filled from
// the walk, each cleared first; the boxes it has to show (overflow, a line
// that cannot be read, a file that cannot be read). The file is the user's
// copy in the Windows folder, or the copy shipped in `folder` (the program
// folder) while the user has none (xsideformat::databankFileToRead).
struct LoadResult {
  int count = 0;
  std::vector<std::string> boxes;
};
LoadResult loadEntries(const std::string& folder);

// The list line the case's selection item of the source names (step 10):
// the first entry whose trimmed identity equals the item's trimmed text;
// line 0 when none does (or no entry is listed: -1).
int preselectedLine(std::int16_t source, int count);

// The window's texts and visibility: captions (Label3), fields (Text1) and
// unit labels (Label4).
struct EntryBlock {
  std::array<std::string, 20> caption;
  std::array<bool, 20> captionShown{};
  std::array<std::string, 18> field;
  std::array<bool, 18> fieldShown{};
  std::array<std::string, 11> unit;
  std::array<bool, 11> unitShown{};
};
// The captions' first texts (the layout's caption table).
extern const std::array<const char*, 20> kCaptionTexts;

// The case's unit set for the block: record 201 item 2 of index 0, plus one;
// a set outside 1 to 3 is taken as SI.
int caseUnitSet();
// Shows entry i in the block (Combo1_Click): texts and visibility only; what
// a branch does not write keeps what it held.
void showEntry(EntryBlock& block, int i, int unitSet);

// A number by a format pattern: "#" an optional digit, "0" a required one,
// as many decimals as the pattern shows, halves rounded away from zero from
// the single's value, the program's decimal separator; a "#"-only pattern
// gives the empty text for a value that rounds to 0.
std::string patternText(float value, const std::string& pattern);

// The layout of the entry block (Set_Labels). Each element is set through
// the reporter and every measure used later is what it reports back.
enum class Array { Caption, Field, Unit };
class LayoutReporter {
 public:
  virtual ~LayoutReporter() = default;
  virtual void setHeight(Array a, int i, float v) = 0;
  virtual void setWidth(Array a, int i, float v) = 0;
  virtual void setTop(Array a, int i, float v) = 0;
  virtual void setLeft(Array a, int i, float v) = 0;
  virtual float height(Array a, int i) const = 0;
  virtual float width(Array a, int i) const = 0;
  virtual float top(Array a, int i) const = 0;
  virtual float left(Array a, int i) const = 0;
  virtual void setCaption(int i, const std::string& text, bool bold) = 0;
  virtual void setRightAligned(int i, bool right) = 0;
  virtual void setShown(Array a, int i) = 0;
};
void setLabels(LayoutReporter& r, float comboLeft, float comboTop, float comboWidth);

// The window's place and size over the tabbed form it was opened from
// (step 2), and the buttons' places (step 11), in twips.
struct FormGeometry {
  float edit1Left = 0, edit2Top = 0, tabWidth = 0, tabHeight = 0;
};
struct Rect {
  float left = 0, top = 0, width = 0, height = 0;
};
Rect windowPlace(const FormGeometry& g);
// Cancel and OK beside each other below caption 18.
std::array<Rect, 2> buttonPlaces(float caption18Top, float caption18Height, float windowWidth);

// OK (Command1_Click, steps 1 to 4): the selection item of the source gets
// the entry index and the trimmed identity, the two data records of the
// source are cleared, and the input is marked changed. Nothing is written
// for a source outside 1 to 4, a line that names no entry, a target that
// is missing or short, or an entry a run could not use (the box says why).
struct ChooseResult {
  bool written = false;
  std::string box;  // empty, or the box to show
};
ChooseResult chooseEntry(std::int16_t source, int line, int count);

}  // namespace keld::app::xsidedb
