/*
 * Reads little-endian numbers and text in sequence from the databank bytes, with pos_ as the
 * shared read position. Each read checks the bytes left before it moves pos_, so calls must follow
 * the order of the fields in the file. Failures pass through fail, which adds file, table and,
 * unless record_ is negative, the record.
 */
#include "datamodel/model/databank_reader.h"

#include <cstring>

#include "datamodel/model/error.h"

namespace keld::datamodel {

void DBReader::fail(const std::string& what) const {
  std::string where = fileName_ + ": " + table_;
  if (record_ >= 0) where += ", record " + std::to_string(record_);
  raise(ErrorKind::File, where + ": " + what);
}

void DBReader::need(std::size_t n) {
  if (n > left()) fail("the file ends early");
}

// Checks a record count before the records are read: 1000 records of at least 12 bytes fail with
// 5000 bytes left. A count of zero or less passes.
void DBReader::needRecords(long long count, std::size_t minSize) {
  if (count <= 0) return;
  if (static_cast<unsigned long long>(count) * minSize > left())
    fail(std::to_string(count) + " records do not fit in the " + std::to_string(left()) +
         " bytes left");
}

std::int16_t DBReader::i16() {
  need(2);
  auto b = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
  pos_ += 2;
  // The cast keeps the sign: bytes FE FF give -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

std::int32_t DBReader::i32() {
  need(4);
  auto b = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
  pos_ += 4;
  std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                    (static_cast<std::uint32_t>(b[2]) << 16) |
                    (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<std::int32_t>(u);
}

float DBReader::f32() {
  std::uint32_t u = static_cast<std::uint32_t>(i32());
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::string DBReader::fixedText(std::size_t n) {
  need(n);
  std::string s(bytes_.substr(pos_, n));
  pos_ += n;
  return s;
}

std::string DBReader::variableText() {
  std::int16_t length = i16();
  // A negative length must stop here, as the cast to size_t would make it huge.
  if (length < 0) fail("a text length of " + std::to_string(length));
  return fixedText(static_cast<std::size_t>(length));
}

}  // namespace keld::datamodel
