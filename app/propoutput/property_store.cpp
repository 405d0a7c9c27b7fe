#include "app/propoutput/property_store.h"

#include <cmath>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"

namespace keld::app {

PropertyStore gPropStore;
std::array<float, 7> gfPPRecord{};

bool fn_bPPValueSet(float value) { return value < 1.0e-21f || value > 1.0e-19f; }

std::int16_t fn_iPropUnitSet() {
  const std::int16_t u = gPropStore.giPropUnitSet;
  return u >= 1 && u <= 6 ? u : std::int16_t{1};
}

namespace {

[[noreturn]] void failIndex() { throw ReadFailure(ReadFailureKind::IndexOutOfTable); }

// Six numbers into gfPPRecord(1..6), free format across lines.
void readRecord(ResultsFile& f) {
  for (std::size_t k = 1; k <= 6; ++k)
    gfPPRecord[k] = f.readSingle();
}
float rec(int k) { return gfPPRecord[static_cast<std::size_t>(k)]; }
// A comment line or an end line, not checked.
void skipItem(ResultsFile& f) { f.readText(); }

// A count from the file, rounded, within 0 to hi: failure 104 beyond,
// however far (a count that would not even fit the 16-bit store).
std::int16_t countOf(float v, int hi) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r >= 0.0 && r <= hi)) failIndex();
  return static_cast<std::int16_t>(r);
}
// An index from the file into an array of `size` elements.
std::size_t indexInto(float v, std::size_t size) {
  if (size == 0) failIndex();
  return static_cast<std::size_t>(countOf(v, static_cast<int>(size) - 1));
}

