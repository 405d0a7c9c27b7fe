#pragma once
// Rows of the input data blocks that the defaults and the input checks read and
// write, by record number (the row of record r of a block is the row that the
// deck reader fills from an r line). Tubeside and X-side records of the process
// block DTPR share their numbers: kTube... rows 1-17, kXside... rows 18-41.

namespace keld::engine {

// DTOP, options.
inline constexpr int kOpt010 = 1;
inline constexpr int kOpt011 = 2;
inline constexpr int kOpt012 = 3;
inline constexpr int kOpt013 = 4;
inline constexpr int kOpt014 = 5;
inline constexpr int kOpt015 = 6;
inline constexpr int kOpt020 = 7;
inline constexpr int kOpt021 = 8;

// DTGM, geometry.
inline constexpr int kGeo102 = 1;
inline constexpr int kGeo103 = 2;
inline constexpr int kGeo104 = 3;
inline constexpr int kGeo105 = 4;
inline constexpr int kGeo106 = 5;
inline constexpr int kGeo108 = 7;
inline constexpr int kGeo109 = 34;
inline constexpr int kGeo110 = 35;
inline constexpr int kGeo111 = 36;
inline constexpr int kGeo113 = 38;
inline constexpr int kGeo114 = 39;
inline constexpr int kGeo116 = 41;
inline constexpr int kGeo118 = 43;
inline constexpr int kGeo120 = 45;
inline constexpr int kGeo141 = 50;
inline constexpr int kGeo161 = 57;
inline constexpr int kGeo162 = 58;
inline constexpr int kGeo170 = 63;

// DTPR, tubeside process.
inline constexpr int kTube202 = 1;
inline constexpr int kTube203 = 2;  // 203, 203A, 203B, 203C: rows 2-5
inline constexpr int kTube204 = 6;
inline constexpr int kTube240 = 14;

// DTPR, X-side process.
inline constexpr int kXside202 = 18;
inline constexpr int kXside203 = 19;  // 203, 203A, 203B, 203C: rows 19-22
inline constexpr int kXside204 = 23;
inline constexpr int kXside250 = 27;
inline constexpr int kXside251 = 28;
inline constexpr int kXside256 = 33;
inline constexpr int kXside257 = 34;
inline constexpr int kXside261 = 38;
inline constexpr int kXside262 = 39;
inline constexpr int kXside270 = 41;

// Lines of component mass flows per side (203, 203A, 203B, 203C).
inline constexpr int kComponentFlowRows = 4;

// DTDS, distribution.
inline constexpr int kDist602 = 1;
inline constexpr int kDist603 = 2;   // 603, 603A-603W: rows 2-25
inline constexpr int kDist604 = 26;  // 604, 604A-604W: rows 26-49

}  // namespace keld::engine
