#pragma once
// A text file of the program opened for input: read whole, split into lines
// at CR LF, LF and CR alike, its 8-bit text brought to UTF-8. It reads one
// line after another and can move back to the start of a line read earlier,
// so that several loads share one open file.

#include <cstddef>
#include <string>
#include <vector>

namespace keld::app {

class DeckTextFile {
 public:
  // The longest line a numbered-line load takes.
  static constexpr std::size_t kMaxLineLength = 4096;

  DeckTextFile() = default;
  // How a file's bytes of 128 and above are taken: as the deck's 8-bit code
  // page (a deck), or as UTF-8 already (the XML form of a case file).
  enum class Coding { EightBit, Utf8 };

  // Opens the file; false when it cannot be read (the file is then empty).
  bool open(const std::string& path, Coding coding = Coding::EightBit);
  // The lines of a text given directly, split as a file's content is.
  void setContent(const std::string& bytes, Coding coding = Coding::EightBit);

  bool isOpen() const { return open_; }
  bool atEnd() const { return next_ >= lines_.size(); }
  // The position of the next line to read (a line index).
  std::size_t position() const { return next_; }
  void seek(std::size_t position) { next_ = position < lines_.size() ? position : lines_.size(); }
  // The next line without its line end; the empty text at the end of the file.
  std::string readLine();
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  bool open_ = false;
};

// The deck's 8-bit text (bytes of 128 and above in the Latin-1 code page) as
// UTF-8, and back; a character beyond the 8-bit range is written as "?".
std::string deckBytesToUtf8(const std::string& bytes);
std::string utf8ToDeckBytes(const std::string& text);

}  // namespace keld::app
