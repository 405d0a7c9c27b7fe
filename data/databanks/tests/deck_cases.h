#pragma once
// Decks for the tests of the data model against the engine: the cases of a
// deck file, a data set of the compiled databanks, a deck read by it, and
// the file and the card deck it writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bank_data_sets.h"
#include "datamodel/model/data_set.h"

namespace keld::databank_tests {

// Each case of a deck, START (with the comments before it) to EXEC, as a
// deck of its own that FINISH ends.
inline std::vector<std::vector<std::string>> casesOf(const std::vector<std::string>& deck) {
  std::vector<std::vector<std::string>> cases;
  std::vector<std::string> current;
  for (const std::string& line : deck) {
    current.push_back(line);
    const std::size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line.compare(at, 4, "EXEC") == 0) {
      current.push_back("FINISH");
      cases.push_back(current);
      current.clear();
    }
  }
  return cases;
}

// A data set of the compiled KELD databanks with their default fill, as a
// host opens a case.
inline std::unique_ptr<datamodel::DBDataSet> openedDataSet() {
  auto ds = std::make_unique<datamodel::DBDataSet>();
  ds->ProgramName("KELD");
  datamodel::ScriptedBoxes none;
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(datamodel::keldDatabankPath()));
  ds->NeedPPP(true);
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(datamodel::propertyDatabankPath()));
  return ds;
}

// A file of this process's own in the temporary folder, removed with the object.
class DeckFile {
 public:
  explicit DeckFile(const std::vector<std::string>& lines) {
    path_ =
        (std::filesystem::temp_directory_path() /
         ("keld-agreement-" + std::to_string(::getpid()) + "-" + std::to_string(++count_) + ".KDI"))
            .string();
    std::ofstream out(path_, std::ios::binary);
    for (const std::string& l : lines)
      out << l << "\r\n";
  }
  ~DeckFile() { std::filesystem::remove(path_); }
  DeckFile(const DeckFile&) = delete;
  DeckFile& operator=(const DeckFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  static inline int count_ = 0;
};

// The deck read by the data model, with no box and no error flag. The host
// flag ReadQRI is set as the desktop program sets it when it opens a deck of
// its own input type: only then are yes/no and enumeration values checked
// and an enumeration's text brought to its entry.
inline std::unique_ptr<datamodel::DBDataSet> readByDataModel(const std::vector<std::string>& lines) {
  auto ds = openedDataSet();
  ds->ReadQRI = true;
  DeckFile file(lines);
  datamodel::ScriptedBoxes none;
  ds->fn_ReadInputFile(file.path(), nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile || ds->ErrorReadingStart || ds->FatalErrorFound);
  return ds;
}

// The file a data set writes (the XML form, its card deck in a CDATA
// section), whole.
inline std::string writtenFile(datamodel::DBDataSet& ds) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("keld-units-" + std::to_string(::getpid()) + ".KDI"))
                               .string();
  EXPECT_EQ(ds.sb_WriteInputData(path), 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::filesystem::remove(path);
  return text.str();
}

// The card deck a data set writes (the deck of the XML form's CDATA section).
inline std::vector<std::string> writtenDeck(datamodel::DBDataSet& ds) {
  const std::string xml = writtenFile(ds);
  const std::size_t a = xml.find("<![CDATA[\n"), b = xml.find("]]>");
  if (a == std::string::npos || b == std::string::npos) return {};
  std::vector<std::string> lines;
  std::stringstream deck(xml.substr(a + 10, b - a - 10));
  for (std::string line; std::getline(deck, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace keld::databank_tests
