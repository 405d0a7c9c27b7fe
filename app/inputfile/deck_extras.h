#pragma once
// What a case file holds that the program does not load: the comment lines
// of its first case and everything from the line that ends the first case
// (the cases after it, in their order, with their comments). The reader
// loads the first case only; a save of the case writes these back around
// the deck the writer builds, so that a save over the file loses none of
// them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

// One run of comment lines of the first case and the record line it
// followed: the record number and how many lines of that number came before
// it in the case (START is record 0; -1 for the comments before the START
// line).
struct DeckCommentRun {
  std::int16_t record = -1;
  std::size_t occurrence = 0;
  std::vector<std::string> lines;
};

struct DeckExtras {
  std::vector<DeckCommentRun> comments;
  // The line that ended the first case ("EXEC", "CHANGE", "FINISH"; empty
  // when the file ended without one) and the lines after it, as in the file.
  std::string end;
  std::vector<std::string> rest;

  // Whether anything is kept: comment lines or lines after the first case
  // other than blank lines and FINISH.
  bool empty() const;
  // The count of comment lines (of the first case and after it) and of
  // cases after the first (START lines after the end line).
  std::size_t commentLines() const;
  std::size_t furtherCases() const;
};

// The extras of the case file the reader read last (cleared by a read that
// fails and by a new case); the saves of the case file write them back.
DeckExtras& caseDeckExtras();

// The extras of the deck lines given (a plain deck's lines, or the deck
// lines of the XML form's character data).
DeckExtras fn_objDeckExtras(const std::vector<std::string>& lines);

// The extras of the case file at path: nothing when it holds no deck or
// cannot be read.
DeckExtras fn_objDeckExtrasOfFile(const std::string& path);

// The writer's deck lines (the first case, "EXEC" and "FINISH") with the
// extras put back: each comment run after the written line of its record and
// occurrence (a run whose line is no longer written goes before the case's
// end), then the end line and the lines after it as they were.
std::vector<std::string> fn_vDeckWithExtras(const std::vector<std::string>& written,
                                            const DeckExtras& extras);

}  // namespace keld::app
