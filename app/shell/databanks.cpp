#include "app/shell/databanks.h"

#include <algorithm>

#include "app/shell/shell_state.h"
#include "app/streaminput/readpp.h"
#include "app/util/language.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/reader_seams.h"

namespace keld::app {

SpreadsheetGroup gxtPhaseComponent;
SpreadsheetGroup gxtPhaseComposition;
std::int16_t giCompSprdShtRepeat = 0;
std::int16_t giMixtureSprdShtRepeat = 0;

namespace {

// The data model's load ends with its default fill; the shell's defaults are
// set by the input reset instead, so the fill is held off while staging.
class NoDefaultFill {
 public:
  NoDefaultFill() : old_(datamodel::readerWriterSeams().sb_InitDefaultData) {
    datamodel::readerWriterSeams().sb_InitDefaultData = [](datamodel::DBDataSet&) {};
  }
  ~NoDefaultFill() { datamodel::readerWriterSeams().sb_InitDefaultData = old_; }

 private:
  decltype(datamodel::readerWriterSeams().sb_InitDefaultData) old_;
};

// Labels the copies of each repeated item with the base label and 2 to r (the
// base item carries "1"), whatever numbers the loader gave them.
void relabelRepeatedItems(datamodel::ItemTypes& items) {
  const std::int32_t r = items.NumberOfPropertyPoints();
  if (r < 1) return;
  for (std::int32_t i = 0; i + r <= items.Count(); i += r) {
    auto base = items.Item(static_cast<std::int16_t>(i));
    std::string label = base->sLabel;
    label.erase(label.find_last_not_of(' ') + 1);
    if (!label.empty() && label.back() == '1') label.pop_back();
    for (std::int32_t j = 1; j < r; ++j)
      items.Item(static_cast<std::int16_t>(i + j))->sLabel = label + std::to_string(j + 1);
  }
}

}  // namespace

bool sb_LocateDatabanks() {
  const std::string path = gsProgramFolder + "/PPPDB.DAT";
  auto staging = std::make_unique<datamodel::DBDataSet>();
  bool loaded = false;
  // Why a file that is there could not be used, for the box: the message's
  // own text speaks of a missing file, and is shown as it is for one.
  std::string fault;
  try {
    NoDefaultFill hold;
    staging->ProgramName(gsProgramName);
    loaded = staging->sb_ReadPPPCompiledDataBank(path);
  } catch (const std::exception& e) {
    loaded = false;
    fault = e.what();
  } catch (...) {
    loaded = false;
    fault = path + " cannot be read";
  }
  if (!loaded) {
    if (fault.empty())
      ShowMessage(55, 0);
    else
      ShowFileFaultMessage(55, 0, fault);
    gbQuitProgram = true;
    return false;
  }
  datamodel::DBDataSet& d = *staging;
  relabelRepeatedItems(*d.gxtCompSprdShtItems());
  relabelRepeatedItems(*d.gxtMixtureSprdShtItems());
  relabelRepeatedItems(*d.gxtPhaseCompositionItems());
  gxtProperty.records = d.gxtPropertyRecords();
  gxtProperty.items = d.gxtPropertyItems();
  gxtProperty.enums = d.gxtPropertyEnums();
  gxtComp.records = d.gxtCompRecords();
  gxtComp.items = d.gxtCompItems();
  gxtComp.enums = d.gxtCompEnums();
  gxtCompSprdSht.records = d.gxtCompSprdShtRecords();
  gxtCompSprdSht.items = d.gxtCompSprdShtItems();
  gxtCompSprdSht.enums = d.gxtCompSprdShtEnums();
  gxtMixtureSprdSht.records = d.gxtMixtureSprdShtRecords();
  gxtMixtureSprdSht.items = d.gxtMixtureSprdShtItems();
  gxtMixtureSprdSht.enums = d.gxtMixtureSprdShtEnums();
  gxtPhaseComponent.records = d.gxtPhaseComponentRecords();
  gxtPhaseComponent.items = d.gxtPhaseComponentItems();
  gxtPhaseComponent.enums = d.gxtPhaseComponentEnums();
  gxtPhaseComposition.records = d.gxtPhaseCompositionRecords();
  gxtPhaseComposition.items = d.gxtPhaseCompositionItems();
  gxtPhaseComposition.enums = d.gxtPhaseCompositionEnums();
  giCompSprdShtRepeat = gxtCompSprdSht.items->NumberOfPropertyPoints();
  giMixtureSprdShtRepeat = gxtMixtureSprdSht.items->NumberOfPropertyPoints();
  giPropertyRecordCount = fn_iLoadedCount(*gxtProperty.records);
  giPropertyItemCount = fn_iLoadedCount(*gxtProperty.items);
  giCompRecordCount = fn_iLoadedCount(*gxtComp.records);
  giCompItemCount = fn_iLoadedCount(*gxtComp.items);
  return true;
}

std::int16_t fn_iPhaseComponentLastRow() {
  constexpr std::int16_t kFixedRows = 200;
  if (fn_iLoadedCount(*gxtPhaseComponent.records) < 1) return kFixedRows;
  const PropertyLineFamily family =
      lineFamily(*gxtPhaseComponent.records, *gxtPhaseComponent.items, *gxtPhaseComponent.data);
  return std::max(kFixedRows, phaseComponentLastSlot(family));
}

void resetDatabankGroups() {
  gxtPhaseComponent = SpreadsheetGroup{};
  gxtPhaseComposition = SpreadsheetGroup{};
  giCompSprdShtRepeat = 0;
  giMixtureSprdShtRepeat = 0;
}

}  // namespace keld::app
