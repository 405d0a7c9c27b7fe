#include "tools/keldbank/bank_compiler.h"

#include "tools/keldbank/keld_bank.h"
#include "platform/checksum.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace keld::keldbank {

namespace {

// One source line: its kind and its named columns.
struct Line {
  std::string file;
  int number = 0;
  std::string kind;
  std::map<std::string, std::string> columns;
  mutable std::set<std::string> used;

  [[noreturn]] void fail(const std::string& what) const { throw CompileError(file, number, what); }

  bool has(const std::string& name) const { return columns.count(name) != 0; }
  std::string text(const std::string& name, const std::string& def = "") const {
    auto it = columns.find(name);
    used.insert(name);
    return it == columns.end() ? def : it->second;
  }
  std::string required(const std::string& name) const {
    if (!has(name)) fail("the column \"" + name + "\" is missing");
    return text(name);
  }
  long long integer(const std::string& name, long long lo, long long hi, long long def = 0) const {
    if (!has(name)) return text(name), def;
    std::string v = text(name);
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || errno != 0)
      fail("\"" + name + "\" is not a whole number: \"" + v + "\"");
    if (n < lo || n > hi)
      fail("\"" + name + "\" = " + v + " does not fit in " + std::to_string(lo) + " to " +
           std::to_string(hi));
    return n;
  }
  std::int16_t i16(const std::string& name, std::int16_t def = 0) const {
    return static_cast<std::int16_t>(integer(name, INT16_MIN, INT16_MAX, def));
  }
  std::int32_t i32(const std::string& name) const {
    return static_cast<std::int32_t>(integer(name, INT32_MIN, INT32_MAX, 0));
  }
  float real(const std::string& name) const {
    if (!has(name)) return 0.0f;
    std::string v = text(name);
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38)
      fail("\"" + name + "\" is not a single-precision number: \"" + v + "\"");
    return static_cast<float>(d);
  }
  // A text of the field's width, plain printable ASCII.
  std::string field(const std::string& name, std::size_t width, bool mandatory = false) const {
    std::string v = mandatory ? required(name) : text(name);
    if (v.size() > width)
      fail("\"" + name + "\" has " + std::to_string(v.size()) + " characters; its field holds " +
           std::to_string(width));
    for (unsigned char c : v)
      if (c < 32 || c > 126) fail("\"" + name + "\" holds a character that is not plain ASCII");
    return v;
  }
  void checkAllUsed() const {
    for (const auto& c : columns)
      if (!used.count(c.first)) fail("unknown column \"" + c.first + "\" for a " + kind + " line");
  }
};

std::vector<Line> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(path, 0, "cannot be read");
  std::vector<Line> out;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line line;
    line.file = path;
    line.number = number;
    std::size_t i = 0;
    auto skipBlanks = [&] {
      while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
        ++i;
    };
    skipBlanks();
    if (i >= raw.size() || raw[i] == '#') continue;
    while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '#')
      line.kind += raw[i++];
    for (;;) {
      skipBlanks();
      if (i >= raw.size() || raw[i] == '#') break;
      std::string name;
      while (i < raw.size() && raw[i] != '=' && raw[i] != ' ' && raw[i] != '\t')
        name += raw[i++];
      if (i >= raw.size() || raw[i] != '=') {
        // A bare word (for the databank line).
        line.columns["_" + std::to_string(line.columns.size())] = name;
        continue;
      }
      ++i;
      std::string value;
      if (i < raw.size() && raw[i] == '"') {
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char c = raw[i++];
          if (c == '\\' && i < raw.size()) {
            value += raw[i++];
            continue;
          }
          if (c == '"') {
            closed = true;
            break;
          }
          value += c;
        }
        if (!closed) line.fail("a quoted text is not closed");
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '#')
          value += raw[i++];
      }
      if (line.columns.count(name)) line.fail("the column \"" + name + "\" is given twice");
      line.columns[name] = value;
    }
    out.push_back(std::move(line));
  }
  return out;
}

