#pragma once
// What the deck tests compare: the example cases as decks of their own, and
// what a read leaves in the program (every value of the data set, every
// property value and table cell, the case-shape state), as it stands or by
// what it means.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/shell/databanks.h"
#include "app/streaminput/component_count_check.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

using datamodel::trimBlanks;

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, split at LF (the example decks end their lines so).
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// The two cases of the example deck, each a deck of its own.
inline std::vector<std::vector<std::string>> exampleCases() {
  std::vector<std::vector<std::string>> cases(1);
  for (const std::string& line : linesOf(fileText(KELD_SOURCE_DIR "/examples/aircooler.KDI"))) {
    cases.back().push_back(line);
    if (line == "EXEC") cases.emplace_back();
  }
  return cases;
}

struct Deck {
  std::string name;
  std::vector<std::string> lines;
};

// The decks of the round trips, each a case of its own: the cases of the
// example deck, the first case of its free-format and indented copies, and
// the fixture of every record.
inline std::vector<Deck> tripDecks() {
  std::vector<Deck> decks;
  const auto example = exampleCases();
  for (std::size_t c = 0; c < example.size(); ++c)
    if (example[c].size() > 1)
      decks.push_back({"example case " + std::to_string(c + 1), example[c]});
  const std::string copies = KELD_SOURCE_DIR "/engine/assembly/tests/decks/";
  for (const char* copy : {"aircooler_free.KDI", "aircooler_indented.KDI"}) {
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(fileText(copies + copy))) {
      lines.push_back(line);
      if (trimBlanks(line).rfind("EXEC", 0) == 0) break;
    }
    decks.push_back({copy, lines});
  }
  decks.push_back({"every_record.KDI", linesOf(fileText(KELD_TEST_DIR "/data/every_record.KDI"))});
  return decks;
}

// The deck's bytes with its lines ended as named ("mixed": CR LF, LF and CR
// in turn).
inline std::string withLineEnds(const std::vector<std::string>& lines, const std::string& ends) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bytes += line;
    if (ends == "mixed")
      bytes += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    else
      bytes += ends;
  }
  return bytes;
}

// The case-shape state, on one line.
inline std::string caseShapeText() {
  std::ostringstream shape;
  shape << "streams " << giStreamCount << " components " << giComponentCount << " levels";
  for (auto n : giPressureLevelCounts)
    shape << ' ' << n;
  shape << " rows";
  for (auto n : giCompStreamRows)
    shape << ' ' << n;
  shape << " 108 " << giNumberOf108Records << " 603 " << giNumberOf603Records << " 604 "
        << giNumberOf604Records << " fins " << giNumberOfFins << " 710";
  for (auto n : giFin710Lines)
    shape << ' ' << n;
  shape << " 110 " << giRec110Field4 << ' ' << giRec110Field5 << ' ' << giRec110Field6 << " 250 "
        << giRec250Letter << " mode " << giCalcMode << " option " << giSimulationOption << " basic "
        << giBasicMode << " units";
  for (const auto& row : giUnitsCurrentBlocks)
    for (auto u : row)
      shape << ' ' << u;
  return shape.str();
}

// A value by what it means: empty when it is not given (a blank or "*"
// text; on the record lines, a value still at the reset's default, which the
// writer writes unset), else its number, code or text. The codes of the
// START line stand without their texts (the run mode is held by its code). The START line, the
// block key lines and the texts are written as they stand, and the property
// records by their data, so their values count whatever their source.
inline std::string valueMeaning(const datamodel::ItemDataType& v, std::int16_t type,
                                bool sourceCounts, bool codeAlone = false) {
  if (sourceCounts && type != 4 && v.Source() == datamodel::idsDefault) return "";
  const std::string t = trimBlanks(v.sStrVal());
  const bool blank = t.empty() || t == "*";
  switch (type) {
  case 0: return "yes/no " + std::to_string(v.iIntVal());
  case 1: return blank ? "" : "integer " + std::to_string(v.iIntVal());
  case 2: {
    if (blank) return "";
    char bits[32];
    std::snprintf(bits, sizeof bits, "%a", static_cast<double>(v.fFloatVal()));
    return "real " + std::string(bits) + " [" + t + "]";
  }
  case 3: return blank && !codeAlone ? "" : "code " + std::to_string(v.iIntVal());
  default: return blank ? "" : "text [" + t + "]";
  }
}

enum class Listing {
  AsItStands,  // every value and cell with its integer, real and text
  ByMeaning,   // the values given and the cells that hold a value
};

// The tables of a case: the program's, or a library data set's.
struct CaseParts {
  std::vector<std::pair<std::string, datamodel::ItemDataTypes*>> blocks;
  datamodel::NewItemTypes* items = nullptr;
  struct Values {
    std::string name;
    datamodel::ItemTypes* items;
    datamodel::DataTypes* data;
    int blocks;  // pressure levels or components
  };
  std::vector<Values> values;
  struct Cells {
    std::string name;
    datamodel::SingleTypes* data;
    std::int32_t lastRow;
  };
  std::vector<Cells> cells;
  // How many columns of a record's block are listed; all when not set.
  std::function<int(std::int16_t record)> columns;
};

