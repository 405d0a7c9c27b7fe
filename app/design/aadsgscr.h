#pragma once
// The entry of the local design screening (module AADSGSCR).

namespace keld::app {

// The screening run: giDesignStatus 2, the correction table filled, the
// design enumeration while the status is 2, and the selected point set to
// 1e-10 by 1e-10 whatever the enumeration reported. Callers read
// giDesignStatus and gbDesignCalcError afterwards.
void sb_DesignScreening();

}  // namespace keld::app
