#include "engine/propcalc/ppprpt_seams.h"

#include <string>
#include <string_view>

#include "engine/control/seams.h"

namespace keld::engine {

namespace {

void notAvailable(std::string_view routine, std::string_view what) {
  MonitorPrintLine(std::string(" ") + std::string(routine) + ": " + std::string(what) +
                   " is not available in this build");
}

GenerationCalls defaultCalls() {
  GenerationCalls c;
  c.PPCPRP = [](int, float, float&, int, int, int, int, int, int, int, float&, float&, float&,
                float&, float&,
                float&) { notAvailable("PPCPRP", "the component property evaluation"); };
  c.PPMIXR = [](int, int, std::span<const float>, std::span<const float>, std::span<const float>,
                std::span<const float>, std::span<const float>, int, float, float& v) {
    notAvailable("PPMIXR", "the mixing rules");
    v = 0.0f;
  };
  c.PPRKSP = [](int, int, int, int, float, float, std::span<const float>, float&, float&, float&) {
    notAvailable("PPRKSP", "the RKS equation of state");
  };
  c.PPDNSC = [](int, int, float, std::span<const float>, float&, float&, float&) {
    notAvailable("PPDNSC", "the dense-fluid corrections");
  };
  c.PPTPCM = [](int, int, int, int) {
    notAvailable("PPTPCM", "the pseudo-critical liquid temperature");
  };
  c.PPVAPR = [](int, int, float&, float&) {
    notAvailable("PPVAPR", "the component vapour pressure");
  };
  c.PPBUBT = [](int, int, int, float&, float, std::span<const float>, std::span<float>,
                std::span<float>, int&) { notAvailable("PPBUBT", "the bubble-point iteration"); };
  c.PPDEWT = [](int, int, int, float&, float, std::span<float>, std::span<const float>,
                std::span<float>, int&) { notAvailable("PPDEWT", "the dew-point iteration"); };
  c.PPFLSH = [](int, int, int, float, float, std::span<const float>, std::span<float>,
                std::span<float>, float&, std::span<float>,
                int&) { notAvailable("PPFLSH", "the isothermal flash"); };
  c.PPDBPT = [](int, int, int, int, int, PropertyPoint&, int&) {
    notAvailable("PPDBPT", "the databank state points");
  };
  c.PPTHXD = [](int, const FArray<int, 25>&) {
    notAvailable("PPTHXD", "the T-H-X curve derivatives");
  };
  c.PPEQTX = [](int) { notAvailable("PPEQTX", "the phase split from the T-H-X curve"); };
  c.PPMWDF = [](std::span<int>, int, const FArray<int, 25>&, const FArray<float, 26, 3, 25>&,
                FArray<float, 15>&,
                MessageCounts&) { notAvailable("PPMWDF", "the phase molar masses"); };
  c.PPLVFN = [](std::span<int>, int, int, MessageCounts&) {
    notAvailable("PPLVFN", "the level completion");
  };
  return c;
}

}  // namespace

GenerationCalls& generationCalls() {
  static GenerationCalls calls = defaultCalls();
  return calls;
}

void resetGenerationCalls() { generationCalls() = defaultCalls(); }

}  // namespace keld::engine
