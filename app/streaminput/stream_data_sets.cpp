/*
 * Lists the stream data sets and picks out the streams whose properties come from their
 * components. An installed provider supplies the list; otherwise it is built from the input anew
 * at each call, so it follows every edit and nothing needs refreshing. The mixture rule is applied
 * while building from the input, whereas a provider delivers its sets with the flag already
 * decided.
 */
#include "app/streaminput/stream_data_sets.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/inputaccess/inputmgr.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

std::int16_t giNumPPDataSets = 0;
std::array<std::int16_t, 21> giPPSetFromComponents{};

namespace {

// Returned by reference so that installing, calling and resetting all work on one object, which is
// constructed at first use.
StreamDataSetProvider& provider() {
  static StreamDataSetProvider p;
  return p;
}

std::string lowered(std::string text) {
  text = datamodel::trimBlanks(text);
  // The unsigned char parameter matters: tolower is undefined for a negative char, which accented
  // letters can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

datamodel::ItemDataType streamInputValue(std::int16_t record, std::int16_t item,
                                         std::int16_t stream, std::int16_t level) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, stream, level, v, type);
  return v;
}

bool gbSecondStreamInUse() {
  if (gsProgramName != "KELD") return true;
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(250, 1, 0, 0, v, type);
  return v.iIntVal() == kProcessStreamXSide;
}

int fortyComponentPosition(const std::string& name) {
  if (!gxtComp.records || gxtComp.records->Count() < 1) return -1;
  const std::int16_t base = gxtComp.records->Item(0)->iItemIndex;
  if (base + 7 >= gxtComp.items->Count()) return -1;
  const datamodel::ItemType& item = *gxtComp.items->Item(static_cast<std::int16_t>(base + 7));
  const std::string wanted = lowered(name);
  for (int k = 0; k < item.iEnumCount; ++k) {
    // The index is checked against the table before it is narrowed to 16 bits. The result counts
    // from the item's first entry: with iEnumIndex 30, a match at entry 32 returns 2.
    const long e = long{item.iEnumIndex} + k;
    if (e < 0 || e >= gxtComp.enums->Count()) break;
    if (lowered(gxtComp.enums->Item(static_cast<std::int16_t>(e))->sDisplayVal) == wanted) return k;
  }
  return -1;
}

namespace {

std::vector<StreamDataSet> fromInput() {
  std::vector<StreamDataSet> sets;
  if (!gbNeedPPP || !gxtProperty.records || gxtProperty.records->Count() < 1) return sets;
  std::int16_t streams = std::clamp<std::int16_t>(giStreamCount, 0, 16);
  if (gsProgramName == "KELD")
    streams = std::min<std::int16_t>(streams, gbSecondStreamInUse() ? 2 : 1);
  for (std::int16_t s = 0; s < streams; ++s) {
    // A stream with a level count of 0 still gives one data set.
    const std::int16_t levels = std::clamp<std::int16_t>(giPressureLevelCounts[s], 1, 10);
    for (std::int16_t l = 1; l <= levels; ++l) {
      // The limit can fall inside a stream: with three streams of 8 levels, the third ends after
      // level 4.
      if (static_cast<std::int16_t>(sets.size()) >= kMaxStreamDataSets) return sets;
      StreamDataSet set;
      set.Stream = static_cast<std::int16_t>(s + 1);
      set.level = l;
      set.Name = datamodel::trimBlanks(streamInputValue(301, 11, s, l).sStrVal());
      if (set.Name.empty()) set.Name = "Stream" + datamodel::signedNumberText(s + 1);
      const std::int16_t m = streamInputValue(302, 5, s, l).iIntVal();
      const std::int16_t c = streamInputValue(301, 4, s, l).iIntVal();
      // The mixture rule holds for the databank code a mixture is stored as.
      const bool mixture = streamInputValue(302, 3, s, l).iIntVal() == kMixtureStoredSource;
      // One component without a code is decided by its name. Position 0 counts like no match (-1),
      // so only a name found at position 1 or later keeps the flag off. With m at 0 the flag stays
      // off too.
      if (mixture && (m > 1 || (m == 1 && c > 0)))
        set.fromComponents = true;
      else if (mixture && m == 1)
        set.fromComponents = fortyComponentPosition(set.Name) <= 0;
      sets.push_back(std::move(set));
    }
  }
  return sets;
}

}  // namespace

// The provider runs at each listing, so whatever it captures must live until it is replaced or
// reset.
StreamDataSetProvider setStreamDataSetProvider(StreamDataSetProvider p) {
  return std::exchange(provider(), std::move(p));
}

std::vector<StreamDataSet> fn_tStreamDataSets() {
  std::vector<StreamDataSet> sets = provider() ? provider()() : fromInput();
  // A provider may return more than the limit, so the cut is made here for both sources.
  if (sets.size() > static_cast<std::size_t>(kMaxStreamDataSets)) sets.resize(kMaxStreamDataSets);
  return sets;
}

std::vector<MixtureStream> mixtureStreams(const std::vector<StreamDataSet>& sets) {
  std::vector<MixtureStream> streams;
  for (const StreamDataSet& set : sets) {
    if (!set.fromComponents || set.Stream < 1) continue;
    auto at = std::find_if(streams.begin(), streams.end(),
                           [&](const MixtureStream& m) { return m.Stream == set.Stream; });
    if (at == streams.end())
      streams.push_back({set.Stream, set.Name});
    else
      at->Name = set.Name;
  }
  // Sets for streams 2 "A", 1 "B" and 2 "C" give 1 "B" and 2 "C". Sorting comes last because a
  // provider's order is not checked.
  std::sort(streams.begin(), streams.end(),
            [](const MixtureStream& a, const MixtureStream& b) { return a.Stream < b.Stream; });
  return streams;
}

void resetStreamDataSets() {
  giNumPPDataSets = 0;
  giPPSetFromComponents.fill(0);
  provider() = nullptr;
}

}  // namespace keld::app
