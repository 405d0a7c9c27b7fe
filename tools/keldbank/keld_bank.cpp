#include "tools/keldbank/keld_bank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace keld::keldbank {

namespace {

[[noreturn]] void failAt(const SourceAt& at, const std::string& what) {
  throw CompileError(at.file, at.line, what);
}

std::string lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string itemText(const ItemDef& d) {
  return "item " + std::to_string(d.record) + "." + std::to_string(d.item);
}

// A text read as a number the way the data model's lookups read it (blanks
// around it allowed); nullopt when it is not a number.
std::optional<double> numberOf(const std::string& text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  std::size_t e = text.find_last_not_of(' ');
  std::string t = text.substr(b, e - b + 1);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return std::nullopt;
  return v;
}

// ---- the engine's tables ----

struct Block {
  const char* array;
  int rows;           // rows of the block (of one curve for DTPF)
  const char* table;  // name of the generated row table
};
constexpr Block kBlocks[] = {
    {"DTOP", 8, "kOptionRows"},        {"DTGM", 63, "kGeometryRows"}, {"DTPR", 41, "kProcessRows"},
    {"DTDS", 49, "kDistributionRows"}, {"DTPF", 10, "kCurveRows"},
};
constexpr const char* kRowBounds[] = {"NDTOP", "NDTGM", "NDTPR", "NDTDS", "kRowsPerCurve"};

int blockOf(const std::string& array) {
  for (int b = 0; b < 5; ++b)
    if (array == kBlocks[b].array) return b;
  return -1;
}

struct Cell {
  bool filled = false;
  int record = 0, sub = 0;
  std::string name;
  int kind = 0, level = 0;
  float lowPermitted = 0, lowExpected = 0, highExpected = 0, highPermitted = 0;
  bool notApplicable = false;
  std::optional<float> builtIn, application;
  SourceAt at;
};

struct Tables {
  std::vector<std::vector<std::array<Cell, 6>>> rows;  // [block][row][field - 1]
};

// The engine's name of an item on a repeated line: the text, then the set or
// element number in two columns.
std::string numberedName(const std::string& stem, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  return stem + digits;
}

Tables buildTables(const CompiledBank& bank) {
  Tables t;
  t.rows.resize(5);
  for (int b = 0; b < 5; ++b)
    t.rows[static_cast<std::size_t>(b)].resize(static_cast<std::size_t>(kBlocks[b].rows + 1));
  SourceAt last;
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    const EngineItemDef& e = bank.engine[k];
    const SourceAt& at = bank.itemAt[k];
    last = at;
    if (e.array.empty()) continue;
    const int b = blockOf(e.array);
    if (d.size != 10 || d.offset < 5 || d.offset > 55 || (d.offset - 5) % 10 != 0)
      failAt(at, itemText(d) + ": an engine item lies in one of the six 10-column fields");
    const int field = (d.offset - 5) / 10 + 1;
    std::vector<int> fields{field};
    if (e.secondField) {
      if (e.secondField == field) failAt(at, itemText(d) + ": the second field is its own field");
      fields.push_back(e.secondField);
    }
    const bool process = b == 2;
    for (int side = 0; side < 2; ++side) {
      const int first = side == 0 ? e.row : e.xRow;
      if (first == 0) continue;
      if (process && side == 0 && first > 17)
        failAt(at, itemText(d) + ": the tubeside rows are 1 to 17");
      if (process && side == 1 && first < 18)
        failAt(at, itemText(d) + ": the X-side rows are 18 to 41");
      const bool x = side == 1;
      for (int r = 0; r < e.repeat; ++r) {
        const int row = first + r;
        if (row > kBlocks[b].rows)
          failAt(at, itemText(d) + ": row " + std::to_string(row) + " lies outside " + e.array);
        for (std::size_t fi = 0; fi < fields.size(); ++fi) {
          const int f = fields[fi];
          Cell& c = t.rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)]
                          [static_cast<std::size_t>(f - 1)];
          if (c.filled)
            failAt(at, itemText(d) + ": " + e.array + " row " + std::to_string(row) + " item " +
                           std::to_string(f) + " is also the item of line " +
                           std::to_string(c.at.line));
          c.filled = true;
          c.at = at;
          c.record = d.record;
          c.sub = e.sub + r;
          const std::string& stem = x && e.hasXName ? e.xName : e.name;
          c.name = e.numbered ? numberedName(stem, 3 * r + (f + 1) / 2) : stem;
          if (c.name.size() > 39)
            failAt(at, itemText(d) + ": the engine's name has 39 characters at most");
          c.kind = x && e.hasXKind ? e.xKind : e.kind;
          c.level = x && e.hasXLevel ? e.xLevel : e.level;
          c.lowPermitted = x && e.hasXMinPermitted ? e.xMinPermitted : d.minPermitted;
          c.lowExpected = x && e.hasXMinExpected ? e.xMinExpected : d.minExpected;
          c.highExpected = x && e.hasXMaxExpected ? e.xMaxExpected : d.maxExpected;
          c.highPermitted = x && e.hasXMaxPermitted ? e.xMaxPermitted : d.maxPermitted;
          c.notApplicable = x && e.hasXNotApplicable ? e.xNotApplicable : e.notApplicable;
          // Defaults belong to the item's first line; a repeated line has none.
          // An item of both sides gives the X-side's where they differ.
          if (r == 0 && fi == 0) {
            const bool both = x && e.row != 0;
            if (both && e.hasXDefault)
              c.builtIn = e.xDefaultValue;
            else if (e.hasDefault && !(both && e.xNoDefault))
              c.builtIn = e.defaultValue;
            if (both && e.hasXApp)
              c.application = e.xApp;
            else if (e.hasApp && !(both && e.xNoApp))
              c.application = e.app;
          } else if (e.hasDefault || e.hasApp) {
            if (e.repeat > 1) failAt(at, itemText(d) + ": a repeated line has no engine default");
          }
          if (!(c.lowPermitted <= c.lowExpected && c.lowExpected <= c.highExpected &&
                c.highExpected <= c.highPermitted))
            failAt(at, itemText(d) + ": the limits run lowest permitted, lowest expected, highest "
                                     "expected, highest permitted");
        }
      }
    }
  }
  for (int b = 0; b < 5; ++b)
    for (int row = 1; row <= kBlocks[b].rows; ++row) {
      const auto& cells = t.rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)];
      for (int f = 1; f <= 6; ++f) {
        const Cell& c = cells[static_cast<std::size_t>(f - 1)];
        if (!c.filled)
          failAt(last, std::string(kBlocks[b].array) + " row " + std::to_string(row) + " item " +
                           std::to_string(f) + " has no item in the databank");
        if (c.record != cells[0].record || c.sub != cells[0].sub)
          failAt(c.at, std::string(kBlocks[b].array) + " row " + std::to_string(row) +
                           " holds items of two record lines");
      }
    }
  return t;
}

