#include "engine/server/engine.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/common/fixed_text.h"
#include "engine/control/engrun.h"
#include "engine/server/engine_call.h"
#include "engine/server/engine_storage.h"
#include "engine/server/monitor_bridge.h"
#include "engine/server/run_folder.h"
#include "engine/server/type_library.h"
#include "platform/automation.h"
#include "platform/paths.h"

namespace keld::engine::server {

using namespace platform;

namespace {

// The source of the server's error information: the class's ProgID.
constexpr const char* kSource = "KELD1310.Engine.1";


// File-open modes of the two run methods: files named after the input path,
// and units kept as streams of a caller's storage.
constexpr int kFileMode = 3;
constexpr int kStorageMode = 4;


// A text that does not fit its field is refused; the engine would cut it and
// so name another file or folder.
HResult checkFieldWidths(const RunTexts& t) {
  struct Field {
    const std::string& text;
    std::size_t width;
    const char* what;
  };
  const Field fields[] = {
      {t.input, kPathField, "the input path"},
      {t.module, kPathField, "the folder of the engine library"},
      {t.work, kPathField, "the work folder"},
      {t.streamBank, kPathField, "the stream databank file name"},
      {t.componentBank, kPathField, "the component databank file name"},
      {t.dippr, kDipprField, "the DIPPR folder"},
  };
  for (const Field& f : fields) {
    const std::size_t used = trimRight(f.text).size();
    if (used <= f.width) continue;
    return reportError(E_INVALIDARG,
                       std::string(f.what) + " has " + std::to_string(used) +
                           " characters, more than the " + std::to_string(f.width) +
                           " the engine keeps: " + f.text,
                       kSource);
  }
  return S_OK;
}

// One guarded engine call with the run-control flag 0 (no data image);
// `result` is the engine's result (0 after a fault).
HResult runEngine(int fileMode, std::int32_t mode, const RunTexts& texts, int& result) {
  const CallOutcome outcome = runENGRUNGuarded(mode, RunControl{}, texts, fileMode);
  if (outcome.end == CallEnd::Returned) {
    result = outcome.result;
    return S_OK;
  }
  result = 0;
  return reportError(E_FAIL, "ERROR", kSource);
}

HResult refuseNestedRun() {
  return reportError(E_UNEXPECTED,
                     "the engine is already running on this thread and cannot run a second case "
                     "inside the first",
                     kSource);
}

// The storage of a run is cleared however the run ends.
struct StorageOfRun {
  explicit StorageOfRun(const Variant& storage) {
    if (!storage.isArray() &&
        (storage.type() == VarType::Unknown || storage.type() == VarType::Dispatch))
      SetEngineStorage(storage.objectValue().get());
  }
  ~StorageOfRun() { ClearEngineStorage(); }
};

// Characters of a UTF-8 text, and its first n characters.
std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
std::string firstCharacters(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
  }
  return std::string(s.substr(0, i));
}

}  // namespace

std::string moduleFolder() {
  return folderOf(modulePathOf(reinterpret_cast<const void*>(&moduleFolder)));
}

HResult formatValue(const Variant& value, std::int32_t width, std::string& text) {
  if (width < 0 || width > 50) return E_INVALIDARG;
  const auto n = static_cast<std::size_t>(width);
  const Variant& v = value.deref();
  std::string s;
  const VarType type = v.isArray() ? VarType::Variant : v.type();
  switch (type) {
  case VarType::Empty:
  case VarType::Null: s = "*"; break;
  case VarType::I2:
  case VarType::I4:
    s = std::to_string(v.integerValue());
    if (s.size() > n) return E_FAIL;
    break;
  case VarType::R4:
  case VarType::R8: {
    char buffer[96];
    bool fits = false;
    for (int digits = width - 2; digits >= 1 && !fits; --digits) {
      std::snprintf(buffer, sizeof buffer, "% .*G", digits, v.realValue());
      fits = std::strlen(buffer) <= n;
    }
    if (!fits) return E_FAIL;
    s = buffer;
    break;
  }
  default: {
    Variant converted;
    if (const HResult hr = v.changeType(VarType::String, converted); failed(hr)) return hr;
    s = firstCharacters(converted.stringValue(), n);
    break;
  }
  }
  const std::size_t used = characters(s);
  if (used > n) {
    text.clear();
    return S_OK;
  }
  text = std::string(n - used, ' ') + s;
  return S_OK;
}

