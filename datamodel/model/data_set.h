#pragma once
// DBDataSet: one case of input. It holds the schema read from the compiled
// databanks, the input values in their record tables, the case-wide figures
// and flags the reader, the writer, the checks and the host share, and raises
// the seven events of the data set synchronously, arguments by reference.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "datamodel/model/events.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/tab_forms.h"
#include "datamodel/model/units_conversion.h"
#include "datamodel/model/watched.h"
#include "platform/dispatch.h"

namespace keld::datamodel {

// The stream of the structured-storage wrapper control: a late-bound line
// source and sink (members 4 and 7, storage_line_stream.h) the reader and the
// writer use when the case lives in a compound file.
using QRIStream = platform::Dispatch;

// The case's thermo stream collection (thermo_streams.h).
class ThermoStreams;
// The reader's, the writer's and the checks' state (reader_context.h).
struct ReaderContext;

// One entry of the host's errors collection: kind (1, 5 error; 2, 4, 6
// warning; 3 required), record, item and one-based index (0: no index).
struct NORVErrorEntry {
  std::int32_t kind = 0, record = 0, item = 0, index = 0;
};

// The host's errors collection; the item-status queries read its entries in
// order. The library's own implementation is NORVErrorList (item_status.h).
class NORVErrorsCollection {
 public:
  virtual ~NORVErrorsCollection() = default;
  virtual std::int32_t Count() const = 0;
  virtual NORVErrorEntry Entry(std::int32_t position) const = 0;
};

// The XML parser's element and document, passed through to the host.
using XmlElement = void*;
using XmlDocument = void*;

class DBDataSet {
 public:
  DBDataSet();
  ~DBDataSet();
  DBDataSet(const DBDataSet&) = delete;
  DBDataSet& operator=(const DBDataSet&) = delete;

  // ---- tables (a missing table is created empty when used) ----
#define KELD_TABLE(Type, name)                                                                     \
  std::shared_ptr<Type> name() {                                                                   \
    if (!name##_) name##_ = std::make_shared<Type>();                                              \
    return name##_;                                                                                \
  }                                                                                                \
  void name(std::shared_ptr<Type> table) { name##_ = std::move(table); }
#define KELD_ITEM_TABLE(Type, name)                                                                \
  std::shared_ptr<Type> name() {                                                                   \
    if (!name##_) {                                                                                \
      name##_ = std::make_shared<Type>();                                                          \
      name##_->objDataSet(this);                                                                   \
    }                                                                                              \
    return name##_;                                                                                \
  }                                                                                                \
  void name(std::shared_ptr<Type> table) {                                                         \
    /* A table a host gives without its data set reads this one's. */                              \
    if (table && !table->dataSet()) table->objDataSet(this);                                       \
    name##_ = std::move(table);                                                                    \
  }
  KELD_ITEM_TABLE(ItemStdDataTypes, gxtStartData)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxtOptionData)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxtGeomData)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxtProcessData)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxt500Data)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxt600Data)
  KELD_ITEM_TABLE(Item700DataTypes, gxt700Data)
  KELD_ITEM_TABLE(Item800DataTypes, gxt800Data)
  KELD_ITEM_TABLE(ItemStdDataTypes, gxt900Data)
  KELD_TABLE(NewRecordTypes, gxtRecords)
  KELD_TABLE(NewItemTypes, gxtItems)
  KELD_TABLE(NewEnumTypes, gxtEnums)
  KELD_TABLE(TabbedForms, gxtForms)
  KELD_TABLE(FormTabInfos, gxtTabInfo)
  KELD_TABLE(EachTabInfos, gxtEachTabInfo)
  KELD_TABLE(RecordTypes, gxtPropertyRecords)
  KELD_TABLE(ItemTypes, gxtPropertyItems)
  KELD_TABLE(EnumTypes, gxtPropertyEnums)
  KELD_TABLE(DataTypes, gxtPropertyData)
  KELD_TABLE(RecordTypes, gxtCompRecords)
  KELD_TABLE(ItemTypes, gxtCompItems)
  KELD_TABLE(EnumTypes, gxtCompEnums)
  KELD_TABLE(DataTypes, gxtCompData)
  KELD_TABLE(RecordTypes, gxtCompSprdShtRecords)
  KELD_TABLE(ItemTypes, gxtCompSprdShtItems)
  KELD_TABLE(EnumTypes, gxtCompSprdShtEnums)
  KELD_TABLE(SingleTypes, gfCompSprdShtData)
  KELD_TABLE(RecordTypes, gxtMixtureSprdShtRecords)
  KELD_TABLE(ItemTypes, gxtMixtureSprdShtItems)
  KELD_TABLE(EnumTypes, gxtMixtureSprdShtEnums)
  KELD_TABLE(SingleTypes, gfMixtureSprdShtData)
  KELD_TABLE(RecordTypes, gxtPhaseComponentRecords)
  KELD_TABLE(ItemTypes, gxtPhaseComponentItems)
  KELD_TABLE(EnumTypes, gxtPhaseComponentEnums)
  KELD_TABLE(SingleTypes, gfPhaseComponentData)
  KELD_TABLE(RecordTypes, gxtPhaseCompositionRecords)
  KELD_TABLE(ItemTypes, gxtPhaseCompositionItems)
  KELD_TABLE(EnumTypes, gxtPhaseCompositionEnums)
  KELD_TABLE(SingleTypes, gfPhaseCompositionData)
