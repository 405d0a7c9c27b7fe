#include "engine/propcalc/tests/table_generation_fixtures.h"

#include <algorithm>
#include <array>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppeqlv.h"
#include "engine/propcalc/ppierr.h"
#include "engine/propcalc/pplvfn.h"
#include "engine/propcalc/pplvpr.h"
#include "engine/propcalc/ppmwdf.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propcalc/ppthxd.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/table_generation_seams.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/propdata/ppcomp.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine::fixtures {

namespace io = keld::platform;

void startGeneration(GenerationCase& g, std::initializer_list<std::string> lines) {
  io::closeAllUnits();
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetTableGenerationSeams();
  installPropertyServices();
  io::openUnitMemory(kGenPrintUnit, "printout");
  io::openUnitMemory(kGenPadUnit, "scratch pad");
  readPropertyLines(lines);
  g.ioctrl.fill(0);
  g.ioctrl(1) = kGenPrintUnit;
  g.ioctrl(2) = kGenPadUnit;
  g.ioctrl(3) = 60;
  g.ioctrl(7) = 1;
  g.counts.fill(0);
  g.basis.fill(0);
  g.amount.fill(0.0f);
  g.pstr.fill(0.0f);
}

void checkPropertyData(GenerationCase& g, int streams, float pressure) {
  std::array<int, 15> flags{};
  std::array<float, 15> pressures{};
  for (int s = 1; s <= streams; ++s) {
    float p = pressure;
    if (p <= 0.0f) {
      // The first stream set of the stream gives its pressure.
      for (int set = 1; set <= ppindt.NSTRIN; ++set) {
        if (static_cast<int>(ppindt.SINDAT(1, 1, set) + 0.5f) != s) continue;
        p = PPUCNV(8, ppindt.SUNSYS(set), 0, ppindt.SINDAT(1, 2, set));
        break;
      }
    }
    pressures[static_cast<std::size_t>(s - 1)] = p;
    g.pstr(s) = p;
  }
  PPSTRM(g.ioctrl, flags, 0, streams, pressures, g.counts);
  const std::array<int, 20> options{};
  PPCOMP(g.ioctrl, options, g.counts);
}

void generateLevels(GenerationCase& g, int streams, float t1, float t2) {
  for (int s = 1; s <= streams; ++s) {
    if (ppstrd.LEVRNG(1, s) == 0) continue;
    for (int L = ppstrd.LEVRNG(1, s); L <= ppstrd.LEVRNG(2, s); ++L) {
      PPLVPR(g.ioctrl, s, L, g.basis, g.amount, ppcmpd.MOLWT, g.pstr, ppcmpd.KVPSRC, g.counts);
    }
  }
  if (g.counts(1) > 0) return;
  const float lo = std::min(t1, t2);
  const float hi = std::max(t1, t2);
  for (int s = 1; s <= streams; ++s) {
    if (ppstrd.LEVRNG(1, s) == 0) continue;
    ppbudw.PBDLST = 0.0f;
    for (int L = ppstrd.LEVRNG(1, s); L <= ppstrd.LEVRNG(2, s); ++L) {
      if (pplevd.KDSRC(L) < 3) {
        pplevd.TRANGE(1, L) = pptabs.THXTAB(1, 1, L);
        pplevd.TRANGE(2, L) = pptabs.THXTAB(std::max(pplevd.IBUBDW(3, L), 1), 1, L);
      }
      PPTHXD(L, pplevd.KPHASE);
      if (pplevd.KPHASE(L) == 2) {
        PPEQTX(L);
        PPMWDF(g.ioctrl, L, pplevd.LEVSTR, pptabs.THXTAB, ppstrd.WMSTRM, g.counts);
      }
      PPLVFN(g.ioctrl, L, 0, g.counts);
      PPIERR(L, lo, hi);
    }
  }
}

std::vector<std::string> unitRecords(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? std::vector<std::string>{} : *r;
}

std::vector<std::string> recordsStartingWith(int unit, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& l : unitRecords(unit)) {
    if (l.rfind(start, 0) == 0) out.push_back(l);
  }
  return out;
}

}  // namespace keld::engine::fixtures
