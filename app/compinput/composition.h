#pragma once
// The stream composition grid (fComposition) without its window: one column
// per stream with a data set from components, one row per component, the
// composition type of each stream, the totals, and the read and store of
// the compositions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/streaminput/stream_data_sets.h"

namespace keld::app {

inline constexpr std::int32_t kCompositionHelp = 163;
inline constexpr const char* kCompositionTypes[] = {"Mass Fraction", "Mole Fraction"};
inline constexpr int kCompositionStreamColumns = 15;

class CompositionGrid {
 public:
  void Form_Load();
  void sb_GetTheCompositions();
  void sb_StoreTheCompositions();

  // Grid rows and columns from 0: row 0 headers, 1 names, 2 types, 3 the
  // component heading, 3 + c component c, giComponentCount + 4 totals;
  // column 0 the component numbers, 1 the names, 1 + n the n-th stream.
  int rowCount() const { return components + 5; }
  int columnCount() const { return static_cast<int>(streams.size()) + 2; }
  int totalRow() const { return components + 4; }
  std::string cellText(int column, int row) const;
  // Whether the user may edit the cell (the stream columns' component rows).
  bool editable(int column, int row) const;

  void cellChange(int column, int row, const std::string& text);
  // The type list of a stream column: -1 none, 0 mass, 1 mole.
  void typeChange(int column, int index);
  int typeOf(int column) const;
  void bOK_Click();
  void bCancel_Click();
  // The unload: stores unless Cancel was pressed (the close box stores).
  void Form_Unload();

  std::vector<MixtureStream> streams;  // the grid's stream columns
  std::vector<StreamDataSet> dataSets;
  std::int16_t components = 0;
  // [column ordinal - 1][component - 1]: the typed texts
  std::vector<std::vector<std::string>> values;
  std::vector<std::string> componentNames;
  // What the read found per cell: its text and stored position (0 none).
  std::vector<std::vector<std::string>> loadedText;
  std::vector<std::vector<int>> loadedPosition;
  std::array<std::array<float, 21>, 16> m_fCompositions{};
  std::array<bool, 21> m_bStreamShown{};
  bool m_bCancelled = false;
  std::int32_t m_lHelpContextID = kCompositionHelp;
  bool unloaded = false;

 private:
  std::string totalText(int ordinal) const;
};

}  // namespace keld::app
