#pragma once
// The program's deck writer (module WriteDataManager): the data set as a
// card-image deck, block by block (start, options, geometry, process, the
// stream property records, the component records, distribution, fin
// performance, the 800 block, "EXEC" and "FINISH"), saved in the XML form of
// the case file. The deck and its XML form are built in memory, written to a
// temporary file in the target's folder and renamed over the target only
// when complete: a save that fails leaves the target as it was.

#include <array>
#include <cstdint>
#include <string>

#include "app/inputfile/deck_extras.h"
#include "app/inputfile/deck_output.h"
#include "app/streaminput/readpp.h"

namespace keld::app {

// The shape of the case that decides which records the writer writes and
// how often: the deck reader sets it while it reads a case and the input
// windows keep it up to date (the program's globals of the same names, less
// their "g").
struct DeckShape {
  bool bWriteOptionData = false;  // the option block is written
  bool bNo108Records = true;      // no record-108 line
  std::int16_t iNumberOf108Records = 0;
  bool bHas107Record = false;
  std::int16_t iRec110Field4 = 1;  // fin types: field 4 of record 110, 1 when blank
  std::int16_t iNumberOfStreams = 0;
  std::array<std::int16_t, 16> iNumberOfPressureLevels{};
  bool bWriteXSideProperties = false;  // the second stream's property records are written
  std::int16_t iNumberOfComponents = 0;
  std::array<std::int16_t, 20> iComponentTableLines{};  // 402 lines per component
  bool bHas600Records = false;
  std::int16_t iNumberOf603Records = 0;
  std::int16_t iNumberOf604Records = 0;
  std::int16_t iNumberOfFins = 0;
  // Per fin set: -1 without record-710 lines (giFinSetState, giFin710Lines).
  std::array<std::int16_t, 21> iFinSetState{};
  // The simulation option of the case plus one, 0 none (giSimulationOption).
  std::int16_t iSimulationOption = 0;
};

// What one write needs besides the data set: the case's shape and the
// property-table families (gfMixtureSprdShtData, gfCompSprdShtData and the
// phase-component tables).
struct DeckWriteContext {
  DeckShape shape;
  PropertyLineTables tables;
  // What the case file holds besides the case loaded (its comment lines and
  // the cases after the first), written back around the deck; none for a
  // run deck.
  const DeckExtras* extras = nullptr;
};

// The shape of the current case: the case-shape state the deck reader left
// and the input windows keep (app/util/case_shape.h, the stream, level,
// component and fin counts of the program state).
DeckShape caseDeckShape();
// The case's X side is a process stream (record 250 item 1 holds "2").
bool fn_bXSideIsProcessStream();
// What a save of the current case needs: its shape and the program's
// property tables.
DeckWriteContext caseWriteContext();

enum class DeckWriteResult {
  Written,   // the target holds the new case file
  Failed,    // message 79 was shown; the target is as it was
  Declined,  // the user chose not to save unstored property data; nothing written
};

// The deck's lines: A1 to G2 of the record-write table, the stream property
// records, the component records, "EXEC" and "FINISH". Every failure of a
// step is passed over and the next step goes on; the result tells whether
// any failed.
bool fn_bWriteDeckLines(DeckOutput& deck, const DeckWriteContext& context);

// Writes the case to sPath. With unstored data in the stream property
// window, and its store failing, a question whether to save anyway (No:
// Declined). The input is marked unchanged when sPath is the case's own input
// file, once the file has been replaced. Any failure (a block that cannot be
// written, the XML form refused, a folder or file that cannot be written)
// shows message 79 and gives Failed.
DeckWriteResult sb_WriteInputCards(const std::string& sPath, const DeckWriteContext& context);

}  // namespace keld::app
