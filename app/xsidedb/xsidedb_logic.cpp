/*
 * Reads the databank file into row tables, turns one row into the texts of the entry block, places
 * the block's elements, and writes the user's choice into the case. loadEntries has to run first:
 * it fills the global tables and gXsdbEntries, which share one row number. preselectedLine and
 * showEntry read the tables, while chooseEntry goes back to the whole entry so that its check sees
 * the file's own values. Value v of a row is element v + 4 of the entry, since elements 1 to 4 are
 * the options. The layout functions use none of this state and work only from the numbers and the
 * reporter they are given.
 */
#include "app/xsidedb/xsidedb_logic.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/results/results_texts.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "platform/atomic_file.h"

namespace keld::app {

// Identities are kept as the file holds them, padded with blanks, so a comparison has to trim
// them. After a load the name just behind the last entry is empty, provided the table has such a
// row.
std::array<std::string, kXsdbRows> gsXsdbEntryName;
// Options are numbered 1 to 4 and slot 0 stays unused.
std::array<std::array<std::int16_t, 5>, kXsdbRows> giXsdbEntryOption{};
// Values are numbered 1 to 24, with slot 0 unused. A value the entry does not carry is 0, so a
// zero alone does not tell whether the file had it; giXsdbEntryValues does.
std::array<std::array<float, 25>, kXsdbRows> gfXsdbEntryValue{};

}  // namespace keld::app

