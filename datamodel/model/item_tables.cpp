/*
 * Keeps input values in two layers: templates read from the databank, and a grid whose rows from 1
 * up to the width hold working values that can be reset to the templates. A template's position is
 * also its column in the grid. Loading fills the templates and indexes them by record and item
 * number; RecordIndex then picks a position that the calculation mode admits. Load a table before
 * setting its width, since SetGridWidth does nothing without templates, and rebuild the index
 * after adding templates.
 */
#include "datamodel/model/item_tables.h"

#include <algorithm>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {
[[noreturn]] void outOfRange(const std::string& what) {
  raise(ErrorKind::OutOfRange, "item table: " + what);
}
}  // namespace

DBDataSet& ItemDataTypes::owner() const {
  if (!dataSet_) raise(ErrorKind::InvalidArgument, "item table: it belongs to no data set");
  return *dataSet_;
}

ItemDataTypePtr& ItemDataTypes::templateSlot(std::int16_t p) {
  if (p < 0 || p >= Count()) outOfRange("template position " + std::to_string(p) + " out of range");
  auto& slot = templates_[static_cast<std::size_t>(p)];
  if (!slot) slot = std::make_shared<ItemDataType>();
  return slot;
}

ItemDataTypePtr& ItemDataTypes::slot(std::int16_t first, std::int16_t second) {
  // Row 0 means the templates, so grid_[0] serves below for the column count alone.
  if (first == 0) return templateSlot(second);
  if (!hasGrid_) outOfRange("no grid yet");
  if (first < 0 || first > width_ || second < 0 || second >= static_cast<long>(grid_[0].size()))
    outOfRange("cell (" + std::to_string(first) + ", " + std::to_string(second) + ") out of range");
  auto& cell = grid_[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)];
  if (!cell) {
    cell = std::make_shared<ItemDataType>();
    if (copiesTemplateIntoNewCell()) cell->CopyItem(*templateSlot(second));
  }
  return cell;
}

ItemDataTypePtr ItemDataTypes::Item(std::int16_t first, std::int16_t second) {
  return slot(first, second);
}

// Tells whether a template's definition applies in the current mode. The mode's bits are tested
// against the definition's mask, where 0 admits any mode: mask 6 passes for mode bits 4 and fails
// for 1. With withModeFlag, an iMode of 0 passes without that test.
bool ItemDataTypes::passesMode(const ItemDataType& t, DBDataSet& defs, DBDataSet& modes,
                               bool withModeFlag) {
  auto d = defs.gxtItems()->Item(t.iItemIndex());
  std::int16_t m = modes.CalculationModes(modes.CalculationMode());
  if (withModeFlag && d->iMode == 0) return true;
  return d->iCalculationMode == 0 || (m & d->iCalculationMode) != 0;
}

const std::vector<std::int16_t>* ItemDataTypes::indexCell(int r, int i) const {
  if (!hasIndex_ || r < recLo_ || r > recHi_ || i < itemLo_ || i > itemHi_) return nullptr;
  // Adding 32768 maps the 16-bit items to 0..65535, so two pairs cannot share a key: record 710,
  // item 3 gives 46563331. The largest key, 2147483647, still fits an int.
  auto cell = index_.find(r * 65536 + (i + 32768));
  return cell == index_.end() ? nullptr : &cell->second;
}

void ItemDataTypes::buildIndex() {
  if (templates_.empty()) return;
  // These starting limits can make the range wider than the templates need but not narrower, so
  // indexCell's early rejection loses no record.
  int recLo = 1000, recHi = -1, itemLo = 1000, itemHi = -1;
  for (std::int32_t p = 0; p < Count(); ++p) {
    auto t = templateAt(static_cast<std::int16_t>(p));
    recLo = std::min<int>(recLo, t->iInpRecNum()), recHi = std::max<int>(recHi, t->iInpRecNum());
    itemLo = std::min<int>(itemLo, t->iItemNumber()),
    itemHi = std::max<int>(itemHi, t->iItemNumber());
  }
  recLo_ = recLo, recHi_ = recHi, itemLo_ = itemLo, itemHi_ = itemHi;
  index_.clear();
  hasIndex_ = true;
  // Positions go in ascending order, on which the lookups depend when several templates share a
  // record and item.
  for (std::int32_t p = 0; p < Count(); ++p) {
    auto t = templateAt(static_cast<std::int16_t>(p));
    index_[t->iInpRecNum() * 65536 + (t->iItemNumber() + 32768)].push_back(
        static_cast<std::int16_t>(p));
  }
}

std::int16_t ItemDataTypes::RecordIndex(std::int16_t, std::int16_t, DBDataSet*) { return -1; }

ItemDataTypePtr ItemDataTypes::GetRecord(std::int16_t r, std::int16_t i, DBDataSet* db) {
  std::int16_t p = RecordIndex(r, i, db);
  return p == -1 ? nullptr : templateAt(p);
}

