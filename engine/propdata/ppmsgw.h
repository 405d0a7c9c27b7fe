#pragma once
// Messages of the physical property package: the numbered P messages, the
// V.L.E. failure block and the package notices (PPMSGW), the one-line notes
// of the forty-component databank evaluation (PPMSGN), the package's message
// counts, and the package identification (PPKGID) that the notices and the
// page heading of the property printout show.
//
// Both writers print on the two message units of the output control record
// (word 1 the property printout, word 2 the scratch pad; 0 or less = none).
// Before they write on the printout they ask the page control of the property
// printout (PPWLIN, in the property-table library) for the lines; that library
// installs itself with setPageControl(). Without it the lines are written
// with no page control.

#include <span>
#include <string>
#include <string_view>

#include "engine/common/farray.h"

namespace keld::engine {

// Output control record of the property package (IOCTRL): 1 printout unit,
// 2 second message unit, 3 lines per page, 4 lines used on the page, 5 page
// number, 6 run number, 7 units system, 8-19 the driver's further words.
// Routines that print after the driver has returned pass the seven-word copy
// ICTLC instead; every routine here reads words 1 to 7 only.
using IoControl = FArray<int, 19>;

// The package's message counts: 1 errors so far, 2 severity of the last call
// (+1 error, -1 warning or V.L.E. failure, 0 anything else), 3 warnings so far.
using MessageCounts = FArray<int, 3>;

// Message classes of PPMSGW.
inline constexpr int kPpError = 1;
inline constexpr int kPpWarning = 2;
inline constexpr int kPpVleFailures = 3;
inline constexpr int kPpNotice = 4;

// Identification of the package.
struct PackageIdent {
  float version;             // 13.10
  std::string statusLetter;  // 1 character: blank, "T", "N" or "X"
  std::string versionText;   // 6 characters: the version as F5.2 and the status letter
  std::string date;          // 8 characters
  std::string id;            // 6 characters
  std::string banner;        // 60 characters
};
const PackageIdent& packageIdent();

// Returns the version (13.10), the status letter, the identification letters
// ("PPP" and three blanks) and the banner (60 characters).
void PPKGID(float& version, std::string& status, std::string& id, std::string& banner);

// Writes one message of the package and updates the counts (see the class
// constants). For class 3 the arguments are: number = the bubble-point index,
// n = the dew-point index, x = the level pressure (N/m2), count = the number
// of points, iv = a failure flag per point, xv = the point temperatures (K).
// For notice 1 iv holds the configuration values and count says how many.
void PPMSGW(std::span<int> ioctrl, int kind, int number, int n, float x, std::string_view name,
            int count, std::span<const int> iv, std::span<const float> xv, MessageCounts& counts);

// Writes one note of the databank evaluation: kind 1 saturation line, 2 ideal
// gas, 3 liquid, 4 vapour, at temperature t (K); with status code 104, 105 or
// above 200 the debug form with the status words of s1 (ten) and s2 (five).
void PPMSGN(std::span<int> ioctrl, int kind, float t, std::span<const int> s1,
            std::span<const int> s2, int code);

// The page control that the writers ask before they write on the printout:
// n lines about to be written, 0 to ask whether a new page is due, negative
// to force a new page.
using PageControl = void (*)(std::span<int> ioctrl, int n);
void setPageControl(PageControl control);

}  // namespace keld::engine
