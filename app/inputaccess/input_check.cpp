#include "app/inputaccess/input_check.h"

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/item_check.h"
#include "app/inputaccess/new_item_check.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "platform/ui.h"

namespace keld::app {

using datamodel::ItemDataType;

InputCheckContext programInputCheckContext() {
  InputCheckContext c;
  DBDataSet& ds = gobjDataSet();
  c.option = ds.gxtOptionData().get();
  c.geometry = ds.gxtGeomData().get();
  c.process = ds.gxtProcessData().get();
  c.records = ds.gxtRecords().get();
  c.items = ds.gxtItems().get();
  auto group = [](PropertyGroup& g, std::int16_t records, std::int16_t items) {
    return CheckedGroup{g.records.get(), g.items.get(), g.enums.get(), g.data.get(),
                        nullptr,         records,       items};
  };
  auto table = [](SpreadsheetGroup& g) {
    auto count = [](auto& t) { return datamodel::to16(t.Count(), "table count"); };
    return CheckedGroup{g.records.get(), g.items.get(),     g.enums.get(),  nullptr,
                        g.data.get(),    count(*g.records), count(*g.items)};
  };
  c.stream = group(gxtProperty, giPropertyRecordCount, giPropertyItemCount);
  c.component = group(gxtComp, giCompRecordCount, giCompItemCount);
  if (gbNeedPPP) {
    c.mixture = table(gxtMixtureSprdSht);
    c.componentTable = table(gxtCompSprdSht);
  }
  c.streamCount = giStreamCount;
  c.pressureLevels = [](std::int16_t s) {
    if (s < 0 || s > 15)
      throw std::out_of_range("stream " + std::to_string(s) + " outside 0 to 15");
    return giPressureLevelCounts[static_cast<std::size_t>(s)];
  };
  c.needPPP = gbNeedPPP;
  c.record180Count = giRecord180Count;
  c.currentModeMask = [] {
    if (giCalcMode < 1 || giCalcMode > 8)
      throw std::out_of_range("calculation mode " + std::to_string(giCalcMode) + " outside 1 to 8");
    return giCalcModeMasks[static_cast<std::size_t>(giCalcMode - 1)];
  };
  c.fatalErrorFound = [] { return gbFatalErrorFound; };
  c.getValue = programInputValue;
  c.setDataUnitSet = [](std::int16_t u) { giDataUnitSet = u; };
  c.setPressureLevel = [](std::int16_t level) { giPressureLevel = level; };
  c.reply = [] { return giMsgBoxReply; };
  c.newItemCheck = [](ItemDataType& v, const std::string& label, std::int16_t index,
                      std::int16_t set) {
    NewItemErrorCheck(v, label, *fn_objEnums(), *fn_objItems(), index, set, 0);
  };
  // The level reaches the check through giPressureLevel.
  c.itemCheck = [](ItemDataType& v, const datamodel::RecordType& record,
                   datamodel::EnumTypes& enums, datamodel::ItemTypes& items, std::int16_t offset,
                   std::int16_t stream, std::int16_t component, std::int16_t) {
    ItemErrorCheck(v, record, enums, items, offset, stream, component);
  };
  c.statusCaption = [](const std::string& text) { MainForm().StatusCaption(text); };
  c.busy = [](bool on) {
    static std::unique_ptr<platform::BusyPointer> held;
    if (on)
      held = std::make_unique<platform::BusyPointer>();
    else
      held.reset();
  };
  return c;
}

std::int16_t CheckInputFile() { return checkInput(programInputCheckContext()) ? 1 : 0; }

}  // namespace keld::app
