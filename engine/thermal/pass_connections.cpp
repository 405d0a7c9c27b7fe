#include "engine/thermal/pass_connections.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/common/array_printers.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/monitor_lines.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr int kLength = 1;  // unit kind of a length in a message
constexpr int kDHeader = 2;
constexpr int kManifold = 5;
constexpr int kUbendTurn = 1;
constexpr int kHeaderTurn = 2;
constexpr float kQuarterPi = 0.7853975f;
constexpr float kHalfPi = 1.570795f;

bool monitorOpen(int unit) { return unit > 0 && platform::isOpen(unit); }

void writeHeading(int unit, std::string_view routine, int level13, int level6) {
  static const Layout kHeading(R"(/, 1X, "SUBROUTINE ", A6, " - MONITOR LEVEL ", 2I3)");
  writeFormatted(unit, kHeading, {routine, level13, level6});
}

void writeLine(int unit, std::string_view text) {
  static const Layout kLine("1X, A");
  writeFormatted(unit, kLine, {text});
}

// asin of a sine that may lie within 1E-5 of 1, taken as 1.57 there.
float arcSine(float s) {
  if (std::fabs(s - 1.0f) <= 1e-5f) return 1.57f;
  return std::asin(std::clamp(s, -1.0f, 1.0f));
}

// Tube-side flow area of the tubes of pass p over its rows: the rows of pass
// p follow those of the passes before it across the bundle (the last pass
// down to p + 1, or pass 1 up to p - 1 for co-current flow).
float ubendTurnArea(int p) {
  const QGBUND& b = qgbund;
  const QGUNIT& u = qgunit;
  const bool perPass = b.JLYBNQ == 2;
  auto rowsOf = [&](int q) { return perPass ? u.NRWPNQ(q) : b.NTURPQ; };
  const int tubesPerRow = perPass ? u.NTRPNQ(p) : b.NTUTRQ;
  // Row counts are taken up to the row limit of the bundle, so that an
  // inconsistent count cannot run the sums away.
  auto rows = [&](int q) { return std::clamp(rowsOf(q), 0, NTURWA); };
  int before = 0;
  if (u.JFOTSQ == 2) {
    for (int q = 1; q < p; ++q)
      before += rows(q);
  } else {
    for (int q = std::min(b.NTSPSQ, NTSPSA); q > p; --q)
      before += rows(q);
  }
  float area = 0.0f;
  for (int r = before + 1; r <= before + rows(p); ++r) {
    const float di = qgtube.DITUIQ(finTypeOfRow(r));
    area += static_cast<float>(tubesPerRow) * kQuarterPi * di * di;
  }
  return area;
}

// One D-section per header depth: the inlet header's and the other header's.
struct DSection {
  float area = 0.0f;
  float radius = 0.0f;
};

