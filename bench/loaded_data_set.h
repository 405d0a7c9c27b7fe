#pragma once
// A data set of the data model with the compiled KELD and physical-property
// databanks of the build loaded, and its defaults: what a host of the library
// reads a deck into. For the benchmarks and the deck-reading tool.

#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"

namespace keld::bench {

inline std::unique_ptr<datamodel::DBDataSet> loadedDataSet() {
  auto ds = std::make_unique<datamodel::DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  const std::string dir = KELD_PROGRAM_DIR;
  ds->sb_ReadCompiledDatabank(dir + "/" + datamodel::compiledDatabankName("KELD"));
  ds->NeedPPP(true);
  ds->sb_ReadPPPCompiledDataBank(dir + "/" + datamodel::kPropertyDatabankName);
  return ds;
}

}  // namespace keld::bench
