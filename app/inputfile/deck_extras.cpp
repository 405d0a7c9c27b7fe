#include "app/inputfile/deck_extras.h"

#include <cmath>

#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_text_file.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/writer/xml_reading.h"
#include "platform/atomic_file.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

// A comment line as the reader tells it: "*" first, or two blanks first.
bool extraIsComment(const std::string& raw) {
  const std::string t = trimBlanks(raw);
  return (!t.empty() && t[0] == '*') || raw.rfind("  ", 0) == 0;
}

bool extraEndsCase(const std::string& trimmed) {
  const std::string head = trimmed.substr(0, 4);
  return head == "FINI" || head == "CHAN" || head == "EXEC";
}

// The record number the reader gives a line that is neither a comment nor
// a control line: its first three characters as a number; -1 for none.
std::int16_t extraRecordOf(const std::string& trimmed) {
  if (trimmed.compare(0, 5, "START") == 0) return 0;
  const double n = datamodel::deckNumber(trimmed.substr(0, 3));
  if (!std::isfinite(n) || n < 1 || n > 999) return -1;
  return static_cast<std::int16_t>(std::lround(n));
}

// A line the reader passes over without storing anything that is no blank
// line: a comment, a line without a record number, a record it ignores.
bool extraUnloaded(const std::string& raw, std::int16_t record) {
  if (extraIsComment(raw)) return true;
  if (trimBlanks(raw).empty()) return false;
  return record == -1 || (record >= 550 && record <= 599) || record >= 900;
}

bool extraBlankOrFinish(const std::string& raw) {
  const std::string t = trimBlanks(raw);
  return t.empty() || (!extraIsComment(raw) && t.compare(0, 4, "FINI") == 0);
}

// The lines of a deck's text, split as the reader's text file splits them,
// in the deck's 8-bit code.
std::vector<std::string> extraSplitLines(const std::string& text, DeckTextFile::Coding coding) {
  DeckTextFile file;
  file.setContent(text, coding);
  std::vector<std::string> lines;
  for (const std::string& line : file.lines()) lines.push_back(utf8ToDeckBytes(line));
  return lines;
}

}  // namespace

bool DeckExtras::empty() const {
  if (!comments.empty()) return false;
  for (const std::string& line : rest)
    if (!extraBlankOrFinish(line)) return false;
  return true;
}

std::size_t DeckExtras::commentLines() const {
  std::size_t n = 0;
  for (const DeckCommentRun& run : comments)
    for (const std::string& line : run.lines) n += extraIsComment(line) ? 1 : 0;
  for (const std::string& line : rest) n += extraIsComment(line) ? 1 : 0;
  return n;
}

std::size_t DeckExtras::furtherCases() const {
  std::size_t n = 0;
  for (const std::string& line : rest)
    n += !extraIsComment(line) && trimBlanks(line).compare(0, 5, "START") == 0 ? 1 : 0;
  return n;
}

DeckExtras& caseDeckExtras() {
  static DeckExtras extras;
  return extras;
}

DeckExtras fn_objDeckExtras(const std::vector<std::string>& lines) {
  DeckExtras extras;
  std::vector<std::size_t> seen(1000, 0);  // lines of each record so far
  std::int16_t lastRecord = -1;
  std::size_t lastOccurrence = 0;
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    const std::string t = trimBlanks(raw);
    if (!extraIsComment(raw) && extraEndsCase(t)) break;
    const std::int16_t record = extraIsComment(raw) ? std::int16_t{-1} : extraRecordOf(t);
    if (extraUnloaded(raw, record)) {
      if (extras.comments.empty() || extras.comments.back().record != lastRecord ||
          extras.comments.back().occurrence != lastOccurrence)
        extras.comments.push_back({lastRecord, lastOccurrence, {}});
      extras.comments.back().lines.push_back(raw);
      continue;
    }
    if (record < 0) continue;  // a blank line
    lastRecord = record;
    lastOccurrence = seen[static_cast<std::size_t>(record)]++;
  }
  if (i < lines.size()) {
    extras.end = lines[i];
    extras.rest.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
    while (!extras.rest.empty() && trimBlanks(extras.rest.back()).empty()) extras.rest.pop_back();
  }
  return extras;
}

DeckExtras fn_objDeckExtrasOfFile(const std::string& path) {
  std::optional<std::string> bytes = platform::readWholeFile(path, kMaxDeckFileBytes);
  if (!bytes) return {};
  const auto first = bytes->find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (*bytes)[first] == '<') {
    // The XML form: the deck is the character data of its ThermalInput.
    const datamodel::XmlInputFile file = datamodel::fn_objReadXMLInputFile(path);
    if (file.kind != datamodel::XmlInputFileKind::Form) return {};
    const datamodel::XmlNode* input = file.thermalData().child("ThermalInput");
    if (!input) return {};
    return fn_objDeckExtras(extraSplitLines(input->text, DeckTextFile::Coding::Utf8));
  }
  return fn_objDeckExtras(extraSplitLines(*bytes, DeckTextFile::Coding::EightBit));
}

std::vector<std::string> fn_vDeckWithExtras(const std::vector<std::string>& written,
                                            const DeckExtras& extras) {
  std::vector<std::string> out;
  std::vector<bool> placed(extras.comments.size(), false);
  const auto place = [&](std::int16_t record, std::size_t occurrence) {
    for (std::size_t k = 0; k < extras.comments.size(); ++k) {
      const DeckCommentRun& run = extras.comments[k];
      if (placed[k] || run.record != record || run.occurrence != occurrence) continue;
      out.insert(out.end(), run.lines.begin(), run.lines.end());
      placed[k] = true;
    }
  };
  place(-1, 0);
  std::vector<std::size_t> seen(1000, 0);
  std::size_t i = 0;
  for (; i < written.size(); ++i) {
    const std::string t = trimBlanks(written[i]);
    if (extraEndsCase(t)) break;
    out.push_back(written[i]);
    const std::int16_t record = extraRecordOf(t);
    if (record >= 0) place(record, seen[static_cast<std::size_t>(record)]++);
  }
  // Comments whose record line is no longer written close the case.
  for (std::size_t k = 0; k < extras.comments.size(); ++k)
    if (!placed[k])
      out.insert(out.end(), extras.comments[k].lines.begin(), extras.comments[k].lines.end());
  const auto writtenEnd = [&] {
    out.insert(out.end(), written.begin() + static_cast<std::ptrdiff_t>(i), written.end());
  };
  bool restKept = false;
  for (const std::string& line : extras.rest) restKept = restKept || !extraBlankOrFinish(line);
  const std::string end = trimBlanks(extras.end);
  if (end.empty() || !restKept) {
    writtenEnd();
  } else if (end.compare(0, 4, "EXEC") == 0) {
    // The writer's EXEC, then the cases after the first with their FINISH.
    if (i < written.size()) out.push_back(written[i]);
    out.insert(out.end(), extras.rest.begin(), extras.rest.end());
  } else if (end.compare(0, 4, "CHAN") == 0) {
    out.push_back(extras.end);
    out.insert(out.end(), extras.rest.begin(), extras.rest.end());
  } else {
    writtenEnd();
    out.insert(out.end(), extras.rest.begin(), extras.rest.end());
  }
  return out;
}

}  // namespace keld::app
