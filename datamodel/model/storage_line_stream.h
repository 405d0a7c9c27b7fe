#pragma once
// The stream through which the reader and the writer take and give the lines
// of a case kept in a compound file: a late-bound object whose member 4 reads
// the next line and whose member 7 writes one. StorageLineStream is our own
// implementation over a stream of platform/storage.

#include <string>

#include "platform/dispatch.h"
#include "platform/storage.h"
#include "platform/unknown.h"

namespace keld::datamodel {

// The member numbers the reader and the writer call.
inline constexpr platform::DispId kReadLineMember = 4;
inline constexpr platform::DispId kWriteLineMember = 7;

// The next line of the stream (without its line end); false at its end or
// when the object cannot give one.
bool qriReadLine(platform::Dispatch& stream, std::string& line);
// Writes one line; false when the object refuses it.
bool qriWriteLine(platform::Dispatch& stream, const std::string& line);

// Lines over a storage stream: lines end with CR LF when written; LF or CR LF
// end them when read. Members, in order: Rewind, AtEnd, LineCount, ReadLine,
// Size, Commit, WriteLine.
class StorageLineStream final : public platform::Object,
                                public platform::DispatchImpl<StorageLineStream> {
 public:
  explicit StorageLineStream(platform::Ref<platform::Stream> stream) : stream_(std::move(stream)) {}
  static const platform::DispatchTable<StorageLineStream>& dispatchTable();

  bool readLine(std::string& line);
  bool writeLine(const std::string& line);
  void rewind();
  bool atEnd();

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  platform::Ref<platform::Stream> stream_;
};

}  // namespace keld::datamodel