void WPASSC(const TubeGroupView& g, int status) {
  const int unit = qdvice.MONTRQ;
  if (!monitorOpen(unit)) return;
  const QGBUND& b = qgbund;
  const QGUNIT& u = qgunit;
  const int level6 = qmontr.JMNTRQ(6);
  writeHeading(unit, "IPASSC", qmontr.JMNTRQ(13), level6);
  const int passes = std::clamp(b.NTSPSQ, 1, NTSPSA);
  if (level6 == 1) {
    writeLine(unit, "INPUT DATA");
    writeTraceBlock("",
                    {{"ANLYTQ", qgtube.ANLYTQ},
                     {"DDHDIQ", u.DDHDIQ},
                     {"DDHDOQ", u.DDHDOQ},
                     {"DDTUPQ", qgtube.DDTUPQ},
                     {"XDTUPQ", qgtube.XDTUPQ},
                     {"YDTUPQ", qgtube.YDTUPQ}},
                    {{"NRPBNQ", b.NRPBNQ},
                     {"NTSPSQ", b.NTSPSQ},
                     {"NTUBNQ", b.NTUBNQ},
                     {"NTUGT", g.NTUGT},
                     {"NTURMQ", b.NTURMQ},
                     {"NTURPQ", b.NTURPQ},
                     {"NTURWQ", b.NTURWQ},
                     {"NTUTRQ", b.NTUTRQ}});
    writeLine(unit, "DITUIQ");
    DARRPC(qgtube.DITUIQ, 4, unit);
    writeLine(unit, "NRWPNQ");
    DARRPB(u.NRWPNQ, passes, unit);
    writeLine(unit, "NTRPNQ");
    DARRPB(u.NTRPNQ, passes, unit);
    writeLine(unit, "CONTROL DATA");
    writeTraceBlock("", {},
                    {{"JBNUBQ", u.JBNUBQ},
                     {"JFOTSQ", u.JFOTSQ},
                     {"JLYBNQ", b.JLYBNQ},
                     {"JLYTUQ", qgtube.JLYTUQ},
                     {"JRPBNQ", b.JRPBNQ},
                     {"JTPBNQ", b.JTPBNQ},
                     {"JTPBTQ", b.JTPBTQ},
                     {"JTPHDQ", u.JTPHDQ},
                     {"JUCONQ", qcntrl.JUCONQ},
                     {"MONTRQ", qdvice.MONTRQ}});
  }
  writeLine(unit, "OUTPUT DATA");
  writeTraceBlock("",
                  {{"DDHDLQ", u.DDHDLQ},
                   {"DDHDWQ", u.DDHDWQ},
                   {"DDHDXQ", u.DDHDXQ},
                   {"DIHDIQ", u.DIHDIQ},
                   {"DIHDOQ", u.DIHDOQ}},
                  {{"IERFTL", status}});
  writeLine(unit, "ACHDPQ");
  DARRPC(u.ACHDPQ, passes, unit);
  writeLine(unit, "DDPSHQ");
  DARRPC(u.DDPSHQ, passes, unit);
  writeLine(unit, "DDPSVQ");
  DARRPC(u.DDPSVQ, passes, unit);
  writeLine(unit, "JTPPCQ");
  DARRPB(u.JTPPCQ, passes, unit);
  writeLine(unit, "NTUPSQ");
  DARRPB(u.NTUPSQ, passes, unit);
  const int groups = std::clamp(g.NTUGT, 1, kTubeGroupsMax);
  writeLine(unit, "NTUPCG");
  DARRPB(u.NTUPCG, groups, unit);
}

void WPHEAD(const IPHEADArgs& a, int status) {
  if (!monitorOpen(a.MONTR)) return;
  writeHeading(a.MONTR, "IPHEAD", a.JMNT13, a.JMNT6);
  if (a.JMNT6 == 1) {
    writeLine(a.MONTR, "INPUT DATA");
    writeTraceBlock("",
                    {{"ACHDD", a.ACHDD},
                     {"ANLYT", a.ANLYT},
                     {"DDHDD", a.DDHDD},
                     {"DDHDL", a.DDHDL},
                     {"DDHDW", a.DDHDW},
                     {"DDTUP", a.DDTUP},
                     {"RRHDD", a.RRHDD},
                     {"XDTUP", a.XDTUP},
                     {"YDTUP", a.YDTUP}},
                    {{"MTSPS", a.MTSPS}, {"NTURM", a.NTURM}, {"NTURW", a.NTURW}});
    writeLine(a.MONTR, "CONTROL DATA");
    writeTraceBlock("", {},
                    {{"JLYTU", a.JLYTU},
                     {"JTPBN", a.JTPBN},
                     {"JTPBT", a.JTPBT},
                     {"JTPHD", a.JTPHD},
                     {"MONTR", a.MONTR}});
  }
  writeLine(a.MONTR, "OUTPUT DATA");
  writeTraceBlock("", {{"ACHDP", a.ACHDP}}, {{"IERFTL", status}});
}

// Section p of the header: the inlet header (p = 0) or the outlet header
// (p = NTSPSQ) along pass `pass`, of depth `depth`, with the D-section of
// that depth. Cuts across the width for a D-header: from the edge of row 1
// for the pass at the rows of the first pass across the bundle.
void endSection(int pass, float depth, const DSection& d, bool fromFirstEdge, float& area,
                float& diameter, int& status) {
  const QGUNIT& u = qgunit;
  const float extent = u.DDPSVQ(pass);
  if (u.JTPHDQ == kDHeader) {
    const float cuts[2] = {fromFirstEdge ? 0.0f : u.DDHDWQ - extent,
                           fromFirstEdge ? extent : u.DDHDWQ};
    IPDHED(d.area, u.DDHDLQ, u.DDHDWQ, u.DDPSHQ(pass), cuts, d.radius, depth, area, diameter, 1,
           qmontr.JMNTRQ(13), qmontr.JMNTRQ(6), qdvice.MONTRQ, status);
    return;
  }
  if (u.JTPHDQ == kManifold) {
    area = kQuarterPi * depth * depth;
    diameter = depth;
    return;
  }
  area = depth * extent;
  const float perimeter = 2.0f * (depth + extent);
  diameter = perimeter > 1e-20f ? 4.0f * area / perimeter : 0.0f;
}

