/*
 * Moves the link's settings between three places: memory, a five-row block of grid cells per
 * stream, and a typed value stream inside a case's storage. SIVXPREF positions the grid column or
 * opens the stream, handles the link-wide values, and hands each stream's share to SIVSPREF, which
 * depends on that position. The stored form has no field names, so Save and Load must go through
 * the same values in the same order. Grid reads raise isDirty on a difference; a completed Load or
 * Save clears it.
 */
#include "app/import/simvo_preferences.h"

#include <cmath>
#include <cstring>

#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app::psf {
namespace {

using platform::HResult;
using platform::Variant;
using platform::VarType;

// Calls a member of a dispatch object by its identifier.
HResult invokeId(platform::Unknown* object, platform::DispId id, std::vector<Variant> args,
                 Variant* result) {
  platform::Ref<platform::Dispatch> d;
  // Members are called by number alone, since the storage wrapper's memberId answers every name as
  // unknown.
  if (platform::failed(platform::queryInterface(object, d)) || !d) return platform::E_NOINTERFACE;
  return d->invoke(id, platform::InvokeKind::Method, args, result);
}

// The next value of a preferences stream; nothing on a failure.
std::optional<Variant> readValue(platform::Unknown* stream) {
  Variant v;
  if (platform::failed(invokeId(stream, 4, {}, &v))) return std::nullopt;
  return v;
}

// Each call appends one value with its type code, so the stream position is the only thing that
// tells one setting from the next.
bool writeValue(platform::Unknown* stream, const Variant& v) {
  return platform::succeeded(invokeId(stream, 7, {v}, nullptr));
}

std::optional<double> number(const std::optional<Variant>& v) {
  if (!v) return std::nullopt;
  return v->toDouble();
}

std::optional<std::int32_t> integer(const std::optional<Variant>& v) {
  if (!v) return std::nullopt;
  const std::optional<double> d = v->toDouble();
  // The negated range test also rejects NaN, for which both comparisons are false. Without it the
  // cast below would be undefined for values beyond 32 bits.
  if (!d || !(*d >= -2147483648.0 && *d <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(std::nearbyint(*d));
}

// A missing level is written as an Empty value rather than left out, which keeps the number of
// values per entry fixed.
Variant held(const std::optional<double>& v) { return v ? Variant(*v) : Variant(); }

// A fraction as the grid shows it: the single-precision value, local format.
std::string fractionText(double v) {
  // Rounding to single precision loses a little: 0.9 becomes about 0.899999976. ReadWorksheet
  // compares with a tolerance so that showing and reading back a value does not count as an edit.
  const float single = CIntlSafeSng(datamodel::doubleText(v));
  return datamodel::generalText(single, gsDecimalSep.empty() ? '.' : gsDecimalSep[0]);
}

std::string trimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One fraction cell: empty text gives no value (when optional), else a value
// above 0.
std::optional<double> readFraction(const std::string& text, int k, bool optional) {
  // Only trailing spaces are ignored here. With optional false the function either returns a value
  // or throws, so the caller may dereference the result directly.
  if (optional && trimmedRight(text).empty()) return std::nullopt;
  const double v = CIntlSafeDbl(text);
  if (!(v > 0))
    throw SimvoPreferenceError("Pressure Fraction " + std::to_string(k) + " must be greater than 0");
  return v;
}

}  // namespace

// ---- one stream ----

bool SIVSPREF::Load(platform::Unknown* stream) {
  const std::optional<std::int32_t> version = integer(readValue(stream));
  // An unreadable version is an empty optional, which also differs from 1, so one test covers both
  // cases.
  if (version != 1) {
    Initialize();
    return false;
  }
  // All five values go into locals first and the fields are assigned only when every one is
  // usable. A damaged entry therefore ends as plain defaults, not as a mixture.
  const std::optional<double> p1 = number(readValue(stream));
  const std::optional<Variant> p2 = readValue(stream);
  const std::optional<Variant> p3 = readValue(stream);
  const std::optional<std::int32_t> flash = integer(readValue(stream));
  const std::optional<std::int32_t> points = integer(readValue(stream));
  // Separates a failed read (false) from a stored Empty (true with no value), which means that the
  // level is not used.
  auto fraction = [](const std::optional<Variant>& v, std::optional<double>& out) {
    if (!v) return false;
    if (v->isEmpty()) {
      out.reset();
      return true;
    }
    out = v->toDouble();
    return out.has_value();
  };
  std::optional<double> f2, f3;
  if (!p1 || !fraction(p2, f2) || !fraction(p3, f3) || !flash || !points) {
    Initialize();
    return false;
  }
  PressureFraction1 = *p1;
  PressureFraction2 = f2;
  PressureFraction3 = f3;
  flashType = *flash;
  NumberOfPoints = *points;
  return true;
}

bool SIVSPREF::Save(platform::Unknown* stream) const {
  // The chain stops at the first failed write. Through the storage wrapper a default entry takes
  // 48 bytes: three integers of 2 + 4 and three doubles of 2 + 8; an absent fraction shrinks to
  // its 2-byte code.
  return writeValue(stream, Variant(std::int32_t{1})) &&
         writeValue(stream, Variant(PressureFraction1)) &&
         writeValue(stream, held(PressureFraction2)) && writeValue(stream, held(PressureFraction3)) &&
         writeValue(stream, Variant(flashType)) && writeValue(stream, Variant(NumberOfPoints));
}

void SIVSPREF::WriteWorksheet(SimvoGrid& ss) const {
  // The starting row is kept because each cell write moves ss.Row. Starting at row 3, the points
  // go to row 3, the flash basis to 4 and the fractions to 5 to 7.
  const int r = ss.Row;
  auto put = [&ss](int row, const std::string& text) {
    ss.Row = row;
    ss.Text(text);
  };
  put(r, std::to_string(NumberOfPoints));
  put(r + 1, flashType == 1 ? "TP" : "PH");
  put(r + 2, fractionText(PressureFraction1));
  put(r + 3, PressureFraction2 ? fractionText(*PressureFraction2) : std::string());
  put(r + 4, PressureFraction3 ? fractionText(*PressureFraction3) : std::string());
  ss.Row = r;
}

void SIVSPREF::ReadWorksheet(SimvoGrid& ss, bool& changed) {
  const int r = ss.Row;
  auto cell = [&ss](int row) {
    ss.Row = row;
    return ss.Text();
  };
  const std::string pointsText = datamodel::trimBlanks(cell(r));
  char* end = nullptr;
  const double points = std::strtod(pointsText.c_str(), &end);
  // The whole text must be a number: "12x" stops strtod early and is refused. NaN and values
  // outside 32 bits fail the range test.
  if (pointsText.empty() || end == nullptr || *end != '\0' ||
      !(points >= -2147483648.0 && points <= 2147483647.0))
    throw SimvoPreferenceError("Type mismatch");
  // Halves round to the even neighbour in the default rounding mode, so "12.5" gives 12 and "13.5"
  // gives 14.
  const auto n = static_cast<std::int32_t>(std::nearbyint(points));
  if (n != NumberOfPoints) changed = true;
  NumberOfPoints = n;

  std::string flash = datamodel::trimBlanks(cell(r + 1));
  for (char& c : flash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Any text other than TP in either case, an empty cell included, selects PH.
  const std::int32_t type = flash == "TP" ? 1 : 2;
  if (type != flashType) changed = true;
  flashType = type;

  const double p1 = *readFraction(cell(r + 2), 1, false);
  // The field takes the cell's value even when the difference is too small to set changed; 0.9
  // against its single-precision form differs by about 2.4e-8.
  if (std::fabs(p1 - PressureFraction1) > 1e-5) changed = true;
  PressureFraction1 = p1;
  // An optional level counts as changed when it is cleared, newly filled, or moved by more than
  // 1e-5. Empty before and empty now is no change.
  auto optionalFraction = [&](int row, int k, std::optional<double>& field) {
    const std::optional<double> v = readFraction(cell(row), k, true);
    if (!v) {
      if (field) changed = true;
    } else if (!field || std::fabs(*v - *field) > 1e-5) {
      changed = true;
    }
    field = v;
  };
  optionalFraction(r + 3, 2, PressureFraction2);
  optionalFraction(r + 4, 3, PressureFraction3);
  ss.Row = r;
}

// ---- the whole link ----

SIVXPREF& simvoPreferences() {
  static SIVXPREF preferences;
  return preferences;
}

// Leaves isDirty as it is; a caller that needs the flag cleared must do so itself, as the defaults
// step in Load does.
void SIVXPREF::Initialize() {
  InitialEfficiency = 0.45;
  for (SIVSPREF& s : sidePreferences) s.Initialize();
}

void SIVXPREF::WriteWorksheet(SimvoGrid& ss) const {
  for (std::size_t k = 1; k <= sidePreferences.size(); ++k) {
    // Column 1 is left alone, so stream k sits in column k + 1. The row is set again for each
    // stream because SIVSPREF counts from the current one.
    ss.Col = static_cast<int>(k) + 1;
    ss.Row = 3;
    sidePreferences[k - 1].WriteWorksheet(ss);
  }
  ss.MaxCols(1 + static_cast<int>(sidePreferences.size()));
}

void SIVXPREF::ReadWorksheet(SimvoGrid& ss) {
  const int cols = ss.MaxCols();
  for (std::size_t k = 1; k <= sidePreferences.size(); ++k) {
    // A stream without a column in the grid falls back to defaults: with 2 columns, stream 1 is
    // read and stream 2 is reset.
    if (static_cast<int>(k) + 1 > cols) {
      sidePreferences[k - 1].Initialize();
      continue;
    }
    ss.Col = static_cast<int>(k) + 1;
    ss.Row = 3;
    sidePreferences[k - 1].ReadWorksheet(ss, isDirty);
  }
}

bool SIVXPREF::Load(platform::Unknown* storage) {
  // Returns false so that each failing path below can reset and leave in one statement.
  auto defaults = [this] {
    InitialEfficiency = 0.45;
    for (SIVSPREF& s : sidePreferences) s.Initialize();
    isDirty = false;
    return false;
  };
  Variant opened;
  if (!storage || platform::failed(invokeId(storage, 7,
                                            {Variant(kSimvoInfoStream),
                                             Variant(static_cast<std::int32_t>(kSimvoReadMode))},
                                            &opened)))
    return defaults();
  // A borrowed pointer: opened holds the reference and must outlive every read below.
  platform::Unknown* stream = opened.objectValue().get();
  if (!stream) return defaults();
  const std::optional<std::int32_t> version = integer(readValue(stream));
  if (!version) return defaults();
  // A readable version other than 1 leaves the values in memory untouched, whereas an unreadable
  // one resets them.
  if (*version != 1) return false;
  const std::optional<double> efficiency = number(readValue(stream));
  const std::optional<std::int32_t> count = integer(readValue(stream));
  if (!efficiency || count != 2) return defaults();
  InitialEfficiency = *efficiency;
  // The count can only be 2 here; the resize restores that length should the public vector have
  // been altered.
  sidePreferences.resize(static_cast<std::size_t>(*count));
  for (SIVSPREF& s : sidePreferences)
    if (!s.Load(stream)) return false;
  isDirty = false;
  return true;
}

bool SIVXPREF::Save(platform::Unknown* storage) {
  if (!storage) return false;
  const std::vector<Variant> args = {Variant(kSimvoInfoStream),
                                     Variant(static_cast<std::int32_t>(kSimvoWriteMode))};
  Variant opened;
  // Tries to open an existing stream first, which the wrapper empties for writing, and creates one
  // only if that fails.
  if (platform::failed(invokeId(storage, 7, args, &opened)) || !opened.objectValue()) {
    opened = Variant();
    if (platform::failed(invokeId(storage, 4, args, &opened)) || !opened.objectValue())
      return false;
  }
  platform::Unknown* stream = opened.objectValue().get();
  // Version, efficiency and count come first, 22 bytes through the wrapper; with two default
  // entries of 48 bytes the stream is 118 bytes long.
  if (!writeValue(stream, Variant(std::int32_t{1})) ||
      !writeValue(stream, Variant(InitialEfficiency)) ||
      !writeValue(stream, Variant(static_cast<std::int32_t>(sidePreferences.size()))))
    return false;
  for (const SIVSPREF& s : sidePreferences)
    if (!s.Save(stream)) return false;
  // Reached only after every write succeeded, so a failed save leaves the settings marked as they
  // were.
  isDirty = false;
  return true;
}

}  // namespace keld::app::psf
