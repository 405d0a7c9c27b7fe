/*
 * Moves heat exchanger data from a process simulator into a process-stream file, working through
 * automation objects. Initialize opens the case file, and sb_AddExchangers walks its flowsheets
 * and copies the accepted operations into SIVExch entries with one SIVCurve per curve. Picking an
 * exchanger writes its curves to the grid, one column per curve from column 3. Edits only mark
 * Changed flags; cmdOK_Click then reads the marked cells back and hands the curves to an outside
 * generator, which may replace them. The combo entries and the exchanger list run in the same
 * order, so one index serves both. Initialize has to run before the other dialog steps, because it
 * fills the case and that list.
 */
#include "app/import/simvo_link.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/files/interface_files.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/outside_components.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/automation.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace keld::app::psf {
namespace {

using platform::HResult;
using platform::Ref;
using platform::Unknown;
using platform::Variant;

// ---- calls on the outside objects; a failure throws SimvoError ----

SimvoError errorOf(HResult hr) {
  SimvoError e;
  e.number = static_cast<std::int32_t>(hr);
  // Prefers the description the failing object left behind. Without one, or with an empty one, the
  // text is built from the result code, so the message is never blank.
  const auto info = platform::takeErrorInfo();
  e.description = info && !info->description.empty() ? info->description
                                                     : "Automation error " + platform::resultName(hr);
  return e;
}

// Calls a member by name and returns its result. A null object raises error 91 instead of being
// dereferenced, which lets SIVCurve::Copy call through a stream it could not fetch and simply skip
// that field.
Variant call(Unknown* object, std::string_view name, std::vector<Variant> args = {}) {
  if (object == nullptr) throw SimvoError{91, "Object variable not set"};
  Variant result;
  const HResult hr = platform::callMethod(object, name, args, &result);
  if (platform::failed(hr)) throw errorOf(hr);
  return result;
}

void put(Unknown* object, std::string_view name, const Variant& value) {
  if (object == nullptr) throw SimvoError{91, "Object variable not set"};
  const HResult hr = platform::putProperty(object, name, value);
  if (platform::failed(hr)) throw errorOf(hr);
}

// Yields a reference that is never null: a variant that holds no object, or a null one, raises
// error 424.
Ref<Unknown> objectOf(const Variant& v) {
  if (!v.isObject() || !v.objectValue()) throw SimvoError{424, "Object required"};
  return v.objectValue();
}

// An empty variant counts as empty text; only a value that cannot be turned into text is an error.
std::string textOf(const Variant& v) {
  if (v.isEmpty()) return {};
  const auto t = v.toString();
  if (!t) throw SimvoError{13, "Type mismatch"};
  return *t;
}

std::int32_t countOf(Unknown* collection) {
  const auto n = call(collection, "Count").toInt32();
  if (!n) throw SimvoError{13, "Type mismatch"};
  return *n;
}

// Each element of a collection in order, by Count and Item(1 ... Count).
template <class Fn> void forEachItem(Unknown* collection, Fn&& fn) {
  // The count is read once, before the first item. If the collection shrinks during the walk, a
  // later Item call can fail and end the loop with its error.
  const std::int32_t n = countOf(collection);
  for (std::int32_t i = 1; i <= n; ++i) fn(objectOf(call(collection, "Item", {Variant(i)})));
}

Ref<Unknown> create(const std::string& id) {
  Ref<Unknown> object;
  const HResult hr = platform::createObject(id, object);
  // Clears what the creation may have left, so that a later errorOf does not pick up a description
  // belonging to this call.
  platform::clearErrorInfo();
  // Whatever the cause, the caller sees the one number kCannotCreateObject, which Initialize uses
  // to tell a missing component from other failures. Success without an object counts as a failure
  // too.
  if (platform::failed(hr) || !object)
    throw SimvoError{kCannotCreateObject, "ActiveX component can't create object"};
  return object;
}

// Runs one optional step. When it throws before its assignment, the target keeps its earlier
// value, so steps that must not affect each other each need their own call.
template <class Step> void ignoringErrors(Step&& step) {
  try {
    step();
  } catch (const SimvoError&) {
  } catch (const std::exception&) {
  }
}

// Empty stays "no value" rather than zero. A variant that does not convert directly is read as
// text in the local number format.
std::optional<double> numberOf(const Variant& v) {
  if (v.isEmpty()) return std::nullopt;
  if (const auto d = v.toDouble()) return d;
  return CIntlSafeDbl(textOf(v));
}

// Lowers ASCII letters only ('A' is 65, 65 + 32 = 97 is 'a'), so the result does not depend on the
// locale and other bytes pass through unchanged.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// ---- the conversion of the grid's rows ----

struct RowConversion {
  // The quantity number ConvertUnits expects, and the step from the stored value to SI: si = value
  // * factor + offset. Reading a cell applies the inverse.
  std::int16_t quantity;
  double factor, offset;
};
RowConversion conversionOf(int row) {
  // Rows 3 and 4 hold temperatures stored in Celsius: 60 becomes 333.15. The other condition rows
  // hold pressures, where a stored 500 becomes 500000.
  if (row == 3 || row == 4) return {16, 1.0, 273.15};
  return {12, 1000.0, 0.0};
}

// A text the user typed that is a number in the local format.
bool isLocalNumber(const std::string& text) {
  // Rewrites the text with a point as decimal sign and no thousand separators before testing it.
  // With '.' for thousands and ',' for decimals, "1.234,5" becomes "1234.5".
  std::string t;
  const std::string& dec = gsDecimalSep.empty() ? std::string(".") : gsDecimalSep;
  for (std::size_t i = 0; i < text.size();) {
    // The thousand separator is tested first, but dropped only when it differs from the decimal
    // sign; otherwise the decimal sign itself would vanish from the number.
    if (!gsThousandSep.empty() && text.compare(i, gsThousandSep.size(), gsThousandSep) == 0 &&
        gsThousandSep != dec) {
      i += gsThousandSep.size();
    } else if (text.compare(i, dec.size(), dec) == 0) {
      t += '.';
      i += dec.size();
    } else {
      t += text[i++];
    }
  }
  return datamodel::isNumericText(t);
}

// ---- the dispatch objects the generator receives ----

class CurveObject final : public platform::Object, public platform::Dispatch {
 public:
  // Shares the curve instead of copying it, so a value the generator puts through this object
  // lands directly in the curve the exchanger holds.
  explicit CurveObject(std::shared_ptr<SIVCurve> curve) : curve_(std::move(curve)) {}
  std::shared_ptr<SIVCurve> curve() const { return curve_; }

