/*
 * Holds the table that ties variables of the host to places in the engine's data image, and makes
 * the binding objects that work from it. The builders num, option and vec fill one BindingRow
 * each; buildRows lists the published rows and sorts them by number, buildUnpublished lists six
 * more that have no number. Both tables are built once, at first use, and are constant afterwards.
 * Each binding class is a template instance whose index selects its row, and two arrays of makers
 * turn a number known only at run time into such an instance. The position of a row in its table
 * therefore matters.
 */
#include "engine/server/published_variables.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace keld::engine::server {

namespace {

// ---------------------------------------------------------------------------
// Option lists, in index order.

constexpr const char* kApplication[] = {"(ACHE)", "Other Crossflow Types"};
// An option is known by its index, so a text inserted in the middle renumbers all that follow it.
// Rows made by option() have the default 0, which makes the first text of a list the default. Here
// Forced Draught is index 1 and Induced Draught index 3.
constexpr const char* kFanConfiguration[] = {"(Not set)", "Forced Draught", "No fans",
                                             "Induced Draught"};
constexpr const char* kAOrVFrame[] = {"(None)", "A or V Frame"};
constexpr const char* kTypeOfHeader[] = {"(Box)", "Box",         "D-header",
                                         "Plug",  "Cover Plate", "Manifold"};
constexpr const char* kUbendConfiguration[] = {
    "(No U-bends)", "No U-bends", "U-bends in alternate passes", "U-bends in every pass"};
// The default text repeats entry 2, not entry 1, which is Inline. The numbered twin of a default
// can therefore not be taken to be index 1.
constexpr const char* kTypeOfBundle[] = {
    "(Staggered - even rows to right)",   "Inline",
    "Staggered - even rows to right",     "Staggered - even rows to left",
    "Staggered - extra tube in odd rows", "Staggered - extra tube in even rows"};
constexpr const char* kTubesideFlowOrientation[] = {"(Counter Current)", "Counter Current",
                                                    "Crossflow", "Co-current"};
constexpr const char* kShapeOfTubes[] = {"(Round)", "Oval", "Flat"};
// As with the bundle types, the default G-fin has its twin at index 2, while index 1 is the
// integral fin. Rows 40 and 108 share this list, so a change reaches the single value and the
// vector over the surfaces alike.
constexpr const char* kTypeOfFinOrStud[] = {"(G-fin)",
                                            "Integral fin",
                                            "G-fin",
                                            "Modified G-fin",
                                            "L-fin",
                                            "Bi-mettallic or Extruded fin",
                                            "Shoulder-grooved fin",
                                            "Tube-in-plate",
                                            "Plain tube",
                                            "Serrated fin",
                                            "Low fin",
                                            "Circular stud",
                                            "Rectangular stud",
                                            "Elliptical stud",
                                            "Lenticular stud",
                                            "Chamfered stud"};
constexpr const char* kTypeOfLouvres[] = {"(No louvres)",      "Type A - VQ38 p55",
                                          "Type B - VQ38 p55", "Type C - VQ38 p55",
                                          "Type D - VQ38 p55", "Type K - loss coefficient input"};
// This list and the next give Yes index 1 and No index 2; they differ only in what index 0 stands
// for. Choosing the wrong one of the two leaves the explicit answers right and changes only the
// default shown.
constexpr const char* kNoYesNo[] = {"(No)", "Yes", "No"};
constexpr const char* kYesYesNo[] = {"(Yes)", "Yes", "No"};
constexpr const char* kEnhancementOptions[] = {"(No enhancement)", "Enhancement factors",
                                                     "j and f input (old style)", "Twisted tapes",
                                                     "Performance data"};
constexpr const char* kXsideOption[] = {"(Dry Air)", "Dry Air", "Humid Air (not DESIGN)"};
constexpr const char* kInletHumidityParameter[] = {"(Not set)", "Humidity ratio",
                                                   "Relative humidity (%)"};
constexpr const char* kCorrelationType[] = {"(Re-f-Cj)", "Re-f-Cj"};
// This list and the two after it have no default text in parentheses: index 0 is already a real
// choice, such as S.I. for the units of output. Their indices therefore start one lower than those
// of a list that puts a default in front, as the units of repeat output do, where SI is index 1.
constexpr const char* kWhereUsed[] = {"Not used", "Tubeside"};
constexpr const char* kUnitsOfOutput[] = {"S.I.", "British/US", "Metric"};
constexpr const char* kPhysicalPropertiesPackage[] = {"To lineprinter output", "To a separate file",
                                                      "No output"};
constexpr const char* kUnitsofRepeatOutput[] = {"(No repeat)", "SI", "British/US", "Metric"};

// The materials: options 1 to 45 and their engine codes (option 0 is unset,
// its text differs by binding). Codes 29 and 30 belong to no option.
#define KELD_MATERIALS(first)                                                                      \
  first, "User Specified", "Carbon Steel", "304 Stainless", "316 Stainless", "317 Stainless",      \
      "321 Stainless", "347 Stainless", "25Cr-12Ni steel", "23Cr-12Ni: 309 s/s",                   \
      "25Cr-20Ni: 310 s/s", "22Cr-5Ni-3Mo steel", "C-0.5Mo steel", "3.5 Ni steel",                 \
      "1Cr-.5Mo steel", "1.25Cr-.5Mo steel", "2.25Cr-1Mo steel", "5Cr-.5Mo steel", "12-Cr steel",  \
      "13-Cr steel:410s/s", "15-Cr steel:429s/s", "17-Cr steel:430s/s", "Nickel alloy 200",        \
      "Monel alloy 400", "Inconel 600", "Inconel 625", "Incoloy 800", "Incoloy 825",               \
      "Hastelloy B-2", "Hastelloy C-276", "Alloy 904L", "Alloy 28", "Cr+ Alloy XM-27",             \
      "Cr+ Alloy 20Cb", "Copper", "90-10 Cu-Ni", "70-30 Cu-Ni", "Admiralty Brass", "Naval Brass",  \
      "Aluminium Bronze", "Al-Ni Bronze", "Muntz metal", "Titanium (grade 2)", "Zirconium",        \
      "Aluminium 3003", "Aluminium 6061"
// Both lists come from one macro and so agree in length and order, which lets them share one code
// table. Only entry 0 differs, because the default material of a fin is not that of a tube or
// header.
constexpr const char* kSteelMaterials[] = {KELD_MATERIALS("(Carbon Steel)")};
constexpr const char* kFinMaterials[] = {KELD_MATERIALS("(Aluminium)")};
#undef KELD_MATERIALS
// Indexed by option, not by code, and the two soon part: 304 Stainless is option 3 with code 3,
// 316 Stainless is option 4 with code 21, and Copper is option 34 with code 5. A new material
// needs its text and its code at the same index. Entry 0 holds 1E-20, the value num() uses as its
// default.
constexpr float kMaterialCodes[] = {
    1E-20f, 1,  2,  3,  21, 22, 23, 24, 25, 26, 27, 28, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 31,
    32,     33, 34, 35, 36, 37, 38, 39, 40, 46, 47, 5,  4,  42, 8,  41, 7,  9,  43, 10, 44, 6,  45};
// 46 is the unset entry plus the 45 materials. The check stops a text or code added on one side
// only, but it cannot see two entries that were swapped. The fin list needs no check of its own,
// since the same macro makes it.
static_assert(std::size(kSteelMaterials) == 46 && std::size(kMaterialCodes) == 46);

// ---------------------------------------------------------------------------
// Row builders.

using enum ImageArea;
using D = Direction;
using C = Conversion;

// A fixed word of the image, found from its area and two indices. In the rows below i stays within
// 1 to 6 while j goes up to 58. Both are plain ints, so swapped arguments still compile and name
// another word.
Position at(ImageArea a, int i, int j) { return {Place::Word, wordOf(a, i, j), 0, 0}; }
Position word(std::size_t w) { return {Place::Word, w, 0, 0}; }
// A place with no single word: the word is left 0, and the kind of place with its field and row
// says which data is meant. The vector rows use this form, since one fixed word cannot describe
// all their elements.
Position rule(Place p, int field, int row = 0) { return {p, 0, field, row}; }

// Builds a row for a single number. Without further arguments it goes both ways, is not converted
// and has the default 1E-20; rows that hold a count pass a default of their own, since 1E-20 is no
// count. The element count is left as BindingRow sets it.
BindingRow num(int no, std::string tag, std::string display, std::int32_t unit, Position pos,
               D dir = D::Both, C conv = C::None, double def = 1E-20) {
  BindingRow r;
  r.number = no;
  r.taggedName = std::move(tag);
  r.displayName = std::move(display);
  r.kind = VariableKind::Numeric;
  r.unit = unit;
  r.defaultValue = def;
  r.position = pos;
  r.direction = dir;
  r.conversion = conv;
  return r;
}

// Taking the list as an array reference keeps its length N, so no count has to be passed or kept
// in step. The lists are static constants and outlive every row that refers to them.
template <std::size_t N>
BindingRow option(int no, std::string tag, std::string display, Position pos, C conv,
                  const char* const (&options)[N], D dir = D::Both, int elements = 1) {
  BindingRow r;
  r.number = no;
  r.taggedName = std::move(tag);
  r.displayName = std::move(display);
  r.kind = VariableKind::Enum;
  r.unit = eUnitNullUnit;
  r.defaultValue = 0;
  r.position = pos;
  r.elements = elements;
  r.direction = dir;
  r.conversion = conv;
  r.options = options;
  // The material codes are attached to any row with this conversion, whatever list it was given.
  // C::Map therefore belongs only with the two material lists; with another list, the codes would
  // not match the texts.
  if (conv == C::Map) r.codes = kMaterialCodes;
  return r;
}

// A vector is a number row with its kind and element count changed, so it keeps the defaults of
// num(): both directions, no conversion and 1E-20. A vector that needs anything else must have it
// set on the row afterwards.
BindingRow vec(int no, std::string tag, std::string display, std::int32_t unit, Position pos,
               int elements) {
  BindingRow r = num(no, std::move(tag), std::move(display), unit, pos);
  r.kind = VariableKind::Vector;
  r.elements = elements;
  return r;
}

// Plain numbers carry this unit, while option rows carry eUnitNullUnit. The fin or stud frequency,
// rows 41 and 109, is the exception: a number with eUnitNullUnit.
constexpr std::int32_t kUnitless = eUnitUnitless;
constexpr std::int32_t kSmall = eUnitSmallLength;

// Lists every published row. The first argument is the variable's number, which later decides the
// row's index, so it must be unique and the numbers must run from 1 without a gap. Display names
// are no key: rows 87 and 187 are both shown as Fouling Resistance and differ only in their tagged
// names.
std::vector<BindingRow> buildRows() {
  std::vector<BindingRow> t;
  t.reserve(kPublishedVariables);
  // Options: the application.
  t.push_back(option(1, "Application", "Application", at(DTOP, 1, 7), C::Index, kApplication));

  // Geometry: bays, headers, nozzles, passes, tubes, fins, materials, louvres,
  // plenum and fan.
  t.push_back(num(2, "NumberOfBaysPerUnit", "Number of Bays per Unit", kUnitless, at(DTGM, 1, 1)));
  t.push_back(
      num(3, "NumberOfBundlesPerBay", "Number of Bundles per Bay", kUnitless, at(DTGM, 2, 1)));
  t.push_back(num(4, "NumberOfFansPerBay", "Number of Fans per Bay", kUnitless, at(DTGM, 3, 1)));
  t.push_back(option(5, "FanConfiguration", "Fan Configuration", at(DTGM, 4, 1), C::Index0,
                     kFanConfiguration));
  t.push_back(option(6, "AOrVFrame", "A or V Frame", at(DTGM, 5, 1), C::Index, kAOrVFrame));
  t.push_back(
      option(7, "TypeOfHeader", "Type of Header", at(DTGM, 1, 2), C::Index0, kTypeOfHeader));
  t.push_back(num(8, "DepthOfInletHeader", "Depth of Inlet Header", kSmall, at(DTGM, 2, 2)));
  t.push_back(num(9, "DepthOfOtherHeader", "Depth of Other Header", kSmall, at(DTGM, 3, 2)));
  t.push_back(
      num(10, "PerfPassPlates", "Perf.Pass Plates (Vel.heads lost)", kUnitless, at(DTGM, 4, 2)));
  t.push_back(option(11, "UbendConfiguration", "U-bend Configuration", at(DTGM, 5, 2), C::Index,
                     kUbendConfiguration));
  t.push_back(
      num(12, "NumberOfInletNozzles", "Number of Inlet Nozzles", kUnitless, at(DTGM, 1, 3)));
  t.push_back(
      num(13, "NumberOfOutletNozzles", "Number of Outlet Nozzles", kUnitless, at(DTGM, 2, 3)));
  t.push_back(num(14, "InsideDiameterOfInletNozzle", "Inside Diameter of Inlet Nozzle", kSmall,
                  at(DTGM, 3, 3)));
  t.push_back(num(15, "InsideDiameterOfOutletNozzle", "Inside Diameter of Outlet Nozzle", kSmall,
                  at(DTGM, 4, 3)));
  t.push_back(num(16, "NumberOfPasses", "Number of Passes", kUnitless, at(DTGM, 1, 4)));
  t.push_back(num(17, "NumberOfRows", "Number of Rows", kUnitless, at(DTGM, 2, 4)));
  t.push_back(
      option(18, "TypeOfBundle", "Type of Bundle", at(DTGM, 3, 4), C::Index0, kTypeOfBundle));
  t.push_back(num(19, "XsideStreamMassFlowDirection", "X-side Stream Mass Flow Direction",
                  kUnitless, at(DTGM, 4, 4)));
  t.push_back(
      num(20, "BundleRelativeDirection", "Bundle Relative Direction", kUnitless, at(DTGM, 5, 4)));
  t.push_back(option(21, "TubesideFlowOrientation", "Tubeside Flow Orientation", at(DTGM, 6, 4),
                     C::Index, kTubesideFlowOrientation));
  t.push_back(num(22, "RowsperPass", "Rows per Pass", kUnitless, at(DTGM, 1, 5)));
  t.push_back(num(23, "MaxNoOfTubesPerRowperPass", "Max.No.of Tubes per Row per Pass", kUnitless,
                  at(DTGM, 2, 5)));
  t.push_back(num(24, "NumberOfCircuits", "Number of Circuits", kUnitless, at(DTGM, 1, 6)));
  // The sets lie in pairs within one record: set k has its last tube number in field 2k - 1 and
  // its pass number in field 2k, so set 3 uses fields 5 and 6. Rows 91 and 92 publish such pairs
  // again, as two vectors of 81.
  t.push_back(num(25, "LastTubeNoSet1", "Last Tube No. Set1", kUnitless, at(DTGM, 1, 7)));
  t.push_back(num(26, "PassNumberSet1", "Pass Number Set 1", kUnitless, at(DTGM, 2, 7)));
  t.push_back(num(27, "LastTubeNoSet2", "Last Tube No. Set 2", kUnitless, at(DTGM, 3, 7)));
  t.push_back(num(28, "PassNumberSet2", "Pass Number Set 2", kUnitless, at(DTGM, 4, 7)));
  t.push_back(num(29, "LastTubeNoSet3", "Last Tube No. Set 3", kUnitless, at(DTGM, 5, 7)));
  t.push_back(num(30, "PassNumberSet3", "Pass Number Set 3", kUnitless, at(DTGM, 6, 7)));
  t.push_back(num(31, "NumberOfTubes", "Number of Tubes", kUnitless, at(DTGM, 1, 34)));
  t.push_back(num(32, "EffectiveLength", "Effective Length", kSmall, at(DTGM, 2, 34)));
  t.push_back(num(33, "TotalLength", "Total Length", kSmall, at(DTGM, 3, 34)));
  t.push_back(num(34, "TransversePitch", "Transverse Pitch", kSmall, at(DTGM, 4, 34)));
  t.push_back(num(35, "LayoutAngle", "Layout Angle", kUnitless, at(DTGM, 5, 34)));
  t.push_back(num(36, "LongitudinalPitch", "Longitudinal Pitch", kSmall, at(DTGM, 6, 34)));
  t.push_back(num(37, "TubeID1", "Tube ID (1)", kSmall, at(DTGM, 1, 35)));
  t.push_back(num(38, "TubeOD1", "Tube OD (1)", kSmall, at(DTGM, 2, 35)));
  t.push_back(
      option(39, "ShapeOfTubes", "Shape of Tubes", at(DTGM, 5, 35), C::Index, kShapeOfTubes));
  // Rows 40 to 44 take fields 1 to 5 of record 36, and rows 45 and 46 go on with fields 1 and 2 of
  // record 37. The vector rows 108 to 114 use the same field numbers, with row 0 and row 1 in
  // place of the two records.
  t.push_back(option(40, "FirstTypeOfFinOrStud", "First Type of Fin or Stud", at(DTGM, 1, 36),
                     C::Index0, kTypeOfFinOrStud));
  t.push_back(num(41, "FinorStudCrownFrequency1", "Fin or Stud Crown Frequency", eUnitNullUnit,
                  at(DTGM, 2, 36)));
  t.push_back(num(42, "FinOrStudTipDiaorPlateLength1", "Fin or Stud Tip Dia. or Plate Length",
                  kSmall, at(DTGM, 3, 36)));
  t.push_back(
      num(43, "MeanFinOrStudThickness1", "Mean Fin or Stud Thickness", kSmall, at(DTGM, 4, 36)));
  t.push_back(num(44, "FinRootDiameter1", "Fin Root Diameter", kSmall, at(DTGM, 5, 36)));
  t.push_back(
      num(45, "NumberOfStudsPerCrown1", "Number of Studs per Crown", kUnitless, at(DTGM, 1, 37)));
  t.push_back(num(46, "StudWidth1", "Stud Width", kSmall, at(DTGM, 2, 37)));
  t.push_back(num(47, "MajorAxisOnOutsideOfTube1", "Major Axis on outside of Tube (1)", kSmall,
                  at(DTGM, 1, 46)));
  t.push_back(num(48, "MinorAxisOnOutsideOfTube1", "Minor Axis on outside of Tube (1)", kSmall,
                  at(DTGM, 2, 46)));
  t.push_back(num(49, "TubeWallThickness1", "Tube Wall Thickness (1)", kSmall, at(DTGM, 3, 46)));
  t.push_back(num(50, "MajorAxisOfFin1", "Major Axis of Fin", kSmall, at(DTGM, 4, 46)));
  t.push_back(num(51, "MinorAxisOfFin1", "Minor Axis of Fin", kSmall, at(DTGM, 5, 46)));
  t.push_back(num(52, "FinRootThickness1", "Fin Root Thickness", kSmall, at(DTGM, 6, 46)));
  // Record 50 holds two groups of three: material, conductivity and density of the tube in fields
  // 1 to 3, and the same for the first fin in fields 4 to 6. Only the material is a C::Map option;
  // the other two are plain numbers with a unit.
  t.push_back(option(53, "TubeMaterial", "Tube", at(DTGM, 1, 50), C::Map, kSteelMaterials));
  t.push_back(num(54, "TubeThermalConductivity", "Tube: Thermal Conductivity",
                  eUnitThermalConductivity, at(DTGM, 2, 50)));
  t.push_back(num(55, "TubeDensity", "Tube: Density", eUnitMassDensity, at(DTGM, 3, 50)));
  t.push_back(option(56, "FirstFinMaterial", "First Fin", at(DTGM, 4, 50), C::Map, kFinMaterials));
  t.push_back(num(57, "FirstFinThermalConductivity", "First Fin: Thermal Conductivity",
                  eUnitThermalConductivity, at(DTGM, 5, 50)));
  t.push_back(num(58, "FirstFinDensity", "First Fin: Density", eUnitMassDensity, at(DTGM, 6, 50)));
  t.push_back(option(59, "HeaderMaterial", "Header", at(DTGM, 4, 51), C::Map, kSteelMaterials));
  t.push_back(num(60, "HeaderDensity", "Header: Density", eUnitMassDensity, at(DTGM, 5, 51)));
  t.push_back(
      option(61, "TypeOfLouvres", "Type of Louvres", at(DTGM, 1, 56), C::Index, kTypeOfLouvres));
  t.push_back(num(62, "LouvreAngleOrLossCoefficient", "Louvre Angle or Loss Coefficient", kUnitless,
                  at(DTGM, 2, 56)));
  t.push_back(option(63, "SteamCoils", "Steam Coils", at(DTGM, 3, 56), C::Index0, kNoYesNo));
  t.push_back(num(64, "PlenumDepth", "Plenum Depth", kSmall, at(DTGM, 1, 57)));
  t.push_back(num(65, "GroundClearance", "Ground Clearance", kSmall, at(DTGM, 2, 57)));
  t.push_back(num(66, "HeightAboveBundle", "Height above Bundle", kSmall, at(DTGM, 4, 57)));
  t.push_back(num(67, "ExchangerFanDiameter", "Exchanger Fan Diameter", kSmall, at(DTGM, 3, 58)));

  // Tube-side process data. The estimated pressure drop only goes to the host.
  t.push_back(num(68, "EstimatedPressureDrop", "Estimated Pressure Drop", eUnitDeltaPressure,
                  at(DTPR, 4, 6), D::OutReadIn));
  t.push_back(num(69, "HeatLoad", "Heat Load", eUnitEnthalpy, at(DTPR, 1, 7)));
  t.push_back(option(70, "WetWallDesuperheating", "Wet wall desuperheating", at(DTPR, 2, 9),
                     C::Index, kYesYesNo));
  t.push_back(option(71, "EnhancementSpecification", "Enhancement Specification", at(DTPR, 1, 11),
                     C::Index, kEnhancementOptions));
  t.push_back(num(72, "PassNumberEnhancementStarts", "Pass Number Enhancement Starts", kUnitless,
                  at(DTPR, 5, 11)));
  t.push_back(num(73, "PassNumberEnhancementStops", "Pass Number Enhancement Stops", kUnitless,
                  at(DTPR, 6, 11)));
  t.push_back(num(74, "TwistedTapeThickness", "Twisted Tape Thickness", kSmall, at(DTPR, 1, 12)));
  t.push_back(num(75, "180DegreeTwistPitch", "180 Degree Twist Pitch", kSmall, at(DTPR, 2, 12)));
  // Rows 76 to 81 fill record 13 with two points of three values each: Reynolds number, j factor
  // and friction factor. The Re-f-j sets further down list the friction factor before the j
  // factor, so the two orders must not be mixed.
  t.push_back(num(76, "ReynoldsNumber1", "Reynolds Number 1", kUnitless, at(DTPR, 1, 13)));
  t.push_back(
      num(77, "HeatTransferJFactor1", "Heat Transfer j Factor 1", kUnitless, at(DTPR, 2, 13)));
  t.push_back(num(78, "FrictionFactor1", "Friction Factor 1", kUnitless, at(DTPR, 3, 13)));
  t.push_back(num(79, "ReynoldsNumber2", "Reynolds Number 2", kUnitless, at(DTPR, 4, 13)));
  t.push_back(
      num(80, "HeatTransferJFactor2", "Heat Transfer j Factor 2", kUnitless, at(DTPR, 5, 13)));
  t.push_back(num(81, "FrictionFactor2", "Friction Factor 2", kUnitless, at(DTPR, 6, 13)));

  // X-side process data.
  t.push_back(option(82, "XsideOption", "X-side Option", at(DTPR, 1, 27), C::Xside, kXsideOption));
  // Declared D::In, unlike the winter temperature of row 86, which has the same conversion but
  // goes both ways. Apart from the simulation mode in row 190, no other row of this table has that
  // direction.
  t.push_back(num(83, "InletDryBulbDesignTemperature", "Inlet Dry Bulb Design Temperature",
                  eUnitTemperature, at(DTPR, 1, 28), D::In, C::CK));
  t.push_back(option(84, "InletHumidityParameter", "Inlet Humidity Parameter", at(DTPR, 3, 28),
                     C::Index, kInletHumidityParameter));
  t.push_back(num(85, "InletHumidityValue", "Inlet Humidity Value", kUnitless, at(DTPR, 4, 28)));
  t.push_back(num(86, "WinterDesTempForFansOnly", "Winter Des.Temp. for Fans Only",
                  eUnitTemperature, at(DTPR, 5, 28), D::Both, C::CK));
  t.push_back(num(87, "FoulingResistanceX", "Fouling Resistance", eUnitFouling, at(DTPR, 6, 30)));

  // Header of the first Re-f-j data set.
  t.push_back(num(88, "UserCodeForEnhancedSurface", "User Code for Enhanced Surface", kUnitless,
                  at(DTPF, 1, 1)));
  t.push_back(option(89, "CorrelationType", "Correlation Type", at(DTPF, 2, 1), C::Index,
                     kCorrelationType));
  t.push_back(option(90, "WhereUsed", "Where Used", at(DTPF, 3, 1), C::Index, kWhereUsed));

  // Pass arrangement and the geometry of up to four surfaces.
  t.push_back(vec(91, "LastTubeNo", "Last Tube Number", kUnitless, rule(Place::PassPair, 1), 81));
  t.push_back(vec(92, "PassNumber", "Pass Number", kUnitless, rule(Place::PassPair, 2), 81));
  // Not tied to the image: with D::None, word 0 is only a filler for the position. What the row
  // carries is its default 81, which equals the element count of rows 91 and 92 and has to change
  // with it.
  t.push_back(num(93, "NumberOfLastTubeNoSets", "Number Of Last TubeNo Sets", kUnitless, word(0),
                  D::None, C::None, 81));
  // The same form as row 93. The default 4 is the element count of the surface vectors, rows 97 to
  // 114, so a larger number of surfaces means changing all of them together.
  t.push_back(num(94, "MaxNumberTube", "Maximum Number of Surfaces", kUnitless, word(0), D::None,
                  C::None, 4));
  // Despite the similar names this is not row 31: that one is the number of tubes in record 34,
  // this one a count in field 4 of record 35. It and the next row start at 0 and have conversions
  // of their own for counts.
  t.push_back(num(95, "NumberOfTubesType", "Number Of Tubes", kUnitless, at(DTGM, 4, 35), D::Both,
                  C::Count, 0));
  t.push_back(num(96, "NumberOfSurfaces", "Number of Surfaces", kUnitless, word(kSurfaceCount),
                  D::Both, C::IntCount, 0));
  t.push_back(vec(97, "TubeID", "Tube ID", kSmall, rule(Place::TubeBore, 1), 4));
  t.push_back(vec(98, "TubeOD", "Tube OD", kSmall, rule(Place::TubeBore, 2), 4));
  // Fields 1 to 6 of this place repeat, in the same order, the fields of record 46 that rows 47 to
  // 52 publish as single values. A field moved in one group has to be moved in the other.
  t.push_back(vec(99, "MajorAxisOnOutsideOfTube", "Major Axis on outside of Tube (1)", kSmall,
                  rule(Place::Ellipse, 1), 4));
  t.push_back(vec(100, "MinorAxisOnOutsideOfTube", "Minor Axis on outside of Tube (1)", kSmall,
                  rule(Place::Ellipse, 2), 4));
  t.push_back(
      vec(101, "TubeWallThickness", "Tube Wall Thickness (1)", kSmall, rule(Place::Ellipse, 3), 4));
  t.push_back(vec(102, "MajorAxisOfFin", "Major Axis of Fin", kSmall, rule(Place::Ellipse, 4), 4));
  t.push_back(vec(103, "MinorAxisOfFin", "Minor Axis of Fin", kSmall, rule(Place::Ellipse, 5), 4));
  t.push_back(
      vec(104, "FinRootThickness", "Fin Root Thickness", kSmall, rule(Place::Ellipse, 6), 4));
  // An option row with four elements: its kind stays Enum, not Vector. Code that looks for rows
  // with several elements must go by the element count, or it misses this row and row 108. The
  // material fields count from 0 here, while the other places count from 1.
  t.push_back(option(105, "FinMaterial", "First Fin", rule(Place::Material, 0), C::Map,
                     kFinMaterials, D::Both, 4));
  t.push_back(vec(106, "FinThermalConductivity", "First Fin: Thermal Conductivity",
                  eUnitThermalConductivity, rule(Place::Material, 1), 4));
  t.push_back(
      vec(107, "FinDensity", "First Fin: Density", eUnitMassDensity, rule(Place::Material, 2), 4));
  t.push_back(option(108, "TypeOfFinOrStud", "First Type of Fin or Stud", rule(Place::FinRow, 1),
                     C::Index0, kTypeOfFinOrStud, D::Both, 4));
  t.push_back(vec(109, "FinorStudCrownFrequency", "Fin or Stud Crown Frequency", eUnitNullUnit,
                  rule(Place::FinRow, 2), 4));
  t.push_back(vec(110, "FinOrStudTipDiaorPlateLength", "Fin or Stud Tip Dia. or Plate Length",
                  kSmall, rule(Place::FinRow, 3), 4));
  t.push_back(vec(111, "MeanFinOrStudThickness", "Mean Fin or Stud Thickness", kSmall,
                  rule(Place::FinRow, 4), 4));
  t.push_back(vec(112, "FinRootDiameter", "Fin Root Diameter", kSmall, rule(Place::FinRow, 5), 4));
  // The last argument selects row 1 of the fin data. Without it, field 1 would be the type of fin
  // and field 2 the crown frequency, which rows 108 and 109 already use.
  t.push_back(vec(113, "NumberOfStudsPerCrown", "Number of Studs per Crown", kUnitless,
                  rule(Place::FinRow, 1, 1), 4));
  t.push_back(vec(114, "StudWidth", "Stud Width", kSmall, rule(Place::FinRow, 2, 1), 4));

  // The 20 Re-f-j data sets: Reynolds number, friction factor and Colburn j
  // factor of 16 points each; set 1 has no j factor vector.
  static constexpr const char* kQuantities[] = {"Reynolds Number (Re)", "Friction Factor (f)",
                                                "Colburn j Factor"};
  static constexpr const char* kSuffixes[] = {"ReynoldsNumber", "FrictionFactor", "ColburnJFactor"};
  // Set 1 takes 115 and 116, and each later set takes three numbers: field q of set s has number
  // 117 + 3(s - 2) + (q - 1). Set 2 therefore has 117 to 119, and the j factor of set 20 has 173,
  // just before row 174. Another count of sets would run into the numbers that follow.
  int number = 115;
  for (int set = 1; set <= 20; ++set) {
    for (int q = 1; q <= 3; ++q) {
      // Skipped before the number is raised, so the missing vector leaves no gap and set 2 follows
      // directly with 117.
      if (set == 1 && q == 3) continue;
      std::string name = "Set" + std::to_string(set) + kSuffixes[q - 1];
      // Two tagged names depart from the pattern: number 122 repeats its set number at the end,
      // and number 125 has it only at the end. Whoever looks these variables up by tagged name
      // must use exactly these spellings.
      if (q == 3 && set == 3) name = "Set3ColburnJFactor3";
      if (q == 3 && set == 4) name = "SetColburnJFactor4";
      t.push_back(
          vec(number++, name, kQuantities[q - 1], kUnitless, rule(Place::Refj, q, set), 16));
    }
  }

  // Printed output options.
  t.push_back(
      option(174, "UnitsOfOutput", "Units of Output", at(DTOP, 1, 1), C::Index1, kUnitsOfOutput));
  t.push_back(option(175, "PhysicalPropertiesPackage", "Physical Properties Package",
                     at(DTOP, 2, 1), C::Index, kPhysicalPropertiesPackage));
  t.push_back(num(176, "LinesperPageForLineprinterOutput", "Lines per Page for Lineprinter Output",
                  kUnitless, at(DTOP, 4, 1)));
  t.push_back(option(177, "UnitsofRepeatOutput", "Units of Repeat Output", at(DTOP, 5, 1), C::Index,
                     kUnitsofRepeatOutput));
  t.push_back(
      option(178, "FinalOutputPage", "Final Output Page", at(DTOP, 1, 2), C::Index0, kYesYesNo));
  t.push_back(option(179, "HeaderLayout", "Header Layout", at(DTOP, 2, 2), C::Index0, kYesYesNo));
  t.push_back(
      option(180, "TemperatureTable", "Temperature Table", at(DTOP, 3, 2), C::Index0, kYesYesNo));
  // Variable numbers do not follow the order in the image: this row sits in field 3 of record 1,
  // between rows 175 and 176 in fields 2 and 4. The position has to be read from at(), never
  // worked out from the neighbouring rows.
  t.push_back(option(181, "DetailedTablesOutput", "Detailed Tables Output", at(DTOP, 3, 1),
                     C::Index, kNoYesNo));
  t.push_back(
      option(182, "PressureTables", "Pressure Tables", at(DTOP, 4, 2), C::Index0, kYesYesNo));
  t.push_back(option(183, "FanAndNoiseDetails", "Fan and Noise Details", at(DTOP, 5, 2), C::Index0,
                     kNoYesNo));
  t.push_back(
      option(184, "FormattedInput", "Formatted Input", at(DTOP, 6, 2), C::Index0, kNoYesNo));
  t.push_back(option(185, "InputData", "Input Data", at(DTOP, 1, 4), C::Index0, kNoYesNo));
  t.push_back(option(186, "RepresentativeTubeDetails", "Representative Tube Details",
                     at(DTOP, 2, 4), C::Index0, kNoYesNo));

  // The tube-side value. It has a conversion of its own, C::Fouling, whereas the X-side resistance
  // in row 87 has the same unit and none, so the two rows are not interchangeable patterns.
  t.push_back(num(187, "FoulingResistance", "Fouling Resistance", eUnitFouling, at(DTPR, 2, 14),
                  D::Both, C::Fouling));
  // Altitude and gauge pressure belong to the same record as rows 83 to 86: together the six rows
  // fill its fields 1 to 6, with the pressure in field 2 and the altitude in field 6. Altitude is
  // also the one length published in eUnitLength and not in eUnitSmallLength.
  t.push_back(num(188, "Altitude", "Altitude", eUnitLength, at(DTPR, 6, 28)));
  t.push_back(num(189, "InletGaugePressure", "Inlet Gauge Pressure", eUnitPressure, at(DTPR, 2, 28),
                  D::Both, C::Pressure));

  // The calculation option and the results.
  t.push_back(num(190, "SimulationMode", "Simulation Mode", kUnitless, word(kCalculationOption),
                  D::In, C::Int));
  // The results are D::Out only, so they are not a way to hand values to the engine. Offsets into
  // the two result vectors count from 0: the tube-side flow in row 195 is the first word of vector
  // A, and this air flow is the eleventh.
  t.push_back(
      num(191, "CalculatedAirFlow", "Air Flowrate", kUnitless, word(kResultVectorA + 10), D::Out));
  // Rows 191 to 196 are published as unitless although they are flows, temperatures and a pressure
  // drop; only the two enthalpies carry a unit. Whatever scale the host sees comes from the
  // conversion on the row, here C::K.
  t.push_back(num(192, "CalculatedAirOutlet", "Air Outlet", kUnitless, word(kResultVectorB + 3),
                  D::Out, C::K));
  t.push_back(num(193, "CalculatedInletTemperature", "Inlet Temperature", kUnitless,
                  word(kResultVectorB + 0), D::Out, C::K));
  t.push_back(num(194, "CalculatedOutletTemperature", "Outlet Temperature", kUnitless,
                  word(kResultVectorB + 1), D::Out, C::K));
  t.push_back(num(195, "CalculatedFlow", "Flow", kUnitless, word(kResultVectorA + 0), D::Out));
  t.push_back(num(196, "CalculatedPressureDrop", "Pressure Drop", kUnitless,
                  word(kResultVectorB + 10), D::Out, C::Div1000));
  t.push_back(num(197, "CalculatedInletEnthalpy", "Inlet Enthalpy", eUnitEnthalpy,
                  word(kResultInletEnthalpy), D::Out));
  t.push_back(num(198, "CalculatedOutletEnthalpy", "Outlet Enthalpy", eUnitEnthalpy,
                  word(kResultOutletEnthalpy), D::Out));

  // The lookup takes row N for number N + 1, so the order must be by number, wherever a row was
  // added above. Sorting does not mend a gap or a duplicate: without number 100, index 99 would
  // hold row 101 and every later variable would get its neighbour's row.
  std::stable_sort(t.begin(), t.end(),
                   [](const BindingRow& a, const BindingRow& b) { return a.number < b.number; });
  return t;
}

// These rows all have number 0, so only their order identifies them: k counts from 0, and k = 3 is
// the inlet temperature. They are not sorted. The outlet temperature is the one that goes both
// ways; the other five are D::OutRefuseIn.
std::vector<BindingRow> buildUnpublished() {
  return {
      num(0, "TotalMassFlow", "Total Mass Flow", eUnitMassFlow, at(DTPR, 2, 1), D::OutRefuseIn),
      num(0, "InletMassQuality", "Inlet Mass Quality", kUnitless, at(DTPR, 3, 1), D::OutRefuseIn),
      num(0, "OutletMassQuality", "Outlet Mass Quality", kUnitless, at(DTPR, 4, 1), D::OutRefuseIn),
      num(0, "InletTemperature", "Inlet Temperature", eUnitTemperature, at(DTPR, 1, 6),
          D::OutRefuseIn),
      num(0, "OutletTemperature", "Outlet Temperature", eUnitTemperature, at(DTPR, 2, 6), D::Both),
      num(0, "InletPressure", "Inlet Pressure", eUnitPressure, at(DTPR, 3, 2), D::OutRefuseIn),
  };
}

const std::vector<BindingRow>& rows() {
  // Built at the first call, and only once even if several threads ask together. The vector is
  // never changed afterwards, so references and spans into it stay valid until the process ends.
  static const std::vector<BindingRow> table = buildRows();
  return table;
}

const std::vector<BindingRow>& unpublished() {
  static const std::vector<BindingRow> table = buildUnpublished();
  return table;
}

// The class of published variable N + 1 (and, for the unpublished family, of
// row N of theirs): its behaviour is that of its row.
template <std::size_t N> class PublishedVariable final : public RowBinding {
 public:
  // Indexes without a range check. It relies on buildRows giving at least kPublishedVariables
  // rows, since an instance exists for each index below that count.
  const BindingRow& row() const override { return rows()[N]; }
};
template <std::size_t N> class UnpublishedVariable final : public RowBinding {
 public:
  const BindingRow& row() const override { return unpublished()[N]; }
};

using Maker = std::unique_ptr<VariableBinding> (*)();

// A template index must be known when compiling, so one small function is made per index and
// stored in an array that can be indexed at run time. The plus sign turns each lambda, which has
// its own type, into an ordinary function pointer, so that all fit the element type Maker.
template <std::size_t... N> constexpr auto publishedMakers(std::index_sequence<N...>) {
  return std::array<Maker, sizeof...(N)>{+[]() -> std::unique_ptr<VariableBinding> {
    return std::make_unique<PublishedVariable<N>>();
  }...};
}
template <std::size_t... N> constexpr auto unpublishedMakers(std::index_sequence<N...>) {
  return std::array<Maker, sizeof...(N)>{+[]() -> std::unique_ptr<VariableBinding> {
    return std::make_unique<UnpublishedVariable<N>>();
  }...};
}

constexpr auto kPublishedMakers = publishedMakers(std::make_index_sequence<kPublishedVariables>());
// The 6 must equal the number of rows in buildUnpublished. A row added there alone could not be
// reached through makeUnpublishedBinding, and a larger number here alone would make a binding that
// reads past the end of the table.
constexpr auto kUnpublishedMakers = unpublishedMakers(std::make_index_sequence<6>());

}  // namespace

