/*
 * Reads the compositions of streams built from components into a grid, takes the user's edits
 * there and writes them back to the input records on unload. The load settles streams, components
 * and types first, because the cell arrays are sized from them. A cell keeps its text in `values`
 * and its number in `m_fCompositions`; the text and position found by the read stay beside them,
 * so that the store can tell an untouched cell from a changed one. The chosen types live in the
 * program-wide giCompositionType.
 */
#include "app/compinput/composition.h"

#include <algorithm>
#include <map>

#include "app/compinput/component_bank.h"
#include "app/compinput/component_list.h"
#include "app/compinput/component_state.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/shell/input_reset.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/typed_number.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

// A stream's values lie six to a step, so item and step both follow from the 1-based position: 6
// gives item 6 of step 0, 7 gives item 1 of step 1 and 20 gives item 2 of step 3.
std::int16_t item203(int p) { return static_cast<std::int16_t>((p - 1) % 6 + 1); }
std::int16_t step203(int p) { return static_cast<std::int16_t>((p - 1) / 6); }

// The composition type of a stream as its code (1 mass, 2 mole, 0 none):
// the item's choices store the codes.
int typeCode(std::int16_t stream) {
  return static_cast<int>(datamodel::readLeadingNumber(
      trimBlanks(inputValue(202, 5, static_cast<std::int16_t>(stream - 1), 0).sStrVal())));
}

// The type as the amounts' sign follows it: 1 a molar amount, 0 a mass
// amount (also when no type is given: the engine then reads mass flows).
int amountType(int type) { return type == 1 ? 1 : 0; }

}  // namespace

void CompositionGrid::Form_Load() {
  platform::BusyPointer busy;
  MainForm().StatusCaption("Loading Composition Input Form");
  m_bCancelled = false;
  unloaded = false;
  giCompositionColumns = 0;
  dataSets = fn_tStreamDataSets();
  streams.clear();
  // Ordinals 1 to 15 index the 16-element type and value arrays, and stream numbers index
  // m_bStreamShown, so both limits keep those accesses in range. A stream left out here is not
  // touched by the store.
  for (const MixtureStream& m : mixtureStreams(dataSets))
    if (m.Stream >= 1 && m.Stream <= 16 &&
        static_cast<int>(streams.size()) < kCompositionStreamColumns)
      streams.push_back(m);
  m_bStreamShown.fill(false);
  for (const MixtureStream& m : streams) m_bStreamShown[static_cast<std::size_t>(m.Stream)] = true;
  giCompositionColumns = static_cast<std::int16_t>(streams.size());
  // The value arrays have 21 elements with element 0 unused, hence at most 20 components.
  components = std::clamp<std::int16_t>(giComponentCount, 0, 20);
  giCompositionType.fill(0);
  // Stored codes become indexes of the type list: 1 (mass) gives 0, 2 (mole) gives 1 and 0 gives
  // -1, not set. The store adds the 1 again.
  for (std::size_t n = 0; n < streams.size(); ++n)
    giCompositionType[n + 1] = static_cast<std::int16_t>(typeCode(streams[n].Stream) - 1);
  componentNames.clear();
  for (std::int16_t c = 1; c <= components; ++c) {
    std::string name = trimBlanks(inputValue(401, compItems().name, 0, c).sStrVal());
    if (name.empty()) name = defaultComponentName(c);
    componentNames.push_back(name);
  }
  sb_GetTheCompositions();
  MainForm().StatusCaption("");
}

// Goes from each component's stream entries to the stream's values: an entry names its stream and
// its position there, and the position finds the value. If a component names a stream twice, the
// later entry fills the cell.
void CompositionGrid::sb_GetTheCompositions() {
  for (auto& column : m_fCompositions) column.fill(0);
  m_lHelpContextID = kCompositionHelp;
  values.assign(streams.size(), std::vector<std::string>(static_cast<std::size_t>(components)));
  loadedPosition.assign(streams.size(), std::vector<int>(static_cast<std::size_t>(components)));
  const CompItems& it = compItems();
  for (std::size_t n = 0; n < streams.size(); ++n) {
    const std::int16_t s = streams[n].Stream;
    int counted = 0;
    for (std::int16_t c = 1; c <= components; ++c)
      for (std::int16_t j = 1; j <= streamEntries(c); ++j) {
        if (inputValue(402, it.streamNumber, j, c).iIntVal() != s) continue;
        ++counted;
        // The engine places a component by its position in the stream.
        int p = inputValue(402, it.positionInStream, j, c).iIntVal();
        // A position outside 1 to 20 is replaced by the number of entries found so far for this
        // stream, so a stored 0 on its third entry reads position 3.
        if (p < 1 || p > 20) p = counted;
        const datamodel::ItemDataType v =
            inputValue(203, item203(p), static_cast<std::int16_t>(s - 1), step203(p));
        values[n][static_cast<std::size_t>(c - 1)] = trimBlanks(v.sStrVal());
        loadedPosition[n][static_cast<std::size_t>(c - 1)] = p;
        m_fCompositions[n + 1][static_cast<std::size_t>(c)] = v.fFloatVal();
      }
  }
  loadedText = values;
}



