#pragma once
// The property sections of the interface file: the property package's
// control section (%%CONP), then per property table in use its property
// section (%%PROP), its temperature-enthalpy-quality curve (%%STHX, WRTSTH)
// and its composition section (%%FRAC), and the component names (%%CNAM)
// when any stream has component data. The stream sections (%%STRE) read the
// same tables.
//
// The writers read the property tables through PropertyTables, a plain copy
// of what the package's store holds (propertyTables() takes it; of a table
// not in use, stream 0, only that stream, which is all the writers read of
// it), so that a test can give tables of its own.

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace keld::engine {

inline constexpr int kInterfaceTables = 25;
inline constexpr int kInterfaceStreams = 15;
inline constexpr int kInterfaceComponents = 20;
inline constexpr int kInterfaceTablePoints = 24;
inline constexpr int kInterfaceCurvePoints = 26;
inline constexpr int kCurveGridPoints = 120;

// One property table: one stream at one pressure level.
struct PropertyTable {
  int stream = 0;  // 0 = the table is not in use
  int level = 1;   // place among its stream's tables, from 1
  std::string name = std::string(20, ' ');
  float pressure = 0.0f;            // Pa
  int phase = 0;                    // 0 liquid, 1 vapour, 2 two-phase
  int source = 1;                   // data-source code; -1 and -2 stand for sources 8 and 9
  int bank = 0;                     // data-bank code
  int vle = 0;                      // vapour-liquid equilibrium method
  int thx = 1;                      // T-h-x override code 1 to 5
  int pressureMode = 1;             // pressure dependence: 1 ignored, 2 estimated, 3 interpolated
  int components = 0;               // NC
  std::array<int, 4> outputCode{};  // the four digits of the output code
  int extra1 = 0;
  int extra2 = 0;
  int nonNewtonianCode = 0;
  float shearRate = 1.0e-20f;
  std::array<float, 2> powerLaw{1.0e-20f, 1.0e-20f};
  std::array<float, 2> limits1{1.0e-20f, 1.0e-20f};
  std::array<float, 2> limits2{1.0e-20f, 1.0e-20f};
  float flowrate = 1.0e-20f;  // flowrate of the table's heat-load data
  int NL = 0;  // liquid points: T, density, cp, viscosity, conductivity, surface tension
  std::array<std::array<float, 6>, kInterfaceTablePoints> liquid{};
  int NV = 0;  // vapour points: T, density, cp, viscosity, conductivity, molecular weight
  std::array<std::array<float, 6>, kInterfaceTablePoints> vapour{};
  int N2 = 0;  // two-phase points: T, h, x, latent heat, dT/dh, dx/dh
  int LO = 0;  // points LO to HI carry the last three
  int HI = 0;
  std::array<std::array<float, 6>, kInterfaceCurvePoints> twoPhase = [] {
    std::array<std::array<float, 6>, kInterfaceCurvePoints> rows{};
    rows[0][0] = 1.0e-20f;  // no first two-phase temperature
    return rows;
  }();
  std::array<int, 5> boundary{};  // phase-boundary integers 1 to 5
  // Phase-composition points: T, liquid h, vapour h, vapour mole fraction,
  // and per component slot the liquid and vapour mole fractions.
  std::array<std::array<float, 4>, kInterfaceCurvePoints> split{};
  std::array<std::array<std::array<float, 2>, kInterfaceComponents>, kInterfaceCurvePoints>
      fractions{};
  float splitReference = 1.0e-20f;
};

struct PropertyStream {
  float molecularWeight = 1.0e-20f;
  std::array<float, 2> limits{1.0e-20f, 1.0e-20f};
  int FC = 0;  // first and last component number, FC 0 = no component data
  int LC = 0;
  std::array<float, kInterfaceComponents> massFraction{};  // by component number
  std::array<float, kInterfaceComponents> moleFraction{};
};

struct PropertyComponent {
  std::string name = std::string(20, ' ');
  int source = 0;
  int bank = 0;
  int phase = 0;
  float molecularWeight = 1.0e-20f;
};

struct PropertyTables {
  std::array<PropertyTable, kInterfaceTables> tables;     // table I at [I - 1]
  std::array<PropertyStream, kInterfaceStreams> streams;  // stream S at [S - 1]
  std::array<PropertyComponent, kInterfaceComponents> components;
  float packageVersion = 0.0f;
  std::array<int, 3> packageDate{};  // the three two-digit fields of the date
};

// The tables as the property package holds them (some 160 kB: the caller
// keeps them on the heap).
std::unique_ptr<PropertyTables> propertyTables();

// The temperature and vapour quality of a stream at a specific enthalpy and
// pressure (the property package's evaluation by default).
using CurvePoint = std::function<void(int stream, float pressure, float h, float& t, float& x)>;
CurvePoint packageCurvePoint();

// The property sections, with identifier 11 in the control section.
void WRTPPS(int unit, int identifier, const PropertyTables& p, const CurvePoint& point);
// The curve section of table I (nothing when its N2 is 0).
void WRTSTH(int unit, const PropertyTables& p, int I, const CurvePoint& point);

// The 120 enthalpies of the curve of a table's two-phase points: equally
// spaced from 5 % of the enthalpy range below the first point to 5 % above
// the last, each point's enthalpy replacing the grid value nearest before it.
std::array<float, kCurveGridPoints> curveGrid(const PropertyTable& t);

}  // namespace keld::engine
