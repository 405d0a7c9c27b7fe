#pragma once
// The readers of the stream and component property cards of a deck (module
// READPP): each stores the items of one card, by the property databank's item
// definitions, into the program's value tables gxtPropertyData and
// gxtCompData, with the special items of each record. A number beyond 16 bits,
// a slot or stream outside its table raise datamodel::DatabaseError for the
// reader's error handling.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app {

// The data source of each stream (index = stream number - 1) from its last
// 302 card.
extern std::array<std::int16_t, 15> giStreamDataSource;
// The phase field of the 302 or 402 card just read was blank; also
// gbTableChoiceBlank.
extern bool gbPhaseNotGiven;
// The data source, without sign, of the last 402 card read.
extern std::int16_t m_iCompDataSource;
// The trimmed name of the component whose cards are being read.
extern std::string m_sCompCode;
void resetPropertyCardState();

// Units set per (pressure level - 1, stream) of the stream data sets read.
using StreamUnitSets = std::array<std::array<std::int16_t, 16>, 10>;

// One card 301 to 306 of stream `stream` (0-based) at giPressureLevel. The
// sixth field of a card holding item index 20 is right-aligned in the line.
// A units field other than S, B, M or 1 to 3 reads as SI, as the engine reads it.
void sb_ReadPPStreamRecords(std::int16_t recordNumber, std::string& line, std::int16_t stream,
                            StreamUnitSets& unitSets);
// One card 401 to 404 of component `component` (1-based) into row `row`.
void sb_ReadPPTableRecords(std::int16_t recordNumber, const std::string& line, std::int16_t row,
                           std::int16_t component);

}  // namespace keld::app
