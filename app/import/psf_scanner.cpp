/*
 * Parses a numbered-line file into stream blocks and their property sets through nested loaders
 * that share one DeckTextFile. Each loader continues where the previous one stopped, so the order
 * of the load calls decides which lines go where. The scan repeats until a block yields nothing
 * usable, then checks the value counts of the tables and, for a file of property sets alone,
 * regroups the sets into streams. Both entry points reset the results before any test, so a failed
 * scan leaves nothing from an earlier file.
 */
#include "app/import/psf_scanner.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "datamodel/model/number_text.h"

namespace keld::app::psf {
namespace {

std::string trimmedLine(const QRIBlockScanner& data, std::int16_t line) {
  return datamodel::trimBlanks(data.fn_sGetNumberedLine(line));
}

// The number of blank-separated pieces of a line's data.
int pieceCount(const std::string& text) {
  int count = 0;
  bool inPiece = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    // A piece is counted at its first character, so runs of blanks and tabs count as one
    // separator: "1.0  2.5" gives 2, and an empty text gives 0.
    if (!blank && !inPiece) ++count;
    inPiece = !blank;
  }
  return count;
}

}  // namespace

bool fn_bNearlyEqual(float a, float b, float tolerance) {
  const float difference = std::fabs(a - b);
  const float room = (a + b) * tolerance / 2.0F;
  return difference < room;
}

bool fn_bEqualValueCounts(const QRIBlockScanner& data, std::int16_t low, std::int16_t high) {
  std::map<std::int16_t, int> counts;
  QRIBlockScanner walk = data;
  for (const QRILineRecord* line = walk.fn_objInitLineScan(low, high); line != nullptr;
       line = walk.fn_objNextScanLine())
    if (line->iLineNum >= low && line->iLineNum <= high)
      counts[line->iLineNum] += pieceCount(line->sLine);
  int reference = 0;
  for (const auto& [number, count] : counts) {
    // Lines without values are left out of the comparison; this also keeps 0 free to mean that no
    // reference count has been taken yet.
    if (count <= 0) continue;
    if (reference == 0)
      reference = count;
    else if (count != reference)
      return false;
  }
  return true;
}

// Property sets.

std::string PSFPropertySet::Title() const { return trimmedLine(data_, 301); }

bool PSFPropertySet::LoadFromFile(DeckTextFile& file, const std::string& fileName) {
  return data_.fn_bLoadFromFile(file, fileName, 300, 335, true);
}

std::shared_ptr<PSFPropertySet> PSFPropertySetCollection::PropertySets(std::int16_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= sets_.size()) return nullptr;
  return sets_[static_cast<std::size_t>(index)];
}

void PSFPropertySetCollection::Add(std::shared_ptr<PSFPropertySet> set,
                                   std::optional<std::string> /*key*/) {
  // Null sets are dropped here, which lets the loops over the list dereference every entry
  // unchecked.
  if (set) sets_.push_back(std::move(set));
}

void PSFPropertySetCollection::Remove(std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= sets_.size()) return;
  sets_.erase(sets_.begin() + index);
}

std::int16_t PSFPropertySetCollection::ImportCount() const {
  std::int16_t count = 0;
  for (const auto& set : sets_)
    if (set->Import()) ++count;
  return count;
}

bool PSFPropertySetCollection::LoadFromFile(DeckTextFile& file, const std::string& fileName) {
  sets_.clear();
  for (;;) {
    auto set = std::make_shared<PSFPropertySet>();
    // The first set that reads no line ends the list; the next stream block then starts from that
    // position in the file.
    if (!set->LoadFromFile(file, fileName)) break;
    // A set count beyond 16 bits cannot be addressed; the rest is not read.
    if (sets_.size() >= static_cast<std::size_t>(INT16_MAX)) break;
    sets_.push_back(std::move(set));
  }
  return !sets_.empty();
}

// Streams.

std::string PSFStream::Title() const { return trimmedLine(data_, 201); }
std::string PSFStream::Caption() const { return trimmedLine(data_, 1); }
std::string PSFStream::ExchangerName() const { return trimmedLine(data_, 2); }

bool PSFStream::LoadFromFile(DeckTextFile& file, const std::string& fileName) {
  // The result is ignored on purpose: a block may consist of property sets alone. The process part
  // must be read first, since the sets follow it in the file.
  data_.fn_bLoadFromFile(file, fileName, 1, 299, true);
  sets_.LoadFromFile(file, fileName);
  const std::int16_t count = PropertyCount();
  // With 4 or 5 sets, index 2 is marked. The count test is needed because an empty list would
  // return null here.
  if (count > 0) sets_.PropertySets(static_cast<std::int16_t>(count / 2))->Import(true);
  return HasProcessData() || HasPropertyData();
}