// The user's U-bend connections of a bundle described pass by pass with
// U-bends in every pass, where every tube is a group of its own: the list
// holds one chain per tube of pass 1, each of one tube per pass in pass
// order, the tubes numbered as the group list orders them (pass, row,
// position). Each group after the first of its chain is fed by the one
// before it; a chain starts at a group fed from the inlet header. A number
// outside the groups, a chain member in the wrong pass, or a group of a
// later pass that no chain reaches, raises 3038: the connections would not
// carry every tube.
void userConnections(IPUTUBArgs& a, const TubeGroupView& groups, int total, int passes,
                     int& status) {
  const int chains = std::max(groups.passEntry(1, 1), 0);
  const long entries = static_cast<long>(chains) * passes;
  if (entries > static_cast<long>(a.userList.size()) || entries > total) {
    raiseStatusMessage(3038, status);
    return;
  }
  FArray<int, kTubeGroupsMax> feed;  // 0 = fed from a header, -1 = not reached
  FArray<unsigned char, kTubeGroupsMax> used;
  for (int g = 1; g <= total; ++g)
    feed(g) = groups.listEntry(1, g) == 1 ? 0 : -1;
  for (int c = 0; c < chains; ++c) {
    int before = 0;
    for (int k = 1; k <= passes; ++k) {
      const int g = a.userList[static_cast<std::size_t>(c * passes + k - 1)];
      if (g < 1 || g > total || groups.listEntry(1, g) != k || used(g) != 0) {
        raiseStatusMessage(3038, status);
        return;
      }
      used(g) = 1;
      if (k > 1) feed(g) = before;
      before = g;
    }
  }
  for (int g = 1; g <= total; ++g) {
    if (feed(g) < 0) {
      raiseStatusMessage(3038, status);
      return;
    }
  }
  for (int g = 1; g <= total; ++g)
    a.NTUPC[static_cast<std::size_t>(g - 1)] = feed(g);
}

}  // namespace

void IPDHDA(float WDH, float DDH, float& ADH, float& RDH, int JMNT13, int JMNT6, int MONTR,
            int& status) {
  const float h = 0.5f * WDH;
  const float d = DDH;
  if (d <= 1e-5f) {
    // No depth, no section: nothing to divide by.
    ADH = 0.0f;
    RDH = h;
  } else {
    float r = d;
    if (h > d + 1e-5f) {
      r = (d * d + h * h) / (2.0f * d);
      if (r < h) {
        r = h;
        raiseStatusMessage(3026, status, {{r, kLength}});
      }
    } else if (h < d - 1e-5f) {
      raiseStatusMessage(3025, status, {{d, kLength}});
    }
    RDH = r;
    const float theta = r - d > 1e-5f ? std::asin((r - d) / r) : 0.0f;
    ADH = (kHalfPi - theta) * r * r - std::sqrt(std::max((2.0f * r - d) * d, 0.0f)) * (r - d);
  }
  if (JMNT13 == 1 && monitorOpen(MONTR)) {
    writeHeading(MONTR, "IPDHDA", JMNT13, JMNT6);
    if (JMNT6 == 1) writeTraceBlock("INPUT DATA", {{"WDH", WDH}, {"DDH", DDH}});
    writeTraceBlock("OUTPUT DATA", {{"ADH", ADH}, {"RDH", RDH}}, {{"IERFTL", status}});
  }
}

