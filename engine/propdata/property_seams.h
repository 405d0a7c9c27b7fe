#pragma once
// Seams of the property-data routines: what they call in libraries that are
// built above this one, or that are not in this build.
//
// - The printouts (PPWSRC, PPWSET, PPWTAB) install themselves here with
//   installPropertyPrintouts() (property_printouts.h). Until they do, a call
//   prints nothing; the checks and their messages are not affected.
// - The property tables from the forty-component databank (PPNELP for a
//   component data set, PPNELC for a stream data set). Until they are
//   installed, a call gives error P32 ("PROGRAM NOT LINKED TO NEL40") for the
//   set and, for PPNELP, the status 2 of a component without data.
// - The services of the property-table library: the property line reader
//   PPRDIN, the PPDS search PPFND4, the NEL40 pair parameters PPPAIR, the
//   spline slopes PPRNGE, the page control PPWLIN and the units table PPUNTB.
//   That library installs them with installPropertyServices() (its line
//   reader does so at the start of every case). Until it does, a call
//   reports on the run monitor that the service is not available and leaves
//   its results as they were (the units table gives factor 1, offset 0 and
//   blank labels).
//
// resetPropertySeams() returns every seam to its default.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

struct PropertySeams {
  // Printouts (see property_printouts.h for the arguments).
  std::function<void(std::span<int> control, int selection, int mode, int number, int layout)>
      PPWSRC;
  std::function<void(std::span<int> control, int s)> PPWSET;
  std::function<void(std::span<int> control, int selection, int mode, int s, int layout)> PPWTAB;

  // Tables of component data set c with databank code `code` over the run-wide
  // temperature range; counts(2) is 2 when the databank has no data for it.
  std::function<void(std::span<int> control, int c, int code, float tLow, float tHigh,
                     MessageCounts& counts)>
      PPNELP;
  // Mixture tables of stream data set s.
  std::function<void(std::span<int> control, int s, MessageCounts& counts)> PPNELC;

  // Services of the property-table library.
  std::function<void(std::span<int> ioctrl, int mode, int& code, std::span<float> values,
                     std::string_view line, MessageCounts& counts)>
      PPRDIN;
  std::function<void(int& code, int& number)> PPFND4;
  std::function<void(int first, int last, std::span<const int> code, std::span<const int> source,
                     FArray<float, 20, 20>& kij)>
      PPPAIR;
  std::function<void(int first, int last, std::span<const float> x, std::span<const float> y,
                     int mode, std::span<float> d, int& ier)>
      PPRNGE;
  std::function<void(std::span<int> ioctrl, int n)> PPWLIN;
  std::function<void(int system, int left, std::span<float> factors, std::span<std::string> labels,
                     std::span<int> lengths)>
      PPUNTB;
};

// The seams in use.
PropertySeams& propertySeams();
// Every seam back to its default.
void resetPropertySeams();

// The factors and labels of the units table (entries 1 to 25) for one
// unit-system code 1 to 6, through the PPUNTB seam: factor(1) the temperature
// scale, factor(2) the temperature offset (0 for codes 4 to 6), labels ten
// characters, right-justified.
struct UnitEntries {
  FArray<float, 25> factor;
  FArray<std::string, 25> label;
};
UnitEntries unitEntries(int system);

}  // namespace keld::engine
