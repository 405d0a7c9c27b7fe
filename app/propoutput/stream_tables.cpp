/*
 * Fills the results spreadsheet with the property, heat-release and composition tables and moves
 * them between streams, pressure levels and unit sets. A step finds the new stream or set, redraws
 * through SetupSpread, sets the buttons and records the numbers in the object; ChangeUnits later
 * reads that record to redraw the same table. SetupSpread itself records nothing, so a first draw
 * needs the stream and set stored separately before units can change. Store lookups turn a number
 * outside the tables into 0 or no value, while the fixed tables of names, units and formats throw.
 * Streams and sets are numbered from 1, which leaves 0 free to mean none.
 */
#include "app/propoutput/stream_tables.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_utils.h"
#include "app/util/number_text.h"
#include "app/util/string_resources.h"

namespace keld::app {

namespace {

// The sign is tested first, since a negative index cast to size_t would become huge. The element
// is returned by value, so the result does not depend on the store afterwards.
template <typename T> T elementOr(const std::vector<T>& v, int i, T fallback = T{}) {
  return i >= 0 && std::size_t(i) < v.size() ? v[std::size_t(i)] : fallback;
}

// A table entry by code; a code outside the table is refused.
template <typename Array> const auto& entry(const Array& table, int i) {
  if (i < 0 || std::size_t(i) >= table.size())
    throw std::out_of_range("Subscript out of range: " + std::to_string(i));
  return table[std::size_t(i)];
}

const std::string& formatOf(const PPFormats<kPropCodeCount>& formats, int code, int displaySet) {
  return entry(entry(formats, code), displaySet);
}

// showUnits has three states: absent hides the list and leaves its selection alone, false hides it
// but still selects the set, true shows it. The list counts from 0, so display set 3 selects entry
// 2.
void showUnitList(ResultsSpreadWindow& window, const SpreadDraw& draw) {
  if (!draw.showUnits) {
    window.ComboUnits().Visible(false);
    return;
  }
  window.ComboUnits().Visible(*draw.showUnits);
  window.ComboUnits().ListIndex(draw.displaySet - 1);
}

// The engine's mark of a value not given: strictly between 1E-21 and 1E-19.
bool unsetMark(float v) { return v > 1.0e-21f && v < 1.0e-19f; }

// Works on a copy, so the caller's draw settings keep their own showUnits. Units, layout and
// resize pass through unchanged.
SpreadDraw stepped(SpreadDraw draw) {
  draw.showUnits = true;
  return draw;
}

int streamCount() { return gPropStore.giPropStreamCount; }
int setCount() { return gPropStore.giPropSetCount; }

// The stream buttons after a step onto `stream` by `step`.
void streamButtons(ResultsSpreadWindow& window, int stream, int step) {
  // The button leading back is enabled, and the one leading on is at most switched off, never on.
  // Stepping from stream 2 to 3 of 3 enables Previous and disables Next.
  if (step > 0) {
    window.bPrevStream().Enabled(true);
    if (stream >= streamCount()) window.bNextStream().Enabled(false);
  } else {
    window.bNextStream().Enabled(true);
    if (stream <= 1) window.bPrevStream().Enabled(false);
  }
}

void pressureButtonsAtFirstSet(ResultsSpreadWindow& window, int stream) {
  window.bPrevPressure().Enabled(false);
  window.bNextPressure().Enabled(true);
  if (setsOfStream(stream) < 2) window.bNextPressure().Enabled(false);
}

// A step onto the stream `step` away: its first set is drawn (draw(stream,
// set)), or the box says it has no data; then the buttons.
template <class Draw>
void stepToStream(ResultsSpreadWindow& window, std::int16_t& stream, std::int16_t& set, int step,
                  Draw draw) {
  // The caller's stream moves even when the new one has no sets, so a further step goes on past
  // it. In that case draw is not called: set, the sheet and the object's record stay with the
  // table still on show.
  stream = std::int16_t(stream + step);
  // The test reads the per-stream count, while firstSetOfStream searches the per-set stream
  // numbers. The two store tables must agree, or a stream with a count but no set would be drawn
  // at set 0.
  if (setsOfStream(stream) != 0) {
    set = firstSetOfStream(stream);
    draw(stream, set);
  } else {
    showPropOutputMessage(noDataForStreamText(stream));
  }
  streamButtons(window, stream, step);
  pressureButtonsAtFirstSet(window, stream);
}

// The neighbouring set of the stream above (step 1) or below (step -1) the
// current one; the set itself when there is none.
std::int16_t neighbourSet(int stream, int set, int step) {
  // A stream's sets need not be adjacent, hence the search. With sets 1 to 5 belonging to streams
  // 1, 2, 1, 2, 1, a step from set 3 gives 5 upwards and 1 downwards.
  if (step > 0) {
    for (int s = set + 1; s <= setCount(); ++s)
      if (streamOfSet(s) == stream) return std::int16_t(s);
  } else {
    // The start is capped at the last set, so a set number beyond the table steps down into it
    // instead of scanning numbers that do not exist.
    for (int s = std::min(set - 1, setCount()); s >= 1; --s)
      if (streamOfSet(s) == stream) return std::int16_t(s);
  }
  return std::int16_t(set);
}

bool hasSetBeyond(int stream, int set, int step) { return neighbourSet(stream, set, step) != set; }

// Steps the pressure level; false (with the message) for a stream without
// sets. The buttons follow the step.
bool stepPressure(ResultsSpreadWindow& window, std::int16_t stream, std::int16_t& set, int step) {
  if (setsOfStream(stream) == 0) {
    showPropOutputMessage(noDataForStreamText(stream));
    return false;
  }
  SpreadControl& back = step > 0 ? window.bPrevPressure() : window.bNextPressure();
  SpreadControl& ahead = step > 0 ? window.bNextPressure() : window.bPrevPressure();
  back.Enabled(true);
  // set must move before hasSetBeyond looks, because the button ahead depends on what lies beyond
  // the new level. With levels 1, 3 and 5, stepping up from 3 lands on 5 and leaves Next disabled.
  // At the last level set stays as it is, and the result is still true.
  set = neighbourSet(stream, set, step);
  ahead.Enabled(false);
  if (hasSetBeyond(stream, set, step)) ahead.Enabled(true);
  return true;
}

}  // namespace

std::string noDataForStreamText(std::int16_t stream) {
  return "No data available for stream " + signedNumberText(stream);
}

std::int16_t setsOfStream(int stream) { return elementOr(gPropStore.giPropSetsOfStream, stream); }
// The 0 given for a set outside the table matches no stream numbered from 1, so searches by stream
// pass over it.
std::int16_t streamOfSet(int set) { return elementOr(gPropStore.giPropSetStream, set); }
std::int16_t liquidPoints(int set) { return elementOr(gPropStore.giPropLiquidPoints, set); }
std::int16_t vapourPoints(int set) { return elementOr(gPropStore.giPropVapourPoints, set); }
std::int16_t twoPhasePoints(int set) { return elementOr(gPropStore.giPropTwoPhasePoints, set); }
std::int16_t lastLatentPoint(int set) { return elementOr(gPropStore.giPropLastLatentPoint, set); }
float setPressure(int set) { return elementOr(gPropStore.gfPropSetPressure, set); }

// An empty result means the indices lie outside the store. A stored mark for a value not given
// still comes back as a number, and callers that care must test for it.
std::optional<float> propValue(int point, int set, int code) {
  const auto& t = gPropStore.gfPropData;
  if (point < 0 || set < 0 || code < 0 || std::size_t(point) >= t.size1() ||
      std::size_t(set) >= t.size2() || std::size_t(code) >= t.size3())
    return std::nullopt;
  return t.at(std::size_t(point), std::size_t(set), std::size_t(code));
}

std::int16_t firstSetOfStream(int stream) {
  for (int s = 1; s <= setCount(); ++s)
    if (streamOfSet(s) == stream) return std::int16_t(s);
  return 0;
}

std::string streamPressureCaption(std::int16_t stream, std::int16_t set, std::int16_t displaySet) {
  const double pressure = double(setPressure(set) * resultUnitFactor(3, displaySet));
  return fn_sResString(1006) + signedNumberText(stream) + fn_sResString(1046) +
         formatShown(pressure, entry(gsPressureFormats, displaySet)) + " " +
         resultUnitLabel(3, displaySet);
}

// ---- the stream property table ----

void NORVStreamPropOutput::SetupSpread(ResultsSpreadWindow& window, std::int16_t stream,
                                       std::int16_t set, std::int16_t liquidRows,
                                       std::int16_t vapourRows, const SpreadDraw& draw) {
  const int d = draw.displaySet, u = draw.requestedSet;
  window.ComboUnits().Visible(draw.showUnits.value_or(false));
  window.ComboUnits().ListIndex(d - 1);
  window.Caption(streamPressureCaption(stream, set, std::int16_t(d)));

  ResultsSheet& sheet = window.ssVranSpread();
  const int liquid = std::max<int>(0, liquidPoints(set));
  const int vapour = std::max<int>(0, vapourPoints(set));
  sheet.Visible(false);
  sheet.maxCols(0);
  // Two columns hold the label and the unit, then comes one per point of the longer phase: 5
  // liquid and 8 vapour points make 10 columns, with point 1 in column 3.
  sheet.maxCols(std::max(liquid + 2, vapour + 2));
  gobjSpreadUtils().SetSpreadProps(sheet, 3600);
  sheet.ColWidth(1, 2200);
  sheet.ColWidth(2, d == 3 && gbSpreadShowsStreamProps ? 1000 : 900);

  // With both phases present the rows are stacked, liquid first, 12 in all for six and six.
  // Otherwise only the phase that has points gets rows.
  const int rows = liquid > 0 && vapour > 0 ? liquidRows + vapourRows
                   : liquid > 0             ? liquidRows
                                            : vapourRows;
  sheet.MaxRows(rows);
  auto isVapourRow = [&](int r) { return liquid == 0 || (vapour > 0 && r > liquidRows); };
  // Rows equal codes as long as liquid is shown. Without it the vapour rows move to the top, so
  // row 1 means code 1 + 6 = 7. liquidRows must therefore match the number of liquid codes.
  auto codeOf = [&](int r) { return liquid > 0 ? r : r + liquidRows; };

  for (int r = 1; r <= rows; ++r) {
    const int q = codeOf(r);
    sheet.SetText(1, r,
                  fn_sResString(isVapourRow(r) ? 1044 : 1043) + " " + entry(gsPropQuantityNames, q));
    const int unit = entry(giPropUnitQty, q);
    if (unit != 0) sheet.SetText(2, r, shownUnitLabel(unit, d, u));
  }

  for (int r = 1; r <= rows; ++r) {
    sheet.Row(r);
    const int q = codeOf(r);
    const int unit = entry(giPropUnitQty, q);
    const int n = isVapourRow(r) ? vapour : liquid;
    if (r == 1) {
      for (int c = 3; c <= sheet.maxCols(); ++c) {
        sheet.Col(c);
        sheet.BackColor(kWhiteColour);
      }
    }
    if (n == 0) {
      for (int c = 3; c <= sheet.maxCols(); ++c)
        sheet.SetText(c, r, "");
    }
    for (int p = 1; p <= n; ++p) {
      const std::optional<float> v = propValue(p, set, q);
      if (!v) continue;
      sheet.SetText(p + 2, r, formatShown(shownValue(*v, unit, d, u), formatOf(gsPropFormats, q, d)));
    }
  }

  // A curve needs two points in at least one phase. This looks at the shown set alone, while Plot
  // counts over the stream's levels.
  window.bPlot().Enabled(liquid > 1 || vapour > 1);
  sheet.Visible(true);
  if (draw.resize) fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 480);
}

