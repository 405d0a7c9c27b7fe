// The compiled KELD databank loads through the data set without a message box,
// and its tables read back equal to what the sources say.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "keld_test_paths.h"
#include "platform/ui.h"
#include "tools/keldbank/bank_compiler.h"

namespace {

using keld::datamodel::DBDataSet;
namespace kb = keld::keldbank;

const std::string kBankFile =
    std::string(KELD_PROGRAM_DIR) + "/" + keld::datamodel::compiledDatabankName("KELD");
const std::string kSource = std::string(KELD_DATABANK_SOURCES) + "/keld.bank";

// Strips blanks from both ends, but not tabs or line ends; a string that is empty or holds nothing
// but blanks gives an empty one. For "  ab " the first non-blank is at 2 and the last at 3, so 3 -
// 2 + 1 = 2 characters are taken.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Fails the test at every message box.
class NoBoxes {
 public:
  NoBoxes() {
    // The earlier prompt is kept so that the destructor can put it back; an object of this class
    // must therefore live just as long as the boxes are to be caught.
    old_ =
        keld::platform::setPrompt([](const std::string& text, const std::string& title, int flags) {
          // The failure is recorded without stopping the load: the box is answered with its
          // default button, so the loader runs on to its end and later boxes are reported too.
          ADD_FAILURE() << "message box \"" << title << "\": " << text;
          return keld::platform::defaultButton(flags);
        });
  }
  ~NoBoxes() { keld::platform::setPrompt(std::move(old_)); }

 private:
  keld::platform::Prompt old_;
};

class KeldBankLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected side comes from the source text, while the data set below is filled from the
    // compiled file, so a fault in either the compiler or the loader shows up as a difference.
    bank_ = kb::parseBankSources({kSource}).compiled;
    ds_ = std::make_unique<DBDataSet>();
    ds_->ProgramName("KELD");
    // The masks are single bits: mode 1 gets 1, mode 2 gets 2, mode 8 gets 128. They are set
    // before the load, as are the program name and the current mode.
    for (std::int16_t m = 1; m <= 8; ++m)
      ds_->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
    ds_->CalculationMode(1);
    NoBoxes noBoxes;
    // A fatal failure here leaves SetUp, and the framework then skips the test body, so the tests
    // below can take a loaded data set for granted.
    ASSERT_TRUE(ds_->sb_ReadCompiledDatabank(kBankFile));
  }
  kb::CompiledBank bank_;
  std::unique_ptr<DBDataSet> ds_;
};

TEST_F(KeldBankLoad, RecordsAndFormsReadBackAsWritten) {
  auto records = ds_->gxtRecords();
  // A different count ends the test here, before the loop would ask the table for places it does
  // not have.
  ASSERT_EQ(records->Count(), static_cast<std::int32_t>(bank_.records.size()));
  for (std::size_t k = 0; k < bank_.records.size(); ++k) {
    const kb::RecordDef& r = bank_.records[k];
    auto got = records->Item(static_cast<std::int16_t>(k));
    SCOPED_TRACE(r.label);
    // Only the data set's label is trimmed, so outer blanks in a source label would count as a
    // difference. The column heading further down is compared as it stands.
    EXPECT_EQ(trimmed(got->sLabel), r.label);
    EXPECT_EQ(got->iGroupNumber, r.groupNumber);
    EXPECT_EQ(got->iTabType, r.tabType);
    EXPECT_EQ(got->iCalcMode, r.calcMode);
    EXPECT_EQ(got->iNumofColumns, r.columns);
    EXPECT_EQ(got->sColumnHeading, r.heading);
    EXPECT_EQ(got->iItemIndex, r.itemIndex);
    // The 700 block's load gives its performance tab the 48 values of a curve.
    const bool performance = r.label == "Fin Performance" || r.label == "Performance Data";
    EXPECT_EQ(got->iItemCount, performance ? 48 : r.itemCount);
  }
  auto forms = ds_->gxtForms();
  ASSERT_EQ(forms->Count(), static_cast<std::int32_t>(bank_.forms.size()));
  for (std::size_t k = 0; k < bank_.forms.size(); ++k)
    EXPECT_EQ(forms->Item(static_cast<std::int16_t>(k))->sGroupName, bank_.forms[k].name);
}

