#include "engine/reports/output_phase.h"

#include <algorithm>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/messages.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/reports/description_tables.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/calc_seams.h"

namespace keld::engine {

namespace {

constexpr int kDesignOption = 10;
constexpr std::size_t kHeadingWidth = 20;

bool anyPackageMessage() {
  return std::any_of(cpkmsb.count.begin(), cpkmsb.count.end(), [](int n) { return n > 0; });
}

// Characters 1 to 20 of a heading text become `name` (20 characters).
void setHeading(std::string& heading, std::string_view name) {
  heading.replace(0, kHeadingWidth, fixedText(name, kHeadingWidth));
}

// The stream headings of a units pass: the tube-side stream's name, and the
// X-side stream's by its kind (any other kind leaves the heading as it is),
// each centred in its 20 characters.
void setStreamHeadings() {
  std::string& tube = qcntrl.HEADNG(1);
  std::string& xside = qcntrl.HEADNG(2);
  setHeading(tube, STRNAM(1));
  if (qcntrl.JPHARQ == 1) setHeading(xside, "DRY AIR");
  if (qcntrl.JPHARQ == 2) setHeading(xside, "HUMID AIR");
  if (qcntrl.JPHARQ == 3) setHeading(xside, STRNAM(2));
  centreHeading(tube);
  centreHeading(xside);
}

// The pages of the first units pass, each only at output level 2.
void firstPassPages(OutputWorkingSet& ws, int& status) {
  ReportSeams& s = reportSeams();
  s.WRTBRF(ws, status);
  if (qcntrl.JPRTRQ(3) == 1) s.WRTTWT(ws);
  if (qcntrl.JPRTRQ(4) == 1) {
    s.WRTPDP(ws);
    s.WRTPDX(ws);
  }
  if (qcntrl.JPRTRQ(5) == 1) s.WRTNOI(ws);
  s.WRTDST(ws);
  if (qcntrl.JPRTRQ(2) == 1 && qdvice.MWOUTQ != 1) {
    calcSeams().WRTSAH(1);
    if (qmontr.JMNTRQ(2) == 1) calcSeams().WRTSAH(2);
  }
}

}  // namespace

void OutputWorkingSet::clear() {
  texts.FPTEXT.fill(blankText(kOptionTextWidth));
  texts.LFPTXT.fill(0);
  counts = CaseCounts{};
  units.CHDTU.fill(blankText(25));
  units.LCHDTU.fill(0);
  units.DTGNV.fill(0.0f);
  KUNOP = 0;
  arrays = ResultArrays{};
}

std::string STRNAM(int stream) {
  // A stream without property tables (dry or humid air) has no name index.
  const int table =
      stream >= 1 && stream <= decltype(ppstrd.LEVRNG)::upper(1) ? ppstrd.LEVRNG(1, stream) : 0;
  if (table < 1 || table > decltype(ppindt.SNAMES)::upper(0)) return blankText(kHeadingWidth);
  return fixedText(ppindt.SNAMES(table), kHeadingWidth);
}

void centreHeading(std::string& heading) {
  if (heading.size() < kHeadingWidth) heading.resize(kHeadingWidth, ' ');
  const std::size_t last = heading.find_last_not_of(' ', kHeadingWidth - 1);
  const std::size_t length = last == std::string::npos ? 0 : last + 1;
  const std::size_t shift = (kHeadingWidth - length) / 2;
  if (shift == 0) return;
  for (std::size_t p = kHeadingWidth; p >= 1; --p)
    heading[p - 1] = p > shift ? heading[p - 1 - shift] : ' ';
}

void WOUTPT(int& ncase, int& status, RunControl& rc) {
  ReportSeams& s = reportSeams();
  OutputWorkingSet ws;
  ws.clear();

  // Option texts and counts; the case's messages, whatever the output level.
  s.WRTINT(ws.texts, ws.counts);
  MSGREC(-2);
  if (anyPackageMessage()) {
    if (qcntrl.INOUTQ > 1) CPKPRT(qdvice.MVDUSQ, qdvice.MLNPRQ, qdvice.MLNMXQ, qdvice.MWOUTQ);
    CPKPRT(qdvice.MWARNQ, qdvice.MLNPRQ, qdvice.MLNMXQ, 1);
  }

  // The interface file from the SI values, before any units pass.
  s.WRTFIN(ws.counts.NTSPS, ws.arrays);
  if (qcntrl.INOUTQ > 0) s.WRTITF(ws, 3, ncase, status, rc);
  if (qcntrl.JOPTNQ == kDesignOption) return;

  if (qcntrl.INOUTQ == 2) s.WRTTTL();
  const int passes = qcntrl.JUNRSQ != 0 && qcntrl.JUNRSQ != qcntrl.JUNOPQ ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    qdvice.MLNPRQ = pass == 1 ? qdvice.MLNP1Q : qdvice.MLNP2Q;
    ws.KUNOP = pass == 1 ? qcntrl.JUNOPQ : qcntrl.JUNRSQ;
    s.WRTPRP(ws.units, ws.KUNOP);
    s.WRTFIL(ws.counts.NTSPS, ws.units.DTGNV, ws.arrays);
    if (pass == 1 && qcntrl.INOUTQ == 2) firstPassPages(ws, status);
    setStreamHeadings();
    if (qcntrl.JPRTRQ(1) == 1 && qcntrl.INOUTQ == 2) {
      if (qdvice.MWOUTQ >= 2) s.WRTRES(ws, status);
      if (qdvice.MWOUTQ != 2) s.WRTFRP(ws, status);
    }
  }

  // The block dump reads no input arrays: it gets blocks of its own.
  if (qmontr.JMNTRQ(1) == 1) {
    static const InputBlocks kNotRead{};
    inputPhaseSeams().DTWOUT(kNotRead, 2);
  }
}

}  // namespace keld::engine
