#pragma once
// The input transfer INPSET: moves a checked case from the input data blocks
// into the working variables of the calculation, in this order: the X-side
// inlet distribution (/QAIRDV/); options and control (/QCNTRL/, /QDVICE/,
// /QMONTR/); design limits (/QDESGN/); fans and fan hardware (/QFANCH/,
// /QFANHW/); bundle, tubes, fins and materials (/QGBUND/, /QGTUBE/) and the
// unit arrangement (/QGUNIT/); then the X-side methods and performance data
// of the four fin types (/QPBUND/, with the X-side user databank XSUSDB),
// tube-side fouling (/QTFOUL/), tube-side heat transfer and enhancement
// (/QTHEAT/ and the enhancement data points), X-side fouling (/QXFOUL/), the
// X-side inlet and outlet states (/UARINL/, /UAROUT/) and the flows and the
// tube-side states (/UPUNIT/, /UTSINL/, /UTSOUT/, /WPDTSX/).
//
// On the way real fields become integer switches (value + 0.00001, truncated
// toward zero), defaults and dependent values are filled, material codes of
// decks of the previous generation (JPROGQ 1) are converted, and a few items
// and flags of the geometry and process blocks change (flag 3: changed here).
//
// Messages: 604, 594, 567, 568, 606, 608, 609 (warnings), 534, 607, 575
// (fatal), and those of the databank. A fatal message sets the status word to
// 1; a warning leaves it as it was. Message 575 ends the transfer at once.

#include <string>

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

// Transfers the case. `identities` are the four ten-character fin-data names
// of records 250 and 258 (deckReader.names); status 2 carries on, 1 fatal.
void INPSET(const FArray<std::string, 4>& identities, InputBlocks& blocks, int& status);

// Installs INPSET into the run control's seam table (engineSeams().INPSET),
// through which the input phase reaches it.
void installInputTransfer();

}  // namespace keld::engine