TEST_F(KeldBankLoad, ItemsAndEnumerationsReadBackAsWritten) {
  auto items = ds_->gxtItems();
  ASSERT_EQ(items->Count(), static_cast<std::int32_t>(bank_.items.size()));
  for (std::size_t k = 0; k < bank_.items.size(); ++k) {
    const kb::ItemDef& d = bank_.items[k];
    auto got = items->Item(static_cast<std::int16_t>(k));
    SCOPED_TRACE(std::to_string(d.record) + "." + std::to_string(d.item) + " " + d.label);
    EXPECT_EQ(got->iInpRecNum, d.record);
    EXPECT_EQ(got->iItemNumber, d.item);
    // The 700 block's load strips the six-character prefix of record 710's labels.
    EXPECT_EQ(trimmed(got->sLabel), d.record == 710 ? d.label.substr(6) : d.label);
    // Items of record 710 are expected with the special edit 710, whatever the source gives for
    // them.
    EXPECT_EQ(got->iItemSpecialEdit, d.record == 710 ? 710 : d.specialEdit);
    EXPECT_EQ(got->iDataType, d.type);
    EXPECT_EQ(got->iCalculationMode, d.calcMode);
    EXPECT_EQ(got->iMode, d.mode);
    EXPECT_EQ(got->iBasicMode, d.basic);
    EXPECT_EQ(trimmed(got->sStrDef), d.defaultText);
    EXPECT_EQ(got->iUnits, d.units);
    EXPECT_EQ(got->iErrorCode, d.errorCode);
    // The limits and the real default are compared with no tolerance: a number must pass through
    // the compiled file unchanged.
    EXPECT_EQ(got->fMinPerVal, d.minPermitted);
    EXPECT_EQ(got->fMaxPerVal, d.maxPermitted);
    EXPECT_EQ(got->fMinExpVal, d.minExpected);
    EXPECT_EQ(got->fMaxExpVal, d.maxExpected);
    EXPECT_EQ(got->iReqStatus, d.required);
    EXPECT_EQ(got->iInpOffset, d.offset);
    EXPECT_EQ(got->iInpSize, d.size);
    EXPECT_EQ(got->iHelpIndex, d.help);
    EXPECT_EQ(got->iEnumCount, d.enumCount);
    EXPECT_EQ(got->iEnumIndex, d.enumIndex);
    EXPECT_EQ(got->iRecordIndex, d.recordIndex);
    EXPECT_EQ(got->iIntDef, d.defaultInt);
    EXPECT_EQ(got->fFloatDef, d.defaultReal);
  }
  auto enums = ds_->gxtEnums();
  ASSERT_EQ(enums->Count(), static_cast<std::int32_t>(bank_.enums.size()));
  for (std::size_t k = 0; k < bank_.enums.size(); ++k) {
    auto got = enums->Item(static_cast<std::int16_t>(k));
    EXPECT_EQ(trimmed(got->sStoredVal), bank_.enums[k].stored);
    EXPECT_EQ(trimmed(got->sDisplayVal), bank_.enums[k].display);
  }
}

