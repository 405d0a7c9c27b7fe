/*
 * Defines the reader's two outcome flags and clears them together.
 */
#include "app/inputfile/read_state.h"

namespace keld::app {

bool gbReadError = false;
bool gbRecordBeforeStart = false;

void resetReadState() {
  gbReadError = false;
  gbRecordBeforeStart = false;
}

}  // namespace keld::app