void ItemDataTypes::GetFromDBFile(DBReader& f) {
  f.beginTable("item values");
  ClearAll();
  std::int16_t n = f.i16();
  // The stored number is the last position, not the count: 4 means five records, a negative number
  // none.
  if (n < 0) return;
  // Checked before the resize, so that a count the file cannot hold fails before memory is taken
  // for it.
  f.needRecords(n + 1, ItemDataType::kRecordSize);
  templates_.resize(static_cast<std::size_t>(n) + 1);
  for (long k = 0; k <= n; ++k) {
    f.beginRecord(k);
    templateAt(static_cast<std::int16_t>(k))->GetItem(f);
  }
  buildIndex();
}

void ItemDataTypes::SetGridWidth(std::int16_t iWidth) {
  if (templates_.empty()) return;
  if (iWidth < 0) outOfRange("grid width " + std::to_string(iWidth));
  // Once set, the width is fixed; a repeated call with the same width fits the columns to the
  // templates and refills existing cells.
  if (hasGrid_ && iWidth != width_)
    outOfRange("grid width " + std::to_string(iWidth) + " differs from " + std::to_string(width_));
  // One column more than there are templates: width 3 with 10 templates gives 4 rows of 11, row 0
  // included.
  std::size_t columns = templates_.size() + 1;
  grid_.resize(static_cast<std::size_t>(iWidth) + 1);
  for (auto& row : grid_)
    row.resize(columns);
  width_ = iWidth;
  hasGrid_ = true;
  ClearUserData();
}

void ItemDataTypes::ClearUserData() {
  if (!hasGrid_) return;
  // Cells not yet created stay empty, and the extra last column has no template to copy.
  for (std::size_t r = 1; r < grid_.size(); ++r)
    for (std::size_t j = 0; j < grid_[r].size(); ++j)
      if (grid_[r][j] && static_cast<std::int32_t>(j) < Count())
        grid_[r][j]->CopyItem(*templateAt(static_cast<std::int16_t>(j)));
}

// Scans the templates in table order instead of using the index, then copies the cell of row
// iIndexNumber into value in the forms its data type calls for. Without a match it shows a message
// and returns -1, with value untouched; iInputType may still have been set by a template that the
// mode ruled out.
std::int16_t ItemDataTypes::fniLoadRecord(std::int16_t iRecordNumber, std::int16_t iItem,
                                          std::int16_t iIndexNumber, std::int16_t iStepIndex,
                                          ItemDataType& value, std::int16_t& iInputType) {
  DBDataSet& db = owner();
  std::int16_t position = -1;
  std::shared_ptr<NewItemType> d;
  for (std::int32_t k = 0; k < Count(); ++k) {
    auto t = templateAt(static_cast<std::int16_t>(k));
    if (t->iInpRecNum() != iRecordNumber || t->iItemNumber() != iItem) continue;
    d = db.gxtItems()->Item(t->iItemIndex());
    iInputType = d->iDataType;
    if (passesMode(*t, db, db, true)) {
      // Steps lie six positions apart: step 2 of the template at 40 is 52.
      position = add16(mul16(iStepIndex, 6), k);
      break;
    }
  }
  if (position == -1) {
    platform::messageBox("Record " + integerText(iRecordNumber) + "," + integerText(iItem) +
                             "\r\n" +
                             "sb_getInputValue record not found, should not happen check code",
                         "In sb_getInputValue", platform::kMbOkCancel);
    return -1;
  }
  auto s = Item(iIndexNumber, position);
  switch (d->iDataType) {
  case 0: value.iIntVal(s->iIntVal()); break;
  case 1: value.iIntVal(s->iIntVal()), value.sStrVal(s->sStrVal()); break;
  case 2: value.fFloatVal(s->fFloatVal()), value.sStrVal(s->sStrVal()); break;
  case 3:
    // The text is formed from the integer through the enumerations, not taken from the cell's own
    // text.
    value.sStrVal(trimBlanks(enumerationText(*d, s->iIntVal(), *db.gxtEnums())));
    value.iIntVal(s->iIntVal());
    break;
  case 4: value.sStrVal(s->sStrVal()); break;
  default: break;
  }
  return position;
}

// ---- the standard table ----

std::int16_t ItemStdDataTypes::RecordIndex(std::int16_t r, std::int16_t i, DBDataSet* objDB) {
  DBDataSet* db = objDB ? objDB : dataSet_;
  const auto* cell = indexCell(r, i);
  if (!cell || cell->empty() || !db) return -1;
  // Without the mode test the highest position wins; with it, the lowest that passes.
  if (IgnoreModeForRecordIndex) return cell->back();
  bool withModeFlag = db->ProgramName() != "FURN";
  for (std::int16_t p : *cell)
    if (passesMode(*templateAt(p), *db, *db, withModeFlag)) return p;
  return -1;
}

// ---- the 700 block ----

std::int16_t Item700DataTypes::RecordIndex(std::int16_t r, std::int16_t i, DBDataSet* objDB) {
  DBDataSet* db = objDB ? objDB : dataSet_;
  const auto* cell = indexCell(r, i);
  if (!cell || !db || !dataSet_) return -1;
  // Definitions come from the data set passed in, but the current mode from the table's own.
  for (std::int16_t p : *cell)
    if (passesMode(*templateAt(p), *db, *dataSet_, true)) return p;
  return -1;
}

