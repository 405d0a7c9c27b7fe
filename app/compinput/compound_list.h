#pragma once
// The compounds a databank search lists (frmDIPPR without its window): a
// list interface any databank can implement, the forty-component databank's
// list (each component by its name and again by its formula) and the
// component user databank's, and the search over them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/reader/user_databank.h"

namespace keld::app {

class CompoundList {
 public:
  virtual ~CompoundList() = default;
  virtual int Count() const = 0;
  // The entry's code in its databank (what the code list selects).
  virtual std::int16_t Number(int i) const = 0;
  virtual std::string Text(int i) const = 0;
  // What the search shows under the list for a chosen entry.
  virtual std::string Details(int i) const = 0;
};

// One component of the forty-component databank as the program carries it.
struct FortyComponent {
  std::int16_t number = 0;
  std::string name, formula, cas;
  double molarMass = 0, criticalTemperature = 0, criticalPressure = 0, criticalDensity = 0,
         acentricFactor = 0;
};
// The forty components, from the text compiled into the program.
const std::vector<FortyComponent>& fortyComponents();
// The components of a text in that format (lines "n|name|formula|CAS|M|Tc|pc|rhoc|omega",
// "#" comments).
std::vector<FortyComponent> parseFortyComponents(const std::string& text);

// Each component by its name, and by its formula with the name in
// parentheses, ordered by text.
class FortyComponentList : public CompoundList {
 public:
  FortyComponentList();
  int Count() const override { return static_cast<int>(entries_.size()); }
  std::int16_t Number(int i) const override;
  std::string Text(int i) const override;
  std::string Details(int i) const override;

 private:
  struct Entry {
    std::string text;
    std::size_t component;
  };
  std::vector<Entry> entries_;
};

// The user databank's entries in file order; the number is the position.
class UserDatabankList : public CompoundList {
 public:
  explicit UserDatabankList(const datamodel::UserDataBank& bank, int count);
  int Count() const override { return static_cast<int>(names_.size()); }
  std::int16_t Number(int i) const override { return static_cast<std::int16_t>(i); }
  std::string Text(int i) const override;
  std::string Details(int) const override { return {}; }

 private:
  std::vector<std::string> names_;
};

inline constexpr const char* kCompoundPickerCaption = "Databank compounds";
inline constexpr const char* kCompoundsLoading = "Loading databank compounds, please wait";
inline constexpr const char* kCompoundsRepopulating = "Repopulating list, please wait";
inline constexpr std::int32_t kCompoundPickerHelp = 164;

class CompoundPicker {
 public:
  // The load after the show: every entry listed.
  void load(const CompoundList& list);
  // A typed key: letters become capitals.
  static std::string keyPress(const std::string& character);
  void tbMatch_Change(const std::string& text);
  void opStart_Click();
  void opAnywhere_Click();
  void List1_Click(int index) { selected = index; }
  // OK or a double-click: the chosen entry's number, none without a choice.
  std::optional<std::int16_t> bOK_Click() const;
  std::string details() const;

  std::vector<std::string> m_sAllNames;
  std::vector<std::int16_t> m_iAllNumbers;
  std::vector<int> m_iAllEntries;
  int m_iAllCount = 0;
  std::vector<std::string> m_sNames;
  std::vector<std::int16_t> m_iNumbers;
  std::vector<int> m_iEntries;
  int m_iCount = 0;
  std::string m_sLastMatch;
  std::string tbMatch;
  bool anywhere = false;  // opAnywhere selected, else opStart
  int selected = -1;      // in List1
  std::string lMessage;
  bool fraMessageShown = false;

 private:
  void rebuild(bool fromAll, bool selectSingle);
  const CompoundList* list_ = nullptr;
};

}  // namespace keld::app
