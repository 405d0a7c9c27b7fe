// Reads decks through the data model's input-file reader, the way a host of
// the library does: the compiled KELD and physical-property databanks loaded
// into a data set with its defaults, then one case of each deck read (every
// box answered at once and counted). For whole-process measurements
// (farm-bench, /usr/bin/time) of the reader, and for comparing two builds'
// readings: with -w FOLDER each data set read is written back by the
// library's writer as FOLDER/<n>.KDI, and FOLDER/<n>.txt holds the read's
// flags, its boxes and every value the data set holds after it (each cell
// of each value table with its identity, numbers, text, source and display
// state, the enumeration entries, the counts and unit sets): two builds that
// read alike write the same files.
//
//   keld_read_deck [-w FOLDER] DECK...    (no deck: the databanks only)

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "bench/loaded_data_set.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/thermo_streams.h"
#include "platform/ui.h"

namespace {

using keld::datamodel::DBDataSet;
using keld::datamodel::ItemDataType;

std::unique_ptr<DBDataSet> loaded() { return keld::bench::loadedDataSet(); }

// A text with its control bytes (the padding NULs among them) as \xNN.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '\\' || c >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out;
}

void value(std::ostream& out, const ItemDataType& v) {
  std::uint32_t bits = 0;
  const float f = v.fFloatVal();
  std::memcpy(&bits, &f, sizeof bits);
  char number[16];
  std::snprintf(number, sizeof number, "%08X", bits);
  out << v.iInpRecNum() << ' ' << v.iItemNumber() << ' ' << v.iItemIndex() << " i" << v.iIntVal()
      << " f" << number << " s" << v.Source() << " u" << v.UserEnteredData() << " l"
      << v.LastUnits() << " [" << escaped(v.sStrVal()) << "] [" << escaped(v.LastDisplay())
      << "]\n";
}

// Every cell of a value table, repetition by repetition (a cell not made yet
// is made from its template, alike in both builds).
void table(std::ostream& out, const char* name, keld::datamodel::ItemDataTypes& t) {
  out << "table " << name << ' ' << t.Count() << " grid " << t.hasGrid() << ' ' << t.gridWidth()
      << '\n';
  const int rows = t.hasGrid() ? t.gridWidth() : 0;
  for (int r = 0; r <= rows; ++r)
    for (std::int32_t p = 0; p < t.Count(); ++p) {
      out << r << ':' << p << ' ';
      value(out, *t.Item(static_cast<std::int16_t>(r), static_cast<std::int16_t>(p)));
    }
}

// The last stream of an old-style table, -1 while it is not sized.
template <class Table> std::int32_t lastStream(const Table& t) {
  try {
    return t.Count();
  } catch (const std::exception&) {
    return -1;
  }
}

// An old-style table of values: every cell its bounds hold.
void oldStyle(std::ostream& out, const char* name, keld::datamodel::DataTypes& t) {
  const std::int32_t streams = lastStream(t);
  out << "old " << name << ' ' << streams << '\n';
  for (std::int32_t s = 0; s <= streams; ++s)
    for (std::int16_t k = 0;; ++k) {
      keld::datamodel::ItemDataTypePtr v;
      try {
        v = t.Item(static_cast<std::int16_t>(s), k);
      } catch (const std::exception&) {
        break;
      }
      out << s << ':' << k << ' ';
      value(out, *v);
      if (k == INT16_MAX) break;
    }
}

void numbers(std::ostream& out, const char* name, keld::datamodel::SingleTypes& t) {
  const std::int32_t streams = lastStream(t);
  out << "single " << name << ' ' << streams << '\n';
  for (std::int32_t s = 0; s <= streams; ++s) {
    out << s << ':';
    for (std::int16_t k = 0;; ++k) {
      float f = 0;
      try {
        f = t.Item(static_cast<std::int16_t>(s), k);
      } catch (const std::exception&) {
        break;
      }
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      char number[16];
      std::snprintf(number, sizeof number, " %08X", bits);
      out << number;
      if (k == INT16_MAX) break;
    }
    out << '\n';
  }
}

