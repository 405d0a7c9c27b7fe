#pragma once
// Helpers of the deck writer tests: the program's data set over a databank
// of the test, values given as the input windows give them, and card lines
// laid out as the writer must lay them out.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputfile/deck_output.h"
#include "app/util/number_text.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

// The block of the program's data set that holds a record.
inline datamodel::ItemDataTypes& blockOfRecord(std::int16_t record) {
  if (record == 0) return *fn_objStartData();
  if (record < 100) return *fn_objOptionData();
  if (record < 200) return *fn_objGeomData();
  if (record < 300) return *fn_objProcessData();
  if (record < 600) return *fn_obj500Data();
  if (record < 700) return *fn_obj600Data();
  if (record < 800) return *fn_obj700Data();
  return *fn_obj800Data();
}

// The position of an item, of whatever calculation mode.
inline std::int16_t positionOf(std::int16_t record, std::int16_t item) {
  datamodel::ItemDataTypes& block = blockOfRecord(record);
  auto* standard = dynamic_cast<datamodel::ItemStdDataTypes*>(&block);
  if (standard) standard->IgnoreModeForRecordIndex = true;
  const std::int16_t p = block.RecordIndex(record, item, &gobjDataSet().syncContext());
  if (standard) standard->IgnoreModeForRecordIndex = false;
  EXPECT_GE(p, 0) << "no item " << record << "." << item;
  return p;
}

// Gives a value as an input window does: its text, and the integer and the
// real that the text reads as (intVal when it is not 0, for keywords).
inline datamodel::ItemDataType& give(std::int16_t record, std::int16_t item,
                                     const std::string& text, std::int16_t column = 0,
                                     std::int16_t intVal = 0) {
  datamodel::ItemDataTypePtr v = blockOfRecord(record).Item(column, positionOf(record, item));
  v->sStrVal(text);
  v->fFloatVal(CIntlSafeSng(text));
  v->iIntVal(intVal != 0 ? intVal : static_cast<std::int16_t>(CIntlSafeSng(text)));
  return *v;
}

// The databank's definition of an item with its list placed beyond the
// table of entries, for the length of a scope: its keywords cannot be
// written.
class EntriesOutsideTheTable {
 public:
  EntriesOutsideTheTable(std::int16_t record, std::int16_t item)
      : definition_(fn_objItems()->Item(
            blockOfRecord(record).Item(0, positionOf(record, item))->iItemIndex())),
        saved_(definition_->iEnumIndex) {
    definition_->iEnumIndex = 32000;
  }
  ~EntriesOutsideTheTable() { definition_->iEnumIndex = saved_; }
  EntriesOutsideTheTable(const EntriesOutsideTheTable&) = delete;
  EntriesOutsideTheTable& operator=(const EntriesOutsideTheTable&) = delete;

 private:
  std::shared_ptr<datamodel::NewItemType> definition_;
  std::int16_t saved_;
};

// A 64-column card: the label, the letter in column 4, then right-aligned
// ten-column fields from column 5 (an empty field stays blank).
inline std::string card(const std::string& label, char letter,
                        const std::vector<std::string>& fields) {
  std::string line(64, ' ');
  line.replace(0, label.size(), label);
  line[3] = letter;
  for (std::size_t k = 0; k < fields.size(); ++k)
    line.replace(14 + 10 * k - fields[k].size(), fields[k].size(), fields[k]);
  return line;
}

inline std::string pad64(std::string s) {
  s.resize(64, ' ');
  return s;
}

// The labels (columns 1 to 4, trimmed, or START) of the lines, each checked to be 64
// characters long.
inline std::vector<std::string> labels(const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 64u) << "[" << line << "]";
    result.push_back(line.rfind("START", 0) == 0 ? "START"
                                                 : datamodel::trimBlanks(line.substr(0, 4)));
  }
  return result;
}

// The program's data set over the deck writer's databank and the program's
// property databank, every property cell at its default, in mode 1.
class DeckTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    reload();
  }
  // The program-wide state reset and both databanks loaded afresh.
  void reload() {
    resetProgramState();
    const std::string folder = folder_.path() + "/" + std::to_string(banks_.size());
    std::filesystem::create_directories(folder);
    loadProgramBanks(folder, bankPath(), KELD_PROGRAM_PPP, banks_.emplace_back());
    // The property tables of the mixtures and components: the program's and
    // the writer's are the databank's, every cell unset.
    datamodel::DBDataSet& bank = banks_.back();
    auto table = [](SpreadsheetGroup& group, auto records, auto items, auto enums, auto data,
                    int blocks) {
      group.records = records, group.items = items, group.enums = enums, group.data = data;
      const auto slots = static_cast<std::int16_t>(blocks * items->Count());
      data->ReDimension(15, slots);
      for (std::int16_t c = 0; c <= 15; ++c)
        for (std::int16_t k = 0; k <= slots; ++k)
          data->Item(c, k, 1E30F);
    };
    table(gxtCompSprdSht, bank.gxtCompSprdShtRecords(), bank.gxtCompSprdShtItems(),
          bank.gxtCompSprdShtEnums(), bank.gfCompSprdShtData(), 20);
    table(gxtMixtureSprdSht, bank.gxtMixtureSprdShtRecords(), bank.gxtMixtureSprdShtItems(),
          bank.gxtMixtureSprdShtEnums(), bank.gfMixtureSprdShtData(), 10);
    // Every property cell at its default, as the input reset leaves it.
    for (PropertyGroup* group : {&gxtProperty, &gxtComp}) {
      const std::int16_t n = static_cast<std::int16_t>(group->items->Count());
      const std::int16_t blocks = group == &gxtProperty ? 10 : 20;
      for (std::int16_t c = 0; c <= 15; ++c)
        for (std::int16_t b = 0; b < blocks; ++b)
          for (std::int16_t k = 0; k < n; ++k)
            datamodel::sb_SetPropertyItemToDefault(
                *group->data->Item(c, static_cast<std::int16_t>(b * n + k)), *group->items, k);
    }
    giCalcMode = 1;
    giPressureLevel = 1;
  }
  virtual std::string bankPath() const { return KELD_DECK_BANK; }

  TestFolder folder_;
  std::deque<datamodel::DBDataSet> banks_;  // the property tables share their tables
};

}  // namespace keld::app::testing
