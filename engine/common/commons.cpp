#include "engine/common/commons.h"

namespace keld::engine {

QCNTRL qcntrl;
QDVICE qdvice;
QMONTR qmontr;
RunState runState;
MessageRecords messageRecords;

void resetCommons() {
  qcntrl = QCNTRL{};
  qdvice = QDVICE{};
  qmontr = QMONTR{};
  runState = RunState{};
  messageRecords = MessageRecords{};
}

}  // namespace keld::engine
