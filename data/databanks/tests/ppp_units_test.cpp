// Every real of the physical-property databank converts between its unit set
// and internal units as the engine's property package converts that quantity
// (the package's factors and temperature rule per unit system; SI value =
// shown value x factor), within 1E-4 relative.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "bank_data_sets.h"
#include "keld_test_paths.h"

namespace keld::datamodel {
namespace ppp_units_test {

// The engine's property quantities and their factors in unit systems 1, 2, 3.
enum class Quantity {
  None,
  Temperature,
  Density,
  SpecificHeat,
  Viscosity,
  Conductivity,
  SurfaceTension,
  Pressure,
  Enthalpy,
  MassFlow
};

struct Factors {
  double si, british, metric;
};
const std::map<Quantity, Factors> kPackageFactors = {
    {Quantity::None, {1, 1, 1}},
    {Quantity::Density, {1, 16.0185, 1}},
    {Quantity::SpecificHeat, {1000, 4186.8, 4186.8}},
    {Quantity::Viscosity, {0.001, 0.001, 0.001}},
    {Quantity::Conductivity, {1, 1.73073, 1.163}},
    {Quantity::SurfaceTension, {0.001, 0.001, 0.001}},
    {Quantity::Pressure, {100000, 6894.76, 98066.5}},
    {Quantity::Enthalpy, {1000, 2326, 4186.8}},
    {Quantity::MassFlow, {0.000277778, 0.000125998, 0.000277778}},
};

// The shown value of an internal one in unit system 1 to 3, as the package has it.
double packageShown(Quantity q, int system, double internal) {
  if (q == Quantity::Temperature) {
    const double scale = system == 2 ? 0.5555555 : 1.0;
    const double offset = system == 2 ? 255.3722 : 273.15;
    return (internal - offset) / scale;
  }
  const Factors& f = kPackageFactors.at(q);
  return internal / (system == 1 ? f.si : system == 2 ? f.british : f.metric);
}

using Q = Quantity;

// What each real is, by the engine's checks of its line and item.
const std::map<int, Quantity> kStreamHeader =
    {
        {10, Q::Temperature}, {12, Q::None}, {14, Q::Pressure}, {15, Q::MassFlow},
        {16, Q::Temperature}, {21, Q::None}, {22, Q::None},     {23, Q::None},
        {24, Q::None},  // the diffusion coefficient: held as given (no quantity of the units table)
        {26, Q::Temperature},
};
const std::map<int, Quantity> kComponentHeader = {
    {9, Q::None},         {10, Q::None}, {11, Q::Temperature}, {12, Q::Pressure},
    {13, Q::Density},     {14, Q::None}, {15, Q::None},        {16, Q::Temperature},
    {17, Q::Temperature}, {19, Q::None}, {20, Q::None},
};
// Tables by line; the row layouts, the extra lines and the interaction and
// Wagner lines carry several quantities or none and are held as given.
const std::map<int, Quantity> kTables = {
    {311, Q::Temperature},  {312, Q::Density},      {313, Q::SpecificHeat},
    {314, Q::Viscosity},    {315, Q::Conductivity}, {316, Q::SurfaceTension},
    {321, Q::Temperature},  {322, Q::Enthalpy},     {323, Q::None},
    {324, Q::Enthalpy},     {325, Q::Enthalpy},     {327, Q::None},
    {328, Q::None},         {331, Q::Temperature},  {332, Q::Density},
    {333, Q::SpecificHeat}, {334, Q::Viscosity},    {335, Q::Conductivity},
    {411, Q::Temperature},  {412, Q::Density},      {413, Q::SpecificHeat},
    {414, Q::Viscosity},    {415, Q::Conductivity}, {416, Q::SurfaceTension},
    {421, Q::Pressure},     {422, Q::Enthalpy},     {423, Q::Enthalpy},
    {431, Q::Temperature},  {432, Q::Enthalpy},     {433, Q::SpecificHeat},
    {434, Q::Viscosity},    {435, Q::Conductivity},
};

std::unique_ptr<DBDataSet> pppOnly() { return loadedDataSet(Banks::Property); }

void expectConvertsLike(DBDataSet& ds, const ItemType& d, Quantity q) {
  ASSERT_FALSE(d.sUnits.empty());
  const auto position = static_cast<std::int16_t>(d.sUnits[0] - 'A' + 1);
  for (int system = 1; system <= 3; ++system) {
    for (double internal : {300.0, 2.5}) {
      float shown = 0;
      std::string text, name;
      ds.ConvertUnits(1, static_cast<std::int16_t>(system), position, static_cast<float>(internal),
                      shown, text, name);
      const double expected = packageShown(q, system, internal);
      EXPECT_NEAR(shown, expected, 1e-4 * std::fabs(expected))
          << "unit set " << system << ", internal " << internal;
    }
  }
}

TEST(PPPUnits, EveryRealConvertsLikeTheEnginesQuantity) {
  auto ds = pppOnly();
  struct Header {
    const char* what;
    ItemTypes* items;
    const std::map<int, Quantity>* expected;
  } headers[] = {{"stream", ds->gxtPropertyItems().get(), &kStreamHeader},
                 {"component", ds->gxtCompItems().get(), &kComponentHeader}};
  for (const Header& h : headers) {
    int reals = 0;
    for (std::int32_t k = 0; k < h.items->Count(); ++k) {
      auto d = h.items->Item(static_cast<std::int16_t>(k));
      if (d->iDataType != 2) continue;
      SCOPED_TRACE(std::string(h.what) + " " + std::to_string(k) + " " + trimBlanks(d->sLabel));
      ++reals;
      auto e = h.expected->find(static_cast<int>(k));
      ASSERT_NE(e, h.expected->end()) << "a real the table does not know";
      expectConvertsLike(*ds, *d, e->second);
    }
    EXPECT_EQ(reals, static_cast<int>(h.expected->size())) << h.what;
  }
  struct Table {
    RecordTypes* records;
    ItemTypes* items;
  } tables[] = {
      {ds->gxtCompSprdShtRecords().get(), ds->gxtCompSprdShtItems().get()},
      {ds->gxtMixtureSprdShtRecords().get(), ds->gxtMixtureSprdShtItems().get()},
      {ds->gxtPhaseComponentRecords().get(), ds->gxtPhaseComponentItems().get()},
      {ds->gxtPhaseCompositionRecords().get(), ds->gxtPhaseCompositionItems().get()},
  };
  for (const Table& t : tables) {
    for (std::int32_t r = 0; r < t.records->Count(); ++r) {
      auto record = t.records->Item(static_cast<std::int16_t>(r));
      auto e = kTables.find(record->iRecNum);
      for (std::int16_t p = 0; p < record->iItemCount; ++p) {
        auto d = t.items->Item(static_cast<std::int16_t>(record->iItemIndex + p));
        SCOPED_TRACE(std::to_string(record->iRecNum) + " " + trimBlanks(d->sLabel));
        Quantity q = e != kTables.end() ? e->second : Quantity::None;
        // The phase components: identifier, molecular weight, critical temperature.
        if (record->iRecNum == 350 && (record->iItemIndex + p) % 3 == 2) q = Quantity::Temperature;
        expectConvertsLike(*ds, *d, q);
      }
    }
  }
}

}  // namespace ppp_units_test
}  // namespace keld::datamodel
