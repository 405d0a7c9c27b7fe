#include "engine/input/inpchk.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/common/commons.h"
#include "engine/common/value_helpers.h"
#include "engine/control/air_inlet.h"
#include "engine/control/deck_line.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/input/row_numbers.h"
#include "engine/thermal/humid_air.h"

namespace keld::engine {

namespace {

// "Missing": not above the unset marker (zero, negative or not given).
constexpr float kMissing = 1.0e-20f;
// The smaller threshold of the items that count anything below it as not given.
constexpr float kGiven = 1.0e-5f;

// Unit kinds of the quoted values.
constexpr int kLength = 1;
constexpr int kTemperature = 3;
constexpr int kPressure = 12;
constexpr int kPressureDifference = 13;
constexpr int kMomentumFlux = 39;

// Flags written by the checks.
constexpr int kFlagNotGiven = 0;
constexpr int kFlagBuiltIn = 1;
constexpr int kFlagApplication = 2;
constexpr int kFlagChecked = 3;
constexpr int kFlagError = 4;

constexpr int kDesignOption = 10;

// Humid-air limits of the inlet state: the largest humidity ratio the
// calculation handles, and the ratio of saturation to total pressure above
// which a humidity ratio is limited to it rather than to saturation.
constexpr float kLargestHumidityRatio = 0.8f;
constexpr float kSaturationPressureRatio = 0.5627672f;

bool missing(float v) { return !(v > kMissing); }

// The integer value of an item: its value plus 0.00001, truncated toward zero.
int intOf(float v) { return std::isnan(v) ? 0 : integerPart(v + 0.00001f); }

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// psat / p above the limit, for any p (a zero pressure gives an infinite ratio).
bool ratioAbove(float psat, float p, float limit) {
  if (p == 0.0f) return psat > 0.0f;
  return psat / p > limit;
}

// Per fin type k = 1..4: the fin record row, the last-row item that follows
// its checks (113.1 to 113.3 for types 2 to 4), and its messages.
struct FinType {
  int row;
  int method;      // X-side method not valid for the fin code
  int tipOutside;  // tip not above the tube outside diameter
  int tipRoot;     // tip not above the root diameter
  int tipPitch;    // tip above the transverse pitch
  int thickness;   // thickness not below the fin pitch
  int root;        // root diameter below the outside diameter
  int lastRow;     // last row of the tube type above the number of rows (types 2-4)
};
constexpr FinType kFinTypes[4] = {
    {kGeo111, 532, 513, 548, 514, 515, 600, 0},
    {kGeo114, 533, 516, 549, 517, 518, 601, 510},
    {kGeo116, 580, 582, 578, 583, 584, 602, 588},
    {kGeo118, 581, 585, 579, 586, 587, 603, 589},
};

class Checks {
 public:
  Checks(InputBlocks& b, const FArray<std::string, 4>& identities, int& status)
      : b_(b), identities_(identities), status_(status), option_(qcntrl.JOPTNQ),
        geometryUnits_(qcntrl.JUNIT(1)), tubeUnits_(qcntrl.JUNIT(2)), xsideUnits_(qcntrl.JUNIT(3)) {
  }

  // The geometry section; false when it ends the checks.
  bool geometry();
  // The process section; false when it ends the checks.
  bool process();

 private:
  float& op(int item, int row) { return b_.DTOP(item, row); }
  int& opFlag(int item, int row) { return b_.IDTOP(item, row); }
  float& gm(int item, int row) { return b_.DTGM(item, row); }
  int& gmFlag(int item, int row) { return b_.IDTGM(item, row); }
  float& pr(int item, int row) { return b_.DTPR(item, row); }
  int& prFlag(int item, int row) { return b_.IDTPR(item, row); }
  float& ds(int item, int row) { return b_.DTDS(item, row); }

  // Inside and outside diameters of tube type i (1-4).
  float insideDiameter(int i) { return i == 1 ? gm(1, kGeo110) : gm(2 * i - 3, kGeo120); }
  float outsideDiameter(int i) { return i == 1 ? gm(2, kGeo110) : gm(2 * i - 2, kGeo120); }

