/*
 * Keeps the shell's entry function in one static, built on first use.
 */
#include "app/util/shell_seam.h"

namespace keld::app {

ShellMain& shellMainSeam() {
  static ShellMain seam;
  return seam;
}

}  // namespace keld::app
