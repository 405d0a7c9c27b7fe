/*
 * Turns the component table and the user databank into lists of texts with numbers, and narrows
 * such a list as the user types. The table is parsed once, and the sorted entries point back into
 * it by index. The picker copies texts, numbers and list positions into parallel arrays, one full
 * set and one shown set, and filters the shown set anew when the match text or mode changes.
 * Details are still fetched from the list itself, so it must outlive the picker's use of it.
 */
#include "app/compinput/compound_list.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/util/number_text.h"
#include "datamodel/model/number_text.h"
#include "keld_forty_components.h"

namespace keld::app {

namespace {

std::string upper(std::string s) {
  // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
  // char above 127 can have.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// An empty field between two bars is kept, but one after the last bar is not: "a||b" gives three
// fields, "a|b|" two.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> f;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, '|')) f.push_back(datamodel::trimBlanks(part));
  return f;
}

std::string numberText(double v) { return generalNumberText(static_cast<float>(v)); }

}  // namespace

std::vector<FortyComponent> parseFortyComponents(const std::string& text) {
  std::vector<FortyComponent> all;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Removed first, so that a line holding just a carriage return counts as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = fieldsOf(line);
    // A line with fewer than nine fields is skipped whole; further fields are ignored.
    if (f.size() < 9) continue;
    FortyComponent c;
    c.number = static_cast<std::int16_t>(datamodel::readLeadingNumber(f[0]));
    c.name = f[1];
    c.formula = f[2];
    c.cas = f[3];
    c.molarMass = datamodel::readLeadingNumber(f[4]);
    c.criticalTemperature = datamodel::readLeadingNumber(f[5]);
    c.criticalPressure = datamodel::readLeadingNumber(f[6]);
    c.criticalDensity = datamodel::readLeadingNumber(f[7]);
    c.acentricFactor = datamodel::readLeadingNumber(f[8]);
    all.push_back(c);
  }
  return all;
}

// Parsed at the first call and kept unchanged, so the indexes held by the list entries stay valid.
const std::vector<FortyComponent>& fortyComponents() {
  static const std::vector<FortyComponent> all = parseFortyComponents(kFortyComponentsText);
  return all;
}

FortyComponentList::FortyComponentList() {
  const auto& all = fortyComponents();
  for (std::size_t k = 0; k < all.size(); ++k) {
    // A component with a formula is listed twice, by name and as "formula (name)"; both entries
    // carry the same index and so give the same number.
    entries_.push_back({all[k].name, k});
    if (!all[k].formula.empty()) entries_.push_back({all[k].formula + " (" + all[k].name + ")", k});
  }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.text < b.text; });
}

std::int16_t FortyComponentList::Number(int i) const {
  if (i < 0 || i >= Count()) return 0;
  return fortyComponents()[entries_[static_cast<std::size_t>(i)].component].number;
}

std::string FortyComponentList::Text(int i) const {
  if (i < 0 || i >= Count()) return {};
  return entries_[static_cast<std::size_t>(i)].text;
}

// The division by 1E5 turns pascals into bar: 4000000 shows as 40.
std::string FortyComponentList::Details(int i) const {
  if (i < 0 || i >= Count()) return {};
  const FortyComponent& c = fortyComponents()[entries_[static_cast<std::size_t>(i)].component];
  return (c.formula.empty() ? std::string("Mixture") : "Formula " + c.formula) + "   CAS " + c.cas +
         "\nMolar mass " + numberText(c.molarMass) + " kg/kmol   Tc " +
         numberText(c.criticalTemperature) + " K   pc " + numberText(c.criticalPressure / 1E5) +
         " bar\nCritical density " + numberText(c.criticalDensity) + " kg/m3   Acentric factor " +
         numberText(c.acentricFactor);
}

// Stops at the smaller of `count` and the bank's size.
UserDatabankList::UserDatabankList(const datamodel::UserDataBank& bank, int count) {
  for (int i = 0; i < count && i < static_cast<int>(bank.colBankItems.size()); ++i)
    names_.push_back(datamodel::trimBlanks(bank.colBankItems[static_cast<std::size_t>(i)].second));
}