// The engine columns of an item line.
EngineItemDef parseEngineColumns(const Line& l) {
  EngineItemDef e;
  e.file = l.file;
  e.line = l.number;
  e.array = l.text("array");
  const bool any = l.has("row") || l.has("x-row") || l.has("name") || l.has("kind") ||
                   l.has("level") || l.has("default") || l.has("app");
  if (e.array.empty()) {
    if (any) l.fail("engine columns on an item without \"array\"");
    return e;
  }
  if (e.array != "DTOP" && e.array != "DTGM" && e.array != "DTPR" && e.array != "DTDS" &&
      e.array != "DTPF")
    l.fail("\"array\" is DTOP, DTGM, DTPR, DTDS or DTPF, not \"" + e.array + "\"");
  e.row = static_cast<int>(l.integer("row", 1, 200, 0));
  e.xRow = static_cast<int>(l.integer("x-row", 1, 200, 0));
  if (e.row == 0 && e.xRow == 0) l.fail("an engine item names its \"row\" (or \"x-row\")");
  if (e.xRow != 0 && e.array != "DTPR") l.fail("only the process block has X-side rows");
  e.sub = static_cast<int>(l.integer("sub", 0, 26, 0));
  e.repeat = static_cast<int>(l.integer("repeat", 1, 27, 1));
  e.secondField = static_cast<int>(l.integer("second-field", 1, 6, 0));
  e.name = l.field("name", 39, true);
  e.numbered = l.integer("numbered", 0, 1, 0) != 0;
  e.hasXName = l.has("x-name");
  e.xName = l.field("x-name", 39);
  e.kind = static_cast<int>(l.integer("kind", -99, 99, 0));
  e.level = static_cast<int>(l.integer("level", 0, 2, 0));
  e.hasXKind = l.has("x-kind");
  e.xKind = static_cast<int>(l.integer("x-kind", -99, 99, 0));
  e.hasXLevel = l.has("x-level");
  e.xLevel = static_cast<int>(l.integer("x-level", 0, 2, 0));
  e.hasXMinPermitted = l.has("x-min-permitted");
  e.xMinPermitted = l.real("x-min-permitted");
  e.hasXMaxPermitted = l.has("x-max-permitted");
  e.xMaxPermitted = l.real("x-max-permitted");
  e.hasXMinExpected = l.has("x-min-expected");
  e.xMinExpected = l.real("x-min-expected");
  e.hasXMaxExpected = l.has("x-max-expected");
  e.xMaxExpected = l.real("x-max-expected");
  e.hasDefault = l.has("default");
  e.defaultValue = l.real("default");
  e.hasXDefault = l.has("x-default");
  e.xDefaultValue = l.real("x-default");
  e.xNoDefault = l.integer("x-no-default", 0, 1, 0) != 0;
  e.hasApp = l.has("app");
  e.app = l.real("app");
  e.hasXApp = l.has("x-app");
  e.xApp = l.real("x-app");
  e.xNoApp = l.integer("x-no-app", 0, 1, 0) != 0;
  e.derived = l.integer("derived", 0, 1, 0) != 0;
  e.notApplicable = l.integer("na", 0, 1, 0) != 0;
  e.hasXNotApplicable = l.has("x-na");
  e.xNotApplicable = l.integer("x-na", 0, 1, 0) != 0;
  return e;
}

void fits16(const Line& at, long long n, const std::string& what) {
  if (n > INT16_MAX) at.fail(what + " (" + std::to_string(n) + ") does not fit 16 bits");
}

// ---- the compiled databank ----

