#pragma once
// The property-table evaluation of the property package that the X-side
// functions hand a tabulated X-side stream to, reached through one replaceable
// entry that tests replace. The default is the package's PPTVAL.

#include <functional>

namespace keld::engine {

struct StreamTableServices {
  // A property point of stream 1 (tube side) or 2 (X-side) from its tables:
  // mode 1 (and -1) H and x from P and T, 2 T and x from P and H, 3 T and H
  // from P and x, 4 the bubble point and 5 the dew point (T and H) at P.
  // w is a further output; flag comes back 0 on success, 1 on failure.
  std::function<void(int stream, int zero, int mode, float p, float& t, float& h, float& x,
                     float& w, int& flag)>
      PPTVAL;
};

// The entries in use.
StreamTableServices& streamTableServices();
// Every entry back to its default.
void resetStreamTableServices();

// The package's evaluation, the default of the entry: PPTVAL, its status 0
// the flag 0 and any other status the flag 1.
void packageTableValue(int stream, int zero, int mode, float p, float& t, float& h, float& x,
                       float& w, int& flag);

// The evaluation of the entry in use, with the package's called directly when
// it is the one installed (the step balance asks several times a step).
inline void streamTableValue(int stream, int zero, int mode, float p, float& t, float& h, float& x,
                             float& w, int& flag) {
  using Routine = decltype(&packageTableValue);
  const auto& entry = streamTableServices().PPTVAL;
  if (const Routine* routine = entry.target<Routine>();
      routine != nullptr && *routine == &packageTableValue) {
    packageTableValue(stream, zero, mode, p, t, h, x, w, flag);
    return;
  }
  entry(stream, zero, mode, p, t, h, x, w, flag);
}

}  // namespace keld::engine