namespace keld::app::xsidedb {

// How many values each row carries: 24 for a full entry, 16 for the shorter kind. Rows from the
// entry count on keep what an earlier load left, so readers must stay below that count.
std::array<int, kXsdbRows> giXsdbEntryValues{};
// The entries in list order, unrounded and unlimited, unlike the option table. Its size equals the
// count the last load returned.
std::vector<xsideformat::Entry> gXsdbEntries;

namespace {

namespace xf = keld::xsideformat;

// Cuts blanks at both ends but keeps those inside, and takes no other white space. Text of blanks
// alone returns early, because substr would throw when given npos as its start.
std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// True as well when no lines are left from the given index on.
bool blankLines(const std::vector<std::string>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

// A code of the file as a 16-bit option, as the engine takes it.
std::int16_t option(float v) {
  // Limiting before the cast matters: a code of 9.9E9 becomes 32767, while a plain cast to 16 bits
  // would keep only the low bits and could turn it into a valid-looking option.
  const int n = xf::elementCode(v);
  return static_cast<std::int16_t>(n < -32768 ? -32768 : n > 32767 ? 32767 : n);
}

// The first value item of the record in the process data, or -1.
int firstItemOf(std::int16_t record) {
  // Searches from the front, so the result is the lowest index with that record number. The
  // maximum is the last valid index, not a count.
  auto data = fn_objProcessData();
  const std::int16_t last = fn_iProcessDataMax();
  for (std::int16_t i = 0; i <= last; ++i)
    if (data->Item(0, i)->iInpRecNum() == record) return i;
  return -1;
}

// The selection item and the data records of each source 1 to 4.
struct Source {
  // The offset counts from the record's first item, starting at 0, so offset 3 means item 4. Users
  // add it to firstItemOf.
  std::int16_t record, offset, first, second;
};
// For example, source 2 keeps its choice in record 250, item 6, and its own data in records 255
// and 257.
constexpr Source kSources[] = {
    {250, 3, 254, 256}, {250, 5, 255, 257}, {258, 1, 259, 261}, {258, 3, 260, 262}};

// For reading only. chooseEntry refuses such sources itself, so a wrong number never leads to a
// write into source 4.
const Source& sourceOf(std::int16_t source) {
  // The read of the preselection takes any other value as source 4.
  return kSources[source >= 1 && source <= 4 ? source - 1 : 3];
}

}  // namespace

LoadResult loadEntries(const std::string& folder) {
  LoadResult out;
  // Emptied before the file is touched, so that after a failed read no entry of an earlier load
  // can still be chosen.
  gXsdbEntries.clear();
  const std::string path = xf::databankFileToRead(folder);
  std::vector<std::string> lines;
  std::string error;
  // The kind of fault separates a databank that does not exist, which is normal and silent, from
  // one that is there but cannot be read, which gets a box. In both cases the lines stay empty and
  // the code below ends with a count of 0.
  platform::ReadFault fault = platform::ReadFault::None;
  if (std::optional<std::string> bytes =
          platform::readWholeFile(path, xf::kMaxDatabankBytes, &error, &fault))
    lines = xf::splitLines(*bytes);
  else if (fault != platform::ReadFault::Missing)
    out.boxes.push_back("XSUSER.DAT cannot be read (" + error + "); no entries are listed.");
  xf::Walk walk = xf::walkEntries(lines);
  // Blank lines at the end read as the start of an entry that has no data:
  // not an entry to list.
  if (walk.stop == xf::Stop::Truncated && walk.tailBlank &&
      blankLines(lines, static_cast<std::size_t>(walk.completeRecords))) {
    // The walk has already added the entry it took the blank lines for, so that one is taken off
    // again.
    walk.entries.pop_back();
    walk.stop = xf::Stop::End;
  }
  // These boxes do not stop the load: the entries read up to that point are listed all the same.
  if (walk.overflow()) out.boxes.push_back(kOverflowBox);
  if (walk.stop == xf::Stop::Unreadable)
    out.boxes.push_back("XSUSER.DAT: line " + std::to_string(walk.stopLine) +
                        " cannot be read as a line of an entry; only the entries before it are "
                        "listed.");
  // The loop has no limit of its own and relies on the walk handing over at most as many entries
  // as the table has rows.
  out.count = static_cast<int>(walk.entries.size());
  for (int n = 0; n < out.count; ++n) {
    const xf::Entry& e = walk.entries[static_cast<std::size_t>(n)];
    const auto row = static_cast<std::size_t>(n);
    // Each row is cleared before it is filled: a value an entry does not
    // carry is none, never an earlier entry's.
    gsXsdbEntryName[row] = e.identity;
    giXsdbEntryOption[row].fill(0);
    gfXsdbEntryValue[row].fill(0);
    for (int k = 1; k <= 4; ++k)
      giXsdbEntryOption[row][static_cast<std::size_t>(k)] = option(e.e[static_cast<std::size_t>(k)]);
    // present counts the elements including the four options: 28 gives 24 values, 20 gives 16.
    giXsdbEntryValues[row] = e.present - 4;
    for (int v = 1; v <= e.present - 4; ++v)
      gfXsdbEntryValue[row][static_cast<std::size_t>(v)] = e.e[static_cast<std::size_t>(v + 4)];
    gXsdbEntries.push_back(e);
  }
  // Ends the list for a reader that goes by names. When all rows are filled there is no row behind
  // the last one, and writing it would leave the array.
  if (out.count < kXsdbRows) gsXsdbEntryName[static_cast<std::size_t>(out.count)].clear();
  return out;
}

int preselectedLine(std::int16_t source, int count) {
  if (count <= 0) return -1;
  const Source& s = sourceOf(source);
  const int first = firstItemOf(s.record);
  if (first < 0 || first + s.offset > fn_iProcessDataMax()) return 0;
  // Both sides are trimmed because the table holds the padded form: "FIN 2     " has to match a
  // stored "FIN 2".
  const std::string chosen =
      trimmed(fn_objProcessData()->Item(0, static_cast<std::int16_t>(first + s.offset))->sStrVal());
  // With equal identities the first one in the file wins.
  for (int n = 0; n < count; ++n)
    if (trimmed(gsXsdbEntryName[static_cast<std::size_t>(n)]) == chosen) return n;
  return 0;
}

// ---------------------------------------------------------------------------
// The entry shown.

const std::array<const char*, 20> kCaptionTexts = {
    "Geometry:",          "Shape of Tubes",     "Tube Material",      "Tube Outside Diameter",
    "Tube Inside Diameter", "Fin Type",         "Fin Material",       "Fin Frequency",
    "Mean Fin Thickness", "Fin Tip Diameter",   "Fin Root Diameter",  "No.of Studs/Crown",
    "Stud Width",         "Performance:",       "Flow Parameter (1)", "Flow Parameter (2)",
    "HT Parameter (1)",   "HT Parameter (2)",   "PD Parameter (1)",   "PD Parameter (2)"};

namespace {

// The names by option 1 to 4, and the mass flux unit and factor by unit set.
constexpr std::array<const char*, 4> kHeatNames{"", "htc", "j", "Nu"};
// Slot 0 is empty in these name tables, so an option of 0 leaves a gap in the heading instead of a
// wrong name.
constexpr std::array<const char*, 4> kPressureNames{"", "pd per row", "f", "Eu"};
constexpr std::array<const char*, 4> kFlowNames{"", "mf", "Re(do)", "Re(dh)"};
constexpr std::array<const char*, 4> kFormNames{"", "points", "curves", ""};
constexpr std::array<const char*, 4> kMassFluxUnits{"", "kg/s m²", "lb/h ft²", "kg/s m²"};
// A mass flux of 4 kg/s m² becomes 4 * 737.338, shown as 2949.4 lb/h ft². Unit sets count from 1,
// so slot 0 is not used.
constexpr std::array<float, 4> kMassFluxFactors{0, 1, 737.338f, 1};

// The result labels of the four quantities the block shows, by unit set.
constexpr std::size_t kLength = 6, kFinFrequency = 19, kHeatTransfer = 4, kPressureDrop = 21;
// The quantity constants are also the row numbers showEntry uses in gfResultUnitFactors, so
// changing one moves label and factor together. u indexes the arrays unchecked; showEntry has
// brought it to 1 to 3 before. Whatever is not one of the three named cases gets the pressure
// label.
const char* resultLabel(std::size_t quantity, int u) {
  static constexpr std::array<const char*, 4> length{"", "mm", "in", "mm"};
  static constexpr std::array<const char*, 4> frequency{"", "/m", "/in", "/m"};
  static constexpr std::array<const char*, 4> heat{"", "W/m² K", "Btu/h ft² F", "kcal/h m² C"};
  static constexpr std::array<const char*, 4> pressure{"", "Pa", "in H2O", "mm H2O"};
  const auto i = static_cast<std::size_t>(u);
  switch (quantity) {
  case kLength: return length[i];
  case kFinFrequency: return frequency[i];
  case kHeatTransfer: return heat[i];
  default: return pressure[i];
  }
}

// Options come straight from the file, so the range is checked here: 7 or -1 gives no name instead
// of a read outside the table.
const char* named(const std::array<const char*, 4>& names, int code) {
  return code >= 0 && code <= 3 ? names[static_cast<std::size_t>(code)] : "";
}

}  // namespace

int caseUnitSet() {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(201, 2, 0, 0, v, type);
  // The case stores the unit set from 0, the tables count from 1: a stored 0 is set 1 and a stored
  // 2 is set 3. Anything outside falls back to set 1.
  const int u = v.iIntVal() + 1;
  return u >= 1 && u <= 3 ? u : 1;
}

// Formats a number by a pattern of "#" and "0": the value is scaled to a whole number, rounded
// once, and the separator is then put back between its digits. Working on digits keeps the carry
// right, as in 9.96 with "##0.0", which becomes 100 and reads 10.0.
std::string patternText(float value, const std::string& pattern) {
  const std::size_t point = pattern.find('.');
  // "##0.00" has its point at position 3 and a length of 6, which gives 2 decimals.
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  int required = 0;
  for (std::size_t i = 0; i < (point == std::string::npos ? pattern.size() : point); ++i)
    if (pattern[i] == '0') ++required;
  // A pattern without a single "0" shows nothing for a value that rounds to zero, which is how a
  // count of 0 studs leaves its field empty.
  const bool optionalOnly = pattern.find('0') == std::string::npos;
  // Infinity and NaN have no digits to place, so they leave before the rounding.
  if (!std::isfinite(value)) return generalNumberText(value);
  // A single times 10^d for d up to 3 is exact in double: the rounding
  // works on the single's own value.
  double scale = 1;
  for (int d = 0; d < decimals; ++d) scale *= 10;
  // The absolute value is rounded and the sign added at the end. std::round takes halves away from
  // zero, so -1.25 with one decimal gives 13 and then -1.3.
  const double rounded = std::round(std::fabs(static_cast<double>(value)) * scale);
  if (rounded == 0 && optionalOnly) return "";
  // The largest float has 39 digits before the point, and scaling by 1000 adds three, so the
  // buffer is ample.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", rounded);
  std::string s = digits;
  const auto d = static_cast<std::size_t>(decimals);
  // Zeros are put in front until there is a digit for each decimal and each required place. 0.04
  // with "##0.0" rounds to "0", is filled up to "00", and splits into "0" and "0".
  if (s.size() < d + static_cast<std::size_t>(required)) s.insert(0, d + static_cast<std::size_t>(required) - s.size(), '0');
  // Matters for patterns with no required digit before the point; it gives the split at least one
  // whole digit to cut, which the loop below may drop again.
  if (s.size() <= d) s.insert(0, d + 1 - s.size(), '0');
  std::string whole = s.substr(0, s.size() - d), fraction = s.substr(s.size() - d);
  // "#" digits before the point drop leading zeros down to the required ones.
  while (whole.size() > static_cast<std::size_t>(required) && whole.front() == '0') whole.erase(0, 1);
  std::string text = whole;
  if (decimals > 0) text += gsDecimalSep + fraction;
  // A negative value that rounds to zero gets no minus sign: -0.04 with one decimal is "0.0".
  if (value < 0 && rounded != 0) text.insert(0, "-");
  return text;
}

// Fills the block with the texts of row i in unit set u. A row outside the table leaves the block
// as it was. Captions and visibility that differ by kind are set in both branches, so one block
// can be reused for entry after entry.
void showEntry(EntryBlock& b, int i, int u) {
  if (i < 0 || i >= kXsdbRows) return;
  const auto row = static_cast<std::size_t>(i);
  const int carried = giXsdbEntryValues[row];
  const auto value = [&](int v) { return gfXsdbEntryValue[row][static_cast<std::size_t>(v)]; };
  // Uncarried values read as 0, so whatever must be empty for them has to ask here first.
  const auto has = [&](int v) { return v <= carried; };
  const auto opt = [&](int k) { return giXsdbEntryOption[row][static_cast<std::size_t>(k)]; };
  // Has to come before the first use of u as an index.
  if (u < 1 || u > 3) u = 1;
  const bool british = u == 2;
  // 1 and 2. The tube shape.
  const int shape = xsideformat::elementCode(value(19));
  // Only code 1 is oval; a code of 2 is shown as round.
  const bool oval = has(19) && shape == 1;
  b.field[0] = oval ? "Oval" : "Round";
  // 3. The result unit list.
  sb_InitUnitLabelList();
  const auto factor = [&](std::size_t q) {
    return gfResultUnitFactors[q][static_cast<std::size_t>(u)];
  };
  // 4. The names.
  const auto name = [&](CodeTable t, int v) {
    return has(v) ? codeText(t, xsideformat::elementCode(value(v))) : std::string();
  };
  // Field numbers follow the screen and value numbers follow the file, so the two do not run in
  // step. Field k stands beside caption k + 1 up to field 11, and beside caption k + 2 from field
  // 12 on.
  b.field[1] = name(CodeTable::Material, 24);
  b.field[4] = name(CodeTable::FinType, 7);
  b.field[5] = name(CodeTable::Material, 12);
  // 5. The geometry numbers; a value the entry does not carry is empty.
  const std::string lengthPattern = british ? "#0.000" : "##0.0";
  // The values are in metres: 0.0254 is shown as 25.4 in mm and, with the British pattern, to
  // three decimals in inches.
  const auto length = [&](int field, int v) {
    b.field[static_cast<std::size_t>(field)] =
        has(v) ? patternText(static_cast<float>(value(v) * factor(kLength)), lengthPattern) : "";
  };
  length(2, 20);
  length(3, 21);
  b.field[6] = has(8) ? patternText(static_cast<float>(value(8) * factor(kFinFrequency)),
                                    british ? "##0.00" : "###0")
                      : "";
  length(7, 10);
  // Fields 7 and 8 take values 10 and 9 in crossed order, because the screen has the thickness
  // before the tip diameter and the file has it after.
  length(8, 9);
  length(9, 11);
  // The last two geometry rows serve two purposes: the fin axes of an oval tube, or the stud count
  // and stud width of a round one. The captions and the unit of row 11 further down follow the
  // same choice.
  if (oval) {
    length(10, 22);
    length(11, 23);
  } else {
    b.field[10] = has(13) ? patternText(value(13), "###") : "";
    length(11, 14);
  }
  // 6. The performance numbers.
  const auto general = [&](int field, int v) {
    b.field[static_cast<std::size_t>(field)] = has(v) ? generalNumberText(value(v)) : "";
  };
  // Only form 1 is points. Any other code, 0 and 7 included, is shown as curves.
  const bool points = opt(4) == 1;
  if (points) {
    // Point two lies three values behind point one: flow in 1 and 4, heat in 2 and 5, pressure in
    // 3 and 6. Units are converted only for option 1, since the other options are dimensionless
    // numbers and print as they are.
    const auto pair = [&](int field, int v, bool convert, float f, const char* pattern) {
      for (int k = 0; k < 2; ++k) {
        if (convert)
          b.field[static_cast<std::size_t>(field + k)] =
              patternText(static_cast<float>(value(v + 3 * k) * f), pattern);
        else
          general(field + k, v + 3 * k);
      }
    };
    pair(12, 1, opt(3) == 1, kMassFluxFactors[static_cast<std::size_t>(u)],
         british ? "###0.0" : "##0.00");
    pair(14, 2, opt(1) == 1, factor(kHeatTransfer), british ? "###0.00" : "####0.0");
    pair(16, 3, opt(2) == 1, factor(kPressureDrop), british ? "#0.000" : "###0.0");
  } else {
    // Values 2 and 3 change places so that the two coefficients share one row and the two
    // exponents the next.
    general(12, 1);
    general(13, 3);
    general(14, 2);
    general(15, 4);
    general(16, 5);
  }
  // 7. The geometry captions.
  const int finType = xsideformat::elementCode(value(7));
  if (oval) {
    b.caption[3] = "Outside Major Axis";
    b.caption[4] = "Outside Minor Axis";
    b.caption[9] = "Tube Wall Thickness";
    b.caption[10] = "Fin Root Thickness";
    b.caption[11] = "Fin Major Axis";
    b.caption[12] = "Fin Minor Axis";
  } else {
    b.caption[3] = "Tube Outside Diameter";
    b.caption[4] = "Tube Inside Diameter";
    // Fin type 7 is the plate and types from 11 on are studs. Every other type has a plain tip
    // diameter.
    b.caption[9] = finType == 7 ? "Plate Length" : finType >= 11 ? "Stud Tip Diameter" : "Fin Tip Diameter";
    b.caption[10] = "Fin Root Diameter";
    b.caption[11] = "No.of Studs/Crown";
    b.caption[12] = "Stud Width";
  }
  // 8. The stud rows.
  const bool studs = !(finType < 11 && value(19) == 0.0f);
  // The two rows are hidden only when the fin type is below 11 and the shape value is exactly 0.
  // An oval tube keeps them for its fin axes, and a shape of 2 keeps them too. An entry without a
  // shape value reads 0, so its fin type alone decides.
  b.captionShown[11] = b.fieldShown[10] = b.unitShown[6] = studs;
  b.captionShown[12] = b.fieldShown[11] = b.unitShown[7] = studs;
  // 9. The geometry unit labels.
  const std::string lengthLabel = resultLabel(kLength, u);
  for (const std::size_t k : {0, 1, 3, 4, 5, 7})
    b.unit[k] = lengthLabel;
  b.unit[2] = resultLabel(kFinFrequency, u);
  // This label belongs to the row that holds an axis for an oval tube but a plain count of studs
  // for a round one.
  b.unit[6] = oval ? lengthLabel : "";
  // 10. The performance heading.
  b.caption[13] = std::string("Performance: ") + named(kHeatNames, opt(1)) + " and " +
                  named(kPressureNames, opt(2)) + " v. " + named(kFlowNames, opt(3)) + " as " +
                  named(kFormNames, opt(4));
  // 11. The performance captions.
  if (points) {
    if (opt(3) == 1) {
      b.caption[14] = "Face Mass Flux (1)", b.caption[15] = "Face Mass Flux (2)";
      b.unit[8] = kMassFluxUnits[static_cast<std::size_t>(u)];
    } else {
      b.caption[14] = "Reynolds No. (1)", b.caption[15] = "Reynolds No. (2)";
      b.unit[8] = "";
    }
    if (opt(1) == 1) {
      b.caption[16] = "Heat Trans.Coeff.(1)", b.caption[17] = "Heat Trans.Coeff.(2)";
      b.unit[9] = resultLabel(kHeatTransfer, u);
    } else if (opt(1) == 2) {
      b.caption[16] = "j factor (1)", b.caption[17] = "j factor (2)";
      b.unit[9] = "";
    } else {
      // Options other than 1 and 2 get the Nusselt captions here, even where the heading has no
      // name for them.
      b.caption[16] = "Nusselt No. (1)", b.caption[17] = "Nusselt No. (2)";
      b.unit[9] = "";
    }
    if (opt(2) == 1) {
      b.caption[18] = "Press.Drop/row (1)", b.caption[19] = "Press.Drop/row (2)";
      b.unit[10] = resultLabel(kPressureDrop, u);
    } else if (opt(2) == 2) {
      b.caption[18] = "f factor (1)", b.caption[19] = "f factor (2)";
      b.unit[10] = "";
    } else {
      b.caption[18] = "Euler No. (1)", b.caption[19] = "Euler No. (2)";
      b.unit[10] = "";
    }
    // Set again here because a curve entry shown before in the same block has hidden them.
    b.captionShown[19] = b.fieldShown[17] = true;
  } else {
    if (opt(1) == 1)
      b.caption[14] = "Coeff.in HTC curve", b.caption[16] = "Exp.in HTC curve";
    else if (opt(1) == 2)
      b.caption[14] = "Coeff.in j fact.curve", b.caption[16] = "Exp.in j fact.curve";
    else
      b.caption[14] = "Coeff.in Nu. curve", b.caption[16] = "Exp.in Nu. curve";
    if (opt(2) == 1)
      b.caption[15] = "Coeff.in PD curve", b.caption[17] = "Exp.in PD curve";
    else if (opt(2) == 2)
      b.caption[15] = "Coeff.in f fact.curve", b.caption[17] = "Exp.in f fact.curve";
    else
      b.caption[15] = "Coeff.in Eu. curve", b.caption[17] = "Exp.in Eu. curve";
    b.caption[18] = "Exp.of Prandtl No.";
    b.unit[8] = b.unit[9] = b.unit[10] = "";
    // Curves have five numbers and points six, so the last caption and field are hidden.
    b.captionShown[19] = b.fieldShown[17] = false;
  }
}

// ---------------------------------------------------------------------------
// The layout.

void setLabels(LayoutReporter& r, float comboLeft, float comboTop, float comboWidth) {
  using A = Array;
  const auto place = [&](A a, int i, float h, float w, float top, float left) {
    r.setHeight(a, i, h);
    r.setWidth(a, i, w);
    r.setTop(a, i, top);
    r.setLeft(a, i, left);
  };
  // The caption's top and left are computed after its height and width are
  // set, as the window sets them in that order.
  const auto caption = [&](int i, float h, float w, const std::function<float()>& top,
                           const std::function<float()>& left, bool bold) {
    r.setHeight(A::Caption, i, h);
    r.setWidth(A::Caption, i, w);
    r.setTop(A::Caption, i, top());
    r.setLeft(A::Caption, i, left());
    r.setCaption(i, kCaptionTexts[static_cast<std::size_t>(i)], bold);
  };
  // Places are read back from the reporter and not calculated alongside, so an element that
  // settles on another size or place takes its followers with it.
  const auto ctop = [&](int i) { return r.top(A::Caption, i); };
  const auto ftop = [&](int i) { return r.top(A::Field, i); };
  // 1. The geometry heading; H and W from here on.
  caption(0, 200, 1700, [&] { return comboTop; }, [&] { return comboLeft + comboWidth + 100; }, true);
  // The heights and widths as reported, not as asked for: 200 may come back as 195. Rows built on
  // the asked height would drift away from the elements.
  const float H = r.height(A::Caption, 0), W = r.width(A::Caption, 0);
  const float C1 = r.left(A::Caption, 0);
  // 2. Caption 1.
  caption(1, H, W, [&] { return ctop(0) + H + 100; }, [&] { return C1; }, false);
  // 3. Field 0, centred on caption 1's row.
  r.setHeight(A::Field, 0, H);
  r.setWidth(A::Field, 0, 1000);
  // Centres the field on the caption's row. The offset is zero unless the field reports a height
  // other than H.
  r.setTop(A::Field, 0, ctop(1) + H / 2 - r.height(A::Field, 0) / 2);
  r.setLeft(A::Field, 0, r.left(A::Caption, 1) + W + 100);
  r.setRightAligned(0, false);
  const float F1 = r.left(A::Field, 0);
  // 4. Captions 2 to 12.
  caption(2, H, W, [&] { return ctop(1); },
          [&] { return r.left(A::Field, 0) + r.width(A::Field, 0) + 500; }, false);
  const float C2 = r.left(A::Caption, 2);
  // Odd captions open a new row in the left column, and each even one joins the row of the caption
  // before it in the right column.
  for (int k = 3; k <= 12; ++k) {
    if (k % 2 == 1)
      caption(k, H, W, [&] { return ctop(k - 2) + H + 100; }, [&] { return C1; }, false);
    else
      caption(k, H, W, [&] { return ctop(k - 1); }, [&] { return C2; }, false);
  }
  // 5. Fields 1 to 11.
  r.setHeight(A::Field, 1, H);
  r.setWidth(A::Field, 1, 1500);
  r.setTop(A::Field, 1, ftop(0));
  r.setLeft(A::Field, 1, r.left(A::Caption, 2) + W + 100);
  r.setRightAligned(1, false);
  const float F2 = r.left(A::Field, 1);
  for (int k = 2; k <= 11; ++k) {
    // Fields 4 and 5 hold names and take the widths of the name fields above them. The rest hold
    // numbers and take the width of field 2.
    float width;
    if (k == 2)
      width = 700;
    else if (k == 4)
      width = r.width(A::Field, 0);
    else if (k == 5)
      width = r.width(A::Field, 1);
    else
      width = r.width(A::Field, 2);
    r.setHeight(A::Field, k, H);
    r.setWidth(A::Field, k, width);
    // Even fields open a row below the field two before; odd ones share the row just opened. This
    // needs the ascending order of the loop.
    r.setTop(A::Field, k, k % 2 == 0 ? ftop(k - 2) + H + 100 : ftop(k - 1));
    r.setLeft(A::Field, k, k % 2 == 0 ? F1 : F2);
    r.setRightAligned(k, !(k == 4 || k == 5));
  }
  // 6. Unit labels 0 to 7.
  place(A::Unit, 0, H, 250, ctop(3), r.left(A::Field, 0) + r.width(A::Field, 2) + 100);
  // Measured with the width of a number field, not of field 1 itself, because the units stand
  // beside the numbers in the rows further down.
  place(A::Unit, 1, H, r.width(A::Unit, 0), ctop(4),
        r.left(A::Field, 1) + r.width(A::Field, 2) + 100);
  const float U1 = r.left(A::Unit, 0), U2 = r.left(A::Unit, 1);
  // Unit k belongs to the row of caption k + 5, so unit 2 stands beside caption 7.
  for (int k = 2; k <= 7; ++k)
    place(A::Unit, k, H, r.width(A::Unit, 0), ctop(k + 5), k % 2 == 0 ? U1 : U2);
  // 7. Captions 13 to 19.
  caption(13, H, 5000, [&] { return ctop(11) + H + 200; }, [&] { return C1; }, true);
  caption(14, H, W, [&] { return ctop(13) + H + 100; }, [&] { return C1; }, false);
  // From here even captions open the rows, since caption 13 is a heading alone on its row and 14
  // starts the left column.
  for (int k = 15; k <= 19; ++k) {
    if (k % 2 == 0)
      caption(k, H, W, [&] { return ctop(k - 2) + H + 100; }, [&] { return C1; }, false);
    else
      caption(k, H, W, [&] { return ctop(k - 1); }, [&] { return C2; }, false);
  }
  // 8. Fields 12 to 17; field 12 centred on caption 14's row.
  r.setHeight(A::Field, 12, H);
  r.setWidth(A::Field, 12, 800);
  r.setTop(A::Field, 12, ctop(14) + H / 2 - r.height(A::Field, 12) / 2);
  r.setLeft(A::Field, 12, F1);
  r.setRightAligned(12, true);
  for (int k = 13; k <= 17; ++k) {
    r.setHeight(A::Field, k, H);
    r.setWidth(A::Field, k, r.width(A::Field, 12));
    r.setTop(A::Field, k, k % 2 == 0 ? ftop(k - 2) + H + 100 : ftop(k - 1));
    r.setLeft(A::Field, k, k % 2 == 0 ? F1 : F2);
    r.setRightAligned(k, true);
  }
  // 9. Unit labels 8 to 10.
  place(A::Unit, 8, H, 1000, ctop(15), r.left(A::Field, 13) + r.width(A::Field, 13) + 100);
  // The three performance units share one column at the right, one per pair of values, on the rows
  // of captions 15, 17 and 19.
  const float U3 = r.left(A::Unit, 8);
  place(A::Unit, 9, H, r.width(A::Unit, 8), ctop(17), U3);
  place(A::Unit, 10, H, r.width(A::Unit, 8), ctop(19), U3);
  // 10. Everything shown, each array in ascending order.
  for (int k = 0; k <= 19; ++k) r.setShown(A::Caption, k);
  for (int k = 0; k <= 17; ++k) r.setShown(A::Field, k);
  for (int k = 0; k <= 10; ++k) r.setShown(A::Unit, k);
}

Rect windowPlace(const FormGeometry& g) {
  return {g.edit1Left - 500, g.edit2Top, g.tabWidth + 1100, g.tabHeight + 1000};
}

// Worked out from the right edge: with a window 9000 wide, Cancel is at 7600 and OK at 6200. Both
// stand 150 below caption 18, so a caption ending at 4200 puts them at 4350.
std::array<Rect, 2> buttonPlaces(float caption18Top, float caption18Height, float windowWidth) {
  Rect cancel{windowWidth - 1200 - 200, caption18Top + caption18Height + 150, 1200, 350};
  Rect ok{cancel.left - 1200 - 200, cancel.top, 1200, 350};
  return {ok, cancel};
}

// ---------------------------------------------------------------------------
// OK.

ChooseResult chooseEntry(std::int16_t source, int line, int count) {
  // Runs all checks first and writes only when they have passed, so a refusal leaves the case as
  // it was. A wrong source or line returns without a box; the other refusals explain themselves in
  // one.
  ChooseResult out;
  if (source < 1 || source > 4) return out;
  // The size is checked besides the caller's count, since the count may come from an earlier load.
  if (line < 0 || line >= count || line >= static_cast<int>(gXsdbEntries.size())) return out;
  const xf::Entry& entry = gXsdbEntries[static_cast<std::size_t>(line)];
  const std::string identity = trimmed(entry.identity);
  // A written deck carries the identity trimmed and left-justified, "%"
  // turned into "pc", and the engine reads a name without its blanks: an
  // identity with a blank before its last character, or a "%", would not be
  // found again.
  const std::string held = entry.identity.substr(0, entry.identity.find_last_not_of(' ') + 1);
  // The leading blank is asked first because such an identity also contains a blank, and the box
  // should give the more exact reason. held has lost only its padding, so "FIN 2     " is refused
  // for the blank inside it while "E3        " passes.
  const char* why = entry.identity.front() == ' '                ? "it begins with a blank"
                    : held.find(' ') != std::string::npos      ? "it holds a blank"
                    : identity.find('%') != std::string::npos ? "it holds \"%\""
                                                               : nullptr;
  if (why) {
    out.box = "The identity \"" + entry.identity +
              "\" cannot be written to the input file as the databank holds it (" + why +
              "); the calculation would not find the entry. Nothing was changed.";
    return out;
  }
  // The engine's check of an entry, with the data set's ranges of the items
  // its codes stand for.
  xf::CodeRanges ranges{};
  // The limits are looked up in the items of the data set, so the check follows that data and
  // holds no numbers of its own.
  for (std::size_t c = 0; c < ranges.size(); ++c) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(static_cast<std::int16_t>(xf::kCodeItems[c].record),
                     static_cast<std::int16_t>(xf::kCodeItems[c].item), 0, 0, v, type);
    const auto& item = *fn_objItems()->Item(v.iItemIndex());
    ranges[c] = {xf::kCodeElements[c], item.fMinPerVal, item.fMaxPerVal};
  }
  // Works on the entry as read, not on the option table, where a huge code has already been cut to
  // 32767.
  if (const std::optional<int> bad = xf::badElement(entry, ranges)) {
    out.box = "The entry \"" + identity + "\" holds a value the calculation refuses (element " +
              std::to_string(*bad) + ": " +
              generalNumberText(entry.e[static_cast<std::size_t>(*bad)]) +
              "). Nothing was changed.";
    return out;
  }
  // Every target found and checked before anything is written.
  const Source& s = kSources[source - 1];
  auto data = fn_objProcessData();
  const int last = fn_iProcessDataMax();
  const auto belongs = [&](int at, std::int16_t record, std::int16_t item) {
    // Guards the index arithmetic below. If the record was not found, selection is -1, and adding
    // an offset of 3 gives 2, a valid index of some other record; the comparison of record and
    // item number catches that.
    if (at < 0 || at > last) return false;
    const auto& v = *data->Item(0, static_cast<std::int16_t>(at));
    return v.iInpRecNum() == record && v.iItemNumber() == item;
  };
  const int selection = firstItemOf(s.record);
  const int first = firstItemOf(s.first), second = firstItemOf(s.second);
  std::string missing;
  if (!belongs(selection + s.offset, s.record, static_cast<std::int16_t>(s.offset + 1)))
    missing = std::to_string(s.record);
  else if (first < 0)
    missing = std::to_string(s.first);
  else
    for (int k = 0; k <= 4; ++k)
      if (!belongs(second + k, s.second, static_cast<std::int16_t>(k + 1)))
        missing = std::to_string(s.second);
  if (!missing.empty()) {
    out.box = "Record " + missing +
              " of the case is missing or lacks items; the entry cannot be chosen. Nothing was "
              "changed.";
    return out;
  }
  // 1 and 2. The selection values.
  auto& chosen = *data->Item(0, static_cast<std::int16_t>(selection + s.offset));
  // The line is stored from 0, next to the trimmed identity. The preselection goes by the
  // identity, so it still finds the entry after the file's order has changed.
  chosen.iIntVal(static_cast<std::int16_t>(line));
  chosen.sStrVal(identity);
  // 3 and 4. The data records cleared: every item of the first, items 1 to
  // 5 of the second.
  const auto clear = [&](int at) {
    // An item holds its value as integer, text and float side by side, so all three are reset.
    auto& v = *data->Item(0, static_cast<std::int16_t>(at));
    v.iIntVal(0);
    v.sStrVal("");
    v.fFloatVal(0);
  };
  // The first record may have any number of items. They lie one after another, so the loop ends
  // where the record number changes or the data ends.
  for (int at = first; at <= last && data->Item(0, static_cast<std::int16_t>(at))->iInpRecNum() == s.first;
       ++at)
    clear(at);
  for (int k = 0; k <= 4; ++k) clear(second + k);
  // Reached only after a real write, so a refused choice does not mark the input as changed.
  SetInputChanged(true);
  out.written = true;
  return out;
}

}  // namespace keld::app::xsidedb