// The program's tables, their cells in the rows the start-up sizes
// (sb_DimInputArrays).
inline CaseParts programParts() {
  CaseParts p;
  p.blocks = {{"start", fn_objStartData().get()},   {"options", fn_objOptionData().get()},
              {"geometry", fn_objGeomData().get()}, {"process", fn_objProcessData().get()},
              {"500", fn_obj500Data().get()},       {"600", fn_obj600Data().get()},
              {"700", fn_obj700Data().get()},       {"800", fn_obj800Data().get()}};
  p.items = fn_objItems().get();
  p.values = {{"stream", gxtProperty.items.get(), gxtProperty.data.get(), 10},
              {"component", gxtComp.items.get(), gxtComp.data.get(), 20}};
  p.cells = {{"component table", gxtCompSprdSht.data.get(), 20 * gxtCompSprdSht.items->Count()},
             {"stream table", gxtMixtureSprdSht.data.get(), 10 * gxtMixtureSprdSht.items->Count()},
             {"phase component", gxtPhaseComponent.data.get(), fn_iPhaseComponentLastRow()},
             {"phase composition", gxtPhaseComposition.data.get(),
              10 * gxtPhaseComposition.items->Count()}};
  return p;
}

// Every value of every block (every step the block holds), every property
// value and table cell of a case's tables.
inline std::vector<std::string> caseListing(const CaseParts& parts, Listing listing) {
  const bool meaning = listing == Listing::ByMeaning;
  std::vector<std::string> out;
  // The text of a real; most values and cells repeat the one before (a
  // default, "not given"), so the last text is kept (the bits compared, so
  // that -0 keeps its own text).
  std::uint32_t lastBits = 0;
  std::string lastText = datamodel::generalText(0.0F);
  auto realText = [&](float f) -> const std::string& {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    if (bits != lastBits) {
      lastText = datamodel::generalText(f);
      lastBits = bits;
    }
    return lastText;
  };
  // `where` names the value; it is only built for a value that is listed.
  auto put = [&](auto where, const datamodel::ItemDataType& v, std::int16_t type, bool sourceCounts,
                 bool codeAlone = false) {
    if (!meaning) {
      out.push_back(where() + ": " + std::to_string(v.iIntVal()) + " " + realText(v.fFloatVal()) +
                    " [" + trimBlanks(v.sStrVal()) + "]");
      return;
    }
    const std::string m = valueMeaning(v, type, sourceCounts, codeAlone);
    if (!m.empty()) out.push_back(where() + " " + m);
  };
  for (const auto& [name, block] : parts.blocks) {
    const int steps = block->hasGrid() ? block->gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < block->Count(); ++p) {
        auto v = block->Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        const auto d = parts.items->Item(v->iItemIndex());
        if (parts.columns && k >= parts.columns(d->iInpRecNum)) continue;
        const bool keyLine = d->iInpRecNum == 0 || d->iInpRecNum % 100 == 1;
        put(
            [&, &name = name] {
              return name + " " + std::to_string(k) + "," + std::to_string(p) + " " +
                     std::to_string(d->iInpRecNum) + "." + std::to_string(d->iItemNumber);
            },
            *v, d->iDataType, !keyLine, d->iInpRecNum == 0);
      }
  }
  for (const CaseParts::Values& group : parts.values) {
    const int n = group.items->Count();
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < group.blocks * n; ++s) {
        auto v = group.data->Item(c, static_cast<std::int16_t>(s));
        const auto d = group.items->Item(static_cast<std::int16_t>(s % n));
        put(
            [&] {
              return group.name + " " + std::to_string(c) + "," + std::to_string(s) + " " +
                     std::to_string(d->iInpRecNum);
            },
            *v, d->iDataType, false);
      }
  }
  // The cells of the stream columns the reset clears (0 to 14).
  for (const CaseParts::Cells& table : parts.cells)
    for (std::int16_t c = 0; c <= 14; ++c)
      for (std::int32_t s = 0; s <= table.lastRow; ++s) {
        const float f = table.data->Item(c, static_cast<std::int16_t>(s));
        if (meaning && !(f < 1e30F)) continue;
        out.push_back(table.name + " " + std::to_string(c) + "," + std::to_string(s) + ": " +
                      realText(f));
      }
  return out;
}

// Everything a read leaves in the program: its tables and the case-shape
// state.
inline std::vector<std::string> caseSnapshot(Listing listing = Listing::AsItStands) {
  std::vector<std::string> out = caseListing(programParts(), listing);
  out.push_back(caseShapeText());
  return out;
}

// The first differences of two listings, one a line ("+" only in the
// second, "-" only in the first); empty when they are the same.
inline std::string listingDifferences(const std::vector<std::string>& first,
                                      const std::vector<std::string>& second,
                                      std::size_t most = 20) {
  // (Most listings compared are the same, line for line: no sort then.)
  if (first == second) return "";
  std::vector<std::string> a = first, b = second;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  std::vector<std::string> gone, added;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
  std::string out;
  std::size_t shown = 0;
  for (const std::string& g : gone)
    if (shown++ < most) out += "- " + g + "\n";
  for (const std::string& g : added)
    if (shown++ < most) out += "+ " + g + "\n";
  return out;
}

}  // namespace keld::app::testing
