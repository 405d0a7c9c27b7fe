#pragma once
// Binary interaction parameters of pairs of forty-component databank (NEL40)
// components, and the dummy interface of the PPDS databank, which this
// engine is built without.

#include <span>
#include <string>

#include "engine/common/farray.h"

namespace keld::engine {

// Sets kij(i, j) = kij(j, i) for every pair i < j of components first..last
// that both come from the NEL40 databank (source 3) and whose codes form a
// pair of the built-in table; other pairs keep their values. code and source
// are the KCCODE and KCMSRC of components 1..20 (element 1 first).
void PPPAIR(int first, int last, std::span<const int> code, std::span<const int> source,
            FArray<float, 20, 20>& kij);

// The databank code and component number of the last component (of 1..20)
// whose data source is PPDS (4) and whose code is not 0; both are left
// unchanged when there is none.
void PPFND4(int& code, int& number);

// Identification of the dummy PPDS interface: version 1.00, a blank status,
// "PPDS0 " and its banner (60 characters).
inline constexpr const char* kPpdsInterfaceDate = "30/04/94";
void PPXPID(float& version, std::string& status, std::string& id, std::string& banner);

}  // namespace keld::engine
