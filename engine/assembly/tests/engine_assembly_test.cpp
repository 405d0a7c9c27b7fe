/*
 * Checks what installEngineRoutines leaves in the global seam tables. The fixture resets the
 * shared blocks and seams, installs the routines and collects run monitor lines. The first test
 * then calls a table of seams one by one and fails when a collected line is that routine's own
 * "not available" notice; where identity matters it also compares the function a seam holds. The
 * second test compares two independent unit conversions over every kind, unit set and a few
 * values. Because the blocks are global, the calls of the table run in order on whatever the
 * earlier ones left.
 */
#include "engine/assembly/engine_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/input_range.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppbubt.h"
#include "engine/propcalc/ppcprp.h"
#include "engine/propcalc/ppdbpt.h"
#include "engine/propcalc/ppdnsc.h"
#include "engine/propcalc/ppeqlv.h"
#include "engine/propcalc/ppflsh.h"
#include "engine/propcalc/pplvfn.h"
#include "engine/propcalc/ppmixr.h"
#include "engine/propcalc/ppmwdf.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/pprks.h"
#include "engine/propcalc/ppthxd.h"
#include "engine/propcalc/pptpcm.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/ppvapr.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

class Assembly : public ::testing::Test {
 protected:
  // Order matters: the resets come before the installation, which they would otherwise undo, and
  // the monitor seam is replaced last so that neither step can overwrite the collector.
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
    platform::closeAllUnits();
    installEngineRoutines();
    engineSeams().MonitorPrintLine = [this](std::string_view t) {
      monitor.emplace_back(trimRight(t));
    };
  }
  // The monitor seam holds a lambda that captures this fixture, so the seams are reset before the
  // fixture is destroyed. The common blocks are left as they are; the next SetUp resets them.
  void TearDown() override {
    platform::closeAllUnits();
    platform::takeIoFailure();
    resetSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
  }

  std::vector<std::string> monitor;
};

// Whether a seam holds the routine itself.
template <typename Routine, typename Seam> bool holds(const Seam& seam, Routine routine) {
  // target() gives a pointer only when the stored callable has exactly the type Routine, here a
  // plain function pointer. A lambda that merely forwards to the routine gives null, and so counts
  // as not holding it.
  const Routine* held = seam.template target<Routine>();
  return held != nullptr && *held == routine;
}

// False both when no record matches and when the unit has no records in memory. rfind with
// position 0 can match only at the start of a record, which makes it a prefix test.
bool anyRecordStartsWith(int unit, std::string_view start) {
  const std::vector<std::string>* records = platform::memoryRecords(unit);
  return records != nullptr && std::any_of(records->begin(), records->end(),
                                           [&](const auto& l) { return l.rfind(start, 0) == 0; });
}

