#include "engine/inputphase/inprun.h"

#include <algorithm>
#include <string>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/data_image.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_line.h"
#include "engine/control/deck_reader.h"
#include "engine/control/deck_rows.h"
#include "engine/control/deck_writer.h"
#include "engine/control/input_range.h"
#include "engine/control/messages.h"
#include "engine/input/inpdef.h"
#include "engine/propcalc/ppcopy.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/ppmsgw.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

// Last control line kind of the reader: FINISH.
constexpr int kFinishLine = 4;
// Process block rows: tubeside 202, 203-203C, 204; X-side 202, 203-203C, 204,
// 250, 251; the distribution temperature rows 604-604W.
constexpr int kTubeIdentRow = 1;
constexpr int kTubeFlowRow = 2;
constexpr int kTubeStateRow = 6;
constexpr int kXsideIdentRow = 18;
constexpr int kXsideFlowRow = 19;
constexpr int kXsideStateRow = 23;
constexpr int kXsideOptionRow = 27;
constexpr int kAirInletRow = 28;
constexpr int kFirstTemperatureRow = 26;
// X-side option 2: the X-side is a process stream of its own.
constexpr int kXsideStream = 2;
// Tubeside flow distribution with phase separation in the headers, and
// without (020.3).
constexpr int kPhaseSeparation = 3;
constexpr int kNoPhaseSeparation = 2;

// The integer value of a code item: its value plus 0.00001, truncated.
int codeOf(float v) { return integerPart(v + 0.00001f); }

// A routine that may set the status word: a fatal error found before the
// call stays fatal, whatever the routine leaves.
template <typename F> void keepingFatal(int& status, F&& call) {
  const bool fatal = status == 1;
  call();
  if (fatal) status = 1;
}

// Raises a message by its severity; a fatal one makes the case fatal.
void raise(int number, int& status) {
  raiseMessage(number);
  const MessageEntry* entry = messageEntry(number);
  if (entry != nullptr && entry->severity == 1) status = 1;
}

// The switches of the calculation that every case starts from: methods of
// the tube side and the X-side, the X-side databank requests, the inlet
// distribution, and a header (not a U-bend) after every pass.
void clearCaseSwitches() {
  qcntrl.JDSTSQ = 0;
  qcntrl.JSWXSQ = 0;
  qcntrl.JSWXRQ = 0;
  qtheat.JHITSQ = 0;
  qtheat.JPITSQ = 0;
  qtheat.JESTSQ = 0;
  qairdv.JIDARQ = 0;
  qpbund.JHIXSQ.fill(0);
  qpbund.JPIXSQ.fill(0);
  qpbund.JXUSEQ.fill(0);
  qgunit.JTPPCQ.fill(2);
  // Page numbers count from 1 within each case; the stream headings are the case's own.
  runState.pageNumber = 0;
  runState.pageLines = 0;
  runState.pageSection = 0;
  qcntrl.HEADNG.fill(blankText(40));
}

void fillDeviceList() {
  const int devices[kDeviceListSize] = {qdvice.MLNPRQ, qdvice.MVDUSQ, qdvice.MLNMXQ, 0, 0, 0, 1};
  for (int k = 1; k <= kDeviceListSize; ++k)
    deckReader.deviceList(k) = devices[k - 1];
}

// The case of the caller's data image. Before the image is taken, the case is
// cleared as a START line clears it, and the reader's counters and last
// control line are set as for a case without a deck: nothing of an earlier
// case or run (data flags, fatal input error counts, a FINISH) is taken for
// this one.
bool loadImageCase(RunControl& rc, int& jexec, int& status) {
  if (rc.dataImage.empty()) {
    MonitorPrintLine(" INPRUN: THE CASE IS TO COME FROM A DATA IMAGE, BUT NONE WAS GIVEN");
    status = 1;
    return false;
  }
  if (rc.dataImage.size() < kDataImageWords) {
    MonitorPrintLine(" INPRUN: THE DATA IMAGE IS SHORTER THAN THE CASE IT IS TO HOLD");
    status = 1;
    return false;
  }
  CLRINP(jexec);
  deckReader.ICNTRL = 0;
  deckReader.IERRDT.fill(0);
  ppindt.SPHTAB.fill(kUnset);
  LoadInputArrays(rc.dataImage, inputBlocks, ppindt, qcntrl.JOPTNQ);
  setField(qcntrl.RUNID, "1");
  setField(qcntrl.ITMTAG, "1");
  setField(qcntrl.ITMTTL, "SIMVO");
  setField(ppindt.SNAMES(1), "STREAM 1");
  setField(ppindt.SNAMEB(1), "STREAM 1");
  setField(ppindt.SNAMEL(1), "STREAM 1");
  for (std::string& line : qcntrl.OPTCOM)
    line = blankText(64);
  return true;
}

