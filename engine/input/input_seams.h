#pragma once
// Installs the input transfer into the run control's seam table
// (engine/control/seams.h), for the one who assembles the engine: the input
// phase then reaches INPSET through engineSeams().INPSET.

namespace keld::engine {

void installInputSeams();

}  // namespace keld::engine