std::string realText(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1e7f) return std::to_string(static_cast<long>(v));
  char buf[32];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string recordText(int record, int sub) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", record);
  std::string s = buf;
  if (sub > 0) s += static_cast<char>('A' + sub - 1);
  return s;
}

const char* kHeading =
    "// Generated by tools/keldbank from data/databanks/keld.bank: do not edit. Change the\n"
    "// databank source and regenerate with\n"
    "//   keldbank --engine-tables <source tree> data/databanks/keld.bank\n"
    "// (a test fails when this file differs from what the source generates).\n";

std::string rowTablesText(const Tables& t) {
  std::ostringstream o;
  o << "#pragma once\n" << kHeading;
  o << "// The rows of the input data blocks and what the engine knows of each item: its\n"
       "// name, the unit kind, check level and limits of the range check, and whether the\n"
       "// start of a case marks it not applicable. Row 0 of each table is empty; the\n"
       "// performance table holds the rows of one curve.\n\n"
       "#include <array>\n\n"
       "#include \"engine/common/input_blocks.h\"\n"
       "#include \"engine/control/deck_tables.h\"\n\n"
       "namespace keld::engine::deck_tables {\n\n"
       "// clang-format off\n";
  for (int b = 0; b < 5; ++b) {
    o << "inline constexpr std::array<RowFacts, " << kRowBounds[b] << " + 1> " << kBlocks[b].table
      << "{{\n    {},\n";
    for (int row = 1; row <= kBlocks[b].rows; ++row) {
      const auto& cells = t.rows[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)];
      o << "    // row " << row << ": " << recordText(cells[0].record, cells[0].sub) << "\n";
      o << "    {" << cells[0].record << ", " << cells[0].sub << ", {{\n";
      for (int f = 0; f < 6; ++f) {
        const Cell& c = cells[static_cast<std::size_t>(f)];
        o << "        {" << quoted(c.name) << ", {" << c.kind << ", " << c.level << ", "
          << realText(c.lowPermitted) << ", " << realText(c.lowExpected) << ", "
          << realText(c.highExpected) << ", " << realText(c.highPermitted) << "}, "
          << (c.notApplicable ? "true" : "false") << "},\n";
      }
      o << "    }}},\n";
    }
    o << "}};\n\n";
  }
  o << "// clang-format on\n\n}  // namespace keld::engine::deck_tables\n";
  return o.str();
}

