/*
 * Prints four result blocks to the monitor as labelled columns, straight from the global blocks
 * and without altering them. UCWOUT checks that tracing is on, writes a heading and then, for each
 * block, lists its members as name, pointer and length for writeMembers. That routine flattens
 * scalars and arrays into one run of elements and cuts the run into lines of labels over values.
 * The order of the lists alone sets the printed order, so a new block member appears only once it
 * is listed here.
 */
#include "engine/thermal/written_results.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/result_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

// A member of a dumped block: its name, its first element and its length.
struct Member {
  const char* name;
  // Not owned: it points into the block itself, so the block must outlive the call that prints it.
  const float* first;
  int count;
};

// The length comes from the array's type, so A needs a static size() and contiguous floats behind
// data().
template <typename A> Member array(const char* name, const A& a) {
  return {name, a.data(), static_cast<int>(A::size())};
}

// The members' values in order, each under its label (NAME, or NAME(i) for an
// array element), `perLine` to a line.
void writeMembers(int unit, std::string_view title, std::initializer_list<Member> members,
                  std::size_t perLine) {
  static const Layout kTitle("/, 1X, A");
  static const Layout kLabels7("1X, 7A11");
  // Labels and values share a field width of 11, which keeps the columns aligned. With 1P a
  // negative value such as -1.2345E+00 fills all 11 places.
  static const Layout kValues7("1X, 1P7E11.4");
  static const Layout kLabels6("1X, 6A11");
  static const Layout kValues6("1X, 1P6E11.4");
  // Any perLine other than 6 gets the seven-column layouts, so callers pass 6 or 7.
  const Layout& labelLayout = perLine == 6 ? kLabels6 : kLabels7;
  const Layout& valueLayout = perLine == 6 ? kValues6 : kValues7;
  writeFormatted(unit, kTitle, {title});
  FmtValues labels;
  FmtValues values;
  const auto flush = [&] {
    writeFormatted(unit, labelLayout, labels);
    writeFormatted(unit, valueLayout, values);
    // Both lists are emptied together, because the size of labels is the count for the current
    // line.
    labels = FmtValues{};
    values = FmtValues{};
  };
  for (const Member& m : members) {
    for (int i = 0; i < m.count; ++i) {
      // Indices print from 1 although the loop runs from 0; a one-element array gets no index.
      labels.add(m.count == 1 ? std::string(m.name)
                              : std::string(m.name) + "(" + std::to_string(i + 1) + ")");
      values.add(m.first[i]);
      if (labels.size() == perLine) flush();
    }
  }
  // Writes a short last line; when the elements filled their lines exactly, nothing is left to
  // write.
  if (labels.size() > 0) flush();
}

}  // namespace

void UCWOUT() {
  static const Layout kHeading("/, 1X, \"SUBROUTINE UCWOUT TRACE\"");
  const int unit = qdvice.MONTRQ;
  // The unit number is tested before isOpen, so zero or a negative unit is never looked up.
  if (qmontr.JMNTRQ(20) != 1 || unit <= 0 || !platform::isOpen(unit)) return;
  writeFormatted(unit, kHeading, {});

  const WGFTSX& g = wgftsx;
  writeMembers(unit, "COMMON /WGFTSX/",
               {{"GFARBW", &g.GFARBW, 1},  {"GFARFW", &g.GFARFW, 1},  {"GFARUW", &g.GFARUW, 1},
                array("GFARLW", g.GFARLW), array("GFARGW", g.GFARGW), {"GFARCW", &g.GFARCW, 1},
                {"GFARNW", &g.GFARNW, 1},  {"GFARSW", &g.GFARSW, 1},  {"GFTSUW", &g.GFTSUW, 1},
                array("GFTSLW", g.GFTSLW), array("GFTSGW", g.GFTSGW), {"GFTSCW", &g.GFTSCW, 1},
                {"GFTSNW", &g.GFTSNW, 1},  {"GFTSSW", &g.GFTSSW, 1},  {"VUARIW", &g.VUARIW, 1},
                {"VUAROW", &g.VUAROW, 1},  {"VUNZIW", &g.VUNZIW, 1},  {"VUNZOW", &g.VUNZOW, 1},
                {"VUTSIW", &g.VUTSIW, 1},  {"VUTSOW", &g.VUTSOW, 1}},
               7);

  const WHUNIT& h = whunit;
  // Seven scalars fill the first line here, so ESARFW(1) opens the second.
  writeMembers(unit, "COMMON /WHUNIT/",
               {{"ARBNBW", &h.ARBNBW, 1},  {"ARBNEW", &h.ARBNEW, 1},  {"ARTFTW", &h.ARTFTW, 1},
                {"ARRTBW", &h.ARRTBW, 1},  {"DDUNDW", &h.DDUNDW, 1},  {"DDUNLW", &h.DDUNLW, 1},
                {"DDUNWW", &h.DDUNWW, 1},  array("ESARFW", h.ESARFW), {"HRTFBW", &h.HRTFBW, 1},
                {"HRTSBW", &h.HRTSBW, 1},  {"HRTWBW", &h.HRTWBW, 1},  {"HRTXBW", &h.HRTXBW, 1},
                {"HRXFBW", &h.HRXFBW, 1},  {"HRXSBW", &h.HRXSBW, 1},  {"HTTSBW", &h.HTTSBW, 1},
                {"HTXSBW", &h.HTXSBW, 1},  {"HUTXBW", &h.HUTXBW, 1},  {"QDRTUW", &h.QDRTUW, 1},
                array("QDTSTW", h.QDTSTW), array("QDXSTW", h.QDXSTW), array("QDTOTW", h.QDTOTW),
                {"TDEFMW", &h.TDEFMW, 1}},
               7);

  const WNOISE& n = wnoise;
  writeMembers(unit, "COMMON /WNOISE/",
               {array("PAFA1W", n.PAFA1W),
                array("PAFA3W", n.PAFA3W),
                array("RVFANW", n.RVFANW),
                {"VRFANW", &n.VRFANW, 1},
                {"VUFACW", &n.VUFACW, 1},
                array("WAFANW", n.WAFANW),
                array("WAUNWW", n.WAUNWW),
                {"WWFASW", &n.WWFASW, 1},
                {"WWFAWW", &n.WWFAWW, 1}},
               7);

  const WSTPRP& s = wstprp;
  // Lines break by element, not by member, so an array may run over from one line to the next.
  writeMembers(unit, "COMMON /WSTPRP/",
               {array("CNARGW", s.CNARGW), array("CNTSGW", s.CNTSGW), array("CNTSLW", s.CNTSLW),
                array("CPARGW", s.CPARGW), array("CPTSGW", s.CPTSGW), array("CPTSLW", s.CPTSLW),
                array("GDARGW", s.GDARGW), array("GDTSGW", s.GDTSGW), array("GDTSLW", s.GDTSLW),
                {"OGARSW", &s.OGARSW, 1},  {"OGTSSW", &s.OGTSSW, 1},  array("PNARGW", s.PNARGW),
                array("PNTSGW", s.PNTSGW), array("PNTSLW", s.PNTSLW), array("REARGW", s.REARGW),
                array("RETSGW", s.RETSGW), array("RETSLW", s.RETSLW), array("SLARGW", s.SLARGW),
                array("SLTSGW", s.SLTSGW), array("SRTSLW", s.SRTSLW), array("VDARGW", s.VDARGW),
                array("VDTSGW", s.VDTSGW), array("VDTSLW", s.VDTSLW)},
               6);
}

}  // namespace keld::engine