void NORVStreamPropOutput::ChangeUnits(std::int16_t requestedSet) {
  if (!gfrmStreamPropSpread) return;
  // The set comes from giPropCurrentSet, which Plot also writes, and the stream from this object.
  // Drawing goes through the shared instance. Without an open window the request is dropped, not
  // kept for later.
  SpreadDraw draw{displayUnitSet(requestedSet), requestedSet, layout_, true, true};
  gobjStreamPropOutput().SetupSpread(*gfrmStreamPropSpread, stream_, giPropCurrentSet, 6, 6, draw);
}

void NORVStreamPropOutput::shown(std::int16_t stream, std::int16_t set) {
  stream_ = stream;
  giPropCurrentSet = set;
}

void NORVStreamPropOutput::stepStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                      std::int16_t& set, const SpreadDraw& draw, int step) {
  stepToStream(window, stream, set, step, [&](std::int16_t st, std::int16_t se) {
    SetupSpread(window, st, se, 6, 6, stepped(draw));
    shown(st, se);
  });
}

void NORVStreamPropOutput::NextStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                      std::int16_t& set, const SpreadDraw& draw) {
  stepStream(window, stream, set, draw, 1);
}
void NORVStreamPropOutput::PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                          std::int16_t& set, const SpreadDraw& draw) {
  stepStream(window, stream, set, draw, -1);
}
void NORVStreamPropOutput::NextPressure(ResultsSpreadWindow& window, std::int16_t& stream,
                                        std::int16_t& set, const SpreadDraw& draw) {
  // A false result means the stream has no sets and the user has been told, so neither the sheet
  // nor the recorded stream and set may change.
  if (!stepPressure(window, stream, set, 1)) return;
  SetupSpread(window, stream, set, 6, 6, stepped(draw));
  shown(stream, set);
}
void NORVStreamPropOutput::PreviousPressure(ResultsSpreadWindow& window, std::int16_t& stream,
                                            std::int16_t& set, const SpreadDraw& draw) {
  if (!stepPressure(window, stream, set, -1)) return;
  SetupSpread(window, stream, set, 6, 6, stepped(draw));
  shown(stream, set);
}

