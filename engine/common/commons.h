#pragma once
// The engine's common data blocks: all run state of the engine, one struct per
// block, named as the block, with one global instance each named in lower case.
// Members keep the engine's own names and order. resetCommons() returns every
// block to its start values (zeros and blank texts), so each test begins clean.
//
// The engine is single-threaded and not re-entrant: these blocks are global to
// the process and a run must not start while another is in progress.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/common/farray.h"
#include "engine/common/fixed_text.h"

namespace keld::engine {

// Width of a file name or path field.
inline constexpr std::size_t kPathWidth = 255;
// Width of the external databank path field.
inline constexpr std::size_t kExtBankPathWidth = 60;

// /QCNTRL/: run control.
struct QCNTRL {
  int IITMXQ = 0;  // number of main iterations
  int IITDMQ = 0;  // iteration at which damping starts
  int IITOLQ = 0;  // number of outer loop iterations
  int JCNVGQ = 0;  // convergence control
  // Final-pass flag of the main calculations: 0 from the option dispatch on,
  // 1 for the last run of the inner scheme of an outer iteration.
  int JFINLQ = 0;
  // Printed-message counters, raised by MSGPRT: (1, k) warnings, (2, k) fatal
  // messages; k = 0 over all messages, k = 1..9 per message range.
  FArray<int, 2, Bounds{0, 9}> NMSGCQ;
  int JDSTSQ = 0;  // tube-side flow distribution
  int JEXCHQ = 0;
  int JFACEQ = 0;  // general interface
  int JFILEQ = 0;  // file-open mode 1 to 4
  int JOPTNQ = 0;  // calculation option 0 to 10 (10 = design)
  int JPHARQ = 0;  // kind of X-side stream: 1 dry air, 2 humid air, 3 own property data
  int JPHTSQ = 0;
  int JPPDSQ = 0;  // data-source switch handed to the property package
  int JPROGQ = 0;  // deck generation: 1 KELD5, 2 KELD6
  int JSTHTQ = 0;
  int JSWXSQ = 0;                    // X-side heat-transfer method
  int JSWXRQ = 0;                    // 1 = X-side radiation included
  int JUCONQ = 0;                    // 1 = connection data file found and opened, 2 = not
  int JUNOPQ = 0;                    // units of printed output: 1 SI, 2 British, 3 metric
  int JUNRSQ = 0;                    // units of the repeated result pages, 0 none
  int JVAXCQ = 0;                    // 1 = run date and time from the system clock
  int JWARNQ = 0;                    // run verdict: 2 successful, 1 results suspect, 0 not yet set
  int INOUTQ = 0;                    // output level 0 to 2
  float SHRTOQ = 0.0f;               // convergence criterion of the main iteration
  float SHRTSQ = 0.0f;               // convergence criterion of the detailed calculations
  float VERSNQ = 0.0f;               // engine version
  FArray<int, 6> JPRTRQ;             // print requests, 1 = print
  FArray<int, Bounds{0, 46}> JUNIT;  // unit set of each input block

  // Texts of the run, set by the engine entry and the input phase.
  std::string runTypeKey = blankText(4);  // run-type key of the START line
  std::string RUNID = blankText(5);       // run identifier
  std::string ITMTAG = blankText(8);      // item tag of record 002
  std::string ITMTTL = blankText(52);     // item title of record 002
  std::array<std::string, 3> OPTCOM{blankText(64), blankText(64), blankText(64)};
  std::string releaseDate = blankText(10);  // "31- 7-2004"
  std::string buildLetter = blankText(1);   // blank, "T", "N" or "X"
  std::string runDate = blankText(11);      // DD-MON-CCYY
  std::string runTime = blankText(4);       // hhmm
  std::string inputPath = blankText(kPathWidth);
  std::string moduleFolder = blankText(kPathWidth);
  std::string workFolder = blankText(kPathWidth);
  std::string secondFolder = blankText(kPathWidth);
  std::string streamBankFile = blankText(kPathWidth);
  std::string componentBankFile = blankText(kPathWidth);
  std::string extBankPath = blankText(kExtBankPathWidth);

