/*
 * Keeps one table at namespace scope; a reset assigns over it in place, so references already held
 * stay valid.
 */
#include "engine/correlations/package_seams.h"

#include "engine/correlations/ctssph.h"

namespace keld::engine {

CorrelationSeams::CorrelationSeams() : CTSSPH(&keld::engine::CTSSPH) {}

namespace {
CorrelationSeams seams;
}  // namespace

CorrelationSeams& correlationSeams() { return seams; }

void resetCorrelationSeams() { seams = CorrelationSeams{}; }

}  // namespace keld::engine
