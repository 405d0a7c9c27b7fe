#pragma once
// The program's data set: the value blocks, the record, item and enumeration
// definitions and the tabbed forms of the open case, read from the compiled
// databank; the single instance gobjDataSet and its accessors (module
// FlatDBSim).
//
// The tables are the data model's own classes. They belong to a data-model
// data set held inside (context()), which the tables consult for the
// calculation mode; syncContext() copies the program's mode globals into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datamodel/model/data_set.h"

namespace keld::app {

class DBDataSet {
 public:
  DBDataSet();
  DBDataSet(const DBDataSet&) = delete;
  DBDataSet& operator=(const DBDataSet&) = delete;

  // Each member is created empty on first use.
  std::shared_ptr<datamodel::ItemStdDataTypes> gxtStartData() { return ds_.gxtStartData(); }
  std::shared_ptr<datamodel::ItemStdDataTypes> gxtOptionData() { return ds_.gxtOptionData(); }
  std::shared_ptr<datamodel::ItemStdDataTypes> gxtGeomData() { return ds_.gxtGeomData(); }
  std::shared_ptr<datamodel::ItemStdDataTypes> gxtProcessData() { return ds_.gxtProcessData(); }
  std::shared_ptr<datamodel::ItemStdDataTypes> gxt500Data() { return ds_.gxt500Data(); }
  std::shared_ptr<datamodel::ItemStdDataTypes> gxt600Data() { return ds_.gxt600Data(); }
  std::shared_ptr<datamodel::Item700DataTypes> gxt700Data() { return ds_.gxt700Data(); }
  std::shared_ptr<datamodel::Item800DataTypes> gxt800Data() { return ds_.gxt800Data(); }
  // Declared only: never loaded, never read.
  std::shared_ptr<datamodel::ItemStdDataTypes> gxt900Data() { return ds_.gxt900Data(); }
  std::shared_ptr<datamodel::NewRecordTypes> gxtRecords() { return ds_.gxtRecords(); }
  std::shared_ptr<datamodel::NewItemTypes> gxtItems() { return ds_.gxtItems(); }
  std::shared_ptr<datamodel::NewEnumTypes> gxtEnums() { return ds_.gxtEnums(); }
  std::shared_ptr<datamodel::TabbedForms> gxtForms() { return ds_.gxtForms(); }
  std::shared_ptr<datamodel::FormTabInfos> gxtTabInfo() { return ds_.gxtTabInfo(); }
  std::shared_ptr<datamodel::EachTabInfos> gxtEachTabInfo() { return ds_.gxtEachTabInfo(); }

  // Reads the twelve tables of the compiled databank at sPath. The whole file
  // is read and checked first: a missing, unreadable, empty or damaged file
  // shows message 85 (style 16) with the file's name and fault beside it,
  // runs the end action, leaves every table as it was and gives false. A
  // load clears materialsAppended.
  bool sb_ReadCompiledDatabank(const std::string& sPath);
  // Rebuilds the tab tables for the current calculation mode: one tab per
  // record of a form's group that applies in the mode, in record order, at
  // most 15 per form (more is an out-of-range error naming the form, and
  // leaves the tab tables as they were).
  void InitFormArrays();

  // The material enumerations were appended since the last load.
  bool materialsAppended = false;

  // The data-model data set that owns the tables, with the program's mode
  // globals copied in.
  datamodel::DBDataSet& syncContext();

 private:
  datamodel::DBDataSet ds_;
};

// The program's single data set, created on first use.
DBDataSet& gobjDataSet();

// What the program does when the databank cannot be loaded (after message
// 85). The loader's caller returns, and the program ends through its own
// return path: the shell sets this to end its start-up, or its event loop,
// with exit code 1. By default nothing more happens; tests record it.
std::function<void()>& programEndAction();

// The compiled databank of the program: the program folder, "/" and the
// program key followed by "DB.DAT" (KELDDB.DAT), as the databank compiler
// names it.
std::string programDatabankPath();

// ---- module FlatDBSim ----
// False when the databank could not be loaded (message 85 shown).
bool sb_LoadCompiledDatabank();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objStartData();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objOptionData();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objGeomData();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_objProcessData();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_obj500Data();
std::shared_ptr<datamodel::ItemStdDataTypes> fn_obj600Data();
std::shared_ptr<datamodel::Item700DataTypes> fn_obj700Data();
std::shared_ptr<datamodel::Item800DataTypes> fn_obj800Data();
std::shared_ptr<datamodel::NewRecordTypes> fn_objRecords();
std::shared_ptr<datamodel::NewItemTypes> fn_objItems();
std::shared_ptr<datamodel::NewEnumTypes> fn_objEnums();
std::shared_ptr<datamodel::TabbedForms> fn_objForms();
std::shared_ptr<datamodel::FormTabInfos> fn_objTabInfo();
std::shared_ptr<datamodel::EachTabInfos> fn_objEachTabInfo();
// Count - 1 of each table (-1 when empty); a count above 32768 is an overflow error.
std::int16_t fn_iStartDataMax();
std::int16_t fn_iOptionDataMax();
std::int16_t fn_iGeomDataMax();
std::int16_t fn_iProcessDataMax();
std::int16_t fn_i500DataMax();
std::int16_t fn_i600DataMax();
std::int16_t fn_i700DataMax();
std::int16_t fn_i800DataMax();
std::int16_t fn_iRecordsMax();
std::int16_t fn_iItemsMax();
std::int16_t fn_iFormsMax();

}  // namespace keld::app