void parseCompiled(const std::vector<Line>& lines, CompiledBank& bank) {
  std::map<std::string, std::int16_t> formByName;
  std::vector<const Line*> recordLines, itemLines;
  const Line* lastItem = nullptr;
  for (const Line& l : lines) {
    if (l.kind == "form") {
      FormDef f;
      f.name = l.field("name", 32767, true);
      f.groupRecordIndex = l.i16("group-record");
      if (formByName.count(f.name)) l.fail("the form \"" + f.name + "\" is defined twice");
      fits16(l, static_cast<long long>(bank.forms.size()), "the number of forms");
      formByName[f.name] = static_cast<std::int16_t>(bank.forms.size());
      bank.forms.push_back(f);
      bank.formAt.push_back({l.file, l.number});
    } else if (l.kind == "record") {
      RecordDef r;
      std::string form = l.required("form");
      auto it = formByName.find(form);
      if (it == formByName.end()) l.fail("no form \"" + form + "\" is defined above this record");
      r.groupNumber = it->second;
      r.objectNumber = l.i16("object");
      r.label = l.field("label", 40, true);
      r.tabType = l.i16("tab-type");
      r.specEdit = l.i16("special-edit");
      r.calcMode = l.i16("calc-mode");
      r.multiCard = l.i16("multi-card");
      r.columns = l.i16("columns");
      r.heading = l.field("heading", 32767);
      r.help = l.i32("help");
      fits16(l, static_cast<long long>(bank.items.size()),
             "the position of the record's first item");
      r.itemIndex = static_cast<std::int16_t>(bank.items.size());
      bank.records.push_back(r);
      bank.recordAt.push_back({l.file, l.number});
      recordLines.push_back(&l);
      lastItem = nullptr;
    } else if (l.kind == "item") {
      if (bank.records.empty()) l.fail("an item before any record");
      ItemDef d;
      d.record = l.i16("record");
      if (!l.has("record")) l.required("record");
      d.item = l.i16("item");
      if (!l.has("item")) l.required("item");
      d.label = l.field("label", 40, true);
      d.type = static_cast<std::int16_t>(l.integer("type", 0, 6));
      d.calcMode = l.i16("calc-mode");
      d.mode = l.i16("mode");
      d.basic = l.i16("basic");
      d.defaultText = l.field("default-text", 40);
      d.units = static_cast<std::int16_t>(l.integer("units", 0, 48));
      d.errorCode = l.i16("error-code");
      d.minPermitted = l.real("min-permitted");
      d.maxPermitted = l.real("max-permitted");
      d.minExpected = l.real("min-expected");
      d.maxExpected = l.real("max-expected");
      d.required = l.i16("required");
      d.specialEdit = l.i16("special-edit");
      d.offset = l.i16("offset");
      d.size = l.i16("size");
      d.help = l.i32("help");
      d.defaultInt = l.i16("default-int");
      d.defaultReal = l.real("default-real");
      bank.engine.push_back(parseEngineColumns(l));
      bank.itemAt.push_back({l.file, l.number});
      fits16(l, static_cast<long long>(bank.enums.size()),
             "the position of the item's first value");
      d.enumIndex = static_cast<std::int16_t>(bank.enums.size());
      d.recordIndex = static_cast<std::int16_t>(bank.records.size() - 1);
      fits16(l, static_cast<long long>(bank.items.size()), "the number of item definitions");
      bank.items.push_back(d);
      itemLines.push_back(&l);
      RecordDef& r = bank.records.back();
      r.itemCount = static_cast<std::int16_t>(r.itemCount + 1);
      lastItem = &l;
    } else if (l.kind == "enum") {
      if (!lastItem) l.fail("an enumeration value that follows no item");
      EnumDef e;
      e.stored = l.field("stored", 40, true);
      e.display = l.field("display", 80);
      e.picture = l.i16("picture");
      fits16(l, static_cast<long long>(bank.enums.size()), "the number of enumeration values");
      bank.enums.push_back(e);
      ItemDef& d = bank.items.back();
      d.enumCount = static_cast<std::int16_t>(d.enumCount + 1);
    } else if (l.kind == "value") {
      // Handled in a second pass, once every item definition is known.
    } else {
      l.fail("unknown line kind \"" + l.kind + "\"");
    }
  }
  for (const Line& l : lines) {
    if (l.kind != "value") continue;
    std::string table = l.required("table");
    int t = -1;
    for (int k = 0; k < 8; ++k)
      if (table == kValueTables[k]) t = k;
    if (t < 0) l.fail("unknown value table \"" + table + "\"");
    ValueDef v;
    if (!l.has("record") || !l.has("item"))
      l.fail("a value names its item by \"record\" and \"item\"");
    v.record = l.i16("record");
    v.item = l.i16("item");
    long long variant = l.integer("variant", 0, 32767, 0);
    long long seen = 0, found = -1;
    for (std::size_t k = 0; k < bank.items.size(); ++k)
      if (bank.items[k].record == v.record && bank.items[k].item == v.item && seen++ == variant) {
        found = static_cast<long long>(k);
        break;
      }
    if (found < 0)
      l.fail("no item definition " + std::to_string(v.record) + ", " + std::to_string(v.item) +
             (variant ? " (variant " + std::to_string(variant) + ")" : std::string()));
    v.itemIndex = static_cast<std::int16_t>(found);
    v.intVal = l.i16("int");
    v.realVal = l.real("real");
    v.text = l.field("text", 60);
    fits16(l, static_cast<long long>(bank.values[static_cast<std::size_t>(t)].size()),
           "the number of values");
    bank.values[static_cast<std::size_t>(t)].push_back(v);
    bank.valueAt[static_cast<std::size_t>(t)].push_back({l.file, l.number});
  }
  for (const Line& l : lines)
    l.checkAllUsed();

  const Line& endLine = lines.back();
  if (bank.records.size() < 2)
    endLine.fail(
        "a compiled databank needs at least two record definitions (a count of 0 reads as none)");
  if (bank.items.size() < 2)
    endLine.fail(
        "a compiled databank needs at least two item definitions (a count of 0 is a format error)");
  if (bank.forms.empty()) endLine.fail("a compiled databank needs at least one form");
  // At most 26 tabs per form in any calculation mode (each mode bit, and the
  // records for all modes).
  for (std::size_t f = 0; f < bank.forms.size(); ++f)
    for (int bit = -1; bit < 16; ++bit) {
      int tabs = 0;
      const Line* last = nullptr;
      for (std::size_t r = 0; r < bank.records.size(); ++r) {
        const RecordDef& rec = bank.records[r];
        if (rec.groupNumber != static_cast<std::int16_t>(f)) continue;
        if (rec.calcMode == 0 || (bit >= 0 && (rec.calcMode & (1 << bit)) != 0))
          ++tabs, last = recordLines[r];
      }
      if (tabs > 26)
        last->fail("the form \"" + bank.forms[f].name + "\" has " + std::to_string(tabs) +
                   " tabs in one calculation mode; a form holds at most 26");
    }
  (void)itemLines;
}

