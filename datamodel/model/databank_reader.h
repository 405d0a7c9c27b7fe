#pragma once
// Reads the packed little-endian records of a compiled databank from its
// bytes. Every read is checked against the bytes left: a file that ends early
// is an error that names the file, the table and the record, and nothing is
// read outside the file.

#include <cstdint>
#include <string>
#include <string_view>

namespace keld::datamodel {

class DBReader {
 public:
  DBReader(std::string_view bytes, std::string fileName)
      : bytes_(bytes), fileName_(std::move(fileName)) {}

  std::int16_t i16();
  std::int32_t i32();
  float f32();
  // A fixed text of n bytes, kept as read.
  std::string fixedText(std::size_t n);
  // A 16-bit length and that many bytes.
  std::string variableText();

  // The table and the record being read, for the error texts.
  void beginTable(const char* table) { table_ = table, record_ = -1; }
  void beginRecord(long record) { record_ = record; }
  // Fails unless `count` records of at least `minSize` bytes each are left.
  void needRecords(long long count, std::size_t minSize);
  // A bad value of the record being read.
  [[noreturn]] void fail(const std::string& what) const;

  std::size_t left() const { return bytes_.size() - pos_; }
  std::size_t position() const { return pos_; }
  const std::string& fileName() const { return fileName_; }

 private:
  void need(std::size_t n);
  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string fileName_;
  const char* table_ = "";
  long record_ = -1;
};

}  // namespace keld::datamodel