void IPDHED(float ADH, float ALDH, float WDH, float DHORIZ, const float (&DVERTL)[2], float RDH,
            float DDH, float& APH, float& EDH, int ISECT, int JMNT13, int JMNT6, int MONTR,
            int& status) {
  if (JMNT6 == 1 && monitorOpen(MONTR)) {
    writeTraceBlock("S/R IPDHED - INPUT TRACE",
                    {{"ADH", ADH},
                     {"ALDH", ALDH},
                     {"WDH", WDH},
                     {"DHORIZ", DHORIZ},
                     {"DVERTL(1)", DVERTL[0]},
                     {"DVERTL(2)", DVERTL[1]},
                     {"RDH", RDH},
                     {"DDH", DDH}},
                    {{"ISECT", ISECT}});
  }
  const float h = 0.5f * WDH;
  const float r = RDH;
  const float d = DDH;
  APH = 0.0f;
  EDH = 0.0f;
  if (r > 1e-10f && d > 1e-10f && WDH > 1e-10f) {
    const float base = r - d;  // height of the tube sheet above the arc's centre
    const float phi0 = arcSine(base / r);
    float cut[2];
    float depth[2];
    float outer[2];
    float slope[2];  // angle of the cut's point on the arc from the vertical, signed
    for (int i = 0; i < 2; ++i) {
      cut[i] = std::clamp(DVERTL[i], 0.0f, WDH);
      const float signedU = cut[i] - h;
      float u = std::fabs(signedU);
      if (u < 1e-6f) {
        outer[i] = 0.5f * ADH;
        depth[i] = d;
        slope[i] = 0.0f;
        continue;
      }
      if (std::fabs(u - r) < 1e-6f) u = r;
      const float z = u >= r ? d - r : (d - r) + std::sqrt(r * r - u * u);
      const float y = base + z;
      const float phi = arcSine(y / r);
      outer[i] = (phi - phi0) * r * r / 2.0f +
                 (y * std::sqrt(std::max(r * r + 1e-5f - y * y, 0.0f)) -
                  base * std::sqrt(std::max(r * r + 1e-5f - base * base, 0.0f))) /
                     2.0f -
                 z * u;
      depth[i] = std::max(z, 0.0f);
      // atan2 keeps the angle finite where the arc meets the tube sheet at
      // right angles (a semicircular section, y = 0).
      slope[i] = std::atan2(signedU, std::max(y, 0.0f));
    }
    const float x1 = std::min(cut[0], cut[1]);
    const float x2 = std::max(cut[0], cut[1]);
    const int left = cut[0] <= cut[1] ? 0 : 1;
    const int right = 1 - left;
    if (x2 <= h) {
      APH = outer[right] - outer[left];
    } else if (x1 >= h) {
      APH = outer[left] - outer[right];
    } else {
      APH = (ADH - outer[right]) - outer[left];
    }
    APH = std::max(APH, 0.0f);
    const float arc = r * std::fabs(slope[right] - slope[left]);
    const float perimeter = depth[0] + depth[1] + (x2 - x1) + arc;
    EDH = perimeter > 1e-20f ? 4.0f * APH / perimeter : 0.0f;
  }
  if (JMNT13 == 1 && monitorOpen(MONTR)) {
    writeTraceBlock("S/R IPDHED - MONITOR OUTPUT", {{"APH", APH}, {"EDH", EDH}},
                    {{"IERFTL", status}});
  }
}

