/*
 * Prints a block as an optional heading, then the reals, then the integers; writeTraceBlock checks
 * the unit once, and writeEntries cuts each list into pairs of name and value lines.
 */
#include "engine/thermal/monitor_lines.h"

#include <cstddef>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

// Matches the repeat count 6 in the name, real and integer layouts, so all four must change
// together.
constexpr std::size_t kPerLine = 6;

// Names and values of one kind, kPerLine to a pair of lines.
template <typename Entry>
void writeEntries(int unit, std::initializer_list<Entry> entries, const Layout& valueLayout) {
  // Names take 13 columns like the E13.5 and I13 value fields, which keeps each one in its value's
  // column.
  static const Layout kNames("1X, 6A13");
  const Entry* begin = entries.begin();
  const std::size_t total = entries.size();
  // Eight entries give two pairs of lines, of six and two columns; an empty list writes nothing.
  for (std::size_t first = 0; first < total; first += kPerLine) {
    FmtValues names;
    FmtValues values;
    for (std::size_t i = first; i < total && i < first + kPerLine; ++i) {
      names.add(begin[i].name);
      values.add(begin[i].value);
    }
    writeFormatted(unit, kNames, names);
    writeFormatted(unit, valueLayout, values);
  }
}

}  // namespace

void writeTraceBlock(std::string_view heading, std::initializer_list<TraceReal> reals,
                     std::initializer_list<TraceInt> ints) {
  static const Layout kHeading("1X, A");
  static const Layout kReals("1X, 1P6E13.5");
  static const Layout kInts("1X, 6I13");
  const int unit = qdvice.MONTRQ;
  if (unit <= 0 || !platform::isOpen(unit)) return;
  if (!heading.empty()) writeFormatted(unit, kHeading, {heading});
  writeEntries(unit, reals, kReals);
  writeEntries(unit, ints, kInts);
}

}  // namespace keld::engine
