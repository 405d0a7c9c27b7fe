// The tabbed forms of the compiled KELD databank against the desktop program's
// applicability rules. The rules address fields by form, tab, kind of control
// and index; the table below says, for every field a rule addresses, which
// input item the rule means, and in which modes the rule runs. The test builds
// each tab's controls from the compiled databank as the form builds them
// (form_controls.h) and checks that every index names its item in those
// modes. Further tests: the tabs the rules show and hide, the items whose
// change the rules react to, and the size limits of the form table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/databanks/tests/form_controls.h"
#include "datamodel/model/reader_seams.h"

// The compiled KELD databank, as the build puts it into the program folder.
#ifndef KELD_KELDDB_DAT
#error "KELD_KELDDB_DAT: the path of the compiled KELD databank"
#endif

namespace keld::databank_tests {
namespace {

// ---- modes a rule runs in ----

// Design mode is calculation mode 1; the other calculation modes (checking and
// the simulation modes) are 2 and above. "Full" input is basic mode off.
struct Modes {
  bool design, otherModes, full, basic;
};
constexpr Modes kAllModes{true, true, true, true};
constexpr Modes kFullInput{true, true, true, false};         // guard: basic mode off
constexpr Modes kOutsideDesign{false, true, true, true};     // guard: giCalcMode >= 2
constexpr Modes kOutsideDesignFull{false, true, true, false};  // both guards

// ---- the table ----

// One row: on tab `tab` of form `form`, the controls listed (kind letter and
// index, e.g. "L2 E0 U0") are the fields of input item (record, item) in every
// mode of `modes`. A record of -1 says that the tab has no such control in
// those modes: the rule then switches nothing there (the range procedure skips
// a missing control, and so does a direct target here).
struct FieldRow {
  int form, tab;
  const char* controls;
  int record, item;
  Modes modes;
  const char* rule;
};

// Form 1, the geometry form. Its rules (whole-form rows 6 to 23; item-change
// rules of (110,4), (110,5) and the six material switches) run outside design
// mode and basic mode.
//   T2: the tube diameters: field k = label, text box and units label k;
//       2-3 tube type 1, 4-5 type 2, 6-7 type 3, 8-9 type 4 (by the number of
//       fin types, R110.4; all off for non-round tubes, R110.5 > 0).
//   T4: the materials: label and combo box 2 to 4 the fin materials of fin
//       types 2 to 4 (by R110.4).
//   T5: the conductivity and density of each material that is the user's
//       own (material code 1): 0-1 tube (141.1), 2-3 first fin (141.4), 4-5
//       second fin (142.1), 6-7 third fin (143.1), 8-9 fourth fin (143.4),
//       10 header density (142.4).
//   T6: the dimensions of tube types 1 to 4 (major and minor axis, wall
//       thickness), laid out in two columns: type 1 in fields 0, 2, 4, type 2
//       in 1, 3, 5, type 3 in 6, 8, 10, type 4 in 7, 9, 11 (by R110.4).
const FieldRow kFieldRows[] = {
    {1, 2, "L2 E2 U2", 110, 1, kOutsideDesignFull, "form 1 rows 8-12; change of (110,4), (110,5)"},
    {1, 2, "L3 E3 U3", 110, 2, kOutsideDesignFull, "form 1 rows 8-12; change of (110,4), (110,5)"},
    {1, 2, "L4 E4 U4", 120, 1, kOutsideDesignFull, "form 1 row 10: second tube type"},
    {1, 2, "L5 E5 U5", 120, 2, kOutsideDesignFull, "form 1 row 10: second tube type"},
    {1, 2, "L6 E6 U6", 120, 3, kOutsideDesignFull, "form 1 row 8: third tube type"},
    {1, 2, "L7 E7 U7", 120, 4, kOutsideDesignFull, "form 1 row 8: third tube type"},
    {1, 2, "L8 E8 U8", 120, 5, kOutsideDesignFull, "form 1 row 6: fourth tube type"},
    {1, 2, "L9 E9 U9", 120, 6, kOutsideDesignFull, "form 1 row 6: fourth tube type"},
    {1, 2, "C5 C7", -1, 0, kOutsideDesignFull, "form 1 rows 8, 10: combo boxes the range skips"},
    {1, 4, "L2 C2", 142, 1, kOutsideDesignFull, "form 1 row 11; change of (110,4)"},
    {1, 4, "L3 C3", 143, 1, kOutsideDesignFull, "form 1 row 9; change of (110,4)"},
    {1, 4, "L4 C4", 143, 4, kOutsideDesignFull, "form 1 row 7; change of (110,4)"},
    {1, 5, "L0 E0 U0", 141, 2, kOutsideDesignFull, "form 1 row 18; change of (141,1)"},
    {1, 5, "L1 E1 U1", 141, 3, kOutsideDesignFull, "form 1 row 18; change of (141,1)"},
    {1, 5, "L2 E2 U2", 141, 5, kOutsideDesignFull, "form 1 row 17; change of (141,4)"},
    {1, 5, "L3 E3 U3", 141, 6, kOutsideDesignFull, "form 1 row 17; change of (141,4)"},
    {1, 5, "L4 E4 U4", 142, 2, kOutsideDesignFull, "form 1 row 16; change of (142,1)"},
    {1, 5, "L5 E5 U5", 142, 3, kOutsideDesignFull, "form 1 row 16; change of (142,1)"},
    {1, 5, "L6 E6 U6", 143, 2, kOutsideDesignFull, "form 1 row 15; change of (143,1)"},
    {1, 5, "L7 E7 U7", 143, 3, kOutsideDesignFull, "form 1 row 15; change of (143,1)"},
    {1, 5, "L8 E8 U8", 143, 5, kOutsideDesignFull, "form 1 row 14; change of (143,4)"},
    {1, 5, "L9 E9 U9", 143, 6, kOutsideDesignFull, "form 1 row 14; change of (143,4)"},
    {1, 5, "L10 E10 U10", 142, 5, kOutsideDesignFull, "form 1 row 13; change of (142,4)"},
    {1, 6, "L0 E0 U0", 121, 1, kOutsideDesignFull, "form 1 row 20; second change of (110,5)"},
    {1, 6, "L2 E2 U2", 121, 2, kOutsideDesignFull, "form 1 row 20; second change of (110,5)"},
    {1, 6, "L4 E4 U4", 121, 3, kOutsideDesignFull, "form 1 row 20; second change of (110,5)"},
    {1, 6, "L1 E1 U1", 122, 1, kOutsideDesignFull, "form 1 row 21; second change of (110,5)"},
    {1, 6, "L3 E3 U3", 122, 2, kOutsideDesignFull, "form 1 row 21; second change of (110,5)"},
    {1, 6, "L5 E5 U5", 122, 3, kOutsideDesignFull, "form 1 row 21; second change of (110,5)"},
    {1, 6, "L6 E6 U6", 123, 1, kOutsideDesignFull, "form 1 row 22; second change of (110,5)"},
    {1, 6, "L8 E8 U8", 123, 2, kOutsideDesignFull, "form 1 row 22; second change of (110,5)"},
    {1, 6, "L10 E10 U10", 123, 3, kOutsideDesignFull, "form 1 row 22; second change of (110,5)"},
    {1, 6, "L7 E7 U7", 124, 1, kOutsideDesignFull, "form 1 row 23; second change of (110,5)"},
    {1, 6, "L9 E9 U9", 124, 2, kOutsideDesignFull, "form 1 row 23; second change of (110,5)"},
    {1, 6, "L11 E11 U11", 124, 3, kOutsideDesignFull, "form 1 row 23; second change of (110,5)"},

// Form 2, the fins: tab k holds fin type k + 1 (records 111, 114, 116, 118 with
// their stud records 112, 115, 117, 119, the last row of the type in 113 and
// the fin outline of non-round tubes in 121 to 124). Label k + 1 goes with
// text box k; label 0 is the fin type itself (a combo box). The thirteenth
// field that rows 5.1 and 10.3.1 open for a serrated fin under X-side method
// 3, its segment width, is the stud width field of the deck, which label 7
// shows already: a second definition of that field would overlap it, so the
// tab has no field there and the rows switch nothing. On tab 0 the rows
// run in every mode but for their own guards; on tabs 1 to 3 outside design
// and basic mode.
#define FIN_TAB(TAB, TYPE, STUD, LASTROW, MODES, ROWS_MODES)                                       \
  {2, TAB, "L0 C0", TYPE, 1, ROWS_MODES, "form 2 rows 3, 10.1: label 0, the fin type, kept"},     \
      {2, TAB, "L1 E0", 113, LASTROW, MODES, "form 2 row 4 / 10.2; change of the fin type: last row"}, \
      {2, TAB, "L2 E1 U0", TYPE, 2, ROWS_MODES, "form 2 row 5 / 10.3: crown frequency"},          \
      {2, TAB, "L3 E2 U1", TYPE, 3, ROWS_MODES, "form 2 row 5 / 10.3: tip diameter"},             \
      {2, TAB, "L4 E3 U2", TYPE, 4, ROWS_MODES, "form 2 row 5 / 10.3: fin thickness"},            \
      {2, TAB, "L5 E4 U3", TYPE, 5, ROWS_MODES, "form 2 rows 5-7 / 10.3-10.6: fin root diameter"}, \
      {2, TAB, "L6 E5", STUD, 1, ROWS_MODES, "form 2 row 6 / 10.4: studs per crown"},              \
      {2, TAB, "L7 E6 U4", STUD, 2, ROWS_MODES, "form 2 row 6 / 10.4: stud width"},                \
      {2, TAB, "L12 E11 U8", -1, 0, ROWS_MODES,                                                   \
       "form 2 row 5.1 / 10.3.1: a serrated fin's segment width, which the deck holds in the stud " \
       "width field (L7): no field of its own"}
    FIN_TAB(0, 111, 112, 1, kOutsideDesign, kAllModes),
    {2, 0, "L8 E7 U5", 121, 4, kFullInput, "form 2 row 9: fin major axis (non-round tubes)"},
    {2, 0, "L9 E8 U6", 121, 5, kFullInput, "form 2 row 9: fin minor axis"},
    {2, 0, "L10 E9 U7", 121, 6, kFullInput, "form 2 row 9.1: fin root thickness"},
    {2, 0, "L11 E10", 111, 6, kOutsideDesignFull, "form 2 row 8: area scaling factor"},
    FIN_TAB(1, 114, 115, 2, kOutsideDesignFull, kOutsideDesignFull),
    FIN_TAB(2, 116, 117, 3, kOutsideDesignFull, kOutsideDesignFull),
    FIN_TAB(3, 118, 119, 4, kOutsideDesignFull, kOutsideDesignFull),
#define FIN_TAB_REST(TAB, TYPE, OUTLINE)                                                           \
  {2, TAB, "L8 E7 U5", OUTLINE, 4, kOutsideDesignFull, "form 2 row 10.5: fin major axis"},         \
      {2, TAB, "L9 E8 U6", OUTLINE, 5, kOutsideDesignFull, "form 2 row 10.5: fin minor axis"},     \
      {2, TAB, "L10 E9 U7", OUTLINE, 6, kOutsideDesignFull, "form 2 row 10.5.1: fin root thickness"}, \
      {2, TAB, "L11 E10", TYPE, 6, kOutsideDesignFull, "form 2 row 10.7: area scaling factor"}
    FIN_TAB_REST(1, 114, 122),
    FIN_TAB_REST(2, 116, 123),
    FIN_TAB_REST(3, 118, 124),
#undef FIN_TAB
#undef FIN_TAB_REST

// Form 4, the process data: tab 3 the tube-side fouling (R240.1 <= 1 the
// fouling resistance; 2 the fouling layer's conductivity and thickness); its
// first two items carry a label and no text box. Outside basic mode.
    {4, 3, "L2 E0 U0", 240, 3, kFullInput, "form 4 row 2; change of (240,1): option 2"},
    {4, 3, "L3 E1 U1", 240, 4, kFullInput, "form 4 row 2; change of (240,1): option 2"},
    {4, 3, "L4 E2 U2", 240, 2, kFullInput, "form 4 row 2; change of (240,1): options 0, 1"},

// Form 5, the tube-side options (not in the Input menu in basic mode).
//   T1: the enhancement (R220.1: 1 multipliers, 2 curve data, 3 twisted tape);
//       label 0 the enhancement choice itself, label 1 the intensity (a combo box
//       on for the inserts, 5), label k the text box k - 2; the enhanced passes
//       for every enhancement 1 to 5.
//   T2: the fouling options of R240.1 = 3 (fluid and curve, 241), 4 to 7
//       (the resistance and parameter pairs of 242, the parameters without a
//       unit of their own) and 8 (the phase resistances of 243).
    {5, 1, "L0 C0", 220, 1, kFullInput, "form 5: label 0 and combo box 0 are left alone"},
    {5, 1, "L1 C1", 220, 2, kFullInput, "form 5 rows 1-2; change of (220,1): inserts (5)"},
    {5, 1, "L2 E0", 220, 3, kFullInput, "form 5 row 10.1; change of (220,1) = 1"},
    {5, 1, "L3 E1", 220, 4, kFullInput, "form 5 row 10.1; change of (220,1) = 1"},
    {5, 1, "L4 E2", 220, 5, kFullInput, "form 5 rows 10.1-10.3: first pass enhanced"},
    {5, 1, "L5 E3", 220, 6, kFullInput, "form 5 rows 10.1-10.3: last pass enhanced"},
    {5, 1, "L6 E4", 230, 1, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L7 E5", 230, 2, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L8 E6", 230, 3, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L9 E7", 230, 4, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L10 E8", 230, 5, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L11 E9", 230, 6, kFullInput, "form 5 row 10.2; change of (220,1) = 2"},
    {5, 1, "L12 E10 U0", 221, 1, kFullInput, "form 5 row 10.3; change of (220,1) = 3"},
    {5, 1, "L13 E11 U1", 221, 2, kFullInput, "form 5 row 10.3; change of (220,1) = 3"},
    {5, 2, "L0 C0", 241, 1, kFullInput, "form 5 row 8.1; change of (241,1): option 3"},
    {5, 2, "L1 E0", 241, 2, kFullInput, "form 5 row 8.1; change of (241,1): option 3"},
    {5, 2, "K0", -1, 0, kFullInput, "form 5 T2: the tab has no check box, and no rule sets one"},
    {5, 2, "L2 E1 U0", 242, 1, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L3 E2", 242, 2, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L4 E3 U1", 242, 3, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L5 E4", 242, 4, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L6 E5 U2", 242, 5, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L7 E6", 242, 6, kFullInput, "form 5 row 8.2; change of (241,1): options 4-7"},
    {5, 2, "L8 E7 U3", 243, 1, kFullInput, "form 5 row 8.3; change of (241,1): option 8"},
    {5, 2, "L9 E8 U4", 243, 2, kFullInput, "form 5 row 8.3; change of (241,1): option 8"},
    {5, 2, "L10 E9 U5", 243, 3, kFullInput, "form 5 row 8.3; change of (241,1): option 8"},

// Form 6, the fin performance data (in the Input menu only outside design and
// basic mode). Tabs 1 to 4 hold the data sets 1 to 4: label 0 the format
// (a combo box), then label k with text box k - 1: the identity of the data
// in the X-side user databank (format 1), the six flow, heat transfer and
// pressure drop parameters (formats 2 to 8), the coefficients and exponents
// of the equations (formats 9 and above) and the heat transfer coefficient
// scaling factor (format 0 and formats 9 and above). T5: the required face
// velocity (simulation option 7) and bundle pressure drop (option 8).
#define PERF_SET(TAB, FORMAT_REC, FORMAT_ITEM, IDENTITY_ITEM, PARAMS, EQUATIONS)                   \
  {6, TAB, "L0 C0", FORMAT_REC, FORMAT_ITEM, kOutsideDesignFull, "form 6: label 0, the format"},    \
      {6, TAB, "L1 E0", FORMAT_REC, IDENTITY_ITEM, kOutsideDesignFull, "form 6 row m.3: format 1"},    \
      {6, TAB, "L2 E1", PARAMS, 1, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L3 E2", PARAMS, 2, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L4 E3", PARAMS, 3, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L5 E4", PARAMS, 4, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L6 E5", PARAMS, 5, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L7 E6", PARAMS, 6, kOutsideDesignFull, "form 6 row m.4.1: formats 2-8"},           \
      {6, TAB, "L8 E7", EQUATIONS, 1, kOutsideDesignFull, "form 6 row m.4.2: formats 9 and up"},   \
      {6, TAB, "L9 E8", EQUATIONS, 2, kOutsideDesignFull, "form 6 row m.4.2: formats 9 and up"},   \
      {6, TAB, "L10 E9", EQUATIONS, 3, kOutsideDesignFull, "form 6 row m.4.2: formats 9 and up"},  \
      {6, TAB, "L11 E10", EQUATIONS, 4, kOutsideDesignFull, "form 6 row m.4.2: formats 9 and up"}, \
      {6, TAB, "L12 E11", EQUATIONS, 6, kOutsideDesignFull, "form 6 rows m.2, m.4.2: scaling"}
    PERF_SET(1, 250, 3, 4, 254, 256),
    PERF_SET(2, 250, 5, 6, 255, 257),
    PERF_SET(3, 258, 1, 2, 259, 261),
    PERF_SET(4, 258, 3, 4, 260, 262),
#undef PERF_SET
    {6, 5, "L0 E0 U0", 265, 1, kOutsideDesignFull, "form 6 row 9: simulation option 7"},
    {6, 5, "L1 E1 U1", 265, 2, kOutsideDesignFull, "form 6 row 10: simulation option 8"},
};

// The tabs the rules show and hide, and the item each holds.
struct TabRow {
  int form, tab, record, item;
  const char* rule;
};
const TabRow kTabRows[] = {
    {1, 0, 105, 1, "form 1 row 1: the bundle layout, shown only outside design mode"},
    {2, 1, 114, 1, "form 2 row 2: second fin type, by R110.4"},
    {2, 2, 116, 1, "form 2 row 2: third fin type, by R110.4"},
    {2, 3, 118, 1, "form 2 row 2: fourth fin type, by R110.4"},
    {4, 4, 251, 1, "form 4 row 3: the air conditions, hidden for an X-side process stream"},
    {6, 2, 250, 5, "form 6 row 2: second data set, by R110.4"},
    {6, 3, 258, 1, "form 6 row 2: third data set, by R110.4"},
    {6, 4, 258, 3, "form 6 row 2: fourth data set, by R110.4"},
    {6, 1, 250, 3, "change of (250,3): first data set"},
};

// The items whose change the item-change rules react to: storing them must
// call the special-item hook (iItemSpecialEdit 2 or more).
const int kTriggerItems[][2] = {
    {0, 9},   {20, 1},  {0, 5},   {0, 8},   {250, 1}, {110, 4}, {110, 5},
    {110, 6}, {142, 4}, {143, 4}, {143, 1}, {142, 1}, {141, 4}, {141, 1},
    {111, 1}, {114, 1}, {116, 1}, {118, 1}, {240, 1}, {241, 1}, {220, 1},
    {250, 3}, {250, 5}, {258, 1}, {258, 3}, {105, 5}, {602, 2}, {710, 1},
};

// The item-change rules work on the containers of the active form, the form
// on which the value was stored: each trigger item lies on the form whose
// containers its rule addresses (the tabs are fixed by the field table).
struct TriggerForm {
  int record, item, form;
  Modes modes;
};
const TriggerForm kTriggerForms[] = {
    {110, 4, 1, kOutsideDesignFull}, {110, 5, 1, kOutsideDesignFull},
    {141, 1, 1, kOutsideDesignFull}, {141, 4, 1, kOutsideDesignFull},
    {142, 1, 1, kOutsideDesignFull}, {142, 4, 1, kOutsideDesignFull},
    {143, 1, 1, kOutsideDesignFull}, {143, 4, 1, kOutsideDesignFull},
    {240, 1, 4, kFullInput},
    {241, 1, 5, kFullInput},         {220, 1, 5, kFullInput},
    {250, 3, 6, kOutsideDesignFull}, {250, 5, 6, kOutsideDesignFull},
    {258, 1, 6, kOutsideDesignFull}, {258, 3, 6, kOutsideDesignFull},
};

// The rules compare the value of an enumerated item, the position of its
// entry, with fixed numbers: the entry at that position must be the code the
// rule means, as the engine reads the stored text.
struct CodeRow {
  int record, item, position, code;
  const char* why;
};
const CodeRow kCodeRows[] = {
    {111, 1, 4, 4, "first fin type: codes below 4 derive the fin root diameter"},
    {111, 1, 7, 7, "first fin type: tube-in-plate"},
    {111, 1, 8, 8, "first fin type: plain tube, no fin data"},
    {111, 1, 9, 9, "first fin type: serrated fin"},
    {111, 1, 10, 10, "first fin type: low fin; above it the studs"},
    {114, 1, 3, 4, "second fin type: the codes of tabs 1 to 3 are one position lower"},
    {114, 1, 7, 8, "second fin type: plain tube"},
    {114, 1, 8, 9, "second fin type: serrated fin"},
    {114, 1, 9, 10, "second fin type: low fin"},
    {116, 1, 7, 8, "third fin type: plain tube"},
    {118, 1, 7, 8, "fourth fin type: plain tube"},
    {240, 1, 1, 1, "tube-side fouling option 1: a fouling resistance"},
    {240, 1, 2, 2, "fouling option 2: the fouling layer's conductivity and thickness"},
    {240, 1, 3, 3, "fouling option 3: a fouling curve of a fluid"},
    {240, 1, 4, 4, "fouling options 4 to 7: resistance and parameter pairs"},
    {240, 1, 7, 7, "fouling options 4 to 7: resistance and parameter pairs"},
    {240, 1, 8, 8, "fouling option 8: a resistance per phase"},
    {110, 5, 0, 0, "round tubes; any later entry a non-round shape"},
    {110, 6, 3, 3, "X-side method 3, with which a serrated fin takes its segment width"},
    {250, 1, 3, 2, "the X-side option's third choice: an X-side process stream"},
    {220, 1, 1, 1, "enhancement 1: the coefficient and friction multipliers"},
    {220, 1, 2, 2, "enhancement 2: the j and f data"},
    {220, 1, 3, 3, "enhancement 3: the twisted tape"},
    {250, 3, 0, 0, "format 0 (not given): the program's method, only the scaling factor"},
    {250, 3, 1, 1, "format 1: the data from the X-side user databank"},
    {250, 3, 2, 1111, "format 2: two points of htc and pd/row, the units note's first format"},
    {250, 3, 8, 3331, "formats 2 to 8: two data points (last digit below 2)"},
    {250, 3, 9, 1112, "format 9: the equations of htc and pd/row, the units note's second format"},
    {250, 5, 9, 1112, "second set: as the first"},
    {258, 1, 9, 1112, "third set: as the first"},
    {258, 3, 9, 1112, "fourth set: as the first"},
};

// The material items hold one entry of their own before the fill of the
// built-in list of materials inserts its entries after it: material k of the
// list is then position k, and position 1 the user's own material, whose
// conductivity and density the rules of the material properties tab open.
const int kMaterialItems[][2] = {{141, 1}, {141, 4}, {142, 1}, {142, 4}, {143, 1}, {143, 4}};

// ---- helpers ----

struct Control {
  Kind kind;
  int index;
};

std::vector<Control> parseControls(const std::string& text) {
  std::vector<Control> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) out.push_back({static_cast<Kind>(word[0]), std::atoi(word.c_str() + 1)});
  return out;
}

std::string describe(const PlacedItem* p) {
  if (!p) return "no control";
  return "(" + std::to_string(p->record) + ", " + std::to_string(p->item) + ")";
}

std::vector<FormMode> modesOf(Modes m, int calcModes) {
  std::vector<FormMode> out;
  for (int c = 1; c <= calcModes; ++c) {
    if ((c == 1 && !m.design) || (c > 1 && !m.otherModes)) continue;
    if (m.full) out.push_back({static_cast<std::int16_t>(c), false});
    if (m.basic) out.push_back({static_cast<std::int16_t>(c), true});
  }
  return out;
}

std::string modeText(FormMode m) {
  return "calculation mode " + std::to_string(m.calcMode) + (m.basic ? ", basic mode" : "");
}

class KeldForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The databank alone: no default fill of the input values is needed here.
    datamodel::readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {};
    ds_ = new DBDataSet();
    ds_->ProgramName("KELD");
    loaded_ = ds_->sb_ReadCompiledDatabank(KELD_KELDDB_DAT);
    datamodel::resetReaderWriterSeams();
    modes_ = calculationModeCount(*ds_);
  }
  static void TearDownTestSuite() {
    delete ds_;
    ds_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded_) << KELD_KELDDB_DAT;
    ASSERT_GE(modes_, 2) << "the calculation-mode item (0, 5) has too few entries";
  }
  static DBDataSet* ds_;
  static bool loaded_;
  static int modes_;
};
DBDataSet* KeldForms::ds_ = nullptr;
bool KeldForms::loaded_ = false;
int KeldForms::modes_ = 0;

// ---- tests ----

TEST_F(KeldForms, EveryFieldARuleAddressesIsTheItemTheRuleMeans) {
  for (const FieldRow& row : kFieldRows) {
    for (FormMode mode : modesOf(row.modes, modes_)) {
      enterMode(*ds_, mode);
      TabControls tab = numberTab(*ds_, static_cast<std::int16_t>(row.form),
                                  static_cast<std::int16_t>(row.tab));
      SCOPED_TRACE(std::string(row.rule) + "; form " + std::to_string(row.form) + " tab " +
                   std::to_string(row.tab) + ", " + modeText(mode));
      ASSERT_TRUE(tab.exists);
      ASSERT_FALSE(tab.grid) << "the rules address single controls, not a grid";
      for (Control c : parseControls(row.controls)) {
        const PlacedItem* p = tab.find(c.kind, c.index);
        std::string where = std::string(1, static_cast<char>(c.kind)) + std::to_string(c.index);
        if (row.record < 0) {
          EXPECT_EQ(p, nullptr) << where << " names " << describe(p);
          continue;
        }
        EXPECT_TRUE(p && p->record == row.record && p->item == row.item)
            << where << " names " << describe(p) << ", not (" << row.record << ", " << row.item
            << ")";
      }
    }
  }
}

TEST_F(KeldForms, EveryTriggerItemLiesOnTheFormItsRuleAddresses) {
  for (const TriggerForm& row : kTriggerForms) {
    for (FormMode mode : modesOf(row.modes, modes_)) {
      enterMode(*ds_, mode);
      SCOPED_TRACE("(" + std::to_string(row.record) + ", " + std::to_string(row.item) + "), " +
                   modeText(mode));
      bool placed = false;
      auto info = ds_->gxtTabInfo()->Item(datamodel::IndexKey(long{row.form}));
      for (std::int16_t t = 0; t < info->iNumTabs && !placed; ++t)
        for (const PlacedItem& p : numberTab(*ds_, static_cast<std::int16_t>(row.form), t).placed)
          placed = placed || (p.record == row.record && p.item == row.item);
      EXPECT_TRUE(placed) << "not placed on form " << row.form;
    }
  }
}

TEST_F(KeldForms, TheCodesTheRulesCompareAreTheEntriesTheyMean) {
  for (const CodeRow& row : kCodeRows) {
    SCOPED_TRACE(row.why);
    int definitions = 0;
    for (std::int32_t k = 0; k < ds_->gxtItems()->Count(); ++k) {
      auto d = ds_->gxtItems()->Item(static_cast<std::int16_t>(k));
      if (!d->RecordIs(static_cast<std::int16_t>(row.record), static_cast<std::int16_t>(row.item)))
        continue;
      ++definitions;
      // A numeric item holds the code itself.
      if (d->iDataType != 3) continue;
      ASSERT_LT(row.position, d->iEnumCount) << "(" << row.record << ", " << row.item << ")";
      std::string stored =
          ds_->gxtEnums()->Item(static_cast<std::int16_t>(d->iEnumIndex + row.position))->sStoredVal;
      // "*" is a value not given, which the engine reads as 0.
      char* end = nullptr;
      long code = std::strtol(stored.c_str(), &end, 10);
      bool read = end != stored.c_str();
      if (!read && stored.find_first_not_of(' ') != std::string::npos &&
          stored.substr(stored.find_first_not_of(' '), 1) == "*")
        read = true, code = 0;
      EXPECT_TRUE(read && code == row.code)
          << "(" << row.record << ", " << row.item << ") entry " << row.position << " stores \""
          << stored << "\", not " << row.code;
    }
    EXPECT_GT(definitions, 0) << "(" << row.record << ", " << row.item << ")";
  }
}

TEST_F(KeldForms, TheMaterialItemsHoldOneEntryBeforeTheListOfMaterials) {
  for (const auto& m : kMaterialItems) {
    SCOPED_TRACE("(" + std::to_string(m[0]) + ", " + std::to_string(m[1]) + ")");
    std::int16_t i = ds_->gxtItems()->IndexOf(static_cast<std::int16_t>(m[0]),
                                              static_cast<std::int16_t>(m[1]));
    ASSERT_GE(i, 0);
    auto d = ds_->gxtItems()->Item(i);
    EXPECT_EQ(d->iDataType, 3);
    EXPECT_EQ(d->iEnumCount, 1);
  }
}

TEST_F(KeldForms, TheNumberingDoesNotDependOnTheUnitSet) {
  // A units label is placed only for a quantity with a units text: a tab
  // whose numbering changed with the unit set would move the rules' fields.
  std::set<std::pair<int, int>> tabs;
  for (const FieldRow& row : kFieldRows) tabs.insert({row.form, row.tab});
  enterMode(*ds_, {2, false});
  for (auto [form, tab] : tabs) {
    SCOPED_TRACE("form " + std::to_string(form) + " tab " + std::to_string(tab));
    TabControls si = numberTab(*ds_, static_cast<std::int16_t>(form),
                               static_cast<std::int16_t>(tab), 1);
    for (std::int16_t set : {2, 3}) {
      TabControls other = numberTab(*ds_, static_cast<std::int16_t>(form),
                                    static_cast<std::int16_t>(tab), set);
      ASSERT_EQ(si.placed.size(), other.placed.size());
      for (std::size_t k = 0; k < si.placed.size(); ++k)
        EXPECT_EQ(si.placed[k].unit, other.placed[k].unit)
            << "unit set " << set << ", " << describe(&si.placed[k]);
    }
  }
}

TEST_F(KeldForms, TheTabsTheRulesShowAndHideHoldTheirItemsInEveryMode) {
  for (const TabRow& row : kTabRows) {
    for (FormMode mode : modesOf(kAllModes, modes_)) {
      enterMode(*ds_, mode);
      TabControls tab = numberTab(*ds_, static_cast<std::int16_t>(row.form),
                                  static_cast<std::int16_t>(row.tab));
      SCOPED_TRACE(std::string(row.rule) + "; " + modeText(mode));
      ASSERT_TRUE(tab.exists) << "form " << row.form << " has no tab " << row.tab;
      EXPECT_TRUE(tabHolds(*ds_, tab, row.record, row.item))
          << "form " << row.form << " tab " << row.tab << " (" << tab.caption << ") lacks ("
          << row.record << ", " << row.item << ")";
    }
  }
}

TEST_F(KeldForms, EveryItemTheRulesReactToCallsTheSpecialItemHook) {
  for (const auto& t : kTriggerItems) {
    SCOPED_TRACE("(" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ")");
    int definitions = 0;
    for (std::int32_t k = 0; k < ds_->gxtItems()->Count(); ++k) {
      auto d = ds_->gxtItems()->Item(static_cast<std::int16_t>(k));
      if (!d->RecordIs(static_cast<std::int16_t>(t[0]), static_cast<std::int16_t>(t[1]))) continue;
      ++definitions;
      EXPECT_GE(d->iItemSpecialEdit, 2) << "definition " << k << " \"" << d->sLabel << "\"";
    }
    EXPECT_GT(definitions, 0);
  }
}

TEST_F(KeldForms, TheFinPerformanceTableIsAGridTab) {
  // A change of R710.1 reads the current row of the grid of the tab shown:
  // every tab that holds the item must be a grid tab.
  for (FormMode mode : modesOf(kOutsideDesignFull, modes_)) {
    enterMode(*ds_, mode);
    int tabs = 0;
    for (std::int16_t f = 0; f < ds_->gxtForms()->Count(); ++f) {
      auto info = ds_->gxtTabInfo()->Item(datamodel::IndexKey(long{f}));
      for (std::int16_t t = 0; t < info->iNumTabs; ++t) {
        TabControls tab = numberTab(*ds_, f, t);
        auto first = ds_->gxtItems()->Item(tab.first);
        if (!first->RecordIs(710, 1)) continue;
        ++tabs;
        EXPECT_TRUE(tab.grid) << "form " << f << " tab " << t;
      }
    }
    EXPECT_GE(tabs, 1) << modeText(mode);
  }
}

TEST_F(KeldForms, TheFormTableStaysWithinItsLimitsInEveryMode) {
  // At most 10 tabbed forms (one Input menu entry each) and 15 tabs per form
  // in any one calculation mode.
  EXPECT_LE(ds_->gxtForms()->Count(), 10);
  for (FormMode mode : modesOf(kAllModes, modes_)) {
    enterMode(*ds_, mode);
    for (std::int16_t f = 0; f < ds_->gxtForms()->Count(); ++f)
      EXPECT_LE(ds_->gxtTabInfo()->Item(datamodel::IndexKey(long{f}))->iNumTabs, 15)
          << "form " << f << ", " << modeText(mode);
  }
}

TEST_F(KeldForms, TheProcessGridsShowBothSides) {
  // Tabs 0 to 2 of the process form are grids of a tubeside and an X-side
  // column. On tab 0 the X-side column is open outside design mode in its
  // first row only (for an X-side that is not a process stream): that row is
  // the X-side flow, which a rating case gives.
  for (FormMode mode : modesOf(kAllModes, modes_)) {
    enterMode(*ds_, mode);
    SCOPED_TRACE(modeText(mode));
    for (std::int16_t t = 0; t < 3; ++t) {
      TabControls tab = numberTab(*ds_, 4, t);
      ASSERT_TRUE(tab.exists && tab.grid) << "tab " << t;
      EXPECT_EQ(ds_->gxtRecords()->Item(tab.recordIndex)->iNumofColumns, 2) << "tab " << t;
    }
    TabControls stream = numberTab(*ds_, 4, 0);
    ASSERT_FALSE(stream.rows.empty());
    EXPECT_EQ(describe(&stream.rows.front()), "(202, 2)");
  }
}

TEST_F(KeldForms, TheTabChangeOfTheGeometryFormCallsNoRule) {
  // Selecting tab 1 of form 1 hands the item at position 75 to the
  // special-item hook when its special edit is 2 or more, with the value the
  // form read last, not that item's: no item the rules react to stands there.
  ASSERT_GT(ds_->gxtItems()->Count(), 75);
  auto d = ds_->gxtItems()->Item(75);
  EXPECT_LT(d->iItemSpecialEdit, 2) << "(" << d->iInpRecNum << ", " << d->iItemNumber << ")";
}

TEST_F(KeldForms, BasicItemsLieOnFormsBasicModeOpens) {
  // In basic mode the Input menu offers no entry for forms 5, 6 and 7: an
  // item of the basic input placed there could not be entered.
  for (int c = 1; c <= modes_; ++c) {
    enterMode(*ds_, {static_cast<std::int16_t>(c), true});
    for (std::int16_t f : {5, 6, 7}) {
      if (f >= ds_->gxtForms()->Count()) continue;
      auto info = ds_->gxtTabInfo()->Item(datamodel::IndexKey(long{f}));
      for (std::int16_t t = 0; t < info->iNumTabs; ++t) {
        TabControls tab = numberTab(*ds_, f, t);
        for (const PlacedItem& p : tab.placed)
          ADD_FAILURE() << "form " << f << " tab " << t << ": " << describe(&p)
                        << " is basic input, calculation mode " << c;
      }
    }
  }
}

}  // namespace
}  // namespace keld::databank_tests