void IPHEAD(IPHEADArgs& a, const TubeGroupView& groups, int& status) {
  a.ACHDP = 0.0f;
  const bool inLine = a.JLYTU == 1 || a.JLYTU == 5;
  const float cx = inLine ? a.XDTUP : std::cos(0.01745f * a.ANLYT) * a.DDTUP;
  const float cy = inLine ? a.YDTUP : std::sin(0.01745f * a.ANLYT) * a.DDTUP;
  const bool dHeader = a.JTPHD == kDHeader;
  const float r = a.RRHDD;
  const float d = a.DDHDD;
  // Depth of the header at s from its centre line across the width.
  auto localDepth = [&](float s) {
    const float q = std::sqrt(std::max(r * r - s * s, 0.0f));
    return std::max(r > d ? q - (r - d) : q, 0.0f);
  };
  // Offset neighbours on the side of i - 1 in even or odd rows by bundle type.
  const bool evenRowsLeft =
      a.JTPBN == 3 || (a.JTPBN == 5 && a.JTPBT == 1) || (a.JTPBN == 4 && a.JTPBT == 2);
  const bool oddRowsLeft =
      a.JTPBN == 2 || (a.JTPBN == 5 && a.JTPBT == 2) || (a.JTPBN == 4 && a.JTPBT == 1);
  const int p = a.MTSPS;
  const int positions = std::min(a.NTURM, groups.mapPositions);
  const int rows = std::min(a.NTURW, groups.mapRows);
  auto isNext = [&](int i, int j) {
    return i >= 1 && i <= positions && j >= 1 && j <= rows && groups.pass(i, j) == p + 1;
  };
  for (int j = 1; j <= rows; ++j) {
    // Faces within the row: the strip of the row across the width.
    float inRowFace = cx * d;
    if (dHeader) {
      const float cuts[2] = {static_cast<float>(a.NTURW - j) * cx,
                             static_cast<float>(a.NTURW - j + 1) * cx};
      float edh = 0.0f;
      IPDHED(a.ACHDD, a.DDHDL, a.DDHDW, a.YDTUP, cuts, r, d, inRowFace, edh, 1, a.JMNT13, a.JMNT6,
             a.MONTR, status);
    }
    const float nextFace =
        dHeader ? cy * localDepth(static_cast<float>(j) * a.XDTUP - a.DDHDW / 2.0f) : cy * d;
    const float previousFace =
        dHeader ? cy * localDepth(static_cast<float>(j - 1) * a.XDTUP - a.DDHDW / 2.0f) : cy * d;
    const bool even = j % 2 == 0;
    const int offset = (even && evenRowsLeft) || (!even && oddRowsLeft) ? -1 : 1;
    for (int i = 1; i <= positions; ++i) {
      if (groups.pass(i, j) != p) continue;
      if (isNext(i - 1, j)) a.ACHDP += inRowFace;
      if (isNext(i + 1, j)) a.ACHDP += inRowFace;
      if (isNext(i, j + 1)) a.ACHDP += nextFace;
      if (isNext(i, j - 1)) a.ACHDP += previousFace;
      if (inLine) continue;
      if (isNext(i + offset, j + 1)) a.ACHDP += nextFace;
      if (isNext(i + offset, j - 1)) a.ACHDP += previousFace;
    }
  }
  if (a.JMNT13 == 1) WPHEAD(a, status);
}

void IPUTUB(IPUTUBArgs& a, const TubeGroupView& groups, int& status) {
  const int total = std::min({a.NTUGT, static_cast<int>(a.NTUPC.size()), kTubeGroupsMax});
  const int passes = std::min(a.NTSPS, NTSPSA);
  // Position map of the groups, 0 for a group without a place.
  FArray<int, kTubeGroupsMax> map;
  FArray<int, NTSPSA> span;  // rows x groups per row of each pass
  int before = 0;
  for (int p = 1; p <= passes; ++p) {
    const int rows = std::max(a.JLYBN == 2 ? a.NRWPN[p - 1] : a.NTURP, 1);
    const int count = std::max(groups.passEntry(1, p), 0);
    const int perRow = count / rows;
    span(p) = rows * perRow;
    const bool reversed = p % 2 == 0 && (a.JTPBN == 1 || rows % 2 == 1);
    for (int r = 1; r <= rows; ++r) {
      for (int q = 1; q <= perRow; ++q) {
        const int g = before + (r - 1) * perRow + q;
        const int value = before + (reversed ? rows - r : r - 1) * perRow + q;
        if (g >= 1 && g <= total && value <= total) map(g) = value;
      }
    }
    before += count;
  }
  for (int g = total; g >= 1; --g) {
    const int p = groups.listEntry(1, g);
    if (p < 1 || p > passes) {
      a.NTUPC[g - 1] = 0;
      continue;
    }
    const int previous = g - span(p);
    if (previous <= 0 || span(p) == 0) {
      a.NTUPC[g - 1] = 0;
    } else if (p >= 2 && a.JTPPC[p - 2] == kUbendTurn) {
      if (map(g) == 0 || map(previous) == 0) {
        raiseStatusMessage(3038, status);
        break;
      }
      a.NTUPC[map(g) - 1] = map(previous);
    } else {
      a.NTUPC[g - 1] = 0;
    }
  }
  if (status != 1 && a.JUCON == 1 && a.JLYBN == 2 && a.JBNUB == 3) {
    userConnections(a, groups, total, passes, status);
  }
  if (a.JMNT13 == 1 && monitorOpen(a.MONTR)) {
    writeHeading(a.MONTR, "IPUTUB", a.JMNT13, a.JMNT6);
    if (a.JMNT6 == 1) {
      writeLine(a.MONTR, "JTPPC");
      DARRPB(a.JTPPC, 1, 1, 1, 1, std::max(passes - 1, 1), std::max(passes - 1, 1), a.MONTR);
      writeLine(a.MONTR, "NTUST");
      DARRPA(groups.passGroups, 1, 2, 2, 1, NTSPSA, std::max(passes, 1), a.MONTR);
    }
    writeLine(a.MONTR, "NTUPC");
    DARRPB(std::span<const int>(a.NTUPC.data(), a.NTUPC.size()), 1, 1, 1, 1,
           static_cast<int>(a.NTUPC.size()), std::max(total, 1), a.MONTR);
    writeTraceBlock("OUTPUT DATA", {}, {{"IERFTL", status}});
  }
}

