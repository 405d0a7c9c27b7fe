/*
 * Runs the window that maps the streams and property sets of a scanned PSF file onto the program's
 * streams. QueryPSF scans, fills the grid and shows the window; grid events then change cells and
 * import flags, and cmdOK_Click writes the chosen targets into the scanner's objects. okFlag_
 * carries the outcome back to QueryPSF, which reads it after showModal returns, so showModal has
 * to block. Grid rows and columns count from 1, stream s sits in row s + 3, and a target is a
 * stream number from 1, with 0 for ignore.
 */
#include "app/import/psf_import.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "app/files/interface_files.h"
#include "app/import/existing_data.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/language.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::app::psf {
namespace {

constexpr int kFirstDataRow = 3;
const char* const kIgnore = "[Ignore]";
// The refusal text in levelsFit spells this limit out as 10, so the two change together.
constexpr std::int16_t kMaxLevels = 10;

// A file value as a stream number, rounded halves to even; nothing beyond
// 16 bits.
std::optional<std::int16_t> suggestion(float value) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(static_cast<double>(value));
  // The negated test also turns away NaN, which fails both comparisons; converting such a value to
  // 16 bits would be undefined.
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

// Entries are separated by tabs, so two tabs mean three entries; an empty list has none.
std::size_t entryCount(const std::string& list) {
  if (list.empty()) return 0;
  std::size_t n = 1;
  for (char c : list)
    if (c == '\t') ++n;
  return n;
}

}  // namespace

// ---- the grid model ----

void PSFGridModel::SetRows(int rows) {
  // Wipes the existing cells, headers included, and ends every reference handed out by Cell. A
  // negative count gives an empty grid.
  cells_.assign(static_cast<std::size_t>(rows < 0 ? 0 : rows), {});
}

