/*
 * Loads the tabbed forms from the databank and implements the keyed lists and the form-by-tab
 * table. Sizes here are highest indexes, so a size of n stands for n + 1 entries. Lookups by
 * position or key raise an error when they miss, whereas a search for a tab caption reports a miss
 * by its return value.
 */
#include "datamodel/model/tab_forms.h"

#include "datamodel/model/error.h"

namespace keld::datamodel {

void TabbedForm::GetItem(DBReader& f) {
  iGroupRecordIndex = f.i16();
  sGroupName = f.variableText();
}

template <class T>
std::shared_ptr<T> KeyedCollection<T>::Add(std::shared_ptr<T> obj, const std::string& sKey) {
  // Entries without a key are never compared, so many may coexist. A duplicate raises before the
  // insertion and leaves the collection unchanged.
  if (!sKey.empty())
    for (auto& e : items_)
      if (e.first == sKey)
        raise(ErrorKind::DuplicateKey, "collection: key \"" + sKey + "\" already there");
  items_.push_back({sKey, obj});
  return obj;
}

template <class T>
std::size_t KeyedCollection<T>::positionOf(const IndexKey& key, bool zeroBased) const {
  if (const long* n = std::get_if<long>(&key)) {
    // Position 1 means the second entry when zeroBased is set and the first when it is not.
    long p = zeroBased ? *n : *n - 1;
    if (p < 0 || p >= static_cast<long>(items_.size()))
      raise(ErrorKind::InvalidArgument,
            "collection: position " + std::to_string(*n) + " out of range");
    return static_cast<std::size_t>(p);
  }
  const std::string& s = std::get<std::string>(key);
  for (std::size_t k = 0; k < items_.size(); ++k)
    if (!items_[k].first.empty() && items_[k].first == s) return k;
  raise(ErrorKind::InvalidArgument, "collection: no key \"" + s + "\"");
}

template <class T> std::shared_ptr<T> KeyedCollection<T>::Item(const IndexKey& key) const {
  return items_[positionOf(key, true)].second;
}

template <class T> void KeyedCollection<T>::Remove(const IndexKey& key) {
  // Later entries move down one position, so positions held by a caller shift while keys stay
  // valid.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(positionOf(key, false)));
}

// The member templates are defined in this source file, so each element type used elsewhere needs
// its instantiation here.
template class KeyedCollection<TabbedForm>;
template class KeyedCollection<FormTabInfo>;

void TabbedForms::GetFromDBFile(DBReader& f) {
  f.beginTable("tabbed forms");
  ClearAll();
  // The stored number is the last index: 3 announces four records and -1 none.
  std::int16_t n = f.i16();
  f.needRecords(static_cast<long long>(n) + 1, TabbedForm::kMinRecordSize);
  for (long k = 0; k <= n; ++k) {
    f.beginRecord(k);
    auto form = std::make_shared<TabbedForm>();
    form->GetItem(f);
    Add(form);
  }
}

void FormTabInfos::SetSize(std::int16_t n) {
  // Appends to the entries already held; a second call does not replace the first one's.
  for (long k = 0; k <= n; ++k)
    Add(std::make_shared<FormTabInfo>());
}

void EachTabInfos::SetSize(std::int16_t i1, std::int16_t i2) {
  if (i1 < 0 || i2 < 0)
    raise(ErrorKind::OutOfRange,
          "tab table: forms 0 to " + std::to_string(i1) + ", tabs 0 to " + std::to_string(i2));
  forms_ = i1, tabs_ = i2, sized_ = true;
  // Highest indexes 2 and 4 give 3 * 5 = 15 cells. Resizing drops all earlier cells.
  cells_.assign(static_cast<std::size_t>(i1 + 1) * static_cast<std::size_t>(i2 + 1), nullptr);
}

std::shared_ptr<EachTabInfo> EachTabInfos::Item(std::int16_t i1, std::int16_t i2) {
  if (!sized_ || i1 < 0 || i1 > forms_ || i2 < 0 || i2 > tabs_)
    raise(ErrorKind::OutOfRange, "tab table: form " + std::to_string(i1) + ", tab " +
                                     std::to_string(i2) + " out of range");
  // Row by row, one row per form: with tabs_ at 4, form 1 and tab 2 lie at 1 * 5 + 2 = 7.
  auto& cell = cells_[static_cast<std::size_t>(i1) * static_cast<std::size_t>(tabs_ + 1) +
                      static_cast<std::size_t>(i2)];
  // A cell is created on first access and kept, so what a caller writes through the pointer is
  // seen by later lookups.
  if (!cell) cell = std::make_shared<EachTabInfo>();
  return cell;
}

namespace {
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

// Ignores the case of ASCII letters only and returns the first match. The search goes through
// Item, so it creates the empty cells it passes and raises for a form out of range; before SetSize
// it finds no tabs and returns -1.
std::int16_t EachTabInfos::IndexOfNamedTab(std::int16_t iFormIndex, const std::string& sTabName) {
  std::string name = lower(sTabName);
  for (int t = 0; t <= tabs_; ++t)
    if (lower(Item(iFormIndex, static_cast<std::int16_t>(t))->sTabCaption) == name)
      return static_cast<std::int16_t>(t);
  return -1;
}

std::shared_ptr<EachTabInfo> EachTabInfos::NamedTab(std::int16_t iFormIndex,
                                                    const std::string& sTabName) {
  std::int16_t t = IndexOfNamedTab(iFormIndex, sTabName);
  return t >= 0 ? Item(iFormIndex, t) : nullptr;
}

}  // namespace keld::datamodel
