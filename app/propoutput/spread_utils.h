#pragma once
// The results spreadsheet utilities: the standard look of a results sheet,
// the generic table filler and its unit change, the fit of the visible rows
// and columns into a given room, and the fitting of the window around its
// sheet; with the unit conversion every results table shares.
//
// Unit sets: the display set (1 SI, 2 British, 3 Metric) indexes the label,
// factor and format tables; the requested set (1 to 6) decides the
// temperature scale, 4 to 6 being 1 to 3 with temperatures in kelvin. Unit
// quantities are those of gsResultUnitLabels (0 no unit, 2 temperature,
// stored in kelvin). A quantity outside 0 to 30 or a display set outside 0
// to 3 is refused with std::out_of_range, never read out of range.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/propoutput/intout_item.h"
#include "app/propoutput/spread_view.h"

namespace keld::app {

// What the tables need of the program around them: the main window's inner
// size (twips), letting pending window messages run, and the message box of
// the property windows (an OK button, the program's title). The desktop
// program installs them; until then the inner size is unbounded, nothing
// waits and the box goes to the platform prompt.
struct PropOutputHost {
  std::function<int()> mainScaleWidth;
  std::function<int()> mainScaleHeight;
  std::function<void()> pendingEventsRunner;
  std::function<void(const std::string&)> message;
};
PropOutputHost& propOutputHost();
void showPropOutputMessage(const std::string& text);
void runPendingEvents();

// The unit label and factor of a unit quantity in a display set.
const std::string& resultUnitLabel(int quantity, int displaySet);
float resultUnitFactor(int quantity, int displaySet);
// The label a unit cell shows: "deg K" for temperature with a requested set
// above 3, else the label of the display set.
std::string shownUnitLabel(int quantity, int displaySet, int requestedSet);
// A stored value as shown: temperatures from kelvin by the requested set (2
// degrees F, 1 and 3 degrees C, else kelvin), other quantities times their
// factor, quantity 0 unchanged.
double shownValue(float value, int quantity, int displaySet, int requestedSet);
// The value in a number format; an empty format is the general number form.
std::string formatShown(double value, const std::string& format);
// The display set of a requested set: less 3 above 3.
std::int16_t displayUnitSet(std::int16_t requestedSet);

// Sizes the window around its sheet and keeps it inside the main window;
// extraWidth is added to the width the sheet needs (480 or 0 by caller).
void fitWindowToSpread(ResultsSpreadWindow& window, int rows, int cols, int extraWidth);

class NORVSpreadUtils {
 public:
  // Tables by row from 1 (element 0 unused); IntoutItemProperty by value
  // column, then row; StringProperty by display set, then row.
  using Items = std::vector<std::vector<IntoutItem>>;
  using Formats = std::vector<std::vector<std::string>>;

  std::int16_t Col0Width() const { return col0Width_; }
  void Col0Width(std::int16_t v) { col0Width_ = v; }
  std::vector<std::int16_t> IntegerProperty() const { return unitQty_; }
  void IntegerProperty(const std::vector<std::int16_t>& v) { unitQty_ = v; }
  std::int16_t Cols() const { return cols_; }
  void Cols(std::int16_t v) { cols_ = v; }
  std::int16_t Rows() const { return rows_; }
  void Rows(std::int16_t v) { rows_ = v; }
  std::int16_t MaxVisible() const { return maxVisible_; }
  void MaxVisible(std::int16_t v) { maxVisible_ = v; }
  std::vector<std::string> Text() const { return headings_; }
  void Text(const std::vector<std::string>& v) { headings_ = v; }
  Items IntoutItemProperty() const { return items_; }
  void IntoutItemProperty(const Items& v) { items_ = v; }
  Formats StringProperty() const { return formats_; }
  void StringProperty(const Formats& v) { formats_ = v; }
  std::vector<std::string> StringNProperty() const { return labels_; }
  void StringNProperty(const std::vector<std::string>& v) { labels_ = v; }
  std::vector<std::int16_t> Include() const { return include_; }
  void Include(const std::vector<std::int16_t>& v) { include_ = v; }
  std::int16_t SpaceForSSHeight() const { return spaceHeight_; }
  void SpaceForSSHeight(std::int16_t v) { spaceHeight_ = v; }
  std::int16_t SpaceForSSWidth() const { return spaceWidth_; }
  void SpaceForSSWidth(std::int16_t v) { spaceWidth_ = v; }
  std::int16_t SSLeft() const { return left_; }
  void SSLeft(std::int16_t v) { left_ = v; }
  std::int16_t SSTop() const { return top_; }
  void SSTop(std::int16_t v) { top_ = v; }

  // Fills the sheet from a table description. A row, item or format the
  // description lacks leaves its cell empty; a heading list without element
  // 1 counts as " " (no heading row). showUnits empty hides the unit list.
  void InitSpread(ResultsSpreadWindow& window, ResultsSheet& sheet, std::int16_t displaySet,
                  std::int16_t requestedSet, std::int16_t col0Width, std::int16_t cols,
                  std::int16_t rows, std::int16_t maxVisible,
                  const std::vector<std::string>& headings, const Items& items,
                  const std::vector<std::int16_t>& unitQty, const Formats& formats,
                  const std::vector<std::string>& labels, const std::vector<std::int16_t>& include,
                  std::int16_t spaceHeight, std::int16_t spaceWidth, std::int16_t left,
                  std::int16_t top, std::optional<bool> showUnits = std::nullopt);
  // The standard look: static text cells, a grey first row and first two
  // columns, a black grid, no headers, both scroll bars, two frozen columns
  // and one frozen row.
  void SetSpreadProps(ResultsSheet& sheet, std::int16_t width0);
  // The visible rows and columns that fit the room (twips).
  void ResizeSpread(ResultsSpreadWindow& window, ResultsSheet& sheet, int largestHeight,
                    int largestWidth);
  // The stored table in other unit sets, with the unit list shown.
  void ChangeUnits(ResultsSpreadWindow& window, ResultsSheet& sheet, std::int16_t displaySet,
                   std::int16_t requestedSet);

 private:
  std::int16_t col0Width_ = 0, cols_ = 0, rows_ = 0, maxVisible_ = 0;
  std::vector<std::string> headings_;
  Items items_;
  std::vector<std::int16_t> unitQty_;
  Formats formats_;
  std::vector<std::string> labels_;
  std::vector<std::int16_t> include_;
  std::int16_t spaceHeight_ = 0, spaceWidth_ = 0, left_ = 0, top_ = 0;
};

// The shared instance, made on first use.
NORVSpreadUtils& gobjSpreadUtils();

}  // namespace keld::app
