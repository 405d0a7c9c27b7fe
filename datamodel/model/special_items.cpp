/*
 * Watches a few data items and applies a rule when one of them reports a change: the calculation
 * mode, the stream and component counts, the fins and the basic mode. Initialize needs the data
 * set first; it fills the watched list and, in step with it, rules_, so the position in a change
 * event selects the rule. A rule takes the new value into the data set, and where a count or mode
 * is out of range it writes the old one back as user input. Such writes can change watched items
 * again, so a flag blocks nested handling.
 */
#include "datamodel/model/special_items.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// The component and stream tables hold 20 components and streams 0 to 14
// (the process block's copies).
constexpr std::int16_t kMostComponents = 20;
constexpr std::int16_t kMostStreams = 15;

// Stores a value as if the user had entered it. inputType is a local the call requires; what it
// holds afterwards is dropped.
void putUser(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t step,
             ItemDataType& v) {
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(r, i, k, step, v, inputType, idsUser, true, false, false);
}

std::string lowerCase(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A calculation-mode value (counted from 0) that names one of the modes its
// definition lists.
bool isCalculationMode(DBDataSet& ds, const ItemDataType& item, std::int16_t v) {
  // At most 8 modes count, however many entries the definition lists. With 5 entries, 0 to 4 are
  // accepted; the data set numbers the same modes from 1.
  const std::int16_t modes =
      std::min<std::int16_t>(ds.gxtItems()->Item(item.iItemIndex())->iEnumCount, 8);
  return v >= 0 && v < modes;
}

// Tells the user only; the caller has to put the old count back.
void refusedCount(const std::string& what, std::int16_t most) {
  platform::messageBox("The " + what + " must lie between 0 and " + integerText(most) +
                           ": the value is not taken.",
                       "", platform::kMbOk | platform::kMbIconExclamation);
}

const char* const kDesignQuestion =
    "You are currently in design mode and have results which may include alternative designs.\r\n"
    "You are switching to a different mode and will lose the design results, \r\n"
    "whereas you may wish to convert design results to a Checking or Simulation case.\r\n"
    "\r\n"
    "Choose Yes to switch to the new mode.\r\n"
    "Choose No to convert design data into the new mode.\r\n"
    "Choose Cancel to abort the operation.";

}  // namespace

SpecialDataItems::SpecialDataItems() : m_objSpecialItems(colDataItems::create()) {}

SpecialDataItems::~SpecialDataItems() = default;

void SpecialDataItems::Initialize() {
  if (dataSet_ == nullptr)
    raise(ErrorKind::InvalidArgument, "SpecialDataItems: Initialize before the data set is set");
  // A fresh list and an emptied rules_ go together: entries left over from an earlier call would
  // shift the positions and pair items with the wrong rules.
  m_objSpecialItems = colDataItems::create();
  rules_.clear();
  m_objSpecialItems->ChildChanged.connect([this](std::int32_t& nIndex, ItemDataType& item) {
    m_objSpecialItems_ChildChanged(nIndex, item);
  });
  sb_WatchItem(0, 5, 0, 0, Rule::CalculationMode);
  sb_WatchItem(0, 6, 0, 0, Rule::Streams);
  sb_WatchItem(0, 7, 0, 0, Rule::Components);
  sb_WatchItem(0, 8, 0, 0, Rule::Fins);
  sb_WatchItem(0, 9, 0, 0, Rule::BasicMode);
  // This item is watched without a rule of its own, but it still takes a place in both lists.
  sb_WatchItem(710, 1, 0, 0, Rule::None);
}

void SpecialDataItems::sb_WatchItem(std::int16_t record, std::int16_t item, std::int16_t index,
                                    std::int16_t row, Rule rule) {
  ItemDataTypes* table = dataSet_->TableOfRecord(record);
  // A record or item that the data set lacks is skipped in both lists alike, so the later
  // positions still match.
  if (table == nullptr) return;
  const std::int16_t column = table->RecordIndex(record, item);
  if (column == -1) return;
  // Each index lies six columns further on: column 3 with index 2 gives column 15.
  ItemDataTypePtr value = table->Item(row, add16(column, mul16(6, index)));
  value->bEventIfModified = true;
  m_objSpecialItems->Add(value);
  // Must follow every Add to the list: the item at 1-based position k has its rule at rules_[k -
  // 1].
  rules_.push_back(rule);
}