void dataSet(std::ostream& out, DBDataSet& ds) {
  out << "mode " << ds.CalculationMode() << " basic " << ds.BasicMode << " streams "
      << ds.NumberOfStreams() << " defined components " << ds.NumberOfDefinedComponents
      << " fins " << ds.NumberOfFins << " fin types " << ds.NumberOfKELDFinTypes << " low fins "
      << ds.NumberOfLowFinCodes << " tube shape " << ds.KELDTubeShape << " symmetrical "
      << ds.KELDSymmetricalBundle << " repeat " << ds.KELDBundleRepeatFeature << " 108 "
      << ds.KELDNumberOf108Lines << " x-side " << ds.KELDXSideOption << ' ' << ds.KELDXSideMethod
      << " distribution " << ds.KELDOutputDistributionData << " 603 " << ds.KELDNumberOf603Records
      << " 604 " << ds.KELDNumberOf604Records << " simulation " << ds.KELDSimulationOption
      << " options " << ds.OutputOptionData << " output x-side " << ds.OutputXSide
      << " execution file " << ds.CreateExecutionFile << " thermo units " << ds.ThermoUnitsSet
      << " refusal [" << escaped(ds.ReadRefusal) << "]\n710";
  for (const auto s : ds.Record710State) out << ' ' << s;
  out << "\ncomponents";
  for (std::int16_t s = 0; s <= 15; ++s) out << ' ' << ds.NumberOfComponents(s);
  out << "\nlevels";
  for (std::int16_t s = 0; s <= 15; ++s) out << ' ' << ds.NumberOfPressureLevels(s);
  out << "\n402";
  for (std::int16_t c = 1; c <= 20; ++c) out << ' ' << ds.NumberOf402Cards(c);
  out << "\nunits";
  for (std::int16_t i = 0; i <= 70; ++i)
    for (std::int16_t j = 0; j <= 8; ++j) out << ' ' << ds.UnitsCurrentBlocks(i, j);
  out << "\nthermo streams " << (ds.StreamData ? ds.StreamData->Count() : -1) << '\n';
  auto& enums = *ds.gxtEnums();
  out << "enumerations " << enums.Count() << '\n';
  for (std::int32_t e = 0; e < enums.Count(); ++e) {
    const auto entry = enums.Item(static_cast<std::int16_t>(e));
    out << e << " [" << escaped(entry->sStoredVal) << "] [" << escaped(entry->sDisplayVal) << "] "
        << entry->iPictureIndex << '\n';
  }
  table(out, "start", *ds.gxtStartData());
  table(out, "options", *ds.gxtOptionData());
  table(out, "geometry", *ds.gxtGeomData());
  table(out, "process", *ds.gxtProcessData());
  table(out, "500", *ds.gxt500Data());
  table(out, "600", *ds.gxt600Data());
  table(out, "700", *ds.gxt700Data());
  table(out, "800", *ds.gxt800Data());
  table(out, "900", *ds.gxt900Data());
  oldStyle(out, "properties", *ds.gxtPropertyData());
  oldStyle(out, "components", *ds.gxtCompData());
  numbers(out, "component sheet", *ds.gfCompSprdShtData());
  numbers(out, "mixture sheet", *ds.gfMixtureSprdShtData());
  numbers(out, "phase components", *ds.gfPhaseComponentData());
  numbers(out, "phase compositions", *ds.gfPhaseCompositionData());
}

}  // namespace

int main(int argc, char** argv) {
  std::string boxes;
  keld::platform::setPrompt([&boxes](const std::string& text, const std::string&, int flags) {
    boxes += text + "\n";
    return keld::platform::defaultButton(flags);
  });
  int first = 1;
  std::string folder;
  if (argc > 2 && std::string(argv[1]) == "-w") {
    folder = argv[2];
    first = 3;
  }
  // No deck: the databanks are loaded once all the same (the fixed part of
  // a read's process).
  if (first >= argc) loaded();
  int refused = 0;
  for (int i = first; i < argc; ++i) {
    auto ds = loaded();
    boxes.clear();
    ds->fn_ReadInputFile(argv[i], nullptr);
    if (ds->ErrorReadingInputFile || ds->ErrorReadingStart) ++refused;
    if (folder.empty()) continue;
    const std::string stem = folder + "/" + std::to_string(i - first + 1);
    std::ofstream out(stem + ".txt");
    out << argv[i] << "\nflags " << ds->ErrorReadingInputFile << " " << ds->ErrorReadingStart
        << " " << ds->FatalErrorFound << "\nboxes\n"
        << boxes << "data set\n";
    dataSet(out, *ds);
    if (!ds->ErrorReadingInputFile && !ds->ErrorReadingStart) ds->sb_WriteInputData(stem + ".KDI");
  }
  std::printf("%d decks read, %d refused\n", argc - first, refused);
  return 0;
}
