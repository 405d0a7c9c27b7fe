#pragma once
// The services that the property-data library reaches in this library
// through its seams: the number reader PPRNUM (for the line splitter), the
// page control PPWLIN (for the message writer), and for the data checks the
// line reader PPRDIN, PPFND4, PPPAIR, PPRNGE, PPWLIN and the units table
// PPUNTB (engine/propdata/property_seams.h). The line reader PPRDIN
// installs them when it starts a case, and the scratch-pad reader before it
// reads; anything else that runs the property-data routines first calls this.

namespace keld::engine {

void installPropertyServices();

}  // namespace keld::engine
