#pragma once
// The lines of a deck being written, held until the writer puts them on disk
// whole. Nothing else writes to the deck while the writer runs.

#include <string>
#include <vector>

namespace keld::app {

class DeckOutput {
 public:
  void sb_PutDeckLine(const std::string& line) { lines_.push_back(line); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace keld::app
