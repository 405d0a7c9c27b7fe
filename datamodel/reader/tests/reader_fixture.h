#pragma once
// Helpers of the reader tests: a data set loaded from the compiled KELD
// databanks with its defaults, decks written to files, and a prompt that
// records every box.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::datamodel::testing {

struct RecordedBox {
  std::string text, title;
};

// Records every box and answers its default button.
class RecordBoxes {
 public:
  RecordBoxes() {
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int f) {
      boxes.push_back({text, title});
      return platform::defaultButton(f);
    });
  }
  ~RecordBoxes() { platform::setPrompt(std::move(old_)); }
  std::vector<RecordedBox> boxes;
  std::string all() const {
    std::string s;
    for (const auto& b : boxes) s += "[" + b.title + "] " + b.text + "\n";
    return s;
  }

 private:
  platform::Prompt old_;
};

inline std::unique_ptr<DBDataSet> keldDataSet() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                          compiledDatabankName("KELD")));
  ds->NeedPPP(true);
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" +
                                             kPropertyDatabankName));
  return ds;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string writeDeck(const std::string& name, const std::string& text) {
  const std::string path = std::string(KELD_READER_BUILD_DIR) + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

inline std::vector<std::string> splitAtLineEnds(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The cases of a deck, each from its START line (with the comments before
// it) to its EXEC line, as decks of their own.
inline std::vector<std::vector<std::string>> casesOf(const std::string& text) {
  std::vector<std::vector<std::string>> cases;
  std::vector<std::string> current;
  for (const std::string& line : splitAtLineEnds(text)) {
    current.push_back(line);
    std::string t = line.substr(line.find_first_not_of(' ') == std::string::npos
                                    ? line.size()
                                    : line.find_first_not_of(' '));
    if (t.rfind("EXEC", 0) == 0) {
      cases.push_back(current);
      current.clear();
    }
  }
  return cases;
}

inline std::string joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

}  // namespace keld::datamodel::testing