// The span refers to the static table, so a caller may keep it but does not own it. Entry i
// describes variable i + 1.
std::span<const BindingRow> publishedRows() { return rows(); }
std::span<const BindingRow> unpublishedRows() { return unpublished(); }
// Indexed by material option, 0 to 45. Finding the option for a code takes a search, because the
// codes are not in ascending order.
std::span<const float> materialCodes() { return kMaterialCodes; }

// Numbers count from 1, so 0 and anything above kPublishedVariables give a null pointer, which the
// caller has to expect. Each call makes a new object owned by the caller, while its row stays
// shared.
std::unique_ptr<VariableBinding> makePublishedBinding(int number) {
  if (number < 1 || number > kPublishedVariables) return nullptr;
  return kPublishedMakers[static_cast<std::size_t>(number - 1)]();
}

// Unlike the published numbers, k counts from 0: 0 to 5 are valid, and 6 gives a null pointer. The
// negative test comes before the cast to size_t, which would turn -1 into a huge index.
std::unique_ptr<VariableBinding> makeUnpublishedBinding(int k) {
  if (k < 0 || k >= static_cast<int>(kUnpublishedMakers.size())) return nullptr;
  return kUnpublishedMakers[static_cast<std::size_t>(k)]();
}

}  // namespace keld::engine::server
