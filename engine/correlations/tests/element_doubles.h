#pragma once
// Test doubles of the routines that the element iteration and its two film
// coefficient drivers call, installed in elementSeams() by the tests that use
// them: each records the arguments the tests look at and returns what the
// test scripted.

#include <functional>
#include <vector>

#include "engine/correlations/element_seams.h"

namespace keld::engine::correlation_test {

// One call of a film-coefficient driver as the element iteration made it.
struct DriverCall {
  float Tw = 0.0f;      // wall temperature of the driver's side
  float Ts = 0.0f;      // film-surface temperature
  float Uprime = 0.0f;  // conductance to the other stream
  float hIn = 0.0f;     // incoming film coefficient
};

// Script of a driver: given the call number (1 first), the coefficient h,
// the film-surface coefficient and the recompute flag to return, and the
// boiling results and critical heat flux.
struct DriverReply {
  float h = 0.0f;
  float film = 0.0f;
  int recompute = 1;
  float boiling1 = 0.0f;
  float critical = 0.0f;
};

struct DriverScript {
  std::vector<DriverCall> calls;
  std::function<DriverReply(int call)> reply;
};

inline DriverScript& tubeScript() {
  static DriverScript s;
  return s;
}
inline DriverScript& outsideScript() {
  static DriverScript s;
  return s;
}

inline void installDriverDoubles() {
  tubeScript() = DriverScript{};
  outsideScript() = DriverScript{};
  elementSeams().CTSCOF =
      [](int, const FArray<int, 2>&, int, int, int, const FArray<int, 3>&, int, int, int, float,
         const PropertyPoint&, float Tw, float& Ts, float, float, float, float, float Uprime, float,
         float, float&, float& qc, int& recompute, float& h, float& Lc, float&, float&,
         FArray<float, 6>& boiling, FArray<float, 6>&, int&, FArray<int, 5>&, int&, int&, int&) {
        DriverScript& s = tubeScript();
        s.calls.push_back({Tw, Ts, Uprime, h});
        const DriverReply r = s.reply(static_cast<int>(s.calls.size()));
        h = r.h;
        Lc = r.film;
        recompute = r.recompute;
        if (r.boiling1 > 0.0f) boiling(1) = r.boiling1;
        qc = r.critical;
      };
  elementSeams().CXSCOF = [](int, const FArray<int, 2>&, int, int, int, int, int, int, int, int,
                             int, const FArray<int, 3>&, int, int, float, float, float, float,
                             float, const PropertyPoint&, int, float, float, float&, float, float&,
                             float Tw, float& Ts, float, float, float, float Uprime, float,
                             const FArray<float, 2>&, float&, float& qc, int& recompute, float& h,
                             float& JA, float&, float&, FArray<float, 6>& boiling,
                             FArray<float, 6>&, float&, int&, FArray<int, 10>&, int&) {
    DriverScript& s = outsideScript();
    s.calls.push_back({Tw, Ts, Uprime, h});
    const DriverReply r = s.reply(static_cast<int>(s.calls.size()));
    h = r.h;
    JA = r.film;
    recompute = r.recompute;
    if (r.boiling1 > 0.0f) boiling(1) = r.boiling1;
    qc = r.critical;
  };
}

}  // namespace keld::engine::correlation_test