std::int32_t SpecialDataItems::DealWithSpecialDataItems(std::int32_t nIndex,
                                                        ItemDataType& intItem) {
  if (dataSet_ == nullptr) raise(ErrorKind::InvalidArgument, "SpecialDataItems: no data set");
  return readerWriterSeams().fn_bCheckTubeBanksConsistent(*dataSet_, nIndex, intItem);
}

void SpecialDataItems::m_objSpecialItems_ChildChanged(std::int32_t nIndex, ItemDataType& intItem) {
  // applying_ is set while a rule runs, so a value that the rule itself writes does not start
  // another one. Without it, putting back a refused mode would enter calculationMode again.
  if (applying_ || dataSet_ == nullptr || nIndex < 1 ||
      nIndex > static_cast<std::int32_t>(rules_.size()))
    return;
  // Clears the flag on every way out, including an exception; otherwise one failed rule would
  // silence all later changes.
  struct Applying {
    bool& flag;
    explicit Applying(bool& f) : flag(f) { flag = true; }
    ~Applying() { flag = false; }
  } applying(applying_);
  DBDataSet& ds = *dataSet_;
  switch (rules_[static_cast<std::size_t>(nIndex - 1)]) {
  case Rule::CalculationMode: calculationMode(intItem); break;
  case Rule::Streams: streams(intItem); break;
  case Rule::Components: components(intItem); break;
  case Rule::Fins:
    // In KELD the item is the run type: only a fin count sets the fins.
    if (lowerCase(ds.gxtItems()->Item(intItem.iItemIndex())->sLabel).find("fins") !=
        std::string::npos)
      ds.NumberOfFins = intItem.iIntVal();
    break;
  case Rule::BasicMode: ds.BasicMode = intItem.iIntVal() == 1; break;
  case Rule::None: break;
  }
}

// Sets number and text together so that the two agree, and writes them to the given item of record
// 0.
void SpecialDataItems::putBack(std::int16_t item, std::int16_t value) {
  ItemDataType back;
  back.iIntVal(value);
  back.sStrVal(integerText(value));
  putUser(*dataSet_, 0, item, 0, 0, back);
}

// Steps: a value outside the program's modes is put back with message 56;
// QORT and TANLO apply the shell-type rule and ask before leaving the design
// mode; other programs take the mode (FURN then brings its tube banks in line).
void SpecialDataItems::calculationMode(ItemDataType& item) {
  DBDataSet& ds = *dataSet_;
  const std::int16_t v = item.iIntVal();
  const std::string& program = ds.ProgramName();
  const std::int16_t mode = ds.CalculationMode();
  if (!isCalculationMode(ds, item, v)) {
    // The item counts modes from 0 and the data set from 1, so mode 3 is put back as 2.
    putBack(5, static_cast<std::int16_t>(mode - 1));
    ShowMessage(56, 0);
    return;
  }
  const auto next = static_cast<std::int16_t>(v + 1);
  if (program == "TANLO" || program == "QORT") {
    // Must come before the mode is changed, since it reads the data set's current mode as the one
    // being left.
    fn_objShellTypeForMode(next);
    ItemStdDataTypes& start = *ds.gxtStartData();
    // Count is tested first, so that position 5 is read only where it exists.
    const bool designResults = start.Count() > 5 && start.Item(0, 5)->iIntVal() == 0;
    if (mode == 1 && designResults && next != mode) {
      const int answer = platform::messageBox(kDesignQuestion, "",
                                              platform::kMbYesNoCancel | platform::kMbIconQuestion |
                                                  platform::kMbDefButton3);
      if (answer == platform::kIdYes) {
        ds.CalculationMode(next);
        ds.sb_BuildFormTabInfo();
      } else if (answer == platform::kIdNo) {
        ds.CalculationMode(next);
      } else {
        // Reached by Cancel, which is also the default button. The data set keeps its mode, and
        // the item returns to the old one: mode 1 is stored as 0.
        item.iIntVal(static_cast<std::int16_t>(mode - 1));
        putUser(ds, 0, 5, 0, 0, item);
      }
    } else if (next != mode) {
      ds.CalculationMode(next);
    }
    return;
  }
  ds.CalculationMode(next);
  // Runs after the mode is set, so the check finds the new mode in the data set; it is left out
  // while events are ignored.
  if (program == "FURN" && !ds.IgnoreEvents())
    readerWriterSeams().fn_bCheckTubeBanksConsistent(ds, 11, item);
}

