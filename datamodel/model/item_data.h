#pragma once
// One input value of a case: identity, integer, real and text forms, where
// the value came from, and its Modified event.

#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/model/databank_reader.h"
#include "datamodel/model/events.h"

namespace keld::datamodel {

class DBDataSet;

enum eItemDataSource : std::int16_t {
  idsDefault = 0,
  idsUser = 1,
  idsTANDIN = 2,
  idsTANLO = 3,
  idsSettingPlan = 4,
  idsOther = 5,
  idsUserClone = 6,
};

class ItemDataType {
 public:
  ItemDataType();

  bool bEventIfModified = false;

  void objDataSet(DBDataSet* dataSet) { dataSet_ = dataSet; }

  const std::string& LastDisplay() const { return lastDisplay_; }
  void LastDisplay(const std::string& v) { lastDisplay_ = v; }
  std::int16_t LastUnits() const { return lastUnits_; }
  void LastUnits(std::int16_t v) { lastUnits_ = v; }
  eItemDataSource Source() const { return source_; }
  void Source(eItemDataSource v) { source_ = v; }

  std::int16_t iIntVal() const { return iIntVal_; }
  void iIntVal(std::int16_t v);
  void SetTANDINIntVal(std::int16_t iVal, eItemDataSource idsSrc, bool bForceUpdate);
  float fFloatVal() const { return fFloatVal_; }
  void fFloatVal(float v);
  void ClearValue(eItemDataSource idsSrc);
  bool IsValidUserFloat(bool bAcceptClones) const;
  void SetTANDINFloatVal(float fVal, eItemDataSource idsSrc, bool bForceUpdate);
  std::string sFileStrVal(bool bCheckForDefaults) const;
  const std::string& sStrVal() const { return sStrVal_; }
  void sStrVal(const std::string& v);

  std::int16_t iInpRecNum() const { return iInpRecNum_; }
  void iInpRecNum(std::int16_t v) { iInpRecNum_ = v; }
  std::int16_t iItemNumber() const { return iItemNumber_; }
  void iItemNumber(std::int16_t v) { iItemNumber_ = v; }
  std::int16_t iItemIndex() const { return iItemIndex_; }
  void iItemIndex(std::int16_t v) { iItemIndex_ = v; }

  void GetItem(DBReader& iFile);
  void CopyItem(const ItemDataType& objOrig);
  void SetIdentity(DBDataSet& objDB, std::int16_t iRecNum, std::int16_t iItemNum);
  std::string DisplayText() const;
  void RaiseModifiedEvent() { Modified.raise(*this); }
  bool RecordIs(std::int16_t iRecNum, std::int16_t iItemNum) const {
    return iInpRecNum_ == iRecNum && iItemNumber_ == iItemNum;
  }
  bool UserEnteredData() const { return userEnteredData_; }
  void UserEnteredData(bool v) { userEnteredData_ = v; }
  void SetTANDINEnumVal(std::int16_t iVal, DBDataSet& objDB, eItemDataSource idsSrc,
                        bool bForceUpdate);

  // Modified(objSrcItem): objSrcItem is the value itself.
  Event<ItemDataType> Modified;

  static constexpr std::size_t kRecordSize = 72;
  static constexpr std::size_t kTextWidth = 60;

 private:
  bool passesOtherProgramGate(eItemDataSource idsSrc, bool bForceUpdate) const;
  static bool realChanged(float oldValue, float newValue);
  void storedModified() {
    if (bEventIfModified) Modified.raise(*this);
  }

  DBDataSet* dataSet_ = nullptr;
  std::string lastDisplay_;
  std::int16_t lastUnits_ = 0;
  eItemDataSource source_ = idsDefault;
  bool userEnteredData_ = false;
  std::int16_t iInpRecNum_ = -1, iItemNumber_ = -1, iItemIndex_ = 0, iIntVal_ = 0;
  float fFloatVal_ = 0;
  std::string sStrVal_;
};

using ItemDataTypePtr = std::shared_ptr<ItemDataType>;

}  // namespace keld::datamodel
