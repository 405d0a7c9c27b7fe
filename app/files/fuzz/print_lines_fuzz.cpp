// Fuzz target of the printing's line rules: any bytes through the listing
// print (from the viewer and from the print-files dialog, in landscape and
// in portrait), the plain print and the dialog's plain files. Every byte
// that ends no line must be printed once and in order; a listing drops only
// the "1" that begins a line after a line end; a landscape listing draws
// every line within the printable height.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/print_files.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

class Collecting final : public keld::app::PrinterDevice {
 public:
  bool landscape = true;
  std::string printed;
  std::vector<std::string> lines;
  int drawn = 0;
  bool outside = false;
  int FontCount() const override { return 1; }
  std::string Fonts(int) const override { return "Courier New"; }
  std::string FontName() const override { return "Courier New"; }
  void FontName(const std::string&) override {}
  float FontSize() const override { return 8; }
  void FontSize(float) override {}
  int AverageCharWidth() const override { return 10; }
  int TextHeight() const override { return 9; }
  int Resolution() const override { return 96; }
  int ScaleWidth() const override { return landscape ? 1400 : 640; }
  int ScaleHeight() const override { return landscape ? 640 : 1400; }
  void Print(const std::string& line) override {
    printed += line;
    lines.push_back(line);
  }
  void DrawText(int, int y, const std::string& text) override {
    if (y < 0 || y + 10 > 640) outside = true;
    printed += text;
    ++drawn;
  }
  void NewPage() override {}
  void EndDoc() override {}
  int Orientation() const override { return landscape ? 2 : 1; }
  void Orientation(int) override {}
};

// The bytes that must be printed: every byte but the line ends, and for a
// listing the carriage controls "1", "0" and "+" that begin a line.
std::string expected(std::string_view text, bool listing) {
  std::string out;
  bool lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lineStart = true;
      continue;
    }
    if (!(listing && lineStart && (c == '1' || c == '0' || c == '+'))) out += c;
    lineStart = false;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool landscape : {true, false}) {
    Collecting p;
    p.landscape = landscape;
    keld::app::printListingText(p, text);
    require(p.printed == expected(text, true));
    require(!p.outside);
  }
  Collecting plain;
  plain.landscape = false;
  keld::app::printPlainText(plain, text);
  require(plain.printed == expected(text, false));
  Collecting read;
  read.landscape = false;
  keld::app::fn_ReadAndPrintFile(read, text);
  require(read.lines.size() >= 7);
  std::string rest;
  for (std::size_t i = 0; i < read.lines.size(); ++i) {
    if (i < 7) {
      require(read.lines[i].empty());
      continue;
    }
    require(read.lines[i].compare(0, 10, "          ") == 0);
    rest += read.lines[i].substr(10);
  }
  require(rest == expected(text, false));
  return 0;
}
