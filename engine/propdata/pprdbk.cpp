#include "engine/propdata/pprdbk.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/files.h"
#include "engine/propdata/ppfile.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace io = keld::platform;

namespace {

constexpr int kBankLineWidth = 72;

char column(const std::string& line, int col) {
  return col >= 1 && col <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col - 1)]
                                                          : ' ';
}

int unitSystemOf(char letter) {
  switch (letter) {
  case 'B': return 2;
  case 'M': return 3;
  case '1': return 1;
  case '2': return 2;
  case '3': return 3;
  case '4': return 4;
  case '6': return 6;
  default: return 1;
  }
}

// The entry number of a header line: the first number from column s+5, or
// nothing when it is above 1E6 in magnitude.
std::optional<int> entryNumber(const std::string& line, int s) {
  std::string text = blankText(kPropertyLineWidth);
  for (int c = s + 5; c <= kBankLineWidth; ++c)
    text[static_cast<std::size_t>(c - s - 1)] = column(line, c);
  // The number reader of the line splitter reads values from column 5 on of
  // a line whose record number is in columns 1-3.
  text.replace(0, 3, "999");
  FArray<int, 3> digits;
  int record = 0;
  int status = 0;
  std::array<float, 1> v{};
  PPRDLN(0, kBankLineWidth, 1, text, digits, record, v, status);
  if (std::fabs(v[0]) > 1.0e6f) return std::nullopt;
  return static_cast<int>(std::lround(v[0]));
}

// The reading state of the line reader, which a databank entry opens for its
// data set as a 301 or 401 line does and which is put back afterwards.
struct ReaderState {
  int block;
  FArray<int, 4> counters;
};

}  // namespace

void PPRDBK(std::span<int> control, int unit, int kind, int set, int wanted, int& unitSystem,
            std::string& name, MessageCounts& counts) {
  counts(2) = 1;
  if (!io::isOpen(unit)) return;
  const int savedSystem = control.size() >= 7 ? control[6] : 0;
  if (control.size() >= 7) control[6] = 1;
  const ReaderState saved{ppindt.KINBLK, ppindt.NGRPLN};
  const std::optional<io::IoFailure> pending = io::takeIoFailure();
  std::optional<io::IoFailure> other;

  const char otherLetter = kind == 1 ? 'C' : 'S';
  bool found = false;
  int rewinds = 0;
  while (true) {
    // Bank entries are read 72 characters a line, through the server's storage
    // layer when the run's files are kept by its host.
    std::optional<std::string> record;
    if (std::string buffer; SioRead(unit, buffer, 72) != 0) record = std::move(buffer);
    if (!record) {
      std::optional<io::IoFailure> failure = io::takeIoFailure();
      if (failure && failure->file == io::unitName(unit)) {
        writePropertyFileError(control, propertyFileName(unit), "READ", *failure, counts);
        found = false;
        break;
      }
      if (failure && !other) other = failure;
      io::rewindUnit(unit);
      rewinds += 1;
      if (rewinds == 1 && !found) continue;
      break;
    }
    const std::string line = fixedText(*record, kBankLineWidth);
    if (column(line, 1) == '*' || column(line, 2) == '*' || column(line, 2) == ' ') continue;
    const int s = column(line, 1) == ' ' ? 2 : 1;
    const std::string number = line.substr(static_cast<std::size_t>(s - 1), 3);

    if (number == "301" || number == "401") {
      const char letter = column(line, s + 4);
      const bool otherKind = letter == otherLetter;
      const std::optional<int> n = otherKind ? std::nullopt : entryNumber(line, s);
      if (!otherKind && !n) continue;
      if (!otherKind && *n == wanted) {
        counts(2) = 0;
        found = true;
        unitSystem = unitSystemOf(column(line, s + 9));
        name = line.substr(static_cast<std::size_t>(s + 10), 20);
        // The entry's lines belong to the set as the lines after its 301 or
        // 401 line do.
        ppindt.KINBLK = kind == 1 ? 0 : 1;
        for (int g = 1; g <= 4; ++g)
          ppindt.NGRPLN(g) = 0;
        if (kind == 1 && set >= 1 && set <= kPpInputStreamSets) ppindt.SNUMFM(set) = 1;
        if (kind == 2 && set >= 1 && set <= kPpInputComponents) ppindt.CNUMFM(set) = 1;
        continue;
      }
      // Any other header ends a found entry; the next request starts at it.
      if (found) {
        io::backspaceUnit(unit);
        break;
      }
      continue;
    }
    if (!found) continue;
    if (number == "302" || number == "402") continue;
    // A bank line is 72 characters long, but the line reader splits it in
    // the run's format as a deck line: in fixed format over the 64 columns a
    // deck line has after its START line. The sixth ten-column field of an
    // indented line (columns 56-65, as the bank copies write it) would lose
    // its last column; without its indent the line has the same fields and
    // the same free-format reading, and that field ends in column 64.
    const std::string data = s == 2 ? line.substr(1) : line;
    int code = 0;
    std::array<float, 12> values{};
    values.fill(kUnset);
    propertySeams().PPRDIN(control, -(10 + set), code, values, data, counts);
  }

  if (!found) counts(2) = 1;
  ppindt.KINBLK = saved.block;
  ppindt.NGRPLN = saved.counters;
  if (control.size() >= 7) control[6] = savedSystem;
  if (other && !pending) io::noteIoFailure(other->file, other->what);
  if (pending) io::noteIoFailure(pending->file, pending->what);
}

}  // namespace keld::engine
