#pragma once
// The databanks of a test in the program's tables: a compiled databank copied
// into the program folder and loaded into the program's data set, and a
// physical-property databank whose stream and component tables become the
// program's property tables, sized for 16 streams, 10 pressure levels and 20
// components.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/program_state.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/reader_seams.h"

namespace keld::app::testing {

// Loads `bank` through the program folder `folder` and `ppp` into
// `propertyBank`, which must outlive the test (the program's tables share its
// tables). The property databank's closing default fill is left out: the
// program sets its own defaults.
inline void loadProgramBanks(const std::string& folder, const std::string& bank,
                             const std::string& ppp, datamodel::DBDataSet& propertyBank) {
  gsProgramFolder = folder;
  std::filesystem::copy_file(bank, programDatabankPath());
  sb_LoadCompiledDatabank();
  datamodel::readerWriterSeams().sb_InitDefaultData = [](datamodel::DBDataSet&) {};
  ASSERT_TRUE(propertyBank.sb_ReadPPPCompiledDataBank(ppp));
  datamodel::resetReaderWriterSeams();
  gxtProperty.records = propertyBank.gxtPropertyRecords();
  gxtProperty.items = propertyBank.gxtPropertyItems();
  gxtProperty.enums = propertyBank.gxtPropertyEnums();
  gxtComp.records = propertyBank.gxtCompRecords();
  gxtComp.items = propertyBank.gxtCompItems();
  gxtComp.enums = propertyBank.gxtCompEnums();
  giPropertyRecordCount = static_cast<std::int16_t>(gxtProperty.records->Count());
  giPropertyItemCount = static_cast<std::int16_t>(gxtProperty.items->Count());
  giCompRecordCount = static_cast<std::int16_t>(gxtComp.records->Count());
  giCompItemCount = static_cast<std::int16_t>(gxtComp.items->Count());
  gxtProperty.data->ReDimension(15, static_cast<std::int16_t>(10 * giPropertyItemCount));
  gxtComp.data->ReDimension(15, static_cast<std::int16_t>(20 * giCompItemCount));
  gbNeedPPP = true;
}

}  // namespace keld::app::testing
