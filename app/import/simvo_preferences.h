#pragma once
// The simulator link's preferences: per stream (SIVSPREF) the number of
// points, the flash basis and up to three pressure levels as fractions of
// the inlet pressure; for the whole link (SIVXPREF) the initial efficiency
// of the simulator's convergence. They are edited in a grid (a column per
// stream, rows 3 to 7) and stored as the stream "NORVSIMVOINFO" of a
// simulator case's structured storage, through the storage wrapper's
// objects called by dispatch identifier.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/storage.h"

namespace keld::app::psf {

// What the preferences need of a grid: the current cell's text, the current
// cell itself and the column count.
class SimvoGrid {
 public:
  virtual ~SimvoGrid() = default;
  int Col = 1, Row = 1;
  virtual std::string Text() const = 0;
  virtual void Text(const std::string& text) = 0;
  virtual int MaxCols() const = 0;
  virtual void MaxCols(int cols) = 0;
};

// A value the user gave that the preferences refuse; what() is the message.
class SimvoPreferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kSimvoInfoStream = "NORVSIMVOINFO";
// The access modes of the stored form: read and write, exclusive sharing.
inline constexpr std::uint32_t kSimvoReadMode = 16;
inline constexpr std::uint32_t kSimvoWriteMode = 17;

class SIVSPREF {
 public:
  double PressureFraction1 = 1.0;
  std::optional<double> PressureFraction2 = 0.9;
  std::optional<double> PressureFraction3 = 0.6;
  std::int32_t flashType = 2;  // 1 "TP", 2 "PH"
  std::int32_t NumberOfPoints = 12;

  // Reads one entry from an open preferences stream (a dispatch object);
  // false, with the defaults, for another version or a read error.
  bool Load(platform::Unknown* stream);
  bool Save(platform::Unknown* stream) const;
  void Initialize() { *this = SIVSPREF{}; }
  // The five cells from the grid's current row on, in its current column.
  void WriteWorksheet(SimvoGrid& ss) const;
  // Reads them back; `changed` set when a value differs (never cleared).
  // Throws SimvoPreferenceError for a fraction not above 0 or points that
  // are no number; the values read before stay.
  void ReadWorksheet(SimvoGrid& ss, bool& changed);
};

class SIVXPREF {
 public:
  SIVXPREF() : sidePreferences(2) {}
  std::vector<SIVSPREF> sidePreferences;  // stream k is element k - 1
  double InitialEfficiency = 0.45;
  bool isDirty = false;

  void Initialize();
  void WriteWorksheet(SimvoGrid& ss) const;
  void ReadWorksheet(SimvoGrid& ss);
  // The stored form on a storage object of the wrapper.
  bool Load(platform::Unknown* storage);
  bool Save(platform::Unknown* storage);
};

// The program's one preferences object, made with its defaults on first use.
SIVXPREF& simvoPreferences();

// The structured-storage wrapper: a storage object over a storage that
// answers dispatch identifiers 7 (open a stream: name, mode) and 4 (create
// one), whose streams answer 4 (read the next value) and 7 (write a value).
// A value is stored as its type code (two bytes) and its payload in
// little-endian order: nothing for Empty, 2 bytes for I2, 4 for I4, 8 for R8,
// and for String a 4-byte length and the UTF-8 bytes. Other types are
// refused (DISP_E_TYPEMISMATCH); a read past the end or of an unknown code
// fails (E_FAIL).
platform::Ref<platform::Unknown> makeStorageWrapper(platform::Ref<platform::Storage> storage);

}  // namespace keld::app::psf
