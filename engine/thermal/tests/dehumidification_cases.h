#pragma once
// Elements of the dehumidification tests and benchmark.

#include "engine/common/correlation_blocks.h"
#include "engine/thermal/dehumidification.h"

namespace keld::engine::xside_test {

// A plain-tube element (25.4 mm tubes, 0.9 m step) in air at 30 C with a
// humidity ratio of 0.016 (about 60 per cent), chilled water at 10 C inside.
inline DehumidificationInput plainElement() {
  DehumidificationInput in;
  in.ACBNS = 0.9f * (0.060f - 0.0254f);
  in.ARRTFB = 1.0f;
  in.ARTUS = 3.14159f * 0.0254f * 0.9f;
  in.ARFN1 = 0.0f;
  in.AROV1 = 3.14159f * 0.0254f;
  in.CNFNM = 200.0f;
  in.DIFNT = 0.0254f;
  in.DITUE = 0.0254f;
  in.ZDFNT = 0.0f;
  in.GXARS = 5.0f;
  in.HUSTSB = 2000.0f;
  in.PSARL = 101325.0f;
  in.YDTUP = 0.060f;
  in.TTTSL = 283.15f;
  in.ZDTUS = 0.9f;
  in.NTURM = 30;
  in.NTURW = 4;
  in.GHARL = 0.016f;
  in.TTARL = 303.15f;
  in.JITMX = 1;
  in.JTPFN = 8;
  in.ILAYT = 2;
  in.KTURW = 1;
  return in;
}

// The high-fin element of the correlation package's test bank (1 in. tubes,
// 2.25 in. fins at 10 per inch, 1 m element), in the same air and water;
// the bank's /CXGEOM/ must be set (correlation_test::setAnnularFinBank).
inline DehumidificationInput finnedElement() {
  DehumidificationInput in = plainElement();
  in.JTPFN = 1;
  in.DIFNT = 0.05715f;
  in.ZDFNT = 0.0004f;
  in.ARFN1 = cxgeom.finArea;
  in.AROV1 = cxgeom.finArea + cxgeom.bareArea;
  in.ARRTFB = in.AROV1 / (3.14159f * 0.0254f);
  in.ACBNS = 0.0331f;
  in.ZDTUS = 1.0f;
  in.YDTUP = 0.0635f;
  in.GXARS = 0.2242185f / 0.0635f;
  in.ARTUS = 3.14159f * 0.0254f;
  return in;
}

}  // namespace keld::engine::xside_test
