#pragma once
// What the case already holds where an import could write: for each target
// stream, whether its process data differ from their defaults, and its
// pressure levels that have a pressure or property data, with the pressure
// in kPa (SI divided by 1000). The import window's overwrite marks read it;
// the scan changes nothing in the case.

#include <cstdint>
#include <vector>

namespace keld::app::psf {

struct ExistingLevelData {
  float sngPressure = -1;  // kPa; 0 without a positive pressure; -1 for "no level"
  bool bHasPropertyData = false;
};

struct ExistingStreamData {
  bool bHasProcessData = false;
  // The kept levels in the case's order: element j - 1 stands for level
  // element j. Empty: the single element 0 of pressure -1 (no level).
  std::vector<ExistingLevelData> levels;
  // Element j of the level list (1 .. count), or the no-level element 0.
  ExistingLevelData tLevels(std::size_t j) const {
    return j >= 1 && j <= levels.size() ? levels[j - 1] : ExistingLevelData{};
  }
  std::size_t LevelCount() const { return levels.size(); }
};

// Rebuilt by each scan, one entry per target stream.
extern std::vector<ExistingStreamData> gtExistingData;

// Scans the first `targets` streams of the case into gtExistingData.
void sb_FindExistingStreamData(std::int16_t targets);
// Some table value of records first to last at the level (0-based) of the
// stream is given; each record is tested over its own points.
bool fn_bTableDataPresent(std::int16_t firstRecord, std::int16_t lastRecord, std::int16_t stream,
                          std::int16_t levelIndex);

}  // namespace keld::app::psf