// Adds the held numbers, not the texts, so an emptied cell counts as 0.
std::string CompositionGrid::totalText(int ordinal) const {
  float total = 0;
  for (int c = 1; c <= components; ++c)
    total += m_fCompositions[static_cast<std::size_t>(ordinal)][static_cast<std::size_t>(c)];
  return generalNumberText(total);
}

// Streams start at column 2, so column 2 shows ordinal 1. With 3 components, rows 4 to 6 hold the
// values and row 7 the totals.
std::string CompositionGrid::cellText(int column, int row) const {
  const int n = column - 1;  // stream ordinal
  const bool stream = n >= 1 && n <= static_cast<int>(streams.size());
  if (row == 0) {
    if (column == 1) return "Stream";
    return stream ? datamodel::signedNumberText(streams[static_cast<std::size_t>(n - 1)].Stream) : "";
  }
  if (row == 1) {
    if (column == 1) return "Stream Name";
    return stream ? streams[static_cast<std::size_t>(n - 1)].Name : "";
  }
  if (row == 2) {
    if (column == 1) return "Type of Composition";
    const int t = stream ? typeOf(column) : -1;
    return t == 0 || t == 1 ? kCompositionTypes[t] : "";
  }
  if (row == 3) return column == 1 ? "Component Name" : "";
  if (row == totalRow()) {
    if (column == 1) return "Total of Compositions";
    return stream ? totalText(n) : "";
  }
  const int c = row - 3;
  if (c < 1 || c > components) return "";
  if (column == 0) return datamodel::signedNumberText(c);
  if (column == 1) return componentNames[static_cast<std::size_t>(c - 1)];
  return stream ? values[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(c - 1)] : "";
}

// cellChange relies on these limits to keep its array indexes in range.
bool CompositionGrid::editable(int column, int row) const {
  return column >= 2 && column < columnCount() && row >= 4 && row < totalRow();
}

void CompositionGrid::cellChange(int column, int row, const std::string& text) {
  gbPropertyDataChanged = true;
  if (!editable(column, row)) return;
  const auto n = static_cast<std::size_t>(column - 1);
  const auto c = static_cast<std::size_t>(row - 3);
  const TypedNumber v = typedNumber(text);
  if (v.kind == TypedNumber::Invalid) {
    // The held value stays.
    showInvalidInput();
    return;
  }
  values[n - 1][c - 1] = text;
  m_fCompositions[n][c] = v.kind == TypedNumber::Number ? v.value : 0.0F;
}

// The index is kept unchecked; typeOf turns whatever is neither 0 nor 1 into -1.
void CompositionGrid::typeChange(int column, int index) {
  if (column < 2 || column >= columnCount()) return;
  giCompositionType[static_cast<std::size_t>(column - 1)] = static_cast<std::int16_t>(index);
  gbPropertyDataChanged = true;
}

int CompositionGrid::typeOf(int column) const {
  if (column < 2 || column >= columnCount()) return -1;
  const int t = giCompositionType[static_cast<std::size_t>(column - 1)];
  return t == 0 || t == 1 ? t : -1;
}

