#include "engine/correlations/package_seams.h"

namespace keld::engine {

namespace {
CorrelationSeams seams;
}  // namespace

CorrelationSeams& correlationSeams() { return seams; }

void resetCorrelationSeams() { seams = CorrelationSeams{}; }

}  // namespace keld::engine
