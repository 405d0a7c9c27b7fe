/*
 * Turns the deck records held in ppindt into the stream, set and component blocks (pplevd, ppstrd,
 * ppcmpd, ppsets), checking entered values, filling gaps from databanks and linking component sets
 * to streams. PPSTRM drives the passes, which hand results to each other mainly through these
 * global blocks, so their order is part of the logic. Checks go through check(), whose outcome
 * stays in counts(2) until a later call replaces it, while counts(1) is compared before and after
 * a group of steps to see whether one of them raised an error.
 */
#include "engine/propdata/ppstrm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/external_interface.h"
#include "engine/propdata/ppchk.h"
#include "engine/propdata/ppcode.h"
#include "engine/propdata/pprdbk.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

// Status of a stream's molar mass: given with its data.
constexpr int kMolarMassInput = 1;

// The run's private copy of the print control record: the checks count their
// lines in it, with the unit system of the set being checked.
struct CheckControl {
  std::vector<int> words;
  explicit CheckControl(std::span<const int> control) : words(control.begin(), control.end()) {
    // use() writes word 6, so a shorter control record is extended with zeros to seven words.
    if (words.size() < 7) words.resize(7, 0);
  }
  // The returned span views the one shared vector, so a later call also changes the unit system
  // seen through spans handed out earlier. Take it anew for each set before checking that set's
  // items.
  std::span<int> use(int system) {
    words[6] = system;
    return words;
  }
};

int nearest(float v) { return static_cast<int>(std::lround(v)); }

void message(std::span<int> control, int kind, int number, int n, std::string_view name,
             std::initializer_list<int> iv, MessageCounts& counts) {
  const std::vector<int> values(iv);
  PPMSGW(control, kind, number, n, 0.0f, name, static_cast<int>(values.size()), values, {}, counts);
}

// A lenient or strict check of item `position` of a deck line of set `set`;
// returns the converted value (unset when omitted) and leaves the outcome in
// counts(2).
float check(std::span<int> ctl, int quantity, int kind, int occurrence, int position, int set,
            float raw, float l1, float l2, float u2, float u1, MessageCounts& counts) {
  // The check works on a copy, so the deck record keeps the value as entered even when the check
  // converts or drops it.
  float v = raw;
  PPCHKV(ctl, quantity, kind, 0, occurrence, position, set, v, l1, l2, u2, u1, counts);
  return v;
}

// Stores a phase item as the checks keep it: the nearest integer when
// accepted without a message, 0 for an input of exactly 0.
bool phaseOf(float raw, float checked, int status, int& phase) {
  // An entered 0 is taken before the check's outcome is looked at. An omitted or refused item
  // leaves the phase as it was, so a default or an earlier row's phase survives.
  if (raw == 0.0f) {
    phase = 0;
    return true;
  }
  if (status == 0 && VALSET(checked)) {
    phase = nearest(checked);
    return true;
  }
  return false;
}

// A data source item (302.4, 402.4): a negative input sets the negative flag
// and is checked by its magnitude when above -(limit). Returns the source
// when accepted or warned, else 0.
int sourceOf(std::span<int> ctl, int kind, int occurrence, int position, int set, float raw,
             float limit, int& negative, MessageCounts& counts) {
  float v = raw;
  // With limit 9.1 an input of -3 sets the flag and is checked as 3, giving source 3. An input of
  // -12 also sets the flag but goes to the check still negative, below its lower limit of 0.9.
  if (VALSET(raw) && raw < 0.0f) {
    negative = 1;
    if (raw > -limit) v = -raw;
  }
  const float checked =
      check(ctl, 0, kind, occurrence, position, set, v, 0.9f, 0.9f, limit, limit, counts);
  if ((counts(2) == 0 || counts(2) == -1) && VALSET(checked)) return nearest(checked);
  return 0;
}

// Component databank tables for a component set of source 3 (the NEL40
// tables) or 7 (the external databank, which this system has not); the
// set's source data are printed when an error was raised.
void fetchDatabankComponent(std::span<int> control, int c, int source, MessageCounts& counts) {
  if (source == 3) {
    // The tables are requested for the run-wide temperature range, so secondPass must have widened
    // that range with the limits of the stream sets before a component is fetched.
    propertySeams().PPNELP(control, c, ppcmpd.KCCODE(c), ppsets.runTLow, ppsets.runTHigh, counts);
  } else if (source == 7) {
    int a1 = 0, a2 = c, a3 = ppcmpd.KCCODE(c), a4 = 0, a5 = 0;
    // The call gets a status pair of its own; only the second element is copied back, so whatever
    // is put into status(1) does not reach the error count.
    FArray<int, 2> status;
    status(1) = 0;
    status(2) = counts(2);
    ExtBankFlagStub(a1, a2, a3, a4, a5, status);
    counts(2) = status(2);
  } else {
    // Other sources must leave before the test below, because counts(2) would still hold the
    // outcome of some earlier check.
    return;
  }
  if (counts(2) == 1) propertySeams().PPWSRC(control, 3, 1, c, ppindt.CNUMFM(c));
}

// Adds component set c to stream k as its component number j.
void addToStream(int c, int k, int j) {
  PPSTRD& st = ppstrd;
  st.KCSLOT(j, k) = c;
  // A negative position marks a member without a composition amount; componentSets turns it into
  // +j once a nonzero amount is read. An entry that is already set is not touched here.
  if (st.KCMPOS(c, k) == 0) st.KCMPOS(c, k) = -j;
  // ICOMP1 to ICOMPN is a span of component set numbers, with 0 meaning none yet: sets 2 and 5
  // give 2 to 5, which also covers 3 and 4 even if they belong to other streams. The 0 needs its
  // own case, since a plain minimum would never leave it.
  st.ICOMP1(k) = st.ICOMP1(k) == 0 ? c : std::min(st.ICOMP1(k), c);
  st.ICOMPN(k) = std::max(st.ICOMPN(k), c);
  ppsets.maxComponent(k) = std::max(ppsets.maxComponent(k), j);
  ppsets.origin(j, k) = c;
}