std::string defaultRowsText(const Tables& t) {
  std::ostringstream o;
  o << "#pragma once\n" << kHeading;
  o << "// The engine's built-in default rows of each block and the two rows of the\n"
       "// default set of application 1, in internal units (N: no default). The\n"
       "// defaults derived from the tube outside diameter hold placeholders here.\n\n"
       "#include \"engine/input/inpdef.h\"\n\n"
       "namespace keld::engine::default_rows {\n\n"
       "inline constexpr float N = kNoDefault;\n\n"
       "// clang-format off\n";
  struct Set {
    const char* name;
    int block;
    bool application;
  };
  const Set sets[] = {{"kOptionDefaults", 0, false},     {"kGeometryDefaults", 1, false},
                      {"kProcessDefaults", 2, false},    {"kDistributionDefaults", 3, false},
                      {"kApplicationGeometry", 1, true}, {"kApplicationProcess", 2, true}};
  for (const Set& s : sets) {
    o << "inline constexpr DefaultRow " << s.name << "[] = {\n";
    int count = 0;
    for (int row = 1; row <= kBlocks[s.block].rows; ++row) {
      const auto& cells = t.rows[static_cast<std::size_t>(s.block)][static_cast<std::size_t>(row)];
      bool any = false;
      for (const Cell& c : cells)
        any = any || (s.application ? c.application : c.builtIn).has_value();
      if (!any) continue;
      ++count;
      o << "    {" << row << ", {";
      for (int f = 0; f < 6; ++f) {
        const auto& v = s.application ? cells[static_cast<std::size_t>(f)].application
                                      : cells[static_cast<std::size_t>(f)].builtIn;
        o << (f ? ", " : "") << (v ? realText(*v) : std::string("N"));
      }
      o << "}},  // " << recordText(cells[0].record, cells[0].sub) << "\n";
    }
    if (count == 0) o << "    {0, {N, N, N, N, N, N}},  // none\n";
    o << "};\n";
  }
  o << "// clang-format on\n\n}  // namespace keld::engine::default_rows\n";
  return o.str();
}

// The process items of both sides whose X-side limits are not the item's
// (the compiled databank holds the tubeside's): for the data model's range
// check of a value of the X side.
std::string xSideLimitsText(const CompiledBank& bank) {
  std::ostringstream o;
  o << "#pragma once\n" << kHeading;
  o << "// The limits of the range check of the process items whose X-side limits are\n"
       "// not the tubeside's, which the compiled databank holds: in internal units,\n"
       "// lowest permitted, lowest expected, highest expected, highest permitted.\n\n"
       "namespace keld::datamodel {\n\n"
       "struct XSideLimits {\n"
       "  int record, item;\n"
       "  float minPermitted, minExpected, maxExpected, maxPermitted;\n"
       "};\n\n"
       "// clang-format off\n"
       "inline constexpr XSideLimits kXSideLimits[] = {\n";
  int count = 0;
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    const EngineItemDef& e = bank.engine[k];
    if (e.array != "DTPR" || e.row == 0 || e.xRow == 0) continue;
    const int level = e.hasXLevel ? e.xLevel : e.level;
    if (level == 0) continue;
    const float lowPermitted = e.hasXMinPermitted ? e.xMinPermitted : d.minPermitted;
    const float lowExpected = e.hasXMinExpected ? e.xMinExpected : d.minExpected;
    const float highExpected = e.hasXMaxExpected ? e.xMaxExpected : d.maxExpected;
    const float highPermitted = e.hasXMaxPermitted ? e.xMaxPermitted : d.maxPermitted;
    if (lowPermitted == d.minPermitted && lowExpected == d.minExpected &&
        highExpected == d.maxExpected && highPermitted == d.maxPermitted)
      continue;
    ++count;
    o << "    {" << d.record << ", " << d.item << ", " << realText(lowPermitted) << ", "
      << realText(lowExpected) << ", " << realText(highExpected) << ", " << realText(highPermitted)
      << "},\n";
  }
  if (count == 0) o << "    {0, 0, 0.0f, 0.0f, 0.0f, 0.0f},  // none\n";
  o << "};\n// clang-format on\n\n}  // namespace keld::datamodel\n";
  return o.str();
}

