#pragma once
// The databank compiler: reads databank sources (plain text, one line per
// definition) and writes the compiled databank or the physical-property
// databank in the loaders' binary layout.
//
// A source line is a kind word followed by named columns, `name=value` or
// `name="text"` (\" and \\ inside quotes); "#" starts a comment. The first
// line that is not blank or a comment says which databank the sources build:
// `databank compiled` or `databank physical-properties`. Positions between
// the tables are never written by hand: a record's items are the item lines
// that follow it, an item's enumeration values the enum lines that follow it,
// a record names its form by name, and a value names its item by record and
// item number.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace keld::keldbank {

// A fault of the sources, with the file and line it was found on.
class CompileError : public std::runtime_error {
 public:
  CompileError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

struct SourceAt {
  std::string file;
  int line = 0;
};

struct FormDef {
  std::int16_t groupRecordIndex = 0;
  std::string name;
};

struct RecordDef {
  std::int16_t groupNumber = 0, objectNumber = 0;
  std::string label;
  std::int16_t tabType = 0, itemCount = 0, specEdit = 0, calcMode = 0, multiCard = 0, columns = 0;
  std::string heading;
  std::int32_t help = 0;
  std::int16_t itemIndex = 0;
};

struct ItemDef {
  std::int16_t record = 0, item = 0, calcMode = 0, mode = 0, basic = 0;
  std::string label;
  std::int16_t type = 0;
  std::string defaultText;
  std::int16_t units = 0, errorCode = 0;
  float minPermitted = 0, maxPermitted = 0, minExpected = 0, maxExpected = 0;
  std::int16_t required = 0, specialEdit = 0, offset = 0, size = 0;
  std::int32_t help = 0;
  std::int16_t enumCount = 0, enumIndex = 0, recordIndex = 0, defaultInt = 0;
  float defaultReal = 0;
};

// What the engine knows of a deck item (the engine columns of an item line,
// empty for an item that has no place in the engine's input blocks). Rows of
// the process block are given per side: `row` the tubeside row, `xRow` the
// X-side row; the x-prefixed facts are the X-side's where they differ.
struct EngineItemDef {
  std::string file;
  int line = 0;
  std::string array;  // DTOP, DTGM, DTPR, DTDS, DTPF; empty: no engine item
  int row = 0, xRow = 0, sub = 0, repeat = 1, field = 0, secondField = 0;
  std::string name, xName;
  bool numbered = false, hasXName = false;
  int kind = 0, level = 0, xKind = 0, xLevel = 0;
  bool hasXKind = false, hasXLevel = false;
  // The X-side limits where they differ (NaN: as the item's).
  float xMinPermitted = 0, xMaxPermitted = 0, xMinExpected = 0, xMaxExpected = 0;
  bool hasXMinPermitted = false, hasXMaxPermitted = false, hasXMinExpected = false,
       hasXMaxExpected = false;
  bool hasDefault = false, hasXDefault = false, xNoDefault = false, hasApp = false, hasXApp = false,
       xNoApp = false;
  float defaultValue = 0, xDefaultValue = 0, app = 0, xApp = 0;
  bool derived = false, notApplicable = false, hasXNotApplicable = false, xNotApplicable = false;
};

struct EnumDef {
  std::string stored, display;
  std::int16_t picture = 0;
};

struct ValueDef {
  std::int16_t record = 0, item = 0, itemIndex = 0, intVal = 0;
  float realVal = 0;
  std::string text;
};

// The value tables in file order.
inline constexpr const char* kValueTables[8] = {"start", "options", "geometry", "process",
                                                "500",   "600",     "700",      "800"};

struct CompiledBank {
  std::string program;  // the databank line's program (KELD: the KELD checks run)
  std::vector<RecordDef> records;
  std::vector<ItemDef> items;
  std::vector<EngineItemDef> engine;  // one per item definition
  // Where each definition stands in the sources.
  std::vector<SourceAt> recordAt, itemAt, formAt;
  std::array<std::vector<SourceAt>, 8> valueAt;
  std::vector<EnumDef> enums;
  std::array<std::vector<ValueDef>, 8> values;
  std::vector<FormDef> forms;
};

struct OldRecordDef {
  std::string label;
  std::int16_t first = 0, last = 0, itemIndex = 0, itemCount = 0, specEdit = 0, calcMode = 0,
               minLines = 0, maxLines = 0, columns = 0;
  std::int32_t help = 0;
};

struct OldItemDef {
  std::int16_t mode = 0;
  std::string label;
  std::int16_t type = 0, enumCount = 0, enumIndex = 0;
  std::string units;
  std::int16_t defaultInt = 0;
  std::string defaultText;
  float defaultReal = 0;
  std::int16_t errorCode = 0;
  float minExpected = 0, maxExpected = 0, minPermitted = 0, maxPermitted = 0;
  std::int16_t required = 0, record = 0, offset = 0, size = 0;
  std::int32_t help = 0;
};

struct OldEnumDef {
  std::string stored, display;
};

struct PPPGroupDef {
  std::int16_t points = 0;  // property points per item (groups 3, 4 and 6)
  std::vector<OldRecordDef> records;
  std::vector<OldItemDef> items;  // as written: one per item line, before the expansion
  std::vector<OldEnumDef> enums;
};

struct Bank {
  bool physicalProperties = false;
  CompiledBank compiled;
  std::array<PPPGroupDef, 6> groups;
};

// Parses and checks the sources, in order, as one databank.
Bank parseBankSources(const std::vector<std::string>& paths);
// The databank's bytes, sealed with their checksum (platform/checksum.h).
std::string writeBank(const Bank& bank);

}  // namespace keld::keldbank