#undef KELD_TABLE
#undef KELD_ITEM_TABLE
  bool hasItemDefinitions() const { return gxtItems_ && gxtItems_->Count() > 0; }

  // ---- properties that store a value ----
  const std::string& ProgramName() const { return programName_; }
  void ProgramName(const std::string& value);
  std::int16_t ProgramMajorVersionNumber = 0, ProgramMinorVersionNumber = 0;
  bool NeedPPP() const { return needPPP_; }
  void NeedPPP(bool value) { needPPP_ = value; }
  std::int16_t CalculationMode() const { return calculationMode_; }
  void CalculationMode(std::int16_t value) { calculationMode_ = value; }
  std::int16_t CalculationModes(std::int16_t index) const;
  void CalculationModes(std::int16_t index, std::int16_t mask);
  std::string CalculationModesDisplayedVal(std::int16_t index) const;
  void CalculationModesDisplayedVal(std::int16_t index, const std::string& text);
  bool BasicMode = false;
  std::int16_t NumberOfStreams() const { return numberOfStreams_; }
  void NumberOfStreams(std::int16_t value);
  std::int16_t NumberOfComponents(std::int16_t iStream) const;
  void NumberOfComponents(std::int16_t iStream, std::int16_t value);
  std::int16_t NumberOfPressureLevels(std::int16_t iStream) const;
  void NumberOfPressureLevels(std::int16_t iStream, std::int16_t value);
  std::int16_t NumberOf402Cards(std::int16_t iComp) const;
  void NumberOf402Cards(std::int16_t iComp, std::int16_t value);
  std::int16_t NumberOfDefinedComponents = 0;
  std::int16_t NumberOfFins = 0;
  std::int16_t NumberOfKELDFinTypes = 0;
  std::int16_t NumberOfLowFinCodes = 0;
  std::int16_t KELDTubeShape = 0;
  bool KELDSymmetricalBundle = false;
  bool KELDBundleRepeatFeature = false;
  std::int16_t KELDNumberOf108Lines = 0;
  std::int16_t KELDXSideOption = 0, KELDXSideMethod = 0;
  bool KELDOutputDistributionData = false;
  std::int16_t KELDNumberOf603Records = 0, KELDNumberOf604Records = 0;
  // Per fin (0 to 20): -1 after the read of a 702 line, +1 for each 710
  // line read; a put of a 710 value turns -1 into 1. The writer leaves out
  // the 710 lines of a fin at -1. Each data set keeps its own.
  std::array<std::int16_t, 21> Record710State{};
  std::int16_t KELDSimulationOption = 0;
  std::int16_t NumberOfConvectionSections = 0;
  std::int16_t NumberOfFuels() const { return numberOfFuels_; }
  void NumberOfFuels(std::int16_t n);
  std::int16_t NumberOfOxidants() const { return numberOfOxidants_; }
  void NumberOfOxidants(std::int16_t n);
  std::int16_t TOLMFittingType(std::int16_t iFitting) const;
  void TOLMFittingType(std::int16_t iFitting, std::int16_t value);
  bool OutputOptionData = false, OutputXSide = false;
  bool StructuredStorage = false;
  bool ReadQRI = false;
  bool ErrorReadingStart = false;
  bool ErrorReadingInputFile = false;
  bool FatalErrorFound = false;
  // Why the last read refused its input (the reader's message: the file,
  // the fault and the line), or empty when it read the case or none was
  // read since the defaults were loaded. The writer does not write a data
  // set whose read was refused: it holds no case, or a part of one.
  std::string ReadRefusal;
  bool CreateExecutionFile = false;
  std::int16_t SuppressWarningMessages = 0;
  std::int16_t SuppressWarningsCurrent = 0;
  // The case's streams as the XML form holds them, or nothing: shared, so
  // the data set may hold the thermodynamics control's own collection, and
  // keeps it after the control is gone.
  std::shared_ptr<ThermoStreams> StreamData;
  std::int32_t ThermoUnitsSet = 0;
  std::string ThermoDefsFileName, ThermoCases;
  bool ThermoInitialized = false;
  bool ResultsAvailable = false;
  bool OldResults = true;
  bool StartingCase = false;
  std::string CUDBName, sUDBName;
  std::shared_ptr<NORVErrorsCollection> NORVErrors() const { return errors_; }
  void NORVErrors(std::shared_ptr<NORVErrorsCollection> errors) { errors_ = std::move(errors); }
  bool IgnoreEvents() const { return ignoreEvents_; }

  // ---- item status and checks (datamodel/writer/item_status.cpp) ----
  std::int32_t SetInputValueRequired(std::int16_t iRecordNumber, std::int16_t iItem,
                                     std::int16_t iIndexNumber, std::int16_t iStepIndex);
  std::int32_t SetInputValueInError(std::int16_t iRecordNumber, std::int16_t iItem,
                                    std::int16_t iIndexNumber, std::int16_t iStepIndex);
  std::int32_t SetInputValueInWarning(std::int16_t iRecordNumber, std::int16_t iItem,
                                      std::int16_t iIndexNumber, std::int16_t iStepIndex);
  std::int32_t SetItemsToNotRequired();
  bool IsRequiredItem(std::int16_t iInpRecNum, std::int16_t iItemNumber, std::int16_t iIndexNumber);
  bool IsErrorItem(std::int16_t iInpRecNum, std::int16_t iItemNumber, std::int16_t iIndexNumber);
  bool IsWarningItem(std::int16_t iInpRecNum, std::int16_t iItemNumber, std::int16_t iIndexNumber);
  std::int16_t ItemErrorCheck(ItemDataType& xtInputValue, RecordType& xtRecord, EnumTypes& xtEnums,
                              ItemTypes& xtItems, std::int16_t iItemOffset,
                              std::int16_t iStreamIndex, std::int16_t iCompNumber,
                              std::int16_t iPressureIndex);
  std::int16_t NewItemErrorCheck(ItemDataType& xtInputValue, const std::string& sRecordLabel,
                                 NewEnumTypes& xtEnums, NewItemTypes& xtItems,
                                 std::int16_t iItemIndex, std::int16_t iStreamIndex,
                                 std::int16_t iCompNumber);
  bool CheckInputFile();
  bool fn_CheckforConsistentStreamsCompOK();

  // ---- file operations ----
  std::int32_t fn_ReadInputFile(const std::string& sFileName, QRIStream* qriStream);
  std::int32_t sb_WriteInputData(const std::string& sFileName);
  std::int32_t fn_WriteInputData(const std::string& sFileName, QRIStream* qriStream);
  std::int32_t UpdateResultsAvailableFlags(const std::string& sFileName);
  void sb_LoadDefaultData();
  void ReadMaterialDataBank();

  // ---- for the library's own modules ----
  char DecimalSeparator() const { return decimalSeparator_; }
  char ThousandsSeparator() const { return thousandsSeparator_; }
  const std::string& IniFileName() const { return iniFileName_; }
  std::int32_t RaiseProgramSpecificXMLEvent(std::int16_t mode, XmlElement element,
                                            XmlDocument document);
  std::int32_t RaiseFindSpecialEnumerationIndex(std::int16_t& iItemIndex, std::string& sStrVal,
                                                std::int16_t& iIntVal);
  void IgnoreEvents(bool value) { ignoreEvents_ = value; }
  // The state the reader, the writer and the checks keep for this data set
  // (reader_context.h): each data set has its own.
  ReaderContext& readerContext() { return *readerContext_; }
  // The last OK/Cancel answer of a box the library showed for this data set
  // (1 OK, 2 Cancel; 0 before any, 1 when a read starts).
  std::int16_t LastMessageAnswer() const;

  // ---- events, in the order of the event interface ----
  Event<XmlElement> ProgramSpecificXMLDataFound;
  Event<XmlDocument> PrepareProgramSpecificXMLData;
  Event<std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t>
      RequiredStatusChanged;
  Event<std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, bool>
      ErrorStatusChanged;
  Event<std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, bool>
      WarningStatusChanged;
  Event<std::int16_t> NumberOfStreamsChanged;
  Event<std::int16_t, std::string, std::int16_t> FindSpecialEnumerationIndex;

  // ---- compiled databanks ----
  bool sb_ReadCompiledDatabank(const std::string& sFName);
  bool sb_ReadPPPCompiledDataBank(const std::string& sFName);
  // The same from bytes already read (the file name names them in errors).
  void loadCompiledDatabank(std::string_view bytes, const std::string& fileName);
  void loadPPPDatabank(std::string_view bytes, const std::string& fileName);
  // Called with IgnoreEvents in force during the default fill of the
  // physical-property load (a test seam).
  std::function<void(DBDataSet&)> onDefaultFill;

  // ---- tabbed forms ----
  void InitFormArrays() { sb_BuildFormTabInfo(); }
  void sb_BuildFormTabInfo();
  bool CheckTabVisibility(std::int16_t Index, std::int16_t iTab);

  // ---- value get and put ----
  void sb_getInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                        std::int16_t iStepIndex, ItemDataType& xtInputValue,
                        std::int16_t& iInputType);
  std::int16_t fn_iFindCombinedRecord(RecordTypes& xtRecords, ItemTypes& xtItems,
                                      std::int16_t iRecCount, std::int16_t iTarget);
  std::int16_t FindRecord(RecordTypes& xtRecords, std::int16_t iRecCount, std::int16_t iTarget);
  std::int16_t fn_iLoadRecord(ItemDataTypes& xtDataSrc, std::int16_t iNData,
                              std::int16_t iRecordNumber, std::int16_t iItem,
                              std::int16_t iIndexNumber, std::int16_t iStepIndex,
                              ItemDataType& xtInputValue, std::int16_t& iInputType);
  void sb_PutInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                        std::int16_t iStepIndex, ItemDataType& xtInputValue,
                        std::int16_t& iInputType, eItemDataSource idsSource, bool IssueMessages,
                        bool PerformUnitsConversion, bool MapEnumerations);
  std::int32_t SetSource(std::int16_t iItemIndex, std::int16_t iIndexNumber,
                         std::int16_t iStepIndex, eItemDataSource idsSource);

  // ---- lookup and display ----
  std::int16_t GetEnumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                                   const std::string& sEnumValue);
  std::int32_t HelpIndex() const { return lastHelpIndex_; }
  std::int16_t InputSize() const { return lastInputSize_; }
  std::int16_t PositionInTable() const { return lastPositionInTable_; }
  std::int16_t ItemIndex() const { return lastItemIndex_; }
  const std::string& EnumDisplayValue() const { return lastEnumDisplayValue_; }
  std::int16_t FindInputItem(const std::string& sFormCaption, std::int16_t iTab,
                             std::int16_t RecordNumber, std::int16_t ItemNumber);
  double CIntlSafeDbl(const std::string& Expression) const;
  float CIntlSafeSng(const std::string& text) const;
  void sb_LocaliseDecimalPoint(std::string& text) const;
  std::string GetUnitsText(std::int16_t iInputUnits, std::int16_t iPositionInTable);

  // ---- units ----
  void ConvertUnits(std::int16_t iConvertMode, std::int16_t iUnitsIn, std::int16_t iPositionInTable,
                    float fValuein, float& fValueOut, std::string& sUnitTextOut,
                    std::string& sUnitNameOut);
  // Changes the unit set of a case (1 SI, 2 British, 3 metric). KELD: every
  // record block the engine converts (options, geometry, each stream of the
  // process block, the distribution block) is converted from the unit set
  // it is held in, and the units item of its key line (001, 101, 201 and
  // 601 item 2, at every index) names the new set. With property data, each
  // stream data set and component in SI, British or metric units is
  // converted as the property package converts it and its 301 or 401 line
  // names the new set. The performance curves (701), which the engine takes
  // as given in any set, keep their values and letter. Of the other
  // programs, the 500 block of QORT (501), the heater block of FURN (801)
  // and the fin blocks (701, each fin) change from their own sets too, each
  // named on its key line. All or nothing: an
  // invalid set, a case it cannot change (fn_sUnitSetChangeRefusal) or an
  // address outside its table is refused before anything changes, and a
  // failure part-way puts back every value, unit-set entry and flag it had
  // changed before the error is raised again.
  void ChangeUnitSet(std::int16_t newUnits);
  // Called by ChangeUnitSet after each block it has converted and named,
  // with the block (record number / 100; 3 each stream data set, 4 each
  // component); a test seam.
  std::function<void(DBDataSet&, std::int16_t block)> onUnitSetBlockChanged;
  std::int32_t ConvertDataBlocks(std::int16_t iRecordNumber, std::int16_t iOldUnits,
                                 std::int16_t iNewUnits);
  void ConvertBlockUserUnits(std::int16_t iItemCount, ItemTypes& xtItems, std::int16_t iStream,
                             std::int16_t iCompIndex, std::int16_t iOldUnits,
                             std::int16_t iNewUnits);
  void ConvertPropertyBlockUserUnits(std::int16_t iItemCount, ItemTypes& xtItems,
                                     std::int16_t iStream, std::int16_t iCompIndex,
                                     std::int16_t iOldUnits, std::int16_t iNewUnits);
  std::int16_t UnitsCurrentBlocks(std::int16_t i, std::int16_t j) const;
  void UnitsCurrentBlocks(std::int16_t i, std::int16_t j, std::int16_t code);
  std::int16_t UBound_UnitsCurrentBlocks() const { return 70; }
  NORVUnitsConversion& UnitsConversion() { return *units_; }
  bool UseStandardUnitsCharacters() const { return units_->StandardCharacters(); }
  void UseStandardUnitsCharacters(bool value) { units_->StandardCharacters(value); }
  // The value table that holds record r (the get and put's choice); null for
  // a record of the property block or of no table.
  ItemDataTypes* TableOfRecord(std::int16_t r) {
    int group = 0;
    return r < 0 ? nullptr : tableOf(r, group);
  }

 private:
  ItemDataTypes* tableOf(std::int16_t recordNumber, int& group);
  void convertOldStyleBlock(DataTypes& data, std::int16_t iItemCount, ItemTypes& xtItems,
                            std::int16_t iStream, std::int16_t iCompIndex, std::int16_t iOldUnits,
                            std::int16_t iNewUnits);
  void changePropertyUnitSets(std::int16_t newUnits);
  void convertUnitSet(std::int16_t newUnits);
  void convertSpreadsheet(RecordTypes& records, ItemTypes& items, SingleTypes& values,
                          std::int16_t stream, std::int16_t block, std::int16_t oldUnits,
                          std::int16_t newUnits, bool mixture);
  void checkCompiledTables(const std::string& fileName, bool schema);

  std::shared_ptr<ItemStdDataTypes> gxtStartData_, gxtOptionData_, gxtGeomData_, gxtProcessData_,
      gxt500Data_, gxt600Data_, gxt900Data_;
  std::shared_ptr<Item700DataTypes> gxt700Data_;
  std::shared_ptr<Item800DataTypes> gxt800Data_;
  std::shared_ptr<NewRecordTypes> gxtRecords_;
  std::shared_ptr<NewItemTypes> gxtItems_;
  std::shared_ptr<NewEnumTypes> gxtEnums_;
  std::shared_ptr<TabbedForms> gxtForms_;
  std::shared_ptr<FormTabInfos> gxtTabInfo_;
  std::shared_ptr<EachTabInfos> gxtEachTabInfo_;
  std::shared_ptr<RecordTypes> gxtPropertyRecords_, gxtCompRecords_, gxtCompSprdShtRecords_,
      gxtMixtureSprdShtRecords_, gxtPhaseComponentRecords_, gxtPhaseCompositionRecords_;
  std::shared_ptr<ItemTypes> gxtPropertyItems_, gxtCompItems_, gxtCompSprdShtItems_,
      gxtMixtureSprdShtItems_, gxtPhaseComponentItems_, gxtPhaseCompositionItems_;
  std::shared_ptr<EnumTypes> gxtPropertyEnums_, gxtCompEnums_, gxtCompSprdShtEnums_,
      gxtMixtureSprdShtEnums_, gxtPhaseComponentEnums_, gxtPhaseCompositionEnums_;
  std::shared_ptr<DataTypes> gxtPropertyData_, gxtCompData_;
  std::shared_ptr<SingleTypes> gfCompSprdShtData_, gfMixtureSprdShtData_, gfPhaseComponentData_,
      gfPhaseCompositionData_;

  std::string programName_;
  bool needPPP_ = false;
  std::int16_t calculationMode_ = 0;
  std::array<std::int16_t, 9> calculationModes_{};
  std::array<std::string, 9> calculationModesDisplayedVal_{};
  std::int16_t numberOfStreams_ = 0;
  std::array<std::int16_t, 16> numberOfComponents_{}, numberOfPressureLevels_{};
  std::array<std::int16_t, 21> numberOf402Cards_{};
  std::int16_t numberOfFuels_ = 0, numberOfOxidants_ = 0;
  std::array<std::int16_t, 101> tolmFittingType_{};
  bool ignoreEvents_ = false;
  std::shared_ptr<NORVErrorsCollection> errors_;
  char decimalSeparator_ = '.', thousandsSeparator_ = ',';
  std::string windowsFolder_, iniFileName_;
  std::array<std::array<std::int16_t, 9>, 71> unitsCurrentBlocks_{};
  std::unique_ptr<NORVUnitsConversion> units_;
  std::int32_t lastHelpIndex_ = 0;
  std::int16_t lastInputSize_ = 0, lastPositionInTable_ = 0, lastItemIndex_ = 0;
  std::string lastEnumDisplayValue_;
  std::shared_ptr<ReaderContext> readerContext_;
};