// Every seam whose routine this build contains is set to it: none of them
// says on the run monitor that its routine is not available, and those whose
// default is no stand-in hold the routine itself.
TEST_F(Assembly, NoSeamWithARealRoutineSaysItIsNotAvailable) {
  EngineSeams& e = engineSeams();
  PropertySeams& p = propertySeams();
  std::array<int, 7> devices{0, 0, 60, 0, 0, 0, 1};
  std::array<int, 19> control{};
  std::array<float, 12> values;
  values.fill(kUnset);
  std::array<int, 3> counters{};
  MessageCounts counts;
  // The name must be spelled as the notice prints it, since the check below builds its search
  // prefix from it. It can differ from the seam's member name, as with WRTSTR and streamSets.
  struct Seam {
    const char* routine;
    std::function<void()> call;
  };
  const Seam seams[] = {
      {"INPRUN",
       [&] {
         // Status starts at 2, so the expected 1 can only have been set by the call.
         int status = 2, jexec = 2, jinput = 2, ncase = 1;
         RunControl rc;
         rc.flag = 3;
         e.INPRUN(status, jexec, jinput, ncase, rc);
         EXPECT_EQ(status, 1) << "the input phase itself: no image, nothing to run";
       }},
      {"INPCHK",
       [&] {
         InputBlocks blocks;
         int status = 2;
         e.INPCHK(blocks, deckReader.names, status);
       }},
      {"INPSET",
       [&] {
         InputBlocks blocks;
         int status = 2;
         e.INPSET(deckReader.names, blocks, status);
       }},
      {"PPTINT",
       [&] {
         int stream = 1, order = 1, phase = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, st = 2;
         float t = 300.0f, pr = 1.0e5f, r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
         e.PPTINT(stream, order, phase, t, pr, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, st);
       }},
      {"PPFILE", [&] { e.PPFILE(1, 7, 0, 0); }},
      {"PPMCPY", [&] { e.PPMCPY(0); }},
      {"AIRPRP",
       [&] {
         float rho = 0, cp = 0, mu = 0, k = 0;
         qcntrl.JPHARQ = 1;
         e.AIRPRP(101325.0f, 300.0f, rho, cp, mu, k);
         // By the ideal gas law, 101325 / (287.05 x 300) = 1.177 kg/m3.
         EXPECT_NEAR(rho, 1.177f, 0.01f) << "dry air at 300 K";
       }},
      {"PPRDIN",
       [&] {
         int code = 2;
         e.PPRDIN(devices, 0, code, values, "START KELD6 FIX B SIMU", counters);
         code = 301;
         e.PPRDIN(devices, -1, code, values, "301 STRE S STREAM ONE", counters);
         EXPECT_EQ(ppindt.NSTRIN, 1) << "the line reader filed the stream set";
         // The counters are shared with the INPWRN entry, which comes later in the table and so
         // cannot disturb this check.
         EXPECT_EQ(counters, (std::array<int, 3>{0, 0, 0}));
       }},
      {"INPWRN", [&] { e.INPWRN(devices, 3, 101, 0, "101 GEOM S", counters); }},
      {"PPUCNV",
       [&] {
         float v = 2.0f;
         // The seam converts v in place and returns whether it could; the free function PPUCNV
         // used in the second test returns the converted value instead.
         EXPECT_TRUE(e.PPUCNV(8, 1, 0, v));
         EXPECT_FLOAT_EQ(v, 2.0e5f) << "2 bar";
       }},
      {"WRTSTR",  // the stream data of the deck writer
       [&] {
         std::vector<StreamSetData> sets;
         EXPECT_TRUE(e.streamSets(sets));
       }},
      {"PPRDIN",
       [&] {
         // The property seams have a PPRDIN of their own, with different argument types from the
         // engine seam of the same name, so both are called.
         int code = 2;
         p.PPRDIN(control, 0, code, values, "START", counts);
       }},
      {"PPFND4",
       [&] {
         int code = 0, number = 0;
         p.PPFND4(code, number);
       }},
      {"PPPAIR",
       [&] {
         FArray<float, 20, 20> kij;
         const std::array<int, 20> none{};
         p.PPPAIR(1, 2, none, none, kij);
       }},
      {"PPRNGE",
       [&] {
         const std::array<float, 3> x{1, 2, 3}, y{1, 4, 9};
         std::array<float, 3> d{};
         // Starting at -1 shows that the 0 was written by the routine.
         int ier = -1;
         p.PPRNGE(1, 3, x, y, 0, d, ier);
         EXPECT_EQ(ier, 0);
       }},
      {"PPUNTB",
       [&] {
         const UnitEntries u = unitEntries(2);
         EXPECT_FLOAT_EQ(u.factor(8), 6894.76f) << "psia";
       }},
      {"PPDRIV",  // the input phase's property driver
       [&] {
         // The unit must be open in memory before the driver runs, because the banner is looked up
         // in its records. A failed ASSERT leaves only this lambda; the loop goes on with the next
         // seam.
         ASSERT_TRUE(platform::openUnitMemory(kUnitPROPFI, "property results"));
         PackageControl control;
         PropertyStreams streams;
         int errors = -1;
         // The return value and the error count are separate: the driver returns true here
         // although it counts at least one error.
         EXPECT_TRUE(inputPhaseSeams().PPDRIV(control, streams, errors));
         EXPECT_GE(errors, 1) << "a stream without data";
         EXPECT_TRUE(anyRecordStartsWith(
             kUnitPROPFI, " *** NORV PHYSICAL PROPERTY PACKAGE ENTERED: - INTERFACE TO KELD6"))
             << "the package's banner on its results file";
         EXPECT_TRUE(holds(inputPhaseSeams().PPDRIV, &runPropertyDriver));
       }},
      {"CPKGID",  // the correlation package's identity on the input phase's banner
       [&] {
         float version = 0.0f;
         std::string letter, id, banner;
         inputPhaseSeams().CPKGID(version, letter, id, banner);
         EXPECT_TRUE(holds(inputPhaseSeams().CPKGID, &CPKGID));
         EXPECT_GT(version, 0.0f);
         EXPECT_EQ(banner.find("NOT AVAILABLE"), std::string::npos) << banner;
       }},
      {"PPNELP",  // the component tables from the forty-component databank
       [&] {
         MessageCounts nel;
         // Zeroed here so that the count read below belongs to this call alone.
         nel.fill(0);
         p.PPNELP(control, 1, 17, 250.0f, 300.0f, nel);
         EXPECT_EQ(nel(1), 0) << "no error P32: the databank is linked";
         EXPECT_EQ(ppcmpd.NCTPTS(1), 12) << "a saturated-liquid table of propane";
         EXPECT_NEAR(ppcmpd.MOLWT(1), 44.0956f, 0.001f);
       }},
  };
  for (const Seam& s : seams) {
    SCOPED_TRACE(s.routine);
    // Cleared before each call so that a notice is charged to the entry that caused it.
    monitor.clear();
    s.call();
    for (const std::string& line : monitor) {
      // Both parts are needed: other monitor output is allowed, and so is a notice that begins
      // with another routine's name.
      EXPECT_FALSE(line.rfind(std::string(" ") + s.routine + ":", 0) == 0 &&
                   line.find("not available") != std::string::npos)
          << line;
    }
  }

  // The calls of the table generation start as the routines themselves.
  const GenerationCalls& g = generationCalls();
  // These are compared by identity only; none of them is called.
  const std::pair<const char*, bool> generation[] = {
      {"PPCPRP", holds(g.PPCPRP, &PPCPRP)}, {"PPMIXR", holds(g.PPMIXR, &PPMIXR)},
      {"PPRKSP", holds(g.PPRKSP, &PPRKSP)}, {"PPDNSC", holds(g.PPDNSC, &PPDNSC)},
      {"PPTPCM", holds(g.PPTPCM, &PPTPCM)}, {"PPVAPR", holds(g.PPVAPR, &PPVAPR)},
      {"PPBUBT", holds(g.PPBUBT, &PPBUBT)}, {"PPDEWT", holds(g.PPDEWT, &PPDEWT)},
      {"PPFLSH", holds(g.PPFLSH, &PPFLSH)}, {"PPDBPT", holds(g.PPDBPT, &PPDBPT)},
      {"PPTHXD", holds(g.PPTHXD, &PPTHXD)}, {"PPEQTX", holds(g.PPEQTX, &PPEQTX)},
      {"PPMWDF", holds(g.PPMWDF, &PPMWDF)}, {"PPLVFN", holds(g.PPLVFN, &PPLVFN)},
  };
  for (const auto& [routine, real] : generation)
    EXPECT_TRUE(real) << routine << " is not the routine itself";
}

