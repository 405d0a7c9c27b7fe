#pragma once
// The currency server's table object: the members its clients call, and the
// loading, saving, row and add operations of the server window. The rows
// live in the table that the window's grid shows; the manager keeps only the
// currency count.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/core/currency_table.h"
#include "platform/numeric_locale.h"

namespace keld::exchange {

// What the manager needs of the server window.
class TableView {
 public:
  virtual ~TableView() = default;
  // A box with only an OK button and no icon, titled "EXCHANGE".
  virtual void showMessage(const std::string& text) = 0;
  // The same box shown without holding up the caller (a client's call
  // returns at once, and the box keeps nothing waiting).
  virtual void showNotice(const std::string& text) { showMessage(text); }
  virtual void focusGrid() {}
  virtual void focusSource() {}
  // The table's cells or row count changed in the manager's hands.
  virtual void tableChanged() {}
  // The table was loaded (anew after the window was unloaded).
  virtual void tableLoaded() {}
};

class DataManager {
 public:
  using Writer = std::function<std::optional<std::string>(const std::string& path, std::string_view bytes)>;
  using Separators = std::function<platform::NumericSeparators()>;

  // Prepares the table and reads the file `folder`/EXCHANGE.DAT. The flag is
  // the server's gbDataSaved. The writer defaults to the atomic whole-file
  // write, the separators to the user's.
  DataManager(std::string folder, int16_t& dataSaved, TableView* view = nullptr, Separators separators = {},
              Writer writer = {});

  // Members of the clients.
  int16_t fnSetCurrencyCount(int16_t vnCurrencyCount);
  int16_t fnGetCurrencyCount();
  float fnGetCurrencyConversionFactor(int16_t vnCountryCount);  // throws TypeMismatch
  std::string fnGetCountryName(int16_t vnCountryCount);
  std::string fnGetCurrencyAbbreviation(int16_t vnCountryCount);
  std::string fnGetCurrencyName(int16_t vnCountryCount);
  int16_t CurrencyCount();
  void setCurrencyCount(int16_t value);

  // Operations of the server.
  void subSetCurrencyRow(int row, const std::string& country, const std::string& currency,
                         const std::string& abbreviation, float factor);
  int16_t fnLoadCurrencyTable();  // 1 when the default row was put in
  int16_t fnSaveCurrencyTable();  // 0 written; 1 a row was rejected or the write failed
  void fnDeleteCurrentRow();
  // The add dialog's Add: false (nothing changed) when the factor is not a
  // number in the user's format; throws Overflow at count 32767.
  bool addCurrency(const std::string& country, const std::string& currency, const std::string& symbol,
                   const std::string& factorText);

  // The table, loaded anew (as at start-up) when the window was unloaded.
  CurrencyTable& table();
  bool loaded() const { return table_.has_value(); }
  void unload() { table_.reset(); }
  void setView(TableView* view) { view_ = view; }
  std::string path() const;
  platform::NumericSeparators separators() const;

 private:
  bool addressable(int index);
  // The log line and the box of a table file that is damaged or cannot be read.
  void tell(const std::string& logLine, const std::string& box);
  void message(const std::string& text);

  std::string folder_;
  int16_t& dataSaved_;
  TableView* view_;
  Separators separators_;
  Writer writer_;
  std::optional<CurrencyTable> table_;
  int16_t count_ = 0;
};

}  // namespace keld::exchange
