#pragma once
// What the stream property tests share: the program's databanks loaded, with
// the stream property table's definitions those of the property databank.

#include <string>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

inline void loadStreamPropertyBanks(const std::string& folder, datamodel::DBDataSet& bank) {
  loadProgramBanks(folder, KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank);
  gxtMixtureSprdSht.records = bank.gxtMixtureSprdShtRecords();
  gxtMixtureSprdSht.items = bank.gxtMixtureSprdShtItems();
  gxtMixtureSprdSht.enums = bank.gxtMixtureSprdShtEnums();
}

}  // namespace keld::app::testing