std::string trimRight(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The rows of one table of a %%PROP section: six values per point.
using Rows = std::vector<std::array<float, 6>>;
Rows readRows(ResultsFile& f, int count) {
  Rows rows(static_cast<std::size_t>(count));
  if (count == 0) return rows;
  skipItem(f);  // the column headings
  for (auto& row : rows) {
    readRecord(f);
    for (std::size_t k = 0; k < 6; ++k)
      row[k] = gfPPRecord[k + 1];
  }
  return rows;
}

std::array<float, kPropCurvePoints + 1> readCurve(ResultsFile& f) {
  std::array<float, kPropCurvePoints + 1> values{};
  skipItem(f);  // the block's heading
  for (std::size_t p = 1; p <= kPropCurvePoints; ++p)
    values[p] = f.readSingle();
  return values;
}

template <typename T> void growTo(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

}  // namespace

void sb_ReadCONPSection(ResultsFile& f) {
  readRecord(f);  // record 1: the package's identity, not used
  readRecord(f);
  const std::int16_t streams = countOf(rec(1), kPropMaxStreams);
  const std::int16_t sets = countOf(rec(2), kPropMaxSets);
  skipItem(f);  // the end line

  PropertyStore& s = gPropStore;
  s.giPropStreamCount = streams;
  s.giPropSetCount = sets;
  const auto n = static_cast<std::size_t>(sets) + 1;
  s.giPropSetStream.assign(n, 0);
  s.gfPropSetPressure.assign(n, 0.0f);
  s.giPropLiquidPoints.assign(n, 0);
  s.giPropVapourPoints.assign(n, 0);
  s.giPropTwoPhasePoints.assign(n, 0);
  s.giPropLastLatentPoint.assign(n, 0);
  s.gfSTHXCurve.assign(kPropCurvePoints + 1, 4, n);
}

void sb_ReadPROPSection(ResultsFile& f, const std::string& streamName) {
  PropertyStore& s = gPropStore;
  readRecord(f);  // record 1
  // The per-set arrays exist only after this read's %%CONP.
  const std::size_t set = indexInto(rec(4), s.giPropSetStream.size());
  const std::size_t stream = indexInto(rec(2), static_cast<std::size_t>(s.giPropStreamCount) + 1);
  const float pressure = rec(5);
  const std::int16_t unitSet = roundInt(rec(6));
  readRecord(f);  // record 2
  const std::int16_t liquid = countOf(rec(3), kPropMaxTablePoints);
  const std::int16_t vapour = countOf(rec(6), kPropMaxTablePoints);
  readRecord(f);  // record 3
  const std::int16_t twoPhase = countOf(rec(3), kPropMaxTwoPhasePoints);
  for (int r = 4; r <= 7; ++r)
    readRecord(f);
  const Rows liquidRows = readRows(f, liquid);
  const Rows vapourRows = readRows(f, vapour);
  // The two-phase heading comes even when the table is empty.
  skipItem(f);
  Rows twoPhaseRows(static_cast<std::size_t>(twoPhase));
  for (auto& row : twoPhaseRows) {
    readRecord(f);
    for (std::size_t k = 0; k < 6; ++k)
      row[k] = gfPPRecord[k + 1];
  }
  // The end line, read here also after an empty two-phase table: left to
  // the key test, " %%END PROP" would be taken for the key of another
  // %%PROP section.
  skipItem(f);

  const auto streams = static_cast<std::size_t>(s.giPropStreamCount) + 1;
  growTo(s.giPropSetsOfStream, streams);
  growTo(s.gsPropStreamName, streams);
  s.gsPropStreamName[stream] = trimRight(streamName);
  ++s.giPropSetsOfStream[stream];
  s.giPropSetStream[set] = static_cast<std::int16_t>(stream);
  s.gfPropSetPressure[set] = pressure;
  s.giPropUnitSet = unitSet;
  for (std::int16_t count : {liquid, vapour, twoPhase})
    if (count > s.giPropMaxPoints) s.giPropMaxPoints = count;
  s.giPropLiquidPoints[set] = liquid;
  s.giPropVapourPoints[set] = vapour;
  s.giPropTwoPhasePoints[set] = twoPhase;
  s.gfPropData.resize(static_cast<std::size_t>(s.giPropMaxPoints) + 1,
                      static_cast<std::size_t>(s.giPropSetCount) + 1, kPropQuantityCodes + 1);
  auto store = [&](const Rows& rows, std::size_t firstCode) {
    for (std::size_t p = 0; p < rows.size(); ++p)
      for (std::size_t k = 0; k < 6; ++k)
        s.gfPropData.at(p + 1, set, firstCode + k) = rows[p][k];
  };
  store(liquidRows, 1);
  store(vapourRows, 7);
  store(twoPhaseRows, 13);
  for (std::size_t p = 0; p < twoPhaseRows.size(); ++p)
    if (fn_bPPValueSet(twoPhaseRows[p][3]))
      s.giPropLastLatentPoint[set] = static_cast<std::int16_t>(p + 1);
}

void sb_ReadSTHXSection(ResultsFile& f) {
  PropertyStore& s = gPropStore;
  readRecord(f);  // record 1
  const std::size_t set = indexInto(rec(4), s.gfSTHXCurve.size3());
  const float quality = rec(5);
  readRecord(f);  // record 2, not used
  const auto temperatures = readCurve(f);
  const auto enthalpies = readCurve(f);
  std::array<float, kPropCurvePoints + 1> qualities{};
  if (quality == 2.0f) qualities = readCurve(f);
  else qualities.fill(quality);
  skipItem(f);  // the end line

  for (std::size_t p = 1; p <= kPropCurvePoints; ++p) {
    s.gfSTHXCurve.at(p, 1, set) = temperatures[p];
    s.gfSTHXCurve.at(p, 2, set) = enthalpies[p];
    s.gfSTHXCurve.at(p, 3, set) = qualities[p];
  }
}

void sb_ReadFRACSection(ResultsFile& f) {
  PropertyStore& s = gPropStore;
  // The engine writes at most one composition block per property set.
  if (giFracSectionCount >= kPropMaxSets) failIndex();
  readRecord(f);  // record 1
  const std::size_t stream = indexInto(rec(2), static_cast<std::size_t>(s.giPropStreamCount) + 1);
  const std::size_t set = indexInto(rec(4), s.giPropSetStream.size());
  readRecord(f);  // record 2
  const std::int16_t first = countOf(rec(1), kPropMaxComponents);
  const std::int16_t last = countOf(rec(2), kPropMaxComponents);
  struct Row {
    std::int16_t source, phase;
    float bank, molWeight, mass, mole;
  };
  std::vector<Row> rows;
  if (last >= first && first > 0) {
    skipItem(f);  // the column headings
    for (int i = first; i <= last; ++i) {
      readRecord(f);
      rows.push_back({countOf(rec(1), 7), countOf(rec(3), 2), std::floor(rec(2)), rec(4), rec(5),
                      rec(6)});
    }
  }
  // The temperature and phase-composition tables are not kept.
  for (;;) {
    if (f.readLine().find("%%END FRAC") != std::string::npos) break;
  }

  const auto c = static_cast<std::size_t>(++giFracSectionCount);
  growTo(s.giFracSectionStream, c + 1);
  const auto streams = static_cast<std::size_t>(s.giPropStreamCount) + 1;
  growTo(s.giFracFirstComp, streams);
  growTo(s.giFracLastComp, streams);
  s.giFracSectionStream[c] = static_cast<std::int16_t>(stream);
  s.giPropSetStream[set] = static_cast<std::int16_t>(stream);
  s.giFracFirstComp[stream] = first;
  s.giFracLastComp[stream] = last;
  s.gvFracData.resize(c + 1, kPropMaxComponents + 1, 7);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    const std::size_t i = static_cast<std::size_t>(first) + k;
    s.gvFracData.at(c, i, 1) = gsDataSourceNames[static_cast<std::size_t>(r.source)];
    s.gvFracData.at(c, i, 2) = r.bank;
    s.gvFracData.at(c, i, 3) = gsPhaseTypeNames[static_cast<std::size_t>(r.phase)];
    s.gvFracData.at(c, i, 4) = r.molWeight;
    s.gvFracData.at(c, i, 5) = r.mass;
    s.gvFracData.at(c, i, 6) = r.mole;
  }
}

