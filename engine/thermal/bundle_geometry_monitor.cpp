// Monitor blocks of the bundle, tube and fin geometry. Every block has the
// same form: a heading with the routine's name and both monitor levels; when
// the second level is 1 the sections "INPUT DATA" and "CONTROL DATA"; then
// "INPUT/OUTPUT DATA" (for the routines that complete inputs) and "OUTPUT
// DATA", which ends with the status word. A section lists its reals, then its
// integers, four labelled values to a line, under the argument names of
// IBNDLEArgs.

#include "engine/thermal/bundle_geometry.h"

#include <algorithm>
#include <string_view>

#include "engine/common/format.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

struct Field {
  std::string_view name;
  float IBNDLEArgs::*real;
  int IBNDLEArgs::*integer;
};

#define KELD_REAL(n)                                                                               \
  Field { #n, &IBNDLEArgs::n, nullptr }
#define KELD_INT(n)                                                                                \
  Field { #n, nullptr, &IBNDLEArgs::n }
constexpr Field kFields[] = {
    KELD_REAL(ARHTM), KELD_REAL(DDFNR), KELD_REAL(DDFNW), KELD_REAL(DIFNR), KELD_REAL(DITUE),
    KELD_REAL(DMFND), KELD_REAL(DMTUE), KELD_REAL(DMTUI), KELD_REAL(DNFND), KELD_REAL(DNTUE),
    KELD_REAL(DNTUI), KELD_INT(NFNCR),  KELD_INT(NFNLP),  KELD_INT(NFNLR),  KELD_INT(NTUBN),
    KELD_INT(NTUFN),  KELD_INT(NTURW),  KELD_REAL(XDFNL), KELD_REAL(YDTUP), KELD_REAL(ZDFNF),
    KELD_REAL(ZDFNT), KELD_REAL(ZDTUS), KELD_REAL(ANLYT), KELD_REAL(DIFNT), KELD_REAL(DITUH),
    KELD_REAL(XDTUP), KELD_REAL(ACBNS), KELD_REAL(ACFNS), KELD_REAL(ACTUS), KELD_REAL(ARRTB),
    KELD_REAL(ARRTF), KELD_REAL(DDFNP), KELD_REAL(DDTUP), KELD_REAL(DIBNH), KELD_INT(JLYTU),
    KELD_REAL(RDFNH), KELD_REAL(XDBNL), KELD_REAL(ZDFNP), KELD_REAL(ZDFNS), KELD_INT(NTURM),
    KELD_INT(KFNTP),  KELD_INT(JMNT7),  KELD_INT(JMNT6),  KELD_INT(JSHTU),  KELD_INT(JTPBN),
    KELD_INT(JTPFN),  KELD_INT(MONTR),
};
#undef KELD_REAL
#undef KELD_INT

const Field* fieldNamed(std::string_view name) {
  for (const Field& f : kFields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The sections of one block: argument names separated by blanks.
struct BlockSpec {
  std::string_view routine;
  std::string_view inputs;
  std::string_view control;
  std::string_view inout;
  std::string_view outputs;
};

// Writes one section: its title, the reals of `names`, then its integers
// (and the status word, for the output section).
void writeSection(int unit, std::string_view title, std::string_view names, const IBNDLEArgs& a,
                  const int* status) {
  static const Layout kTitle("/, 1X, A");
  static const Layout kReals(R"((1X, 4(A6, " = ", 1PE12.5, 3X)))");
  static const Layout kIntegers(R"((1X, 4(A6, " = ", I12, 3X)))");
  FmtValues reals;
  FmtValues integers;
  std::size_t from = 0;
  while (from < names.size()) {
    const std::size_t end = std::min(names.find(' ', from), names.size());
    const Field* f = fieldNamed(names.substr(from, end - from));
    from = end + 1;
    if (f == nullptr) continue;
    if (f->real != nullptr) reals.add(f->name).add(a.*(f->real));
    if (f->integer != nullptr) integers.add(f->name).add(a.*(f->integer));
  }
  if (status != nullptr) integers.add("STATUS").add(*status);
  writeFormatted(unit, kTitle, {title});
  if (reals.size() > 0) writeFormatted(unit, kReals, reals);
  if (integers.size() > 0) writeFormatted(unit, kIntegers, integers);
}

void writeBlock(const BlockSpec& spec, const IBNDLEArgs& a, int status) {
  static const Layout kHeading(R"(/, 1X, "SUBROUTINE ", A6, " - MONITOR LEVEL ", 2I3)");
  const int unit = a.MONTR;
  if (unit <= 0 || !platform::isOpen(unit)) return;
  writeFormatted(unit, kHeading, {spec.routine, a.JMNT7, a.JMNT6});
  if (a.JMNT6 == 1) {
    writeSection(unit, "INPUT DATA", spec.inputs, a, nullptr);
    writeSection(unit, "CONTROL DATA", spec.control, a, nullptr);
  }
  if (!spec.inout.empty()) writeSection(unit, "INPUT/OUTPUT DATA", spec.inout, a, nullptr);
  writeSection(unit, "OUTPUT DATA", spec.outputs, a, &status);
}

constexpr BlockSpec kBndle{
    "IBNDLE",
    "ARHTM DDFNR DDFNW DIFNR DITUE DMFND DMTUE DMTUI DNFND DNTUE DNTUI XDFNL YDTUP ZDFNF "
    "ZDFNT ZDTUS NFNCR NFNLP NFNLR NTUBN NTUFN NTURM NTURW",
    "KFNTP JMNT7 JMNT6 JSHTU JTPBN JTPFN MONTR",
    "ANLYT DIFNT DITUH XDTUP",
    "ACBNS ACFNS ACTUS ARRTB ARRTF DDFNP DDTUP DIBNH RDFNH XDBNL ZDFNP ZDFNS JLYTU",
};
constexpr BlockSpec kGpp{
    "IBNGPP",      "DIFNR DITUE YDTUP", "JMNT7 JMNT6 JSHTU JTPBN JTPFN MONTR",
    "ANLYT XDTUP", "DDTUP JLYTU",
};
constexpr BlockSpec kGfn{
    "IBNGFN",
    "ARHTM DDTUP DIFNR DIFNT DITUE XDTUP YDTUP ZDFNF ZDFNT ZDTUS JLYTU NFNLP NFNLR NTUFN "
    "NTURM NTURW",
    "KFNTP JMNT7 JMNT6 MONTR",
    "",
    "ACBNS ARRTB ARRTF DIBNH RDFNH XDBNL ZDFNP ZDFNS",
};
constexpr BlockSpec kGnc{
    "IBNGNC",
    "ARHTM DDFNR DMFND DMTUE DMTUI DNFND DNTUE DNTUI XDTUP YDTUP ZDFNF ZDFNT ZDTUS JLYTU "
    "NFNLP NFNLR NTUFN NTURM",
    "KFNTP JMNT7 JMNT6 JSHTU MONTR",
    "DITUH",
    "ACBNS ACTUS ARRTB ARRTF DIBNH RDFNH XDBNL ZDFNP ZDFNS",
};
// Plate fins on circular tubes and on oval or flat tubes share one block.
constexpr BlockSpec kGtp{
    "IBNGTP",
    "ARHTM DDTUP DITUE DMTUE DMTUI DNTUE DNTUI XDTUP YDTUP ZDFNF ZDFNT ZDTUS JLYTU NFNLP "
    "NFNLR NTUFN NTURM NTURW",
    "KFNTP JMNT7 JMNT6 JSHTU MONTR",
    "DIFNT DITUH",
    "ACBNS ACTUS ARRTB ARRTF DIBNH RDFNH XDBNL ZDFNP ZDFNS",
};
constexpr BlockSpec kGpt{
    "IBNGPT",
    "DDTUP DITUE XDTUP YDTUP ZDTUS JLYTU NFNLP NFNLR NTUFN NTURM NTURW",
    "KFNTP JMNT7 JMNT6 MONTR",
    "",
    "ACBNS DIBNH XDBNL",
};
constexpr BlockSpec kGst{
    "IBNGST",
    "ARHTM DDFNW DDTUP DIFNT DITUE XDTUP YDTUP ZDFNF ZDFNT ZDTUS JLYTU NFNCR NFNLP NFNLR "
    "NTUFN NTURM NTURW",
    "KFNTP JMNT7 JMNT6 JTPFN MONTR",
    "",
    "ACBNS ACFNS ARRTB ARRTF DDFNP DIBNH RDFNH XDBNL ZDFNP ZDFNS",
};

}  // namespace

void WBNDLE(const IBNDLEArgs& a, int status) { writeBlock(kBndle, a, status); }
void WBNGPP(const IBNDLEArgs& a, int status) { writeBlock(kGpp, a, status); }
void WBNGFN(const IBNDLEArgs& a, int status) { writeBlock(kGfn, a, status); }
void WBNGNC(const IBNDLEArgs& a, int status) { writeBlock(kGnc, a, status); }
void WBNGTP(const IBNDLEArgs& a, int status) { writeBlock(kGtp, a, status); }
void WBNGPT(const IBNDLEArgs& a, int status) { writeBlock(kGpt, a, status); }
void WBNGST(const IBNDLEArgs& a, int status) { writeBlock(kGst, a, status); }

}  // namespace keld::engine
