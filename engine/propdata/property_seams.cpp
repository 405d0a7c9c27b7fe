/*
 * Keeps one shared record of replaceable functions through which callers reach routines supplied
 * elsewhere. The first access fills it with defaults that print nothing, raise an error message or
 * report a missing service. Installers then overwrite entries, and a reset discards them all, so
 * they must be installed again afterwards.
 */
#include "engine/propdata/property_seams.h"

#include <array>

#include "engine/common/fixed_text.h"
#include "engine/control/seams.h"

namespace keld::engine {

namespace {

// Error P32 for a set whose forty-component tables cannot be made here: form 1
// names a stream data set, form 2 a component data set.
void notLinked(std::span<int> control, int set, int form, MessageCounts& counts) {
  const std::array<int, 1> iv{form};
  PPMSGW(control, kPpError, 32, set, 0.0f, "NEL40", 1, iv, {}, counts);
}

PropertySeams defaultSeams() {
  PropertySeams s;
  s.PPWSRC = [](std::span<int>, int, int, int, int) {};
  s.PPWSET = [](std::span<int>, int) {};
  s.PPWTAB = [](std::span<int>, int, int, int, int) {};
  s.PPNELP = [](std::span<int> control, int c, int, float, float, MessageCounts& counts) {
    notLinked(control, c, 2, counts);
    // Set after the message call, which is handed the same counts, so the status ends as 2
    // regardless.
    counts(2) = 2;
  };
  s.PPNELC = [](std::span<int> control, int set, MessageCounts& counts) {
    notLinked(control, set, 1, counts);
  };
  s.PPRDIN = [](std::span<int>, int, int&, std::span<float>, std::string_view, MessageCounts&) {
    notAvailable("PPRDIN", "the property line reader");
  };
  s.PPFND4 = [](int&, int&) { notAvailable("PPFND4", "the PPDS component search"); };
  s.PPPAIR = [](int, int, std::span<const int>, std::span<const int>, FArray<float, 20, 20>&) {
    notAvailable("PPPAIR", "the NEL40 pair parameters");
  };
  s.PPRNGE = [](int, int, std::span<const float>, std::span<const float>, int, std::span<float>,
                int& ier) {
    notAvailable("PPRNGE", "the spline slopes");
    // Nonzero tells the caller that the slopes in d were not computed.
    ier = 1;
  };
  // Without the page control the lines are written with no page headings.
  s.PPWLIN = [](std::span<int>, int) {};
  s.PPUNTB = [](int, int, std::span<float> factors, std::span<std::string> labels,
                std::span<int> lengths) {
    notAvailable("PPUNTB", "the units table");
    for (float& f : factors)
      f = 1.0f;
    // Entry 2 is an offset, not a scale: the 1 left by the loop would shift temperatures by one
    // degree.
    if (factors.size() >= 2) factors[1] = 0.0f;
    for (std::string& l : labels)
      l = blankText(10);
    for (int& n : lengths)
      n = 0;
  };
  return s;
}

}  // namespace

PropertySeams& propertySeams() {
  static PropertySeams seams = defaultSeams();
  return seams;
}

// Assigns into the same object, so references taken earlier stay valid and see the defaults.
void resetPropertySeams() { propertySeams() = defaultSeams(); }

UnitEntries unitEntries(int system) {
  UnitEntries e;
  std::array<int, 25> lengths{};
  propertySeams().PPUNTB(system, 0, std::span<float>(e.factor.data(), 25),
                         std::span<std::string>(e.label.data(), 25), lengths);
  return e;
}

}  // namespace keld::engine