HResult Engine::RunCase(std::int32_t mode, const std::string& inputPath,
                        const std::string& streamBank, const std::string& componentBank,
                        const std::string& dipprFolder, const std::string& workFolder,
                        Unknown* /*reserved*/, Unknown* monitor, Unknown* secondSink,
                        std::int16_t* completed) {
  if (completed == nullptr) return E_POINTER;
  *completed = 0;
  const RunLock lock;
  if (!lock.held()) return refuseNestedRun();
  const MonitorConnection connection(monitor, secondSink);

  // A blank input path runs nothing, and counts as a successful run.
  if (inputPath.find_first_not_of(' ') == std::string::npos) {
    *completed = 1;
    return S_OK;
  }
  RunTexts texts;
  texts.input = inputPath;
  texts.module = moduleFolder();
  texts.streamBank = streamBank;
  texts.componentBank = componentBank;
  texts.dippr = dipprFolder;
  RunFolder folder;
  if (workFolder.empty()) {
    std::string reason;
    if (!folder.make(reason)) return reportError(E_FAIL, reason, kSource);
    texts.work = folder.nameWithin(kPathField);
  } else {
    texts.work = workFolder;
  }
  if (const HResult hr = checkFieldWidths(texts); failed(hr)) return hr;

  int result = 0;
  const HResult hr = runEngine(kFileMode, mode, texts, result);
  *completed = succeeded(hr) && result == -1 ? 1 : 0;
  return hr;
}

HResult Engine::RunWithStorage(std::int32_t mode, const std::string& inputName,
                               const Variant& storage, std::int32_t /*reserved*/, Unknown* monitor,
                               Unknown* secondSink, std::int16_t* completed) {
  if (completed == nullptr) return E_POINTER;
  *completed = 0;
  const RunLock lock;
  if (!lock.held()) return refuseNestedRun();
  const MonitorConnection connection(monitor, secondSink);
  const StorageOfRun storageOfRun(storage);

  // The scratch and databank files of the run lie in its own folder, named so
  // that each name fits its field whatever the temporary folder's path.
  RunFolder folder;
  std::string reason;
  if (!folder.make(reason)) return reportError(E_FAIL, reason, kSource);
  RunTexts texts;
  texts.input = inputName;
  texts.module = moduleFolder();
  texts.work = folder.nameWithin(kPathField);
  texts.streamBank = folder.nameWithin(kPathField, "SBANKI.TMP");
  texts.componentBank = folder.nameWithin(kPathField, "CBANKI.TMP");
  texts.dippr = folder.nameWithin(kDipprField);
  if (const HResult hr = checkFieldWidths(texts); failed(hr)) return hr;

  int result = 0;
  HResult hr = runEngine(kStorageMode, mode, texts, result);
  // The outputs reach the caller's file only when the storage is committed.
  if (const HResult saved = commitEngineOutputs(); failed(saved) && succeeded(hr)) {
    hr = reportError(saved,
                     "the outputs of the run cannot be saved in the storage: " + resultName(saved),
                     kSource);
  }
  *completed = succeeded(hr) && result == -1 ? 1 : 0;
  return hr;
}

HResult Engine::FormatValue(const Variant& value, std::int32_t width, std::string* text) {
  if (text == nullptr) return E_POINTER;
  std::string formatted;
  if (const HResult hr = formatValue(value, width, formatted); failed(hr)) return hr;
  *text = std::move(formatted);
  return S_OK;
}