// The implicit component set of a single-component stream set s of stream k:
// a component with the set's source and code, component 1 of the stream.
void makeImplicitComponent(std::span<int> control, int s, int k, MessageCounts& counts) {
  PPINDT& b = ppindt;
  // With the component store full the stream is left as it was and only a warning is given.
  if (b.NCMPIN >= kPpInputComponents) {
    message(control, kPpWarning, 5, b.NCMPIN + 1, "     ", {kPpInputComponents}, counts);
    return;
  }
  // Raising NCMPIN makes the new set part of the later loops over component sets, such as those
  // for the vapour-pressure source and the data needs.
  b.NCMPIN += 1;
  const int c = b.NCMPIN;
  b.CNAMEA(c) = blankText(20);
  b.CUNSYS(c) = b.SUNSYS(s);
  PPSTRD& st = ppstrd;
  for (int j = 1; j <= kPpComponents; ++j) {
    // Sets that held a slot in this stream lose their position too; otherwise they would still
    // count as members after their slots are cleared. Their own data stay, as other streams may
    // use them.
    if (st.KCSLOT(j, k) > 0) st.KCMPOS(st.KCSLOT(j, k), k) = 0;
    st.KCSLOT(j, k) = 0;
    ppsets.origin(j, k) = 0;
  }
  st.KCSLOT(1, k) = c;
  st.KCMPOS(c, k) = -1;
  st.ICOMP1(k) = c;
  st.ICOMPN(k) = c;
  ppsets.maxComponent(k) = 1;
  // The minus sign tells an implicit component, made from stream set s, from one entered as a
  // component set, which addToStream records with its positive number.
  ppsets.origin(1, k) = -s;
  const int source = pplevd.KDSRC(s);
  ppcmpd.KCMSRC(c) = source;
  ppcmpd.KCCODE(c) = ppsets.bankCode(s);
  ppsets.compPhase(c) = pplevd.KPHASE(s);
  if (source != 3) st.KNELOK(k) = 0;
  if (source != 4 && source != 5) st.KPPDOK(k) = 0;
  // This count is what makes PPSTRM run ppdsComponents afterwards.
  if (source == 4) ppsets.ppdsComponents += 1;
  // The PPDS special pack (5) is part of the PPDS package: without it the
  // component has no data.
  if (source == 5 && packageFiles.ppdsOption == 0) {
    message(control, kPpError, 41, k, "     ", {source}, counts);
  }
  fetchDatabankComponent(control, c, source, counts);
}

// Stream set s without a name takes one from its components, by their
// component numbers: the first name, "/" and 13 characters of the second,
// "/" and 6 characters of the third; the title adds the fourth and fifth.
void composeName(int s, int k) {
  PPINDT& b = ppindt;
  auto compName = [&](int j) -> std::string {
    // A slot that is empty or out of range gives an empty string, while a real name is brought to
    // 20 characters, so the fixed-length cuts below keep their columns.
    const int c = j <= kPpComponents ? ppstrd.KCSLOT(j, k) : 0;
    return c >= 1 && c <= kPpInputComponents ? fixedText(b.CNAMEA(c), 20) : std::string();
  };
  auto exists = [&](int j) { return ppstrd.KCSLOT(j, k) >= 1; };
  auto nonBlank = [](const std::string& n) { return !n.empty() && !trimRight(n).empty(); };
  // Propylene, Propane and Water give "Propyl/Propan/Water ": the second name is first written
  // over 13 columns, then the third takes the last seven of the 20, separator included, leaving
  // the second six characters.
  std::string name = fixedText(compName(1), 20);
  if (exists(2) && nonBlank(compName(2))) {
    name[6] = '/';
    name.replace(7, 13, compName(2).substr(0, 13));
  }
  if (exists(3)) {
    name[13] = '/';
    name.replace(14, 6, fixedText(compName(3), 20).substr(0, 6));
  }
  // The title is the 20-character name plus 20 blanks; the fourth name goes to index 21 and the
  // fifth to index 28, each after a slash.
  std::string title = name + blankText(20);
  if (exists(4) && nonBlank(compName(4))) {
    title[20] = '/';
    title.replace(21, 6, compName(4).substr(0, 6));
  }
  if (exists(5) && nonBlank(compName(5))) {
    title[27] = '/';
    title.replace(28, 6, compName(5).substr(0, 6));
    title[34] = ' ';
  }
  b.SNAMES(s) = name;
  b.SNAMEL(s) = title;
}

// Widens the run-wide temperature range by a limit that was given.
void widenRange(float t) {
  if (!VALSET(t)) return;
  // The first limit sets both ends, whichever kind of limit it is: 300 gives 300 to 300, and a
  // following 450 widens that to 300 to 450.
  if (!VALSET(ppsets.runTLow) || t < ppsets.runTLow) ppsets.runTLow = t;
  if (!VALSET(ppsets.runTHigh) || t > ppsets.runTHigh) ppsets.runTHigh = t;
}

void firstPass(std::span<int> control, CheckControl& copy, int streams, MessageCounts& counts);
void secondPass(CheckControl& copy, int molecularWeightFlag, std::span<const float> pressures,
                MessageCounts& counts);
