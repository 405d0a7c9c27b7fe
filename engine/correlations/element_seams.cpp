/*
 * One process-wide table of routine pointers, filled with the package's routines on first use; a
 * reset assigns over that same object, so references already held stay valid.
 */
#include "engine/correlations/element_seams.h"

namespace keld::engine {

ElementSeams::ElementSeams()
    : CTSCOF(&keld::engine::CTSCOF), CXSCOF(&keld::engine::CXSCOF), CXSHTC(&keld::engine::CXSHTC),
      CTSBOI(&keld::engine::CTSBOI), CTSCHF(&keld::engine::CTSCHF), CFFILM(&keld::engine::CFFILM),
      CCONDN(&keld::engine::CCONDN), CXBLEN(&keld::engine::CXBLEN) {}

ElementSeams& elementSeams() {
  static ElementSeams seams;
  return seams;
}

void resetElementSeams() { elementSeams() = ElementSeams{}; }

}  // namespace keld::engine
