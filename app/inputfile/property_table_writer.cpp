#include "app/inputfile/property_table_writer.h"

#include <string>

#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/fix_input_line.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::add16;
using datamodel::mul16;

constexpr std::size_t kLineLength = 64;
constexpr float kNotGiven = 1E30F;
constexpr std::int16_t kLargestPhaseCount = 9;

// The text of a value in a field of the width: empty when not given.
std::string valueText(float value, std::int16_t width) {
  if (!(value < kNotGiven) || value <= -kNotGiven) return "";
  std::string text = datamodel::generalText(value);
  if (width > 0 && text.size() > static_cast<std::size_t>(width))
    text = fitNumberInColumns(value, static_cast<std::size_t>(width));
  return text;
}

// Places a text right-aligned in the item's field; false for an empty text.
bool place(std::string& line, const datamodel::ItemType& item, const std::string& text) {
  if (text.empty()) return false;
  const long start = long{item.iInpOffset} + item.iInpSize - static_cast<long>(text.size());
  if (start < 1 || start - 1 + static_cast<long>(text.size()) > static_cast<long>(kLineLength))
    datamodel::raise(datamodel::ErrorKind::OutOfRange, "field outside the line");
  line.replace(static_cast<std::size_t>(start - 1), text.size(), text);
  return true;
}

std::string lineStart(const std::string& label, char letter = ' ') {
  std::string line(kLineLength, ' ');
  line.replace(0, label.size(), label);
  if (letter != ' ') line[3] = letter;
  return line;
}

bool selected(std::int16_t number, std::int16_t group, std::int16_t last, std::int16_t first) {
  if (group == 0) return number <= last;
  if (group == 1) return number >= first;
  return true;
}

// The lines of one record of a table family, slot base added to each item.
// Each line of values goes to `emit` (its record line and whether it is the
// record's last line).
template <class Emit>
void recordLines(const PropertyLineFamily& f, const datamodel::RecordType& record,
                 std::int16_t column, std::int16_t slotBase, Emit emit) {
  const std::string label = std::to_string(record.iRecNum);
  std::string line = lineStart(label);
  bool data = false;
  for (std::int16_t j = 0; j < record.iItemCount; ++j) {
    const std::int16_t k = add16(record.iItemIndex, j);
    const datamodel::ItemType& item = *f.items->Item(k);
    if (place(line, item, valueText(f.data->Item(column, add16(slotBase, k)), item.iInpSize)))
      data = true;
    if ((j + 1) % 6 == 0) {
      if (data) emit(line, j + 1 == record.iItemCount);
      line = lineStart(label, static_cast<char>('A' + (j + 1) / 6 - 1));
      data = false;
    }
  }
  if (data) emit(line, true);
}

}  // namespace

void sb_WriteComponentPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                     std::int16_t iColumn, std::int16_t iComp,
                                     std::int16_t iGroup) {
  const PropertyLineFamily& f = tables.component;
  const std::int16_t base = mul16(iComp - 1, f.itemCount);
  for (std::int16_t r = 0; r < f.recordCount; ++r) {
    const datamodel::RecordType record = *f.records->Item(r);
    if (!selected(record.iRecNum, iGroup, 416, 431)) continue;
    recordLines(f, record, iColumn, base,
                [&](const std::string& line, bool) { deck.sb_PutDeckLine(line); });
  }
}

void sb_WriteStreamPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                  std::int16_t iStream, std::int16_t iGroup) {
  const PropertyLineFamily& f = tables.mixture;
  const std::int16_t base = mul16(giPressureLevel - 1, f.itemCount);
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) deck.sb_PutDeckLine(pending);
    pending.clear();
  };
  for (std::int16_t r = 0; r < f.recordCount; ++r) {
    const datamodel::RecordType record = *f.records->Item(r);
    if (!selected(record.iRecNum, iGroup, 323, 321)) continue;
    // A pending 321 line goes out before any record but 322.
    if (record.iRecNum != 322) flush();
    recordLines(f, record, iStream, base, [&](const std::string& line, bool last) {
      if (record.iRecNum == 322) flush();
      if (record.iRecNum == 321 && last) {
        datamodel::ItemDataType choice;
        std::int16_t type = 0;
        sb_getInputValue(304, 18, iStream, giPressureLevel, choice, type);
        pending = line;
        if (datamodel::readLeadingNumber(datamodel::trimBlanks(choice.sStrVal())) > 1) flush();
        return;
      }
      deck.sb_PutDeckLine(line);
    });
  }
  flush();
}

bool sb_WriteRecord350(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                       std::int16_t iStream, std::int16_t iLevel) {
  if (iCount > kLargestPhaseCount) return false;
  const PropertyLineFamily& f = tables.phaseComponent;
  const datamodel::RecordType& record = *f.records->Item(0);
  for (std::int16_t n = 1; n <= iCount; ++n) {
    std::string line = lineStart("350");
    for (std::int16_t j = 0; j < record.iItemCount; ++j) {
      const datamodel::ItemType& item = *f.items->Item(j);
      std::string text = valueText(f.data->Item(iStream, phaseComponentSlot(f, iLevel, n - 1, j)),
                                   item.iInpSize);
      if (j == 0 && (text == "-1" || text == "0")) text = "*";
      place(line, item, text);
    }
    deck.sb_PutDeckLine(line);
  }
  return true;
}

bool sb_WriteRecords35x(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                        std::int16_t iStream, std::int16_t iLevel) {
  if (iCount > kLargestPhaseCount) return false;
  const PropertyLineFamily& f = tables.phaseComposition;
  const std::int16_t levelBase = mul16(iLevel - 1, f.itemCount);
  for (const char* series : {"35", "37"}) {
    for (std::int16_t n = 1; n <= iCount; ++n) {
      const datamodel::RecordType& record = *f.records->Item(static_cast<std::int16_t>(n - 1));
      const std::int16_t shift =
          series[1] == '7' ? mul16(20, f.records->Item(0)->iItemCount) : std::int16_t{0};
      const std::string label = series + std::to_string(n);
      std::string line = lineStart(label);
      bool data = false;
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        const std::int16_t slot = add16(add16(record.iItemIndex, j), shift);
        const datamodel::ItemType& item = *f.items->Item(slot);
        if (place(line, item, valueText(f.data->Item(iStream, add16(levelBase, slot)), item.iInpSize)))
          data = true;
        if ((j + 1) % 6 == 0) {
          if (data) deck.sb_PutDeckLine(line);
          line = lineStart(label, static_cast<char>(64 + (j + 1) / 6));
          data = false;
        }
      }
      if (data) deck.sb_PutDeckLine(line);
    }
  }
  return true;
}

}  // namespace keld::app