void IPASSC(const TubeGroupView& groups, int& status) {
  QGBUND& b = qgbund;
  QGTUBE& t = qgtube;
  QGUNIT& u = qgunit;
  const int passes = b.NTSPSQ;
  u.DDHDLQ = static_cast<float>(b.NTURMQ) * t.YDTUPQ;
  u.DDHDWQ = static_cast<float>(b.NTURWQ) * t.XDTUPQ;

  auto finish = [&] {
    if (qmontr.JMNTRQ(13) == 1) WPASSC(groups, status);
  };
  if (passes > NTSPSA) {
    raiseStatusMessage(3017, status, {}, {NTSPSA + 1});
    finish();
    return;
  }
  if (b.NTURMQ > groups.mapPositions || b.NTURWQ > groups.mapRows) {
    raiseStatusMessage(3002, status, {},
                       {b.NTURMQ * b.NTURWQ, groups.mapPositions * groups.mapRows});
    finish();
    return;
  }

  // Tubes and extent of every pass.
  int tubes = 0;
  for (int p = 1; p <= passes; ++p) {
    int count = 0;
    int widest = 0;
    for (int j = 1; j <= b.NTURWQ; ++j) {
      int inRow = 0;
      for (int i = 1; i <= b.NTURMQ; ++i) {
        if (groups.pass(i, j) == p) ++inRow;
      }
      count += inRow;
      widest = std::max(widest, inRow);
    }
    if (count == 0) {
      raiseStatusMessage(3017, status, {}, {p});
      finish();
      return;
    }
    u.NTUPSQ(p) = count;
    u.DDPSHQ(p) = static_cast<float>(widest) * t.YDTUPQ;
    // count > 0 implies NTURMQ >= 1.
    const int acrossRows = (count + b.NTURMQ / 2) / b.NTURMQ;
    u.DDPSVQ(p) = static_cast<float>(acrossRows) * t.XDTUPQ;
    if (u.DDPSVQ(p) <= 1e-5f) u.DDPSVQ(p) = t.XDTUPQ;
    tubes += count;
  }

  if (u.JBNUBQ > 1) {
    for (int p = 2; p <= passes; ++p) {
      const bool joined = u.JBNUBQ == 3 || (u.JBNUBQ == 2 && p % 2 == 0);
      if (joined && u.NTUPSQ(p - 1) != u.NTUPSQ(p)) {
        raiseStatusMessage(3051, status);
        u.JBNUBQ = 1;
        break;
      }
    }
  }

  if (tubes != b.NTUBNQ) {
    raiseStatusMessage(3018, status);
    finish();
    return;
  }

  // The D-sections of the two header depths: the inlet header's (found for
  // the inlet section) and the other header's (found for the first turn).
  // Each section takes the D-section of its own header's depth.
  DSection inletSection;
  DSection otherSection;
  const bool dHeader = u.JTPHDQ == kDHeader;
  const int level13 = qmontr.JMNTRQ(13);
  const int level6 = qmontr.JMNTRQ(6);
  const bool coCurrent = u.JFOTSQ == 2;
  bool anyUbend = false;
  for (int p = 0; p <= passes; ++p) {
    float depth = u.DDHDIQ;
    if (p >= 1) {
      depth = p % 2 == 0 ? u.DDHDIQ : u.DDHDOQ;
      u.DDHDXQ = depth;
    }
    if (p == 0) {
      if (dHeader) {
        IPDHDA(u.DDHDWQ, u.DDHDIQ, inletSection.area, inletSection.radius, level13, level6,
               qdvice.MONTRQ, status);
      }
      endSection(1, u.DDHDIQ, inletSection, !coCurrent, u.ACHDPQ(0), u.DIHDIQ, status);
      continue;
    }
    if (p == 1 && dHeader) {
      IPDHDA(u.DDHDWQ, depth, otherSection.area, otherSection.radius, level13, level6,
             qdvice.MONTRQ, status);
    }
    const DSection& section = p % 2 == 0 ? inletSection : otherSection;
    if (p < passes) {
      const bool ubend = u.JBNUBQ == 3 || (u.JBNUBQ == 2 && p % 2 == 1);
      u.JTPPCQ(p) = ubend ? kUbendTurn : kHeaderTurn;
      if (ubend) {
        anyUbend = true;
        u.ACHDPQ(p) = ubendTurnArea(p);
        continue;
      }
      IPHEADArgs h;
      h.ACHDD = section.area;
      h.ANLYT = t.ANLYTQ;
      h.DDHDD = depth;
      h.DDHDL = u.DDHDLQ;
      h.DDHDW = u.DDHDWQ;
      h.DDTUP = t.DDTUPQ;
      h.MTSPS = p;
      h.NTURM = b.NTURMQ;
      h.NTURW = b.NTURWQ;
      h.RRHDD = section.radius;
      h.XDTUP = t.XDTUPQ;
      h.YDTUP = t.YDTUPQ;
      h.JLYTU = t.JLYTUQ;
      h.JMNT13 = level13;
      h.JMNT6 = level6;
      h.JTPBN = b.JTPBNQ;
      h.JTPBT = b.JTPBTQ;
      h.JTPHD = u.JTPHDQ;
      h.MONTR = qdvice.MONTRQ;
      IPHEAD(h, groups, status);
      u.ACHDPQ(p) = h.ACHDP;
      continue;
    }
    // The outlet header along the last pass.
    endSection(passes, depth, section, coCurrent, u.ACHDPQ(passes), u.DIHDOQ, status);
  }

  const int groupCount = std::clamp(groups.NTUGT, 0, kTubeGroupsMax);
  std::fill(u.NTUPCG.begin(), u.NTUPCG.begin() + groupCount, 0);
  if (anyUbend) {
    IPUTUBArgs a;
    a.JTPPC = std::span<const int>(u.JTPPCQ.data(), u.JTPPCQ.size());
    a.NRPBN = b.NRPBNQ;
    a.NRWPN = std::span<const int>(u.NRWPNQ.data(), u.NRWPNQ.size());
    a.NTRPN = std::span<const int>(u.NTRPNQ.data(), u.NTRPNQ.size());
    a.NTSPS = passes;
    a.NCOLS = b.NRPBNQ > 0 ? u.NTUPSQ(1) / b.NRPBNQ : 0;
    a.NTUGT = groupCount;
    a.NTURM = b.NTURMQ;
    a.NTURP = b.NTURPQ;
    a.NTURW = b.NTURWQ;
    a.NTUTR = b.NTUTRQ;
    a.NTUPC = std::span<int>(u.NTUPCG.data(), u.NTUPCG.size());
    a.JBNUB = u.JBNUBQ;
    a.JLYBN = b.JLYBNQ;
    a.JMNT13 = level13;
    a.JMNT6 = level6;
    a.JRPBN = b.JRPBNQ;
    a.JTPBN = b.JTPBNQ;
    a.JUCON = qcntrl.JUCONQ;
    a.MONTR = qdvice.MONTRQ;
    a.userList = std::span<const int>(u.NTUPCQ.data(), u.NTUPCQ.size());
    IPUTUB(a, groups, status);
  }
  finish();
}

}  // namespace keld::engine

namespace keld::engine {

TubeGroupView tubeGroupView() {
  const TubeGroups& g = tubeGroups;
  TubeGroupView v;
  v.passMap = std::span<const int>(g.NTUPG.data(), g.NTUPG.size());
  v.mapPositions = g.NTURM;
  v.mapRows = g.NTURW;
  v.groupList = std::span<const int>(g.NTUSS.data(), g.NTUSS.size());
  v.passGroups = std::span<const int>(g.NTUST.data(), g.NTUST.size());
  v.NTUGT = g.NTUGT;
  return v;
}

void IPASSC(int& status) { IPASSC(tubeGroupView(), status); }

}  // namespace keld::engine
