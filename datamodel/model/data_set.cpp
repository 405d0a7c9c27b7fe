/*
 * Sets up a case's data set, guards its indexed properties, hands reading, writing and defaults to
 * the reader and writer seams, and loads the compiled databanks. A databank goes from file to
 * checksum-checked bytes, then through a staging data set that is range-checked, and only then
 * into the live one. Records, items and enumerations refer to one another by position, so they are
 * checked before later code follows those positions. Tab information is derived from the loaded
 * forms and records for the current calculation mode, and the visibility test reads it, so it must
 * be built first.
 */
#include "datamodel/model/data_set.h"

#include <sys/stat.h>

#include <cerrno>

#include "datamodel/model/error.h"
#include "datamodel/model/file_helpers.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/reader/reader_context.h"
#include "platform/atomic_file.h"
#include "platform/checksum.h"
#include "platform/ini.h"
#include "platform/numeric_locale.h"
#include "platform/paths.h"

namespace keld::datamodel {

// Without a NUL, find gives npos and substr then returns the whole text.
std::string fn_sCutAtNull(const std::string& text) { return text.substr(0, text.find('\0')); }

namespace {

// One separator from the locale's text: cut at NUL, trimmed unless exactly one
// blank, its first character; the default when the locale gives none.
char separatorFrom(const std::string& localeText, char defaultValue) {
  std::string text = fn_sCutAtNull(localeText);
  if (text.empty()) return defaultValue;
  // A lone blank is a valid separator, as for thousands, and trimming it would lose it to the
  // default. " " gives ' ', while " . " gives '.'.
  if (text != " ") text = trimBlanks(text);
  if (text.empty()) return defaultValue;
  return text[0];
}

// Does not return, so the accessors can index their arrays straight after the test that calls it.
[[noreturn]] void indexOutOfRange(const char* property, long index) {
  raise(ErrorKind::OutOfRange,
        std::string(property) + ": index " + std::to_string(index) + " out of range");
}

}  // namespace

// Calling the table getters here creates each table and ties it to this data set. The 900 table is
// not among them and appears on first use. The loaders build a second data set through this
// constructor, so whatever is added here also runs once per databank load.
DBDataSet::DBDataSet() {
  platform::NumericSeparators separators = platform::numericSeparators();
  decimalSeparator_ = separatorFrom(separators.decimal, '.');
  thousandsSeparator_ = separatorFrom(separators.thousands, ',');
  windowsFolder_ = platform::windowsFolder();
  iniFileName_ = windowsFolder_ + "/NORV.ini";
  gxtStartData();
  gxtOptionData();
  gxtGeomData();
  gxtProcessData();
  gxt500Data();
  gxt600Data();
  gxt700Data();
  gxt800Data();
  LoadMessageTexts();
  ResultsAvailable = false;
  OldResults = true;
  ignoreEvents_ = false;
  units_ = std::make_unique<NORVUnitsConversion>();
  readerContext_ = std::make_shared<ReaderContext>();
}

DBDataSet::~DBDataSet() {
  // Members otherwise go in reverse order of declaration after this body. These two are released
  // first, while the tables and the reader context still exist. The errors collection is shared,
  // so it lives on if the host still holds it.
  units_.reset();
  errors_.reset();
}

// ---- stored properties ----

void DBDataSet::ProgramName(const std::string& value) {
  programName_ = value;
  // Each naming works the flag out again: false for "WESK", true for any other name, the empty one
  // included. A NeedPPP value set by hand must therefore be set after the name.
  needPPP_ = value != "WESK";
}

std::int16_t DBDataSet::CalculationModes(std::int16_t i) const {
  // Index 0 to 8 covers the nine masks. The current CalculationMode is used as this index, so a
  // mode outside that range raises here when tabs are built or tested.
  if (i < 0 || i > 8) indexOutOfRange("CalculationModes", i);
  return calculationModes_[static_cast<std::size_t>(i)];
}
void DBDataSet::CalculationModes(std::int16_t i, std::int16_t mask) {
  if (i < 0 || i > 8) indexOutOfRange("CalculationModes", i);
  calculationModes_[static_cast<std::size_t>(i)] = mask;
}
std::string DBDataSet::CalculationModesDisplayedVal(std::int16_t i) const {
  // Texts run from 1 to 8. Slot 0 exists in the array but is refused, unlike slot 0 of the masks.
  if (i < 1 || i > 8) indexOutOfRange("CalculationModesDisplayedVal", i);
  return calculationModesDisplayedVal_[static_cast<std::size_t>(i)];
}
void DBDataSet::CalculationModesDisplayedVal(std::int16_t i, const std::string& text) {
  if (i < 1 || i > 8) indexOutOfRange("CalculationModesDisplayedVal", i);
  calculationModesDisplayedVal_[static_cast<std::size_t>(i)] = text;
}

void DBDataSet::NumberOfStreams(std::int16_t value) {
  // Setting the same count again raises no event. A new count is stored before the event, so a
  // handler that asks the data set already gets the new value.
  if (value == numberOfStreams_) return;
  numberOfStreams_ = value;
  NumberOfStreamsChanged.raise(numberOfStreams_);
}

// Makes a getter and a setter sharing one bounds test, with the property's name as error text.
// Both bounds are inclusive, so hi must stay below the array's size.
#define KELD_INDEXED(name, member, lo, hi)                                                         \
  std::int16_t DBDataSet::name(std::int16_t i) const {                                             \
    if (i < (lo) || i > (hi)) indexOutOfRange(#name, i);                                           \
    return member[static_cast<std::size_t>(i)];                                                    \
  }                                                                                                \
  void DBDataSet::name(std::int16_t i, std::int16_t value) {                                       \
    if (i < (lo) || i > (hi)) indexOutOfRange(#name, i);                                           \
    member[static_cast<std::size_t>(i)] = value;                                                   \
  }
// The upper bounds are each one less than the array sizes in the class: 16, 16, 21 and 101.
// Raising one here means enlarging its array too.
KELD_INDEXED(NumberOfComponents, numberOfComponents_, 0, 15)
KELD_INDEXED(NumberOfPressureLevels, numberOfPressureLevels_, 0, 15)
KELD_INDEXED(NumberOf402Cards, numberOf402Cards_, 1, 20)
KELD_INDEXED(TOLMFittingType, tolmFittingType_, 0, 100)
#undef KELD_INDEXED

void DBDataSet::NumberOfFuels(std::int16_t n) {
  // Numbers the fuels in item 1 of records 161 and 173: for n = 2, index 0 gets 1 and index 1 gets
  // 2. A smaller count later does not touch the entries above it, and zero or less writes nothing.
  numberOfFuels_ = n;
  ItemDataType value;
  std::int16_t type = 0;
  for (int i = 1; i <= n; ++i) {
    value.iIntVal(i);
    std::int16_t index = static_cast<std::int16_t>(i - 1);
    // The value is a plain ordinal, so units conversion and enumeration mapping are both off. It
    // is marked as user input.
    sb_PutInputValue(161, 1, index, 0, value, type, idsUser, true, false, false);
    sb_PutInputValue(173, 1, index, 0, value, type, idsUser, true, false, false);
  }
}

void DBDataSet::NumberOfOxidants(std::int16_t n) {
  // Same numbering as for the fuels, but in record 177 alone.
  numberOfOxidants_ = n;
  ItemDataType value;
  std::int16_t type = 0;
  for (int i = 1; i <= n; ++i) {
    value.iIntVal(i);
    std::int16_t index = static_cast<std::int16_t>(i - 1);
    sb_PutInputValue(177, 1, index, 0, value, type, idsUser, true, false, false);
  }
}

// ---- file operations ----

std::int32_t DBDataSet::fn_ReadInputFile(const std::string& sFileName, QRIStream* qriStream) {
  // Cleared before the read, so the case no longer counts as a starting case even if the read
  // fails.
  StartingCase = false;
  readerWriterSeams().sb_ReadInputCards(sFileName, *this, qriStream);
  std::string extension = resultsExtension(sFileName);
  // Results are looked for beside the input file, under the same name with the results extension.
  // That makes sense only for a case read from a plain file without error; on the other paths the
  // results count as old.
  if (qriStream == nullptr && !ErrorReadingInputFile) {
    ResultsAvailable = fn_bFileExistsNonEmpty(fn_sFileNameNoExt(sFileName) + "." + extension);
    if (ResultsAvailable) {
      OldResults = fn_bResultsOutOfDate(*this, sFileName, extension);
      return 0;
    }
  }
  OldResults = true;
  return 0;
}

// Works out both flags again without reading the case. With no results file, OldResults is true
// and the date comparison is skipped.
std::int32_t DBDataSet::UpdateResultsAvailableFlags(const std::string& sFileName) {
  std::string extension = resultsExtension(sFileName);
  ResultsAvailable = fn_bFileExistsNonEmpty(fn_sFileNameNoExt(sFileName) + "." + extension);
  OldResults = ResultsAvailable ? fn_bResultsOutOfDate(*this, sFileName, extension) : true;
  return 0;
}

std::int32_t DBDataSet::sb_WriteInputData(const std::string& sFileName) {
  // A null stream means the case goes to the named file; fn_WriteInputData uses the same seam with
  // the caller's stream.
  return readerWriterSeams().sb_WriteInputCards(sFileName, *this, nullptr);
}

std::int32_t DBDataSet::fn_WriteInputData(const std::string& sFileName, QRIStream* qriStream) {
  return readerWriterSeams().sb_WriteInputCards(sFileName, *this, qriStream);
}

void DBDataSet::sb_LoadDefaultData() {
  readerWriterSeams().sb_InitDefaultData(*this);
  ReadRefusal.clear();
  // Comes after the default fill, so it follows the unit code that block 0 holds then. The codes
  // count from 1 and the argument from 0, so code 1 is passed as 0.
  ThermoUnitsSet = fn_iUnitsSetCode(static_cast<std::int16_t>(UnitsCurrentBlocks(0, 3) - 1));
  StartingCase = true;
}

void DBDataSet::ReadMaterialDataBank() { readerWriterSeams().sb_FillMaterialEnumerations(*this); }

std::int32_t DBDataSet::RaiseProgramSpecificXMLEvent(std::int16_t mode, XmlElement element,
                                                     XmlDocument document) {
  // Mode 0 uses only the element and mode 1 only the document. Another mode raises nothing and
  // still returns 0.
  if (mode == 0)
    ProgramSpecificXMLDataFound.raise(element);
  else if (mode == 1)
    PrepareProgramSpecificXMLData.raise(document);
  return 0;
}

std::int32_t DBDataSet::RaiseFindSpecialEnumerationIndex(std::int16_t& iItemIndex,
                                                         std::string& sStrVal,
                                                         std::int16_t& iIntVal) {
  // The arguments are the caller's own variables, so a handler answers by changing them. The
  // return value does not tell whether one did.
  FindSpecialEnumerationIndex.raise(iItemIndex, sStrVal, iIntVal);
  return 0;
}

// ---- tabbed forms ----

void DBDataSet::sb_BuildFormTabInfo() {
  // Lists for each form the tabs that the current calculation mode allows. The mode is applied
  // while building, so the list must be built again after a change of mode or mask.
  std::int32_t n = gxtForms()->Count();
  std::int16_t m = CalculationModes(CalculationMode());
  // Sizes are given as the highest index, hence n - 1, which is -1 when there are no forms.
  gxtTabInfo()->SetSize(to16(n - 1));
  gxtEachTabInfo()->SetSize(to16(n - 1), 25);
  std::int32_t records = 0;
  try {
    records = gxtRecords()->Count();
  } catch (const DatabaseError&) {
    records = 0;  // a databank without record definitions: forms without tabs
  }
  for (int f = 0; f < n; ++f) {
    auto d = gxtTabInfo()->Item(IndexKey(long{f}));
    d->sTabFormCaption = trimBlanks(gxtForms()->Item(f)->sGroupName);
    d->iNumTabs = 0;
    for (std::int32_t r = 0; r < records; ++r) {
      auto rec = gxtRecords()->Item(static_cast<std::int16_t>(r));
      // A record belongs to the form whose zero-based position it names. Calculation mode 0 fits
      // every mode; otherwise one shared bit is enough. With mask 4, a record of 6 is kept and one
      // of 3 is skipped.
      if (rec->iGroupNumber != f || !(rec->iCalcMode == 0 || (m & rec->iCalcMode) != 0)) continue;
      auto e = gxtEachTabInfo()->Item(f, d->iNumTabs);
      e->sTabCaption = trimBlanks(rec->sLabel);
      e->iHelpIndex = rec->iHelpIndex;
      e->iStartItem = rec->iItemIndex;
      // The end is inclusive: start 10 with 3 items gives 12. A record with no items ends one
      // below its start, which the visibility loop takes as empty.
      e->iEndItem = to16(rec->iItemIndex + rec->iItemCount - 1);
      // Skipped records make tab numbers differ from record numbers, so the tab keeps its record
      // for CheckTabVisibility to find.
      e->iRecordNumber = static_cast<std::int16_t>(r);
      // Until this line the count is also the index of the tab being filled, so it must go up
      // last.
      d->iNumTabs = add16(d->iNumTabs, 1);
    }
  }
}

namespace {
// Tab types whose items may be folded in CheckTabVisibility.
bool isGridTab(std::int16_t tabType) {
  return tabType == 2 || tabType == 3 || tabType == 5 || tabType == 7 || tabType == 8;
}
}  // namespace

// A tab is visible as soon as one of its items is; a tab without items is not. Unlike the tab
// list, this uses the mode and basic mode in force at the call.
bool DBDataSet::CheckTabVisibility(std::int16_t Index, std::int16_t iTab) {
  std::int16_t m = CalculationModes(CalculationMode());
  auto e = gxtEachTabInfo()->Item(Index, iTab);
  auto r = gxtRecords()->Item(e->iRecordNumber);
  std::int16_t s = e->iStartItem;
  // The test for a non-empty range comes before the first item is fetched, since an empty tab has
  // no first item to look at.
  bool folded =
      isGridTab(r->iTabType) && e->iEndItem >= s && gxtItems()->Item(s)->iItemSpecialEdit == 710;
  // The counter is a long, so the inclusive loop also ends when the last item is the highest
  // 16-bit number.
  for (long k = s; k <= e->iEndItem; ++k) {
    // In a folded grid the items after the third are judged by the first three in turn. With s =
    // 20, k = 27 looks at 20 + 7 % 3 = 21.
    long q = (folded && k - s >= 3) ? s + (k - s) % 3 : k;
    auto d = gxtItems()->Item(static_cast<std::int16_t>(q));
    // An item counts when its mode is not 0, its calculation mode is 0 or shares a bit with the
    // mask, and, in basic mode, it is marked 1 for basic use.
    if (d->iMode != 0 && (d->iCalculationMode == 0 || (m & d->iCalculationMode) != 0) &&
        (!BasicMode || d->iBasicMode == 1))
      return true;
  }
  return false;
}

// ---- compiled databanks ----

namespace {

// Whether the name is there at all: a file that is there but cannot be used
// (a FIFO, a folder, unreadable, damaged) is reported by the read, with its
// reason, not taken for missing.
bool namePresent(const std::string& path) {
  struct stat st {};
  // errno is read only after stat has failed. ENOTDIR means a folder in the path is not one, so
  // the file cannot exist. A link to nothing gives ENOENT and also counts as missing.
  return stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// A staging data set with the program, the modes and the basic mode of `from`.
void copySettings(const DBDataSet& from, DBDataSet& to) {
  // The name goes first because setting it recomputes NeedPPP, which the next line then replaces
  // with the source's value.
  to.ProgramName(from.ProgramName());
  to.NeedPPP(from.NeedPPP());
  to.CalculationMode(from.CalculationMode());
  for (std::int16_t i = 0; i <= 8; ++i)
    to.CalculationModes(i, from.CalculationModes(i));
  to.BasicMode = from.BasicMode;
}

// Turns only a DatabaseError into an empty table; any other exception passes on.
std::int32_t countOr0(NewRecordTypes& t) {
  try {
    return t.Count();
  } catch (const DatabaseError&) {
    return 0;
  }
}

template <class Table> std::int32_t oldCountOr0(Table& t) {
  try {
    return t.Count();
  } catch (const DatabaseError&) {
    return 0;
  }
}

[[noreturn]] void badPosition(const std::string& file, const std::string& table, long record,
                              const std::string& what) {
  raise(ErrorKind::File, file + ": " + table + ", record " + std::to_string(record) + ": " + what);
}

// Accepts the positions first to first + count - 1 in a table of the given size. With size 10, 7 +
// 3 passes and 8 + 3 is refused; a count of 0 may start at 10 itself. The message leaves out a
// count of 1.
void checkRange(const std::string& file, const char* table, long record, const char* field,
                long first, long count, long size, const char* target) {
  if (first < 0 || count < 0 || first + count > size)
    badPosition(file, table, record,
                std::string(field) + " " + std::to_string(first) +
                    (count != 1 ? " + " + std::to_string(count) : "") + " lies outside the " +
                    std::to_string(size) + " " + target);
}

}  // namespace

// Runs in two steps: with schema true once records, items and enumerations are read, and with
// false once the value tables and forms are there too.
void DBDataSet::checkCompiledTables(const std::string& file, bool schema) {
  const long records = countOr0(*gxtRecords()), items = gxtItems()->Count(),
             enums = gxtEnums()->Count();
  if (!schema) {
    // After the forms: every record is a tab of one of them.
    const long forms = gxtForms()->Count();
    for (long k = 0; k < records; ++k)
      checkRange(file, "record definitions", k, "iGroupNumber",
                 gxtRecords()->Item(static_cast<std::int16_t>(k))->iGroupNumber, 1, forms,
                 "tabbed forms");
    // The raw pointers outlast the temporary shared pointers because the data set itself keeps
    // owning the tables.
    struct Named {
      const char* name;
      ItemDataTypes* table;
    } tables[] = {{"start data", gxtStartData().get()}, {"options", gxtOptionData().get()},
                  {"geometry", gxtGeomData().get()},    {"process data", gxtProcessData().get()},
                  {"500 block", gxt500Data().get()},    {"600 block", gxt600Data().get()},
                  {"700 block", gxt700Data().get()},    {"800 block", gxt800Data().get()}};
    for (const Named& t : tables)
      for (long k = 0; k < t.table->Count();
           ++k)  // the 700 block's added steps copy checked templates
        checkRange(file, t.name, k, "iItemIndex",
                   t.table->Item(0, static_cast<std::int16_t>(k))->iItemIndex(), 1, items,
                   "item definitions");
    return;
  }
  for (long k = 0; k < records; ++k) {
    auto r = gxtRecords()->Item(static_cast<std::int16_t>(k));
    checkRange(file, "record definitions", k, "iItemIndex", r->iItemIndex, r->iItemCount, items,
               "item definitions");
  }
  for (long k = 0; k < items; ++k) {
    auto d = gxtItems()->Item(static_cast<std::int16_t>(k));
    // An item without enumeration values may still carry an index, which must lie from 0 up to the
    // table's size, that size included.
    if (d->iEnumCount != 0)
      checkRange(file, "item definitions", k, "iEnumIndex", d->iEnumIndex, d->iEnumCount, enums,
                 "enumeration values");
    else if (d->iEnumIndex < 0 || d->iEnumIndex > enums)
      checkRange(file, "item definitions", k, "iEnumIndex", d->iEnumIndex, 0, enums,
                 "enumeration values");
    // The link back from item to record is checked as well, so a databank with items but no
    // records fails at its first item.
    checkRange(file, "item definitions", k, "iRecordIndex", d->iRecordIndex, 1, records,
               "record definitions");
  }
}

// The largest compiled databank read: the program's databank and the
// physical-property databank are some hundreds of kilobytes; sixteen
// megabytes is the margin.
constexpr std::size_t kMaxCompiledDatabankBytes = 16u * 1024u * 1024u;

// The content of a compiled databank file, its checksum trailer checked
// and taken off: a damaged file fails here, before any table is read.
std::string compiledDatabankBytes(const std::string& path) {
  std::string error;
  auto bytes = platform::readWholeFile(path, kMaxCompiledDatabankBytes, &error);
  if (!bytes) raise(ErrorKind::File, error);
  // Tested before the checksum so that an empty file gets its own message.
  if (bytes->empty()) raise(ErrorKind::File, path + ": the file is damaged (it is empty)");
  const auto body = platform::unsealedBytes(*bytes);
  if (!body)
    raise(ErrorKind::File,
          path + ": the file is damaged (its checksum does not match its content)");
  // Returns a string of its own, since the buffer that was read ends with this function.
  return std::string(*body);
}

void DBDataSet::loadCompiledDatabank(std::string_view bytes, const std::string& fileName) {
  // The whole file is read and checked by a staging data set first, so a
  // file that fails leaves this data set's tables as they were.
  for (int pass = 0; pass < 2; ++pass) {
    // Declared inside the loop, so the staging data set is gone before the second pass writes to
    // this one.
    std::unique_ptr<DBDataSet> staging;
    DBDataSet* target = this;
    if (pass == 0) {
      staging = std::make_unique<DBDataSet>();
      copySettings(*this, *staging);
      target = staging.get();
    }
    // A new reader for each pass starts again at the beginning of the bytes. The tables below
    // share it, so their order must match the order in the file.
    DBReader f(bytes, fileName);
    target->gxtRecords()->GetFromDBFile(f);
    target->gxtItems()->GetFromDBFile(f);
    target->gxtEnums()->GetFromDBFile(f);
    // For this program four item definitions get another type and size. It happens in both passes,
    // so the checked schema is the one finally loaded, and before the value tables are read.
    if (target->ProgramName() == "GIRD")
      for (std::int32_t k = 0; k < target->gxtItems()->Count(); ++k) {
        auto d = target->gxtItems()->Item(static_cast<std::int16_t>(k));
        if (d->iInpRecNum == 101 && (d->iItemNumber == 3 || d->iItemNumber == 4))
          d->iDataType = 5, d->iInpSize = 10;
        if (d->iInpRecNum == 103 && (d->iItemNumber == 3 || d->iItemNumber == 4))
          d->iDataType = 6, d->iInpSize = 10;
      }
    // The value tables are read only after the schema's positions have held. The second pass reads
    // the same bytes and needs no repeat.
    if (pass == 0) target->checkCompiledTables(fileName, true);
    target->gxtStartData()->GetFromDBFile(f);
    target->gxtOptionData()->GetFromDBFile(f);
    target->gxtGeomData()->GetFromDBFile(f);
    target->gxtProcessData()->GetFromDBFile(f);
    target->gxt500Data()->GetFromDBFile(f);
    target->gxt600Data()->GetFromDBFile(f);
    target->gxt700Data()->GetFromDBFile(f);
    target->gxt800Data()->GetFromDBFile(f);
    target->gxtGeomData()->SetGridWidth(70);
    target->gxtProcessData()->SetGridWidth(14);
    target->gxt600Data()->SetGridWidth(70);
    target->gxt700Data()->SetGridWidth(19);
    target->gxt800Data()->SetGridWidth(49);
    // The forms follow the value tables in the file, and the second check needs them to judge each
    // record's group number.
    target->gxtForms()->GetFromDBFile(f);
    if (pass == 0) target->checkCompiledTables(fileName, false);
    // Also run on the staging data set, so a failure while building tabs shows up before this one
    // is changed.
    target->sb_BuildFormTabInfo();
  }
}

// False means only that the name is absent; a file that is present but unusable raises instead.
// The temporary bytes live until the load returns, which the view passed in relies on.
bool DBDataSet::sb_ReadCompiledDatabank(const std::string& sFName) {
  if (!namePresent(sFName)) return false;
  loadCompiledDatabank(compiledDatabankBytes(sFName), sFName);
  return true;
}

namespace {

// Holds pointers to the table getters, so one loop can load six groups into either the staging or
// the live data set. The declared types pick the getter from each pair of overloads.
struct PPPGroup {
  const char* name;
  std::shared_ptr<RecordTypes> (DBDataSet::*records)();
  std::shared_ptr<ItemTypes> (DBDataSet::*items)();
  std::shared_ptr<EnumTypes> (DBDataSet::*enums)();
  bool points;
};

// The loop follows this order and so must the file. The names appear in error messages.
const PPPGroup kGroups[6] = {
    {"stream properties", &DBDataSet::gxtPropertyRecords, &DBDataSet::gxtPropertyItems,
     &DBDataSet::gxtPropertyEnums, false},
    {"components", &DBDataSet::gxtCompRecords, &DBDataSet::gxtCompItems, &DBDataSet::gxtCompEnums,
     false},
    {"component spreadsheet", &DBDataSet::gxtCompSprdShtRecords, &DBDataSet::gxtCompSprdShtItems,
     &DBDataSet::gxtCompSprdShtEnums, true},
    {"mixture spreadsheet", &DBDataSet::gxtMixtureSprdShtRecords,
     &DBDataSet::gxtMixtureSprdShtItems, &DBDataSet::gxtMixtureSprdShtEnums, true},
    {"phase components", &DBDataSet::gxtPhaseComponentRecords, &DBDataSet::gxtPhaseComponentItems,
     &DBDataSet::gxtPhaseComponentEnums, false},
    {"phase compositions", &DBDataSet::gxtPhaseCompositionRecords,
     &DBDataSet::gxtPhaseCompositionItems, &DBDataSet::gxtPhaseCompositionEnums, true},
};

// Restores IgnoreEvents whatever the default fill does.
struct IgnoreEventsScope {
  DBDataSet& ds;
  explicit IgnoreEventsScope(DBDataSet& d) : ds(d) { ds.IgnoreEvents(true); }
  // Runs on an exception too and sets the flag to false, whatever it was before the scope.
  ~IgnoreEventsScope() { ds.IgnoreEvents(false); }
};

}  // namespace

void DBDataSet::loadPPPDatabank(std::string_view bytes, const std::string& fileName) {
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<DBDataSet> staging;
    DBDataSet* target = this;
    if (pass == 0) {
      staging = std::make_unique<DBDataSet>();
      copySettings(*this, *staging);
      target = staging.get();
    }
    DBReader f(bytes, fileName);
    for (const PPPGroup& g : kGroups) {
      std::string name = std::string(g.name);
      std::string recordTable = name + " records", itemTable = name + " items",
                  enumTable = name + " enumerations";
      f.beginTable(recordTable.c_str());
      auto records = (target->*g.records)();
      records->GetFromDBFile(f);
      f.beginTable(itemTable.c_str());
      auto items = (target->*g.items)();
      // Must be set before the items are read from the file.
      if (g.points) items->PropertyPoints(true);
      items->GetFromDBFile(f);
      f.beginTable(enumTable.c_str());
      auto enums = (target->*g.enums)();
      enums->GetFromDBFile(f);
      // Each group is checked as soon as its three tables are in, so an error names the first
      // group at fault.
      if (pass == 0) {
        long nItems = oldCountOr0(*items), nEnums = oldCountOr0(*enums);
        for (long k = 0; k < oldCountOr0(*records); ++k) {
          auto r = records->Item(static_cast<std::int16_t>(k));
          checkRange(fileName, recordTable.c_str(), k, "iItemIndex", r->iItemIndex, r->iItemCount,
                     nItems, "item definitions");
        }
        for (long k = 0; k < nItems; ++k) {
          auto d = items->Item(static_cast<std::int16_t>(k));
          // Applied even when the count is 0, so the index must then still lie from 0 to the
          // table's size.
          checkRange(fileName, itemTable.c_str(), k, "iEnumIndex", d->iEnumIndex, d->iEnumCount,
                     nEnums, "enumeration values");
        }
      }
    }
    auto count = [](ItemTypes& t) { return static_cast<std::int16_t>(oldCountOr0(t)); };
    // Value arrays are sized from the item counts, as 12 property items give 120. Computing this
    // before the staging pass leaves the loop means a failure here comes before this data set is
    // changed. Phase components have no entry, as their array gets a fixed size below.
    std::int16_t sizes[5] = {mul16(count(*target->gxtPropertyItems()), 10),
                             mul16(count(*target->gxtCompItems()), 20),
                             mul16(count(*target->gxtCompSprdShtItems()), 20),
                             mul16(count(*target->gxtMixtureSprdShtItems()), 10),
                             mul16(count(*target->gxtPhaseCompositionItems()), 10)};
    // The staging data set is only for checking, so its value arrays are never sized.
    if (pass == 0) continue;
    gxtPropertyData()->ReDimension(15, sizes[0]);
    gxtCompData()->ReDimension(15, sizes[1]);
    gfCompSprdShtData()->ReDimension(15, sizes[2]);
    gfMixtureSprdShtData()->ReDimension(15, sizes[3]);
    gfPhaseComponentData()->ReDimension(15, 200);
    gfPhaseCompositionData()->ReDimension(15, sizes[4]);
  }
  // Starts after both passes and lasts to the end of the function, covering the hook and the
  // default fill.
  IgnoreEventsScope scope(*this);
  if (onDefaultFill) onDefaultFill(*this);
  // The defaults are filled last because the value arrays have just been given new dimensions.
  // Loading this databank therefore also resets the case to its defaults.
  readerWriterSeams().sb_InitDefaultData(*this);
}

// Keeps the same contract as sb_ReadCompiledDatabank: false for an absent name, an error for a
// file that cannot be used.
bool DBDataSet::sb_ReadPPPCompiledDataBank(const std::string& sFName) {
  if (!namePresent(sFName)) return false;
  loadPPPDatabank(compiledDatabankBytes(sFName), sFName);
  return true;
}

}  // namespace keld::datamodel
