#pragma once
// The program's numbered message table and its message boxes: the 91 texts of
// gsMessages, ShowMessage with its six styles, the fill at start-up and the
// report of start-up problems. Every box goes through the platform prompt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace keld::app {

// Texts 0 to 90; line breaks are single carriage returns (entry 50 also uses
// carriage return and line feed pairs).
extern std::array<std::string, 91> gsMessages;

// Shows entry iNumber in a box of the style and returns the reply: 1 OK,
// 2 Cancel, 6 Yes, 7 No, 0 when the style shows no box (any style but 0, 1,
// 3, 4, 16 and 48). Entries 37, 38, 73 to 76 and 87 are composed first from
// the current globals; vExtra is the number of entry 87. A number outside 0
// to 90 throws std::out_of_range and shows nothing.
std::int16_t ShowMessage(std::int16_t iNumber, std::int16_t iStyle,
                         std::optional<double> vExtra = std::nullopt);
// ShowMessage for an entry whose cause the box also states: the entry's text,
// an empty line and sFact (for example which file is damaged, and how).
std::int16_t ShowMessageWithFact(std::int16_t iNumber, std::int16_t iStyle,
                                 const std::string& sFact);
// ShowMessage for a file that is there but cannot be used, for an entry whose
// first sentence says the file is not in its folder (25 and 55): that
// sentence gives way to sReason (which names the file and what is wrong with
// it); the rest of the entry's text stays.
std::int16_t ShowFileFaultMessage(std::int16_t iNumber, std::int16_t iStyle,
                                  const std::string& sReason);
// Fills the entries of the table from the current globals.
void LoadMessageTexts();
// Shows the start-up problems flagged in giInitProblems.
void ReportInitProblems();

// The shortest decimal form of a number, with one blank in front when it is
// not negative (10 gives " 10").
std::string messageNumberText(double value);

}  // namespace keld::app
