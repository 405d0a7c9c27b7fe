/*
 * Turns a deck's bytes into UTF-8 lines held in memory and hands them out through one index,
 * next_. Opening a file ends in setContent, which replaces the earlier lines and rewinds, so
 * positions taken before it no longer apply. The two free functions convert between Latin-1 and
 * UTF-8.
 */
#include "app/inputfile/deck_text_file.h"

#include <optional>

#include "app/inputfile/deck_reader.h"
#include "platform/atomic_file.h"

namespace keld::app {

std::string deckBytesToUtf8(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      // Byte E9 gives C3 here (C0 | 3) and A9 next (80 | 29).
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

std::string utf8ToDeckBytes(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      bytes += text[i++];
      continue;
    }
    std::size_t length = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
    // Starts above any 8-bit code, so three- and four-byte sequences, stray bytes and a cut-off
    // pair come out as one "?".
    unsigned code = 0x110000;
    if (length == 2 && i + 1 < text.size())
      code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    bytes += code < 0x100 ? static_cast<char>(code) : '?';
    i += length;
  }
  return bytes;
}

void DeckTextFile::setContent(const std::string& bytes, Coding coding) {
  auto text = [coding](const std::string& line) {
    return coding == Coding::Utf8 ? line : deckBytesToUtf8(line);
  };
  lines_.clear();
  next_ = 0;
  open_ = true;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines_.push_back(text(line));
      line.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line end.
  if (!line.empty()) lines_.push_back(text(line));
}

bool DeckTextFile::open(const std::string& path, Coding coding) {
  std::optional<std::string> bytes = platform::readWholeFile(path, kMaxDeckFileBytes);
  if (!bytes) {
    lines_.clear();
    next_ = 0;
    open_ = false;
    return false;
  }
  setContent(std::move(*bytes), coding);
  return true;
}

std::string DeckTextFile::readLine() {
  if (atEnd()) return "";
  return lines_[next_++];
}

}  // namespace keld::app