// ---- the physical-property databank ----

void parsePPP(const std::vector<Line>& lines, Bank& bank) {
  int group = -1;
  bool lastWasItem = false;
  bool anyRecordInGroup = false;
  for (const Line& l : lines) {
    if (l.kind == "group") {
      long long n = l.integer("number", 1, 6);
      if (n != group + 2)
        l.fail("groups come in order 1 to 6; expected group " + std::to_string(group + 2));
      group = static_cast<int>(n - 1);
      PPPGroupDef& g = bank.groups[static_cast<std::size_t>(group)];
      bool points = group == 2 || group == 3 || group == 5;
      g.points = points ? static_cast<std::int16_t>(l.integer("points", 1, 32767, 1)) : 0;
      if (points && !l.has("points"))
        l.fail("groups 3, 4 and 6 name their property points (\"points\")");
      if (!points && l.has("points")) l.fail("only groups 3, 4 and 6 have property points");
      lastWasItem = false;
      anyRecordInGroup = false;
      continue;
    }
    if (group < 0) l.fail("a " + l.kind + " line before the first group");
    PPPGroupDef& g = bank.groups[static_cast<std::size_t>(group)];
    const long long p = g.points > 0 ? g.points : 1;
    if (l.kind == "precord") {
      OldRecordDef r;
      r.label = l.field("label", 40, true);
      if (!l.has("first")) l.required("first");
      r.first = l.i16("first");
      r.last = l.i16("last", r.first);
      r.specEdit = l.i16("special-edit");
      r.calcMode = l.i16("calc-mode");
      r.minLines = l.i16("min-lines");
      r.maxLines = l.i16("max-lines");
      r.columns = l.i16("columns");
      r.help = l.i32("help");
      long long position = static_cast<long long>(g.items.size()) * p;
      fits16(l, position, "the position of the record's first item");
      r.itemIndex = static_cast<std::int16_t>(position);
      fits16(l, static_cast<long long>(g.records.size()) + 1, "the number of records");
      g.records.push_back(r);
      lastWasItem = false;
      anyRecordInGroup = true;
    } else if (l.kind == "pitem") {
      if (!anyRecordInGroup) l.fail("an item before any record of its group");
      OldItemDef d;
      d.mode = l.i16("mode");
      d.label = l.field("label", 40, true);
      d.type = static_cast<std::int16_t>(l.integer("type", 0, 4));
      d.units = l.field("units", 2);
      if (d.type == 2 && (d.units.empty() || d.units[0] < 'A' || d.units[0] > 'Z'))
        l.fail("a real item names its quantity by a units letter A to Z");
      d.defaultInt = l.i16("default-int");
      d.defaultText = l.field("default-text", 40);
      d.defaultReal = l.real("default-real");
      d.errorCode = l.i16("error-code");
      d.minExpected = l.real("min-expected");
      d.maxExpected = l.real("max-expected");
      d.minPermitted = l.real("min-permitted");
      d.maxPermitted = l.real("max-permitted");
      d.required = l.i16("required");
      d.record = l.i16("record");
      d.offset = l.i16("offset");
      d.size = l.i16("size");
      d.help = l.i32("help");
      d.enumIndex = static_cast<std::int16_t>(g.enums.size());
      fits16(l, (static_cast<long long>(g.items.size()) + 1) * p, "the number of item definitions");
      g.items.push_back(d);
      OldRecordDef& r = g.records.back();
      fits16(l, r.itemCount + p, "the record's item count");
      r.itemCount = static_cast<std::int16_t>(r.itemCount + p);
      lastWasItem = true;
    } else if (l.kind == "penum") {
      if (!lastWasItem && (g.items.empty() || g.items.back().enumCount == 0))
        l.fail("an enumeration value that follows no item");
      OldEnumDef e;
      e.stored = l.field("stored", 40, true);
      e.display = l.field("display", 80);
      fits16(l, static_cast<long long>(g.enums.size()) + 1, "the number of enumeration values");
      g.enums.push_back(e);
      g.items.back().enumCount = static_cast<std::int16_t>(g.items.back().enumCount + 1);
    } else {
      l.fail("unknown line kind \"" + l.kind + "\"");
    }
  }
  for (const Line& l : lines)
    l.checkAllUsed();
  if (group != 5) lines.back().fail("a physical-property databank has six groups");
}