template <typename Values, typename Flags> void markGiven(const Values& values, Flags& flags) {
  for (std::size_t k = 0; k < Values::size(); ++k) {
    if (values.data()[k] > kUnset) flags.data()[k] = 6;
  }
}

void markGivenValues(InputBlocks& b) {
  markGiven(b.DTOP, b.IDTOP);
  markGiven(b.DTGM, b.IDTGM);
  markGiven(b.DTPR, b.IDTPR);
  markGiven(b.DTDS, b.IDTDS);
  markGiven(b.DTPF, b.IDTPF);
}

// A deck import: the blocks in internal units into the caller's image.
void importCase(RunControl& rc, int& status) {
  if (rc.dataImage.size() < kDataImageWords) {
    MonitorPrintLine(" INPRUN: THE IMPORTED CASE HAS NO DATA IMAGE TO BE STORED IN");
    status = 1;
    return;
  }
  // Blocks that could not be brought into internal units are not stored:
  // the image would hold them labelled as internal units.
  if (!WRTDCK(1, 0, " ", inputBlocks)) {
    MonitorPrintLine(" INPRUN: THE IMPORTED CASE COULD NOT BE CONVERTED INTO INTERNAL UNITS;"
                     " NOTHING WAS STORED");
    status = 1;
    return;
  }
  StoreInputArrays(rc.dataImage, inputBlocks);
}

// The X-side reference temperature from the inlet distribution when no inlet
// temperature is given: the lowest of the element temperatures when the first
// lies below the tubeside inlet temperature (the stream is cooled), else the
// highest; unset when the distribution has none.
float distributionTemperature(const InputBlocks& b, float tubeInlet) {
  float first = kUnset;
  float lowest = 0.0f;
  float highest = 0.0f;
  bool ended = false;
  for (int row = kFirstTemperatureRow; row <= NDTDS && !ended; ++row) {
    for (int item = 2; item <= 6; item += 2) {
      const float t = b.DTDS(item, row);
      if (t <= kUnset) {
        ended = true;
        break;
      }
      if (first <= kUnset) first = lowest = highest = t;
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
  }
  if (first <= kUnset) return kUnset;
  return first < tubeInlet ? lowest : highest;
}

}  // namespace

PropertyStreams propertyStreams(const InputBlocks& b) {
  PropertyStreams s;
  const bool xsideStream = codeOf(b.DTPR(1, kXsideOptionRow)) == kXsideStream;
  s.compositionSwitches[0] = codeOf(b.DTPR(5, kTubeIdentRow)) == 1 ? 1 : 0;
  s.compositionSwitches[1] = codeOf(b.DTPR(5, kXsideIdentRow)) == 1 ? 1 : 0;
  for (int side = 1; side <= 2; ++side) {
    const int first = side == 1 ? kTubeFlowRow : kXsideFlowRow;
    for (int c = 1; c <= 20; ++c) {
      const float flow = b.DTPR((c - 1) % 6 + 1, first + (c - 1) / 6);
      s.componentFlows(c, side) = flow < 1.0e-19f ? 0.0f : flow;
    }
  }
  s.referencePressures[0] = b.DTPR(3, kTubeStateRow) - b.DTPR(4, kTubeStateRow) / 2.0f;
  s.referencePressures[1] = b.DTPR(3, kXsideStateRow);
  const float tubeInlet = b.DTPR(1, kTubeStateRow);
  s.referenceTemperatures[0] = tubeInlet;
  float xside = xsideStream ? b.DTPR(1, kXsideStateRow) : b.DTPR(1, kAirInletRow);
  if (xside <= kUnset) xside = distributionTemperature(b, tubeInlet);
  s.referenceTemperatures[1] = xside;
  return s;
}

