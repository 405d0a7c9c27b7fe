#pragma once
// The schema of the input: the new-style record, item and enumeration
// definitions of the compiled databank, and the old-style ones of the
// physical-property databank. Tables hold shared references to their
// definitions, so a change through one reference is seen by all.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "datamodel/model/databank_reader.h"

namespace keld::datamodel {

// A collection position (1-based) or key, as the collections take them.
using IndexKey = std::variant<long, std::string>;

// ---- new style ----

class NewRecordType {
 public:
  std::int16_t iGroupNumber = 0;
  std::int16_t iObjectNumber = 0;
  std::string sLabel;
  std::int16_t iTabType = 0;
  std::int16_t iItemCount = 0;
  std::int16_t iSpecEdit = 0;
  std::int16_t iCalcMode = 0;
  std::int16_t iMultiCardIndicator = 0;
  std::int16_t iNumofColumns = 0;
  std::string sColumnHeading;
  std::int32_t iHelpIndex = 0;
  std::int16_t iItemIndex = 0;

  void GetItem(DBReader& iFile);
  static constexpr std::size_t kMinRecordSize = 64;
};

class NewItemType {
 public:
  std::int16_t iInpRecNum = 0;
  std::int16_t iItemNumber = 0;
  std::int16_t iCalculationMode = 0;
  std::int16_t iMode = 0;
  std::int16_t iBasicMode = 0;
  std::string sLabel;
  std::int16_t iDataType = 0;
  std::string sStrDef;
  std::int16_t iUnits = 0;
  std::int16_t iErrorCode = 0;
  float fMinExpVal = 0, fMaxExpVal = 0;
  float fMinPerVal = 0, fMaxPerVal = 0;
  std::int16_t iReqStatus = 0;
  std::int16_t iItemSpecialEdit = 0;
  std::int16_t iInpOffset = 0, iInpSize = 0;
  std::int32_t iHelpIndex = 0;
  std::int16_t iEnumCount = 0, iEnumIndex = 0;
  std::int16_t iRecordIndex = 0;
  std::int16_t iIntDef = 0;
  float fFloatDef = 0;
  bool Error = false;
  bool Warning = false;
  bool Enabled = true;

  void GetItem(DBReader& iFile);
  bool RecordIs(std::int16_t iRecNum, std::int16_t iItemNum) const {
    return iInpRecNum == iRecNum && iItemNumber == iItemNum;
  }
  static constexpr std::size_t kRecordSize = 136;
};

class NewEnumType {
 public:
  std::string sStoredVal;
  std::string sDisplayVal;
  std::int16_t iPictureIndex = 0;

  void GetItem(DBReader& iFile);
  static constexpr std::size_t kRecordSize = 122;
};

class NewRecordTypes {
 public:
  std::shared_ptr<NewRecordType> Item(std::int16_t iIndex);
  std::int32_t Count() const;
  void GetFromDBFile(DBReader& iFile);

 private:
  std::optional<std::vector<std::shared_ptr<NewRecordType>>> items_;
};

class NewItemTypes {
 public:
  std::shared_ptr<NewItemType> Item(std::int16_t iIndex);
  // The definition Item gives, without a shared reference to it.
  NewItemType& itemAt(std::int16_t iIndex);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void GetFromDBFile(DBReader& iFile);
  // The last position of the definitions of the record's item, or -1.
  std::int16_t IndexOf(std::int16_t iRecNum, std::int16_t iItemNum) const;
  // Every position of the definitions of the record's item, in table order
  // (null when there is none): the definitions' record and item numbers are
  // the databank's and are not changed after the load.
  const std::vector<std::int16_t>* Positions(std::int16_t iRecNum, std::int16_t iItemNum) const;
  // Rebuilds the index by record and item number (done by the load).
  void buildIndex();

 private:
  std::vector<std::shared_ptr<NewItemType>> items_;
  bool hasIndex_ = false;
  int recLo_ = 0, recHi_ = -1, itemLo_ = 0, itemHi_ = -1;
  // The cells that hold positions, by record and item number (the ranges of
  // a hostile databank may span every 16-bit number; the index stays small).
  std::unordered_map<std::int32_t, std::vector<std::int16_t>> index_;
};

class NewEnumTypes {
 public:
  std::shared_ptr<NewEnumType> Add(std::shared_ptr<NewEnumType> objNewMember,
                                   const std::string& sKey = "",
                                   std::optional<IndexKey> before = std::nullopt,
                                   std::optional<IndexKey> after = std::nullopt);
  std::shared_ptr<NewEnumType> AddAfter(std::shared_ptr<NewEnumType> objNewMember,
                                        std::int16_t iAfter);
  std::shared_ptr<NewEnumType> Item(std::int16_t iIndex) const;
  // The entry Item gives, without a shared reference to it.
  const NewEnumType& entryAt(std::int16_t iIndex) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void Remove(const IndexKey& vntIndexKey);
  void ClearAll() { items_.clear(); }
  void GetFromDBFile(DBReader& iFile);

 private:
  std::size_t positionOf(const IndexKey& key) const;  // 0-based
  std::vector<std::pair<std::string, std::shared_ptr<NewEnumType>>> items_;
};

// ---- old style ----

class RecordType {
 public:
  std::string sLabel;
  std::int16_t iRecNum = 0, iRecEnd = 0, iItemIndex = 0, iItemCount = 0, iSpecEdit = 0;
  std::int16_t iCalcMode = 0, iMinCard = 0, iMaxCard = 0, iNumofColumns = 0;
  std::int32_t iHelpIndex = 0;

  void GetItem(DBReader& iFile);
  static constexpr std::size_t kRecordSize = 62;
};

class ItemType {
 public:
  std::int16_t iMode = 0;
  std::string sLabel;
  std::int16_t iDataType = 0;
  std::int16_t iEnumCount = 0, iEnumIndex = 0;
  std::string sUnits;
  std::int16_t iIntDef = 0;
  std::string sStrDef;
  float fFloatDef = 0;
  std::int16_t iErrorCode = 0;
  float fMinExpVal = 0, fMaxExpVal = 0, fMinPerVal = 0, fMaxPerVal = 0;
  std::int16_t iReqStatus = 0, iInpRecNum = 0, iInpOffset = 0, iInpSize = 0;
  std::int32_t iHelpIndex = 0;

  void CopyItem(const ItemType& objOrig) { *this = objOrig; }
  void GetItem(DBReader& iFile);
  static constexpr std::size_t kRecordSize = 126;
};

class EnumType {
 public:
  std::string sStoredVal;
  std::string sDisplayVal;

  void GetItem(DBReader& iFile);
  static constexpr std::size_t kRecordSize = 120;
};

// Record and enumeration tables of one old-style group.
template <class T> class OldStyleTable {
 public:
  std::int32_t Count() const;
  void GetFromDBFile(DBReader& iFile);
  std::shared_ptr<T> Item(std::int16_t iIndex);

 protected:
  std::optional<std::vector<std::shared_ptr<T>>> items_;
};

class RecordTypes : public OldStyleTable<RecordType> {};
class EnumTypes : public OldStyleTable<EnumType> {};

class ItemTypes : public OldStyleTable<ItemType> {
 public:
  void GetFromDBFile(DBReader& iFile);
  bool PropertyPoints() const { return propertyPoints_; }
  void PropertyPoints(bool value) { propertyPoints_ = value; }
  std::int16_t NumberOfPropertyPoints() const { return points_; }

 private:
  bool propertyPoints_ = false;
  std::int16_t points_ = 0;
};

}  // namespace keld::datamodel