// ---- writing ----

class Writer {
 public:
  void i16(std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    bytes_ += static_cast<char>(u & 0xFF);
    bytes_ += static_cast<char>(u >> 8);
  }
  void i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
      bytes_ += static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  void f32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    i32(static_cast<std::int32_t>(u));
  }
  void fixed(const std::string& s, std::size_t n) {
    bytes_ += s.substr(0, n);
    if (s.size() < n) bytes_ += std::string(n - s.size(), ' ');
  }
  void variable(const std::string& s) {
    i16(static_cast<std::int16_t>(s.size()));
    bytes_ += s;
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// The count of a new-style table whose count is its highest position.
std::int16_t highest(std::size_t n) { return static_cast<std::int16_t>(static_cast<long>(n) - 1); }

void writeCompiled(const CompiledBank& b, Writer& w) {
  w.i16(highest(b.records.size()));
  for (const RecordDef& r : b.records) {
    w.i16(r.groupNumber), w.i16(r.objectNumber), w.fixed(r.label, 40), w.i16(r.tabType),
        w.i16(r.itemCount);
    w.i16(r.specEdit), w.i16(r.calcMode), w.i16(r.multiCard), w.i16(r.columns),
        w.variable(r.heading);
    w.i32(r.help), w.i16(r.itemIndex);
  }
  w.i16(highest(b.items.size()));
  for (const ItemDef& d : b.items) {
    w.i16(d.record), w.i16(d.item), w.i16(d.calcMode), w.i16(d.mode), w.i16(d.basic),
        w.fixed(d.label, 40);
    w.i16(d.type), w.fixed(d.defaultText, 40), w.i16(d.units), w.i16(d.errorCode);
    w.f32(d.minPermitted), w.f32(d.maxPermitted), w.f32(d.minExpected), w.f32(d.maxExpected);
    w.i16(d.required), w.i16(d.specialEdit), w.i16(d.offset), w.i16(d.size), w.i32(d.help);
    w.i16(d.enumCount), w.i16(d.enumIndex), w.i16(d.recordIndex), w.i16(d.defaultInt),
        w.f32(d.defaultReal);
  }
  w.i16(highest(b.enums.size()));
  for (const EnumDef& e : b.enums)
    w.fixed(e.stored, 40), w.fixed(e.display, 80), w.i16(e.picture);
  for (const auto& table : b.values) {
    w.i16(highest(table.size()));
    for (const ValueDef& v : table)
      w.i16(v.record), w.i16(v.item), w.i16(v.itemIndex), w.i16(v.intVal), w.f32(v.realVal),
          w.fixed(v.text, 60);
  }
  w.i16(highest(b.forms.size()));
  for (const FormDef& f : b.forms)
    w.i16(f.groupRecordIndex), w.variable(f.name);
}

void writePPP(const Bank& b, Writer& w) {
  for (const PPPGroupDef& g : b.groups) {
    w.i16(static_cast<std::int16_t>(g.records.size()));
    for (const OldRecordDef& r : g.records) {
      w.fixed(r.label, 40), w.i16(r.first), w.i16(r.last), w.i16(r.itemIndex), w.i16(r.itemCount);
      w.i16(r.specEdit), w.i16(r.calcMode), w.i16(r.minLines), w.i16(r.maxLines), w.i16(r.columns),
          w.i32(r.help);
    }
    const long p = g.points > 0 ? g.points : 1;
    w.i16(static_cast<std::int16_t>(static_cast<long>(g.items.size()) * p));
    if (g.points > 0) w.i16(g.points);
    for (const OldItemDef& d : g.items) {
      w.i16(d.mode), w.fixed(d.label, 40), w.i16(d.type), w.i16(d.enumCount), w.i16(d.enumIndex);
      w.fixed(d.units, 2), w.i16(d.defaultInt), w.fixed(d.defaultText, 40), w.f32(d.defaultReal),
          w.i16(d.errorCode);
      w.f32(d.minExpected), w.f32(d.maxExpected), w.f32(d.minPermitted), w.f32(d.maxPermitted);
      w.i16(d.required), w.i16(d.record), w.i16(d.offset), w.i16(d.size), w.i32(d.help);
    }
    w.i16(static_cast<std::int16_t>(g.enums.size()));
    for (const OldEnumDef& e : g.enums)
      w.fixed(e.stored, 40), w.fixed(e.display, 80);
  }
}

}  // namespace

