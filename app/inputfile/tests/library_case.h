#pragma once
// The library's side of the deck tests: a KELD data set of the library over
// the program's databanks, read and written by the library's own reader and
// writer, its tables for the listings of case_snapshot.h, and the shape of
// its case as the program's writer takes it.

#include <gtest/gtest.h>

#include <memory>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "datamodel/model/data_set.h"
#include "datamodel/reader/reader_context.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

// A library data set as a host of the program's decks opens it: the KELD
// program in mode 1 of its eight modes, the compiled databank with its
// materials, the property databank, every code read to its entry (ReadQRI).
inline std::unique_ptr<datamodel::DBDataSet> libraryCase() {
  auto ds = std::make_unique<datamodel::DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  ds->ReadQRI = true;
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(KELD_PROGRAM_BANK));
  ds->ReadMaterialDataBank();
  ds->NeedPPP(true);
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(KELD_PROGRAM_PPP));
  return ds;
}

// The shape of the case the library's reader left, field by field as the
// program's writer takes it from the program's case-shape state.
inline DeckShape libraryDeckShape(const datamodel::DBDataSet& ds) {
  DeckShape s;
  s.bWriteOptionData = ds.OutputOptionData;
  s.bNo108Records = ds.KELDSymmetricalBundle;
  s.iNumberOf108Records = ds.KELDNumberOf108Lines;
  s.bHas107Record = ds.KELDBundleRepeatFeature;
  s.iRec110Field4 = ds.NumberOfKELDFinTypes;
  s.iNumberOfStreams = ds.NumberOfStreams();
  for (std::int16_t k = 0; k < s.iNumberOfStreams && k < 16; ++k)
    s.iNumberOfPressureLevels[static_cast<std::size_t>(k)] = ds.NumberOfPressureLevels(k);
  s.bWriteXSideProperties = ds.OutputXSide;
  s.iNumberOfComponents = ds.NumberOfDefinedComponents;
  for (std::int16_t c = 1; c <= s.iNumberOfComponents && c <= 20; ++c)
    s.iComponentTableLines[static_cast<std::size_t>(c - 1)] = ds.NumberOf402Cards(c);
  s.bHas600Records = ds.KELDOutputDistributionData;
  s.iNumberOf603Records = ds.KELDNumberOf603Records;
  s.iNumberOf604Records = ds.KELDNumberOf604Records;
  s.iNumberOfFins = ds.NumberOfFins;
  for (std::size_t f = 0; f < s.iFinSetState.size(); ++f)
    s.iFinSetState[f] = ds.Record710State[f];
  s.iSimulationOption = ds.KELDSimulationOption;
  return s;
}

// A case's shape on one line.
inline std::string deckShapeText(const DeckShape& s) {
  std::ostringstream t;
  t << "options " << s.bWriteOptionData << " no 108 " << s.bNo108Records << " 108 "
    << s.iNumberOf108Records << " 107 " << s.bHas107Record << " fin types " << s.iRec110Field4
    << " streams " << s.iNumberOfStreams << " levels";
  for (auto n : s.iNumberOfPressureLevels)
    t << ' ' << n;
  t << " 250 G " << s.bWriteXSideProperties << " components " << s.iNumberOfComponents
    << " 402 lines";
  for (auto n : s.iComponentTableLines)
    t << ' ' << n;
  t << " 600 " << s.bHas600Records << " 603 " << s.iNumberOf603Records << " 604 "
    << s.iNumberOf604Records << " fins " << s.iNumberOfFins << " 710";
  for (auto n : s.iFinSetState)
    t << ' ' << n;
  t << " simulation " << s.iSimulationOption;
  return t.str();
}

// The columns of a record's block that hold the case as its shape gives it:
// one a stream, 108 line, 603 line, 604 line or fin set; every column of the
// 800 block; column 0 of every other record (the further columns of a
// record that does not repeat are copies without meaning).
inline std::function<int(std::int16_t)> shapedColumns(const DeckShape& s) {
  return [s](std::int16_t record) {
    auto atLeastOne = [](int n) { return n > 1 ? n : 1; };
    if (record == 108) return atLeastOne(s.iNumberOf108Records);
    if (record >= 201 && record < 250) return atLeastOne(s.iNumberOfStreams);
    if (record == 603) return atLeastOne(s.iNumberOf603Records);
    if (record == 604) return atLeastOne(s.iNumberOf604Records);
    if (record >= 701 && record < 800) return atLeastOne(s.iNumberOfFins);
    if (record >= 800) return 1000;
    return 1;
  };
}

// The highest row of a number table below `bound` that the table holds.
inline std::int32_t heldRows(const datamodel::SingleTypes& table, std::int32_t bound) {
  std::int32_t last = -1;
  try {
    while (last < bound) {
      (void)table.Item(0, static_cast<std::int16_t>(last + 1));
      ++last;
    }
  } catch (const std::exception&) {
  }
  return last;
}

// A library data set's tables, as programParts() gives the program's.
inline CaseParts libraryParts(datamodel::DBDataSet& ds) {
  CaseParts p;
  p.blocks = {{"start", ds.gxtStartData().get()},   {"options", ds.gxtOptionData().get()},
              {"geometry", ds.gxtGeomData().get()}, {"process", ds.gxtProcessData().get()},
              {"500", ds.gxt500Data().get()},       {"600", ds.gxt600Data().get()},
              {"700", ds.gxt700Data().get()},       {"800", ds.gxt800Data().get()}};
  p.items = ds.gxtItems().get();
  p.values = {{"stream", ds.gxtPropertyItems().get(), ds.gxtPropertyData().get(), 10},
              {"component", ds.gxtCompItems().get(), ds.gxtCompData().get(), 20}};
  auto cells = [](const std::string& name, datamodel::SingleTypes& data, std::int32_t rows) {
    return CaseParts::Cells{name, &data, heldRows(data, rows)};
  };
  p.cells = {
      cells("component table", *ds.gfCompSprdShtData(), 20 * ds.gxtCompSprdShtItems()->Count()),
      cells("stream table", *ds.gfMixtureSprdShtData(), 10 * ds.gxtMixtureSprdShtItems()->Count()),
      cells("phase component", *ds.gfPhaseComponentData(), fn_iPhaseComponentLastRow()),
      cells("phase composition", *ds.gfPhaseCompositionData(),
            10 * ds.gxtPhaseCompositionItems()->Count())};
  return p;
}

}  // namespace keld::app::testing
