#include "engine/control/external_interface.h"

#include "engine/common/fixed_text.h"

namespace keld::engine {

void ExtBankNameStub(std::string& path, int /*length*/, int& count) {
  count = 0;
  path = blankText(kExtBankPathWidth);
}

}  // namespace keld::engine