void Item700DataTypes::ClearAll() { templates_.clear(); }

// Unlike in the base table, a missing grid is an error and missing cells are created, so the
// template columns end up filled in the rows from 1 on.
void Item700DataTypes::ClearUserData() {
  if (!hasGrid_) outOfRange("the 700 table has no grid yet");
  for (std::size_t r = 1; r < grid_.size(); ++r)
    for (std::int32_t j = 0; j < Count() && j < static_cast<std::int32_t>(grid_[r].size()); ++j) {
      auto& cell = grid_[r][static_cast<std::size_t>(j)];
      if (!cell) cell = std::make_shared<ItemDataType>();
      cell->CopyItem(*templateAt(static_cast<std::int16_t>(j)));
    }
}

void Item700DataTypes::GetFromDBFile(DBReader& f) {
  f.beginTable("700 block values");
  ClearAll();
  std::int16_t n = f.i16();
  // A stored -1 gives zero records; the changes to records and definitions below still take place.
  f.needRecords(static_cast<long long>(n) + 1, ItemDataType::kRecordSize);
  for (long k = 0; k <= n; ++k) {
    f.beginRecord(k);
    auto v = std::make_shared<ItemDataType>();
    v->GetItem(f);
    templates_.push_back(v);
  }
  // The fin performance records show 48 items; the curve items of record 710
  // lose the first six characters of their labels.
  DBDataSet& db = owner();
  auto records = db.gxtRecords();
  for (std::int32_t k = 0; k < records->Count(); ++k) {
    auto r = records->Item(static_cast<std::int16_t>(k));
    std::string label = trimBlanks(r->sLabel);
    if (label == "Fin Performance" || label == "Performance Data") r->iItemCount = 48;
  }
  auto items = db.gxtItems();
  for (std::int32_t k = 0; k < items->Count(); ++k) {
    auto d = items->Item(static_cast<std::int16_t>(k));
    if (d->iInpRecNum != 710) continue;
    if (d->sLabel.size() < 6)
      raise(ErrorKind::InvalidArgument, "item definition " + std::to_string(k) +
                                            " of record 710: a label of fewer than six characters");
    d->iItemSpecialEdit = 710;
    // Each run cuts six characters, so the definitions must be loaded with their full labels
    // before this table is.
    d->sLabel = d->sLabel.substr(6);
  }
  // Steps of six: the last three templates and three more three items on,
  // then seven further groups of the six.
  if (Count() >= 3) {
    std::size_t n0 = templates_.size();
    ItemDataTypePtr last[3] = {templates_[n0 - 3], templates_[n0 - 2], templates_[n0 - 1]};
    ItemDataType a[6];
    for (int k = 0; k < 3; ++k) {
      a[k].CopyItem(*last[k]);
      a[k + 3].CopyItem(*last[k]);
      // Items 1, 2 and 3 thus give 4, 5 and 6, with the definition index unchanged.
      a[k + 3].iItemNumber(add16(a[k + 3].iItemNumber(), 3));
    }
    for (int k = 3; k < 6; ++k) {
      auto v = std::make_shared<ItemDataType>();
      v->CopyItem(a[k]);
      templates_.push_back(v);
    }
    // The groups repeat the same record and item numbers, so a lookup meets the first group before
    // its repeats and a step adds six. With 50 templates loaded, the first group starts at 47,
    // step 1 at 53, and the table ends with 95.
    for (int g = 0; g < 7; ++g)
      for (int k = 0; k < 6; ++k) {
        auto v = std::make_shared<ItemDataType>();
        v->CopyItem(a[k]);
        templates_.push_back(v);
      }
    if (templates_.size() > 32767)
      raise(ErrorKind::Overflow, "700 table: more than 32767 templates");
  }
  buildIndex();
}

// ---- the 800 block ----

std::int16_t Item800DataTypes::RecordIndex(std::int16_t r, std::int16_t i, DBDataSet* objDB) {
  DBDataSet* db = objDB ? objDB : dataSet_;
  // Records 811 to 849 share the templates of 810, so 823 is looked up as 810.
  int record = (r >= 811 && r <= 849) ? 810 : r;
  const auto* cell = indexCell(record, i);
  if (!cell || !db || !dataSet_) return -1;
  for (std::int16_t p : *cell)
    if (passesMode(*templateAt(p), *db, *dataSet_, true)) return p;
  return -1;
}

void Item800DataTypes::SetGridWidth(std::int16_t iWidth) {
  // The base call comes first, because its refill copies the template's record number over the
  // cells that are renumbered below.
  ItemDataTypes::SetGridWidth(iWidth);
  if (!hasGrid_ || owner().ProgramName() != "FURN") return;
  auto table = owner().gxt800Data();
  for (std::int32_t k = 0; k < Count(); ++k) {
    if (table->Item(0, static_cast<std::int16_t>(k))->iInpRecNum() != 810) continue;
    // Row 3 takes record 813.
    for (int j = 1; j <= iWidth; ++j)
      table->Item(j, static_cast<std::int16_t>(k))->iInpRecNum(add16(810, j));
  }
}

}  // namespace keld::datamodel