void componentSets(std::span<int> control, CheckControl& copy,
                   std::span<const int> compositionFlags, MessageCounts& counts);
void singleComponentStreams(std::span<int> control, MessageCounts& counts);
void ppdsComponents(std::span<int> control, CheckControl& copy, MessageCounts& counts);
void interactionLines(CheckControl& copy, MessageCounts& counts);
void finalPass(std::span<int> control, CheckControl& copy, MessageCounts& counts);

}  // namespace

// In this order: the stream set headers (stream, components, phase, source,
// bank code, output code; databank entries fetched), their line 303-305
// values, a set for every stream without one, the component sets (line 402,
// databank entries, forty-component tables), single-component streams with
// their implicit component sets, PPDS data, the data needs of the component
// sets, the built-in and the input interaction parameters, and the names,
// component counts, phases and table counts of every stream set.
void PPSTRM(std::span<int> control, std::span<const int> compositionFlags, int molecularWeightFlag,
            int streams, std::span<const float> pressures, MessageCounts& counts) {
  // Two negative arguments make PPSTIN reset the property blocks and clamp the set counts before
  // it transfers the deck's sets, so anything stored in those blocks ahead of this call would be
  // lost.
  PPSTIN(-1, -1);
  CheckControl copy(control);
  const int n = std::clamp(streams, 0, kPpStreams);

  // The first pass must finish for the whole deck before the second starts: the second numbers the
  // sets of a stream from LEVRNG, whose last-set entry is final only after the last header has
  // been read.
  firstPass(control, copy, n, counts);
  secondPass(copy, molecularWeightFlag, pressures, counts);

  // Every stream without a set gets one at the stream's system pressure.
  ppsets.checkedSets = ppindt.NSTRIN;
  for (int k = 1; k <= n; ++k) {
    // Added sets follow the deck's own: with two deck sets for stream 1 and three streams, stream
    // 2 gets set 3 and stream 3 gets set 4. Their numbers lie above checkedSets, by which
    // finalPass knows them. When the store is full the remaining streams stay without a set.
    if (ppstrd.LEVRNG(1, k) != 0 || ppindt.NSTRIN >= kPpInputStreamSets) continue;
    ppindt.NSTRIN += 1;
    const int s = ppindt.NSTRIN;
    pplevd.LEVSTR(s) = k;
    ppstrd.LEVRNG(1, k) = s;
    ppstrd.LEVRNG(2, k) = s;
    if (k <= static_cast<int>(pressures.size())) {
      pplevd.PLEVEL(s) = pressures[static_cast<std::size_t>(k - 1)];
    }
  }

  componentSets(control, copy, compositionFlags, counts);
  // This has to follow componentSets, because a set gets an implicit component only where its
  // stream has no component set or where the entered ones contradict it.
  singleComponentStreams(control, counts);
  if (ppsets.ppdsComponents > 0) ppdsComponents(control, copy, counts);

  // A component's phase is its vapour-pressure source: liquid only (0) has
  // no vapour pressure but its table's, vapour only (1) is non-condensable,
  // both (2) has a vapour-pressure curve.
  for (int c = 1; c <= ppindt.NCMPIN; ++c)
    ppcmpd.KVPSRC(c) = std::clamp(ppsets.compPhase(c), 0, 2);

  for (int c = 1; c <= ppindt.NCMPIN; ++c) {
    const int source = ppcmpd.KCMSRC(c);
    if (source != 1 && source != 2 && source != 6) continue;
    // Phase 0 asks for liquid data, 1 for vapour data and 2 for both. Only a need that is still 0
    // is raised, so a value already there is kept.
    if (ppsets.compPhase(c) != 1 && ppsets.needsLiquid(c) == 0) ppsets.needsLiquid(c) = 1;
    if (ppsets.compPhase(c) != 0 && ppsets.needsVapour(c) == 0) ppsets.needsVapour(c) = 1;
  }

  for (int s = 1; s <= ppindt.NSTRIN; ++s) {
    const int k = pplevd.LEVSTR(s);
    if (k <= 0 || ppstrd.ICOMP1(k) == 0) continue;
    if (pplevd.KVLEMT(s) <= 0 || pplevd.KDSRC(s) != 3) continue;
    propertySeams().PPPAIR(ppstrd.ICOMP1(k), ppstrd.ICOMPN(k),
                           std::span<const int>(ppcmpd.KCCODE.data(), kPpComponents),
                           std::span<const int>(ppcmpd.KCMSRC.data(), kPpComponents), ppcmpd.KIJ);
  }

  // The deck's interaction lines come after the built-in parameters, so that an entered value
  // replaces the built-in one for the same pair.
  interactionLines(copy, counts);
  finalPass(control, copy, counts);
}