bool PSFStream::ContainsPressureForImport(float pressure) const {
  for (std::int16_t i = 0; i < PropertyCount(); ++i) {
    const auto set = sets_.PropertySets(i);
    if (!set->Import()) continue;
    // The pressure passed in must be in the file's own units, as nothing is converted. For 101.3
    // against 101.35 the permitted difference is about 0.101, so they match.
    if (fn_bNearlyEqual(pressure, set->FileData().fn_fGetNumberedValue(303, 0), 0.001F))
      return true;
  }
  return false;
}

// The scanner.

std::shared_ptr<PSFStream> PSFScanner::Streams(std::int16_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= streams_.size()) return nullptr;
  return streams_[static_cast<std::size_t>(index)];
}

// The pointer returned is owned by streams_ and is valid only until the next scan clears the list.
const PSFStream* PSFScanner::titleStream() const {
  if (streams_.empty()) return nullptr;
  std::size_t i = 0;
  while (i + 1 < streams_.size() && !streams_[i]->HasProcessData()) ++i;
  return streams_[i].get();
}

std::string PSFScanner::Title() const {
  const PSFStream* stream = titleStream();
  return stream ? stream->Caption() : std::string();
}

std::string PSFScanner::ExchangerName() const {
  const PSFStream* stream = titleStream();
  return stream ? stream->ExchangerName() : std::string();
}

bool PSFScanner::ScanFile(const std::string& fileName) {
  streams_.clear();
  fileName_ = fileName;
  valid_ = false;
  state_ = 1;
  // A file that cannot be opened or read, or that is too large to be a
  // process-stream file, gives no stream; the caller reports it.
  try {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, and the size
    // is tested before any content is loaded into memory.
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    if (ec || size > kMaxFileBytes) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    DeckTextFile file;
    file.setContent(bytes);
    return scan(file);
  } catch (const std::exception&) {
    // An exception can arrive after some streams were already stored, so the partial result is
    // discarded.
    streams_.clear();
    valid_ = false;
    state_ = 1;
    return false;
  }
}

bool PSFScanner::ScanBytes(const std::string& bytes, const std::string& fileName) {
  streams_.clear();
  fileName_ = fileName;
  valid_ = false;
  state_ = 1;
  if (bytes.size() > kMaxFileBytes) return false;
  DeckTextFile file;
  file.setContent(bytes);
  return scan(file);
}

bool PSFScanner::scan(DeckTextFile& file) {
  while (!file.atEnd()) {
    auto stream = std::make_shared<PSFStream>();
    // A block with no property sets and no process line of 200 or above counts as no stream and
    // ends the scan.
    if (!stream->LoadFromFile(file, fileName_)) break;
    if (streams_.size() >= static_cast<std::size_t>(INT16_MAX)) break;
    streams_.push_back(std::move(stream));
  }
  valid_ = !streams_.empty();
  state_ = valid_ ? 2 : 1;
  if (!valid_) return false;

  // Counts are compared within one range of one set, never between ranges or sets. A mismatch only
  // changes the state to 3; the scan still returns true.
  static constexpr std::int16_t kRanges[3][2] = {{311, 319}, {321, 329}, {331, 339}};
  bool unequal = false;
  for (const auto& stream : streams_) {
    for (std::int16_t i = 0; i < stream->PropertyCount() && !unequal; ++i)
      for (const auto& range : kRanges)
        if (!fn_bEqualValueCounts(stream->PropertySet(i)->FileData(), range[0], range[1])) {
          unequal = true;
          break;
        }
    if (unequal) break;
  }
  if (unequal) state_ = 3;

  // A file of property sets alone: the sets are grouped into streams by the
  // stream number of their line 302 (0 or not given counting as 2).
  if (streams_.size() == 1 && !streams_[0]->HasProcessData()) {
    const std::shared_ptr<PSFStream> read = streams_[0];
    // A list searched in order, not a map, keeps the streams in the order their numbers first
    // appear: keys 3, 1, 3 give stream 0 with two sets and stream 1 with one.
    std::vector<std::pair<double, std::shared_ptr<PSFStream>>> groups;
    for (std::int16_t i = 0; i < read->PropertyCount(); ++i) {
      const auto set = read->PropertySet(i);
      double key = std::nearbyint(static_cast<double>(set->FileData().fn_fGetNumberedValue(302, 0)));
      if (key == 0) key = 2;
      auto it = groups.begin();
      while (it != groups.end() && it->first != key) ++it;
      if (it == groups.end()) {
        groups.emplace_back(key, std::make_shared<PSFStream>());
        // Adding an element may reallocate the vector and invalidate the iterator, so it is taken
        // again.
        it = groups.end() - 1;
      }
      // The set is shared with its new stream, so an import mark given during loading goes with
      // it.
      it->second->CopyPressureRef(set);
    }
    streams_.clear();
    for (auto& group : groups) streams_.push_back(std::move(group.second));
  }
  return valid_;
}

}  // namespace keld::app::psf
