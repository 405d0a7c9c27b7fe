#pragma once
// The output phase of one case: WOUTPT decides from the output level, the
// calculation option, the printed layouts and the print and monitor requests
// what the case produces and in which order, and hands the output working set
// to each page. It prints no line itself.

#include <string>

#include "engine/control/seams.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/result_arrays.h"

namespace keld::engine {

// The output working set of one WOUTPT call: the translation table and case
// counts (WRTINT), the labels and factors of the units pass (WRTPRP), the
// units system of the pass, and the ten result arrays (WRTFIN in SI units,
// then WRTFIL per pass). WOUTPT clears it on every call and keeps nothing.
struct OutputWorkingSet {
  FinalPageTexts texts;
  CaseCounts counts;
  UnitLabels units;
  int KUNOP = 0;
  ResultArrays arrays;

  // Blank texts, zero lengths, counts and values.
  void clear();
};

// Output phase of case `ncase`: status 2 on entry, read by the pages and
// passed on unchanged to the interface file writer with the run-control
// record. Sets MLNPRQ per units pass and characters 1 to 20 of the two
// stream headings HEADNG(1) and HEADNG(2).
void WOUTPT(int& ncase, int& status, RunControl& rc);

// The 20-character name of stream 1 (tube side) or 2 (X side): the name of
// the stream's first property table, as the stream table gives its index.
// Blanks when the stream has no table.
std::string STRNAM(int stream);

// Centres a heading in its first 20 characters: a name of L characters moves
// right by (20 - L) / 2; a blank or full text stays as it is.
void centreHeading(std::string& heading);

}  // namespace keld::engine