void WRTPKG(int unit) {
  static const Layout& kHeading =
      layoutOf<R"(3/, 5X, "THIS PROGRAM CONTAINS THE FOLLOWING NORV STANDARD PACKAGES:", 2/)">();
  static const Layout& kPackage = layoutOf<"5X, A6, 1X, F5.2, A1, 1X, A60, /">();
  if (unit == qdvice.MLNPRQ) engineSeams().WRTHDR(12, 0, 0);
  if (qcntrl.INOUTQ != 2 || unit <= 0) return;
  writeFormatted(unit, kHeading);
  using Ident = void (*)(float&, std::string&, std::string&, std::string&);
  const auto line = [unit](const auto& ident) {
    float version = 0.0f;
    std::string letter, id, banner;
    ident(version, letter, id, banner);
    writeFormatted(unit, kPackage,
                   {fixedText(id, 6), version, fixedText(letter, 1), fixedText(banner, 60)});
  };
  line(static_cast<Ident>(&PPKGID));
  line(static_cast<Ident>(&NPKGID));
  line(inputPhaseSeams().CPKGID);
}

void DGWINP(const InputBlocks& b, int jexec, int jinput) {
  static const Layout& kHeading =
      layoutOf<R"(/, 1X, "S/R DGWINP TRACE OUTPUT OF INPUT DATA ARRAYS", /)">();
  static const Layout& kControls = layoutOf<
      R"L("     ICNTRL  IERRDT(1)  IERRDT(2)  IERRDT(3)      JOPTN     JINPUT      JEXEC")L">();
  static const Layout& kUnitSets =
      layoutOf<R"L("   JUNIT(0)   JUNIT(1)   JUNIT(2)   JUNIT(3)  JUNIT(46)")L">();
  static const Layout& kIntegers = layoutOf<"7I11">();
  static const Layout& kComments = layoutOf<R"(1X, "OPTION BLOCK USER DEFINED COMMENTS:")">();
  static const Layout& kComment = layoutOf<"9X, A64">();
  static const Layout& kArrayName = layoutOf<"1X, A">();
  const int unit = qdvice.MONTRQ;
  // The trace is an optional output: without the monitor file (output levels
  // below 2) it is left out.
  if (unit <= 0 || !platform::isOpen(unit)) return;
  const DeckReaderData& r = deckReader;
  const FArray<int, Bounds{0, 46}>& junit = qcntrl.JUNIT;
  writeFormatted(unit, kHeading);
  writeFormatted(unit, kControls);
  writeFormatted(unit, kIntegers,
                 {r.ICNTRL, r.IERRDT(1), r.IERRDT(2), r.IERRDT(3), qcntrl.JOPTNQ, jinput, jexec});
  writeFormatted(unit, kUnitSets);
  writeFormatted(unit, kIntegers, {junit(0), junit(1), junit(2), junit(3), junit(46)});
  writeFormatted(unit, kComments);
  for (const std::string& line : qcntrl.OPTCOM)
    writeFormatted(unit, kComment, {line});
  const auto table = [unit](const char* name, std::span<const float> values) {
    writeFormatted(unit, kArrayName, {name});
    const int n = static_cast<int>(values.size() / 6);
    DARRPC(values, 1, 6, 6, 1, n, n, unit);
  };
  table("DTOP(6,NDTOP)", std::span<const float>(b.DTOP.data(), b.DTOP.size()));
  table("DTGM(6,NDTGM)", std::span<const float>(b.DTGM.data(), b.DTGM.size()));
  table("DTPR(6,NDTPR)", std::span<const float>(b.DTPR.data(), b.DTPR.size()));
  table("DTDS(6,NDTDS)", std::span<const float>(b.DTDS.data(), b.DTDS.size()));
  table("DTPF(6,NDTPF)", std::span<const float>(b.DTPF.data(), b.DTPF.size()));
}