void sb_ReadCNAMSection(ResultsFile& f) {
  std::array<std::string, kPropMaxComponents + 1> names;
  for (std::size_t i = 1; i <= kPropMaxComponents; ++i)
    names[i] = f.readLine();
  skipItem(f);  // the end line
  for (std::size_t i = 1; i <= kPropMaxComponents; ++i)
    gPropStore.gsComponentNames[i] = std::move(names[i]);
}

void sb_ClearPropertyStore() {
  // The windows over the store go first: their buttons index it.
  sb_ClearPropertyOutput();
  PropertyStore& s = gPropStore;
  s.gfPropData.clear();
  s.gfSTHXCurve.clear();
  s.gvFracData.clear();
  for (auto* v : {&s.giPropSetsOfStream, &s.giPropSetStream, &s.giPropLiquidPoints,
                  &s.giPropVapourPoints, &s.giPropTwoPhasePoints, &s.giPropLastLatentPoint,
                  &s.giFracSectionStream, &s.giFracFirstComp, &s.giFracLastComp})
    v->clear();
  s.gsPropStreamName.clear();
  s.gfPropSetPressure.clear();
  s.giPropMaxPoints = 0;
  giFracSectionCount = 0;
}

void installPropertySectionReaders() {
  PropertySectionReaders& r = propertySectionReaders();
  r.sb_ReadCONPSection = sb_ReadCONPSection;
  r.sb_ReadPROPSection = sb_ReadPROPSection;
  r.sb_ReadSTHXSection = sb_ReadSTHXSection;
  r.sb_ReadFRACSection = sb_ReadFRACSection;
  r.sb_ReadCNAMSection = sb_ReadCNAMSection;
  r.clear = sb_ClearPropertyStore;
}

}  // namespace keld::app
