/*
 * Makes the input transfer INPSET reachable through the run control's seam table by storing a
 * small lambda there.
 */
#include "engine/input/input_seams.h"

#include "engine/control/seams.h"
#include "engine/input/inpset.h"

namespace keld::engine {

void installInputSeams() {
  engineSeams().INPSET = [](const FArray<std::string, 4>& identities, InputBlocks& blocks,
                            int& status) { INPSET(identities, blocks, status); };
}

}  // namespace keld::engine