void INPPKG(InputBlocks& b, int& status) {
  InputPhaseSeams& seams = inputPhaseSeams();
  const bool printing = qcntrl.INOUTQ == 2;
  const bool xsideStream = codeOf(b.DTPR(1, kXsideOptionRow)) == kXsideStream;
  PackageControl control;
  control.lineprinter = printing && qdvice.MWOUTQ > 1 ? qdvice.MLNPRQ : 0;
  control.eighty = printing && qdvice.MWOUTQ != 2 ? qdvice.MVDUSQ : 0;
  control.linesPerPage = qdvice.MLNMXQ;
  control.propertyOutput = codeOf(b.DTOP(2, 1));
  control.unitsOfOutput = codeOf(b.DTOP(1, 1));
  control.streamCount = xsideStream ? 2 : 1;
  control.valueA = deckReader.packageValueA;
  control.valueB = deckReader.packageValueB;
  const PropertyStreams streams = propertyStreams(b);

  int errors = 0;
  if (!seams.PPDRIV(control, streams, errors)) {
    status = 1;
    return;
  }
  switch (streamTableStatus(1)) {
  case kNoVapourTable: qcntrl.JPHTSQ = 1; break;
  case kVapourTableOnly: qcntrl.JPHTSQ = 3; break;
  default: qcntrl.JPHTSQ = 2; break;
  }
  if (qcntrl.JPHTSQ != 2 && qcntrl.JDSTSQ == kPhaseSeparation) {
    raise(615, status);
    qcntrl.JDSTSQ = kNoPhaseSeparation;
  }
  deckReader.packageValueA = control.valueA;
  deckReader.packageValueB = control.valueB;
  if (errors > 0) {
    status = 1;
    raise(559, status);
  }
  if (control.streamCount == 2 && streamTableStatus(2) == kNoVapourTable) raise(614, status);
}

void INPRUN(int& status, int& jexec, int& jinput, int& ncase, RunControl& rc) {
  InputPhaseSeams& seams = inputPhaseSeams();
  InputBlocks& b = inputBlocks;

  // The case's switches, the reader's names and device list, the counts.
  clearCaseSwitches();
  deckReader.names.fill(blankText(10));
  fillDeviceList();
  MSGREC(0);

  // The blocks, from the deck or from the data image.
  const bool fromImage = rc.flag >= 2;
  if (fromImage) {
    if (!loadImageCase(rc, jexec, status)) return;
  } else {
    keepingFatal(status, [&] { RDCASE(jexec, jinput, status); });
  }
  markGivenValues(b);
  if (deckReader.IERRDT(1) > 0) status = 1;

  if (rc.flag == 1) return importCase(rc, status);

  if (ncase == 1) {
    if (qdvice.MWOUTQ >= 2) WRTPKG(qdvice.MLNPRQ);
    if (qdvice.MWOUTQ != 2) WRTPKG(qdvice.MVDUSQ);
  }

  if (status == 2 && (jexec == 2 || jinput == 2)) {
    // The blocks of a data image hold internal units whatever the flag.
    keepingFatal(status, [&] { INRNGE(b, fromImage ? 3 : rc.flag, status); });
    if (status == 2) {
      const int application = integerPart(b.DTOP(1, 7) + 0.00001f);
      INPDEF(b);
      APPDEF(application, b);
      keepingFatal(status, [&] { engineSeams().INPCHK(b, deckReader.names, status); });
    }
    if (status == 2) {
      if (deckReader.ICNTRL != kFinishLine && integerPart(b.DTOP(5, 4)) == 1)
        DGWINP(b, jexec, jinput);
      keepingFatal(status, [&] { engineSeams().INPSET(deckReader.names, b, status); });
      if (integerPart(b.DTOP(1, 4)) == 1) seams.DTWOUT(b, 1);
      keepingFatal(status, [&] { INPPKG(b, status); });
      if (status == 2) seams.INPCLR();
    }
  }

  // The input echo, also for a case with a fatal input error.
  if (qcntrl.INOUTQ == 2 && qdvice.MWOUTQ != 1 && deckReader.ICNTRL != kFinishLine &&
      integerPart(b.DTOP(6, 2)) == 1)
    seams.WRTECH(b, qcntrl.JUNIT);
}

void installInputPhase() {
  engineSeams().INPRUN = [](int& status, int& jexec, int& jinput, int& ncase, RunControl& rc) {
    INPRUN(status, jexec, jinput, ncase, rc);
  };
}

}  // namespace keld::engine