// ---- the heat-release table ----

void NORVTHXOutput::SetupSpread(ResultsSpreadWindow& window, std::int16_t stream,
                                std::int16_t set, const SpreadDraw& draw) {
  const int d = draw.displaySet, u = draw.requestedSet;
  showUnitList(window, draw);
  window.Caption(streamPressureCaption(stream, set, std::int16_t(d)));

  ResultsSheet& sheet = window.ssVranSpread();
  sheet.Visible(false);
  gobjSpreadUtils().SetSpreadProps(sheet, 0);
  // The sheet is sized first, so that the heading row is there to write.
  const int points = std::max<int>(0, twoPhasePoints(set));
  const int lastLatent = lastLatentPoint(set);
  // One row more than there are points, for the heading; point p is therefore written to row p +
  // 1.
  sheet.MaxRows(points + 1);
  sheet.maxCols(kThxColumnCount);
  sheet.Row(1);
  for (int c = 1; c <= kThxColumnCount; ++c) {
    sheet.Col(c);
    sheet.ColWidth(c, 1600);
    sheet.CellType(5);
    std::string heading = entry(gsThxCaptions, c);
    const int unit = entry(giPropUnitQty, entry(giPPTwoPhaseColumn, c));
    if (unit != 0) heading += " (" + shownUnitLabel(unit, d, u) + ")";
    sheet.Text(heading);
  }

  for (int p = 1; p <= points; ++p) {
    sheet.Row(p + 1);
    sheet.Col(-1);
    sheet.BackColor(kWhiteColour);
    for (int c = 1; c <= kThxColumnCount; ++c) {
      const int q = entry(giPPTwoPhaseColumn, c);
      const int unit = entry(giPropUnitQty, q);
      std::string text;
      const std::optional<float> v = propValue(p, set, q);
      // Column 4 is blank past the last latent point: with 10 points and a last latent point of 6,
      // rows 8 to 11 stay empty there. The mark is tested on the stored float, before conversion
      // could move it out of the band. Blank cells are still written, which replaces any earlier
      // text.
      if (!(c == 4 && p > lastLatent) && v && !unsetMark(*v)) {
        // Temperatures (unit 2) take a format chosen by table column; other quantities share the
        // property table's format for their code.
        const std::string& format =
            unit == 2 ? entry(entry(gsThxFormats, c), d) : formatOf(gsPropFormats, q, d);
        text = formatShown(shownValue(*v, unit, d, u), format);
      }
      sheet.SetText(c, p + 1, text);
    }
  }

  // One point is enough here, where the property table asks for two.
  window.bPlot().Enabled(points >= 1);
  sheet.Visible(true);
  if (draw.resize) fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 0);
}