// ---- the KELD checks ----

bool isBlankDefault(const ItemDef& d) { return d.defaultText == "Blank"; }

const EnumDef* entry(const CompiledBank& bank, const ItemDef& d, int k) {
  if (k < 0 || k >= d.enumCount) return nullptr;
  return &bank.enums[static_cast<std::size_t>(d.enumIndex + k)];
}

// The engine default of an item agrees with the data model's, or the data
// model leaves it to the engine ("Blank").
void checkDefault(const CompiledBank& bank, std::size_t k) {
  const ItemDef& d = bank.items[k];
  const EngineItemDef& e = bank.engine[k];
  const SourceAt& at = bank.itemAt[k];
  const bool byCase = e.hasApp || e.hasXApp || e.derived;
  if (byCase) {
    if (!isBlankDefault(d))
      failAt(at, itemText(d) + ": the engine decides this default by application or from another "
                               "item; the databank's default is \"Blank\"");
    if (d.type == 3) {
      const EnumDef* def = entry(bank, d, d.defaultInt);
      if (!def || def->stored != "*")
        failAt(at, itemText(d) + ": an enumeration with the default \"Blank\" defaults to an entry "
                                 "\"*\", which writes the value as not given");
    }
    return;
  }
  std::optional<float> engine;
  if (e.hasDefault) engine = e.defaultValue;
  if (e.hasXDefault) {
    if (engine && *engine != e.xDefaultValue)
      failAt(at, itemText(d) + ": the two sides' defaults differ; the databank holds one");
    engine = e.xDefaultValue;
  }
  if (!engine) {
    if ((d.type == 1 || d.type == 2) && !d.defaultText.empty() && !isBlankDefault(d))
      failAt(at,
             itemText(d) + ": the engine has no default for this item; neither has the databank");
    return;
  }
  switch (d.type) {
  case 1:
    if (d.defaultText.empty() || isBlankDefault(d) || d.defaultInt != *engine)
      failAt(at, itemText(d) + ": the default is the engine's, " + realText(*engine));
    break;
  case 2:
    if (d.defaultText.empty() || isBlankDefault(d) || d.defaultReal != *engine)
      failAt(at, itemText(d) + ": the default is the engine's, " + realText(*engine));
    break;
  case 3: {
    const EnumDef* def = entry(bank, d, d.defaultInt);
    auto n = def ? numberOf(def->stored) : std::nullopt;
    if (!n || *n != *engine)
      failAt(at, itemText(d) + ": the default entry's stored value is the engine's default, " +
                     realText(*engine));
    break;
  }
  default: failAt(at, itemText(d) + ": an engine default on an item that holds no number");
  }
}

// The quantity positions of the data model's unit table whose factors are the
// engine unit kind's in unit sets 1 to 3 (within the fifth digit); kind 0
// takes a quantity that is 1 in every set, or none.
const std::map<int, std::set<int>>& quantitiesOfKind() {
  static const std::map<int, std::set<int>> kinds = {{0, {0, 14, 23, 25, 36, 47}},
                                                     {1, {2, 4, 10, 18}},
                                                     {2, {1}},
                                                     {3, {16}},
                                                     {4, {11}},
                                                     {5, {34}},
                                                     {6, {8}},
                                                     {7, {7}},
                                                     {8, {5}},
                                                     {9, {31}},
                                                     {10, {20}},
                                                     {12, {12, 19}},
                                                     {13, {13}},
                                                     {15, {3}},
                                                     {18, {17}},
                                                     {21, {30}},
                                                     {25, {27}},
                                                     {27, {35}},
                                                     {28, {28}},
                                                     {31, {36}},
                                                     {39, {37}}};
  return kinds;
}

