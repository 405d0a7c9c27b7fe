/*
 * Holds the texts of the package's numbered messages and logs, counts and prints them. CPKMSG
 * takes a raised number, writes it to the innermost open log, if there is one, and counts it in
 * the shared block cpkmsb while recording is on. CPKPRT later turns the counts into a printout on
 * one or two units, with the wording from packageMessage and the page breaks from CPKPAG.
 * OpenPackageMessageLog objects nest: each redirects logging on construction and, on destruction,
 * restores the outer log and hands its numbers on.
 */
#include "engine/correlations/cpkmsg.h"

#include <array>

#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"

namespace keld::engine {

namespace {

// Messages 1 to 29 as the package words them (misspellings and run-on lines
// included: the texts are the package's own); 30 to 60 are blank.
constexpr std::array<PackageMessage, 29> kMessages{{
    {'E',
     {"REASON: THE ITERATIONS FOR THE LOCAL HEAT TRANSFER RATE FAILED TO CONVERGE",
      " TO THE NORMAL ACCURACY", "PROGRAM ACTION: CALCULATION MAY BE SUSPENDED",
      "USER ACTION: TREAT RESULTS WITH CAUTION. CONTACT NORV IF PROGRAM HALTED"}},  // 1
    {'E',
     {"REASON: THE ITERATIONS FOR THE LOCAL TUBESIDE BOILING HEAT TRANSFER",
      " COEFFICIENT FAILED TO CONVERGE TO THE NORMAL ACCURACY",
      "PROGRAM ACTION: CALCULATION MAY BE SUSPENDED",
      "USER ACTION: TREAT RESULTS WITH CAUTION. CONTACT NORV IF PROGRAM HALTED"}},  // 2
    {'W',
     {"REASON: THE CRITICAL HEAT FLUX WAS  EXCEEDED", "", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CONSIDER REVISION OF DESIGN OR PROCESS DATA"}},  // 3
    {'W',
     {"REASON: BOILING CALCULATION - MIXTURE CORRECTION PARAMETER OUT OF NORMAL", " RANGE",
      "PROGRAM ACTION: PARAMETER SET TO 1.0 AND CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA AND TREAT RESULTS WITH CAUTION"}},  // 4
    {'W',
     {"REASON: FULLY STRATIFIED FLOW PATTERN PREDICTED IN HORIZONTAL TUBESIDE BOI", "LING",
      "PROGRAM ACTION: NORMAL BOILING METHODS APPLIED",
      "USER ACTION: NOTE LOW HEAT TRANSFER CEFFICIENT AT LOW MASS FLUX"}},  // 5
    {'W',
     {"REASON: BOILING CALCULATION - MIXTURE CORRECTION FACTOR LESS THAN 0.4", "",
      "PROGRAM ACTION: CORRECTION FACTOR SET TO 0.4 AND CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA AND TREAT RESULTS WITH CAUTION"}},  // 6
    {'W',
     {"REASON: PARAMETER IN CRITICAL HEAT FLUX CORRELATION FOR SHELLSIDE BOILING",
      " OUT OF NORMAL RANGE", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA AND TREAT RESULTS WITH CAUTION"}},  // 7
    {'W',
     {"REASON: HORIZONTAL SHELL WITH AXIAL FLOW BOILING - INSUFFICIENT LIQUID IN",
      " THE BOTTOM OF THE SHELL TO COVER THE TUBES",
      "PROGRAM ACTION: LOCAL HEAT TRANSFER RATE SET TO ZERO",
      "USER ACTION: CHECK DATA AND TREAT RESULTS WITH CAUTION"}},  // 8
    {'W',
     {"REASON: THE CALCULATED VALUE OF XTT WAS OUT OF RANGE OF VALIDITY OF THE",
      " SHELLSIDE TWO-PHASE FLOW PATTERN MAP", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: TREAT RESULTS WITH CAUTION"}},  // 9
    {'W',
     {"REASON: THE INPUT VALUE OF THE SUPERFICIAL VELOCITY WAS OUT OF RANGE OF",
      " VALIDITY OF THE TWO-PHASE FLOW PATTERN MAP", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: TREAT RESULTS WITH CAUTION"}},  // 10
    {'I',
     {"REASON: THE SHELLSIDE TWO PHASE FLOW PATTERN MAP PREDICTED INTERMITTENT", " FLOW",
      "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: ASSESS CONSEQUENCES OF INTERMITTENT FLOW"}},  // 11
    {'W',
     {"REASON: TUBESIDE BOILING - THE CALCULATED CRITICAL HEAT FLUX WAS ABNORMAL",
      " (DATA OUT OF RANGE OF CORRELATION)", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA.  TREAT RESULTS WITH CAUTION"}},  // 12
    {'E',
     {"REASON: INCORRECT INPUT TO SUBROUTINE HTSING FOR SINGLE PHASE HEAT",
      " TRANSFER INSIDE TUBES", "PROGRAM ACTION: CALCULATION HALTED",
      "USER ACTION: CHECK DATA. INFORM NORV IF ERROR PERSISTS"}},  // 13
    {'W',
     {"REASON: RAYLEIGH NUMBER NOT VALID FOR CORRECTION TO LAMINAR NUSSELT NUMBER",
      " FOR EFFECTS OF FREE CONVECTION IN VERTICAL HEATED DOWN- OR COOLED UP-FLOW",
      "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA.  TREAT RESULTS WITH CAUTION."}},  // 14
    {'W',
     {"REASON: FAILURE TO CONVERGE NATURAL CONVECTION CALCULATION FOR SINGLE",
      " PHASE HEAT TRANSFER INSIDE TUBES.   POSSIBILITY OF INSTABILITY",
      "PROGRAM ACTION: CALCULATION CONTINUED USING RESULT FROM LAST ITERATION",
      "USER ACTION: CHECK DATA.  TREAT RESULTS WITH CAUTION"}},  // 15
    {'E',
     {"REASON: THE ITERATIONS FOR THE LOCAL SHELLSIDE BOILING HEAT TRANSFER",
      " COEFFICIENT FAILED TO CONVERGE TO THE NORMAL ACCURACY",
      "PROGRAM ACTION: CALCULATION MAY BE SUSPENDED",
      "USER ACTION: TREAT RESULTS WITH CAUTION. CONTACT NORV IF PROGRAM HALTED"}},  // 16
    {'W',
     {"REASON: CROSSFLOW FLOW DISTRIBUTION FAILED TO CONVERGE WITHIN 1 PER CENT,",
      " BUT WAS WITHIN 10 PERCENT", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA.  TREAT RESULTS WITH CAUTION"}},  // 17
    {'E',
     {"REASON: CROSSFLOW FLOW DISTRIBUTION FAILED TO CONVERGE WITHIN 1O PER CENT", "",
      "PROGRAM ACTION: CALCULATION NORMALLY HALTED",
      "USER ACTION: CHECK DATA.  INFORM NORV IF ERROR PERSISTS"}},  // 18
    {'I',
     {"REASON: MASS TRANSFER CORRECTION FACTOR IN CONDENSATION CALCULATIONS OUT",
      " OF NORMAL RANGE",
      "PROGRAM ACTION: MASS TRANSFER FACTOR SET TO 1.0 AND CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA. TREAT RESULTS WITH CAUTION"}},  // 19
    {'W',
     {"REASON: LIQUID/VAPOUR DENSITY RATIO IN CRITICAL HEAT FLUX CORRELATION FOR",
      "TUBESIDE BOILING OUT OF NORMAL RANGE", "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA AND TREAT RESULTS WITH CAUTION"}},  // 20
    {'W',
     {"REASON: THE CORRELATIONS FOR SINGLE PHASE HEAT TRANSFER AND PRESSURE LOSS",
      " IN LOW-FINNED TUBES WERE APPLIED OUTSIDE THEIR RANGE OF VALIDITY",
      "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA. TREAT RESULTS WITH CAUTION"}},  // 21
    {'W',
     {"REASON: THE CORRELATIONS FOR SINGLE PHASE HEAT TRANSFER AND PRESSURE LOSS",
      " IN ROD BAFFLED EXCHANGERS WERE APPLIED OUTSIDE THEIR RANGE OF VALIDITY",
      "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: CHECK DATA. TREAT RESULTS WITH CAUTION"}},  // 22
    {'I',
     {"REASON: A SIMPLIFIED METHOD WAS USED FOR POOL BOILING HEAT TRANSFER ON LOW",
      " FINNED TUBES BECAUSE THE CRITICAL PRESSURE WAS NOT AVAILABLE",
      "PROGRAM ACTION: CALCULATION CONTINUED",
      "USER ACTION: NOTE THAT PREDICTIONS MAY BE OVER-CONSERVATIVE"}},  // 23
    {'E',
     {"REASON: ERROR FROM PPP PACKAGE. LIQUID PROPERTIES RETURNED, VAPOUR",
      " PROPERTIES COULD NOT BE FOUND", "PROGRAM ACTION: CALCULATION NORMALLY HALTED",
      "USER ACTION: CHECK DATA.  INFORM NORV IF ERROR PERSISTS"}},  // 24
    {'W',
     {"REASON: ERROR FROM PPP PACKAGE. VAPOUR PROPERTIES RETURNED, LIQUID",
      " PROPERTIES COULD NOT BE FOUND", "PROGRAM ACTION: CALCULATION NORMALLY HALTED",
      "USER ACTION: CHECK DATA.  INFORM NORV IF ERROR PERSISTS"}},  // 25
    {'I',
     {"REASON: THE METHOD FOR NATURAL CONVECTION EFFECTS ON THE SINGLE PHASE HEAT",
      " TRANSFER COEFFICENT PRODUCED OVER-CONSERVATIVE RESULTS",
      "PROGRAM ACTION: CONSERVATIVE MINIMUM VALUE IMPOSED",
      "USER ACTION: NO ACTION REQUIRED, BUT  YOU SHOULD CHECK THE PROPERTY DATA"}},  // 26
    {'W',
     {"REASON: THE COLBURN HOUGEN CALCULATION FAILED OR WAS APPLIED TO AN INAPPRO", "PRIATE SYSTEM",
      "PROGRAM ACTION: THE SILVER METHOD WASUSED FOR THE GAS-PHASE RESISTANCE",
      "USER ACTION: YOU SHOULD CHECK THE PROPERTY DATA.  INFORM NORV."}},  // 27
    {'W',
     {"REASON: THE COLBURN-HOUGEN CALCULATION FAILED TO CONVERGE CORRECTLY", "",
      "PROGRAM ACTION: THE SILVER METHOD WASUSED FOR THE GAS-PHASE RESISTANCE",
      "USER ACTION: YOU SHOULD CHECK THE PROPERTY DATA.  INFORM NORV."}},  // 28
    {'W',
     {"REASON: THE SUPPLIED PERFORMANCE DATA HAVE BEEN EXTRAPOLATED DURING THE SO",
      "LUTION (USING A LINEAR LOG/LOG EXTENSION)",
      "PROGRAM ACTION: CALCULATION CONTINUEDUSER ACTION: CHECK DATA AND TREAT RES",
      "ULTS WITH CAUTION OR INPUT EXTRA PERFORMANCE DATA."}},  // 29
}};

constexpr PackageMessage kBlankMessage{' ', {"", "", "", ""}};

// Width of one text line of a message.
constexpr std::size_t kTextWidth = 74;

}  // namespace

// Number n sits at index n - 1: 1 reads the first entry and 29 the last, while 0, negatives and 30
// get the blank message, so callers need no null check. The reference is to static storage and
// stays valid for the whole run.
const PackageMessage& packageMessage(int number) {
  if (number >= 1 && number <= static_cast<int>(kMessages.size()))
    return kMessages[static_cast<std::size_t>(number - 1)];
  return kBlankMessage;
}

void CPKGID(float& version, std::string& letter, std::string& id, std::string& banner) {
  constexpr int kMajor = 3;
  constexpr int kMinor = 21;
  // The minor number counts hundredths: 3 + 21 / 100 gives 3.21, and a minor of 5 would give 3.05.
  version = static_cast<float>(kMajor) + static_cast<float>(kMinor) / 100.0f;
  letter = " ";
  id = "QARNE ";
  banner = fixedText("NORV STANDARD HEAT TRANSFER AND PRESSURE DROP PACKAGE", 60);
}

namespace {
// Innermost open log, null when none is open. It does not own the log; each scope object keeps the
// previous pointer in outer_, which makes nested scopes a stack.
PackageMessageLog* openLog = nullptr;

// Numbers are kept in order of arrival and repeats take a slot each. Once kLoggedMessages are
// stored, later ones are dropped and complete turns false to show that the list is cut short.
void logMessage(PackageMessageLog& log, int number) {
  if (log.count < kLoggedMessages) {
    log.numbers[log.count++] = number;
  } else {
    log.complete = false;
  }
}
}  // namespace

// The initialiser list reads openLog before the body redirects it, so outer_ is the enclosing log
// or null. Scopes must end in the reverse order of their start, or openLog would be set back to
// the wrong log.
OpenPackageMessageLog::OpenPackageMessageLog(PackageMessageLog& log) : log_(log), outer_(openLog) {
  log_ = PackageMessageLog{};
  openLog = &log_;
}

OpenPackageMessageLog::~OpenPackageMessageLog() {
  openLog = outer_;
  if (outer_ == nullptr) return;
  // CPKMSG wrote only to the inner log while this scope was innermost, so its numbers are handed
  // on here. logMessage is used because CPKMSG would count them in cpkmsb a second time.
  for (int k = 0; k < log_.count; ++k)
    logMessage(*outer_, log_.numbers[k]);
  // Numbers the inner log dropped cannot be handed on, so the outer list is incomplete too, even
  // with slots free.
  if (!log_.complete) outer_->complete = false;
}

// Replays the numbers in order, so each is counted again and also reaches the log open at that
// moment. The log passed in must not be that open one: CPKMSG would append to it while the loop
// reads its count.
void raiseLogged(const PackageMessageLog& log) {
  for (int k = 0; k < log.count; ++k)
    CPKMSG(log.numbers[k]);
}

void CPKMSG(int number) {
  // Logging comes before the recording test, so an open log receives messages even while counting
  // is off.
  if (openLog != nullptr) logMessage(*openLog, number);
  // With recording off a message is not merely skipped: it clears the counts, so totals gathered
  // earlier are lost.
  if (cpkmsb.recording == 0) {
    cpkmsb.clearCounts();
    return;
  }
  if (number >= 1 && number <= kPackageMessages) ++cpkmsb.count(number);
}

void CPKPAG(int unit, int pageLength, int& line, int& page, int need) {
  static const Layout kHeading(
      R"("1 NORV STANDARD HEAT TRANSFER AND PRESSURE GRADIENT PACKAGE: QARNE", 7X, "PAGE Q", I2.2)");
  if (need > 0) line += need;
  if (need >= 0 && line < pageLength) return;
  ++page;
  line = 1;
  if (need >= 0) line += need;
  writeFormatted(unit, kHeading, {page});
}

// selector 1 prints to unitA, 2 to unitB and 3 to both; other values print nothing. Only unitB is
// paged. The counts are left as they are, so a second call prints the same totals again.
void CPKPRT(int unitA, int unitB, int pageLength, int selector) {
  static const Layout kPackageHeading(
      R"L(/, " THE FOLLOWING EXECUTION TIME MESSAGES WERE GENERATED IN THE QARNE PACKAGE",)L"
      R"L(/, " FOR LOCAL HEAT TRANSFER AND PRESSURE GRADIENT CALCULATIONS",)L"
      R"L(/, " (TYPE: E=ERROR, W=WARNING, I=INFORMATION)")L");
  static const Layout kHeader(
      R"(2/, 1X, "MESSAGE NUMBER:", I4, "    TYPE: ", A1, "    NUMBER OF OCCURENCES:", I5)");
  static const Layout kText("/, 1X, A, /, 1X, A, /, 1X, A, /, 1X, A");

  const bool toA = selector == 1 || selector == 3;
  const bool toB = selector == 2 || selector == 3;
  if (!toA && !toB) return;

  // Line and page of the paged unit: every printout starts a new page 01.
  int line = 1;
  int page = 0;
  if (toB) {
    CPKPAG(unitB, pageLength, line, page, -1);
    writeFormatted(unitB, kPackageHeading);
    // One blank line and the three text lines of kPackageHeading; the number must follow that
    // layout or the page breaks drift.
    line += 4;
  }
  // Runs over the counted range, not the table, so a counted number without a text still appears,
  // with a blank type and blank lines.
  for (int n = 1; n <= kPackageMessages; ++n) {
    const int count = cpkmsb.count(n);
    if (count <= 0) continue;
    const PackageMessage& m = packageMessage(n);
    const FmtValues header{n, std::string(1, m.type), count};
    FmtValues text;
    for (std::string_view l : m.lines)
      text.add(fixedText(l, kTextWidth));
    if (toA) writeFormatted(unitA, kHeader, header);
    if (toB) {
      // 8 is the whole message: two blank lines and the header from kHeader, then a blank line and
      // four text lines from kText. Reserving both parts at once keeps a message on one page. The
      // package heading leaves line at 5, so with pageLength 60 six messages bring it to 53 and
      // the seventh starts page 2.
      CPKPAG(unitB, pageLength, line, page, 8);
      writeFormatted(unitB, kHeader, header);
    }
    if (toA) writeFormatted(unitA, kText, text);
    if (toB) writeFormatted(unitB, kText, text);
  }
}

}  // namespace keld::engine
