/*
 * Carries text lines across a late-bound interface from both of its sides. The free functions call
 * a given object by member number, and the class answers such calls over a storage stream through
 * its dispatch table. The table's entries and the direct methods share the stream's single
 * position, so a read, write or rewind through one route moves the other. The end of the data
 * crosses the interface as a Null result, which the calling side turns back into false.
 */
#include "datamodel/model/storage_line_stream.h"

namespace keld::datamodel {

using platform::Variant;

bool qriReadLine(platform::Dispatch& stream, std::string& line) {
  Variant result;
  if (stream.invoke(kReadLineMember, platform::InvokeKind::Method, {}, &result) != platform::S_OK)
    return false;
  std::optional<std::string> text = result.toString();
  // A blank line arrives as an empty string and still counts as read; only Null or a value without
  // text ends here, with line left as it was.
  if (result.type() == platform::VarType::Null || !text) return false;
  line = *text;
  return true;
}

bool qriWriteLine(platform::Dispatch& stream, const std::string& line) {
  Variant args[1] = {Variant(line)};
  return stream.invoke(kWriteLineMember, platform::InvokeKind::Method, args, nullptr) ==
         platform::S_OK;
}

bool StorageLineStream::readLine(std::string& line) {
  line.clear();
  char c;
  std::size_t done = 0;
  bool any = false;
  // Reading single bytes leaves the position just past the LF, where the next call starts. A
  // failed read ends the line just as the end of the stream does.
  while (stream_->read(&c, 1, done) == platform::S_OK && done == 1) {
    any = true;
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Tests whether a byte was read, not whether line has text, so a lone LF gives true with an
  // empty line.
  return any;
}

bool StorageLineStream::writeLine(const std::string& line) {
  std::string bytes = line + "\r\n";
  return stream_->write(bytes.data(), bytes.size()) == platform::S_OK;
}

void StorageLineStream::rewind() { stream_->seek(0, platform::SeekOrigin::Begin); }

bool StorageLineStream::atEnd() {
  std::uint64_t position = 0;
  // A seek of zero bytes from the current position moves nothing and only reports it.
  stream_->seek(0, platform::SeekOrigin::Current, &position);
  return position >= stream_->size();
}

const platform::DispatchTable<StorageLineStream>& StorageLineStream::dispatchTable() {
  using platform::HResult;
  using Self = StorageLineStream;
  static const platform::DispatchTable<Self> table = [] {
    platform::DispatchTable<Self> t;
    // The order of registration carries the member numbers: counted from 1, ReadLine is fourth and
    // WriteLine seventh, as kReadLineMember and kWriteLineMember expect. A new member therefore
    // belongs after WriteLine.
    t.method("Rewind", [](Self& s, std::span<Variant>, Variant&) -> HResult {
      s.rewind();
      return platform::S_OK;
    });
    t.getter("AtEnd", [](Self& s, std::span<Variant>, Variant& r) -> HResult {
      r = s.atEnd();
      return platform::S_OK;
    });
    t.getter("LineCount", [](Self& s, std::span<Variant>, Variant& r) -> HResult {
      std::string bytes;
      platform::readStreamContents(*s.stream_, bytes);
      std::int32_t n = 0;
      for (char c : bytes)
        n += c == '\n';
      // An unended last line counts too: "a\nb" gives 1 + 1 = 2, "a\nb\n" gives 2 and an empty
      // stream 0.
      if (!bytes.empty() && bytes.back() != '\n') ++n;
      r = n;
      return platform::S_OK;
    });
    t.method("ReadLine", [](Self& s, std::span<Variant>, Variant& r) -> HResult {
      std::string line;
      r = s.readLine(line) ? Variant(line) : Variant::null();
      return platform::S_OK;
    });
    t.getter("Size", [](Self& s, std::span<Variant>, Variant& r) -> HResult {
      r = static_cast<double>(s.stream_->size());
      return platform::S_OK;
    });
    t.method("Commit",
             [](Self& s, std::span<Variant>, Variant&) -> HResult { return s.stream_->commit(); });
    t.method(
        "WriteLine",
        [](Self& s, std::span<Variant> args, Variant&) -> HResult {
          std::optional<std::string> text = args[0].toString();
          if (!text) return platform::DISP_E_TYPEMISMATCH;
          return s.writeLine(*text) ? platform::S_OK : platform::E_FAIL;
        },
        1);
    return t;
  }();
  return table;
}

}  // namespace keld::datamodel
