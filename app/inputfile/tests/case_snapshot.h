#pragma once
// What the deck tests compare: the example cases as decks of their own, and
// what a read leaves in the program (every value of the data set, every
// property value and table cell, the case-shape state), as it stands or by
// what it means.

#include <algorithm>
#include <cstdio>
#include <fstream>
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
  const std::string t = trimBlanks(v.sStrVal());
  const bool blank = t.empty() || t == "*";
  if (sourceCounts && type != 4 && v.Source() == datamodel::idsDefault) return "";
  char bits[32];
  std::snprintf(bits, sizeof bits, "%a", static_cast<double>(v.fFloatVal()));
  switch (type) {
  case 0: return "yes/no " + std::to_string(v.iIntVal());
  case 1: return blank ? "" : "integer " + std::to_string(v.iIntVal());
  case 2: return blank ? "" : "real " + std::string(bits) + " [" + t + "]";
  case 3: return blank && !codeAlone ? "" : "code " + std::to_string(v.iIntVal());
  default: return blank ? "" : "text [" + t + "]";
  }
}

enum class Listing {
  AsItStands,  // every value and cell with its integer, real and text
  ByMeaning,   // the values given and the cells that hold a value
};

// Everything a read leaves: every value of every block (every step the block
// holds), every property value and table cell, and the case-shape state.
inline std::vector<std::string> caseSnapshot(Listing listing = Listing::AsItStands) {
  const bool meaning = listing == Listing::ByMeaning;
  std::vector<std::string> out;
  auto put = [&](const std::string& where, const datamodel::ItemDataType& v, std::int16_t type,
                 bool sourceCounts, bool codeAlone = false) {
    if (!meaning) {
      out.push_back(where + ": " + std::to_string(v.iIntVal()) + " " +
                    datamodel::generalText(v.fFloatVal()) + " [" + trimBlanks(v.sStrVal()) + "]");
      return;
    }
    const std::string m = valueMeaning(v, type, sourceCounts, codeAlone);
    if (!m.empty()) out.push_back(where + " " + m);
  };
  auto items = fn_objItems();
  auto addBlock = [&](const char* name, datamodel::ItemDataTypes& block) {
    const int steps = block.hasGrid() ? block.gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < block.Count(); ++p) {
        auto v = block.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        const auto d = items->Item(v->iItemIndex());
        const bool keyLine = d->iInpRecNum == 0 || d->iInpRecNum % 100 == 1;
        put(std::string(name) + " " + std::to_string(k) + "," + std::to_string(p) + " " +
                std::to_string(d->iInpRecNum) + "." + std::to_string(d->iItemNumber),
            *v, d->iDataType, !keyLine, d->iInpRecNum == 0);
      }
  };
  addBlock("start", *fn_objStartData());
  addBlock("options", *fn_objOptionData());
  addBlock("geometry", *fn_objGeomData());
  addBlock("process", *fn_objProcessData());
  addBlock("500", *fn_obj500Data());
  addBlock("600", *fn_obj600Data());
  addBlock("700", *fn_obj700Data());
  addBlock("800", *fn_obj800Data());
  auto addValues = [&](const char* name, PropertyGroup& group, int blocks) {
    const int n = group.items->Count();
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < blocks * n; ++s) {
        auto v = group.data->Item(c, static_cast<std::int16_t>(s));
        const auto d = group.items->Item(static_cast<std::int16_t>(s % n));
        put(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) + " " +
                std::to_string(d->iInpRecNum),
            *v, d->iDataType, false);
      }
  };
  addValues("stream", gxtProperty, 10);
  addValues("component", gxtComp, 20);
  // The cells of the rows the start-up sizes (sb_DimInputArrays).
  auto addCells = [&](const char* name, datamodel::SingleTypes& table, std::int32_t lastRow) {
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int32_t s = 0; s <= lastRow; ++s) {
        const float f = table.Item(c, static_cast<std::int16_t>(s));
        if (meaning && !(f < 1e30F)) continue;
        out.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) + ": " +
                      datamodel::generalText(f));
      }
  };
  addCells("component table", *gxtCompSprdSht.data, 20 * gxtCompSprdSht.items->Count());
  addCells("stream table", *gxtMixtureSprdSht.data, 10 * gxtMixtureSprdSht.items->Count());
  addCells("phase component", *gxtPhaseComponent.data, fn_iPhaseComponentLastRow());
  addCells("phase composition", *gxtPhaseComposition.data, 10 * gxtPhaseComposition.items->Count());
  out.push_back(caseShapeText());
  return out;
}

// The first differences of two listings, one a line ("+" only in the
// second, "-" only in the first); empty when they are the same.
inline std::string listingDifferences(const std::vector<std::string>& first,
                                      const std::vector<std::string>& second,
                                      std::size_t most = 20) {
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
