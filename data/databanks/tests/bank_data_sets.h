#pragma once
// The compiled databanks of the build loaded into a data set of the program
// KELD, and a prompt that answers from a script and fails the test at any box
// the script does not expect.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/reader_seams.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::datamodel {

inline std::string keldDatabankPath() {
  return std::string(KELD_PROGRAM_DIR) + "/" + compiledDatabankName("KELD");
}
inline std::string propertyDatabankPath() {
  return std::string(KELD_PROGRAM_DIR) + "/" + kPropertyDatabankName;
}

// Records every box as (title, text) and answers from its script.
class ScriptedBoxes {
 public:
  explicit ScriptedBoxes(std::vector<int> answers = {}) : answers_(answers.begin(), answers.end()) {
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      shown.push_back({title, text});
      if (answers_.empty()) {
        ADD_FAILURE() << "a box no test expects: \"" << title << "\": " << text;
        return platform::defaultButton(flags);
      }
      int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  ~ScriptedBoxes() {
    platform::setPrompt(std::move(old_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers left";
  }
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;
  std::vector<std::pair<std::string, std::string>> shown;  // title, text

 private:
  std::deque<int> answers_;
  platform::Prompt old_;
};

enum class Banks { Property, KeldAndProperty };

// A data set of program "KELD" in design mode with the masks 1, 2, 4, ... of
// eight calculation modes, the databanks loaded with no box. The closing
// default fill of the property databank's load is left out: these tests check
// the tables as the databanks give them.
inline std::unique_ptr<DBDataSet> loadedDataSet(Banks banks) {
  readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {};
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  {
    ScriptedBoxes none;
    if (banks == Banks::KeldAndProperty) {
      EXPECT_TRUE(ds->sb_ReadCompiledDatabank(keldDatabankPath()));
    }
    EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(propertyDatabankPath()));
  }
  resetReaderWriterSeams();
  return ds;
}

}  // namespace keld::datamodel
