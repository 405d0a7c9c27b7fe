#pragma once
// One input value of a case: identity, integer, real and text forms, where
// the value came from, and its Modified event.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
  // The text without the blanks around it (as trimmedBlanks gives it), kept
  // with each store so that no test or comparison scans the padding again.
  std::string_view sStrValTrimmed() const {
    return std::string_view(sStrVal_).substr(trimFrom_, trimLength_);
  }

  std::int16_t iInpRecNum() const { return id_.record; }
  void iInpRecNum(std::int16_t v) { id_.set(v, id_.item, id_.index); }
  std::int16_t iItemNumber() const { return id_.item; }
  void iItemNumber(std::int16_t v) { id_.set(id_.record, v, id_.index); }
  std::int16_t iItemIndex() const { return id_.index; }
  void iItemIndex(std::int16_t v) { id_.set(id_.record, id_.item, v); }
  // A count that moves whenever a value, of any data set, takes another
  // record, item or definition index: what remembers where a table holds a
  // record is valid while the count stays.
  static std::uint64_t identityCount() { return identityCount_.load(std::memory_order_relaxed); }

  void GetItem(DBReader& iFile);
  void CopyItem(const ItemDataType& objOrig);
  void SetIdentity(DBDataSet& objDB, std::int16_t iRecNum, std::int16_t iItemNum);
  std::string DisplayText() const;
  void RaiseModifiedEvent() { Modified.raise(*this); }
  bool RecordIs(std::int16_t iRecNum, std::int16_t iItemNum) const {
    return id_.record == iRecNum && id_.item == iItemNum;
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
  // The text stored padded (or cut) to its width, and its trimmed extent.
  void storeText(std::string_view text);

  DBDataSet* dataSet_ = nullptr;
  std::string lastDisplay_;
  std::int16_t lastUnits_ = 0;
  eItemDataSource source_ = idsDefault;
  bool userEnteredData_ = false;
  // Where the trimmed text lies in sStrVal_ (beside the flag, in what
  // would be padding).
  std::uint8_t trimFrom_ = 0, trimLength_ = 0;
  // The record, item and definition index (an assignment of another
  // value's among them moves the identity count).
  struct Identity {
    std::int16_t record = -1, item = -1, index = 0;
    Identity() = default;
    Identity(const Identity&) = default;
    Identity& operator=(const Identity& o) {
      set(o.record, o.item, o.index);
      return *this;
    }
    void set(std::int16_t r, std::int16_t i, std::int16_t k) {
      if (r == record && i == item && k == index) return;
      record = r, item = i, index = k;
      identityCount_.fetch_add(1, std::memory_order_relaxed);
    }
  };
  static std::atomic<std::uint64_t> identityCount_;
  Identity id_;
  std::int16_t iIntVal_ = 0;
  float fFloatVal_ = 0;
  std::string sStrVal_;
};

using ItemDataTypePtr = std::shared_ptr<ItemDataType>;

}  // namespace keld::datamodel