TEST_F(KeldBankLoad, ValueTablesHoldTheTemplatesInDeckOrder) {
  // The tables must stand in the order of kb::kValueTables and of bank_.values, because one index
  // t serves the three. The 700 table is the one at t = 6.
  const std::shared_ptr<keld::datamodel::ItemDataTypes> tables[8] = {
      ds_->gxtStartData(), ds_->gxtOptionData(), ds_->gxtGeomData(), ds_->gxtProcessData(),
      ds_->gxt500Data(),   ds_->gxt600Data(),    ds_->gxt700Data(),  ds_->gxt800Data()};
  for (int t = 0; t < 8; ++t) {
    SCOPED_TRACE(kb::kValueTables[t]);
    const auto& values = bank_.values[static_cast<std::size_t>(t)];
    // The 700 block's load appends the other steps of a curve's 710 values.
    const std::size_t extra = t == 6 && !values.empty() ? 45 : 0;
    ASSERT_EQ(tables[t]->Count(), static_cast<std::int32_t>(values.size() + extra));
    // The entries the load appended are covered by the count alone; this loop compares just the
    // leading ones that the source gives.
    for (std::size_t k = 0; k < values.size(); ++k) {
      auto got = tables[t]->Item(static_cast<std::int16_t>(k));
      EXPECT_EQ(got->iInpRecNum(), values[k].record);
      EXPECT_EQ(got->iItemNumber(), values[k].item);
      EXPECT_EQ(got->iItemIndex(), values[k].itemIndex);
    }
  }
}

// A compiled databank damaged anywhere fails its load with the loader's
// message naming the file, and the data set's tables stay as the good file
// left them: 600 random overwrites of a byte of each compiled databank.
TEST(DamagedBank, EveryOverwrittenByteFailsTheLoadNamingTheFile) {
  struct Bank {
    std::string path;
    bool property;
  } banks[] = {{kBankFile, false},
               {std::string(KELD_PROGRAM_DIR) + "/" + keld::datamodel::kPropertyDatabankName, true}};
  // The fixed seed makes a run repeatable with the same standard library. The generator is shared
  // by both files, so the second file's bytes depend on the draws made for the first.
  std::mt19937 random(20261217);
  for (const Bank& bank : banks) {
    SCOPED_TRACE(bank.path);
    std::ifstream in(bank.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string good = bytes.str();
    ASSERT_GT(good.size(), 100u);
    // One data set takes the good load and then the 600 damaged ones, so whatever a failed load
    // leaves behind is carried into the next one.
    DBDataSet ds;
    ds.ProgramName("KELD");
    auto load = [&](const std::string& path) {
      return bank.property ? ds.sb_ReadPPPCompiledDataBank(path) : ds.sb_ReadCompiledDatabank(path);
    };
    {
      NoBoxes noBoxes;
      ASSERT_TRUE(load(bank.path));
    }
    const auto items = bank.property ? ds.gxtPropertyItems()->Count() : ds.gxtItems()->Count();
    // The process number keeps test runs going on at the same time from writing to each other's
    // file.
    const std::string damaged =
        (std::filesystem::temp_directory_path() /
         ("keld-damaged-" + std::to_string(::getpid()) + (bank.property ? "-ppp.dat" : "-keld.dat")))
            .string();
    int failed = 0;
    for (int k = 0; k < 600; ++k) {
      std::string copy = good;
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, copy.size() - 1)(random);
      // The change is exclusive-ored into the byte and runs from 1, as 0 would leave the byte as
      // it was and the file undamaged. For example 0x41 with change 1 becomes 0x40.
      const int change = std::uniform_int_distribution<int>(1, 255)(random);
      copy[at] = static_cast<char>(static_cast<unsigned char>(copy[at]) ^ change);
      // The stream is a temporary, closed at the end of this statement, so the whole copy is on
      // disk before the load opens it.
      std::ofstream(damaged, std::ios::binary) << copy;
      try {
        // The result is not looked at: a load that returns at all, with true or with false, is a
        // failure of the test. Only an exception whose text holds the path counts as right.
        load(damaged);
        ADD_FAILURE() << "byte " << at << " changed, and the file loaded";
      } catch (const std::exception& e) {
        ++failed;
        EXPECT_NE(std::string(e.what()).find(damaged), std::string::npos) << e.what();
      }
      ASSERT_EQ(bank.property ? ds.gxtPropertyItems()->Count() : ds.gxtItems()->Count(), items);
    }
    std::filesystem::remove(damaged);
    EXPECT_EQ(failed, 600);
  }
}

}  // namespace
