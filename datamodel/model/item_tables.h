#pragma once
// The item tables: the values of one record block, as templates (one per item
// definition of the block, in databank order), a grid of repetitions and an
// index from (record, item) to template positions.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "datamodel/model/databank_reader.h"
#include "datamodel/model/item_data.h"

namespace keld::datamodel {

class DBDataSet;

class ItemDataTypes {
 public:
  virtual ~ItemDataTypes() = default;
  // Item(first): the template at position first. Item(first, second): the
  // template at position second when first is 0, else the value of
  // repetition first at position second.
  virtual ItemDataTypePtr Item(std::int16_t first) { return Item(0, first); }
  virtual ItemDataTypePtr Item(std::int16_t first, std::int16_t second);
  // The value Item(first, second) gives (made as Item makes it), without a
  // shared reference to it: for the walks of a table's positions.
  ItemDataType& cellAt(std::int16_t first, std::int16_t second) { return *slot(first, second); }
  virtual std::int32_t Count() const { return static_cast<std::int32_t>(templates_.size()); }
  virtual std::int16_t RecordIndex(std::int16_t iRecNum, std::int16_t iItemNum,
                                   DBDataSet* objDB = nullptr);
  bool ContainsRecord(std::int16_t iRecNum, std::int16_t iItemNum, DBDataSet* objDB = nullptr) {
    return RecordIndex(iRecNum, iItemNum, objDB) != -1;
  }
  ItemDataTypePtr GetRecord(std::int16_t iRecNum, std::int16_t iItemNum,
                            DBDataSet* objDB = nullptr);
  virtual void ClearAll() { ClearUserData(); }
  virtual void GetFromDBFile(DBReader& iFile);
  virtual void SetGridWidth(std::int16_t iWidth);
  virtual void ClearUserData();
  std::int16_t fniLoadRecord(std::int16_t iRecordNumber, std::int16_t iItem,
                             std::int16_t iIndexNumber, std::int16_t iStepIndex,
                             ItemDataType& xtInputValue, std::int16_t& iInputType);

  void objDataSet(DBDataSet* dataSet) { dataSet_ = dataSet; }
  DBDataSet* dataSet() const { return dataSet_; }
  bool hasGrid() const { return hasGrid_; }
  std::int16_t gridWidth() const { return width_; }

 protected:
  // Whether the template at position p passes the mode test of the data set
  // (definitions from `defs`, modes from `modes`).
  static bool passesMode(const ItemDataType& t, DBDataSet& defs, DBDataSet& modes,
                         bool withModeFlag);
  void buildIndex();
  const std::vector<std::int16_t>* indexCell(int iRecNum, int iItemNum) const;
  ItemDataTypePtr templateAt(std::int16_t p) { return templateSlot(p); }
  ItemDataTypePtr& templateSlot(std::int16_t p);
  ItemDataTypePtr& slot(std::int16_t first, std::int16_t second);
  // The owning data set; an error for a table that has none.
  DBDataSet& owner() const;
  virtual bool copiesTemplateIntoNewCell() const { return true; }

  DBDataSet* dataSet_ = nullptr;
  std::vector<ItemDataTypePtr> templates_;
  bool hasGrid_ = false;
  std::int16_t width_ = 0;
  std::vector<std::vector<ItemDataTypePtr>> grid_;  // [repetition][position 0..Count]
  bool hasIndex_ = false;
  int recLo_ = 0, recHi_ = -1, itemLo_ = 0, itemHi_ = -1;
  // The cells that hold positions, by record and item number (sparse: the
  // ranges of a hostile databank may span every 16-bit number).
  std::unordered_map<std::int32_t, std::vector<std::int16_t>> index_;
};

class ItemStdDataTypes : public ItemDataTypes {
 public:
  std::int16_t RecordIndex(std::int16_t iRecNum, std::int16_t iItemNum,
                           DBDataSet* objDB = nullptr) override;
  bool IgnoreModeForRecordIndex = false;
};

class Item700DataTypes : public ItemDataTypes {
 public:
  std::int16_t RecordIndex(std::int16_t iRecNum, std::int16_t iItemNum,
                           DBDataSet* objDB = nullptr) override;
  void ClearAll() override;
  void GetFromDBFile(DBReader& iFile) override;
  void ClearUserData() override;

 protected:
  bool copiesTemplateIntoNewCell() const override { return false; }
};

class Item800DataTypes : public ItemDataTypes {
 public:
  std::int16_t RecordIndex(std::int16_t iRecNum, std::int16_t iItemNum,
                           DBDataSet* objDB = nullptr) override;
  void SetGridWidth(std::int16_t iWidth) override;
};

}  // namespace keld::datamodel
