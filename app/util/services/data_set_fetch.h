#pragma once
// The data set's own value fetch: the module fetch of one input value, but
// reading the value blocks from the given data set's members. Before a
// property-table record (301 to 310, 400 to 409) it shows the box that the
// data set has no property data of its own, at every call; records 800 to 899
// are read from its 800 block, as the module fetch does. Nothing in the
// program calls it.

#include <cstdint>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "datamodel/model/item_data.h"

namespace keld::app {

void sb_getInputValue(DBDataSet& dataSet, std::int16_t iRecordNumber, std::int16_t iItem,
                      std::int16_t iIndexNumber, std::int16_t iStepIndex,
                      datamodel::ItemDataType& xtInputValue, std::int16_t& iInputType);

}  // namespace keld::app