PSFGridCell& PSFGridModel::Cell(int col, int row) {
  if (col < 1 || col > kColumns || row < 1 || row > Rows()) {
    // A position outside the grid gets a freshly blanked spare cell: reads see defaults and writes
    // are lost. The next such call blanks it again, so the reference is not to be kept.
    scratch_ = PSFGridCell{};
    return scratch_;
  }
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

const PSFGridCell& PSFGridModel::Cell(int col, int row) const {
  if (col < 1 || col > kColumns || row < 1 || row > Rows()) {
    scratch_ = PSFGridCell{};
    return scratch_;
  }
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

// ---- the window ----

PSFImportLogic::PSFImportLogic(PSFImportServices services) : services_(std::move(services)) {
  Form_Load();
}

// KELD without a side stream has one target; otherwise the stream count decides, so 20 streams
// give 16 targets.
std::int16_t PSFImportLogic::defaultTargets() const {
  if (gsProgramName == "KELD" && !gbXSideStream) return 1;
  return static_cast<std::int16_t>(std::clamp<int>(giStreamCount, 0, 16));
}

// Lays down the header rows and starting state before a file is scanned. Columns 4 and 5 share a
// title because column 5 serves both kinds of data until cbSepPP_Click reveals column 4 for
// process data.
void PSFImportLogic::Form_Load() {
  targets_ = defaultTargets();
  grid.SetRows(2);
  grid.Cell(1, 1).text = "PROCESS DATA";
  grid.Cell(1, 1).rightAligned = true;
  grid.Cell(1, 2).text = "Stream Name";
  grid.Cell(2, 2).text = "T(in), K";
  grid.Cell(3, 2).text = "T(out), K";
  grid.Cell(4, 2).text = "Import to";
  grid.Cell(5, 2).text = "Import to";
  grid.Cell(6, 2).text = "Use Properties";
  grid.column4Hidden = true;
  grid.activeCol = 5;
  grid.activeRow = kFirstDataRow;
  grid.dataRowHeight = grid.headerRowHeight * 5 / 4;
  okFlag_ = false;
}

// Codes are 0 for kelvin, 1 for Celsius and 2 for Fahrenheit; 5 would act as 2. Temperatures are
// recomputed from the scanner's values, not the shown text, so switching units adds up no rounding
// error.
void PSFImportLogic::UNITS(std::int16_t units) {
  units_ = std::clamp<std::int16_t>(units, 0, 2);
  cbUnits = units_;
  sb_WriteTemperatures();
}

std::string PSFImportLogic::UnitLabel() const {
  if (units_ == 0) return "K";
  return gsDegreeSign + (units_ == 1 ? "C" : "F");
}

bool PSFImportLogic::QueryPSF(const std::string& fileName) {
  if (gsProgramName == "KELD" && !gbXSideStream) targets_ = 1;
  // cmdSavePSF_Click copies from the temporary path, so saving is offered only when that is the
  // file scanned.
  cmdSavePSFVisible = fileName == tempPSFPath();
  scanner_ = std::make_shared<PSFScanner>();
  if (!scanner_->ScanFile(fileName)) {
    okFlag_ = false;
    return false;
  }
  // State 3 needs a yes before the grid is built. That yes sets okFlag_ ahead of the window, but
  // Cancel or the close box still clears it.
  if (scanner_->State() == 3) {
    if (ShowMessage(86, 4) != platform::kIdYes) return false;
    okFlag_ = true;
  }
  sb_FindExistingStreamData(targets_);
  sb_FillPSFGrid();
  std::string title = scanner_->Title();
  if (title.empty()) title = "[Unlabeled]";
  lblPSFTitle = title + " - " + std::to_string(streams_) + " data section(s)";
  grid.activeCol = 5;
  grid.activeRow = kFirstDataRow;
  if (services_.showModal) services_.showModal();
  return scanner_->IsValid() && okFlag_;
}

// An entry's position is the target itself: 0 ignores, k is stream k.
std::string PSFImportLogic::fn_sImportToList(std::int16_t targets) {
  std::string list = kIgnore;
  for (int k = 1; k <= targets; ++k) list += "\t Strm " + std::to_string(k);
  return list;
}

// From two sets on, the list has three entries in an order propertyChoice relies on: one set, two
// sets, own selection.
std::string PSFImportLogic::fn_sPropertyChoiceList(std::int16_t n) {
  if (n <= 0) return "    [None]";
  if (n == 1) return "    1 (of 1)";
  if (n == 2) return "    1 (of 2)\t     Both\t   Special...";
  const std::string of = std::to_string(n);
  return "    1 (of " + of + ")\t    2 (of " + of + ")\t   Special...";
}

// Clears every flag, then marks the middle set for choice 1, or the first and last for choice 2.
// Five sets give index 2, or 0 and 4; two sets give index 1, or both; a lone set is marked either
// way. Callers working from a cell pass its value plus one.
void PSFImportLogic::sb_SetPropertySetImport(PSFStream& stream, int choice) {
  const std::int16_t n = stream.PropertyCount();
  for (std::int16_t i = 0; i < n; ++i) stream.PropertySet(i)->Import(false);
  if (n == 0) return;
  if (choice == 1) {
    stream.PropertySet(static_cast<std::int16_t>(n / 2))->Import(true);
  } else if (choice == 2) {
    stream.PropertySet(0)->Import(true);
    stream.PropertySet(static_cast<std::int16_t>(n - 1))->Import(true);
  }
}

// Needs scanner_ and targets_ settled. The marks come last because they read the finished targets.
void PSFImportLogic::sb_FillPSFGrid() {
  streams_ = scanner_ ? scanner_->StreamCount() : 0;
  const std::string importTo = fn_sImportToList(targets_);
  remembered_.assign(static_cast<std::size_t>(streams_), 0);
  // SetRows wipes the headers too, so they are copied out here and put back afterwards.
  const std::vector<PSFGridCell> headers = [this] {
    std::vector<PSFGridCell> h;
    for (int row = 1; row <= 2; ++row)
      for (int col = 1; col <= PSFGridModel::kColumns; ++col) h.push_back(grid.Cell(col, row));
    return h;
  }();
  grid.SetRows(streams_ + 2);
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= PSFGridModel::kColumns; ++col)
      grid.Cell(col, row) = headers[static_cast<std::size_t>((row - 1) * PSFGridModel::kColumns + col - 1)];
  for (int s = 0; s < streams_; ++s) {
    const int row = s + kFirstDataRow;
    for (int col = 1; col <= 3; ++col) {
      grid.Cell(col, row).locked = true;
      grid.Cell(col, row).rightAligned = col != 1;
    }
    for (int col = 4; col <= 5; ++col) {
      PSFGridCell& c = grid.Cell(col, row);
      c.choice = true;
      c.list = importTo;
      c.value = 0;
    }
    grid.Cell(6, row).choice = true;
  }

  // The default targets: the stream numbers the file suggests, each target
  // given once, process blocks first, then the property sets' suggestions.
  std::vector<bool> given(static_cast<std::size_t>(targets_) + 1, false);
  // A suggestion of 0 counts as stream 2. Targets that are negative, above targets_ or already
  // given are dropped and the row stays as it was: with three targets, suggestions 1, 0 and 2 give
  // 1, 2 and nothing. With a single target, 0 becomes 2 and is dropped.
  auto offer = [&](int s, std::optional<std::int16_t> t) {
    if (!t) return;
    std::int16_t target = *t == 0 ? std::int16_t{2} : *t;
    if (target < 0 || target > targets_ || given[static_cast<std::size_t>(target)]) return;
    grid.Cell(4, s + kFirstDataRow).value = target;
    grid.Cell(5, s + kFirstDataRow).value = target;
    given[static_cast<std::size_t>(target)] = true;
  };
  // Reads set 0 without a test, so callers check HasPropertyData first.
  auto firstSetSuggestion = [](const PSFStream& stream) {
    return suggestion(stream.PropertySet(0)->FileData().fn_fGetNumberedValue(302, 0));
  };
  for (int s = 0; s < streams_; ++s) {
    const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
    if (!stream->HasProcessData()) continue;
    const float v = stream->FileData().fn_fGetNumberedValue(202, 0);
    // A process block without a number falls back on its first property set, or on 0 if it has no
    // sets.
    if (v == kNumberedValueNotGiven)
      offer(s, stream->HasPropertyData() ? firstSetSuggestion(*stream) : std::optional<std::int16_t>{0});
    else
      offer(s, suggestion(v));
  }
  for (int s = 0; s < streams_; ++s) {
    const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
    if (stream->HasPropertyData()) offer(s, firstSetSuggestion(*stream));
  }

  grid.dataRowHeight = grid.headerRowHeight * 5 / 4;
  for (int s = 0; s < streams_; ++s) {
    const int row = s + kFirstDataRow;
    const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
    PSFGridCell& name = grid.Cell(1, row);
    name.text = stream->HasProcessData() ? stream->Title() : "[No Process data]";
    name.grey = !stream->HasProcessData();
    PSFGridCell& sets = grid.Cell(6, row);
    const std::int16_t n = stream->PropertyCount();
    sets.list = fn_sPropertyChoiceList(n);
    sets.value = 0;
    if (n == 2) {
      sets.value = 1;
      sb_SetPropertySetImport(*stream, 2);
    }
    // Link mode marks the first and last set whatever the count. A lone set has a one-entry list,
    // so its cell stays at 0.
    if (gbSimulatorLinkMode && n > 0) {
      sb_SetPropertySetImport(*stream, 2);
      if (entryCount(sets.list) > 1) sets.value = 1;
    }
    sets.locked = n == 0;
    sets.grey = n == 0;
    remembered_[static_cast<std::size_t>(s)] = sets.value;
  }
  UNITS(1);
  if (gsProgramName == "TOLM") {
    // The click copies column 5 into column 4, so it must run before the loop below sets column 4
    // to ignore.
    cbSepPP_Click(true);
    cbSepPPEnabled = false;
    bool any = false;
    for (int s = 0; s < streams_; ++s) {
      PSFGridCell& c = grid.Cell(4, s + kFirstDataRow);
      c.grey = true;
      c.locked = true;
      c.value = 0;
      if (grid.Cell(5, s + kFirstDataRow).value >= 1) any = true;
    }
    // Keeps the window from opening with every row ignored.
    if (!any && streams_ > 0 && targets_ >= 1) grid.Cell(5, kFirstDataRow).value = 1;
  }
  if (grid.Cell(5, kFirstDataRow).locked) grid.activeCol = 6;
  sb_RefreshMarks();
}

void PSFImportLogic::sb_WriteTemperatures() {
  grid.Cell(2, 2).text = "T(in), " + UnitLabel();
  grid.Cell(3, 2).text = "T(out), " + UnitLabel();
  if (!scanner_) return;
  for (int s = 0; s < streams_; ++s) {
    const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
    const int row = s + kFirstDataRow;
    for (int col = 2; col <= 3; ++col) {
      PSFGridCell& c = grid.Cell(col, row);
      if (!stream->HasProcessData()) {
        c.text = "n/a   ";
        c.grey = true;
        continue;
      }
      double t = col == 2 ? stream->tInlet() : stream->tOutlet();
      // Fahrenheit passes through both steps: 300 K becomes 26.85, then 80.33.
      if (units_ >= 1) t -= 273.15;
      if (units_ == 2) t = t * 9.0 / 5.0 + 32.0;
      c.text = formatNumberPattern(t, "0.00") + " ";
      c.grey = false;
    }
  }
}

// Checking starts column 4 from the targets in column 5, replacing what it held. Unchecking leaves
// its values in place, but cmdOK_Click and the overwrite test then read column 5.
void PSFImportLogic::cbSepPP_Click(bool checked) {
  cbSepPP = checked;
  grid.column4Hidden = !checked;
  if (checked) {
    grid.Cell(5, 1).text = "  PROPERTY DATA";
    for (int s = 0; s < streams_; ++s)
      grid.Cell(4, s + kFirstDataRow).value = grid.Cell(5, s + kFirstDataRow).value;
  } else {
    grid.Cell(5, 1).text.clear();
  }
  sb_RefreshMarks();
}

void PSFImportLogic::cbMergePropSets_Click(bool checked) {
  cbMergePropSets = checked;
  sb_RefreshMarks();
}

// True for cells that offer no choice: names, temperatures, headers, and column 4 in TOLM, which
// sb_FillPSFGrid locks.
bool PSFImportLogic::ssPSFInfo_LeaveCell(int, int, int newCol, int newRow) const {
  if (newCol >= 1 && newCol <= 3) return true;
  if (newRow < kFirstDataRow) return true;
  if (gsProgramName == "TOLM" && newCol == 4) return true;
  return false;
}

void PSFImportLogic::ssPSFInfo_Change(int col, int row) {
  // propertyChoice indexes remembered_ straight from the row, so other rows must stop here.
  if (row < kFirstDataRow || row >= kFirstDataRow + streams_) return;
  if (col == 4 || col == 5) {
    pairRule(col, row);
    sb_RefreshMarks();
  } else if (col == 6) {
    propertyChoice(row);
  }
}

// Acts only when there are two streams and both have a target: the edited row wins and the other
// gives way. Choosing 1 sends the other to 2, or to ignore if there is one target; choosing 3
// sends it to 1, even from 2.
void PSFImportLogic::pairRule(int col, int row) {
  if (streams_ != 2) return;
  const int other = row == kFirstDataRow ? kFirstDataRow + 1 : kFirstDataRow;
  const std::int16_t e = grid.Cell(col, row).value;
  PSFGridCell& o = grid.Cell(col, other);
  if (e == 0 || o.value == 0) return;
  if (e == 1)
    o.value = targets_ == 1 ? std::int16_t{0} : std::int16_t{2};
  else
    o.value = 1;
}

// Codes 3 and 4 turn into the one-set and two-set choices, cell and flags together. Code 2, also
// the result without a selection window, changes nothing here, and callers treat it as no new
// choice.
std::int16_t PSFImportLogic::selectSets(PSFStream& stream, PSFGridCell& cell) {
  const std::int16_t code = services_.showProperties ? services_.showProperties(stream) : 2;
  if (code == 3) {
    cell.value = 0;
    sb_SetPropertySetImport(stream, 1);
  } else if (code == 4) {
    cell.value = 1;
    sb_SetPropertySetImport(stream, 2);
  }
  return code;
}

void PSFImportLogic::propertyChoice(int row) {
  const int s = row - kFirstDataRow;
  const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
  PSFGridCell& cell = grid.Cell(6, row);
  std::int16_t& remembered = remembered_[static_cast<std::size_t>(s)];
  // A value outside the list is put back without touching the import flags.
  if (cell.value < 0 || static_cast<std::size_t>(cell.value) >= entryCount(cell.list)) {
    cell.value = remembered;
    return;
  }
  if (cell.value == 0 || cell.value == 1) {
    sb_SetPropertySetImport(*stream, cell.value + 1);
    remembered = cell.value;
  } else {
    if (selectSets(*stream, cell) == 2)
      cell.value = remembered;
    else
      remembered = 2;
  }
  sb_RefreshMarks();
}

void PSFImportLogic::ssPSFInfo_Click(int col, int row) {
  // Lets a click reopen the selection for a cell already on its third entry, with no change of
  // value needed.
  if (col != 6 || row < kFirstDataRow || row >= kFirstDataRow + streams_) return;
  PSFGridCell& cell = grid.Cell(6, row);
  if (cell.value != 2) return;
  const int s = row - kFirstDataRow;
  const auto stream = scanner_->Streams(static_cast<std::int16_t>(s));
  if (selectSets(*stream, cell) != 2) remembered_[static_cast<std::size_t>(s)] = cell.value;
}

// ---- the marks ----

bool PSFImportLogic::fn_bProcessOverwrite(std::int16_t s) const {
  const int row = s + kFirstDataRow;
  // Column 4 holds the process target only while cbSepPP is on.
  const std::int16_t e = grid.Cell(cbSepPP ? 4 : 5, row).value;
  if (e < 1 || static_cast<std::size_t>(e) > gtExistingData.size()) return false;
  return gtExistingData[static_cast<std::size_t>(e - 1)].bHasProcessData;
}

bool PSFImportLogic::fn_bPropertyOverwrite(std::int16_t s) const {
  const int t = grid.Cell(5, s + kFirstDataRow).value - 1;
  if (t < 0 || static_cast<std::size_t>(t) >= gtExistingData.size()) return false;
  const ExistingStreamData& existing = gtExistingData[static_cast<std::size_t>(t)];
  // Without merging, one existing level is enough. With merging, an existing level counts only if
  // the stream's import contains its pressure.
  if (!cbMergePropSets) return existing.LevelCount() >= 1;
  const auto stream = scanner_ ? scanner_->Streams(s) : nullptr;
  if (!stream) return false;
  for (std::size_t j = 1; j <= existing.LevelCount(); ++j)
    if (stream->ContainsPressureForImport(existing.tLevels(j).sngPressure)) return true;
  return false;
}

bool PSFImportLogic::fn_bMarkDuplicateTargets(int col) {
  for (int s = 0; s < streams_; ++s) {
    // Removes only red, so yellow marks set by sb_RefreshMarks stay.
    PSFGridCell& c = grid.Cell(col, s + kFirstDataRow);
    if (c.colour == kRed) c.colour = kWindowColour;
  }
  bool found = false;
  // Maps a target to the first row using it, so that row can be reddened when a repeat turns up.
  // Targets 2, 1, 2 in rows 3 to 5 redden rows 3 and 5; ignored rows may repeat.
  std::map<std::int16_t, int> first;
  for (int s = 0; s < streams_; ++s) {
    const int row = s + kFirstDataRow;
    const std::int16_t e = grid.Cell(col, row).value;
    if (e < 1) continue;
    const auto it = first.find(e);
    if (it == first.end()) {
      first.emplace(e, row);
      continue;
    }
    grid.Cell(col, row).colour = kRed;
    grid.Cell(col, it->second).colour = kRed;
    found = true;
  }
  return found;
}

// Yellow goes on before red, so a duplicate covers an overwrite mark in the same cell. Duplicates
// disable OK, so when cmdOK_Click gets as far as testing cmdShowKeyVisible, it stands for
// overwriting alone.
void PSFImportLogic::sb_RefreshMarks() {
  for (int s = 0; s < streams_; ++s) {
    const int row = s + kFirstDataRow;
    const bool process = fn_bProcessOverwrite(static_cast<std::int16_t>(s));
    const bool property = fn_bPropertyOverwrite(static_cast<std::int16_t>(s));
    if (cbSepPP) {
      grid.Cell(5, row).colour = property ? kYellow : kWindowColour;
      grid.Cell(4, row).colour = process ? kYellow : kWindowColour;
    } else {
      grid.Cell(5, row).colour = property || process ? kYellow : kWindowColour;
      grid.Cell(4, row).colour = kWindowColour;
    }
  }
  bool duplicates = fn_bMarkDuplicateTargets(5);
  if (cbSepPP && fn_bMarkDuplicateTargets(4)) duplicates = true;
  bool yellow = false;
  for (int s = 0; s < streams_; ++s)
    for (int col = 4; col <= 5; ++col)
      if (grid.Cell(col, s + kFirstDataRow).colour == kYellow) yellow = true;
  cmdShowKeyVisible = yellow || duplicates;
  cmdOKEnabled = !duplicates;
}

// ---- the commands ----

bool PSFImportLogic::levelsFit() {
  // Counts sets by ImportAs, so cmdOK_Click must store the targets first. Four sets for a stream
  // holding seven levels make 11 when merging and are refused; without merging they count as 4 and
  // pass.
  const std::int16_t streams = std::clamp<std::int16_t>(giStreamCount, 0, 16);
  std::vector<int> received(static_cast<std::size_t>(streams), 0);
  for (std::int16_t s = 0; s < streams_; ++s) {
    const auto stream = scanner_->Streams(s);
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j) {
      const auto set = stream->PropertySet(j);
      if (set->Import() && set->ImportAs() >= 0 && set->ImportAs() < streams)
        ++received[static_cast<std::size_t>(set->ImportAs())];
    }
  }
  for (std::int16_t i = 0; i < streams; ++i) {
    const int count = received[static_cast<std::size_t>(i)];
    if (count == 0) continue;
    const int total =
        count + (cbMergePropSets ? giPressureLevelCounts[static_cast<std::size_t>(i)] : 0);
    if (total <= kMaxLevels) continue;
    platform::messageBox("Stream " + std::to_string(i + 1) + " would hold " +
                             std::to_string(total) +
                             " pressure levels, but a stream holds at most 10.\r\rChoose fewer "
                             "property sets for this stream.",
                         "Import PSF Data", platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  return true;
}

// Targets are stored before the two checks that can refuse. A refusal leaves the window open, and
// the next OK stores them afresh.
void PSFImportLogic::cmdOK_Click() {
  if (!scanner_ || !cmdOKEnabled) return;
  for (std::int16_t s = 0; s < streams_; ++s) {
    const auto stream = scanner_->Streams(s);
    const int row = s + kFirstDataRow;
    // Turns the stream number into an index: 1 becomes 0, and ignore becomes -1.
    const auto t = static_cast<std::int16_t>(grid.Cell(5, row).value - 1);
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j) stream->PropertySet(j)->ImportAs(t);
    stream->ImportAs(cbSepPP ? static_cast<std::int16_t>(grid.Cell(4, row).value - 1) : t);
  }
  if (!levelsFit()) return;
  if (cmdShowKeyVisible &&
      platform::messageBox("If you import data with these settings, you will overwrite existing "
                           "data in the program\r\rDo you wish to proceed?",
                           "Data Loss Warning",
                           platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes)
    return;
  if (!cbMergePropSets) scanner_->PropertyMergeOption(1);
  okFlag_ = true;
  if (services_.unload) services_.unload();
}

void PSFImportLogic::cmdCancel_Click() {
  okFlag_ = false;
  if (services_.unload) services_.unload();
}

void PSFImportLogic::Form_QueryUnload() {
  // The close box is a Cancel: without OK no choice was handed over.
  okFlag_ = false;
}

void PSFImportLogic::cmdHelp_Click() {
  if (services_.showHelp) services_.showHelp(kHelpContext);
}

void PSFImportLogic::cmdShowKey_Click() {
  if (services_.showColourKey) services_.showColourKey();
}

void PSFImportLogic::cmdSavePSF_Click() {
  if (!scanner_ || !services_.chooseSavePath) return;
  const std::string path = services_.chooseSavePath(scanner_->ExchangerName() + ".psf");
  if (path.empty()) return;
  // Copies the file byte for byte instead of writing the scanned data out again; a failed open or
  // read leaves the chosen path untouched.
  std::ifstream in(tempPSFPath(), std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return;
  (void)platform::writeFileAtomically(path, bytes);
}

// ---- the layout ----

int fn_iLarger(int a, int b) { return a > b ? a : b; }

// Each control is given as left, top, width, height. These figures are what psfImportResize yields
// for a client area of 8610 by 3870.
PSFImportLayout psfImportDesignLayout() {
  PSFImportLayout l;
  l.lblPSFTitle = {60, 120, 5415, 255};
  l.lblUnits = {6075, 120, 600, 255};
  l.cbUnits = {6795, 60, 1755, 315};
  l.ssPSFInfo = {60, 480, 8490, 2330};
  l.cmdHelp = {7455, 3375, 1095, 375};
  l.cmdCancel = {6300, 3375, 1095, 375};
  l.cmdOK = {5145, 3375, 1095, 375};
  l.cmdShowKey = {3930, 3375, 1095, 375};
  l.cmdSavePSF = {5145, 2940, 3405, 375};
  l.cbSepPP = {60, 3075, 3600, 255};
  l.cbMergePropSets = {60, 3375, 3600, 255};
  return l;
}

// Places controls in a chain from the grid's right edge and the window's bottom, so each must be
// set before those measured from it. At 8610 by 3870 the edge is 8550, which puts cmdHelp at 8550
// - 1095 = 7455 and cmdCancel at 7455 - 60 - 1095 = 6300. Results below zero become 0. Button
// sizes carry over from c, so feeding a result back in causes no drift.
PSFImportLayout psfImportResize(const PSFImportLayout& c, int cw, int ch) {
  PSFImportLayout l = c;
  auto nn = [](int v) { return fn_iLarger(v, 0); };
  l.ssPSFInfo.width = nn(cw - 120);
  l.ssPSFInfo.height = nn(ch - 1540);
  l.cbUnits.left = nn(l.ssPSFInfo.right() - l.cbUnits.width);
  l.lblUnits.left = nn(l.cbUnits.left - 120 - l.lblUnits.width);
  l.lblPSFTitle.width = nn(l.lblUnits.left - l.lblPSFTitle.left - 600);
  l.cmdHelp.left = nn(l.ssPSFInfo.right() - l.cmdHelp.width);
  l.cmdHelp.top = nn(ch - l.cmdHelp.height - 120);
  l.cmdCancel.left = nn(l.cmdHelp.left - 60 - l.cmdCancel.width);
  l.cmdCancel.top = l.cmdHelp.top;
  l.cmdOK.left = nn(l.cmdCancel.left - 60 - l.cmdOK.width);
  l.cmdOK.top = l.cmdHelp.top;
  l.cmdShowKey.left = nn(l.cmdOK.left - 120 - l.cmdShowKey.width);
  l.cmdShowKey.top = l.cmdHelp.top;
  l.cmdSavePSF.left = l.cmdOK.left;
  l.cmdSavePSF.top = nn(l.cmdHelp.top - 60 - l.cmdSavePSF.height);
  l.cbSepPP.top = nn(l.cmdHelp.top - 300);
  l.cbMergePropSets.top = l.cmdHelp.top;
  return l;
}

}  // namespace keld::app::psf
