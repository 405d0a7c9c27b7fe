/*
 * Computes the reduced volume and the enthalpy, entropy and heat-capacity departures of a pure
 * component or a mixture by solving one equation of state for two fluids and weighting the results
 * by the acentric factor. LKDRIV takes the critical constants from one slot, or has LKPSCR mix
 * them into the shared nelWorkingSet, and passes reduced conditions to LKEVAL. For each fluid
 * LKEVAL asks LKSATL for the end of the vapour branch, then solves the density with LKRHOS or
 * extends it linearly and corrects the departures with LKSATC. Mixture constants must be in the
 * working set before a mixture evaluation.
 */
#include "engine/propdata/lee_kesler.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"

namespace keld::engine {
namespace {

// J/(kmol K), so pressures in Pa give molar densities in kmol/m3.
constexpr double kR = 8314.41;
// Acentric factor at which the reference fluid has the whole weight; at zero the simple fluid has
// it.
constexpr double kOmegaRef = 0.3978;

// Constants of the simple fluid (index 0) and the reference fluid (index 1).
struct Fluid {
  // Densities here are reduced by Pc/(R Tc), not by the critical density, so 1/rhoc is the fluid's
  // critical compressibility factor: 1/3.44154 = 0.2906 for the simple fluid.
  double b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, beta, gamma, rhoc;
};
constexpr Fluid kFluid[2] = {
    {0.1181193, 0.265728, 0.15479, 0.030323, 0.0236744, 0.0186984, 0.0, 0.042724, 1.55488e-5,
     6.23689e-5, 0.65392, 0.060167, 3.44154},
    {0.2026579, 0.331511, 0.027655, 0.203488, 0.0313385, 0.0503618, 0.016901, 0.041577, 4.8736e-5,
     7.40336e-6, 1.226, 0.03754, 3.90143},
};

// Vapour-branch limit curves: 0.3 <= Tr < 0.8 (A, B) and 0.8 <= Tr <= 0.9995 (C, D).
constexpr double kA[2][6] = {{-0.2829406, -3.045007, -3.579354, 17.95061, -17.69175, 5.649415},
                             {0.3437946, -10.88398, 20.8908, -15.50065, 4.141476, 0}};
constexpr double kB[2][6] = {{-1.749752, 2.305503, -6.188349, 7.819154, -3.209721, 0},
                             {-3.501081, 13.77487, -42.55399, 67.41083, -50.98138, 14.85855}};
constexpr double kC[2][6] = {
    {-0.002674449631, -5.929970898, 7.900812877, -3.573092602, 1.847892176, 0},
    {-0.005826084693, -8.352431712, 15.69734967, -14.45333346, 29.05408049, -53.93411749}};
constexpr double kD[2][8] = {{-0.3165288201, -11.83978263, 54.29288158, -133.9915855, 180.2841312,
                              -105.8154924, 21.42304329, 0},
                             {-0.2166888187, -23.72501339, 151.9932739, -508.2749894, 913.010227,
                              -716.3343925, 398.6797018, -344.091126}};

struct Virial {
  double B, C, D;
};

// The coefficients multiply rho, rho^2 and rho^5 in the compressibility factor, so D is not a
// third-power term.
Virial virial(const Fluid& f, double tr) {
  const double t1 = 1.0 / tr, t2 = t1 * t1, t3 = t2 * t1;
  return {f.b1 - f.b2 * t1 - f.b3 * t2 - f.b4 * t3, f.c1 - f.c2 * t1 + f.c3 * t3, f.d1 + f.d2 * t1};
}

// The cap holds exp(-a) at about 1e-30 for very large trial densities. Fluid 1 reaches it at a
// reduced density near 34.
double expArg(const Fluid& f, double rho) { return std::min(f.gamma * rho * rho, 69.08); }

// Start of the search for the dense root: a reduced density on the dense side
// of both fluids' loops (their liquids at Tr 0.3 lie near 11.5), from which
// the iteration meets the dense root at every state of the databank's range.
constexpr double kDenseStart = 12.0;

}  // namespace

// Reduced pressure of fluid k (1 or 2, not 0-based) at a given density. It is explicit in density,
// so finding a density for a given pressure needs the iteration in LKRHOS.
double LKPRES(int k, double tr, double rho) {
  const Fluid& f = kFluid[k - 1];
  const Virial v = virial(f, tr);
  const double a = expArg(f, rho), x = (f.beta + a) * std::exp(-a);
  const double rho2 = rho * rho, rho5 = rho2 * rho2 * rho;
  const double z = 1.0 + v.B * rho + v.C * rho2 + v.D * rho5 + f.c4 / (tr * tr * tr) * rho2 * x;
  return z * tr * rho;
}

// Analytic density derivative of LKPRES. The floor keeps it positive inside the loop, where the
// true slope is zero or negative, so callers can divide by it and a Newton step keeps its
// direction.
double LKDPDR(int k, double tr, double rho) {
  const Fluid& f = kFluid[k - 1];
  const Virial v = virial(f, tr);
  const double a = expArg(f, rho);
  const double rho2 = rho * rho, rho5 = rho2 * rho2 * rho;
  const double d = tr * (1.0 + 2.0 * v.B * rho + 3.0 * v.C * rho2 + 6.0 * v.D * rho5 +
                         f.c4 / (tr * tr * tr) * rho2 * std::exp(-a) *
                             (3.0 * f.beta + (5.0 - 2.0 * (f.beta + a)) * a));
  return std::max(d, 1e-7 * tr);
}

// First and second temperature derivatives of LKPRES at constant density. b2, c2 and d2 are absent
// because multiplying by Tr makes their pressure terms independent of temperature. A change to
// LKPRES must be carried through here and in LKDPDR.
void LKTDER(int k, double tr, double rho, double& dpdt, double& d2pdt2) {
  const Fluid& f = kFluid[k - 1];
  const double a = expArg(f, rho), x = (f.beta + a) * std::exp(-a);
  const double t2 = tr * tr, t3 = t2 * tr, t4 = t3 * tr;
  const double rho2 = rho * rho, rho5 = rho2 * rho2 * rho;
  dpdt = rho * (1.0 + rho * (f.b1 + f.b3 / t2 + 2.0 * f.b4 / t3) + rho2 * (f.c1 - 2.0 * f.c3 / t3) +
                f.d1 * rho5 - 2.0 * rho2 * f.c4 * x / t3);
  d2pdt2 = 2.0 * rho2 * (3.0 * rho * (f.c3 + f.c4 * x) / t4 - (f.b3 / t3 + 3.0 * f.b4 / t4));
}

// Damped Newton solution of LKPRES = pr from a positive rho0, which decides the root found where
// several exist. Trials are accepted only if they lower the residual, so the last accepted density
// is returned even when the 30 steps run out before the tolerance is met.
void LKRHOS(int k, double tr, double pr, double rho0, double& rho, int& iterations,
            int& evaluations) {
  const bool nearCritical = tr > 0.99 && tr < 1.03 && pr > 0.95 && pr < 1.05;
  // Near the critical point the pressure hardly changes with density, so a small pressure residual
  // can still hide a large density error; hence the tighter tolerance.
  const double tol = (nearCritical ? 1e-10 : 1e-6) * pr;
  rho = rho0;
  iterations = 0;
  evaluations = 1;
  double f = LKPRES(k, tr, rho) - pr;
  for (int it = 0; it < 30; ++it) {
    if (std::fabs(f) < tol) return;
    ++iterations;
    const double step = f / LKDPDR(k, tr, rho);
    double lambda = 1.0;
    bool accepted = false;
    // The step is tried at factors 1, 0.3, 0.09 and so on, down to about 1e-10.
    for (int tries = 0; tries < 20; ++tries, lambda *= 0.3) {
      // A density must stay positive: past zero the fluid function has roots of
      // its own, at which the compressibility factor would be negative.
      const double trial = rho - lambda * step;
      if (trial <= 0.0) continue;
      const double ft = LKPRES(k, tr, trial) - pr;
      ++evaluations;
      if (std::fabs(ft) < std::fabs(f)) {
        const bool stalled = std::fabs(std::fabs(f) - std::fabs(ft)) < 1e-38;
        rho = trial;
        f = ft;
        accepted = true;
        if (stalled) return;
        break;
      }
    }
    // Another pass would start from the same density and repeat the same trials.
    if (!accepted) return;
  }
}

// Gives the pressure and density at which fluid k's vapour branch ends, and sets flag when pr lies
// above that pressure. At Tr 0.75 the fluid 1 limit is about 0.307, so Pr 0.4 sets the flag and Pr
// 0.2 does not. Outside Tr 0.3 to 0.9995 the flag and both limits are zero.
void LKSATL(int k, double tr, double pr, double& rhoLim, double& prLim, int& flag) {
  flag = 0;
  rhoLim = 0.0;
  prLim = 0.0;
  if (tr < 0.3 || tr > 0.9995) return;
  const int i = k - 1;
  const double t = 1.0 - tr, s = std::sqrt(t), x = std::cbrt(t);
  const double rc = kFluid[i].rhoc;
  if (tr < 0.8) {
    double sp = 0.0, sr = 0.0, sj = 1.0, xj = 1.0;
    // Multiplying before use starts both series at the first power: square roots of 1 - Tr for
    // pressure, cube roots for density.
    for (int j = 0; j < 6; ++j) {
      sj *= s;
      xj *= x;
      sp += kA[i][j] * sj;
      sr += kB[i][j] * xj;
    }
    prLim = 1.0 + sp;
    rhoLim = rc * (1.0 + sr);
  } else {
    const double* c = kC[i];
    const double t3 = t * t * t;
    prLim = 1.0 + c[0] * s + c[1] * t + c[2] * s * t + c[3] * t * t + (c[4] + c[5] * t) * t3;
    double sr = 0.0, xj = 1.0;
    for (int j = 0; j < 6; ++j) {
      xj *= x;
      sr += kD[i][j] * xj;
    }
    // The last two coefficients belong to the third and fourth powers of 1 - Tr, outside the
    // cube-root series.
    rhoLim = rc * (1.0 + sr + (kD[i][6] + kD[i][7] * t) * t3);
  }
  if (pr > prLim) flag = 1;
}

// Adds the stretch from rhoLim to rhoExt to departures already evaluated at rhoLim. With the slope
// frozen at the limit, the integral of dP/rho is slope times ln(rhoExt/rhoLim). Nothing is added
// unless rhoExt exceeds rhoLim.
void LKSATC(int k, double tr, double rhoExt, double rhoLim, double& hd, double& sd, double& cd) {
  if (rhoExt <= rhoLim || tr < 0.3 || tr > 0.9995) return;
  const double q = 1.0 / rhoExt - 1.0 / rhoLim;
  const double dpdr = LKDPDR(k, tr, rhoLim);
  double dpdt = 0.0, d2pdt2 = 0.0;
  LKTDER(k, tr, rhoLim, dpdt, d2pdt2);
  // q is a volume change and is negative here, since the extension compresses the fluid.
  hd += dpdr * std::log(rhoExt / rhoLim) + tr * dpdt * q;
  sd += dpdt * q;
  cd += tr * q * (dpdt * dpdt / dpdr * q + d2pdt2);
}

// hDep is in units of R Tc, cpDep and sDep in units of R, with entropy referred to the ideal gas
// at 101325 Pa. A negative pIn asks for the volume alone and leaves the departures untouched.
void LKEVAL(float trIn, float prIn, float pIn, float omegaIn, float& vr, float& hDep, float& cpDep,
            float& sDep, int& status) {
  status = 0;
  // The state must have a positive temperature and pressure (at zero the
  // density and the entropy departure have no finite value).
  if (!(trIn > 0.0f) || !(prIn > 0.0f)) {
    // The negated comparisons also catch NaN. The outputs keep the caller's values.
    status = 1;
    return;
  }
  const double tr = trIn, pr = prIn, p = pIn;
  // An acentric factor of 0.2 gives weights 0.497 and 0.503. They sum to one, but extrapolate
  // beyond 0 to 1 for negative factors or those above the reference.
  const double w2 = static_cast<double>(omegaIn) / kOmegaRef, w1 = 1.0 - w2;
  const double weight[2] = {w1, w2};
  double z = 0.0, hd = 0.0, sd = 0.0, cd = 0.0;
  double rhoFluid1 = 0.0;
  for (int k = 1; k <= 2; ++k) {
    const Fluid& f = kFluid[k - 1];
    double rhoLim = 0.0, prLim = 0.0;
    int flag = 0;
    LKSATL(k, tr, pr, rhoLim, prLim, flag);
    // Above the critical pressure there is no vapour branch to leave: below
    // the critical temperature the fluid is one dense phase, whose density is
    // the equation's own root on its dense side, solved for as above Tc. The
    // straight step beyond the branch's limit would run away there, for the
    // slope at the limit vanishes towards the critical point.
    const bool dense = pr > 1.0 && tr < 1.0;
    if (dense) flag = 0;
    double rho = 0.0;
    if (flag == 1) {
      // Liquid-like state: one linear step beyond the limit of the vapour branch.
      rho = rhoLim + (pr - prLim) / LKDPDR(k, tr, rhoLim);
    } else {
      // The start selects the root, so below Tr 1 it must lie on the vapour side unless the state
      // is dense. The cap of 2.8 keeps it under both critical densities. At Tr 0.7 the fit gives
      // about 0.16.
      double rho0;
      if (dense) {
        rho0 = kDenseStart;
      } else if (k == 1) {
        if (tr < 1.0) {
          const double y = std::cbrt(1.0 / tr - 1.0);
          const double py =
              y * (-0.780317 + y * (-6.07767 + y * (7.61763 + y * (-8.29541 + y * 1.64715))));
          rho0 = std::min(0.99 / std::exp(-1.22269 - py), 2.8);
        } else {
          // Ideal-gas density, limited to 1.
          rho0 = pr > tr ? 1.0 : pr / tr;
        }
      } else {
        // Both fluids are solved at the same Tr and Pr, so the first density is a close start;
        // fluid 1 must therefore be done first.
        rho0 = std::min(rhoFluid1, 2.8);
      }
      int iterations = 0, evaluations = 0;
      LKRHOS(k, tr, pr, rho0, rho, iterations, evaluations);
    }
    if (k == 1) rhoFluid1 = rho;
    const double zk = pr / (tr * rho);
    z += weight[k - 1] * zk;
    if (p < 0.0) continue;
    // On an extended state the equation's integrals stop at the branch limit, while zk uses the
    // extended density.
    const double r = flag == 1 ? rhoLim : rho;
    const double t2 = tr * tr, t3 = t2 * tr;
    const double a = expArg(f, r);
    // Closed integral of the exponential term from zero density; it vanishes at r = 0 and enters
    // the enthalpy, entropy and heat capacity with different factors.
    const double e =
        f.c4 / (2.0 * t3 * f.gamma) * (f.beta + 1.0 - (f.beta + 1.0 + a) * std::exp(-a));
    const double r2 = r * r, r3 = r2 * r, r5 = r3 * r2;
    double hk = tr * (zk - 1.0 -
                      (r / tr) * ((f.b2 + 2.0 * f.b3 / tr + 3.0 * f.b4 / t2) +
                                  (r / 2.0) * (f.c2 - 3.0 * f.c3 / t2 - 0.4 * f.d2 * r3)) +
                      3.0 * e);
    double sk = std::log(zk) - std::log(p / 101325.0) + 2.0 * e -
                r * (f.b1 + f.b3 / t2 + 2.0 * f.b4 / t3) - r2 * (f.c1 - 2.0 * f.c3 / t3) / 2.0 -
                0.2 * f.d1 * r5;
    const double cvd = 2.0 * r * (f.b3 + 3.0 * f.b4 / tr) / t2 - 3.0 * f.c3 * r2 / t3 - 6.0 * e;
    double dpdt = 0.0, d2pdt2 = 0.0;
    LKTDER(k, tr, r, dpdt, d2pdt2);
    // Since density is 1/V, dP/dV is -rho^2 dP/drho. The floor in LKDPDR keeps the next quotient
    // finite.
    const double dpdv = -r2 * LKDPDR(k, tr, r);
    double ck = cvd - 1.0 - tr * dpdt * dpdt / dpdv;
    if (flag == 1) LKSATC(k, tr, rho, rhoLim, hk, sk, ck);
    hd += weight[k - 1] * hk;
    sd += weight[k - 1] * sk;
    cd += weight[k - 1] * ck;
  }
  // The compressibility factors are weighted, not the densities, and the volume follows from their
  // sum.
  vr = static_cast<float>(z * tr / pr);
  if (p >= 0.0) {
    hDep = static_cast<float>(hd);
    sDep = static_cast<float>(sd);
    cpDep = static_cast<float>(cd);
  }
}

// Fills the working set's mixture constants. Mole fractions are not normalised, so those of the
// present slots must sum to one and give a positive volume.
void LKPSCR(int nc, float t) {
  (void)t;
  NelWorkingSet& ws = nelWorkingSet;
  if (waterBlock.singleComponent && ws.waterSlot > 0) {
    const NelSlot& w = ws.slot(ws.waterSlot);
    ws.molarMass = w.rec.M;
    ws.omegaMix = w.rec.OMEGA;
    ws.tcMix = w.rec.TC;
    ws.pcMix = w.rec.PC;
    ws.rhocMix = w.rhocMolar;
  } else {
    double m = 0.0, om = 0.0, vcm = 0.0, tcv = 0.0;
    for (int i = 1; i <= nc; ++i) {
      const NelSlot& si = ws.slot(i);
      if (!si.present) continue;
      m += double(si.x) * si.rec.M;
      om += double(si.x) * si.rec.OMEGA;
    }
    for (int i = 1; i <= nc; ++i) {
      const NelSlot& si = ws.slot(i);
      if (!si.present) continue;
      // Cube root of the critical volume, with the critical compressibility factor estimated from
      // the acentric factor.
      const double vi = std::cbrt((0.2905 - 0.085 * si.rec.OMEGA) * kR * si.rec.TC / si.rec.PC);
      for (int j = 1; j <= nc; ++j) {
        const NelSlot& sj = ws.slot(j);
        if (!sj.present) continue;
        const double vj = std::cbrt((0.2905 - 0.085 * sj.rec.OMEGA) * kR * sj.rec.TC / sj.rec.PC);
        const double cube = std::pow(vi + vj, 3) * double(si.x) * sj.x;
        vcm += cube;
        tcv += cube * std::sqrt(double(si.rec.TC) * sj.rec.TC);
      }
    }
    // The pair sum carries (vi + vj)^3, eight times the pair volume. For one component it is 8 Vc,
    // so this returns Vc; tcv still holds the eight, which the next line divides out.
    vcm /= 8.0;
    const double tcm = tcv / (8.0 * vcm);
    ws.molarMass = static_cast<float>(m);
    ws.omegaMix = static_cast<float>(om);
    ws.tcMix = static_cast<float>(tcm);
    ws.pcMix = static_cast<float>((0.2905 - 0.085 * om) * kR * tcm / vcm);
    ws.rhocMix = static_cast<float>(1.0 / vcm);
  }
  double xp = 0.0, sp = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& si = ws.slot(i);
    const double x = si.x == kNelUnset ? 0.0 : si.x;
    xp += x * si.rec.polar;
    sp += si.rec.polar;
  }
  // Polar share in tenths, rounded: flags 1 and 0 at fractions 0.3 and 0.7 give 3. The test avoids
  // dividing by zero when no slot is polar.
  ws.meanPolar = sp < 0.001 ? 0 : static_cast<int>(std::lround(10.0 * xp / sp));
}