  // The forty 40-character heading texts; characters 1 to 20 of the first two
  // are the tube-side and X-side stream headings of the result pages.
  FArray<std::string, 40> HEADNG = [] {
    FArray<std::string, 40> h;
    h.fill(blankText(40));
    return h;
  }();

  // The release year: characters 7 to 10 of the release date.
  std::string releaseYear() const { return releaseDate.substr(6, 4); }
};

// /QDVICE/: unit numbers of the engine files and print settings.
struct QDVICE {
  int MINT1Q = 0;  // interface file INTOUT
  int MINT2Q = 0;  // second interface file INTOT2 (scratch)
  int MLNMXQ = 0;  // lines per printed page
  int MLNPRQ = 0;  // lineprinter output in use
  int MLNP1Q = 0;
  int MLNP2Q = 0;
  int MONTRQ = 0;  // monitor output (trace dumps)
  int MPPDSQ = 0;  // property-package data errors
  int MREADQ = 0;  // input deck
  int MSUM1Q = 0;  // summary output
  int MUCONQ = 0;  // connection data file
  int MUSRDQ = 0;
  int MUSRXQ = 0;  // X-side user databank
  int MVDUSQ = 0;  // 80-column output
  int MVDU1Q = 0;  // screen
  int MWARNQ = 0;  // errors-and-warnings file
  int MWOUTQ = 0;  // printed output: 1 80-column, 2 lineprinter, 3 both
};

// /QMONTR/: monitor levels of the trace output.
struct QMONTR {
  FArray<int, 24> JMNTRQ;
};

// Number of engine message records (nine ranges of message numbers).
inline constexpr int kMessageRecordCount = 389;

// The record of one numbered engine message as the raising site leaves it:
// the values of its last occurrence, in internal units, and how many times it
// has been counted since the last reset.
struct MessageRecord {
  int slotCount = 0;  // placeholders filled by the caller
  int unitSet = 0;    // 1 SI, 2 British, 3 metric, 0 internal units without unit text
  FArray<float, 4> realValues;
  FArray<int, 4> intValues;
  FArray<int, 4> unitKinds;  // one per real value, 0 = no conversion
  int occurrences = 0;
};

// The message records of every number in the engine's message ranges, in
// ascending number order, and the count of numbers outside all ranges.
struct MessageRecords {
  std::array<MessageRecord, kMessageRecordCount> records;
  int unrecognised = 0;
};

// State of the external component databank interface: whether the property
// files left it open, and the last unit it was asked to open on.
struct ExternalBank {
  bool open = false;
  int lastUnit = 0;
};

// Run state of the engine entry that other phases read.
struct RunState {
  int reportPhase = 0;  // 3 while the input phase runs, 4 from the initial calculations on
  // Page state of the lineprinter output, kept by WRTHDR: the number of the
  // last page started, the lines counted on it, its section (0 to 18) and the
  // stage (reportPhase) that was current when it was started.
  int pageNumber = 0;
  int pageLines = 0;
  int pageSection = 0;
  int pageStage = 0;
  // Lines of the errors-and-warnings file and of the second interface file
  // that the interface file holds already: the case whose copy they began
  // with, where that copy began and where the last copy ended. Cleared when
  // the files are opened.
  int copiedCase = -1;
  int errorsCopyFrom = 0;
  int errorsCopyEnd = 0;
  int stepsCopyFrom = 0;
  int stepsCopyEnd = 0;
  // The input deck's lines that the interface file copied last: the case,
  // the record its copy began at and the record after its end. The next
  // case's copy goes on from there, the same case's starts there again.
  // Cleared when the files are opened.
  int deckCopyCase = -1;
  std::size_t deckCopyFrom = 0;
  std::size_t deckCopyEnd = 0;
};

extern QCNTRL qcntrl;
extern QDVICE qdvice;
extern QMONTR qmontr;
extern RunState runState;
extern MessageRecords messageRecords;
extern ExternalBank externalBank;

// Returns every common data block to its start values.
void resetCommons();

}  // namespace keld::engine