namespace {

void firstPass(std::span<int> control, CheckControl& copy, int streams, MessageCounts& counts) {
  PPINDT& b = ppindt;
  for (int s = 1; s <= b.NSTRIN; ++s) {
    std::span<int> ctl = copy.use(b.SUNSYS(s));
    auto item = [&](int i) { return b.SINDAT(i, 1, s); };

    const float stream = check(ctl, 0, 11, 1, 1, s, item(1), 0.99f, 0.99f,
                               static_cast<float>(streams) + 0.1f, 15.1f, counts);
    // A set whose stream number draws any message stops here, because the items below are stored
    // or reported under that stream.
    if (counts(2) != 0) continue;
    const int k = nearest(stream);
    pplevd.LEVSTR(s) = k;
    // LEVRNG(1) and (2) hold the first and last set of the stream. Later code counts levels as
    // distances from the first set, which relies on the sets of a stream standing next to each
    // other in the deck.
    if (ppstrd.LEVRNG(1, k) == 0) ppstrd.LEVRNG(1, k) = s;
    ppstrd.LEVRNG(2, k) = s;

    float v = check(ctl, 0, -11, 1, 2, s, item(2), -0.1f, -0.1f, 20.1f, 20.1f, counts);
    if (VALSET(v) && v < 10000.0f) pplevd.NCMPLV(s) = nearest(v);

    v = check(ctl, 0, -11, 1, 3, s, item(3), -0.1f, -0.1f, 2.1f, 2.1f, counts);
    phaseOf(item(3), v, counts(2), pplevd.KPHASE(s));

    int source = sourceOf(ctl, -11, 1, 4, s, item(4), 9.1f, ppsets.negativeSource(s), counts);
    // Stored as -1 and -2, these two sources fall below 3, so the later tests for source 3 and
    // above do not treat such sets as calculated.
    if (source == 8) source = -1;
    if (source == 9) source = -2;
    // A 0 means that the item was omitted or refused. The source already in the block then stays,
    // for instance the 1 that PPSTIN gives a set with entered tables, and is read back for the
    // tests below.
    if (source != 0) pplevd.KDSRC(s) = source;
    source = pplevd.KDSRC(s);

    v = check(ctl, 0, source == 2 ? 11 : -11, 1, 5, s, item(5), -0.1f, -0.1f, 9999.1f, 9999.1f,
              counts);
    if (VALSET(v) && v < 10000.0f) ppsets.bankCode(s) = nearest(v);

    v = check(ctl, 0, -11, 1, 6, s, item(6), -0.1f, -0.1f, 3333.1f, 3333.1f, counts);
    if (counts(2) <= 0 && VALSET(v)) {
      const int code = nearest(v);
      // Each decimal digit is a separate code: 1203 is stored as 1, 2, 0 and 3.
      pplevd.KOUTCD(1, s) = code / 1000;
      pplevd.KOUTCD(2, s) = code / 100 % 10;
      pplevd.KOUTCD(3, s) = code / 10 % 10;
      pplevd.KOUTCD(4, s) = code % 10;
    }

    if (source == 4) {
      if (packageFiles.ppdsOption == 0) {
        message(control, kPpError, 41, k, "     ", {}, counts);
      } else {
        ppsets.ppdsStreams += 1;
      }
    }
    if (source < 3) ppstrd.KNELOK(k) = 0;
    if (source == 7 && packageFiles.extBankOpen == 0) {
      message(control, kPpError, 32, s, "DIPPR", {1}, counts);
    }

    const int code = ppsets.bankCode(s);
    if (source == 2 && code != 0) {
      // Values of line 303 given in the input take the place of the entry's.
      std::array<float, 3> saved{b.SINDAT(3, 2, s), b.SINDAT(4, 2, s), b.SINDAT(5, 2, s)};
      int system = b.SUNSYS(s);
      std::string name = b.SNAMEB(s);
      PPRDBK(control, packageFiles.bankUnits(1), 1, s, code, system, name, counts);
      const bool found = counts(2) != 1;
      // The restore runs whether or not the entry was found, so the deck's values stand whatever
      // the read left in these items.
      for (int i = 0; i < 3; ++i) {
        if (VALSET(saved[static_cast<std::size_t>(i)]) &&
            saved[static_cast<std::size_t>(i)] < 100000.0f) {
          b.SINDAT(3 + i, 2, s) = saved[static_cast<std::size_t>(i)];
        }
      }
      if (found) {
        b.SNAMEB(s) = fixedText(name, 20);
        b.SUNSYS(s) = system;
        if (trimRight(b.SNAMES(s)).empty()) {
          b.SNAMES(s) = b.SNAMEB(s);
          b.SNAMEL(s).replace(0, 20, b.SNAMEB(s));
        }
        // Set s is transferred again because its record now holds the databank entry. With neither
        // argument negative nothing is reset, and the 0 leaves the component sets alone. This form
        // does not derive the phase from the tables, so finalPass has to do it.
        PPSTIN(s, 0);
      } else {
        message(control, kPpError, 21, code, "     ", {}, counts);
        ppsets.negativeSource(s) = 0;
      }
    }
  }
}

void secondPass(CheckControl& copy, int molecularWeightFlag, std::span<const float> pressures,
                MessageCounts& counts) {
  PPINDT& b = ppindt;
  for (int s = 1; s <= b.NSTRIN; ++s) {
    const int k = pplevd.LEVSTR(s);
    if (k <= 0) continue;
    std::span<int> ctl = copy.use(b.SUNSYS(s));
    const int first = ppstrd.LEVRNG(1, k);
    // Level 0 means that the stream has a single set. Otherwise levels count from 1: sets 4, 5 and
    // 6 of one stream become levels 1, 2 and 3.
    const int level = first == ppstrd.LEVRNG(2, k) ? 0 : s - first + 1;
    ppsets.occurrence(s) = level;
    if (k <= static_cast<int>(pressures.size())) {
      pplevd.PLEVEL(s) = pressures[static_cast<std::size_t>(k - 1)];
    }

    auto named = [&](int kind, int unitKind, int item, float& out, const char* name, float l1,
                     float l2, float u2, float u1) {
      float in = b.SINDAT(item, 2, s);
      int outInt = 0;
      PPCHKN(ctl, kind, unitKind, s, level, 303, item, in, out, outInt, fixedText(name, 30), l1, l2,
             u2, u1, counts);
    };
    named(-2, 8, 1, pplevd.PLEVEL(s), "Reference Pressure", 0.1f, 100.0f, 1.5e7f, 1.0e8f);
    named(-2, 11, 2, pplevd.FLWHL(s), "Flowrate for Heat Load data", 0.0001f, 0.1f, 250.0f, 1.0e6f);
    float molarMass = kUnset;
    // The molar mass is a strict item only when the caller's flag is 1. It is read into a local
    // that starts unset, so a set without one leaves the stream's value and status alone; of
    // several sets that give one, the last counts.
    named(molecularWeightFlag == 1 ? 4 : -4, 0, 3, molarMass, "Stream Molecular Weight", 2.0f, 2.0f,
          500.0f, 5000.0f);
    if (VALSET(molarMass)) {
      ppstrd.WMSTRM(k) = molarMass;
      propertySetData.KMWSTS(k) = kMolarMassInput;
    }
    named(-1, 1, 4, ppsets.tLow(s), "Temperature Range (lower)Limit", 1.0f, 75.0f, 1000.0f,
          2000.0f);
    named(-1, 1, 5, ppsets.tHigh(s), "Temperature Range (upper)Limit", 1.0f, 75.0f, 1474.0f,
          2000.0f);
    const float vleMax = packageFiles.ppdsOption == 2 ? 32.1f : 8.1f;
    float v = check(ctl, 0, -11, 0, 6, s, b.SINDAT(6, 2, s), -0.1f, -0.1f, vleMax, vleMax, counts);
    if (VALSET(v) && v < 10000.0f) pplevd.KVLEMT(s) = nearest(v);
    // Both limits widen the run's range here, before componentSets asks the databank for tables
    // over it.
    widenRange(ppsets.tLow(s));
    widenRange(ppsets.tHigh(s));

    const int source = pplevd.KDSRC(s);
    if (source >= 3 && source <= 7) {
      v = check(ctl, 0, -11, 0, 7, s, b.SINDAT(1, 3, s), 0.1f, 0.1f, 6.1f, 6.1f, counts);
      if (VALSET(v)) pplevd.KTHXCD(s) = nearest(v);
    }
    v = check(ctl, 0, -11, 0, 8, s, b.SINDAT(2, 3, s), -0.1f, -0.01f, 2.01f, 2.1f, counts);
    if (VALSET(v)) pplevd.IPMODE(s) = nearest(v);
    v = check(ctl, 0, -11, 0, 9, s, b.SINDAT(3, 3, s), -0.1f, -0.01f, 3.01f, 3.1f, counts);
    if (VALSET(v)) pplevd.KMIXRL(s) = nearest(v);

    if (line305.S305FL(s) != 0) {
      v = check(ctl, 0, -11, 0, 13, s, line305.S305DT(1, s), 1.0f, 10.0f, 10000.0f, 100000.0f,
                counts);
      line305.PLXREF(s) = VALSET(v) ? v : 1000.0f;
      v = check(ctl, 0, -11, 0, 14, s, line305.S305DT(2, s), 0.1f, 0.1f, 2.0f, 10.0f, counts);
      line305.PLXEXP(1, s) = VALSET(v) ? v : 1.0f;
      v = check(ctl, 0, -11, 0, 15, s, line305.S305DT(3, s), 0.1f, 0.1f, 2.0f, 10.0f, counts);
      // The second exponent falls back on the first, so the first must be settled before it. An
      // entry of 0.5 alone gives 0.5 for both and leaves the flag; 0.5 with 0.8 sets the flag to
      // 2; 1 for both, also the result when both are omitted, sets it to 0.
      line305.PLXEXP(2, s) = VALSET(v) ? v : line305.PLXEXP(1, s);
      const float e1 = line305.PLXEXP(1, s);
      const float e2 = line305.PLXEXP(2, s);
      if (std::fabs(e1 - e2) > 1.0e-4f) line305.S305FL(s) = 2;
      if (std::fabs(e1 - 1.0f) <= 1.0e-4f && std::fabs(e2 - 1.0f) <= 1.0e-4f) {
        line305.S305FL(s) = 0;
      }
    }
  }
}

// Limits of line 402 item 5 by the data source.
void codeLimits(int source, float input, float& lower, float& upper) {
  // Source 4 lets 0 through, while the other sources start at 1. Its upper limit depends on the
  // input: 9999 raises the limit to admit itself, and other codes are held to the configured code
  // limit.
  lower = source == 4 ? -0.1f : 0.99f;
  upper = 3000.1f;
  if (source == 3) upper = 40.1f;
  if (source == 7) upper = 9999.1f;
  if (source == 4) {
    upper = std::fabs(input - 9999.0f) <= 0.1f
                ? 9999.1f
                : static_cast<float>(packageFiles.ppdsCodeLimit) + 0.1f;
  }
}

void componentSets(std::span<int> control, CheckControl& copy,
                   std::span<const int> compositionFlags, MessageCounts& counts) {
  PPINDT& b = ppindt;
  PPCMPD& d = ppcmpd;
  for (int c = 1; c <= b.NCMPIN; ++c) {
    std::span<int> ctl = copy.use(b.CUNSYS(c));
    const int errorsBefore = counts(1);
    std::vector<int> streamsOfSet;
    for (int r = 1; r <= 15; ++r) {
      auto item = [&](int i) { return b.CINDAT(i, r, c); };
      // Each row places this component set in one stream. Later rows without a stream number are
      // skipped, but the first is always processed, with stream 1 when none is given, because it
      // also carries the source and code.
      if (r > 1 && !VALSET(item(1))) continue;

      const int errors = counts(1);
      const float given = VALSET(item(1)) ? item(1) : static_cast<float>(r);
      const float stream = check(ctl, 0, 10, r, 1, c, given, 0.99f, 0.99f, 15.1f, 15.1f, counts);
      const float number = check(ctl, 0, 10, r, 2, c, item(2), 0.99f, 0.99f, 20.1f, 20.1f, counts);
      // Two checks lie behind this, and counts(2) tells only of the second, so the error total is
      // compared. A row that fails either one is still checked but is not linked to a stream.
      const bool placed = counts(1) == errors;
      float v = check(ctl, 0, -10, r, 3, c, item(3), -0.1f, -0.1f, 2.1f, 2.1f, counts);
      phaseOf(item(3), v, counts(2), ppsets.compPhase(c));
      const int k = placed ? nearest(stream) : 0;
      const int j = placed ? nearest(number) : 0;
      if (placed) {
        addToStream(c, k, j);
        streamsOfSet.push_back(k);
      }

      if (r == 1) {
        const int source =
            sourceOf(ctl, -10, r, 4, c, item(4), 7.1f, ppsets.compNegativeSource(c), counts);
        if (source != 0) d.KCMSRC(c) = source;
        const int src = d.KCMSRC(c);
        float lower = 0.0f, upper = 0.0f;
        codeLimits(src, item(5), lower, upper);
        v = check(ctl, 0, src == 2 ? 10 : -10, r, 5, c, item(5), lower, lower, upper, upper,
                  counts);
        // KCCODE keeps its earlier value when the item is unset; for sources 3, 4, 5 and 7 the
        // name lookup below then replaces it. If that finds nothing the code becomes 0, which also
        // prevents the databank fetch after the row loop.
        if (VALSET(v)) d.KCCODE(c) = nearest(v);

        if (src == 4 && packageFiles.ppdsOption != 0) ppsets.ppdsComponents += 1;
        if (src == 3 && packageFiles.nel40Linked == 0) {
          message(control, kPpError, 32, c, "NEL40", {2}, counts);
        }
        if (src == 7 && packageFiles.extBankOpen == 0) {
          message(control, kPpError, 32, c, "DIPPR", {2}, counts);
        }
        // Without the PPDS package neither PPDS (4) nor its special pack (5)
        // gives the component data.
        if ((src == 4 || src == 5) && packageFiles.ppdsOption == 0) {
          message(control, kPpError, 42, c, "     ", {src}, counts);
        }
        // A databank code that is omitted, or that its lenient check dropped
        // (0, negative or above the bank's range), comes from the name.
        if (!VALSET(v) && (src == 3 || src == 4 || src == 5 || src == 7)) {
          int code = 0;
          PPCODE(src, b.CNAMEA(c), code);
          d.KCCODE(c) = code;
          if (code == 0) message(control, kPpError, 14, 402, "COMP ", {c}, counts);
        }
      }

      // A composition flag of -1 for the stream makes the amount a required item; elsewhere it may
      // be left out.
      const bool demanded = placed && k <= static_cast<int>(compositionFlags.size()) &&
                            compositionFlags[static_cast<std::size_t>(k - 1)] == -1;
      v = check(ctl, 0, demanded ? 10 : -10, r, 6, c, item(6), -1.0e6f, -1.0e6f, 1.0e6f, 1.0e6f,
                counts);
      if (!placed) continue;
      if (VALSET(v) && v != 0.0f) {
        // The sign carries the basis: -25 is stored as 25 with the mass flag set, and +25 as 25
        // without it. A zero amount is treated like an omitted one and leaves the position
        // negative.
        ppsets.amount(c, k) = std::fabs(v);
        ppsets.massAmount(c, k) = v < 0.0f ? 1 : 0;
        ppstrd.KCMPOS(c, k) = j;
      }
      const int src = d.KCMSRC(c);
      if (src != 3) ppstrd.KNELOK(k) = 0;
      if (src != 4) ppstrd.KPPDOK(k) = 0;
      // A stream set can keep source 4 only while the stream's component sets have it too; the
      // first one that differs moves the stream's sets to source 3, so later rows find nothing
      // left to change and do not warn again.
      if (ppsets.ppdsStreams > 0 && src != 4) {
        for (int s = 1; s <= b.NSTRIN; ++s) {
          if (pplevd.LEVSTR(s) != k || pplevd.KDSRC(s) != 4) continue;
          message(control, kPpWarning, 41, k, "     ", {j}, counts);
          pplevd.KDSRC(s) = 3;
        }
      }
    }

    const int source = d.KCMSRC(c);
    if (source == 2 && d.KCCODE(c) != 0) {
      int system = b.CUNSYS(c);
      std::string name = b.CNAMEB(c);
      PPRDBK(control, packageFiles.bankUnits(2), 2, c, d.KCCODE(c), system, name, counts);
      if (counts(2) != 1) {
        b.CNAMEB(c) = fixedText(name, 20);
        b.CUNSYS(c) = system;
        if (trimRight(b.CNAMEA(c)).empty()) b.CNAMEA(c) = b.CNAMEB(c);
        // Only component set c is transferred again, to bring the entry just read into ppcmpd.
        PPSTIN(0, c);
      } else {
        message(control, kPpError, 22, d.KCCODE(c), "     ", {}, counts);
        d.KCMSRC(c) = -2;
        ppsets.compNegativeSource(c) = 0;
      }
    } else if ((source == 3 || source == 7) && d.KCCODE(c) != 0) {
      fetchDatabankComponent(control, c, source, counts);
    }
    // The comparison spans the whole set, rows and databank access alike, so an error anywhere
    // marks each stream the set was placed in.
    if (counts(1) > errorsBefore) {
      for (const int k : streamsOfSet)
        ppsets.streamError(k) = 1;
    }
  }
  // Printing waits until the component sets are done, so a stream with several faulty sets has its
  // source data printed once.
  for (int k = 1; k <= kPpStreams; ++k) {
    if (ppsets.streamError(k) != 0) propertySeams().PPWSRC(control, 3, 1, -k, 0);
  }
}

void singleComponentStreams(std::span<int> control, MessageCounts& counts) {
  for (int s = 1; s <= ppindt.NSTRIN; ++s) {
    const int k = pplevd.LEVSTR(s);
    const int source = pplevd.KDSRC(s);
    if (k <= 0 || pplevd.NCMPLV(s) >= 2 || source < 3 || source > 7) continue;
    if (ppstrd.ICOMP1(k) == 0) {
      // An entered code has priority; without one the stream's name is looked up. If both fail,
      // the stream stays without a component and the error is reported.
      if (ppsets.bankCode(s) == 0) {
        int code = 0;
        PPCODE(source, ppindt.SNAMES(s), code);
        ppsets.bankCode(s) = code;
      }
      if (ppsets.bankCode(s) == 0) {
        message(control, kPpError, 14, 302, "STRE ", {s}, counts);
        continue;
      }
      makeImplicitComponent(control, s, k, counts);
      continue;
    }
    // A stream whose component count was left out keeps its component sets:
    // the count comes from them afterwards.
    if (s != ppstrd.LEVRNG(1, k) || pplevd.NCMPLV(s) == 0) continue;
    // Here the set is the first of its stream and declares exactly one component. More than one
    // component set, or a different code, contradicts that, and the implicit component then
    // replaces the entered ones. A code of 0 makes no claim and does not conflict.
    if (ppsets.origin(1, k) == -s) continue;
    const int sets = ppstrd.ICOMPN(k) - ppstrd.ICOMP1(k) + 1;
    const int code = ppsets.bankCode(s);
    if (sets > 1 || (code != 0 && code != ppcmpd.KCCODE(ppstrd.ICOMP1(k)))) {
      message(control, kPpWarning, 7, k, "     ", {sets}, counts);
      makeImplicitComponent(control, s, k, counts);
    }
  }
}

void ppdsComponents(std::span<int> control, CheckControl& copy, MessageCounts& counts) {
  PPINDT& b = ppindt;
  for (int c = 1; c <= b.NCMPIN; ++c) {
    // Code 9999 is the one that codeLimits admits above the ordinary limit; sets with other codes
    // need none of these line values checked.
    if (ppcmpd.KCMSRC(c) != 4 || ppcmpd.KCCODE(c) != 9999) continue;
    std::span<int> ctl = copy.use(b.CUNSYS(c));
    float t1 =
        check(ctl, 1, 10, 0, 7, c, b.CINDAT(1, 17, c), 100.0f, 200.0f, 700.0f, 900.0f, counts);
    float t2 =
        check(ctl, 1, -10, 0, 8, c, b.CINDAT(2, 17, c), 100.0f, 200.0f, 700.0f, 900.0f, counts);
    if (!VALSET(t2)) t2 = t1;
    check(ctl, 0, 10, 0, 9, c, b.CINDAT(3, 17, c), -999.0f, 0.0f, 200.0f, 999.0f, counts);
    check(ctl, 0, -10, 0, 10, c, b.CINDAT(4, 17, c), -0.01f, -0.01f, 999.0f, 999.0f, counts);
  }
  int code = 0;
  int number = 0;
  propertySeams().PPFND4(code, number);
  if (code > 0) message(control, kPpError, 43, code, "     ", {number}, counts);
}

void interactionLines(CheckControl& copy, MessageCounts& counts) {
  PPINDT& b = ppindt;
  int occurrence = 0;
  int previous = 0;
  for (int m = 1; m <= b.NMIXIN; ++m) {
    const int own = b.MIXCMP(m);
    if (own < 1 || own > kPpComponents) continue;
    // Successive lines for the same component are numbered for the messages: owners 2, 2, 3 give
    // occurrences 1, 2, 1.
    occurrence = own == previous ? occurrence + 1 : 1;
    previous = own;
    std::span<int> ctl = copy.use(b.CUNSYS(own));
    for (int pair = 0; pair < 3; ++pair) {
      const int pc = 2 * pair + 1;  // position of the partner code
      const float rawCode = b.CMIXDT(pc, m);
      const float rawK = b.CMIXDT(pc + 1, m);
      // The first pair on a line is required. In the second and third, a code is required only if
      // its parameter is given, and the reverse holds below, so an empty pair passes while half a
      // pair is reported.
      const int codeKind = pair > 0 && !VALSET(rawK) ? -12 : 12;
      const float codeValue = check(ctl, 0, codeKind, occurrence, pc, own, rawCode, -20.1f, -20.1f,
                                    999.1f, 999.1f, counts);
      int partner = 0;
      if ((counts(2) == 0 || counts(2) == -1) && VALSET(codeValue)) {
        // A positive code is matched against the databank codes of the component sets, the last
        // match winning; a negative one names the component directly, so -3 means 3. Zero leaves
        // the partner at 0, and the pair is skipped.
        const int code = nearest(codeValue);
        if (code > 0) {
          partner = own;
          for (int c = 1; c <= b.NCMPIN; ++c) {
            if (ppcmpd.KCCODE(c) == code) partner = c;
          }
        } else if (code < 0) {
          partner = -code;
        }
      }
      const int kKind = pair > 0 && !VALSET(rawCode) ? -12 : 12;
      const int errors = counts(1);
      const float k =
          check(ctl, 0, kKind, occurrence, pc + 1, own, rawK, -1.0f, -0.9f, 0.9f, 1.0f, counts);
      if (counts(1) != errors || partner < 1 || partner > kPpComponents || !VALSET(k)) continue;
      // The pair is stored both ways to keep the matrix symmetric. A code that matches no set
      // leaves the partner equal to the owner, and the value then lands on the diagonal, which is
      // cleared again.
      ppcmpd.KIJ(own, partner) = k;
      ppcmpd.KIJ(partner, own) = k;
      ppcmpd.KIJ(own, own) = 0.0f;
    }
  }
}

void finalPass(std::span<int> control, CheckControl& copy, MessageCounts& counts) {
  PPINDT& b = ppindt;
  const int sets = std::min(b.NSTRIN, kPpLevels);
  for (int s = 1; s <= sets; ++s) {
    const int k = pplevd.LEVSTR(s);
    if (k <= 0) continue;
    if (trimRight(b.SNAMES(s)).empty()) composeName(s, k);

    const int largest = ppsets.maxComponent(k);
    // Added sets, and deck sets that left the count out, take the highest component number placed
    // in the stream.
    if (s > ppsets.checkedSets || pplevd.NCMPLV(s) == 0) {
      pplevd.NCMPLV(s) = largest;
    } else if (pplevd.NCMPLV(s) > 1) {
      std::span<int> ctl = copy.use(b.SUNSYS(s));
      // The narrow band accepts just that number: with a highest component of 3, the declared
      // count must lie between 2.99 and 3.01. If the check drops the value, the highest number is
      // used.
      const float lo = static_cast<float>(largest) - 0.01f;
      const float hi = static_cast<float>(largest) + 0.01f;
      const float v =
          check(ctl, 0, -11, 1, 2, s, static_cast<float>(pplevd.NCMPLV(s)), lo, lo, hi, hi, counts);
      if (!VALSET(v)) pplevd.NCMPLV(s) = largest;
    }

    const int n = pplevd.IBUBDW(3, s);
    auto anyQuality = [&](auto test) {
      for (int p = 1; p <= n; ++p) {
        const float x = pptabs.THXTAB(p, 3, s);
        if (VALSET(x) && test(x)) return true;
      }
      return false;
    };
    // Column 3 is compared with nearly 0 and nearly 1: a point at 0 shows liquid only, one at 1
    // vapour only, and one at 0.4 both. Unset points show neither.
    const bool someLiquid = anyQuality([](float x) { return x < 0.99999f; });
    const bool someVapour = anyQuality([](float x) { return x > 0.00001f; });
    const int source = pplevd.KDSRC(s);
    const bool tables = pplevd.NLQPTS(s) > 0 || pplevd.NVPPTS(s) > 0 || n > 0;
    if ((source == 1 || source == 2) && tables) {
      int phase = pplevd.KPHASE(s);
      // Both tests may apply, and the second then wins: tables without any phase evidence end as
      // phase 0. The warning appears only if this changes the phase.
      if (!someLiquid && pplevd.NLQPTS(s) <= 0) phase = 1;
      if (!someVapour && pplevd.NVPPTS(s) <= 0) phase = 0;
      if (phase != pplevd.KPHASE(s)) {
        pplevd.KPHASE(s) = phase;
        message(control, kPpWarning, 52, k, "     ", {phase}, counts);
      }
    }
    // The two minimums build on each other: a set without points gets 1 for code 3, and a
    // two-phase set or code 2 raises that to at least 2.
    if (n < 1 && pplevd.KTHXCD(s) == 3) pplevd.IBUBDW(3, s) = 1;
    if (pplevd.IBUBDW(3, s) < 2 && (pplevd.KPHASE(s) == 2 || pplevd.KTHXCD(s) == 2)) {
      pplevd.IBUBDW(3, s) = 2;
    }

    // A calculated set gets the tables of its phase whatever its curve holds,
    // so that the stream's table ranges hold it.
    const bool calculated = source >= 3;
    const bool liquidPhase = pplevd.KPHASE(s) == 0 || (calculated && pplevd.KPHASE(s) == 2);
    const bool vapourPhase = pplevd.KPHASE(s) == 1 || (calculated && pplevd.KPHASE(s) == 2);
    // A count of -1 stands for a table that is wanted but has no entered points, which keeps it
    // apart from 0, no table.
    if (pplevd.NLQPTS(s) <= 0 && (someLiquid || liquidPhase)) pplevd.NLQPTS(s) = -1;
    if (pplevd.NVPPTS(s) <= 0 && (someVapour || vapourPhase)) pplevd.NVPPTS(s) = -1;
    // A later set drops its wanted table when the set just before it has entered points. The first
    // set is left out of this, since s - 1 would belong to another stream.
    if (s > ppstrd.LEVRNG(1, k)) {
      if (pplevd.NLQPTS(s) == -1 && pplevd.NLQPTS(s - 1) > 0) pplevd.NLQPTS(s) = 0;
      if (pplevd.NVPPTS(s) == -1 && pplevd.NVPPTS(s - 1) > 0) pplevd.NVPPTS(s) = 0;
    }
    // Entries 3 and 4 bound the sets with a liquid table, 5 and 6 those with a vapour table.
    // Wanted tables count as well as entered ones, so this must follow the adjustments above.
    if (pplevd.NLQPTS(s) != 0) {
      if (ppstrd.LEVRNG(3, k) == 0) ppstrd.LEVRNG(3, k) = s;
      ppstrd.LEVRNG(4, k) = s;
    }
    if (pplevd.NVPPTS(s) != 0) {
      if (ppstrd.LEVRNG(5, k) == 0) ppstrd.LEVRNG(5, k) = s;
      ppstrd.LEVRNG(6, k) = s;
    }
  }
}

}  // namespace

}  // namespace keld::engine