// An engine item converts like the engine: by a quantity of the engine's unit
// kind where the engine converts it, by none (or a quantity of factor 1) where
// it does not. Both sides of a process item convert alike.
void checkQuantity(const CompiledBank& bank, std::size_t k) {
  const ItemDef& d = bank.items[k];
  const EngineItemDef& e = bank.engine[k];
  if (d.type != 2) return;
  // The engine takes the unit kind of these from other items (itemUnitKind):
  // the parameters of 242 from the fouling option 240.1, the fin data points
  // 254, 255, 259, 260 from the fin format codes. Their quantity is the data
  // model's choice.
  if ((d.record == 242 && d.item % 2 == 0) || d.record == 254 || d.record == 255 ||
      d.record == 259 || d.record == 260)
    return;
  const bool converted =
      e.array != "DTOP" && e.array != "DTPF" && e.kind > 0 && (e.level > 0 || e.array == "DTDS");
  const int kind = converted ? e.kind : 0;
  auto it = quantitiesOfKind().find(kind);
  if (it == quantitiesOfKind().end())
    failAt(bank.itemAt[k], itemText(d) +
                               ": the data model has no quantity for the engine's unit kind " +
                               std::to_string(kind));
  if (!it->second.count(d.units))
    failAt(bank.itemAt[k], itemText(d) + ": quantity " + std::to_string(d.units) +
                               " does not convert like the engine's unit kind " +
                               std::to_string(kind));
}

// The columns an item fills on its line; a 710 item also fills the field
// three widths to its right.
struct Span {
  int first, last;
};

}  // namespace

std::vector<GeneratedFile> engineTables(const CompiledBank& bank) {
  const Tables t = buildTables(bank);
  return {{"engine/control/deck_tables_generated.h", rowTablesText(t)},
          {"engine/input/default_rows_generated.h", defaultRowsText(t)},
          {"datamodel/checks/xside_limits_generated.h", xSideLimitsText(bank)}};
}