  HResult memberId(std::string_view name, platform::DispId& id) override {
    const auto& f = SIVCurve::fields();
    for (std::size_t k = 0; k < f.size(); ++k) {
      if (lowered(f[k].name) == lowered(std::string(name))) {
        // Ids are table positions counted from 1: InletStreamName is 1, InletTemperature is 3.
        // Names match without regard to ASCII case.
        id = static_cast<platform::DispId>(k + 1);
        return platform::S_OK;
      }
    }
    id = platform::kUnknownDispId;
    return platform::DISP_E_UNKNOWNNAME;
  }
  HResult invoke(platform::DispId id, platform::InvokeKind kind, std::span<Variant> args,
                 Variant* result) override {
    const auto& f = SIVCurve::fields();
    // The range check must precede the table access below, which indexes with id - 1.
    if (id < 1 || static_cast<std::size_t>(id) > f.size()) return platform::DISP_E_MEMBERNOTFOUND;
    const SIVCurve::Field& field = f[static_cast<std::size_t>(id - 1)].field;
    if (kind == platform::InvokeKind::PropertyPut) {
      if (args.size() != 1) return platform::DISP_E_BADPARAMCOUNT;
      // The argument may be a reference to the caller's variable; deref takes the value behind it
      // before it is stored.
      return curve_->put(field, args[0].deref());
    }
    // Every kind other than a property put is answered as a read, and a read takes no arguments.
    if (!args.empty()) return platform::DISP_E_BADPARAMCOUNT;
    if (result != nullptr) *result = curve_->get(field);
    return platform::S_OK;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::shared_ptr<SIVCurve> curve_;
};

class CurveCollection final : public platform::Object,
                              public platform::DispatchImpl<CurveCollection> {
 public:
  explicit CurveCollection(std::vector<Ref<Unknown>> items) : items_(std::move(items)) {}
  static const platform::DispatchTable<CurveCollection>& dispatchTable() {
    static const platform::DispatchTable<CurveCollection> table = [] {
      platform::DispatchTable<CurveCollection> t;
      t.getter("Count", [](CurveCollection& c, std::span<Variant>, Variant& r) -> HResult {
        r = Variant(static_cast<std::int32_t>(c.items_.size()));
        return platform::S_OK;
      });
      t.getter("Item", [](CurveCollection& c, std::span<Variant> args, Variant& r) -> HResult {
        // The getter is declared with one argument, which is what allows args[0] to be read
        // without a size test here.
        const auto i = args[0].toInt32();
        // Item counts from 1, as forEachItem expects; 0, a number past the end or a value that is
        // no integer gives a bad-index result.
        if (!i || *i < 1 || static_cast<std::size_t>(*i) > c.items_.size())
          return platform::DISP_E_BADINDEX;
        r = Variant(c.items_[static_cast<std::size_t>(*i - 1)], platform::VarType::Dispatch);
        return platform::S_OK;
      }, 1);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  std::vector<Ref<Unknown>> items_;
};

// A curve the generator handed back: ours as it is, another object's fields
// read by name (a field it lacks keeps its default).
std::shared_ptr<SIVCurve> curveFrom(Unknown* item) {
  // Returning the curve inside our own object keeps its identity, so an unreplaced curve stays the
  // same shared instance after the generator has run.
  if (auto* own = dynamic_cast<CurveObject*>(item)) return own->curve();
  auto curve = std::make_shared<SIVCurve>();
  for (const SIVCurve::NamedField& f : SIVCurve::fields()) {
    Variant v;
    // The result of put is not checked: a value of the wrong type leaves the field at its default,
    // just like a field the object lacks.
    if (platform::succeeded(platform::getProperty(item, f.name, v))) curve->put(f.field, v);
  }
  // Failed reads above are expected, so their error information must not remain for the next
  // errorOf.
  platform::clearErrorInfo();
  return curve;
}

}  // namespace

// ---- SIVCurve ----

const std::vector<SIVCurve::NamedField>& SIVCurve::fields() {
  // This order also fixes the dispatch ids that CurveObject hands out. A new entry at the end
  // leaves existing ids alone; one inserted earlier shifts all that follow it.
  static const std::vector<NamedField> table = {
      {"InletStreamName", &SIVCurve::InletStreamName},
      {"OutletStreamName", &SIVCurve::OutletStreamName},
      {"InletTemperature", &SIVCurve::InletTemperature},
      {"InletTemperatureKnown", &SIVCurve::InletTemperatureKnown},
      {"InletTemperatureChanged", &SIVCurve::InletTemperatureChanged},
      {"InletPressure", &SIVCurve::InletPressure},
      {"InletPressureKnown", &SIVCurve::InletPressureKnown},
      {"InletPressureChanged", &SIVCurve::InletPressureChanged},
      {"OutletTemperature", &SIVCurve::OutletTemperature},
      {"OutletTemperatureKnown", &SIVCurve::OutletTemperatureKnown},
      {"OutletTemperatureChanged", &SIVCurve::OutletTemperatureChanged},
      {"OutletPressure", &SIVCurve::OutletPressure},
      {"OutletPressureKnown", &SIVCurve::OutletPressureKnown},
      {"OutletPressureChanged", &SIVCurve::OutletPressureChanged},
      {"MassFlow", &SIVCurve::MassFlow},
      {"MassFlowKnown", &SIVCurve::MassFlowKnown},
      {"MassFlowChanged", &SIVCurve::MassFlowChanged},
      {"CompositionKnown", &SIVCurve::CompositionKnown},
      {"PressureLevel1", &SIVCurve::PressureLevel1},
      {"PressureLevel1Changed", &SIVCurve::PressureLevel1Changed},
      {"PressureLevel2", &SIVCurve::PressureLevel2},
      {"PressureLevel2Changed", &SIVCurve::PressureLevel2Changed},
      {"PressureLevel3", &SIVCurve::PressureLevel3},
      {"PressureLevel3Changed", &SIVCurve::PressureLevel3Changed},
      {"UniqueID", &SIVCurve::UniqueID},
  };
  return table;
}

// Picks the conversion by the type of the member pointer. A number without a value comes out as an
// empty variant, which put turns back into "no value".
Variant SIVCurve::get(const Field& f) const {
  struct Get {
    const SIVCurve& c;
    Variant operator()(std::string SIVCurve::*m) const { return Variant(c.*m); }
    Variant operator()(std::optional<double> SIVCurve::*m) const {
      return (c.*m) ? Variant(*(c.*m)) : Variant();
    }
    Variant operator()(bool SIVCurve::*m) const { return Variant(c.*m); }
    Variant operator()(Variant SIVCurve::*m) const { return c.*m; }
  };
  return std::visit(Get{*this}, f);
}

// The counterpart of get. When a value does not convert, the field keeps its old content and the
// caller gets a type mismatch.
HResult SIVCurve::put(const Field& f, const Variant& value) {
  struct Put {
    SIVCurve& c;
    const Variant& v;
    HResult operator()(std::string SIVCurve::*m) const {
      const auto t = v.isEmpty() ? std::optional<std::string>("") : v.toString();
      if (!t) return platform::DISP_E_TYPEMISMATCH;
      c.*m = *t;
      return platform::S_OK;
    }
    HResult operator()(std::optional<double> SIVCurve::*m) const {
      if (v.isEmpty()) {
        (c.*m).reset();
        return platform::S_OK;
      }
      const auto d = v.toDouble();
      if (!d) return platform::DISP_E_TYPEMISMATCH;
      c.*m = *d;
      return platform::S_OK;
    }
    HResult operator()(bool SIVCurve::*m) const {
      // Unlike text and numbers, a flag has no special case for an empty variant; what toBool
      // makes of it decides.
      const auto b = v.toBool();
      if (!b) return platform::DISP_E_TYPEMISMATCH;
      c.*m = *b;
      return platform::S_OK;
    }
    HResult operator()(Variant SIVCurve::*m) const {
      c.*m = v;
      return platform::S_OK;
    }
  };
  return std::visit(Put{*this, value}, f);
}

void SIVCurve::Clear() {
  // The identifier survives the reset, so Copy still has the earlier one if the new one cannot be
  // read.
  const std::string id = UniqueID;
  *this = SIVCurve{};
  UniqueID = id;
}

// Fills the curve from the simulator's exchanger curve. Each read stands alone, so a stream or
// value that is missing costs only its own fields, which stay as Clear left them.
void SIVCurve::Copy(Unknown* exchcurve) {
  Clear();
  Ref<Unknown> in, out;
  ignoringErrors([&] { in = objectOf(call(exchcurve, "inletStream")); });
  ignoringErrors([&] { out = objectOf(call(exchcurve, "outletStream")); });
  ignoringErrors([&] { UniqueID = textOf(call(exchcurve, "UniqueID")); });
  ignoringErrors([&] { InletStreamName = textOf(call(in.get(), "Name")); });
  ignoringErrors([&] { OutletStreamName = textOf(call(out.get(), "Name")); });
  ignoringErrors([&] { InletTemperature = numberOf(call(in.get(), "TemperatureValue")); });
  ignoringErrors([&] { InletPressure = numberOf(call(in.get(), "PressureValue")); });
  ignoringErrors([&] { OutletTemperature = numberOf(call(out.get(), "TemperatureValue")); });
  ignoringErrors([&] { OutletPressure = numberOf(call(out.get(), "PressureValue")); });
  ignoringErrors([&] {
    MassFlow = call(in.get(), "MassFlowValue").deref();
    MassFlowKnown = !MassFlow.isEmpty();
  });
  // The Known flags are derived only after all reads, from whether a value arrived.
  InletTemperatureKnown = InletTemperature.has_value();
  InletPressureKnown = InletPressure.has_value();
  OutletTemperatureKnown = OutletTemperature.has_value();
  OutletPressureKnown = OutletPressure.has_value();
  // Proposes two pressure levels from the inlet pressure: 500 gives levels 500 and 450. The third
  // stays empty and is optional in the grid.
  if (InletPressureKnown) {
    PressureLevel1 = InletPressure;
    PressureLevel2 = 0.9 * *InletPressure;
    PressureLevel3.reset();
  }
  CompositionKnown = false;
  // Only the presence of an array is tested; the fractions themselves are not kept. A failed read
  // leaves the flag false set just above.
  ignoringErrors([&] { CompositionKnown = call(in.get(), "ComponentMolarFractionValue").isArray(); });
}

// Outlet pressure and mass flow are not required. An inlet pressure also guarantees the first two
// pressure levels after Copy.
bool SIVCurve::isReady() const {
  return InletTemperatureKnown && OutletTemperatureKnown && InletPressureKnown && CompositionKnown;
}

// Writes the curve into the grid's current column and, when labelcol is 1 or more, the unit labels
// into that column.
bool SIVCurve::TransferWorksheet(SimvoGrid& ss, std::int16_t iUnits, int labelcol) {
  const int col = ss.Col;
  auto cell = [&ss, col](int c, int row, const std::string& text) {
    ss.Col = c;
    ss.Row = row;
    ss.Text(text);
    // Puts the column back after each write, since a label write moves the grid to another column
    // and the caller's position must survive.
    ss.Col = col;
  };
  cell(col, 1, InletStreamName);
  cell(col, 2, OutletStreamName);
  const std::optional<double>* values[] = {&InletTemperature, &OutletTemperature, &PressureLevel1,
                                           &PressureLevel2, &PressureLevel3};
  for (int row = 3; row <= 7; ++row) {
    std::string label;
    cell(col, row, fn_sFormatConditionCell(*values[row - 3], row, iUnits, &label));
    if (labelcol >= 1) {
      // A missing value returns before any label is set, so 1.0 is formatted just to obtain the
      // unit text for the row.
      if (label.empty()) fn_sFormatConditionCell(1.0, row, iUnits, &label);
      cell(labelcol, row, datamodel::trimBlanks(label));
    }
  }
  // fn_bConditionsComplete tells these two words apart by length, 5 characters against 7, so a
  // change of wording has to be made there as well.
  cell(col, 8, CompositionKnown ? "Known" : "Unknown");
  return true;
}

// Reads all five cells even after one has failed; result can only go from true to false. Fields
// whose cells convert are updated even when the whole read reports failure.
bool SIVCurve::ReadWorksheet(SimvoGrid& ss, std::int16_t iUnits) {
  bool result = true;
  sb_ReadConditionCell(ss, 3, InletTemperatureChanged, InletTemperature, iUnits, result);
  sb_ReadConditionCell(ss, 4, OutletTemperatureChanged, OutletTemperature, iUnits, result);
  sb_ReadConditionCell(ss, 5, PressureLevel1Changed, PressureLevel1, iUnits, result);
  sb_ReadConditionCell(ss, 6, PressureLevel2Changed, PressureLevel2, iUnits, result);
  sb_ReadConditionCell(ss, 7, PressureLevel3Changed, PressureLevel3, iUnits, result);
  return result;
}

std::string fn_sFormatConditionCell(const std::optional<double>& value, int row,
                                    std::int16_t iUnits, std::string* unitLabel) {
  if (!value) return {};
  try {
    const RowConversion c = conversionOf(row);
    const float v = CIntlSafeSng(datamodel::doubleText(*value));
    const double si = static_cast<double>(v) * c.factor + c.offset;
    // Converting a double beyond the largest float to float is undefined, so such values show as
    // blank. The negated comparison also catches NaN, which a plain "greater than" would let
    // through.
    if (!(std::fabs(si) <= 3.4028234663852886e38)) return {};
    float shown = 0;
    std::string label, name;
    ConvertUnits(1, iUnits, c.quantity, static_cast<float>(si), shown, label, name);
    if (unitLabel != nullptr) *unitLabel = label;
    // Six significant digits: what a single keeps through the kelvin offset
    // (60 C shows as 60, not 59.99999).
    char six[32];
    std::snprintf(six, sizeof six, "%.6g", static_cast<double>(shown));
    // The rounded text goes back to a float before generalText writes it with the local decimal
    // sign.
    return datamodel::generalText(std::strtof(six, nullptr),
                                  gsDecimalSep.empty() ? '.' : gsDecimalSep[0]);
  } catch (const std::exception&) {
    return {};
  }
}

void sb_ReadConditionCell(SimvoGrid& ss, int row, bool changed, std::optional<double>& field,
                          std::int16_t iUnits, bool& result) {
  // An unedited cell is not read back: its text carries only six digits, while the field still
  // holds the value as the simulator gave it.
  if (!changed) return;
  ss.Row = row;
  const std::string text = ss.Text();
  // A cell that was edited and left empty fails the read; the field keeps its former value.
  if (text.empty()) {
    result = false;
    return;
  }
  try {
    const RowConversion c = conversionOf(row);
    const float v = CIntlSafeSng(text);
    float si = 0;
    std::string label, name;
    ConvertUnits(0, iUnits, c.quantity, v, si, label, name);
    // Undoes conversionOf: 333.15 in SI gives 60 for a temperature row, and 500000 gives 500 for a
    // pressure row.
    field = (static_cast<double>(si) - c.offset) / c.factor;
  } catch (const std::exception&) {
    result = false;
  }
}

// ---- SIVExch ----

void SIVExch::Change(int col, int row) {
  // Columns 1 and 2 hold no curve, and rows 1, 2 and 8 cannot be edited into a field. The row
  // limits also keep the index into flags within 0 to 4.
  if (col < 3 || row < 3 || row > 7) return;
  const auto k = static_cast<std::size_t>(col - 3);
  if (k >= Curves.size()) return;
  SIVCurve& c = *Curves[k];
  // The order must match rows 3 to 7 as TransferWorksheet and ReadWorksheet use them.
  bool* flags[] = {&c.InletTemperatureChanged, &c.OutletTemperatureChanged,
                   &c.PressureLevel1Changed, &c.PressureLevel2Changed, &c.PressureLevel3Changed};
  *flags[row - 3] = true;
}

bool SIVExch::ReadWorksheet(SimvoGrid& ss, std::int16_t iUnits, int firstCol) {
  try {
    for (std::size_t k = 0; k < Curves.size(); ++k) {
      ss.Col = firstCol + static_cast<int>(k);
      // Stops at the first curve that fails; the curves before it already hold their new values.
      if (!Curves[k]->ReadWorksheet(ss, iUnits)) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Has the outside generator write the file and takes over the curves it hands back. False means
// the generator said so, gave no usable answer, or a call failed, in which case the message has
// already been shown.
bool SIVExch::GeneratePSF(Unknown* SimCase, const std::string& FileName, bool shellAndTube) {
  Ref<Unknown> generator;
  try {
    generator = create("siv" + gsProgPrefix + "lnk.PSFFileGen");
    // These variants are passed by reference, so they must be named locals that outlive the call;
    // the generator may store a different object in them.
    Variant simCase(Ref<Unknown>(SimCase), platform::VarType::Dispatch);
    Variant id(UniqueID);
    Variant curves(makeCurveCollection(Curves), platform::VarType::Dispatch);
    Variant file(FileName);
    Variant shell(shellAndTube);
    const Variant done = call(generator.get(), "GeneratePSF",
                              {Variant::byRef(simCase), Variant::byRef(id), Variant::byRef(curves),
                               Variant::byRef(file), Variant::byRef(shell)});
    // Read after the call on purpose: curves now holds whatever collection the generator left
    // there. The new list is built aside and moved in only when complete, so a failure halfway
    // keeps the old curves.
    const Ref<Unknown> back = objectOf(curves);
    std::vector<std::shared_ptr<SIVCurve>> replaced;
    forEachItem(back.get(), [&](const Ref<Unknown>& item) { replaced.push_back(curveFrom(item.get())); });
    Curves = std::move(replaced);
    const auto ok = done.toBool();
    return ok.value_or(false);
  } catch (const SimvoError& e) {
    // Lets the generator go before the message box, which would otherwise hold it until the user
    // answers.
    generator.reset();
    platform::messageBox(e.description, gsProgramName, platform::kMbOk);
    return false;
  }
}

void SIVExch::TransferWorksheet(SimvoGrid& ss, std::int16_t iUnits) {
  for (std::size_t k = 0; k < Curves.size(); ++k) {
    ss.Col = static_cast<int>(k) + 3;
    // Only the first curve writes the unit labels, into column 2, as they are the same for all
    // curves. A curve that cannot be written does not stop the rest.
    ignoringErrors([&] { Curves[k]->TransferWorksheet(ss, iUnits, k == 0 ? 2 : 0); });
  }
  // fn_bConditionsComplete checks columns up to this limit, so it has to follow the number of
  // curves: two curves give columns 3 and 4.
  ss.MaxCols(2 + static_cast<int>(Curves.size()));
}

// Name, identifier and curves are read independently. If the curve collection cannot be fetched,
// the existing curves remain.
void SIVExch::Copy(Unknown* exch, const std::string& suffix) {
  ignoringErrors([&] { Name = textOf(call(exch, "Name")) + suffix; });
  ignoringErrors([&] { UniqueID = textOf(call(exch, "UniqueID")); });
  ignoringErrors([&] {
    const Ref<Unknown> curves = objectOf(call(exch, "Curves"));
    const auto n = static_cast<std::size_t>(std::max(0, countOf(curves.get())));
    if (Curves.size() > n) Curves.resize(n);
    while (Curves.size() < n) Curves.push_back(std::make_shared<SIVCurve>());
    std::size_t k = 0;
    forEachItem(curves.get(), [&](const Ref<Unknown>& c) {
      // The collection is counted a second time inside forEachItem; the test keeps a larger second
      // count from running past the list.
      if (k < Curves.size()) Curves[k++]->Copy(c.get());
    });
  });
}

bool SIVExch::isReady() const {
  // Without this test an exchanger with no curves would pass, as the loop would find nothing to
  // object to.
  if (Curves.empty()) return false;
  for (const auto& c : Curves)
    if (!c->isReady()) return false;
  return true;
}

Ref<Unknown> makeCurveObject(std::shared_ptr<SIVCurve> curve) {
  return platform::makeRef<CurveObject, Unknown>(std::move(curve));
}

// Wraps the curves without copying them, in the same order, so Item(1) is curves[0].
Ref<Unknown> makeCurveCollection(const std::vector<std::shared_ptr<SIVCurve>>& curves) {
  std::vector<Ref<Unknown>> items;
  for (const auto& c : curves) items.push_back(makeCurveObject(c));
  return platform::makeRef<CurveCollection, Unknown>(std::move(items));
}

// One reference for the whole program, returned so that it can be set as well as read. It is null
// until something is stored in it, and Initialize copes with that.
Ref<Unknown>& simulatorLinkObject() {
  static Ref<Unknown> link;
  return link;
}

// Opens a file through the class registered for its extension: the extension's default registry
// value names the class, which is created and told to load the path. The output is null on any
// failure.
HResult bindFileObject(const std::string& path, Ref<Unknown>& out) {
  out.reset();
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: in "/a.b/case" the dot is at 2 and the slash
  // at 4, so the file has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return platform::REGDB_E_CLASSNOTREG;
  const auto progId =
      platform::userRegistry().key(platform::RegistryRoot::ClassesRoot, path.substr(dot)).value();
  if (!progId || progId->empty()) return platform::REGDB_E_CLASSNOTREG;
  Ref<Unknown> object;
  if (const HResult hr = platform::createObject(*progId, object); platform::failed(hr)) return hr;
  Variant file(path);
  if (const HResult hr = platform::callMethod(object.get(), "Load", std::span(&file, 1));
      platform::failed(hr))
    return hr;
  out = object;
  return platform::S_OK;
}

// ---- the link dialog ----

SimvoLinkLogic::SimvoLinkLogic(SimvoGrid& grid, SimvoLinkServices services)
    : grid_(grid), services_(std::move(services)) {}

// Services may be left unset; an empty one is skipped instead of throwing.
void SimvoLinkLogic::run(const std::function<void()>& step) const {
  if (step) step();
}

// Opens the case, lists its exchangers and selects one. Returns false when the case cannot be
// opened or has no exchangers; the user has been told by then.
bool SimvoLinkLogic::Initialize(const std::string& FileName) {
  units_ = 1;
  bSucceeded = false;
  bool result = false;
  case_.reset();
  auto wait = [this](const std::string& text) {
    if (services_.waitMessage) services_.waitMessage(text);
  };
  try {
    const Ref<Unknown> link = simulatorLinkObject();
    if (link) {
      const Variant simCase = call(link.get(), "SimCase");
      // A case already held by the link only spares starting the simulator; the file is still
      // bound below and replaces it.
      if (simCase.isObject()) case_ = simCase.objectValue();
    }
    if (!case_) {
      wait("Loading SIMVO - Please Wait");
      run(services_.waitShow);
      simulator_ = create("SIMVO.Application");
      put(simulator_.get(), "Visible", Variant(true));
    }
    wait("Loading SIMVO case - Please Wait");
    run(services_.yield);
    Ref<Unknown> bound;
    if (const HResult hr = bindFileObject(FileName, bound); platform::failed(hr)) {
      // Both codes mean that no class could be found for the file, so they are reported like a
      // component that cannot be created.
      if (hr == platform::REGDB_E_CLASSNOTREG || hr == platform::CO_E_CLASSSTRING) {
        platform::clearErrorInfo();
        throw SimvoError{kCannotCreateObject, "ActiveX component can't create object"};
      }
      throw errorOf(hr);
    }
    case_ = bound;
    call(case_.get(), "Activate");
    Caption = "Exchangers in " + textOf(call(case_.get(), "fullname"));
    cmbExchangers.clear();
    cmbExchangersIndex = -1;
    exchangers_.clear();
    wait("Building Exchanger List - Please Wait");
    sb_AddExchangers(objectOf(call(case_.get(), "Flowsheet")).get(), "");
    int remembered = 0;
    for (std::size_t k = 0; k < exchangers_.size(); ++k) {
      cmbExchangers.push_back(exchangers_[k].Name);
      if (link) {
        std::string wanted;
        // A link that cannot give the name leaves wanted empty, and the first exchanger stays
        // selected.
        ignoringErrors([&] { wanted = textOf(call(link.get(), "SimvoExchangerName")); });
        if (wanted == exchangers_[k].Name) remembered = static_cast<int>(k);
      }
    }
    result = true;
    // The wait window has to go before the message box or the selection below.
    run(services_.waitUnload);
    if (exchangers_.empty()) {
      platform::messageBox("No Exchangers in case", "Import from SIMVO", platform::kMbOk);
      result = false;
    } else {
      cmbExchangersIndex = remembered;
      cmbExchangers_Click();
    }
  } catch (const SimvoError& e) {
    run(services_.waitUnload);
    // A missing simulator gets its own report and turns the menu entry off; other errors show
    // their description and leave the menu as it is.
    if (e.number == kCannotCreateObject) {
      reportMissingComponent(OutsideComponent::ProcessSimulator, "Import from SIMVO");
      MainForm().MenuEnabled("Menu_Special_Input_ControlArray", 1, false);
    }
    else
      platform::messageBox(e.description, "Import from SIMVO", platform::kMbOk);
    result = false;
  }
  return result;
}

void SimvoLinkLogic::sb_AddExchangers(Unknown* flowsheet, const std::string& suffix) {
  // Outside the try block, so a failure on the top flowsheet reaches Initialize and is shown. For
  // a nested flowsheet it ends up in the parent's handler below.
  const Ref<Unknown> operations =
      objectOf(call(flowsheet, "operations", {Variant(std::int16_t{2})}));
  try {
    forEachItem(operations.get(), [&](const Ref<Unknown>& op) {
      if (!fn_bIsExchangerOperation(op.get())) return;
      SIVExch e;
      e.Copy(op.get(), suffix);
      exchangers_.push_back(std::move(e));
    });
    const Ref<Unknown> subs = objectOf(call(flowsheet, "flowsheets"));
    forEachItem(subs.get(), [&](const Ref<Unknown>& sub) {
      // The suffix names the sub-flowsheet the exchanger sits in, not the whole path: E-100 inside
      // COL1 is listed as E-100@COL1.
      sb_AddExchangers(sub.get(), "@" + textOf(call(sub.get(), "Name")));
    });
  } catch (const SimvoError&) {
    // What was listed stays.
  }
}

bool SimvoLinkLogic::fn_bIsExchangerOperation(Unknown* operation) {
  if (operation == nullptr) return false;
  try {
    std::string type = lowered(textOf(call(operation, "TypeName")));
    // Cuts the type name at "object": "HeatExOpObject" becomes "heatexop". The search starts at
    // position 1, so the name can never be cut to nothing.
    if (const std::size_t at = type.find("object", 1); at != std::string::npos) type.resize(at);
    if (type == "heatexop") return true;
    // This type can have any number of curves. It is taken regardless in one program and elsewhere
    // only with exactly two.
    if (type == "lngop")
      return gsProgramName == "VRAN" ||
             countOf(objectOf(call(operation, "Curves")).get()) == 2;
    return false;
  } catch (const SimvoError&) {
    return false;
  }
}

void SimvoLinkLogic::cmbExchangers_Click() {
  if (cmbExchangersIndex < 0 || cmbExchangersIndex >= static_cast<int>(cmbExchangers.size())) {
    cmdOKEnabled = false;
    return;
  }
  const std::string& text = cmbExchangers[static_cast<std::size_t>(cmbExchangersIndex)];
  for (SIVExch& e : exchangers_) {
    if (e.Name != text) continue;
    grid_.Col = 3;
    // Unit set 1 must agree with units_, which Initialize sets to 1 and cmdOK_Click uses to read
    // the cells back.
    e.TransferWorksheet(grid_, 1);
    cmdOKEnabled = e.isReady();
    return;
  }
  cmdOKEnabled = false;
}

void SimvoLinkLogic::ssConditions_EditMode(int col, int row) {
  curCol_ = col;
  curRow_ = row;
  // Worked out once when editing starts, so that each key press only has to look at the edited
  // cell.
  restComplete_ = fn_bConditionsComplete(col, row);
}

void SimvoLinkLogic::ssConditions_KeyUp() {
  if (curCol_ < 3 || curRow_ < 3 || curRow_ > 7) return;
  grid_.Col = curCol_;
  grid_.Row = curRow_;
  const std::string text = grid_.Text();
  if (!text.empty()) {
    CIntlSafeDbl(text);
    cmdOKEnabled = restComplete_;
  } else {
    cmdOKEnabled = false;
  }
  if (cmbExchangersIndex < 0 || cmbExchangersIndex >= static_cast<int>(exchangers_.size())) {
    cmdOKEnabled = false;  // no exchanger to mark: the call would fail
    return;
  }
  // Marks the cell on every key, even when it is now empty; reading it back then reports the
  // failure.
  exchangers_[static_cast<std::size_t>(cmbExchangersIndex)].Change(curCol_, curRow_);
}

// Passing -1 for both leaves no cell out, as no row or column has that number.
void SimvoLinkLogic::ssConditions_Change() { cmdOKEnabled = fn_bConditionsComplete(-1, -1); }

// Although const, this moves the grid's current cell, so a caller must set Col and Row again
// before using the grid.
bool SimvoLinkLogic::fn_bConditionsComplete(int col, int row) const {
  try {
    for (int c = 3; c <= grid_.MaxCols(); ++c) {
      for (int r = 3; r <= 7; ++r) {
        if (r == row || c == col) continue;
        grid_.Col = c;
        grid_.Row = r;
        const std::string text = grid_.Text();
        if (text.empty()) {
          // Rows 3 to 6 are required; row 7, the third pressure level, may be empty.
          if (r <= 6) return false;
        } else {
          // The value is dropped. The call is there because a text that makes it throw lands in
          // the handler and counts as incomplete.
          CIntlSafeDbl(text);
        }
      }
      grid_.Col = c;
      grid_.Row = 8;
      // Five characters is "Known"; "Unknown" has seven and blocks the OK button.
      if (characterCount(grid_.Text()) != 5) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SimvoLinkLogic::cmdOK_Click() {
  MainWindowServices& main = MainForm();
  if (cmbExchangersIndex < 0 || cmbExchangersIndex >= static_cast<int>(exchangers_.size())) {
    platform::messageBox("Must Select an Exchanger", gsProgramName, platform::kMbOk);
    return;
  }
  SIVExch& exch = exchangers_[static_cast<std::size_t>(cmbExchangersIndex)];
  // Has to come before GeneratePSF, which passes on the curve fields and not the grid texts.
  const bool read = exch.ReadWorksheet(grid_, units_, 3);
  grid_.Col = 3;
  grid_.Row = 3;
  const std::string first = grid_.Text();
  grid_.Col = 4;
  const std::string second = grid_.Text();
  // Compares the inlet temperatures of the first two curves as shown, both in the same unit. 150
  // and 40 give false, 40 and 150 give true, and equal values give true. If either is not a
  // number, the flag keeps its value.
  if (isLocalNumber(first) && isLocalNumber(second)) {
    ShellSideIsHot = true;
    if (CIntlSafeDbl(second) < CIntlSafeDbl(first)) ShellSideIsHot = false;
  }
  if (!read) {
    platform::messageBox("Error Converting Input", gsProgramName, platform::kMbOk);
  } else {
    run(services_.hide);
    main.BusyPointer(true);
    main.StatusCaption("Generating Stream Data...");
    if (services_.waitMessage) services_.waitMessage("Generating Stream Data - Please Wait");
    run(services_.waitShow);
    const bool generated = exch.GeneratePSF(case_.get(), tempPSFPath(), true);
    // The wait window goes before the dialog may be shown again, so that it
    // does not stay up while the user edits.
    run(services_.waitUnload);
    main.BusyPointer(false);
    if (generated) {
      // Set only here and reset by Initialize, so it is true only after a file was generated. The
      // dialog then stays hidden, while a failure shows it again for another try.
      bSucceeded = true;
    } else {
      platform::messageBox(
          "Error generating QORT input file.\nMake sure that the heat exch.\nis already solved.",
          gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
      run(services_.showAgain);
    }
  }
  main.StatusCaption("");
  main.BusyPointer(false);
}

// Gives up the reference to the simulator's case. cmdOK_Click passes that case to the generator,
// so it must not run after this without a new Initialize.
void SimvoLinkLogic::Form_Unload() { case_.reset(); }

}  // namespace keld::app::psf