  // Raises message `number`; a fatal one sets the status word to 1. A warning
  // leaves the status word as it is: it never clears an earlier fatal finding.
  void raise(int number, int unitSet, std::initializer_list<MessageReal> reals = {},
             std::initializer_list<int> ints = {}) {
    raiseMessage(number, reals, ints, unitSet);
    const MessageEntry* entry = messageEntry(number);
    if (entry != nullptr && entry->severity == 1) status_ = 1;
  }

  void finType(int k, int method);
  void tubesideStream();
  void xsideStream();
  void airStream();
  void distribution(int xsideOption);
  bool airInlet();
  void designLimits();
  float componentFlowSum(int firstRow);

  InputBlocks& b_;
  const FArray<std::string, 4>& identities_;
  int& status_;
  const int option_;
  const int geometryUnits_;
  const int tubeUnits_;
  const int xsideUnits_;
};

bool Checks::geometry() {
  const int flowDistribution = intOf(op(3, kOpt020));

  // G0: units of output 0 have no result pages; SI is printed, and the input
  // echo shows the set that is used.
  if (VALSET(op(1, kOpt010)) == 1 && intOf(op(1, kOpt010)) == 0) {
    raise(617, 0);
    op(1, kOpt010) = 1.0f;
    opFlag(1, kOpt010) = kFlagChecked;
  }

  // G1: missing header depths are marked as supplied by the checks.
  for (int item : {2, 3}) {
    if (missing(gm(item, kGeo103))) gmFlag(item, kGeo103) = kFlagChecked;
  }
  // G2
  if (intOf(op(3, kOpt020)) != 2 && intOf(gm(5, kGeo103)) != 1) {
    raise(556, geometryUnits_);
    op(3, kOpt020) = 2.0f;
    opFlag(3, kOpt020) = kFlagChecked;
  }
  // G3, G4: nozzle diameters missing are sized for a rho v^2 of 6000.
  const struct {
    int diameter;
    int count;
    int message;
  } nozzles[] = {{3, 1, 564}, {4, 2, 565}};
  for (const auto& n : nozzles) {
    if (!missing(gm(n.diameter, kGeo104))) continue;
    if (option_ != kDesignOption) raise(n.message, geometryUnits_, {{6000.0f, kMomentumFlux}});
    gmFlag(n.count, kGeo104) = kFlagChecked;
    gmFlag(n.diameter, kGeo104) = kFlagChecked;
  }
  // G5, G6
  if (intOf(gm(1, kGeo105)) < 1 && option_ != kDesignOption) {
    raise(503, geometryUnits_);
    gmFlag(1, kGeo105) = kFlagError;
  }
  if (intOf(gm(2, kGeo105)) < 1) {
    raise(504, geometryUnits_);
    gmFlag(2, kGeo105) = kFlagError;
  }
  // G7: a single-row bundle.
  if (intOf(gm(2, kGeo105)) == 1) {
    if (intOf(gm(1, kGeo111)) == 8) {
      raise(576, geometryUnits_);
      return false;
    }
    if (intOf(gm(6, kGeo110)) != 1) {
      raise(598, geometryUnits_);
      gm(6, kGeo110) = 1.0f;
      gmFlag(6, kGeo110) = kFlagChecked;
    }
    raise(599, geometryUnits_);
  }
  // G8: the X-side method as it stands now (0 is the NORV3 method, 2) is the
  // one the fin type checks test, whatever they change.
  int method = intOf(gm(6, kGeo110));
  if (method == 0) method = 2;
  if (method == 2 && intOf(gm(3, kGeo105)) == 1) {
    raise(531, geometryUnits_);
    gm(6, kGeo110) = 1.0f;
    gmFlag(6, kGeo110) = kFlagChecked;
  }
  // G9
  const float direction = gm(4, kGeo105);
  if (option_ == 2 && direction > 89.99f && direction < 90.01f) {
    raise(577, geometryUnits_);
    return false;
  }
  // G10
  if (intOf(gm(6, kGeo105)) < 1) gm(6, kGeo105) = 1.0f;
  // G11-G13: the bundle by rows per pass and tubes per row, or by tube/pass sets.
  const int rowsPerPass = intOf(gm(1, kGeo106));
  const int tubesPerRow = intOf(gm(2, kGeo106));
  if (option_ != kDesignOption) {
    if (intOf(gm(1, kGeo108)) < 1 && rowsPerPass < 1 && tubesPerRow < 1) raise(505, geometryUnits_);
    if (rowsPerPass < 1 && tubesPerRow > 0) raise(595, geometryUnits_);
    if (rowsPerPass > 0 && tubesPerRow < 1) raise(596, geometryUnits_);
  }
  // G14, G15
  if (intOf(gm(1, kGeo109)) < 1 && option_ != kDesignOption) {
    raise(506, geometryUnits_);
    gmFlag(1, kGeo109) = kFlagError;
  }
  if (option_ != kDesignOption && missing(gm(2, kGeo109))) {
    raise(535, geometryUnits_);
    gmFlag(2, kGeo109) = kFlagError;
  }
  // G16, G17: a defaulted tube length takes the other one.
  const auto defaulted = [](int flag) { return flag == kFlagBuiltIn || flag == kFlagApplication; };
  if (defaulted(gmFlag(2, kGeo109))) gm(2, kGeo109) = gm(3, kGeo109);
  if (defaulted(gmFlag(3, kGeo109))) gm(3, kGeo109) = gm(2, kGeo109);
  // G18
  if (gm(3, kGeo109) >= kGiven && gm(3, kGeo109) < 0.9999f * gm(2, kGeo109)) {
    raise(561, geometryUnits_, {{gm(3, kGeo109), kLength}, {gm(2, kGeo109), kLength}});
    gm(3, kGeo109) = gm(2, kGeo109);
    gmFlag(3, kGeo109) = kFlagChecked;
  }
  // G19
  if (missing(gm(4, kGeo109))) {
    raise(536, geometryUnits_);
    gmFlag(4, kGeo109) = kFlagError;
  }
  // G20: a longitudinal pitch replaces the pitch angle.
  if (gm(6, kGeo109) > kGiven) {
    const float angle = gm(5, kGeo109);
    const int bundleType = intOf(gm(3, kGeo105));
    const float offRight = std::fabs(angle - 90.0f);
    if (angle > kGiven &&
        ((bundleType == 1 && offRight > 0.01f) || (bundleType > 1 && offRight < 0.01f))) {
      raise(593, geometryUnits_, {{angle}}, {bundleType});
    }
    gm(5, kGeo109) = 0.0f;
    gmFlag(5, kGeo109) = kFlagNotGiven;
  }
  // G21-G23: tube diameters.
  if (gmFlag(1, kGeo110) == kFlagBuiltIn) {
    gm(1, kGeo110) = gm(2, kGeo110) - 0.0033f;
    gmFlag(1, kGeo110) = kFlagChecked;
  }
  if (missing(gm(1, kGeo110))) {
    raise(537, geometryUnits_);
    gmFlag(1, kGeo110) = kFlagError;
  }
  if (missing(gm(2, kGeo110))) {
    raise(538, geometryUnits_);
    gmFlag(2, kGeo110) = kFlagError;
  }
  // G24-G29: the first fin type.
  const int firstFin = intOf(gm(1, kGeo111));
  const bool firstBlank = blank(identities_(1));
  if (firstFin < 1 && firstBlank) {
    raise(539, geometryUnits_);
    gmFlag(1, kGeo111) = kFlagError;
  }
  if (firstFin == 8) {
    for (int item = 2; item <= 6; ++item) {
      gm(item, kGeo111) = 0.0f;
      gmFlag(item, kGeo111) = kFlagBuiltIn;
    }
  }
  if (firstFin != 8 && firstBlank && missing(gm(2, kGeo111))) {
    raise(541, geometryUnits_);
    gmFlag(2, kGeo111) = kFlagError;
  }
  if (firstFin == 7 && missing(gm(3, kGeo111))) gmFlag(3, kGeo111) = kFlagChecked;
  if (firstFin != 7 && firstFin != 8 && firstBlank && missing(gm(3, kGeo111))) {
    raise(542, geometryUnits_);
    gmFlag(3, kGeo111) = kFlagError;
  }
  if (firstFin != 8 && firstBlank && missing(gm(4, kGeo111))) {
    raise(543, geometryUnits_);
    gmFlag(4, kGeo111) = kFlagError;
  }
  // G30: a missing plenum depth, ground clearance or fan diameter is marked as
  // supplied by the checks.
  const std::pair<int, int> sizedByCalculation[] = {{1, kGeo161}, {2, kGeo161}, {3, kGeo162}};
  for (const auto& [item, row] : sizedByCalculation) {
    if (missing(gm(item, row))) gmFlag(item, row) = kFlagChecked;
  }
  // G31: fan efficiencies (per cent).
  if (intOf(gm(1, kGeo162)) < 1) gm(1, kGeo162) = 95.0f;
  if (intOf(gm(2, kGeo162)) < 1) gm(2, kGeo162) = 65.0f;
  // G32: limits of the design search.
  if (option_ == kDesignOption) {
    const auto limit = [this](int item, bool use, float value) {
      if (!use) return;
      gm(item, kGeo170) = value;
      gmFlag(item, kGeo170) = kFlagChecked;
    };
    limit(1, !(gm(1, kGeo170) > kGiven), 16.0f);
    limit(2, !(gm(2, kGeo170) > kGiven), 4.0f);
    limit(3, intOf(gm(3, kGeo170)) < 1, gm(2, kGeo105));
    limit(4, intOf(gm(4, kGeo170)) < 1, 1.0f);
  }
  // G33, G34: the diameters of the four tube types against each other and the pitch.
  for (int i = 1; i <= 4; ++i) {
    const float id = insideDiameter(i);
    const float od = outsideDiameter(i);
    if (gm(1, kGeo110) > kGiven && od > kGiven && !(od > id)) {
      raise(508, geometryUnits_, {{id, kLength}, {od, kLength}}, {i, i});
      gmFlag(1, kGeo110) = kFlagError;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    const float od = outsideDiameter(i);
    if (gm(4, kGeo109) < od) {
      raise(509, geometryUnits_, {{gm(4, kGeo109), kLength}, {od, kLength}}, {i});
      gmFlag(4, kGeo109) = kFlagError;
    }
  }
  // The four fin types.
  for (int k = 1; k <= 4; ++k)
    finType(k, method);
  // G35: tubeside flow distribution only with SIMU and SIM0.
  if (option_ != 9 && option_ != 0 && flowDistribution == 1) {
    raise(511, geometryUnits_);
    op(3, kOpt020) = 2.0f;
    opFlag(3, kOpt020) = kFlagChecked;
  }
  // G36
  if (intOf(gm(2, kGeo105)) < intOf(gm(1, kGeo106))) {
    raise(512, geometryUnits_, {}, {intOf(gm(1, kGeo106)), intOf(gm(2, kGeo105))});
    gmFlag(1, kGeo106) = kFlagError;
  }
  return true;
}

// Fin type k: field 1 fin code, 2 crown frequency, 3 tip diameter, 4 mean
// thickness, 5 root diameter. Types 2-4 are checked only when they have a code.
void Checks::finType(int k, int method) {
  const FinType& f = kFinTypes[k - 1];
  const int row = f.row;
  const int code = intOf(gm(1, row));
  const float od = outsideDiameter(k);
  const bool noIdentity = blank(identities_(k));

  // Step 1: the NORV3 method is for high smooth fins only.
  if (method == 2 && code > 6 && code != 8) {
    raise(f.method, geometryUnits_);
    gm(6, kGeo110) = 1.0f;
    gmFlag(6, kGeo110) = kFlagChecked;
  }
  // Step 2: plain tubes take the ESDU method.
  const bool plain = code == 8;
  if (plain) {
    gm(6, kGeo110) = 3.0f;
    gmFlag(6, kGeo110) = kFlagChecked;
    raise(616, geometryUnits_);
  }
  if (!plain && (k == 1 || code > 0)) {
    // Step 3
    if (k > 1) {
      const std::pair<int, float> finDefaults[] = {{2, 440.0f}, {3, 0.0572f}};
      for (const auto& [item, value] : finDefaults) {
        if (!missing(gm(item, row))) continue;
        gm(item, row) = value;
        gmFlag(item, row) = kFlagBuiltIn;
      }
    }
    const float tip = gm(3, row);
    const float root = gm(5, row) < kGiven ? gm(3, kGeo110) : gm(5, row);
    // Steps 4-6
    if ((code < 7 || code > 10) && noIdentity) {
      if (!(tip > od)) {
        raise(f.tipOutside, geometryUnits_, {{tip, kLength}, {od, kLength}});
        gmFlag(3, row) = kFlagError;
      }
      if (!(tip > root)) {
        raise(f.tipRoot, geometryUnits_, {{tip, kLength}, {root, kLength}});
        gmFlag(3, row) = kFlagError;
      }
      if (tip > gm(4, kGeo109) && intOf(gm(5, kGeo110)) == 0) {
        raise(f.tipPitch, geometryUnits_, {{tip, kLength}, {gm(4, kGeo109), kLength}});
        gmFlag(3, row) = kFlagError;
      }
    }
    // Step 7
    if (k > 1 && missing(gm(4, row))) {
      gm(4, row) = 0.000406f;
      gmFlag(4, row) = kFlagBuiltIn;
    }
    // Step 8: a fin at least as thick as its pitch becomes a third of the pitch.
    const float frequency = gm(2, row);
    if (frequency != 0.0f && 1.0f / frequency <= gm(4, row)) {
      const float thinner = 0.333f / frequency;
      raise(f.thickness, geometryUnits_,
            {{gm(4, row), kLength}, {1.0f / frequency, kLength}, {thinner, kLength}});
      gm(4, row) = thinner;
      gmFlag(4, row) = kFlagChecked;
    }
    // Step 9: a root below the outside diameter is raised to it, or for the
    // higher codes by half the fin thickness over the mean of tube and tip.
    if ((code < 7 || code == 9) && root < od) {
      const float raised = code < 4 ? od : od + (od + tip) * gm(4, row) * 0.5f / od;
      raise(f.root, geometryUnits_, {{root, kLength}, {od, kLength}, {raised, kLength}});
      gm(5, row) = raised;
      gmFlag(5, row) = kFlagChecked;
    }
  }
  // The last row of the previous tube type.
  if (k > 1) {
    const int lastRow = intOf(gm(k - 1, kGeo113));
    const int rows = intOf(gm(2, kGeo105));
    if (lastRow > rows) {
      raise(f.lastRow, geometryUnits_, {}, {lastRow, rows});
      gmFlag(k - 1, kGeo113) = kFlagError;
    }
  }
}

float Checks::componentFlowSum(int firstRow) {
  float sum = 0.0f;
  for (int row = firstRow; row < firstRow + kComponentFlowRows; ++row) {
    for (int item = 1; item <= 6; ++item) {
      if (pr(item, row) > kMissing) sum += pr(item, row);
    }
  }
  return sum;
}

bool Checks::process() {
  tubesideStream();
  // K8
  if (intOf(pr(1, kXside202)) < 1) {
    raise(544, xsideUnits_);
    prFlag(1, kXside202) = kFlagError;
  }
  // K9: the X-side option as given (0 is dry air) is the one the stream checks test.
  const int xsideOption = intOf(pr(1, kXside250));
  if (xsideOption == 0) {
    pr(1, kXside250) = 3.0f;
    prFlag(1, kXside250) = kFlagBuiltIn;
  }
  // K10: the Prandtl-number exponents are no longer used.
  for (int row : {kXside262, kXside261, kXside256, kXside257}) {
    if (pr(5, row) > kGiven) {
      raise(566, xsideUnits_);
      break;
    }
  }
  // K11: heat transfer coefficient scaling factors of fin types 1-4.
  const struct {
    int row;
    int message;
  } scaling[] = {{kXside256, 610}, {kXside257, 611}, {kXside261, 612}, {kXside262, 613}};
  for (const auto& s : scaling) {
    if (pr(6, s.row) > kGiven) raise(s.message, xsideUnits_, {{pr(6, s.row)}});
  }
  distribution(xsideOption);
  if (xsideOption == 2) {
    xsideStream();
  } else {
    airStream();
  }
  if (!airInlet()) return false;
  designLimits();
  return true;
}

void Checks::tubesideStream() {
  // K1
  if (intOf(pr(1, kTube202)) < 1) {
    raise(544, tubeUnits_);
    prFlag(1, kTube202) = kFlagError;
  }
  // K2: the total flow from the component flows.
  const float sum = componentFlowSum(kTube203);
  if (sum > 0.0f && option_ != 3 && !(pr(2, kTube202) > kGiven)) {
    pr(2, kTube202) = sum;
    prFlag(2, kTube202) = kFlagChecked;
  }
  // K3, K4
  if (missing(pr(1, kTube204))) {
    raise(545, tubeUnits_);
    prFlag(1, kTube204) = kFlagError;
  }
  if (missing(pr(2, kTube204))) {
    raise(546, tubeUnits_);
    prFlag(2, kTube204) = kFlagError;
  }
  // K5-K7: the pressure drop defaults to a tenth of the inlet pressure.
  float& inlet = pr(3, kTube204);
  float& drop = pr(4, kTube204);
  if (missing(inlet)) {
    raise(522, tubeUnits_);
    prFlag(3, kTube204) = kFlagError;
    return;
  }
  if (missing(drop)) {
    drop = 0.1f * inlet;
    prFlag(4, kTube204) = kFlagChecked;
    raise(597, tubeUnits_, {{inlet, kPressure}, {drop, kPressureDifference}});
  }
  if (!(inlet > drop)) {
    raise(523, tubeUnits_, {{drop, kPressureDifference}, {inlet, kPressure}});
    prFlag(4, kTube204) = kFlagError;
  }
}

// K12: a distribution over more than one element gets the other kind of line
// when only one is given: one temperature entry at the air inlet temperature,
// or one mass flux entry of 1. The flags stay as they are.
void Checks::distribution(int xsideOption) {
  float& along = ds(1, kDist602);
  float& across = ds(2, kDist602);
  if (along >= 1.0f && missing(across)) {
    across = 1.0f;
  } else if (missing(along) && across >= 1.0f) {
    along = 1.0f;
  }
  if (!(along > 1.0f || across > 1.0f)) return;
  const float lastElement = 10.0f * along + across;
  if (ds(1, kDist603) > kGiven && missing(ds(1, kDist604))) {
    ds(1, kDist604) = lastElement;
    ds(2, kDist604) = xsideOption == 2 ? pr(1, kXside204) : pr(1, kXside251);
  } else if (missing(ds(1, kDist603)) && ds(1, kDist604) > kGiven) {
    ds(1, kDist603) = lastElement;
    ds(2, kDist603) = 1.0f;
  }
}

// K13: an X-side stream described by its own process records.
void Checks::xsideStream() {
  const float sum = componentFlowSum(kXside203);
  if (sum > 0.0f && option_ != 4 && !(pr(2, kXside202) > kGiven)) {
    pr(2, kXside202) = sum;
    prFlag(2, kXside202) = kFlagChecked;
  }
  const float inlet = pr(3, kXside204);
  const float drop = pr(4, kXside204);
  if (inlet > kMissing && !(inlet > drop)) {
    raise(529, xsideUnits_, {{drop, kPressureDifference}, {inlet, kPressure}});
    prFlag(4, kXside204) = kFlagError;
  }
  if (missing(inlet)) {
    raise(528, xsideUnits_);
    prFlag(3, kXside204) = kFlagError;
  }
  const float x = pr(1, kXside204);
  const float tin = pr(1, kTube204);
  const float tout = pr(2, kTube204);
  if ((x < tout && x > kMissing && tin < tout) || (tout < tin && tout < x)) {
    raise(569, tubeUnits_, {{tout, kTemperature}, {tin, kTemperature}, {x, kTemperature}});
  }
}

// K14: air on the X-side. The options that iterate or set the X-side flow
// (natural convection 2, outlet temperature by the X-side flow 4, face
// velocity 6, bundle pressure drop 7, design 10) estimate it without one.
void Checks::airStream() {
  const bool flowIterated =
      option_ == 2 || option_ == 4 || option_ == 6 || option_ == 7 || option_ == 10;
  if (!flowIterated && missing(pr(2, kXside202))) {
    raise(524, xsideUnits_);
    prFlag(2, kXside202) = kFlagError;
  }
  // Without an inlet temperature the air takes its temperatures from the
  // temperature lines of the inlet distribution; without those it has none.
  // (The element counts 602 default to 1, so a test of a count below 1 would
  // never find it; and a temperature line that the completion above made from
  // the missing 251.1 holds no temperature.)
  const bool noDistributionTemperature = missing(ds(1, kDist604)) || missing(ds(2, kDist604));
  if (missing(pr(1, kXside251)) && noDistributionTemperature) {
    raise(547, xsideUnits_);
    prFlag(1, kXside251) = kFlagError;
  }
  const float x = pr(1, kXside251);
  const float tin = pr(1, kTube204);
  const float tout = pr(2, kTube204);
  if (x > kMissing && ((x < tout && tin < tout) || (tout < x && tout < tin))) {
    raise(569, tubeUnits_, {{tout, kTemperature}, {tin, kTemperature}, {x, kTemperature}});
  }
}

// K15: the humidity of the air inlet state against saturation. False when the
// relative humidity cannot be met at the inlet pressure (573).
bool Checks::airInlet() {
  const AirInletState s = airInletState(b_);
  const float t = pr(1, kXside251);
  float& humidity = pr(4, kXside251);
  if (s.airMode == 1) {
    if (humidity > kGiven) raise(574, xsideUnits_);
    return true;
  }
  // Without an inlet temperature (reported by 547, or taken from the inlet
  // distribution) the air has no saturation state to test the humidity against.
  if (s.airMode != 2 || !s.temperatureGiven) return true;
  const int parameter = intOf(pr(3, kXside251));
  const float p = s.pressure;
  if (parameter == 1 && ratioAbove(s.saturation, p, kSaturationPressureRatio)) {
    if (humidity > kLargestHumidityRatio) {
      raise(562, xsideUnits_, {{t, kTemperature}, {p, kPressure}, {humidity}});
      humidity = kLargestHumidityRatio;
      prFlag(4, kXside251) = kFlagChecked;
    }
    return true;
  }
  if (parameter == 2 && !(p > s.saturation)) {
    raise(573, xsideUnits_, {{t, kTemperature}, {p, kPressure}});
    return false;
  }
  // Below the pressure ratio limit the saturation pressure lies below the
  // inlet pressure, so saturation has a humidity ratio; without one (a
  // pressure at or below zero) the humidity cannot be limited to it.
  float saturated = 0.0f;
  if (!saturationHumidityRatio(s.saturation, p, saturated)) return true;
  const float limit = parameter == 1 ? saturated : 100.0f;
  if ((parameter == 1 || parameter == 2) && humidity > limit) {
    raise(563, xsideUnits_, {{t, kTemperature}, {p, kPressure}, {humidity}, {saturated}});
    humidity = limit;
    prFlag(4, kXside251) = kFlagChecked;
  }
  return true;
}

// K16: limits of the design search that were not given.
void Checks::designLimits() {
  if (option_ != kDesignOption) return;
  const auto set = [this](int item, float value) {
    pr(item, kXside270) = value;
    prFlag(item, kXside270) = kFlagChecked;
  };
  const auto notGiven = [this](int item) { return !(pr(item, kXside270) > kGiven); };
  if (notGiven(1)) set(1, 200.0f);
  if (notGiven(2)) {
    const float drop = pr(4, kTube204);
    set(2, drop > kGiven ? drop : 0.02f * pr(3, kTube204));
  }
  if (notGiven(5) && notGiven(3)) set(5, 6000.0f);
  if (notGiven(6) && notGiven(4)) set(6, 1000.0f);
}

}  // namespace

AirInletState airInletState(const InputBlocks& b) {
  AirInletState s;
  switch (intOf(b.DTPR(1, kXside250))) {
  case 3: s.airMode = 1; break;
  case 4: s.airMode = 2; break;
  case 2: s.airMode = 3; break;
  default: s.airMode = 0; break;
  }
  s.pressure = atmosphericPressure(b.DTPR(6, kXside251)) + b.DTPR(2, kXside251);
  s.temperatureGiven = !missing(b.DTPR(1, kXside251));
  if (!s.temperatureGiven) return s;
  s.temperature = b.DTPR(1, kXside251) - 273.15f;
  float t = s.temperature;
  WATPRP(s.saturation, t, 8);
  return s;
}

void INPCHK(InputBlocks& blocks, const FArray<std::string, 4>& identities, int& status) {
  Checks checks(blocks, identities, status);
  if (!checks.geometry()) return;
  checks.process();
}

void installInputChecks() {
  engineSeams().INPCHK = [](InputBlocks& blocks, const FArray<std::string, 4>& identities,
                            int& status) { INPCHK(blocks, identities, status); };
}

}  // namespace keld::engine
