/*
 * Turns the eleven design values into their 44-byte file image and back, and moves that image to
 * and from disk. Encoding and decoding work on memory alone; the two file functions handle raw
 * bytes and do not look at the values. A short file passes through the reader as a short string,
 * decodes to zeros at its end, and valueOrDefault gives such zeros their defaults. The code
 * returned by a failed write is what designDataWriteErrorText turns into the question for the
 * user.
 */
#include "app/design/design_data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/atomic_file.h"

namespace keld::app::design {

std::string encodeDesignData(const DesignData& values) {
  std::string bytes;
  bytes.reserve(kDesignDataBytes);
  for (float v : values) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // The lowest byte goes first: 1.5f has the bits 3FC00000 in hex and is stored as 00 00 C0 3F.
    for (int b = 0; b < 4; ++b)
      bytes += static_cast<char>((bits >> (8 * b)) & 0xFFu);
  }
  return bytes;
}

DesignData decodeDesignData(std::string_view bytes) {
  DesignData values{};
  for (std::size_t k = 0; k < kDesignDataValues; ++k) {
    // A value needs all four of its bytes: 10 bytes fill places 0 and 1, and the two left over are
    // ignored, so place 2 stays 0.
    if (bytes.size() < 4 * (k + 1)) break;
    std::uint32_t bits = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // overwrite the higher bits.
    for (int b = 0; b < 4; ++b)
      bits |= static_cast<std::uint32_t>(
                  static_cast<unsigned char>(bytes[4 * k + static_cast<std::size_t>(b)]))
              << (8 * b);
    std::memcpy(&values[k], &bits, sizeof bits);
  }
  return values;
}

float valueOrDefault(float stored, std::size_t place) {
  // The finiteness test is needed because a NaN compares false with 0 and would pass as a stored
  // value. The place must be 0 to 10, but at() checks it only when the default is taken.
  if (!std::isfinite(stored) || stored <= 0.0f) return kDesignDataDefaults.at(place);
  return stored;
}

std::string designDataWriteErrorText(int error, const std::string& path) {
  const std::string head = "Cannot open the design data file due to ";
  const std::string tail = " - Do you wish to continue run without saving design data? ";
  switch (error) {
  case EIO: return head + "device I/O error" + tail;
  case ENOSPC:
  case EDQUOT: return head + "full disk" + tail;
  case EMFILE:
  case ENFILE: return head + "too many files already open" + tail;
  case ENXIO:
  case ENODEV: return head + "device unavailable error" + tail;
  case EACCES:
  case EPERM:
  case EROFS: return head + path + " is write protected " + tail;
  case ENOMEDIUM: return head + "disk not ready error" + tail;
  default: return "Unable to open the design data file" + tail;
  }
}

int writeDesignDataFile(const std::string& path, std::string_view bytes) {
  // The rename would replace a file the user has made read-only.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return errno;
  // Cleared so that an old errno is not reported for this write; a failure that sets none becomes
  // EIO, since 0 would mean success.
  errno = 0;
  if (!platform::writeFileAtomically(path, bytes, 0644, false)) return 0;
  return errno != 0 ? errno : EIO;
}

std::optional<std::string> readDesignDataFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Only the first 44 bytes are values; a longer file is not read further.
  std::string bytes(kDesignDataBytes, '\0');
  std::size_t done = 0;
  // A read may deliver fewer bytes than asked for, so it is repeated until 44 are in. An
  // interrupted read is tried again; any other error ends the loop like the end of the file,
  // keeping what has arrived.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

}  // namespace keld::app::design