// Cases 0 and 1 only refresh the mixture constants and reduced conditions, 2 evaluates the
// mixture, and 4 evaluates one slot without changing the working set. Other values return status 0
// with the outputs untouched.
void LKDRIV(int kase, int nc, int slot, float t, float p, float& rhoR, float& hDep, float& cpDep,
            float& sDep, int& status) {
  NelWorkingSet& ws = nelWorkingSet;
  status = 0;
  auto pseudo = [&] {
    LKPSCR(nc, t);
    ws.trMix = t / ws.tcMix;
    ws.prMix = p / ws.pcMix;
    ws.pseudoDone = true;
  };
  switch (kase) {
  case 0:
  case 1: pseudo(); return;
  case 2: {
    // Reduced conditions already marked done are reused, not rebuilt from this call's t and p. A
    // single component is never prepared here, so case 0 or 1 must come first.
    if (nc > 1 && !ws.pseudoDone) pseudo();
    float vr = 0.0f;
    LKEVAL(ws.trMix, ws.prMix, p, ws.omegaMix, vr, hDep, cpDep, sDep, status);
    if (status != 0) return;
    // Molar density over critical density. For a mixture with zero acentric factor, vr = 0.581
    // gives 0.2905/0.581 = 0.5.
    rhoR = static_cast<float>(double(ws.pcMix) / (kR * ws.tcMix * vr * ws.rhocMix));
    ws.rhoR = rhoR;
    ws.hDep = hDep;
    ws.cpDep = cpDep;
    ws.sDep = sDep;
    ws.rhoValid = ws.hValid = ws.sValid = ws.cpValid = true;
    return;
  }
  case 4: {
    const NelSlot& s = ws.slot(slot);
    float vr = 0.0f;
    LKEVAL(t / s.rec.TC, p / s.rec.PC, p, s.rec.OMEGA, vr, hDep, cpDep, sDep, status);
    if (status != 0) return;
    rhoR = static_cast<float>(double(s.rec.PC) / (kR * s.rec.TC * vr * s.rhocMolar));
    return;
  }
  default: return;
  }
}

}  // namespace keld::engine