void checkKeldBank(const CompiledBank& bank) {
  const SourceAt end = bank.itemAt.empty() ? SourceAt{} : bank.itemAt.back();
  auto at = [&](std::size_t k) -> const SourceAt& { return bank.itemAt[k]; };
  // The program tag: position 0 of the item definitions and of the start data.
  if (bank.items.size() < 6) failAt(end, "the KELD databank begins with the START record's items");
  {
    const ItemDef& tag = bank.items[0];
    if (tag.record != 0 || tag.type != 4 || tag.defaultText != "KELD6")
      failAt(at(0), "position 0 of the items is the START record's program tag, a text with the "
                    "default \"KELD6\"");
    if (bank.values[0].empty() || bank.values[0][0].itemIndex != 0)
      failAt(end, "position 0 of the start data is the program tag");
    const ItemDef& run = bank.items[5];
    if (run.record != 0 || run.item != 8 || run.type != 3)
      failAt(at(5), "position 5 of the items is the run type, the enumerated START item 0.8");
  }
  // Exactly one enumerated "mode" item: the calculation mode 0.5.
  int modes = 0;
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    if (d.type != 3 || lower(d.label).find("mode") == std::string::npos) continue;
    ++modes;
    if (d.record != 0 || d.item != 5 || d.label != "Calculation Mode")
      failAt(
          at(k),
          itemText(d) +
              ": the only enumerated item whose label holds \"mode\" is 0.5, \"Calculation Mode\"");
    if (d.enumCount < 1 || d.enumCount > 8)
      failAt(at(k), "the calculation mode has one to eight entries");
    if (lower(bank.enums[static_cast<std::size_t>(d.enumIndex)].display).find("design") != 0)
      failAt(at(k), "the first calculation mode is the design mode");
  }
  if (modes != 1) failAt(end, "the KELD databank has exactly one enumerated \"mode\" item, 0.5");
  for (int item : {6, 7, 9}) {
    bool found = false;
    for (const ItemDef& d : bank.items)
      found = found || (d.record == 0 && d.item == item && d.type == (item == 9 ? 0 : 1));
    if (!found)
      failAt(end, "the START record holds item " + std::to_string(item) +
                      (item == 9 ? ", the basic-mode switch (yes/no)" : ", a count (integer)"));
  }
  // The "Units" items: item 2 of every block key line, stored values S, B, M.
  for (int record : {1, 101, 201, 601, 701}) {
    bool found = false;
    for (const ItemDef& d : bank.items)
      found = found || (d.record == record && d.item == 2 && d.label == "Units");
    if (!found)
      failAt(end,
             "item 2 of the block key line " + std::to_string(record) + " is labelled \"Units\"");
  }
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    if (d.label != "Units") continue;
    const EnumDef* s = entry(bank, d, 0);
    const EnumDef* b = entry(bank, d, 1);
    const EnumDef* m = entry(bank, d, 2);
    if (d.type != 3 || d.enumCount != 3 || s->stored != "S" || b->stored != "B" || m->stored != "M")
      failAt(at(k),
             itemText(d) +
                 ": a \"Units\" item is an enumeration of \"S\", \"B\", \"M\" in this order");
  }
  // Calculation-mode masks within the modes the databank has.
  int modeCount = 0;
  for (const ItemDef& d : bank.items)
    if (d.record == 0 && d.item == 5) modeCount = d.enumCount;
  const int allModes = (1 << modeCount) - 1;
  for (std::size_t k = 0; k < bank.items.size(); ++k)
    if ((bank.items[k].calcMode & ~allModes) != 0)
      failAt(at(k), itemText(bank.items[k]) + ": its calculation modes lie outside the " +
                        std::to_string(modeCount) + " modes");
  for (std::size_t r = 0; r < bank.records.size(); ++r)
    if ((bank.records[r].calcMode & ~allModes) != 0)
      failAt(bank.recordAt[r], "the record's calculation modes lie outside the " +
                                   std::to_string(modeCount) + " modes");
  // The desktop program's limits: at most 10 tabbed forms, at most 15 tabs of
  // a form in any one calculation mode.
  if (bank.forms.size() > 10) failAt(bank.formAt[10], "the KELD databank has at most 10 forms");
  for (std::size_t f = 0; f < bank.forms.size(); ++f)
    for (int mode = 0; mode < modeCount; ++mode) {
      int tabs = 0;
      for (std::size_t r = 0; r < bank.records.size(); ++r) {
        const RecordDef& rec = bank.records[r];
        if (rec.groupNumber != static_cast<std::int16_t>(f)) continue;
        if (rec.calcMode != 0 && (rec.calcMode & (1 << mode)) == 0) continue;
        if (++tabs > 15)
          failAt(bank.recordAt[r], "the form \"" + bank.forms[f].name +
                                       "\" has more than 15 tabs in calculation mode " +
                                       std::to_string(mode + 1));
      }
    }
  // The material items take the material list after their one entry.
  for (int m = 0; m < 6; ++m) {
    const int record = 141 + m / 2, item = m % 2 == 0 ? 1 : 4;
    bool found = false;
    for (std::size_t k = 0; k < bank.items.size(); ++k) {
      const ItemDef& d = bank.items[k];
      if (d.record != record || d.item != item) continue;
      found = true;
      if (d.type != 3 || d.enumCount != 1 || entry(bank, d, 0)->stored != "*")
        failAt(at(k), itemText(d) +
                          ": a material item is an enumeration of the one entry \"*\", which the "
                          "material list follows (its first material, code 1, at index 1)");
    }
    if (!found)
      failAt(end, "the material item " + std::to_string(record) + "." + std::to_string(item) +
                      " is missing");
  }
  // Record 710: labels with the prefix that the 700 block's load strips, the
  // last three templates of the 700 block, a tab the load recognises.
  bool performanceTab = false;
  for (const RecordDef& r : bank.records)
    performanceTab =
        performanceTab || r.label == "Fin Performance" || r.label == "Performance Data";
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    if (d.record != 710) continue;
    if (d.label.size() <= 6 || d.label.compare(0, 6, "Curve ") != 0)
      failAt(at(k),
             itemText(d) +
                 ": a 710 label begins with the six characters \"Curve \" that the load strips");
  }
  {
    const auto& v = bank.values[6];
    if (!v.empty()) {
      if (!performanceTab)
        failAt(end, "the 700 block's tab is labelled \"Fin Performance\" or \"Performance Data\"");
      if (v.size() < 3)
        failAt(bank.valueAt[6].back(), "the 700 block ends with the three values of a 710 group");
      for (int j = 0; j < 3; ++j) {
        const ValueDef& x = v[v.size() - 3 + static_cast<std::size_t>(j)];
        if (x.record != 710 || x.item != j + 1)
          failAt(bank.valueAt[6][v.size() - 3 + static_cast<std::size_t>(j)],
                 "the 700 block ends with the values 710.1, 710.2 and 710.3");
      }
    }
  }
  for (std::size_t k = 0; k < bank.items.size(); ++k) {
    const ItemDef& d = bank.items[k];
    // The reader turns a thermosyphon answer on 102 into another calculation mode.
    if (d.record == 102 && lower(d.label).find("thermosyphon") != std::string::npos)
      failAt(at(k), itemText(d) + ": no item of record 102 is labelled with \"thermosyphon\"");
    // The writer writes the leading number of a "Tube Type" value of 3 or more.
    if (d.label == "Tube Type") {
      if (d.type != 3) failAt(at(k), "a \"Tube Type\" item is an enumeration");
      for (int j = 0; j < d.enumCount; ++j) {
        const EnumDef* x = entry(bank, d, j);
        const int t = std::atoi(x->display.substr(0, 5).c_str());
        auto n = numberOf(x->stored);
        if (t >= 3 && (!n || *n != t))
          failAt(at(k), "a \"Tube Type\" entry whose text begins with " + std::to_string(t) +
                            " stores " + std::to_string(t));
      }
    }
    // A zero default temperature would not be converted into the block's units.
    if (d.type == 2 && d.units == 16 && d.defaultReal == 0 && !d.defaultText.empty() &&
        !isBlankDefault(d))
      failAt(at(k), itemText(d) + ": a temperature item has no default of exactly 0");
    // Every deck field lies within columns 5 to 64 (the START line's from 7).
    if (d.offset > 0) {
      const int right = d.offset + d.size - 1 + (d.record == 710 ? 3 * d.size : 0);
      if (d.size < 1 || d.offset < 5 || right > 64)
        failAt(at(k), itemText(d) + ": its field lies outside columns 5 to 64");
    }
    if (!bank.engine[k].array.empty()) {
      checkDefault(bank, k);
      checkQuantity(bank, k);
    }
  }
  // No two items of one deck line overlap in a calculation mode. A line is a
  // run of the value table within one record; a new line begins where an item
  // starts in column 5 or is item 1 (the writer's rule), except on the START line.
  for (std::size_t t = 0; t < 8; ++t) {
    const auto& values = bank.values[t];
    std::vector<std::size_t> line;
    auto checkLine = [&] {
      for (std::size_t a = 0; a < line.size(); ++a)
        for (std::size_t b = a + 1; b < line.size(); ++b) {
          const ItemDef& x = bank.items[static_cast<std::size_t>(values[line[a]].itemIndex)];
          const ItemDef& y = bank.items[static_cast<std::size_t>(values[line[b]].itemIndex)];
          if (x.offset <= 0 || y.offset <= 0) continue;
          if (x.calcMode != 0 && y.calcMode != 0 && (x.calcMode & y.calcMode) == 0) continue;
          auto spans = [](const ItemDef& d) {
            std::vector<Span> s{{d.offset, d.offset + d.size - 1}};
            if (d.record == 710) s.push_back({d.offset + 3 * d.size, d.offset + 4 * d.size - 1});
            return s;
          };
          for (const Span& p : spans(x))
            for (const Span& q : spans(y))
              if (p.first <= q.last && q.first <= p.last)
                failAt(bank.valueAt[t][line[b]],
                       itemText(y) + " overlaps " + itemText(x) + " on its deck line");
        }
      line.clear();
    };
    for (std::size_t k = 0; k < values.size(); ++k) {
      const ItemDef& d = bank.items[static_cast<std::size_t>(values[k].itemIndex)];
      if (!line.empty()) {
        const ItemDef& prev = bank.items[static_cast<std::size_t>(values[line.back()].itemIndex)];
        const bool newLine =
            prev.record != d.record || (d.record != 0 && (d.offset == 5 || d.item == 1));
        if (newLine) checkLine();
      }
      line.push_back(k);
    }
    checkLine();
  }
  // The engine's facts are complete and consistent.
  (void)engineTables(bank);
}

}  // namespace keld::keldbank