void SpecialDataItems::fn_objShellTypeForMode(std::int16_t m) {
  DBDataSet& ds = *dataSet_;
  ItemDataType shell;
  std::int16_t inputType = 0;
  ds.sb_getInputValue(102, 3, 0, 0, shell, inputType);
  const std::string type = trimBlanks(shell.sStrVal());
  // Captures shell by reference, so it writes the values assigned after this line.
  auto writeBack = [&] { putUser(ds, 102, 3, 0, 0, shell); };
  if (ds.CalculationMode() == 4) {
    // An X shell keeps its text and changes only its integer: 7 when the current mode is 4, 6 when
    // the new mode is 4.
    if (type == "X") {
      shell.iIntVal(7);
      writeBack();
    }
  } else if (m == 4) {
    if (type == "X") {
      shell.iIntVal(6);
      writeBack();
    } else if (type == "K" || type == "D" || type == "M") {
      platform::messageBox(
          type + " Shell type not available in thermosyphon mode - Shell type changed to E", "",
          platform::kMbOk);
      shell.sStrVal("E");
      shell.iIntVal(0);
      writeBack();
    }
  }
}

void SpecialDataItems::streams(ItemDataType& item) {
  DBDataSet& ds = *dataSet_;
  const std::int16_t n = item.iIntVal();
  // Checked before the count is stored, so NumberOfStreams still gives the old value to put back.
  if (n < 0 || n > kMostStreams) {
    refusedCount("number of streams", kMostStreams);
    putBack(6, ds.NumberOfStreams());
    return;
  }
  ds.NumberOfStreams(n);
  if (!ds.NeedPPP() || n <= 0) return;
  // Streams are numbered from 1 but stored from 0: a count of 3 writes 1, 2 and 3 at indexes 0, 1
  // and 2 of both records. The limit of 15 keeps the index within 0 to 14.
  for (std::int16_t s = 1; s <= ds.NumberOfStreams(); ++s) {
    ItemDataType number;
    number.iIntVal(s);
    number.sStrVal(signedNumberText(s));
    putUser(ds, 302, 1, static_cast<std::int16_t>(s - 1), 1, number);
    putUser(ds, 202, 1, static_cast<std::int16_t>(s - 1), 0, number);
  }
}

void SpecialDataItems::components(ItemDataType& item) {
  DBDataSet& ds = *dataSet_;
  const std::int16_t at = fn_iFindModeItemIndex(0, 7);
  const std::int16_t n = item.iIntVal();
  // Nothing happens when the item has no definition in the current mode, when that definition has
  // iMode 0, or when the count is unchanged.
  if (at < 0 || ds.NumberOfDefinedComponents == n || ds.gxtItems()->Item(at)->iMode == 0) return;
  // The component tables hold 20 components: a larger count is refused
  // before anything is written.
  if (n < 0 || n > kMostComponents) {
    refusedCount("number of components", kMostComponents);
    putBack(7, ds.NumberOfDefinedComponents);
    return;
  }
  // Kept before it is overwritten, so that only added components are written: going from 3 to 5
  // fills 4 and 5. A smaller count writes no component values.
  const std::int16_t old = ds.NumberOfDefinedComponents;
  ds.NumberOfDefinedComponents = n;
  for (std::int16_t c = static_cast<std::int16_t>(old + 1); c <= n; ++c) {
    ItemDataType component;
    component.iIntVal(c);
    component.sStrVal(integerText(c));  // an integer store takes its text
    putUser(ds, 402, 1, 1, c, component);
    // Component 1 becomes "CompA" and 20, the highest allowed, "CompT", so the suffix stays a
    // single capital letter.
    component.sStrVal(std::string("Comp") + static_cast<char>('A' + c - 1));
    putUser(ds, 402, 3, 1, c, component);
    ds.NumberOf402Cards(c, 0);
  }
}

// Returns the first definition of the item that is valid in the current mode, or -1. A zero in
// iMode or iCalculationMode stands for every mode; otherwise the masks must share a bit.
std::int16_t SpecialDataItems::fn_iFindModeItemIndex(std::int16_t record, std::int16_t item) {
  DBDataSet& ds = *dataSet_;
  NewItemTypes& items = *ds.gxtItems();
  const std::int16_t bits = ds.CalculationModes(ds.CalculationMode());
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    auto d = items.Item(static_cast<std::int16_t>(i));
    if (d->iInpRecNum != record || d->iItemNumber != item) continue;
    if (d->iMode == 0 || d->iCalculationMode == 0 || (d->iCalculationMode & bits) != 0)
      return static_cast<std::int16_t>(i);
  }
  return -1;
}

}  // namespace keld::datamodel