HResult Engine::interfaceSupportsErrorInfo(const Guid& iid) {
  // The Engine's dispatch members are those of its dual interface IEngine.
  return iid == IEngine::kIid || iid == Dispatch::kIid ? S_OK : S_FALSE;
}

void* Engine::findInterface(const Guid& iid) {
  return offerInterfaces<IEngine, Dispatch, IEngineRun, SupportErrorInfo, ProvideTypeInfo>(this,
                                                                                          iid);
}

const TypeLibrary& Engine::typeLibrary() { return keld1310TypeLibrary(); }

const ClassInfo* Engine::classInfo() { return keld1310TypeLibrary().findClass(kEngineClsid); }

namespace {

std::optional<std::int32_t> intArgument(const Variant& v) { return v.toInt32(); }

std::optional<std::string> textArgument(const Variant& v) {
  if (v.isEmpty()) return std::string();
  return v.toString();
}

// An object argument: nothing (Empty, Null) or an object.
std::optional<Unknown*> objectArgument(const Variant& v) {
  if (v.isArray()) return std::nullopt;
  if (v.type() == VarType::Empty || v.type() == VarType::Null) return nullptr;
  if (v.type() == VarType::Unknown || v.type() == VarType::Dispatch) return v.objectValue().get();
  return std::nullopt;
}

// An out argument: a reference to the caller's value, which receives `value`.
void setOut(Variant& arg, Variant value) {
  if (arg.isByRef()) arg.target() = std::move(value);
}

}  // namespace

const DispatchTable<Engine>& Engine::dispatchTable() {
  static const DispatchTable<Engine> table = [] {
    DispatchTable<Engine> t;
    t.method(
        "RunCase",
        [](Engine& self, std::span<Variant> a, Variant&) -> HResult {
          const auto mode = intArgument(a[0]);
          std::optional<std::string> texts[5];
          for (int k = 0; k < 5; ++k)
            texts[k] = textArgument(a[static_cast<std::size_t>(k + 1)]);
          const auto reserved = objectArgument(a[6]);
          const auto monitor = objectArgument(a[7]);
          const auto sink = objectArgument(a[8]);
          if (!mode || !texts[0] || !texts[1] || !texts[2] || !texts[3] || !texts[4] || !reserved ||
              !monitor || !sink)
            return DISP_E_TYPEMISMATCH;
          std::int16_t completed = 0;
          const HResult hr =
              self.RunCase(*mode, *texts[0], *texts[1], *texts[2], *texts[3], *texts[4], *reserved,
                           *monitor, *sink, a[9].isByRef() ? &completed : nullptr);
          if (hr != E_POINTER) setOut(a[9], Variant(completed));
          return hr;
        },
        10);
    t.method(
        "RunWithStorage",
        [](Engine& self, std::span<Variant> a, Variant&) -> HResult {
          const auto mode = intArgument(a[0]);
          const auto name = textArgument(a[1]);
          const auto reserved = intArgument(a[3]);
          const auto monitor = objectArgument(a[4]);
          const auto sink = objectArgument(a[5]);
          if (!mode || !name || !reserved || !monitor || !sink) return DISP_E_TYPEMISMATCH;
          std::int16_t completed = 0;
          const HResult hr = self.RunWithStorage(*mode, *name, a[2].deref(), *reserved, *monitor,
                                                 *sink, a[6].isByRef() ? &completed : nullptr);
          if (hr != E_POINTER) setOut(a[6], Variant(completed));
          return hr;
        },
        7);
    t.method(
        "FormatValue",
        [](Engine& self, std::span<Variant> a, Variant&) -> HResult {
          const auto width = intArgument(a[1]);
          if (!width) return DISP_E_TYPEMISMATCH;
          std::string text;
          const HResult hr = self.FormatValue(a[0], *width, a[2].isByRef() ? &text : nullptr);
          if (succeeded(hr)) setOut(a[2], Variant(text));
          return hr;
        },
        3);
    return t;
  }();
  return table;
}

}  // namespace keld::engine::server
