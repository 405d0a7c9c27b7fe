// The main of a fuzz target in a build without libFuzzer: every file named,
// and every file below each folder named (in name order), goes through the
// target's entry point once, as libFuzzer replays a corpus. A sanitizer
// report or an abort ends the run as a finding does. An argument written
// "-optional=PATH" names a folder that may be missing (a target's past
// findings); any other missing path, or no file at all, fails the run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path& path, bool optional, std::vector<fs::path>& files) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    files.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, ec)) {
    if (optional) return true;
    std::fprintf(stderr, "fuzz replay: %s is no file or folder\n", path.c_str());
    return false;
  }
  std::vector<fs::path> found;
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) found.push_back(it->path());
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string optional = "-optional=";
    const bool isOptional = argument.rfind(optional, 0) == 0;
    if (!collect(isOptional ? argument.substr(optional.size()) : argument, isOptional, files))
      return 1;
  }
  if (files.empty()) {
    std::fprintf(stderr, "fuzz replay: no input to replay\n");
    return 1;
  }
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "fuzz replay: %s\n", file.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("fuzz replay: %zu inputs\n", files.size());
  return 0;
}
