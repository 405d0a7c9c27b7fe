/*
 * Holds form descriptions read from the databank and the tab details filled in for each form. Two
 * ordered lists share one keyed collection template, while the tab details sit in a
 * two-dimensional table that must be sized before its cells are requested. Lists and table hand
 * out shared pointers, so a change made through one reaches the stored entry.
 */
#pragma once
// The tabbed forms of the compiled databank and the per-form tab tables the
// data set builds for the current calculation mode.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/model/databank_reader.h"
#include "datamodel/model/schema.h"

namespace keld::datamodel {

class TabbedForm {
 public:
  std::int16_t iGroupRecordIndex = 0;
  std::string sGroupName;
  // Not part of the databank record: GetItem leaves it alone, so a loaded form starts enabled.
  bool Enabled = true;
  void GetItem(DBReader& iFile);
  static constexpr std::size_t kMinRecordSize = 4;
};

class FormTabInfo {
 public:
  std::string sTabFormCaption;
  std::int16_t iNumTabs = 0;
};

class EachTabInfo {
 public:
  std::string sTabCaption;
  std::int16_t iStartItem = 0;
  std::int16_t iEndItem = 0;
  std::int16_t iRecordNumber = 0;
  bool bisUnitsColVisible = false;
  std::int32_t iHelpIndex = 0;
};

// An ordered collection with optional unique keys, 0-based in Item, 1-based in Remove.
template <class T> class KeyedCollection {
 public:
  std::shared_ptr<T> Add(std::shared_ptr<T> obj, const std::string& sKey = "");
  std::shared_ptr<T> Item(const IndexKey& key) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void Remove(const IndexKey& vntIndexKey);

 protected:
  // Shared by Item and Remove, whose differing bases zeroBased selects; it has no effect on text
  // keys.
  std::size_t positionOf(const IndexKey& key, bool zeroBased) const;
  std::vector<std::pair<std::string, std::shared_ptr<T>>> items_;
};

class TabbedForms : public KeyedCollection<TabbedForm> {
 public:
  // Hides the base class's Item, so forms are fetched by position here; the long conversion
  // selects the numeric alternative of IndexKey.
  std::shared_ptr<TabbedForm> Item(std::int16_t iIndex) const {
    return KeyedCollection::Item(IndexKey(long{iIndex}));
  }
  void ClearAll() { items_.clear(); }
  void GetFromDBFile(DBReader& iFile);
};

class FormTabInfos : public KeyedCollection<FormTabInfo> {
 public:
  void SetSize(std::int16_t iNItems);
};

class EachTabInfos {
 public:
  // Not const, because asking for an unused cell creates it.
  std::shared_ptr<EachTabInfo> Item(std::int16_t i1, std::int16_t i2);
  void SetSize(std::int16_t i1, std::int16_t i2);
  std::shared_ptr<EachTabInfo> NamedTab(std::int16_t iFormIndex, const std::string& sTabName);
  std::int16_t IndexOfNamedTab(std::int16_t iFormIndex, const std::string& sTabName);

 private:
  bool sized_ = false;
  // Highest valid indexes, not counts; -1 makes a loop over the tabs of an unsized table run zero
  // times.
  int forms_ = -1, tabs_ = -1;
  std::vector<std::shared_ptr<EachTabInfo>> cells_;
};

}  // namespace keld::datamodel