// The content of a compiled databank file (KELD or physical-property) with
// its checksum trailer checked and taken off; a file that cannot be read or
// whose content was damaged raises a File error naming it.
std::string compiledDatabankBytes(const std::string& path);

// Writes the value of `source` into the stored `target` by the data type of
// target's definition.
void sb_TransferItemValue(ItemDataType& target, ItemDataType& source, DBDataSet& dataSet,
                          bool MapEnumerations, bool PerformUnitsConversion, std::int16_t unitSet);

// ---- unit conversion routines of the library ----
std::int32_t fn_iUnitsSetCode(std::int16_t index);
void sb_DoUnitsConversion(std::int16_t iConvertMode, std::int16_t iUnitsIn,
                          std::int16_t iPositionInTable, float fValuein, float& fValueOut,
                          std::string& sUnitTextOut, std::string& sUnitNameOut, DBDataSet& dataSet);
// The quantity (position in the conversion table) by which a unit-set change
// converts a real of the table's row: the item's own, except where the
// engine converts an item by another item's value (KELD: the 242 parameters
// by the fouling option 240.1, the fin performance points of 254, 255, 259
// and 260 by their fin's format code); 0 for a value left as it is.
std::int16_t fn_iConversionQuantity(const NewItemType& definition, ItemDataTypes& table,
                                    std::int16_t row, DBDataSet& dataSet);
// The internal value of one display unit of the quantity in unit set 1 to 3
// as the KELD record blocks are converted: the engine's factor of the unit
// kind (a degree for temperatures); 0 outside.
float fn_fBlockUnitFactor(std::int16_t quantity, std::int16_t unitSet, DBDataSet& dataSet);
// Converts every real of the table's row from one unit set to another (the
// KELD record blocks by the engine's factors, as the engine converts them).
void sb_ConvertItemTableUnits(std::int16_t lastItemIndex, NewItemTypes& items, ItemDataTypes& table,
                              std::int16_t row, std::int16_t oldUnits, std::int16_t newUnits,
                              DBDataSet& dataSet);
void sb_ConvertDefaultValuesUnits(std::int16_t lastItemIndex, NewItemTypes& items,
                                  ItemDataTypes& table, std::int16_t row, std::int16_t units,
                                  DBDataSet& dataSet);

// The part of a text before its first NUL character.
std::string fn_sCutAtNull(const std::string& text);

}  // namespace keld::datamodel
