#pragma once
// Geometry blocks of the engine: the bundle (/QGBUND/), the tubes and fins
// (/QGTUBE/) and the unit (/QGUNIT/). The input transfer fills their input
// fields from the geometry block of the case; the initial calculations add the
// derived geometry. Members in the order of the engine's trace dump; a member
// that the dump does not print stands where the engine keeps it (after the
// member named beside it). SI units: m, m2, degrees for angles, W/(m K),
// kg/m3. Arrays per tube type (fin type) k = 1..4; element 0 of some holds a
// reference configuration.

#include "engine/common/farray.h"

namespace keld::engine {

// Most passes, tube-step count per tube, rows and representative tube groups.
inline constexpr int NTSPSA = 50;
inline constexpr int NTUSPA = 20;
inline constexpr int NTURWA = 100;
inline constexpr int kTubeGroupsMax = 10000;  // NTUGMA x NTURWA
inline constexpr int kTubePassSets = 81;      // sets of lines 108-108Z

// /QGBUND/: bundle geometry.
struct QGBUND {
  float ACBNFQ = 0.0f;                 // face area per unit of NTUSPQ x NTURMQ
  float DDBNHQ = 0.0f;                 // bundle height (depth)
  float DDBNLQ = 0.0f;                 // bundle length
  float DDBNWQ = 0.0f;                 // bundle width
  FArray<float, Bounds{0, 4}> DIBNHQ;  // X-side hydraulic diameter per fin type
  float XDBNLQ = 0.0f;
  int JLYBNQ = 0;         // pass layout: 1 uniform, 2 passes described one by one
  int JRPBNQ = 0;         // 1 = repeated bundle
  int JTPBNQ = 0;         // bundle type: 1 in-line, 2-5 staggered arrangements
  int JTPBTQ = 0;         // bundle transformation type
  int NRPBNQ = 0;         // identical sections side by side in each row
  int NTSPSQ = 0;         // tube-side passes
  int NTUBNQ = 0;         // tubes per bundle
  FArray<int, 4> NTUFNQ;  // tubes of each fin type per bundle
  int NTURMQ = 0;         // largest number of tubes in a row
  int NTURPQ = 0;         // rows per pass (uniform layout)
  int NTURWQ = 0;         // tube rows
  int NTUTRQ = 0;         // tubes per row of a pass (uniform layout)
  // Pass map of a non-symmetrical bundle: (1, s) last-tube code row x 100 +
  // position, (2, s) pass number, s = 1..81 in order of position, ended by a
  // code of 0. The dump prints it as the 162 words 1..162.
  FArray<int, 2, kTubePassSets> NTUPIQ;
};

// /QGTUBE/: tube and fin geometry and the construction materials.
struct QGTUBE {
  FArray<float, Bounds{0, 4}> ACBNSQ;  // minimum X-side flow area per step and row
  FArray<float, 4> ACFNSQ;
  FArray<float, 4> ACTUIQ;  // tube-side flow area of one non-circular tube
  float ANLYTQ = 0.0f;      // layout angle, degrees
  // Heat-transfer area scaling factors of the fin types (multiply the fin
  // surface); element 0 that of the reference configuration.
  FArray<float, Bounds{0, 4}> ARENFQ;
  FArray<float, Bounds{0, 4}> ARRTBQ;
  FArray<float, Bounds{0, 4}> ARRTFQ;
  float ARTUSQ = 0.0f;
  // Materials: 1 the tubes, 2-5 the fins of fin types 1-4, 6 the headers.
  FArray<float, 6> CNEXMQ;  // thermal conductivity; above 0.1 a user value
  FArray<float, 6> GDEXMQ;  // density; above 0.1 a user value
  FArray<float, 4> DDFNPQ;
  FArray<float, 4> DDFNWQ;  // stud width
  float DDTUPQ = 0.0f;      // diagonal tube pitch
  FArray<float, 4> DIFNRQ;  // fin root diameter
  FArray<float, 4> DIFNTQ;  // fin or stud tip diameter
  FArray<float, 4> DITUHQ;  // equivalent inside diameter of a non-circular tube
  FArray<float, 4> DITUIQ;  // tube inside diameter
  FArray<float, 4> DITUEQ;  // tube outside diameter
  FArray<float, 4> RDFNHQ;  // fin height
  FArray<float, 4> XDFNLQ;  // plate length of a plate fin
  float XDTUPQ = 0.0f;      // longitudinal tube pitch
  float YDTUPQ = 0.0f;      // transverse tube pitch
  FArray<float, 4> ZDFNFQ;  // fin or crown frequency, 1/m
  FArray<float, 4> ZDFNPQ;
  FArray<float, 4> ZDFNSQ;  // fin spacing
  FArray<float, 4> ZDFNTQ;  // mean fin or stud thickness
  float ZDTUEQ = 0.0f;      // effective (finned) tube length
  float ZDTUSQ = 0.0f;      // length of one tube step
  float ZDTUTQ = 0.0f;      // tube length between the tube sheets
  // Material codes: 1 the user's material, 2-50 the engine's table, -k the
  // material of component k.
  FArray<int, 6> JEXMTQ;
  int JLYTUQ = 0;                    // tube layout code
  FArray<int, 4> JTPFNQ;             // fin type code 1-15 (8 plain tube)
  FArray<int, 4> NFNCRQ;             // studs per crown
  FArray<int, Bounds{0, 4}> NFNLRQ;  // last tube row of each fin type; element 0 is 0
  int NFNTPQ = 0;                    // number of fin types, 1-4
  int NTUSPQ = 0;                    // calculation steps per tube, 1-20
  FArray<float, 4> DDFNRQ;           // fin root thickness
  FArray<float, 4> DDTUWQ;           // tube wall thickness
  FArray<float, 4> DMFNDQ;           // major axis of the fin outline (non-circular tubes)
  FArray<float, 4> DMTUEQ;           // major axis of the tube outside
  FArray<float, 4> DMTUIQ;           // major axis of the tube inside
  FArray<float, 4> DNFNDQ;           // minor axis of the fin outline
  FArray<float, 4> DNTUEQ;           // minor axis of the tube outside
  FArray<float, 4> DNTUIQ;           // minor axis of the tube inside
  int JSHTUQ = 0;                    // tube shape: 0 circular, 1 oval, other values flat
  FArray<int, NTUSPA> JPDCLQ;
};

// /QGUNIT/: unit geometry, headers, nozzles and the pass connections.
struct QGUNIT {
  float ANARFQ = 0.0f;  // X-side flow direction (frame angle), degrees
  float ANBNRQ = 0.0f;  // bundle relative direction, degrees
  float ANTUIQ = 0.0f;  // tube inclination, degrees
  // Step-by-pass table (20 x 50) that follows ANTUIQ; cleared by the input transfer.
  FArray<float, NTUSPA, NTSPSA> tableAfterANTUIQ;
  float DDHDIQ = 0.0f;  // inlet header depth
  float DDHDLQ = 0.0f;  // header length
  float DDHDOQ = 0.0f;  // depth of the other headers
  float DDHDWQ = 0.0f;  // header width
  float DDHDXQ = 0.0f;  // depth of the header of the latest turn
  float DIHDIQ = 0.0f;  // hydraulic diameter of the inlet header section
  float DIHDOQ = 0.0f;  // hydraulic diameter of the outlet header section
  float DINZIQ = 0.0f;  // inlet nozzle inside diameter
  float DINZOQ = 0.0f;  // outlet nozzle inside diameter
  float PKPPPQ = 0.0f;  // perforated pass plate loss coefficient
  // Step-by-pass table (20 x 50) that follows PKPPPQ; cleared by the input transfer.
  FArray<float, NTUSPA, NTSPSA> tableAfterPKPPPQ;
  int JBNUBQ = 0;  // U-bend configuration: 1 none, 2 alternate passes, 3 every pass
  int JFOTSQ = 0;  // flow arrangement: 1 counter-current, 2 co-current, 3 single pass
  int JSHFAQ = 0;  // bundle shape: 3 A-frame, 4 V-frame
  int JTPHDQ = 0;  // header type: 1 box, 2 D-header, 3 plug, 4 cover plate, 5 manifold
  int JTPFAQ = 0;  // draught: 1 forced, 2 induced, 3 no fans
  int NBNBYQ = 0;  // bundles per bay
  int NBYUNQ = 0;  // bays per unit
  int NFABYQ = 0;  // fans per bay, 0 = no fan data
  int NNZINQ = 0;  // inlet nozzles
  int NNZOTQ = 0;  // outlet nozzles
  FArray<float, Bounds{0, NTSPSA}> ACHDPQ;  // flow area of each header section
  FArray<float, NTSPSA> DDPSHQ;             // extent of each pass along a row
  FArray<float, NTSPSA> DDPSVQ;             // extent of each pass across the rows
  FArray<int, NTSPSA> JTPPCQ;               // turn after each pass: 1 U-bends, 2 header
  FArray<int, NTSPSA> NRWPNQ;               // rows of each pass (per-pass layout)
  FArray<int, NTSPSA> NTRPNQ;               // largest number of tubes of each pass in one row
  FArray<int, kTubeGroupsMax> NTUPCQ;       // group of the previous pass feeding each group
  FArray<int, NTSPSA> NTUPSQ;               // tubes of each pass
  // Group array that follows NTUPSQ (printed over NTURMQ x NTUGMQ elements).
  FArray<int, kTubeGroupsMax> groupsAfterNTUPSQ;
  // U-bend feed of each representative tube group: the index in the group
  // list of the group of the previous pass that feeds it, 0 when a header
  // feeds it. Kept apart from the user's connection list NTUPCQ.
  FArray<int, kTubeGroupsMax> NTUPCG;
};

extern QGBUND qgbund;
extern QGTUBE qgtube;
extern QGUNIT qgunit;

// Returns the geometry blocks to their start values (zeros).
void resetGeometryBlocks();

}  // namespace keld::engine
