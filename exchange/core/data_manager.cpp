/*
 * Loads the currency file into the table, answers the clients' lookups from it, and checks and
 * writes it back. Access goes through table(), which creates the table and fills it from disk on
 * first use and again after unload(). count_ says how many rows are currencies and can differ from
 * the grid's own row count, so a change here has to mind both. The flag behind dataSaved_ belongs
 * to the caller and is updated as the table is loaded, saved and edited.
 */
#include "exchange/core/data_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/stat.h>

#include "exchange/core/exchange_error.h"
#include "exchange/core/exchange_file.h"
#include "exchange/core/string_table.h"
#include "platform/atomic_file.h"

namespace keld::exchange {

// The caller's flag is held by reference and must outlive the manager. The body loads the file at
// once, so a view passed in receives its first calls before the constructor returns.
DataManager::DataManager(std::string folder, int16_t& dataSaved, TableView* view, Separators separators,
                         Writer writer)
    : folder_(std::move(folder)),
      dataSaved_(dataSaved),
      view_(view),
      separators_(separators ? std::move(separators) : Separators(platform::numericSeparators)),
      writer_(writer ? std::move(writer) : Writer([](const std::string& path, std::string_view bytes) {
        return platform::writeFileAtomically(path, bytes, 0644, false);
      })) {
  table();
}

std::string DataManager::path() const {
  return folder_.empty() ? std::string(kDataFileName) : folder_ + "/" + kDataFileName;
}

platform::NumericSeparators DataManager::separators() const { return separators_(); }

CurrencyTable& DataManager::table() {
  if (!table_) {
    // The table must exist before the load: the load writes through *table_, and its default-row
    // branch calls subSetCurrencyRow, which comes back into table(). With table_ still empty
    // there, that would start another load.
    table_.emplace();
    fnLoadCurrencyTable();
    if (view_) view_->tableLoaded();
  }
  return *table_;
}

void DataManager::message(const std::string& text) {
  if (view_) view_->showMessage(text);
}

bool DataManager::addressable(int index) { return table().hasRow(index); }

int16_t DataManager::fnSetCurrencyCount(int16_t vnCurrencyCount) {
  // A count below 1 is ignored, yet the result is 0 either way. Neither this nor setCurrencyCount
  // adds or removes rows.
  if (vnCurrencyCount >= 1) count_ = vnCurrencyCount;
  return 0;
}

int16_t DataManager::fnGetCurrencyCount() { return count_; }
int16_t DataManager::CurrencyCount() { return count_; }
void DataManager::setCurrencyCount(int16_t value) { count_ = value; }

float DataManager::fnGetCurrencyConversionFactor(int16_t i) {
  // Both limits are needed, because a client can set count_ beyond the rows present. An empty cell
  // inside both limits raises TypeMismatch; it does not give -1.
  if (i > count_ || !addressable(i)) return -1.0f;
  const std::optional<float> value = parseFactor(table().cell(i, 4), separators());
  if (!value) throw ExchangeError(ExchangeErrc::TypeMismatch);
  return *value;
}

// Goes by the grid's rows alone, not by count_, and gives an empty text outside them where the
// other two text lookups give "Error".
std::string DataManager::fnGetCountryName(int16_t i) { return addressable(i) ? table().cell(i, 1) : std::string(); }

std::string DataManager::fnGetCurrencyAbbreviation(int16_t i) {
  if (i > count_ || !addressable(i)) return "Error";
  return table().cell(i, 3);
}

std::string DataManager::fnGetCurrencyName(int16_t i) {
  if (i > count_ || !addressable(i)) return "Error";
  return table().cell(i, 2);
}

void DataManager::subSetCurrencyRow(int row, const std::string& country, const std::string& currency,
                                    const std::string& abbreviation, float factor) {
  if (row < 1) return;
  CurrencyTable& t = table();
  // The grid only grows here, and count_ is left to the caller.
  if (row > t.rowCount()) t.setRowCount(row);
  t.setCell(row, 1, country);
  t.setCell(row, 2, currency);
  t.setCell(row, 3, abbreviation);
  t.setCell(row, 4, formatFactor(factor, separators().decimal));
}

namespace {
// The largest currency table read: 32 767 rows (its count is a 16-bit
// number) of four short fields are some three megabytes; sixteen is the
// margin.
constexpr std::size_t kMaxCurrencyFileBytes = 16u * 1024u * 1024u;
}  // namespace

// Needs table_ to hold a value already, which table() sees to before calling.
int16_t DataManager::fnLoadCurrencyTable() {
  CurrencyTable& t = *table_;
  std::string error;
  platform::ReadFault fault = platform::ReadFault::None;
  const std::optional<std::string> bytes =
      platform::readWholeFile(path(), kMaxCurrencyFileBytes, &error, &fault);
  // Only a missing file gives the default row. One that is there but
  // cannot be read leaves the table empty: a made-up table would pass for
  // the user's.
  const bool missing = !bytes && fault == platform::ReadFault::Missing;
  const CurrencyFile file =
      bytes ? parseCurrencyFile(*bytes) : CurrencyFile{missing, {}, {}, false, false};
  if (file.useDefault) {
    count_ = 1;
    t.setRowCount(1);
    const CurrencyEntry d = defaultCurrency();
    subSetCurrencyRow(1, d.country, d.currency, d.symbol, *d.factor);
    if (view_) view_->tableChanged();
    return 1;
  }
  t.source = file.source;
  // Counts the entries kept, not the number announced: a complete file announcing 3 currencies,
  // one of them without a country, gives 2. The parser reads at most 32767 rows, so the cast fits.
  count_ = static_cast<int16_t>(file.entries.size());
  t.setRowCount(count_);
  const std::string decimal = separators().decimal;
  for (int i = 0; i < count_; ++i) {
    const CurrencyEntry& e = file.entries[static_cast<size_t>(i)];
    t.setCell(i + 1, 1, e.country);
    t.setCell(i + 1, 2, e.currency);
    t.setCell(i + 1, 3, e.symbol);
    t.setCell(i + 1, 4, e.factor ? formatFactor(*e.factor, decimal) : std::string());
  }
  if (file.extraRows) {
    std::fprintf(stderr, "NORVEXCHNG32: %s holds rows after its announced count; they are ignored\n",
                 path().c_str());
  }
  // Rows after the announced count are not damage, so such a file still sets the flag. An
  // unreadable or damaged one leaves the flag as it was.
  if (bytes && file.damage.empty()) dataSaved_ = 1;
  if (view_) view_->tableChanged();
  if (!bytes) {
    tell(error + ": the table holds no currencies",
         fnGetResourceText(16) + "\n" + error + ".\n" + fnGetResourceText(17));
  } else if (!file.damage.empty()) {
    std::string sentence = file.damage;
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    tell(path() + " is damaged (" + file.damage + "): the table holds the " +
             std::to_string(count_) + (count_ == 1 ? " currency" : " currencies") +
             " read before the damage",
         fnGetResourceText(14) + " " + path() + "\n" + sentence + ".\n" + fnGetResourceText(15));
  }
  return 0;
}

void DataManager::tell(const std::string& logLine, const std::string& box) {
  std::fprintf(stderr, "NORVEXCHNG32: %s\n", logLine.c_str());
  // Without holding up the client whose call loaded the table.
  if (view_) view_->showNotice(box);
}

int16_t DataManager::fnSaveCurrencyTable() {
  CurrencyTable& t = table();
  // Makes the loop below check row 1 even when no currency is counted. If the grid has no such
  // row, its cells read as empty and the save is rejected at the country.
  if (count_ == 0) count_ = 1;
  const platform::NumericSeparators seps = separators();
  const std::string error = fnGetResourceText(4) + " ";
  std::vector<CurrencyEntry> rows;
  // Moves the current cell to the offending one and refreshes the grid before the message, so the
  // user sees which cell is meant. The returned 1 ends the save with nothing written and the flag
  // unchanged.
  const auto reject = [&](int row, int column, int text) {
    t.setCurrent(row, column);
    if (view_) view_->tableChanged();
    message(error + fnGetResourceText(text));
    if (view_) view_->focusGrid();
    return int16_t{1};
  };
  for (int row = 1; row <= count_; ++row) {
    CurrencyEntry entry;
    for (int column = 1; column <= kColumns; ++column) {
      const std::string& text = t.cell(row, column);
      const int invalid = column == 1 ? 5 : column == 4 ? 7 : 6;
      if (text.empty()) return reject(row, column, invalid);
      if (!isWritableText(text)) return reject(row, column, 9);
      if (column == 4) {
        entry.factor = parseFactor(text, seps);
        if (!entry.factor) return reject(row, column, 7);
      }
    }
    entry.country = t.cell(row, 1);
    entry.currency = t.cell(row, 2);
    entry.symbol = t.cell(row, 3);
    rows.push_back(std::move(entry));
  }
  if (!isWritableText(t.source)) {
    message(error + fnGetResourceText(9));
    if (view_) view_->focusSource();
    return 1;
  }
  const std::string bytes = formatCurrencyFile(count_, t.source, rows);
  // The writer returns nothing on success and the reason as text on failure.
  if (const std::optional<std::string> failure = writer_(path(), bytes)) {
    dataSaved_ = 0;
    message(error + fnGetResourceText(10) + " " + path() + "\n" + *failure);
    return 1;
  }
  dataSaved_ = 1;
  return 0;
}

void DataManager::fnDeleteCurrentRow() {
  CurrencyTable& t = table();
  const int row = t.currentRow();
  // The row just after the last currency is not deletable: with count_ at 3, row 4 is left alone.
  // A row outside the grid reads as empty and is refused too.
  if (row < 1 || t.cell(row, 1).empty() || row == count_ + 1) return;
  if (count_ == 1) {
    const CurrencyEntry d = defaultCurrency();
    // The last currency is replaced by the default one instead of removed, so count_ stays at 1.
    subSetCurrencyRow(1, d.country, d.currency, d.symbol, *d.factor);
  } else {
    t.removeRow(row);
    --count_;
    dataSaved_ = 0;
  }
  if (view_) view_->tableChanged();
}

bool DataManager::addCurrency(const std::string& country, const std::string& currency, const std::string& symbol,
                              const std::string& factorText) {
  if (!parseFactor(factorText, separators())) return false;
  if (count_ == INT16_MAX) throw ExchangeError(ExchangeErrc::Overflow);
  // Fetched before count_ is raised: after unload() this call reloads the file and sets count_
  // anew, which would wipe out the increment.
  CurrencyTable& t = table();
  ++count_;
  // The new row must exist, as setCell ignores cells outside the grid. With 3 rows and count_ set
  // to 10 by a client, count_ becomes 11 and the grid grows to 11 rows, not 4.
  t.setRowCount(std::max(t.rowCount() + 1, static_cast<int>(count_)));
  t.setCell(count_, 1, country);
  t.setCell(count_, 2, currency);
  t.setCell(count_, 3, symbol);
  // The factor is stored as typed, not reformatted; lookups and saves parse it again.
  t.setCell(count_, 4, factorText);
  dataSaved_ = 0;
  if (view_) view_->tableChanged();
  return true;
}

}  // namespace keld::exchange
