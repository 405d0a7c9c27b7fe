/*
 * Fetches one input value from the blocks of a given data set: the record number picks the block,
 * and fn_iLoadRecord searches it. Property-table records go to the module's own fetch instead,
 * after a message box.
 */
#include "app/util/services/data_set_fetch.h"

#include "app/inputaccess/inputmgr.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

void sb_getInputValue(DBDataSet& ds, std::int16_t iRecordNumber, std::int16_t iItem,
                      std::int16_t iIndexNumber, std::int16_t iStepIndex,
                      datamodel::ItemDataType& xtInputValue, std::int16_t& iInputType) {
  const std::int16_t r = iRecordNumber;
  if ((r >= 301 && r <= 310) || (r >= 400 && r <= 409)) {
    platform::messageBox(r <= 310 ? "Ooops!!  Need PP data on Mech side!!!"
                                  : "Ooops!!  Need component data on Mech side!!!",
                         gsProgramName, platform::kMbOk);
    // The property tables are the program's, whichever data set asks.
    app::sb_getInputValue(iRecordNumber, iItem, iIndexNumber, iStepIndex, xtInputValue,
                          iInputType);
    return;
  }
  // Cleared before a block is chosen, so a record without one returns 0 and an empty text.
  // iInputType is left as it came.
  xtInputValue.iIntVal(0);
  xtInputValue.fFloatVal(0);
  xtInputValue.sStrVal("");
  std::shared_ptr<datamodel::ItemDataTypes> block;
  // The tests run upwards and rely on the early return above: 300 passes them all down to the 500
  // block, since 301 to 310 are already gone.
  if (r == 0) block = ds.gxtStartData();
  else if (r < 100) block = ds.gxtOptionData();
  else if (r <= 199) block = ds.gxtGeomData();
  else if (r <= 299) block = ds.gxtProcessData();
  else if (r >= 311 && r <= 399) return;
  else if (r <= 599) block = ds.gxt500Data();  // 300 and 410 to 599
  else if (r <= 699) block = ds.gxt600Data();
  else if (r <= 799) block = ds.gxt700Data();
  else if (r <= 899) block = ds.gxt800Data();
  else return;
  if (!block) return;
  // The second argument is the block's last index, Count() - 1.
  fn_iLoadRecord(*block, static_cast<std::int16_t>(block->Count() - 1), iRecordNumber, iItem,
                 iIndexNumber, iStepIndex, xtInputValue, iInputType);
}

}  // namespace keld::app
