#include "engine/server/engine_storage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

#include "engine/common/fixed_text.h"
#include "engine/control/files.h"
#include "engine/server/code_page.h"
#include "platform/utf.h"

namespace keld::engine::server {

using namespace platform;

namespace {

constexpr std::size_t kHeaderBytes = 16;

struct StorageState {
  Ref<Storage> storage;
  std::map<int, Ref<Stream>> units;
  bool outputsWritten = false;
};

StorageState& state() {
  static StorageState s;
  return s;
}

Stream* unitStream(int unit) {
  const auto it = state().units.find(unit);
  return it == state().units.end() ? nullptr : it->second.get();
}

// The logical names of the engine's output files, whose streams a run writes.
constexpr std::array<std::string_view, 8> kOutputNames{"NORVMN", "NORVLP", "NORVTT", "NRVVDU",
                                                       "INTOUT", "INTOT2", "NORVER", "PPDERR"};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// Types whose value lies in the header itself.
bool plainType(std::uint16_t type) {
  return type <= 7 || type == 10 || type == 11 || (type >= 16 && type <= 23);
}
// Types a reader accepts.
bool readableType(std::uint16_t type) {
  return type <= 23 && type != 9 && !(type >= 12 && type <= 15);
}

template <class T> void put(std::uint8_t* at, T value) {
  // Little-endian, as the records are defined (and as this platform stores them).
  std::memcpy(at, &value, sizeof value);
}
template <class T> T get(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The eight value bytes of a plain value.
void plainBytes(const Variant& v, std::uint8_t* at) {
  switch (v.type()) {
  case VarType::I2: put(at, static_cast<std::int16_t>(v.integerValue())); break;
  case VarType::I4:
  case VarType::Int:
  case VarType::Error: put(at, static_cast<std::int32_t>(v.integerValue())); break;
  case VarType::R4: put(at, static_cast<float>(v.realValue())); break;
  case VarType::R8:
  case VarType::Date: put(at, v.realValue()); break;
  case VarType::Currency:
  case VarType::I8: put(at, static_cast<std::int64_t>(v.integerValue())); break;
  case VarType::Bool: put(at, static_cast<std::int16_t>(v.integerValue() != 0 ? -1 : 0)); break;
  case VarType::I1: put(at, static_cast<std::int8_t>(v.integerValue())); break;
  case VarType::UI1: put(at, static_cast<std::uint8_t>(v.unsignedValue())); break;
  case VarType::UI2: put(at, static_cast<std::uint16_t>(v.unsignedValue())); break;
  case VarType::UI4:
  case VarType::UInt: put(at, static_cast<std::uint32_t>(v.unsignedValue())); break;
  case VarType::UI8: put(at, static_cast<std::uint64_t>(v.unsignedValue())); break;
  default: break;  // Empty and Null carry no value
  }
}

Variant plainValue(std::uint16_t type, const std::uint8_t* at) {
  const auto t = static_cast<VarType>(type);
  switch (t) {
  case VarType::Empty: return Variant();
  case VarType::Null: return Variant::null();
  case VarType::I2: return Variant(get<std::int16_t>(at));
  case VarType::I4: return Variant(get<std::int32_t>(at));
  case VarType::R4: return Variant(get<float>(at));
  case VarType::R8: return Variant(get<double>(at));
  case VarType::Currency: return Variant::currency(get<std::int64_t>(at));
  case VarType::Date: return Variant::date(get<double>(at));
  case VarType::Error: return Variant::error(get<std::int32_t>(at));
  case VarType::Bool: return Variant(get<std::int16_t>(at) != 0);
  case VarType::I1: return Variant::integer(t, get<std::int8_t>(at));
  case VarType::UI1: return Variant::unsignedInteger(t, get<std::uint8_t>(at));
  case VarType::UI2: return Variant::unsignedInteger(t, get<std::uint16_t>(at));
  case VarType::UI4:
  case VarType::UInt: return Variant::unsignedInteger(t, get<std::uint32_t>(at));
  case VarType::I8: return Variant::integer(t, get<std::int64_t>(at));
  case VarType::UI8: return Variant::unsignedInteger(t, get<std::uint64_t>(at));
  case VarType::Int: return Variant::integer(t, get<std::int32_t>(at));
  default: return Variant();
  }
}

// Reads exactly `count` bytes (a short read is a failure).
HResult readExactly(Stream& stream, void* buffer, std::size_t count) {
  std::size_t done = 0;
  if (const HResult hr = stream.read(buffer, count, done); failed(hr)) return hr;
  return done == count ? S_OK : STG_E_READFAULT;
}

HResult writeText(Stream& stream, std::string_view text) {
  const std::optional<std::u16string> wide = utf8ToUtf16(text);
  if (!wide) return DISP_E_TYPEMISMATCH;
  std::uint8_t header[kHeaderBytes] = {};
  put(header, static_cast<std::uint16_t>(VarType::String));
  HResult hr = stream.write(header, sizeof header);
  std::uint8_t count[4];
  put(count, static_cast<std::uint32_t>(wide->size()));
  hr = stream.write(count, sizeof count);
  if (!wide->empty()) {
    std::string bytes(2 * wide->size(), '\0');
    for (std::size_t i = 0; i < wide->size(); ++i)
      put(reinterpret_cast<std::uint8_t*>(&bytes[2 * i]), static_cast<std::uint16_t>((*wide)[i]));
    hr = stream.write(bytes.data(), bytes.size());
  }
  return hr;
}

// The next record of a unit's stream as engine text.
bool readRecordText(int unit, std::string& text) {
  Stream* stream = unitStream(unit);
  if (stream == nullptr) return false;
  Variant value;
  if (failed(readValueRecord(*stream, value))) return false;
  const std::optional<std::string> s = value.toString();
  if (!s) return false;
  text = *s;
  return true;
}

bool readRecordValue(int unit, Variant& value) {
  Stream* stream = unitStream(unit);
  return stream != nullptr && succeeded(readValueRecord(*stream, value));
}

// Opens or creates the unit's stream (with a storage set).
int enterStream(int unit, std::string_view fileName, std::uint32_t access, bool create) {
  StorageState& s = state();
  s.units.erase(unit);
  const std::optional<std::string> name = unitStreamName(fileName);
  if (!name) return 0;
  Ref<Stream> stream;
  const HResult hr = create ? s.storage->createStream(*name, access, stream)
                            : s.storage->openStream(*name, access, stream);
  if (failed(hr) || !stream) return 0;
  s.units.emplace(unit, std::move(stream));
  return 1;
}

int writeValue(int unit, const Variant& value) {
  Stream* stream = unitStream(unit);
  return stream != nullptr && succeeded(writeValueRecord(*stream, value)) ? 1 : 0;
}

}  // namespace

void SetEngineStorage(Unknown* object) {
  if (object == nullptr) return;
  Ref<Storage> storage;
  platform::queryInterface(object, storage);
  state().storage = std::move(storage);
}

void ClearEngineStorage() { state().storage.reset(); }

int EngineStorageActive() { return state().storage ? 1 : 0; }

std::optional<std::string> unitStreamName(std::string_view fileName) {
  const std::string_view name = trimRight(fileName);
  const std::size_t dot = name.find('.');
  std::string_view stream = name;
  if (dot != std::string_view::npos) {
    stream = name.substr(dot + 1);
    if (stream.empty()) stream = name.substr(0, dot);
  }
  std::string text = fromCodePage(stream);
  if (!validElementName(text)) return std::nullopt;
  return text;
}

HResult readValueRecord(Stream& stream, Variant& value) {
  std::uint8_t header[kHeaderBytes];
  if (const HResult hr = readExactly(stream, header, sizeof header); failed(hr)) return hr;
  const auto type = get<std::uint16_t>(header);
  if (!readableType(type)) return DISP_E_BADVARTYPE;
  if (type != static_cast<std::uint16_t>(VarType::String)) {
    value = plainValue(type, header + 8);
    return S_OK;
  }
  std::uint8_t countBytes[4];
  if (const HResult hr = readExactly(stream, countBytes, sizeof countBytes); failed(hr)) return hr;
  const std::uint64_t count = get<std::uint32_t>(countBytes);
  // A count that runs past the stream's end is a damaged record, not an allocation.
  std::uint64_t position = 0;
  if (const HResult hr = stream.seek(0, SeekOrigin::Current, &position); failed(hr)) return hr;
  if (2 * count > stream.size() - position) return STG_E_READFAULT;
  std::string bytes(static_cast<std::size_t>(2 * count), '\0');
  if (count > 0) {
    if (const HResult hr = readExactly(stream, bytes.data(), bytes.size()); failed(hr)) return hr;
  }
  std::u16string wide(static_cast<std::size_t>(count), u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i)
    wide[i] =
        static_cast<char16_t>(get<std::uint16_t>(reinterpret_cast<std::uint8_t*>(&bytes[2 * i])));
  value = Variant(utf16ToUtf8(wide));
  return S_OK;
}

HResult writeValueRecord(Stream& stream, const Variant& value) {
  if (!value.isArray() && plainType(static_cast<std::uint16_t>(value.type()))) {
    std::uint8_t header[kHeaderBytes] = {};
    put(header, static_cast<std::uint16_t>(value.type()));
    plainBytes(value, header + 8);
    return stream.write(header, sizeof header);
  }
  const std::optional<std::string> text = value.toString();
  if (!text) return DISP_E_TYPEMISMATCH;
  return writeText(stream, *text);
}

int SioOpen(int unit, std::string_view fileName, std::uint32_t access) {
  if (!state().storage) return RtOpen(unit, fileName, static_cast<int>(access));
  return enterStream(unit, fileName, access, false);
}

int SioCreate(int unit, std::string_view fileName, std::uint32_t access) {
  if (!state().storage) return 0;
  return enterStream(unit, fileName, access, true);
}

int SioWrite(int unit, std::string_view text) {
  if (!state().storage) return 0;
  Stream* stream = unitStream(unit);
  if (stream == nullptr) return 0;
  return succeeded(writeText(*stream, fromCodePage(text))) ? 1 : 0;
}

int SioRead(int unit, std::string& buffer, int length) {
  if (!state().storage) return RtRead(unit, buffer, length);
  const auto width = static_cast<std::size_t>(length > 0 ? length : 0);
  buffer.assign(width, ' ');
  std::string text;
  if (!readRecordText(unit, text)) return 0;
  // Whole characters only, as many as the buffer holds.
  std::size_t end = std::min(width, text.size());
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  buffer.replace(0, end, text, 0, end);
  return 1;
}

int SioClose(int unit) {
  if (!state().storage) {
    RtClose(unit);
    return 0;
  }
  const auto it = state().units.find(unit);
  if (it == state().units.end()) return 0;
  it->second->commit();
  state().units.erase(it);
  return 1;
}

int SioCommit(int unit) {
  if (!state().storage) return 0;
  Stream* stream = unitStream(unit);
  return stream != nullptr && succeeded(stream->commit()) ? 1 : 0;
}

int SioRewind(int unit) {
  if (!state().storage) {
    RtRewind(unit);
    return 0;
  }
  Stream* stream = unitStream(unit);
  return stream != nullptr && succeeded(stream->seek(0, SeekOrigin::Begin)) ? 1 : 0;
}

int SioBackspace(int unit) {
  if (!state().storage) RtBackspace(unit);
  return 0;
}

int SioAtEnd(int unit) {
  Stream* stream = unitStream(unit);
  if (stream == nullptr) return 1;
  std::uint64_t position = 0;
  if (failed(stream->seek(0, SeekOrigin::Current, &position))) return 1;
  return position < stream->size() ? 0 : 1;
}

int SioReadReal(int unit, double& value) {
  Variant v;
  if (!readRecordValue(unit, v)) return 0;
  const std::optional<double> d = v.toDouble();
  if (!d) return 0;
  value = *d;
  return 1;
}

int SioReadInteger(int unit, std::int32_t& value) {
  Variant v;
  if (!readRecordValue(unit, v)) return 0;
  const std::optional<std::int32_t> i = v.toInt32();
  if (!i) return 0;
  value = *i;
  return 1;
}

int SioWriteReal(int unit, double value) { return writeValue(unit, Variant(value)); }
int SioWriteInteger(int unit, std::int32_t value) { return writeValue(unit, Variant(value)); }

bool loadDeckFromStorage(std::string_view inputName, std::vector<std::string>& records,
                         std::string& reason) {
  StorageState& s = state();
  if (!s.storage) {
    reason = "no structured storage was given for the run";
    return false;
  }
  const std::optional<std::string> name = unitStreamName(inputName);
  if (!name) {
    reason = "the input name gives no valid stream name";
    return false;
  }
  for (const std::string_view output : kOutputNames) {
    if (!sameName(*name, output)) continue;
    reason = "the deck stream " + *name + " is the name of an output of the run";
    return false;
  }
  Ref<Stream> stream;
  if (const HResult hr = s.storage->openStream(*name, kStgmRead | kStgmShareExclusive, stream);
      failed(hr)) {
    reason = "no deck stream " + *name + " can be opened (" + resultName(hr) + ")";
    return false;
  }
  records.clear();
  std::uint64_t position = 0;
  while (succeeded(stream->seek(0, SeekOrigin::Current, &position)) && position < stream->size()) {
    Variant value;
    const HResult hr = readValueRecord(*stream, value);
    std::optional<std::string> text;
    if (succeeded(hr)) text = value.toString();
    if (!text) {
      reason = "record " + std::to_string(records.size() + 1) + " of the deck stream " + *name +
               " cannot be read (" + resultName(failed(hr) ? hr : DISP_E_TYPEMISMATCH) + ")";
      return false;
    }
    records.push_back(std::move(*text));
  }
  return true;
}

bool keepOutputInStorage(std::string_view name, const std::vector<std::string>& records,
                         std::string& reason) {
  StorageState& s = state();
  if (!s.storage) return true;
  const std::optional<std::string> streamName = unitStreamName(name);
  Ref<Stream> stream;
  const HResult hr =
      streamName ? s.storage->createStream(
                       *streamName, kStgmReadWrite | kStgmShareExclusive | kStgmCreate, stream)
                 : STG_E_INVALIDNAME;
  if (failed(hr)) {
    reason = "its stream cannot be created (" + resultName(hr) + ")";
    return false;
  }
  s.outputsWritten = true;
  for (const std::string& record : records) {
    const HResult written = writeText(*stream, fromCodePage(record));
    if (failed(written)) {
      reason = "its stream cannot be written (" + resultName(written) + ")";
      return false;
    }
  }
  return true;
}

HResult commitEngineOutputs() {
  StorageState& s = state();
  if (!std::exchange(s.outputsWritten, false) || !s.storage) return S_OK;
  return s.storage->commit();
}

}  // namespace keld::engine::server