// The deck writer converts each item by the package's quantity of the unit
// kind that the range check converts it by: the two give every kind the same
// factors in every unit set.
TEST_F(Assembly, EveryUnitKindConvertsAlikeInThePackage) {
  int kinds = 0;
  for (int kind = 1; kind <= kUnitKindCount; ++kind) {
    const int quantity = packageQuantity(kind);
    // A negative quantity means that the package has no counterpart for the kind, while 0 means
    // that the value passes through unchanged.
    if (quantity < 0) continue;
    ++kinds;
    for (int set = 1; set <= 3; ++set) {
      // Several values are needed to tell a factor from an offset: -40 is the same temperature in
      // Celsius and Fahrenheit, so alone it would hide a mix-up of the two.
      for (float v : {-40.0f, 1.0f, 37.5f, 2500.0f}) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", unit set " + std::to_string(set));
        const float byKind = fromUnitSet(v, set, kind);
        const float byPackage = quantity == 0 ? v : PPUCNV(quantity, set, 0, v);
        // The two tables keep their factors to five or six digits (metric
        // fouling resistances 0.8598 and 0.859845).
        EXPECT_NEAR(byPackage, byKind, 1e-4 * std::fabs(byKind) + 1e-6) << v;
      }
    }
  }
  // Without this lower bound the test would pass having compared nothing if every kind were
  // skipped.
  EXPECT_GE(kinds, 17) << "every kind the range table converts";
}

}  // namespace
}  // namespace keld::engine
