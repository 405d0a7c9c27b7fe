/*
 * Compares the compiled water-property constants with CSV reference tables, so an edited digit on
 * either side fails a test. A test loads its tables through mustRead, then matches rows either by
 * a key built from the row's own text or by position. Where rows are matched by position, the row
 * counts are asserted first, because the loops index the compiled arrays without bounds checks.
 * The tests share no state and can run in any order.
 */
#include "engine/propdata/iaps_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/propdata/tests/water_reference.h"

// The coefficient tables compiled into the engine are the published ones, digit for
// digit: each is compared with the reference transcription in data/reference/water.

namespace keld::engine::iaps {
namespace {

using testing::CsvTable;
using testing::readWaterReference;

// An empty table is reported with a non-fatal EXPECT, since gtest's ASSERT macros need a function
// returning void. The empty table still goes back to the caller, which then stops at its row-count
// ASSERT or at a map lookup that throws.
CsvTable mustRead(const std::string& name) {
  CsvTable t = readWaterReference(name);
  EXPECT_FALSE(t.rows.empty()) << "reference table " << name << " not found";
  return t;
}

TEST(IapsTables, HelmholtzConstantsAreThePublishedOnes) {
  const CsvTable c = mustRead("hgk-constants.csv");
  // Keying by name makes the row order in the CSV irrelevant. A missing name makes at() throw,
  // which gtest reports as a failure of this test; a repeated name keeps its last value.
  std::map<std::string, double> value;
  for (std::size_t i = 0; i < c.rows.size(); ++i)
    value[c.rows[i].at("name")] = c.number(i, "value");
  // Exact equality is deliberate here: a tolerance would let a changed last digit pass.
  EXPECT_EQ(kR, value.at("R"));
  EXPECT_EQ(kMolarMass, value.at("M"));
  EXPECT_EQ(kT0, value.at("T0"));
  EXPECT_EQ(kAlpha, value.at("alpha"));
  EXPECT_EQ(kBeta, value.at("beta"));
  EXPECT_EQ(kGamma, value.at("gamma"));
  EXPECT_EQ(kP0, value.at("p0"));
  EXPECT_EQ(kIdealGasTemperatureScale, value.at("tau_ideal"));
  EXPECT_EQ(kEnergyZero, value.at("E_engine"));
  EXPECT_EQ(kEntropyZero, value.at("S0_engine"));

  const CsvTable b = mustRead("hgk-base-b-B.csv");
  std::map<std::string, double> coef;
  for (std::size_t i = 0; i < b.rows.size(); ++i) {
    // The key joins two columns, so function "b" with power "ln" gives "bln". Case matters: "b0"
    // and "B0" are different coefficients.
    coef[b.rows[i].at("function") + b.rows[i].at("power_of_T0_over_T")] =
        b.number(i, "coefficient_cm3_per_g");
  }
  // Four b and four B terms. An extra or missing key changes this count, even one that the lookups
  // below do not ask for.
  EXPECT_EQ(coef.size(), 8u);
  EXPECT_EQ(kBLn, coef.at("bln"));
  EXPECT_EQ(kB0, coef.at("b0"));
  EXPECT_EQ(kB3, coef.at("b3"));
  EXPECT_EQ(kB5, coef.at("b5"));
  EXPECT_EQ(kVirial0, coef.at("B0"));
  EXPECT_EQ(kVirial1, coef.at("B1"));
  EXPECT_EQ(kVirial2, coef.at("B2"));
  EXPECT_EQ(kVirial4, coef.at("B4"));
}

TEST(IapsTables, ResidualAndIdealGasTermsAreThePublishedOnes) {
  const CsvTable poly = mustRead("hgk-residual-polynomial.csv");
  // Fatal on purpose: with unequal counts the loop could index past the compiled array.
  ASSERT_EQ(poly.rows.size(), kResidualPolynomial.size());
  for (std::size_t i = 0; i < poly.rows.size(); ++i) {
    // The i column only labels a failure; terms are paired by row position, so the CSV must keep
    // the compiled order.
    SCOPED_TRACE("polynomial term " + poly.rows[i].at("i"));
    EXPECT_EQ(kResidualPolynomial[i].g, poly.number(i, "g_i_J_per_g"));
    EXPECT_EQ(kResidualPolynomial[i].k, poly.number(i, "k_i"));
    EXPECT_EQ(kResidualPolynomial[i].l, poly.number(i, "l_i"));
  }
  const CsvTable ex = mustRead("hgk-residual-exponential.csv");
  ASSERT_EQ(ex.rows.size(), kResidualExponential.size());
  for (std::size_t i = 0; i < ex.rows.size(); ++i) {
    SCOPED_TRACE("exponential term " + ex.rows[i].at("i"));
    const ResidualExponentialTerm& t = kResidualExponential[i];
    EXPECT_EQ(t.g, ex.number(i, "g_i_J_per_g"));
    EXPECT_EQ(t.k, ex.number(i, "k_i"));
    EXPECT_EQ(t.l, ex.number(i, "l_i"));
    EXPECT_EQ(t.rho, ex.number(i, "rho_i_g_per_cm3"));
    EXPECT_EQ(t.t, ex.number(i, "T_i_K"));
    EXPECT_EQ(t.alpha, ex.number(i, "alpha_i"));
    EXPECT_EQ(t.beta, ex.number(i, "beta_i"));
  }
  const CsvTable ig = mustRead("hgk-ideal-gas.csv");
  ASSERT_EQ(ig.rows.size(), kIdealGas.size());
  for (std::size_t i = 0; i < ig.rows.size(); ++i) {
    SCOPED_TRACE("C" + ig.rows[i].at("i"));
    EXPECT_EQ(kIdealGas[i], ig.number(i, "C_i"));
  }
}

TEST(IapsTables, TransportTablesAreThePublishedOnes) {
  const CsvTable mu0 = mustRead("iaps85-viscosity-mu0.csv");
  ASSERT_EQ(mu0.rows.size(), kViscosityH0.size());
  for (std::size_t i = 0; i < mu0.rows.size(); ++i)
    EXPECT_EQ(kViscosityH0[i], mu0.number(i, "H_i"));
  const CsvTable mu1 = mustRead("iaps85-viscosity-mu1.csv");
  ASSERT_EQ(mu1.rows.size(), kViscosityH1.size());
  for (std::size_t i = 0; i < mu1.rows.size(); ++i) {
    // Rows carry i and columns carry j: for i = 1, j = 2 the value comes from column "H_i2" of row
    // 1, and a failure is labelled "H12".
    for (std::size_t j = 0; j < kViscosityH1[i].size(); ++j) {
      SCOPED_TRACE("H" + std::to_string(i) + std::to_string(j));
      EXPECT_EQ(kViscosityH1[i][j], mu1.number(i, "H_i" + std::to_string(j)));
    }
  }
  const CsvTable l0 = mustRead("iaps85-conductivity-lambda0.csv");
  ASSERT_EQ(l0.rows.size(), kConductivityL0.size());
  for (std::size_t i = 0; i < l0.rows.size(); ++i)
    EXPECT_EQ(kConductivityL0[i], l0.number(i, "L_k"));
  const CsvTable l1 = mustRead("iaps85-conductivity-lambda1.csv");
  ASSERT_EQ(l1.rows.size(), kConductivityL1.size());
  for (std::size_t i = 0; i < l1.rows.size(); ++i) {
    for (std::size_t j = 0; j < kConductivityL1[i].size(); ++j) {
      SCOPED_TRACE("L" + std::to_string(i) + std::to_string(j));
      EXPECT_EQ(kConductivityL1[i][j], l1.number(i, "L_i" + std::to_string(j)));
    }
  }

  const CsvTable c = mustRead("iaps85-transport-constants.csv");
  // Values stay as text until num asks for them, so only the names looked up below have to parse
  // as numbers.
  std::map<std::string, std::string> value;
  for (const auto& row : c.rows)
    value[row.at("name")] = row.at("value");
  const auto num = [&](const char* name) { return CsvTable::parseNumber(value.at(name)); };
  EXPECT_EQ(kTransportT, num("T_star"));
  EXPECT_EQ(kTransportRho, num("rho_star"));
  EXPECT_EQ(kTransportP, num("p_star"));
  EXPECT_EQ(kViscosityScale, num("mu_star"));
  EXPECT_EQ(kConductivityScale, num("lambda_star"));
  EXPECT_EQ(kMu2Factor, num("mu2_factor"));
  EXPECT_EQ(kMu2Exponent, num("mu2_exponent"));
  EXPECT_EQ(kMu2ChiMin, num("mu2_chi_min"));
  EXPECT_EQ(kLambda2C, num("lambda2_C"));
  EXPECT_EQ(kLambda2ChiExponent, num("lambda2_chi_exponent"));
  EXPECT_EQ(kLambda2TCoefficient, num("lambda2_T_coeff"));
  EXPECT_EQ(kLambda2RhoExponent, num("lambda2_rho_exponent"));
}

TEST(IapsTables, AuxiliarySaturationEquationsAreThePublishedOnes) {
  const CsvTable aux = mustRead("iaps86-aux-saturation.csv");
  // Pointers avoid copying the tables, and the array type fixes six terms per equation at compile
  // time.
  const std::map<std::string, const std::array<AuxiliaryTerm, 6>*> tables{
      {"vapour_pressure", &kAuxVapourPressure},
      {"liquid_density", &kAuxLiquidDensity},
      {"vapour_density", &kAuxVapourDensity},
  };
  // Three equations of six terms each.
  ASSERT_EQ(aux.rows.size(), 18u);
  for (std::size_t i = 0; i < aux.rows.size(); ++i) {
    const std::string& eq = aux.rows[i].at("equation");
    SCOPED_TRACE(eq + " " + aux.rows[i].at("n"));
    // The file counts terms from 1, so n = 1 reads index 0 and n = 6 reads index 5. n must stay
    // within 1 to 6, as the array access is unchecked. Rows may come in any order, because
    // equation and n select the term.
    const std::size_t n = static_cast<std::size_t>(aux.number(i, "n")) - 1;
    const AuxiliaryTerm& term = (*tables.at(eq))[n];
    EXPECT_EQ(term.coefficient, aux.number(i, "coefficient"));
    // Allows four units in the last place for rounding in the exponent, unlike the exact check on
    // the coefficient.
    EXPECT_DOUBLE_EQ(term.exponent, aux.number(i, "exponent_of_tau"));
  }
}

TEST(IapsTables, StartTableIsTheComputedOneWithItsTellingRows) {
  const CsvTable z = mustRead("z-start-table-computed.csv");
  ASSERT_EQ(z.rows.size(), kZStartPressures.size());
  // The extra header cell is the pressure column, hence the j + 1 below.
  ASSERT_EQ(z.header.size(), kZStartTemperatures.size() + 1);
  for (std::size_t j = 0; j < kZStartTemperatures.size(); ++j) {
    // The temperature is read from the column heading itself: substr(2) drops a two-character
    // prefix, and stod reads the number that follows and ignores any text after it.
    EXPECT_EQ(kZStartTemperatures[j], std::stod(z.header[j + 1].substr(2)));
  }
  for (std::size_t i = 0; i < z.rows.size(); ++i) {
    EXPECT_EQ(kZStartPressures[i], z.number(i, "p_MPa"));
    for (std::size_t j = 0; j < kZStartTemperatures.size(); ++j) {
      // The table holds single-precision values, so the reference is narrowed first; a decimal
      // such as 0.9985 differs between float and double and would fail an exact comparison.
      EXPECT_EQ(kZStart[i][j], static_cast<float>(z.number(i, z.header[j + 1])));
    }
  }
  // The rows the routine is known by: 0.1 MPa, 22.5 MPa and 100 MPa.
  EXPECT_EQ(kZStart[0][0], 0.9985f);
  // These literals do not come from the CSV, so changing the table and its reference together
  // still fails here.
  EXPECT_EQ(kZStart[0][15], 0.9999f);
  // Row 5 is 22.5 MPa. Its first columns are pinned one by one because the values climb steeply
  // there: 0.1618 to 0.4092 in one step, then by 0.1008 and 0.0594.
  EXPECT_EQ(kZStart[5][0], 0.1618f);
  EXPECT_EQ(kZStart[5][1], 0.4092f);
  EXPECT_EQ(kZStart[5][2], 0.5100f);
  EXPECT_EQ(kZStart[5][3], 0.5694f);
  EXPECT_EQ(kZStart[5][15], 0.9877f);
  EXPECT_EQ(kZStart[16][0], 0.4585f);
  EXPECT_EQ(kZStart[16][15], 0.9691f);
}

}  // namespace
}  // namespace keld::engine::iaps
