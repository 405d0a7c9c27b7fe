// The structured-storage wrapper of the simulator link's preferences.

#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/import/simvo_preferences.h"

namespace keld::app::psf {
namespace {

using platform::HResult;
using platform::Variant;
using platform::VarType;

// Copies the value's bytes and reverses them on a big-endian machine, so the stored form is the
// same everywhere: the 32-bit integer 12 becomes 0C 00 00 00.
template <class T> void appendLittleEndian(std::string& bytes, T value) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big)
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
  bytes.append(reinterpret_cast<const char*>(raw), sizeof(T));
}

// A sequential reader or writer of typed values over one platform stream. It keeps no position of
// its own; each call continues where the underlying stream stands.
class WrappedStream final : public platform::Object, public platform::Dispatch {
 public:
  WrappedStream(platform::Ref<platform::Stream> stream, bool writing)
      : stream_(std::move(stream)), writing_(writing) {}
  ~WrappedStream() override {
    // The commit happens when the last reference to this object goes, so a caller that holds on to
    // the stream also delays the commit. A stream that was only read is not committed.
    if (written_) stream_->commit();
  }
  HResult memberId(std::string_view, platform::DispId& id) override {
    id = platform::kUnknownDispId;
    return platform::DISP_E_UNKNOWNNAME;
  }
  HResult invoke(platform::DispId id, platform::InvokeKind, std::span<Variant> args,
                 Variant* result) override {
    if (id == 4) {
      if (!args.empty()) return platform::DISP_E_BADPARAMCOUNT;
      Variant v;
      const HResult hr = readNext(v);
      // The result is filled only on success, so after a failed read the caller's variant keeps
      // what it held.
      if (platform::succeeded(hr) && result) *result = std::move(v);
      return hr;
    }
    if (id == 7) {
      if (args.size() != 1) return platform::DISP_E_BADPARAMCOUNT;
      return writeOne(args[0]);
    }
    return platform::DISP_E_MEMBERNOTFOUND;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  template <class T> bool take(T& value) {
    unsigned char raw[sizeof(T)];
    std::size_t done = 0;
    // A short read counts as a failure, so a value cut off by the end of the stream is not
    // returned half filled.
    if (platform::failed(stream_->read(raw, sizeof(T), done)) || done != sizeof(T)) return false;
    if constexpr (std::endian::native == std::endian::big)
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    std::memcpy(&value, raw, sizeof(T));
    return true;
  }

  HResult readNext(Variant& v) {
    std::uint16_t code = 0;
    // The type code decides how many bytes follow. An unknown code must end in failure, because
    // the length of its payload cannot be told and the next value could not be found.
    if (!take(code)) return platform::E_FAIL;
    switch (static_cast<VarType>(code)) {
    case VarType::Empty: v = Variant(); return platform::S_OK;
    case VarType::I2: {
      std::int16_t x = 0;
      if (!take(x)) return platform::E_FAIL;
      v = Variant(x);
      return platform::S_OK;
    }
    case VarType::I4: {
      std::int32_t x = 0;
      if (!take(x)) return platform::E_FAIL;
      v = Variant(x);
      return platform::S_OK;
    }
    case VarType::R8: {
      double x = 0;
      if (!take(x)) return platform::E_FAIL;
      v = Variant(x);
      return platform::S_OK;
    }
    case VarType::String: {
      std::uint32_t length = 0;
      if (!take(length)) return platform::E_FAIL;
      // A length beyond what the stream still holds is a damaged stream.
      std::uint64_t position = 0;
      // The check comes before the buffer is allocated: a length of 4000000000 with 10 bytes left
      // fails here instead of requesting that much memory.
      if (platform::failed(stream_->seek(0, platform::SeekOrigin::Current, &position)) ||
          length > stream_->size() - position)
        return platform::E_FAIL;
      std::string text(length, '\0');
      std::size_t done = 0;
      if (platform::failed(stream_->read(text.data(), length, done)) || done != length)
        return platform::E_FAIL;
      v = Variant(std::move(text));
      return platform::S_OK;
    }
    default: return platform::E_FAIL;
    }
  }

  // Builds code and payload in a local buffer and hands them over in one write. A refused type
  // therefore puts nothing into the stream, not even its code.
  HResult writeOne(const Variant& v) {
    if (!writing_) return platform::STG_E_ACCESSDENIED;
    std::string bytes;
    // The stored code is the variant's own type, without conversion, so an integer and a double of
    // equal value are stored differently. This also means the conversions below start from a
    // matching type.
    const VarType type = v.isEmpty() ? VarType::Empty : v.type();
    appendLittleEndian(bytes, static_cast<std::uint16_t>(type));
    switch (type) {
    case VarType::Empty: break;
    case VarType::I2: appendLittleEndian(bytes, *v.toInt16()); break;
    case VarType::I4: appendLittleEndian(bytes, *v.toInt32()); break;
    case VarType::R8: appendLittleEndian(bytes, *v.toDouble()); break;
    case VarType::String: {
      const std::string text = *v.toString();
      // The length counts bytes, not characters: one accented letter that takes two UTF-8 bytes
      // adds 2.
      appendLittleEndian(bytes, static_cast<std::uint32_t>(text.size()));
      bytes += text;
      break;
    }
    default: return platform::DISP_E_TYPEMISMATCH;
    }
    const HResult hr = stream_->write(bytes.data(), bytes.size());
    // Marks that there is something for the destructor to commit; a refused or failed write does
    // not set it.
    if (platform::succeeded(hr)) written_ = true;
    return hr;
  }

  platform::Ref<platform::Stream> stream_;
  bool writing_ = false;
  bool written_ = false;
};

// Turns the two open and create calls into platform storage calls and wraps the resulting stream.
// Both identifiers take the same two arguments, name then mode, which lets a caller retry one with
// the arguments of the other.
class WrappedStorage final : public platform::Object, public platform::Dispatch {
 public:
  explicit WrappedStorage(platform::Ref<platform::Storage> storage) : storage_(std::move(storage)) {}
  HResult memberId(std::string_view, platform::DispId& id) override {
    id = platform::kUnknownDispId;
    return platform::DISP_E_UNKNOWNNAME;
  }
  HResult invoke(platform::DispId id, platform::InvokeKind, std::span<Variant> args,
                 Variant* result) override {
    if (id != 4 && id != 7) return platform::DISP_E_MEMBERNOTFOUND;
    if (args.size() != 2) return platform::DISP_E_BADPARAMCOUNT;
    const std::optional<std::string> name = args[0].toString();
    const std::optional<std::int32_t> mode = args[1].toInt32();
    // A negative mode is refused because the cast to unsigned would turn it into a value with high
    // flag bits set.
    if (!name || !mode || *mode < 0) return platform::DISP_E_TYPEMISMATCH;
    const auto flags = static_cast<std::uint32_t>(*mode);
    platform::Ref<platform::Stream> stream;
    // Creating adds the create flag itself, so callers pass the same mode for both calls.
    const HResult hr = id == 7 ? storage_->openStream(*name, flags, stream)
                               : storage_->createStream(*name, flags | platform::kStgmCreate, stream);
    if (platform::failed(hr)) return hr;
    // Of the two modes used by the preferences, 17 carries the write bit (16 + 1) and 16 does not,
    // so loading leaves the stored content in place and writeOne refuses to write.
    const bool writing = (flags & (platform::kStgmWrite | platform::kStgmReadWrite)) != 0;
    // A stream opened for writing is written anew from its start.
    if (writing && id == 7 && platform::failed(stream->setSize(0))) return platform::E_FAIL;
    // The wrapped stream holds its own reference to the platform stream. If the caller passes no
    // result, the wrapper is released again on return.
    auto wrapped = platform::makeRef<WrappedStream, platform::Unknown>(stream, writing);
    if (result) *result = Variant(wrapped, VarType::Dispatch);
    return platform::S_OK;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  platform::Ref<platform::Storage> storage_;
};

}  // namespace

platform::Ref<platform::Unknown> makeStorageWrapper(platform::Ref<platform::Storage> storage) {
  // No storage gives an empty reference, which SIVXPREF answers with defaults on Load and with
  // false on Save.
  if (!storage) return {};
  return platform::makeRef<WrappedStorage, platform::Unknown>(std::move(storage));
}

}  // namespace keld::app::psf
