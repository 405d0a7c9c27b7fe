/*
 * Counts lines against the page length and writes a heading when a page is full or a new one is
 * forced. The counters live in the caller's record, so they carry over from call to call.
 */
#include "engine/propcalc/ppwlin.h"

#include "engine/common/format.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

void PPWLIN(std::span<int> ioctrl, int n) {
  if (ioctrl.size() < 6 || ioctrl[0] <= 0) return;
  int& linesUsed = ioctrl[3];
  int& page = ioctrl[4];
  if (n > 0) linesUsed += n;
  // With a page length of 60 and 55 lines used, 4 more return here at 59, but 5 reach 60 and start
  // a page whose count begins at 6: the heading and those 5.
  if (n >= 0 && linesUsed < ioctrl[2]) return;

  page += 1;
  linesUsed = 1 + (n >= 0 ? n : 0);

  // The page number has two digits with a leading zero below 100, three from 100 on.
  static const Layout withRun(R"L("1 ",A30,": MOD ",A6,2X,A8,5X,"RUN ",I2,"    PAGE  P",I2.2)L");
  static const Layout withRun3(R"L("1 ",A30,": MOD ",A6,2X,A8,5X,"RUN ",I2,"    PAGE  P",I3)L");
  static const Layout noRun(R"L("1 ",A30,": MOD ",A6,2X,A8,15X,"PAGE  P",I2.2)L");
  static const Layout noRun3(R"L("1 ",A30,": MOD ",A6,2X,A8,15X,"PAGE  P",I3)L");
  const PackageIdent& id = packageIdent();
  const bool wide = page >= 100;
  const int run = ioctrl[5];
  if (run != 0) {
    writeFormatted(ioctrl[0], wide ? withRun3 : withRun,
                   {id.banner, id.versionText, id.date, run, page});
  } else {
    writeFormatted(ioctrl[0], wide ? noRun3 : noRun, {id.banner, id.versionText, id.date, page});
  }
}

}  // namespace keld::engine
