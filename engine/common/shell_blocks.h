#pragma once
// Shell-side geometry of the correlation package's other exchanger types, as
// far as the package's friction laws read it. The shell-side geometry routines
// that fill it belong to those exchanger types; nothing in the air-cooler
// calculation sets it, so it keeps its start values (zeros) in every run.

namespace keld::engine {

// Dimensions of the two rectangular lanes beside the shell-side tube bank,
// m: width a, and the depths b (first lane) and b2 (second lane). The
// rectangular-channel friction laws (channel kinds 5 and 6) use the aspect
// ratios a / b and a / b2.
struct ShellChannels {
  float a = 0.0f;
  float b = 0.0f;
  float b2 = 0.0f;
};

extern ShellChannels shellChannels;

// Returns the shell-side geometry to its start values (zeros).
void resetShellBlocks();

}  // namespace keld::engine
