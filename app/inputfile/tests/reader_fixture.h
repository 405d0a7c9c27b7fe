#pragma once
// The fixture of the deck reader's tests: the program started over its
// databanks (which resets the case), a recording main window whose file
// dialog holds the deck, a scripted prompt per test, and the input rules
// recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/record_decoder.h"
#include "app/inputfile/tests/program_case.h"
#include "app/shell/databanks.h"
#include "app/shell/special_code.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/property_cards.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/services/case_names.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

// A record line: the record number and letter, then the texts right-aligned
// in ten-column fields from column 5.
inline std::string card(const std::string& head, std::initializer_list<std::string> fields) {
  std::string line = head;
  line.resize(4, ' ');
  for (const std::string& f : fields)
    line += std::string(f.size() < 10 ? 10 - f.size() : 0, ' ') + f;
  return line;
}

inline std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& l : lines)
    text += l + end;
  return text;
}

// A START line of a current deck and the block headers a case needs.
inline const std::string kStart = "START KELD6 FIX B CHEC  T001";

class DeckReaderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetReadState();
    resetRecordDecoder();
    resetPropertyCardState();
    resetSpecialCode();
    resetDatabankGroups();
    resetCaseNames();
    giCompStreamRows.fill(0);
    ASSERT_TRUE(startProgram(folder_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP));
    old_ = setMainForm(&window_);
    gbReadQRI = true;  // as File Open sets it for the program's own input files
    specialEditServices().ApplyInputRules = [this](const datamodel::NewItemType& d,
                                                   const datamodel::ItemDataType& v) {
      rules_.push_back(std::to_string(d.iInpRecNum) + "." + std::to_string(d.iItemNumber) + "=" +
                       std::to_string(v.iIntVal()));
    };
  }
  void TearDown() override {
    setMainForm(old_);
    resetSpecialCode();
    resetProgramStart();
    resetReadState();
    resetRecordDecoder();
    resetPropertyCardState();
    giCompStreamRows.fill(0);
    ProgramTest::TearDown();
  }

  std::string deckPath() const { return folder_.path() + "/case.KDI"; }
  // Writes the bytes as the deck and reads it.
  std::int16_t readText(const std::string& bytes) {
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    window_.casePath = deckPath();
    return sb_ReadInputCards(deckPath());
  }
  std::int16_t read(const std::vector<std::string>& lines) { return readText(joined(lines)); }
  // Reads a case file after the shell's reset of the case, as File Open
  // does; the read must succeed.
  void readCaseFile(const std::string& path) {
    sb_ResetInputData();
    gbReadError = false;
    window_.casePath = path;
    EXPECT_EQ(sb_ReadInputCards(path), 0) << path;
    EXPECT_FALSE(gbReadError) << path;
  }

  static datamodel::ItemDataType value(std::int16_t record, std::int16_t item,
                                       std::int16_t index = 0, std::int16_t step = 0) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(record, item, index, step, v, type);
    return v;
  }
  static std::string text(std::int16_t record, std::int16_t item, std::int16_t index = 0,
                          std::int16_t step = 0) {
    return datamodel::trimBlanks(value(record, item, index, step).sStrVal());
  }

  TestFolder folder_;
  RecordingMainWindow window_;
  MainWindowServices* old_ = nullptr;
  std::vector<std::string> rules_;
};

}  // namespace keld::app::testing