// Works in a fixed order: copy the old values, blank them, then rebuild the entries component by
// component and last write the counts. The blanking covers all 20 positions, since a stream may
// end up with fewer components than before.
void CompositionGrid::sb_StoreTheCompositions() {
  const CompItems& it = compItems();
  // The values as they stand, so that a value left as read is written back
  // as it was read.
  std::vector<std::array<datamodel::ItemDataType, 21>> held(streams.size());
  for (std::size_t n = 0; n < streams.size(); ++n)
    for (int p = 1; p <= 20; ++p)
      if (const datamodel::ItemDataType* e = compositionElement(streams[n].Stream, p))
        held[n][static_cast<std::size_t>(p)].CopyItem(*e);
  // Only the streams shown are blanked and rewritten. A stream whose type
  // changes has the amounts of all its entries written again.
  std::vector<bool> typeChanged(streams.size(), false);
  for (std::size_t n = 0; n < streams.size(); ++n) {
    const std::int16_t s = streams[n].Stream;
    // Must run before the new code is written below, as typeCode reads the stored one. A change
    // between mass and not set does not count, because both give mass amounts.
    typeChanged[n] = amountType(typeOf(static_cast<int>(n) + 2)) != amountType(typeCode(s) - 1);
    for (int p = 1; p <= 20; ++p)
      putValue(203, item203(p), static_cast<std::int16_t>(s - 1), step203(p), 0, 0, "");
    const std::int16_t type = static_cast<std::int16_t>(typeOf(static_cast<int>(n) + 2) + 1);
    const std::string code = datamodel::integerText(type);
    const std::int16_t position = fn_sNormaliseFieldValue(202, 5, code);
    putValue(202, 5, static_cast<std::int16_t>(s - 1), 0, position, type, code);
  }
  // Holds the last position given out in each stream. Positions follow component order without
  // gaps: values for components 1 and 3 get positions 1 and 2.
  std::map<std::int16_t, std::int16_t> count;
  const std::vector<std::int16_t>& perEntry = it.perStreamEntry;
  for (std::int16_t c = 1; c <= components; ++c) {
    // The component's entries as they stand, by stream.
    const std::int16_t old = streamEntries(c);
    std::vector<std::vector<datamodel::ItemDataType>> rows;
    std::vector<std::int16_t> rowStream;
    // Copies at least one row even for a component without entries, so that a new entry has a row
    // to start from. Its stream 0 matches no column, which makes such an entry fresh.
    for (std::int16_t j = 1; j <= std::max<std::int16_t>(old, 1); ++j) {
      std::vector<datamodel::ItemDataType> row(perEntry.size());
      for (std::size_t i = 0; i < perEntry.size(); ++i) row[i].CopyItem(storedCompValue(perEntry[i], j, c));
      rows.push_back(std::move(row));
      rowStream.push_back(j <= old ? inputValue(402, it.streamNumber, j, c).iIntVal() : std::int16_t{0});
    }
    struct Entry {
      int from = 0;  // the old row it copies, 0-based
      std::int16_t stream = 0, position = 0;
      std::string text;
      float value = 0;
      int column = 0, heldPosition = 0;
      bool unchanged = false;
      static Entry copyOf(int row) {
        Entry e;
        e.from = row;
        return e;
      }
    };
    std::vector<Entry> entries;
    for (std::int16_t j = 0; j < old; ++j) {
      const std::int16_t s = rowStream[static_cast<std::size_t>(j)];
      // Entries of streams outside the grid are kept and come first. The range test guards the
      // array index.
      if (s < 0 || s > 20 || !m_bStreamShown[static_cast<std::size_t>(s)]) entries.push_back(Entry::copyOf(j));
    }
    for (std::size_t n = 0; n < streams.size(); ++n) {
      const std::int16_t s = streams[n].Stream;
      const std::string text = trimBlanks(values[n][static_cast<std::size_t>(c - 1)]);
      const TypedNumber v = typedNumber(text);
      // An empty cell makes no entry: the component leaves the stream and later ones move up.
      if (v.kind == TypedNumber::NotGiven) continue;
      Entry e;
      e.column = static_cast<int>(n);
      e.unchanged = text == loadedText[n][static_cast<std::size_t>(c - 1)] &&
                    loadedPosition[n][static_cast<std::size_t>(c - 1)] > 0;
      e.heldPosition = loadedPosition[n][static_cast<std::size_t>(c - 1)];
      // The component's old entry for this stream supplies the other values, the last one if there
      // are several, as in the read. Without one, `from` stays 0, the first row.
      for (std::int16_t j = 0; j < old; ++j)
        if (rowStream[static_cast<std::size_t>(j)] == s) e.from = j;
      e.stream = s;
      e.position = ++count[s];
      e.value = v.kind == TypedNumber::Number ? v.value : m_fCompositions[n + 1][static_cast<std::size_t>(c)];
      e.text = v.kind == TypedNumber::Number ? text : generalNumberText(e.value);
      entries.push_back(e);
    }
    // Copies come from `rows`, not from the records: if two entries swap places, writing the first
    // would destroy what the second still needs.
    for (std::size_t k = 0; k < entries.size() && k < 15; ++k) {
      const Entry& e = entries[k];
      const std::int16_t j = static_cast<std::int16_t>(k + 1);
      for (std::size_t i = 0; i < perEntry.size(); ++i)
        storedCompValue(perEntry[i], j, c).CopyItem(rows[static_cast<std::size_t>(e.from)][i]);
      // Stream 0 marks a kept entry, for which the plain copy is enough.
      if (e.stream == 0) continue;
      const bool fresh = rowStream[static_cast<std::size_t>(e.from)] != e.stream;
      // The engine takes a component's share of the stream from the entry's
      // amount: a new entry, a changed value, a changed type or an entry
      // without an amount (as a case saved without one holds it) gets it
      // from the grid's value, negative for a mass amount.
      const std::string heldAmount =
          it.amount >= 0 ? trimBlanks(storedCompValue(it.amount, j, c).sStrVal()) : std::string();
      const bool noAmount = heldAmount.empty() || heldAmount == "*";
      if (it.amount >= 0 &&
          (fresh || noAmount || !e.unchanged || typeChanged[static_cast<std::size_t>(e.column)])) {
        // A value of 0.25 is stored as 0.25 for mole and as -0.25 for mass or no type.
        const float amount = amountType(typeOf(e.column + 2)) == 1 ? e.value : -e.value;
        putValue(402, it.amount, j, c, 0, amount, generalNumberText(amount));
      }
      putValue(402, it.streamNumber, j, c, e.stream, e.stream, datamodel::signedNumberText(e.stream));
      putValue(402, it.positionInStream, j, c, e.position, e.position,
               datamodel::signedNumberText(e.position));
      datamodel::ItemDataType* target = compositionElement(e.stream, e.position);
      // The old item is copied whole, though its position may differ: a value read at 5 can go to
      // 4.
      if (e.unchanged && target)
        target->CopyItem(held[static_cast<std::size_t>(e.column)][static_cast<std::size_t>(e.heldPosition)]);
      else
        putValue(203, item203(e.position), static_cast<std::int16_t>(e.stream - 1),
                 step203(e.position), 0, e.value, e.text);
    }
    // With 4 old rows and 2 kept, rows 3 and 4 are reset; with none kept, row 1 stays but the row
    // count becomes 0.
    const auto kept = static_cast<std::int16_t>(std::min<std::size_t>(entries.size(), 15));
    // Rows freed beyond the new entries go back to their defaults (the
    // first holds the component's header values and stays).
    for (std::int16_t j = std::max<std::int16_t>(2, static_cast<std::int16_t>(kept + 1)); j <= old; ++j)
      for (std::int16_t p : perEntry)
        sb_SetPropertyItemDefault(storedCompValue(p, j, c), *gxtComp.items,
                                  static_cast<std::int16_t>(gxtComp.records->Item(0)->iItemIndex + p));
    giCompStreamRows[static_cast<std::size_t>(c - 1)] = kept;
  }
  // The component count of each shown stream, at its levels from components.
  for (const StreamDataSet& set : dataSets) {
    if (!set.fromComponents || set.Stream < 1 || set.Stream > 16 ||
        !m_bStreamShown[static_cast<std::size_t>(set.Stream)])
      continue;
    // A stream that received no entry gives 0 here, which is written as its count.
    const std::int16_t n = count[set.Stream];
    putValue(302, 5, static_cast<std::int16_t>(set.Stream - 1), set.level, n, n,
             datamodel::signedNumberText(n));
    if (n > 0) putValue(302, 3, static_cast<std::int16_t>(set.Stream - 1), set.level, 3, 3, " 3");
  }
}

void CompositionGrid::bOK_Click() { Form_Unload(); }

void CompositionGrid::bCancel_Click() {
  // Set before the unload, which reads it to decide whether to store.
  m_bCancelled = true;
  Form_Unload();
}

// Runs once, as `unloaded` stops a second call from storing again. Without Cancel the store runs
// even when nothing was edited; only the mark for changed input depends on an edit.
void CompositionGrid::Form_Unload() {
  if (unloaded) return;
  unloaded = true;
  if (!m_bCancelled && gbPropertyDataChanged) SetInputChanged(true);
  if (!m_bCancelled) sb_StoreTheCompositions();
}

}  // namespace keld::app
