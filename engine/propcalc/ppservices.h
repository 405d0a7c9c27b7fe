#pragma once
// The services that the property-data library reaches in this library
// through its seams: the number reader PPRNUM (for the line splitter), the
// page control PPWLIN (for the message writer and the printouts) and the
// units table PPUNTB (for the printouts). The line reader PPRDIN installs
// them when it starts a case, and the scratch-pad reader before it reads;
// anything else that runs the property-data routines first calls this.

namespace keld::engine {

void installPropertyServices();

}  // namespace keld::engine