void NORVTHXOutput::ChangeUnits(std::int16_t requestedSet) {
  if (!gfrmTHXSpread) return;
  SpreadDraw draw{displayUnitSet(requestedSet), requestedSet, layout_, true, true};
  gobjTHXOutput().SetupSpread(*gfrmTHXSpread, stream_, pressure_, draw);
}

void NORVTHXOutput::shown(std::int16_t stream, std::int16_t set) {
  stream_ = stream;
  // Holds a set number, not a pressure value. ChangeUnits uses it in place of giPropCurrentSet, so
  // this window keeps its level when the property table moves to another.
  pressure_ = set;
}

void NORVTHXOutput::stepStream(ResultsSpreadWindow& window, std::int16_t& stream,
                               std::int16_t& set, const SpreadDraw& draw, int step) {
  stepToStream(window, stream, set, step, [&](std::int16_t st, std::int16_t se) {
    SetupSpread(window, st, se, stepped(draw));
    shown(st, se);
  });
}

void NORVTHXOutput::NextStream(ResultsSpreadWindow& window, std::int16_t& stream,
                               std::int16_t& set, const SpreadDraw& draw) {
  stepStream(window, stream, set, draw, 1);
}
void NORVTHXOutput::PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                   std::int16_t& set, const SpreadDraw& draw) {
  stepStream(window, stream, set, draw, -1);
}
void NORVTHXOutput::NextPressure(ResultsSpreadWindow& window, std::int16_t& stream,
                                 std::int16_t& set, const SpreadDraw& draw) {
  if (!stepPressure(window, stream, set, 1)) return;
  SetupSpread(window, stream, set, stepped(draw));
  shown(stream, set);
}
void NORVTHXOutput::PreviousPressure(ResultsSpreadWindow& window, std::int16_t& stream,
                                     std::int16_t& set, const SpreadDraw& draw) {
  if (!stepPressure(window, stream, set, -1)) return;
  SetupSpread(window, stream, set, stepped(draw));
  shown(stream, set);
}

