#pragma once
// The design data file of a case (the case's stem and ".k5d"): eleven IEEE
// single floats, little-endian byte by byte whatever the host, no header:
// the seven design limits and the four candidate fan diameters (lengths in
// metres), with the defaults a value takes when it reads 0, and the texts
// of the failures to write it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keld::app::design {

inline constexpr std::size_t kDesignDataValues = 11;
inline constexpr std::size_t kDesignDataBytes = 4 * kDesignDataValues;
using DesignData = std::array<float, kDesignDataValues>;

// Maximum, minimum bundle width, side frames, fan diameter allowance, cut-off
// area ratio, maximum and minimum fan coverage, the four fan diameters.
inline constexpr DesignData kDesignDataDefaults = {2.4f, 1.5f,   0.2f,   1.15f,  1.05f, 0.6f,
                                                   0.4f, 3.048f, 3.353f, 3.658f, 4.267f};

// The 44 bytes of the values.
std::string encodeDesignData(const DesignData& values);
// The values of a file's bytes: a file shorter than 44 bytes gives 0 beyond
// its end, bytes beyond 44 are not read.
DesignData decodeDesignData(std::string_view bytes);
// The value a reader uses: a stored 0, a value that is not finite or a
// negative one takes the default of its place.
float valueOrDefault(float stored, std::size_t place);

// The question shown when the file cannot be written, by errno.
std::string designDataWriteErrorText(int error, const std::string& path);

// Writes the bytes over the file: an existing file that the user may not
// write is refused (EACCES), otherwise the bytes go to a temporary file that
// is renamed over the old one, so a failure leaves the old file. 0 or the
// errno of the failure.
int writeDesignDataFile(const std::string& path, std::string_view bytes);
// The file's first 44 bytes (fewer for a shorter file), nothing when it
// cannot be opened.
std::optional<std::string> readDesignDataFile(const std::string& path);

}  // namespace keld::app::design
