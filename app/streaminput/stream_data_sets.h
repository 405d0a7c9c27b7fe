#pragma once
// The stream property data sets (one stream at one pressure level, ordered by
// stream, then by level) as the component forms see them: the loaded stream
// property form's own, once it installs itself as their provider, else those
// its load would build from the input, found without writing anything.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/model/item_data.h"

namespace keld::app {

// The data sets of the stream form, and per data set (0-based) 1 when its
// properties come from the stream's components; the stream form keeps both.
extern std::int16_t giNumPPDataSets;
extern std::array<std::int16_t, 21> giPPSetFromComponents;

// One data set as the component forms read it.
struct StreamDataSet {
  std::int16_t Stream = 0;  // the stream number, 1-based
  std::int16_t level = 1;   // the pressure level, 1-based
  std::string Name;
  bool fromComponents = false;
};

// The data-source position a stream of components is stored under (the
// forty-component databank, whose code the engine reads as a mixture of the
// stream's components); record 250 item 1's position of "Process stream".
inline constexpr std::int16_t kMixtureStoredSource = 3;
inline constexpr std::int16_t kProcessStreamXSide = 3;

// The form holds at most this many data sets.
inline constexpr std::int16_t kMaxStreamDataSets = 20;

using StreamDataSetProvider = std::function<std::vector<StreamDataSet>()>;
// Installs the loaded stream form's data sets (an empty provider when it
// unloads) and returns the provider it replaces.
StreamDataSetProvider setStreamDataSetProvider(StreamDataSetProvider provider);

// The loaded stream form's data sets, or those built from the input: for
// each stream (in KELD the first only, unless gbSecondStreamInUse) and
// each of its levels (at least one), the stream's name or "Stream n", and
// whether the mixture rule takes its properties from the components (more
// than one component; one component with a code; one component whose name is
// no entry but the first of the forty-component databank's list). At most
// kMaxStreamDataSets are returned.
std::vector<StreamDataSet> fn_tStreamDataSets();

// The streams (1-based, ascending) that have a data set from components,
// each with the name of its last such data set.
struct MixtureStream {
  std::int16_t Stream = 0;
  std::string Name;
};
std::vector<MixtureStream> mixtureStreams(const std::vector<StreamDataSet>& sets);

void resetStreamDataSets();

// Whether the stream forms take a second stream (in KELD): record 250 item 1
// holds "Process stream", so the X side is the second stream. Read from the
// input at each call; other programs take every stream.
bool gbSecondStreamInUse();

// One value of a stream data set (record 301 to 306, item, stream index,
// pressure level from 1), as the input holds it.
datamodel::ItemDataType streamInputValue(std::int16_t record, std::int16_t item,
                                         std::int16_t stream, std::int16_t level);
// The position of a name (compared trimmed, ignoring case) among the
// forty-component databank's list (the component record's item 7), -1 when
// no entry matches.
int fortyComponentPosition(const std::string& name);

}  // namespace keld::app