// ---- the composition table ----

void NORVStreamCompOutput::SetupSpread(ResultsSpreadWindow& window, std::int16_t stream,
                                       const SpreadDraw& draw) {
  const int d = draw.displaySet, u = draw.requestedSet;
  showUnitList(window, draw);
  window.Caption(fn_sResString(1006) + signedNumberText(stream) + fn_sResString(1050));
  // Both buttons are switched on and then off at the ends, so a first draw is right without a
  // preceding step.
  window.bPrevStream().Enabled(true);
  window.bNextStream().Enabled(true);
  if (stream <= 1) window.bPrevStream().Enabled(false);
  if (stream >= streamCount()) window.bNextStream().Enabled(false);

  ResultsSheet& sheet = window.ssVranSpread();
  sheet.Visible(false);
  gobjSpreadUtils().SetSpreadProps(sheet, 0);
  const int first = elementOr(gPropStore.giFracFirstComp, stream);
  const int last = elementOr(gPropStore.giFracLastComp, stream);
  // Both ends of the range count: first 3 and last 7 give 5 components and, with the heading, 6
  // rows. A last below the first gives no component rows.
  const int components = std::max(0, last - first + 1);
  sheet.MaxRows(components + 1);
  sheet.maxCols(kCompColumnCount + 1);
  // Measured from row 2, not from row 1 itself, so redrawing does not double the heading height
  // again.
  sheet.RowHeight(1, 2 * sheet.RowHeight(2));
  for (int c = 1; c <= kCompColumnCount; ++c) {
    sheet.Col(c + 1);
    sheet.Row(1);
    sheet.CellType(5);
    sheet.Text(entry(gsCompColumnCaptions, c));
  }
  sheet.ColWidth(1, 2000);
  for (int c = 2; c <= kCompColumnCount + 1; ++c)
    sheet.ColWidth(c, 1200);

  for (int i = first; i < first + components; ++i) {
    const bool named = i >= 1 && std::size_t(i) < gPropStore.gsComponentNames.size();
    sheet.SetText(1, i - first + 2, named ? gPropStore.gsComponentNames[std::size_t(i)] : "");
  }

  int section = 0;
  // Counting down lets the lowest-numbered matching section win; section stays 0 when none
  // matches.
  for (int s = giFracSectionCount; s >= 1; --s)
    if (elementOr(gPropStore.giFracSectionStream, s) == stream) section = s;

  const auto& data = gPropStore.gvFracData;
  for (int i = first; i < first + components; ++i) {
    for (int c = 1; c <= kCompColumnCount; ++c) {
      const bool inside = section >= 0 && i >= 0 && std::size_t(section) < data.size1() &&
                          std::size_t(i) < data.size2() && std::size_t(c) < data.size3();
      std::string text;
      if (inside) {
        const FracCell& v = data.at(std::size_t(section), std::size_t(i), std::size_t(c));
        // A cell holding text is shown as it stands, one holding a float is converted and
        // formatted, and any other content leaves the cell blank.
        if (const std::string* s = std::get_if<std::string>(&v)) {
          text = *s;
        } else if (const float* f = std::get_if<float>(&v)) {
          const int unit = entry(giCompUnitQty, c);
          text = formatShown(shownValue(*f, unit, d, u), entry(entry(gsCompFormats, c), d));
        }
      }
      sheet.SetText(c + 1, i - first + 2, text);
    }
  }

  sheet.Visible(true);
  if (draw.resize) fitWindowToSpread(window, sheet.MaxRows(), sheet.maxCols(), 0);
}