std::string UserDatabankList::Text(int i) const {
  return i >= 0 && i < Count() ? names_[static_cast<std::size_t>(i)] : std::string();
}

void CompoundPicker::load(const CompoundList& list) {
  list_ = &list;
  lMessage = kCompoundsLoading;
  fraMessageShown = true;
  m_sAllNames.clear();
  m_iAllNumbers.clear();
  m_iAllEntries.clear();
  for (int i = 0; i < list.Count(); ++i) {
    m_sAllNames.push_back(list.Text(i));
    m_iAllNumbers.push_back(list.Number(i));
    // Keeps the position in the list, which filtering would otherwise lose.
    m_iAllEntries.push_back(i);
  }
  m_iAllCount = static_cast<int>(m_sAllNames.size());
  m_sNames = m_sAllNames;
  m_iNumbers = m_iAllNumbers;
  m_iEntries = m_iAllEntries;
  m_iCount = m_iAllCount;
  selected = -1;
  fraMessageShown = false;
}

// Changes single letters a to z; longer strings, such as multi-byte characters, pass as they are.
std::string CompoundPicker::keyPress(const std::string& character) {
  if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z')
    return std::string(1, static_cast<char>(character[0] - 'a' + 'A'));
  return character;
}

// The source may be the shown arrays themselves, so matches are gathered in new vectors and moved
// in at the end.
void CompoundPicker::rebuild(bool fromAll, bool selectSingle) {
  lMessage = kCompoundsRepopulating;
  fraMessageShown = true;
  const std::string s = upper(tbMatch);
  const auto& names = fromAll ? m_sAllNames : m_sNames;
  const auto& numbers = fromAll ? m_iAllNumbers : m_iNumbers;
  const auto& entries = fromAll ? m_iAllEntries : m_iEntries;
  std::vector<std::string> keptNames;
  std::vector<std::int16_t> keptNumbers;
  std::vector<int> keptEntries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Letter case is ignored: formulas hold small letters ("Cl2", "He").
    const std::string name = upper(names[i]);
    // "CL" finds "Cl2" in both modes, "L2" only anywhere. An empty text matches every name.
    const bool match = anywhere ? name.find(s) != std::string::npos : name.rfind(s, 0) == 0;
    if (!match) continue;
    keptNames.push_back(names[i]);
    keptNumbers.push_back(numbers[i]);
    keptEntries.push_back(entries[i]);
  }
  m_sNames = std::move(keptNames);
  m_iNumbers = std::move(keptNumbers);
  m_iEntries = std::move(keptEntries);
  m_iCount = static_cast<int>(m_sNames.size());
  // Old row numbers no longer fit the new list, so the selection is dropped unless a single match
  // is to be selected.
  selected = selectSingle && m_iCount == 1 ? 0 : -1;
  fraMessageShown = false;
}

void CompoundPicker::tbMatch_Change(const std::string& text) {
  tbMatch = text;
  // Typing further narrows the list; removing or replacing searches all.
  rebuild(text.size() <= m_sLastMatch.size(), true);
  // Updated after the rebuild, whose choice of source needs the previous length.
  m_sLastMatch = text;
}

void CompoundPicker::opStart_Click() {
  anywhere = false;
  // Searches the full set, as names hidden by the other mode may match now. An empty text fits all
  // names in both modes, so nothing changes.
  if (!tbMatch.empty()) rebuild(true, false);
}

void CompoundPicker::opAnywhere_Click() {
  anywhere = true;
  if (!tbMatch.empty()) rebuild(true, false);
}

std::optional<std::int16_t> CompoundPicker::bOK_Click() const {
  if (selected < 0 || selected >= m_iCount) return std::nullopt;
  return m_iNumbers[static_cast<std::size_t>(selected)];
}

std::string CompoundPicker::details() const {
  if (!list_ || selected < 0 || selected >= m_iCount) return {};
  // `selected` counts shown rows, so it is translated to the list's own position first.
  return list_->Details(m_iEntries[static_cast<std::size_t>(selected)]);
}

}  // namespace keld::app
