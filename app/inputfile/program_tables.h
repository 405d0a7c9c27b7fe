#pragma once
// The four property-table families of the program's tables (the component and
// stream tables of the program state, the phase tables of the shell's
// databank groups), as the deck's line parsers and writers take them.

#include "app/streaminput/readpp.h"

namespace keld::app {

PropertyLineTables programPropertyLineTables();

}  // namespace keld::app
