/*
 * Settles the nearly pure liquid and vapour ends first, then screens the input, and calls the slip
 * correlation only for what remains. The outputs start at the liquid answer and are overwritten
 * stage by stage, so an early end still leaves usable values. Monitor switches print the input
 * before this and the results after it.
 */
#include "engine/thermal/void_fraction.h"

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/control/messages.h"
#include "engine/correlations/cvoidf.h"

namespace keld::engine {

namespace {

void writeInputTrace(float ANTUT, float DITUI, float GDTGB, float GDTLB, float GXTSR, float VDTGB,
                     float VDTLB, float XGTSL) {
  // Static, so the layout is built on the first call only.
  static const Layout kTrace(
      R"(/, 1X, "S/R PGVOID INPUT TRACE", /, 1X, "ANTUT =", 1PE12.4, "  DITUI =", E12.4,)"
      R"("  GDTGB =", E12.4, "  GDTLB =", E12.4, /, 1X, "GXTSR =", E12.4, "  VDTGB =", E12.4,)"
      R"("  VDTLB =", E12.4, "  XGTSL =", E12.4)");
  writeFormatted(qdvice.MONTRQ, kTrace, {ANTUT, DITUI, GDTGB, GDTLB, GXTSR, VDTGB, VDTLB, XGTSL});
}

void writeResults(float VNTSG, float VURTS, int IERFTL) {
  static const Layout kResults(
      R"(/, 1X, "S/R PGVOID MONITOR OUTPUT", /, 1X, "VNTSG =", 1PE12.4, "  VURTS =", E12.4,)"
      R"("  IERFTL =", I3)");
  writeFormatted(qdvice.MONTRQ, kResults, {VNTSG, VURTS, IERFTL});
}

}  // namespace

void PGVOID(float ANTUT, float DITUI, float GDTGB, float GDTLB, float GXTSR, float VDTGB,
            float VDTLB, float XGTSL, float& VNTSG, float& VURTS, int& IERFTL) {
  if (qmontr.JMNTRQ(6) == 1)
    writeInputTrace(ANTUT, DITUI, GDTGB, GDTLB, GXTSR, VDTGB, VDTLB, XGTSL);

  // 1, 2. Liquid and vapour ends, without a test of the other inputs.
  VNTSG = 0.0f;
  VURTS = 1.0f;
  float theta = ANTUT * 3.14159f / 180.0f;
  // Snaps a nearly level tube to a sine of exactly 0.
  if (std::fabs(theta) <= 1.0e-5f) theta = 0.0f;
  const float s = std::sin(theta);
  if (XGTSL >= 1.0e-5f) {
    // Stands for quality 0.999995, which skips the block below, and for rejected input.
    VNTSG = 1.0f;
    // The negated comparisons below also reject NaN.
    if (XGTSL <= 0.99999f) {
      // 3. Input the correlation cannot take.
      if (s < -1.0001f || s > 1.0001f || !(GXTSR > 0.0f) || !(DITUI > 0.0f) || !(VDTLB > 0.0f) ||
          !(VDTGB > 0.0f) || !(GDTGB > 0.0f) || !(GDTLB > 0.0f)) {
        IERFTL = 1;
        raiseMessage(4511);
      } else if (voidSlipCorrelation(GXTSR, XGTSL, GDTLB, GDTGB, VDTLB, VDTGB, DITUI, s, VURTS,
                                     VNTSG) == kVoidOutOfRange) {
        // 4-7. The correlation; outside its range the values stand.
        IERFTL = 2;
        raiseMessage(4512);
      }
    }
  }

  // IERFTL is written only on failure; otherwise the caller's value is printed and kept.
  if (qmontr.JMNTRQ(17) == 1) writeResults(VNTSG, VURTS, IERFTL);
}

}  // namespace keld::engine