Bank parseBankSources(const std::vector<std::string>& paths) {
  std::vector<Line> lines;
  for (const std::string& path : paths) {
    std::vector<Line> more = readLines(path);
    if (more.empty()) throw CompileError(path, 0, "holds no definition");
    if (more.front().kind != "databank")
      more.front().fail("a source begins with its \"databank\" line");
    lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  }
  if (lines.empty()) throw CompileError("(no source)", 0, "no source given");
  Bank bank;
  std::string kind, program;
  std::vector<Line> body;
  for (Line& l : lines) {
    if (l.kind != "databank") {
      body.push_back(std::move(l));
      continue;
    }
    std::string k = l.text("_0");
    if (k != "compiled" && k != "physical-properties")
      l.fail("a databank is \"compiled\" or \"physical-properties\"");
    std::string p = l.text("program");
    if (l.columns.size() != (l.has("program") ? 2u : 1u))
      l.fail("the databank line names its kind and, for a compiled databank, its program only");
    if (!kind.empty() && k != kind) l.fail("the sources build two kinds of databank");
    if (!p.empty()) {
      if (k != "compiled") l.fail("only a compiled databank names its program");
      if (!program.empty() && p != program) l.fail("the sources name two programs");
      program = p;
    }
    kind = k;
  }
  if (body.empty()) throw CompileError(paths.front(), 0, "holds no definition");
  bank.physicalProperties = kind == "physical-properties";
  if (bank.physicalProperties)
    parsePPP(body, bank);
  else
    parseCompiled(body, bank.compiled);
  bank.compiled.program = program;
  if (program == "KELD") checkKeldBank(bank.compiled);
  return bank;
}

std::string writeBank(const Bank& bank) {
  Writer w;
  if (bank.physicalProperties)
    writePPP(bank, w);
  else
    writeCompiled(bank.compiled, w);
  // Sealed, so that the loaders find any damage to the file.
  return platform::sealedBytes(w.take());
}

}  // namespace keld::keldbank
