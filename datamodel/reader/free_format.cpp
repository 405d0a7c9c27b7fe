// Free-format record lines into the fixed form: the record number in columns
// 1 to 4, then one 10-column field per value, the values split as the engine
// splits them (blanks, "," and "/" separate them).

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/deck_number.h"

namespace keld::datamodel {

namespace {

std::string rightJustified(const std::string& token, std::size_t width) {
  return token.size() >= width ? token : std::string(width - token.size(), ' ') + token;
}

// Columns the engine reads of a line after a free-format START line.
constexpr int kFreeColumns = 64;

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '/'; }

char columnOf(const std::string& line, int c) {
  return c >= 1 && c <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
}

// Whether field k of a record line holds one of the fin data names (records
// 250 and 258), which the engine reads as one word.
bool isNameField(long record, int k) {
  return (record == 250 && (k == 4 || k == 6)) || (record == 258 && (k == 2 || k == 4));
}

// The fields of a free-format record line as the engine splits them (the
// record number in columns o+1 to o+3, o = 1 when column 1 is blank, the
// fields from column o+5 within the 64 columns read), each as the text of a
// ten-column field that the engine and the library read to what the engine
// reads from the free-format line: a number in the form of the line when it
// fits (else the nearest value ten columns hold), "*" for a value the line
// leaves out between separators, a keyword or a name as written; blank for a
// field the line does not reach.
std::vector<std::string> engineFreeFields(const std::string& line, long record) {
  const int o = columnOf(line, 1) == ' ' ? 1 : 0;
  std::vector<std::string> fields;
  int start = o + 5;
  for (int k = 1; k <= 6; ++k) {
    if (start > kFreeColumns) {
      fields.emplace_back();
      continue;
    }
    const platform::DeckNumber n = platform::scanDeckNumber(line, start, kFreeColumns);
    int last = n.last;
    int nameEnd = 0;
    if (isNameField(record, k)) {
      int p = start;
      while (p <= kFreeColumns && columnOf(line, p) == ' ')
        ++p;
      nameEnd = p;
      while (nameEnd <= kFreeColumns && !isSeparator(columnOf(line, nameEnd)))
        ++nameEnd;
    }
    if (n.error > 0) {
      int used = 0;
      while (used < 3 && !isSeparator(columnOf(line, n.error + used)))
        ++used;
      last += used;
    }
    if (nameEnd > 0) last = nameEnd;
    // The columns the field used, without the separator that ended it.
    std::string used;
    for (int c = start; c <= std::min(last, kFreeColumns); ++c)
      used.push_back(columnOf(line, c));
    std::string text = trimBlanks(used);
    if (!text.empty() && (text.back() == ',' || text.back() == '/')) text.pop_back();
    text = trimBlanks(text);
    if (nameEnd > 0) {
      // A name keeps its non-blank characters, at most ten.
      text = trimBlanks(text.substr(0, 10));
    } else if (n.given) {
      if (text.size() > 10 || platform::deckFieldNumber(text).value != n.value)
        text = fitNumberInColumns(n.value, 10);
    } else if (n.error == 0) {
      // No digits: a value left out ("1,,3", "/", "*") or the end of the line.
      const bool endOfLine = trimBlanks(line.substr(std::min(line.size(), static_cast<std::size_t>(start - 1)))).empty();
      text = endOfLine ? std::string() : "*";
    } else if (text.size() > 10) {
      // A text the engine reads as no number and no keyword, too wide for
      // a field: not given, as the engine takes it.
      refuseValue("\"" + text + "\" is no number of the deck; it is taken as not given", line);
      text = "*";
    }
    fields.push_back(text);
    start = last + 1;
  }
  while (!fields.empty() && fields.back().empty())
    fields.pop_back();
  return fields;
}

bool copiedUnchanged(long v, const std::string& program) {
  switch (v) {
    case 1: case 2: case 3: case 4: case 5: case 101: case 201: case 301: case 401: case 501:
    case 601: case 701: case 801: case 901: case 9999:
      return true;
    default:
      return false;
  }
  (void)program;
}

}  // namespace

std::string convertFreeToFixedOrRaise(std::string& sLine, const std::string& program) {
  const std::string t = trimBlanks(sLine);
  const std::string k = t.substr(0, 4);
  if (k == "STAR" || k == "star" || k == "Star") {
    std::string line = sLine;
    std::string u = line;
    for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (line.size() < 17) raise(ErrorKind::File, "START line too short for free format");
    const std::size_t p = u.find("FRE");
    std::string rest;
    if (p != std::string::npos) {
      rest = p + 4 <= line.size() ? line.substr(p + 4) : std::string();
    } else {
      // Neither "FIX" nor "FRE": the format word at columns 13 to 15 gives way
      // to "FIX" and the rest keeps its place.
      rest = line.substr(16);
    }
    const std::size_t lead = rest.find_first_not_of(' ');
    rest = lead == std::string::npos ? std::string() : rest.substr(lead);
    line.replace(12, 4, "FIX ");
    for (std::size_t i = 0; i < rest.size() && 16 + i < line.size(); ++i) line[16 + i] = rest[i];
    sLine = line;
    return line;
  }
  std::string key = k;
  const double v0 = readLeadingNumber(key);
  long v = std::isfinite(v0) && std::fabs(v0) < 1e9 ? static_cast<long>(v0) : 0;
  if ((program == "VRAN" && v == 110) || (program == "WESK" && (v == 111 || v == 121 || v == 131)))
    v = 9999;
  if (v == 0) return {};
  if (copiedUnchanged(v, program)) return t;

  std::string result = k;
  if (result.size() < 4) result.resize(4, ' ');
  // A line indented by more than one column is split as the library reads
  // it, from its first non-blank column.
  const bool indented = sLine.size() > 1 && sLine[0] == ' ' && sLine[1] == ' ';
  const std::vector<std::string> fields = engineFreeFields(indented ? t : sLine, v);
  if (fields.empty()) return result + std::string(10, ' ');
  for (const std::string& field : fields)
    result += rightJustified(field, 10);
  return result;
}

void sb_ConvertFreeToFixed(std::string& sLine, std::string& sResult, DBDataSet& dataSet) {
  try {
    sResult = convertFreeToFixedOrRaise(sLine, dataSet.ProgramName());
  } catch (const DatabaseError&) {
    dataSet.ErrorReadingInputFile = true;
  }
}

}  // namespace keld::datamodel