void NORVStreamCompOutput::ChangeUnits(std::int16_t requestedSet) {
  if (!gfrmCompSpread) return;
  SpreadDraw draw{displayUnitSet(requestedSet), requestedSet, layout_, true, true};
  gobjStreamCompOutput().SetupSpread(*gfrmCompSpread, stream_, draw);
}

void NORVStreamCompOutput::stepStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                      const SpreadDraw& draw, int step) {
  // Unlike stepToStream, this does not check that the new stream has data. The caller's stream and
  // stream_ are updated only after the draw, so if SetupSpread throws, both still name the
  // previous stream.
  const std::int16_t next = std::int16_t(stream + step);
  SetupSpread(window, next, stepped(draw));
  streamButtons(window, next, step);
  stream = next;
  stream_ = next;
}

void NORVStreamCompOutput::NextStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                      const SpreadDraw& draw) {
  stepStream(window, stream, draw, 1);
}
void NORVStreamCompOutput::PreviousStream(ResultsSpreadWindow& window, std::int16_t& stream,
                                          const SpreadDraw& draw) {
  stepStream(window, stream, draw, -1);
}

// Built on the first call and kept until the program ends. ChangeUnits draws through these shared
// objects but takes the stream and layout from the object it was called on.
NORVStreamPropOutput& gobjStreamPropOutput() {
  static NORVStreamPropOutput instance;
  return instance;
}
NORVTHXOutput& gobjTHXOutput() {
  static NORVTHXOutput instance;
  return instance;
}
NORVStreamCompOutput& gobjStreamCompOutput() {
  static NORVStreamCompOutput instance;
  return instance;
}

}  // namespace keld::app
