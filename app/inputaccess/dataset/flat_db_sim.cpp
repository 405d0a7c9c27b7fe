/*
 * Loads the compiled databank into the program's one data set and works out from its records and
 * forms which tabs each form shows. A load takes the file's bytes once, tries them on a scratch
 * data set, copies the mode globals into the data set and then fills the live tables in the order
 * of the file. Building the tabs is a separate step: it reads the loaded tables and the current
 * calculation mode, so it has to follow a load and be repeated when the mode changes. The free
 * functions at the end forward to the same single instance.
 */
#include "app/inputaccess/dataset/flat_db_sim.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "app/util/language.h"
#include "app/util/program_state.h"
#include "datamodel/model/databank_reader.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/atomic_file.h"

namespace keld::app {

namespace {

// This is the highest index, not the count: SetSize takes it as it stands, while the limit check
// in InitFormArrays compares with 14 + 1 = 15.
constexpr std::int16_t kMaxTabIndex = 14;  // tabs 0 to 14 per form

// The 1LL makes the subtraction 64 bits wide, so to16 judges the true value before narrowing:
// 32768 gives 32767, the largest that fits.
std::int16_t highest(std::int32_t count) { return datamodel::to16(count - 1LL, "highest index"); }

// The bytes and the program of the last databank that passed the check of
// a whole load: the same bytes for the same program pass it again (the start
// loads the program's databank once for itself and once more for the case
// named on the command line), so their check is not run twice.
struct CheckedDatabank {
  // The bytes are kept whole and compared whole, so one copy of the databank stays in memory until
  // the program ends.
  std::string program, bytes;
};
// Returns a reference so that the loader can both compare with the entry and overwrite it.
CheckedDatabank& lastChecked() {
  static CheckedDatabank checked;
  return checked;
}

}  // namespace

DBDataSet::DBDataSet() { syncContext(); }

// Call this again after changing the mode globals: the constructor and a load are the callers
// here, and InitFormArrays does not call it.
datamodel::DBDataSet& DBDataSet::syncContext() {
  if (ds_.ProgramName() != gsProgramName) ds_.ProgramName(gsProgramName);
  // A mode outside 1 to 8 is passed on as 0; a giCalcMode of 9, for instance, sets 0.
  bool known = giCalcMode >= 1 && giCalcMode <= 8;
  ds_.CalculationMode(known ? giCalcMode : 0);
  ds_.CalculationModes(0, 0);
  // The data set numbers its masks from 1 and the global array from 0, so mode 3 takes its mask
  // from giCalcModeMasks[2].
  for (std::int16_t m = 1; m <= 8; ++m)
    ds_.CalculationModes(m, giCalcModeMasks[static_cast<std::size_t>(m - 1)]);
  return ds_;
}

// The work that a bad file can break is done inside the try block, before the first write to ds_.
// The reads after it have no handler of their own: they rely on the same bytes having passed the
// check for the same program.
bool DBDataSet::sb_ReadCompiledDatabank(const std::string& sPath) {
  std::string bytes;
  try {
    // The file is read once, and both the check and the fill use these bytes, so a change on disk
    // between the two has no effect.
    bytes = datamodel::compiledDatabankBytes(sPath);
    // The data model's loader reads and checks the whole file into a data
    // set of its own first, so a bad file changes nothing here.
    CheckedDatabank& checked = lastChecked();
    if (checked.program != gsProgramName || checked.bytes != bytes) {
      // Emptied first, so a check that throws leaves no entry behind, and the next load is checked
      // again even if its databank had passed before.
      checked = {};
      datamodel::DBDataSet check;
      check.ProgramName(gsProgramName);
      check.loadCompiledDatabank(bytes, sPath);
      // Reached only when the loader did not throw, so the entry stands for a databank that
      // passed.
      checked = {gsProgramName, bytes};
    }
  } catch (const std::exception& e) {
    // The box names the file and what is wrong with it (missing, empty,
    // damaged) under the message's own text.
    ShowMessageWithFact(85, 16, e.what());
    // The first pair of parentheses fetches the stored function, the second runs it. It must hold
    // a callable, since an empty std::function throws std::bad_function_call, and false is
    // returned only once it comes back.
    programEndAction()();
    return false;
  }
  syncContext();
  // One reader walks through all the tables and each read starts where the last one stopped, so
  // the calls below must keep the order of the file.
  datamodel::DBReader f(bytes, sPath);
  // A stored value table with no records leaves the data model's block as it
  // was (its read keeps the templates of an earlier load); such a block is
  // replaced by a new empty one instead.
  auto emptyNext = [&] {
    // Looks at the next two bytes without moving the reader, low byte first: FF FF is -1 as a
    // 16-bit number and means no records, while 0D 00 is 13.
    std::size_t at = f.position();
    // Without the unsigned casts a low byte of 80 hex or more could be sign-extended and make
    // every such number negative.
    auto low = static_cast<unsigned char>(bytes[at]),
         high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<std::int16_t>(low | (high << 8)) < 0;
  };
  // The getter and setter come as member pointers, and the getter's return type tells which table
  // class to create for an empty block.
  auto block = [&](auto get, auto set, std::int16_t width) {
    // Only an empty table gets a new object. Otherwise the block is refilled in place and pointers
    // taken earlier still see the current data.
    if (emptyNext())
      (ds_.*set)(std::make_shared<typename std::remove_reference_t<decltype(*(ds_.*get)())>>());
    // Fetched after the possible replacement, so the read goes into the new block. An empty table
    // is read too, which moves the reader past it.
    auto table = (ds_.*get)();
    table->GetFromDBFile(f);
    // A width of 0 means that the block gets no grid width.
    if (width > 0) table->SetGridWidth(width);
  };
  using DS = datamodel::DBDataSet;
  using Std = std::shared_ptr<datamodel::ItemStdDataTypes>;
  gxtRecords()->GetFromDBFile(f);
  gxtItems()->GetFromDBFile(f);
  gxtEnums()->GetFromDBFile(f);
  // Getter and setter share one name, so the casts are needed to pick the overload.
  block(static_cast<Std (DS::*)()>(&DS::gxtStartData),
        static_cast<void (DS::*)(Std)>(&DS::gxtStartData), 0);
  block(static_cast<Std (DS::*)()>(&DS::gxtOptionData),
        static_cast<void (DS::*)(Std)>(&DS::gxtOptionData), 0);
  block(static_cast<Std (DS::*)()>(&DS::gxtGeomData),
        static_cast<void (DS::*)(Std)>(&DS::gxtGeomData), 26);
  block(static_cast<Std (DS::*)()>(&DS::gxtProcessData),
        static_cast<void (DS::*)(Std)>(&DS::gxtProcessData), 14);
  block(static_cast<Std (DS::*)()>(&DS::gxt500Data),
        static_cast<void (DS::*)(Std)>(&DS::gxt500Data), 0);
  block(static_cast<Std (DS::*)()>(&DS::gxt600Data),
        static_cast<void (DS::*)(Std)>(&DS::gxt600Data), 26);
  using T700 = std::shared_ptr<datamodel::Item700DataTypes>;
  using T800 = std::shared_ptr<datamodel::Item800DataTypes>;
  block(static_cast<T700 (DS::*)()>(&DS::gxt700Data),
        static_cast<void (DS::*)(T700)>(&DS::gxt700Data), 19);
  block(static_cast<T800 (DS::*)()>(&DS::gxt800Data),
        static_cast<void (DS::*)(T800)>(&DS::gxt800Data), 49);
  gxtForms()->GetFromDBFile(f);
  // A failed load has returned long before this, with the flag unchanged.
  materialsAppended = false;
  return true;
}

// Works in two passes: the first counts and may refuse, the second fills new tables. The second
// pass goes through all records once per form, which keeps each form's tabs in record order.
void DBDataSet::InitFormArrays() {
  auto forms = gxtForms();
  auto records = gxtRecords();
  const std::int32_t formCount = forms->Count();
  const std::int32_t recordCount = records->Count();
  // Every form's tabs are counted before any table is touched.
  std::vector<std::int16_t> tabs(static_cast<std::size_t>(formCount), 0);
  for (std::int32_t j = 0; j < recordCount; ++j) {
    auto r = records->Item(static_cast<std::int16_t>(j));
    // Must come before the count, because the group number is the index into tabs. Records whose
    // group is no existing form are passed over.
    if (r->iGroupNumber < 0 || r->iGroupNumber >= formCount) continue;
    if (!appliesInCurrentMode(r->iCalcMode)) continue;
    // The fifteenth tab raises the count to 15 and passes; the sixteenth makes it 16 and throws.
    if (++tabs[static_cast<std::size_t>(r->iGroupNumber)] > kMaxTabIndex + 1)
      throw std::out_of_range("form " + std::to_string(r->iGroupNumber) +
                              " has more than 15 tabs in calculation mode " +
                              std::to_string(giCalcMode));
  }
  auto tabInfo = std::make_shared<datamodel::FormTabInfos>();
  auto eachTab = std::make_shared<datamodel::EachTabInfos>();
  // The size is taken as the highest index, so the table has one entry more than there are forms,
  // and one entry even with no forms.
  tabInfo->SetSize(datamodel::to16(formCount));
  eachTab->SetSize(datamodel::to16(formCount), kMaxTabIndex);
  for (std::int32_t i = 0; i < formCount; ++i) {
    auto info = tabInfo->Item(datamodel::IndexKey(long{i}));
    info->sTabFormCaption =
        datamodel::trimBlanks(forms->Item(static_cast<std::int16_t>(i))->sGroupName);
    info->iNumTabs = 0;
    for (std::int32_t j = 0; j < recordCount; ++j) {
      auto r = records->Item(static_cast<std::int16_t>(j));
      if (r->iGroupNumber != i || !appliesInCurrentMode(r->iCalcMode)) continue;
      // iNumTabs doubles as the next free tab index, so it is raised only after the tab is filled,
      // and skipped records leave no gap.
      auto t = eachTab->Item(static_cast<std::int16_t>(i), info->iNumTabs);
      t->sTabCaption = datamodel::trimBlanks(r->sLabel);
      t->iHelpIndex = r->iHelpIndex;
      t->iStartItem = r->iItemIndex;
      // The range includes its end: a start of 3 with 3 items ends at 3 + 3 - 1 = 5.
      t->iEndItem = datamodel::to16(r->iItemIndex + r->iItemCount - 1LL, "last item of a tab");
      // Leads back to the record, whose index differs from the tab's once a record has been
      // skipped.
      t->iRecordNumber = static_cast<std::int16_t>(j);
      ++info->iNumTabs;
    }
  }
  // The new tables are installed only when complete. Pointers taken before still refer to the old
  // ones, so fetch them again after a rebuild.
  ds_.gxtTabInfo(tabInfo);
  ds_.gxtEachTabInfo(eachTab);
}

// The instance is built by the first call, and its constructor copies the mode globals as they are
// at that moment.
DBDataSet& gobjDataSet() {
  static DBDataSet dataSet;
  return dataSet;
}

// Gives a reference so that callers can replace the action. The default is a function that does
// nothing, not an empty one, so it can be called.
std::function<void()>& programEndAction() {
  static std::function<void()> action = [] {};
  return action;
}

// Put together anew on each call, so a change of the folder or program name counts at once.
std::string programDatabankPath() { return gsProgramFolder + "/" + gsProgramName + "DB.DAT"; }

bool sb_LoadCompiledDatabank() {
  return gobjDataSet().sb_ReadCompiledDatabank(programDatabankPath());
}

std::shared_ptr<datamodel::ItemStdDataTypes> fn_objStartData() {
  return gobjDataSet().gxtStartData();
}
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objOptionData() {
  return gobjDataSet().gxtOptionData();
}
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objGeomData() {
  return gobjDataSet().gxtGeomData();
}
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objProcessData() {
  return gobjDataSet().gxtProcessData();
}
std::shared_ptr<datamodel::ItemStdDataTypes> fn_obj500Data() { return gobjDataSet().gxt500Data(); }
std::shared_ptr<datamodel::ItemStdDataTypes> fn_obj600Data() { return gobjDataSet().gxt600Data(); }
std::shared_ptr<datamodel::Item700DataTypes> fn_obj700Data() { return gobjDataSet().gxt700Data(); }
std::shared_ptr<datamodel::Item800DataTypes> fn_obj800Data() { return gobjDataSet().gxt800Data(); }
std::shared_ptr<datamodel::NewRecordTypes> fn_objRecords() { return gobjDataSet().gxtRecords(); }
std::shared_ptr<datamodel::NewItemTypes> fn_objItems() { return gobjDataSet().gxtItems(); }
std::shared_ptr<datamodel::NewEnumTypes> fn_objEnums() { return gobjDataSet().gxtEnums(); }
std::shared_ptr<datamodel::TabbedForms> fn_objForms() { return gobjDataSet().gxtForms(); }
std::shared_ptr<datamodel::FormTabInfos> fn_objTabInfo() { return gobjDataSet().gxtTabInfo(); }
std::shared_ptr<datamodel::EachTabInfos> fn_objEachTabInfo() {
  return gobjDataSet().gxtEachTabInfo();
}

// These are inclusive bounds, meant for loops with <=, which do not run at all when an empty table
// gives -1.
std::int16_t fn_iStartDataMax() { return highest(fn_objStartData()->Count()); }
std::int16_t fn_iOptionDataMax() { return highest(fn_objOptionData()->Count()); }
std::int16_t fn_iGeomDataMax() { return highest(fn_objGeomData()->Count()); }
std::int16_t fn_iProcessDataMax() { return highest(fn_objProcessData()->Count()); }
std::int16_t fn_i500DataMax() { return highest(fn_obj500Data()->Count()); }
std::int16_t fn_i600DataMax() { return highest(fn_obj600Data()->Count()); }
std::int16_t fn_i700DataMax() { return highest(fn_obj700Data()->Count()); }
std::int16_t fn_i800DataMax() { return highest(fn_obj800Data()->Count()); }
std::int16_t fn_iRecordsMax() { return highest(fn_objRecords()->Count()); }
std::int16_t fn_iItemsMax() { return highest(fn_objItems()->Count()); }
std::int16_t fn_iFormsMax() { return highest(fn_objForms()->Count()); }

}  // namespace keld::app
