#pragma once
// The trace dump DTWOUT on the monitor output (the unit MONTRQ of /QDVICE/).
//
// Input mode (any selector but 2): the title, then the five data-flag arrays
// IDTOP, IDTGM, IDTPR, IDTDS, IDTPF and the five input data arrays DTOP, DTGM,
// DTPR, DTDS, DTPF of the case, each under its name, through the array
// printers over their whole declared bounds.
//
// Block mode (selector 2): the title, then the engine's 29 named data blocks
// in alphabetical order of their names, /QAIRDV/ to /WTTTUX/, each under the
// line "COMMON /name/": every value stands under the name of its member in
// name and value lines (I11 for an integer, E11.4 for a real), and the arrays
// are printed through the array printers. The ten input arrays are not read.
//
// An array whose printed length is a count of the case is passed with its
// declared size as the upper bound, so a count beyond the array gives the
// printer's one-line message instead of a read past its end. Values are
// printed as they stand (an unset real prints as 1.0000E-20).

#include <span>

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

void DTWOUT(const FArray<float, 6, NDTOP>& DTOP, const FArray<float, 6, NDTGM>& DTGM,
            const FArray<float, 6, NDTPR>& DTPR, const FArray<float, 6, NDTDS>& DTDS,
            const FArray<float, 6, NDTPF>& DTPF, const FArray<int, 6, NDTOP>& IDTOP,
            const FArray<int, 6, NDTGM>& IDTGM, const FArray<int, 6, NDTPR>& IDTPR,
            const FArray<int, 6, NDTDS>& IDTDS, const FArray<int, 6, NDTPF>& IDTPF, int selector);

// The same over the ten arrays of a case's input blocks.
void DTWOUT(const InputBlocks& blocks, int selector);

// One block of the block mode: its name and its dump on a unit.
struct BlockDump {
  const char* name;
  void (*dump)(int unit);
};

// The 29 block dumps in the order the block mode prints them.
std::span<const BlockDump> blockDumps();

}  // namespace keld::engine
