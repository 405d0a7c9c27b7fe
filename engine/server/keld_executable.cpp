/*
 * Implements a unit operation whose process data live in one engine image that host code fills, an
 * engine run works on and published variables read back. Initialize must come first, since it
 * clears the image and creates the bindings that later transfers walk. PreExecute then loads
 * streams, property curves and variables, Execute runs the engine on the image in a private
 * folder, and PostExecute moves the results to the variables. ImportData and ExportData use the
 * same image, bindings and folder scheme for input decks. The dispatch table at the end offers
 * these calls to late-bound clients.
 */
#include "engine/server/keld_executable.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/deck_writer.h"
#include "engine/control/engrun.h"
#include "engine/server/engine.h"
#include "engine/server/engine_call.h"
#include "engine/server/monitor_bridge.h"
#include "engine/server/published_variables.h"
#include "engine/server/run_folder.h"
#include "engine/server/type_library.h"
#include "platform/automation.h"

namespace keld::engine::server {

using namespace platform;

namespace {

constexpr const char* kSource = "Keld1310.KeldExecutable.1";

// The server takes file names of at most 511 characters.
constexpr std::size_t kLongestName = 511;
// Both guarded engine calls, the run and the deck writer, get this same mode.
constexpr int kFileMode = 3;
// Streams that fit the process array, curves of the image and points per curve.
constexpr std::int32_t kMostStreams = 3;
constexpr std::int32_t kMostCurves = kCurveBlockCount;
constexpr std::int32_t kMostPoints = kCurveColumnPoints;
// The host's mark of a value it does not have.
constexpr double kHostMissing = -32767.0;

// A host value into the image: a missing one becomes the unset marker without
// conversion, any other value * factor + offset.
float hostValue(double v, double factor = 1.0, double offset = 0.0) {
  // The test comes before the arithmetic because an offset would hide the mark: with the Kelvin
  // offset, -32767 would turn into -32493.85 and pass as a temperature.
  if (v == kHostMissing) return kUnsetMarker;
  return toImageReal(v * factor + offset);
}
constexpr double kKelvin = 273.15;

// Empties the engine's host callback however a run ends.
struct CallbackOfRun {
  // A null pointer is a valid argument: it means the run has no host to trace to, the same state
  // the destructor sets.
  explicit CallbackOfRun(INORVCallBack* callback) { setHostCallback(callback); }
  ~CallbackOfRun() { setHostCallback(nullptr); }
};

HResult refuseNestedRun() {
  return reportError(E_UNEXPECTED,
                     "the engine is already running on this thread and cannot run a second case "
                     "inside the first",
                     kSource);
}

// A file name longer than the server takes is refused, never cut.
HResult checkFileName(const std::string& name) {
  if (name.size() > kLongestName)
    return reportError(E_INVALIDARG,
                       "the file name has " + std::to_string(name.size()) +
                           " characters, more than the " + std::to_string(kLongestName) +
                           " the unit operation takes: " + name,
                       kSource);
  return S_OK;
}

// One engine run on the image in a private folder of its own, whose input
// path is the folder's FNAME.KDI. A deck to import is copied there first: the
// engine names its output files after the input path, and they are to land in
// the run's folder, not beside the caller's deck. `result` is the engine's
// result, 0 after a fault (then E_FAIL with error information "ERROR").
HResult runOnImage(int outputLevel, int flag, std::span<std::int32_t> image,
                   const std::string& deck, int& result) {
  result = 0;
  RunFolder folder;
  std::string reason;
  if (!folder.make(reason)) return reportError(E_FAIL, reason, kSource);
  if (!deck.empty()) {
    // With an error_code the copy reports failure by value, so a missing or locked deck becomes
    // error information instead of an exception crossing the interface.
    std::error_code error;
    std::filesystem::copy_file(deck, folder.path() + "FNAME.KDI", error);
    if (error)
      return reportError(E_FAIL, "the deck " + deck + " cannot be read: " + error.message(),
                         kSource);
  }
  RunTexts texts;
  texts.input = folder.nameWithin(kPathField, "FNAME.KDI");
  texts.module = moduleFolder();
  texts.work = folder.nameWithin(kPathField);
  texts.streamBank = folder.nameWithin(kPathField, "SBANKI.TMP");
  texts.componentBank = folder.nameWithin(kPathField, "CBANKI.TMP");
  texts.dippr = folder.nameWithin(kDipprField);
  // Trailing blanks do not count towards the limit, hence the trim before the length is compared.
  if (trimRight(texts.module).size() > kPathField)
    return reportError(
        E_FAIL, "the folder of the engine library is longer than the engine keeps: " + texts.module,
        kSource);
  RunControl control;
  control.flag = flag;
  // The span refers to the caller's own words, not to a copy, so what the run changes there is
  // what a later transferAll(0) sees.
  control.dataImage = image;
  const CallOutcome outcome = runENGRUNGuarded(outputLevel, control, texts, kFileMode);
  // A run that did not return normally has no usable result, so this leaves `result` at 0 and
  // never reads the one in `outcome`.
  if (outcome.end != CallEnd::Returned) return reportError(E_FAIL, "ERROR", kSource);
  result = outcome.result;
  return S_OK;
}

// Carries the writer's arguments through the single context pointer of the guarded call. The
// blocks are borrowed: ExportData owns them and keeps them until the call is over.
struct DeckCall {
  std::string name;
  InputBlocks* blocks;
};

// Has the plain signature that callEngineGuarded takes. It answers 1 for a written deck and 0 for
// a refused one, and ExportData tests for exactly 1.
int callDeckWriter(void* context) {
  auto* c = static_cast<DeckCall*>(context);
  // The image holds internal units: the blocks are written from there.
  const auto saved = qcntrl.JUNIT;
  // JUNIT belongs to the engine's shared state, not to this call, so the copy saved above goes
  // back once the writer returns.
  qcntrl.JUNIT.fill(0);
  const bool written = WRTDCK(2, 1, c->name, *c->blocks);
  qcntrl.JUNIT = saved;
  return written ? 1 : 0;
}

}  // namespace

KeldExecutable::KeldExecutable() { image_.reset(); }

KeldExecutable::~KeldExecutable() = default;

// Creates the two collections outside the constructor because creation can fail, and only an
// HResult can tell the caller so. A creation that succeeds but yields no object counts as
// E_NOINTERFACE. The other methods still test both pointers before use.
HResult KeldExecutable::finalConstruct() {
  if (const HResult hr = createInstance(kBoundDataVariablesClsid, variables_); failed(hr))
    return hr;
  if (!variables_) return E_NOINTERFACE;
  if (const HResult hr = variables_->put_TaggedName("KeldVariables"); failed(hr)) return hr;
  if (const HResult hr = createInstance(kStreamInformationsClsid, streams_); failed(hr)) return hr;
  return streams_ ? S_OK : E_NOINTERFACE;
}

void* KeldExecutable::findInterface(const Guid& iid) {
  return offerInterfaces<IKeldExecutable, INORVBaseUnitOpObject, Dispatch, SupportErrorInfo,
                         ProvideTypeInfo>(this, iid);
}

const TypeLibrary& KeldExecutable::typeLibrary() { return keld1310TypeLibrary(); }

const ClassInfo* KeldExecutable::classInfo() {
  return keld1310TypeLibrary().findClass(kKeldExecutableClsid);
}

HResult KeldExecutable::interfaceSupportsErrorInfo(const Guid& iid) {
  // S_FALSE is itself a success code, so a caller has to compare with S_OK to learn that an
  // interface gives no error information.
  return iid == IKeldExecutable::kIid || iid == INORVBaseUnitOpObject::kIid ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------------------

HResult KeldExecutable::Initialize() {
  image_.reset();
  // Binding numbers start at 1 and include kPublishedVariables itself.
  for (int number = 1; number <= kPublishedVariables; ++number) {
    std::unique_ptr<VariableBinding> binding = makePublishedBinding(number);
    if (!binding) return E_FAIL;
    // The owner is set before the variable is added, so the collection never receives a variable
    // whose binding has no owner.
    if (!binding->SetOwner(this)) return E_FAIL;
    if (!variables_) return E_FAIL;
    if (const HResult hr = variables_->Add(binding->variable()); failed(hr)) return hr;
    // The move comes last because `binding` is still needed for Add. A binding whose variable
    // could not be added is dropped on return, and transferAll never meets it.
    bindings_.push_back(std::move(binding));
  }
  return S_OK;
}

// PreExecute passes 1 ahead of a run; PostExecute and ImportData pass 0 after one. The walk stops
// at the first binding that reports 0, and the transfers made before it are not undone. Without
// bindings the answer is true.
bool KeldExecutable::transferAll(int direction) {
  for (const std::unique_ptr<VariableBinding>& b : bindings_)
    if (b->Transfer(direction) == 0) return false;
  return true;
}

// Writes each stream's number, mass flow and outlet temperature, then the remaining properties of
// stream 0 alone. A property that cannot be read ends the fill with the getter's code, while one
// that reads as the host's missing mark is stored as unset. The caller must have limited `count`
// to kMostStreams.
HResult KeldExecutable::fillStreams(INORVStreamInformations& streams, std::int32_t count) {
  for (std::int32_t s = 0; s < count; ++s) {
    Ref<INORVStreamInformation> stream;
    if (failed(streams.Item(s, stream)) || !stream) return E_FAIL;
    // Streams lie 17 columns apart: indexes 0, 1 and 2 start at columns 1, 18 and 35 and carry the
    // numbers 1, 2 and 3.
    image_.setReal(wordOf(ImageArea::DTPR, 1, 1 + 17 * s), static_cast<float>(s + 1));
    double v = 0;
    if (const HResult hr = stream->get_MassFlow(&v); failed(hr)) return hr;
    image_.setReal(wordOf(ImageArea::DTPR, 2, 1 + 17 * s), hostValue(v));
    if (const HResult hr = stream->get_OutletTemperature(&v); failed(hr)) return hr;
    // The outlet temperature sits five columns after the stream's start, so index 1 uses column
    // 23. A host value of 25 is stored as 298.15.
    image_.setReal(wordOf(ImageArea::DTPR, 2, 6 + 17 * s), hostValue(v, 1.0, kKelvin));
  }
  Ref<INORVStreamInformation> first;
  if (failed(streams.Item(0, first)) || !first) return E_FAIL;
  // One row per property: the getter, the row and column in DTPR, and the conversion. A pressure
  // of 150 with factor 1000 is stored as 150000.
  struct Read {
    HResult (INORVStreamInformation::*get)(double*);
    int i;
    int j;
    double factor;
    double offset;
  };
  const Read reads[] = {
      {&INORVStreamInformation::get_InletQuality, 3, 1, 1.0, 0.0},
      {&INORVStreamInformation::get_OutletQuality, 4, 1, 1.0, 0.0},
      {&INORVStreamInformation::get_InletTemperature, 1, 6, 1.0, kKelvin},
      {&INORVStreamInformation::get_InletPressure, 3, 6, 1000.0, 0.0},
      {&INORVStreamInformation::get_PressureDrop, 4, 6, 1000.0, 0.0},
  };
  for (const Read& r : reads) {
    double v = 0;
    if (const HResult hr = (first.get()->*r.get)(&v); failed(hr)) return hr;
    image_.setReal(wordOf(ImageArea::DTPR, r.i, r.j), hostValue(v, r.factor, r.offset));
  }
  return S_OK;
}

namespace {

// A property of a point; a read that fails stores the unset marker.
template <class P>
float pointValue(P& point, HResult (P::*get)(double*), double factor = 1.0, double offset = 0.0) {
  // Unlike a stream property, a point property that cannot be read does not end the fill; the
  // point keeps its place with a gap in that one column.
  double v = 0;
  if (failed((point.*get)(&v))) return kUnsetMarker;
  return hostValue(v, factor, offset);
}

// A point whose validity cannot be asked counts as invalid.
template <class P> bool isValid(P& point) {
  std::int32_t valid = 0;
  return succeeded(point.IsValid(&valid)) && valid != 0;
}

}  // namespace

// Packs the host's curves into the image's blocks without gaps. `j` counts the host's curves and
// `block` the filled ones, so if the first curve is empty, the second lands in block 0. Texts
// about skipped curves go to `notes` and number them as the host does, from 1. An error may leave
// the image partly filled.
HResult KeldExecutable::fillCurves(IIsobaricCurveCollection* curves, std::string& notes) {
  std::int32_t count = 0;
  // No collection, a count that fails and a negative count are all treated as a stream without
  // curves: the blocks are still cleared and the stored count is 0.
  if (curves == nullptr || failed(curves->Count(&count)) || count < 0) count = 0;
  if (count > kMostCurves)
    return reportError(E_INVALIDARG,
                       "the stream has " + std::to_string(count) +
                           " property curves, more than the " + std::to_string(kMostCurves) +
                           " the unit operation takes",
                       kSource);
  // Every block is cleared, not just those about to be filled, so that no curve of an earlier call
  // stays behind when the host now has fewer.
  for (int c = 0; c < kCurveBlockCount; ++c) {
    for (std::size_t w = 0; w < kCurveBlockWords; ++w)
      image_.setReal(curveWord(c, w), kUnsetMarker);
    image_.setReal(curveWord(c, 1), 0.0f);
    image_.setReal(curveWord(c, 3), 1.0f);
  }
  int block = 0;
  for (std::int32_t j = 0; j < count; ++j) {
    Ref<IIsobaricCurve> curve;
    // A call that succeeds without delivering an object would otherwise return a success code
    // here, so that case is turned into E_FAIL.
    if (const HResult hr = curves->Item(j, curve); failed(hr) || !curve)
      return failed(hr) ? hr : E_FAIL;
    std::int32_t points = 0;
    const bool counted = succeeded(curve->Count(&points));
    if (!counted || points <= 0) {
      notes += "property curve " + std::to_string(j + 1) + " was skipped: " +
               (counted ? "it has no points. " : "its points cannot be counted. ");
      continue;
    }
    // The limit applies to the host's count before invalid points are dropped. It keeps the point
    // indexes below within their columns.
    if (points > kMostPoints)
      return reportError(E_INVALIDARG,
                         "property curve " + std::to_string(j + 1) + " has " +
                             std::to_string(points) + " points, more than the " +
                             std::to_string(kMostPoints) + " a curve holds",
                         kSource);
    double pressure = 0;
    if (const HResult hr = curve->get_Pressure(&pressure); failed(hr)) return hr;
    image_.setReal(curveWord(block, 0), 1.0f);
    image_.setReal(curveWord(block, 6), hostValue(pressure, 1000.0));
    // Three separate counters, because each group of columns is packed by itself. With three valid
    // points, liquid valid at the first two and vapour at the last two, they end at 3, 2 and 2,
    // and the vapour rows 0 and 1 hold the second and third temperatures.
    int curvePoints = 0;
    int liquids = 0;
    int vapours = 0;
    for (std::int32_t p = 0; p < points; ++p) {
      Ref<IIsobaricCurvePoint> point;
      if (const HResult hr = curve->GetIsobaricCurvePoint(p, point); failed(hr) || !point)
        return failed(hr) ? hr : E_FAIL;
      // An invalid point is passed over with its liquid and vapour parts, and no counter moves, so
      // the columns stay contiguous.
      if (!isValid(*point)) continue;
      double t = 0;
      const bool haveT = succeeded(point->get_Temperature(&t));
      const float kelvin = haveT ? hostValue(t, 1.0, kKelvin) : kUnsetMarker;
      // The same converted temperature heads all three groups, in columns 6, 0 and 12, so each
      // packed row can be matched to its temperature even where the groups' row numbers differ.
      image_.setReal(curvePointWord(block, 6, curvePoints), kelvin);
      image_.setReal(curvePointWord(block, 7, curvePoints),
                     pointValue(*point, &IIsobaricCurvePoint::get_Enthalpy));
      image_.setReal(curvePointWord(block, 8, curvePoints),
                     pointValue(*point, &IIsobaricCurvePoint::get_MassQuality));
      ++curvePoints;

      Ref<ILiquidPropertyPoint> liquid;
      // The host is asked by its own index `p`, not by a packed counter. Failing to get the object
      // ends the fill; an object that says it is invalid just adds no row.
      if (const HResult hr = curve->GetLiquidCurvePoint(p, liquid); failed(hr) || !liquid)
        return failed(hr) ? hr : E_FAIL;
      if (isValid(*liquid)) {
        using L = ILiquidPropertyPoint;
        image_.setReal(curvePointWord(block, 0, liquids), kelvin);
        image_.setReal(curvePointWord(block, 1, liquids), pointValue(*liquid, &L::get_Density));
        // The factors convert host units to image units: a specific heat of 4.2 is stored as 4200,
        // and a viscosity of 0.9 as 0.0009.
        image_.setReal(curvePointWord(block, 2, liquids),
                       pointValue(*liquid, &L::get_SpecificHeat, 1000.0));
        image_.setReal(curvePointWord(block, 3, liquids),
                       pointValue(*liquid, &L::get_Viscosity, 0.001));
        image_.setReal(curvePointWord(block, 4, liquids), pointValue(*liquid, &L::get_ThermalCond));
        image_.setReal(curvePointWord(block, 5, liquids),
                       pointValue(*liquid, &L::get_SurfaceTension, 0.001));
        ++liquids;
      }
      Ref<IVapourPropertyPoint> vapour;
      if (const HResult hr = curve->GetVapourCurvePoint(p, vapour); failed(hr) || !vapour)
        return failed(hr) ? hr : E_FAIL;
      if (isValid(*vapour)) {
        using V = IVapourPropertyPoint;
        image_.setReal(curvePointWord(block, 12, vapours), kelvin);
        image_.setReal(curvePointWord(block, 13, vapours), pointValue(*vapour, &V::get_Density));
        image_.setReal(curvePointWord(block, 14, vapours),
                       pointValue(*vapour, &V::get_SpecificHeat, 1000.0));
        image_.setReal(curvePointWord(block, 15, vapours),
                       pointValue(*vapour, &V::get_Viscosity, 0.001));
        image_.setReal(curvePointWord(block, 16, vapours),
                       pointValue(*vapour, &V::get_ThermalCond));
        ++vapours;
      }
    }
    // Gives 0 for a curve with liquid rows only, 1 for vapour rows only, and 2 when it has both or
    // neither.
    const float phase = (liquids > 0) == (vapours > 0) ? 2.0f : liquids > 0 ? 0.0f : 1.0f;
    image_.setReal(curveWord(block, 2), phase);
    // Reached only by a curve that was stored; the `continue` for a skipped one leaves the block
    // free for the next.
    ++block;
  }
  // Stores the number of filled blocks, not the host's count: three curves with one skipped give
  // 2.
  image_.setInteger(kCurveCount, block);
  return S_OK;
}

// Prepares the image for Execute. The variables are transferred after streams and curves, so where
// a binding writes a word that those also fill, the variable's value is the one that remains.
HResult KeldExecutable::PreExecute() {
  std::int32_t count = 0;
  if (!streams_ || failed(streams_->Count(&count))) return E_FAIL;
  // Checked before anything is written, since fillStreams computes its columns from the stream
  // index without a limit of its own.
  if (count > kMostStreams)
    return reportError(E_INVALIDARG,
                       "the unit operation has " + std::to_string(count) +
                           " process streams; its process data hold at most " +
                           std::to_string(kMostStreams),
                       kSource);
  for (int c = 0; c < 15; ++c)
    for (std::size_t w = 0; w < 4; ++w)
      image_.setReal(curveWord(c, w), kUnsetMarker);
  for (int c = 0; c < kCurveBlockCount; ++c)
    image_.setInteger(kCurveFlags + c, 0);

  if (const HResult hr = fillStreams(*streams_, count); failed(hr)) return hr;

  Ref<INORVStreamInformation> first;
  if (failed(streams_->Item(0, first)) || !first) return E_FAIL;
  Ref<IIsobaricCurveCollection> curves;
  // Curves are optional: if the stream cannot deliver them, the null collection makes fillCurves
  // store none.
  if (failed(first->get_IsobaricCurves(curves))) curves.reset();
  std::string notes;
  if (const HResult hr = fillCurves(curves.get(), notes); failed(hr)) return hr;

  if (!transferAll(1)) return E_FAIL;
  // Skipped curves do not fail the call. The notes travel as error information beside S_OK, where
  // a host that looks for them can find them.
  if (!notes.empty()) {
    ErrorInfo info;
    info.code = S_OK;
    // Each note ends in a full stop and a blank; the last blank is cut off.
    info.description = notes.substr(0, notes.size() - 1);
    info.source = kSource;
    setErrorInfo(std::move(info));
  }
  return S_OK;
}

HResult KeldExecutable::Execute() {
  const CallbackOfRun attached(callback_.get());
  std::int32_t count = 0;
  if (!streams_ || failed(streams_->Count(&count))) return E_FAIL;
  // The first two curve flags are zeroed again just before the run, so values written to them
  // since PreExecute do not reach the engine.
  image_.setInteger(kCurveFlags + 0, 0);
  image_.setInteger(kCurveFlags + 1, 0);
  const RunLock lock;
  if (!lock.held()) return refuseNestedRun();
  int result = 0;
  // The empty deck name means that no file is copied into the run's folder; the run starts from
  // the image.
  if (const HResult hr = runOnImage(2, 3, image_.view(), {}, result); failed(hr)) return hr;
  // Only -1 counts as success here, whereas ImportData accepts any result other than 0.
  return result == -1 ? S_OK : E_FAIL;
}

// Transfers whatever the image holds; it does not ask whether Execute succeeded.
HResult KeldExecutable::PostExecute() { return transferAll(0) ? S_OK : E_FAIL; }

// Runs the engine on a deck to fill the image, then passes the image on to the variables. An empty
// name starts no run: the variables are still refreshed from the present image, and since the
// result stays 0 the call ends in E_FAIL.
HResult KeldExecutable::ImportData(const std::string& fileName) {
  if (const HResult hr = checkFileName(fileName); failed(hr)) return hr;
  int result = 0;
  HResult run = S_OK;
  if (!fileName.empty()) {
    // The inner scope frees the lock as soon as the run is over, before the variables are
    // transferred.
    const RunLock lock;
    if (!lock.held()) return refuseNestedRun();
    // The code is kept rather than returned at once, so the variables are brought in line with the
    // image after a failed run too.
    run = runOnImage(0, 1, image_.view(), fileName, result);
  }
  if (!transferAll(0)) return E_FAIL;
  // Marks every element of the numeric vectors as specified. Variables of another type, or ones
  // that do not answer, are passed over, and a status that cannot be set does not fail the import.
  for (const std::unique_ptr<VariableBinding>& b : bindings_) {
    IBoundDataVariable* v = b->variable();
    std::int32_t type = -1;
    if (v == nullptr || failed(v->get_VariableType(&type)) || type != eNumericVectorVariable)
      continue;
    Ref<INumericVectorVariable> vector;
    if (failed(platform::queryInterface(v, vector)) || !vector) continue;
    std::int32_t elements = 0;
    if (failed(vector->GetCount(&elements))) continue;
    for (std::int32_t e = 0; e < elements; ++e)
      (void)vector->PutElementStatus(e, eSpecified);
  }
  // The run's own failure goes first, because the result is 0 in that case as well and would
  // replace a more exact code with E_FAIL.
  if (failed(run)) return run;
  return result != 0 ? S_OK : E_FAIL;
}

// The deck is written in the run's private folder and then copied to the
// caller's name, so that a failed write leaves the caller's file as it was.
HResult KeldExecutable::ExportData(const std::string& fileName) {
  if (const HResult hr = checkFileName(fileName); failed(hr)) return hr;
  if (fileName.empty()) return reportError(E_INVALIDARG, "no file name to export to", kSource);
  const RunLock lock;
  if (!lock.held()) return refuseNestedRun();
  RunFolder folder;
  std::string reason;
  if (!folder.make(reason)) return reportError(E_FAIL, reason, kSource);
  auto blocks = std::make_unique<InputBlocks>();
  // The deck is made from the image, so changes to the variables appear in it only after a
  // transfer such as the one in PreExecute.
  image_.loadBlocks(*blocks);
  DeckCall call{folder.nameWithin(kPathField - 1, "EXPORT.KDI"), blocks.get()};
  const EngineHooks hooks;
  const CallOutcome outcome = callEngineGuarded(kFileMode, &callDeckWriter, &call);
  if (outcome.end != CallEnd::Returned) return reportError(E_FAIL, "ERROR", kSource);
  // Here the writer came back but reported failure; the test before it handles a call that did not
  // return normally.
  if (outcome.result != 1)
    return reportError(E_FAIL, "the deck could not be written for " + fileName, kSource);
  std::error_code error;
  // Without overwrite_existing the copy would fail whenever the caller's file is already there.
  std::filesystem::copy_file(folder.path() + "EXPORT.KDI", fileName,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error)
    return reportError(
        E_FAIL, "the deck could not be written to " + fileName + ": " + error.message(), kSource);
  return S_OK;
}

// Hands out the object's own collection, not a copy, so what a client changes in it is what the
// next transfer works with.
HResult KeldExecutable::GetBindableVariables(Ref<IBoundDataVariables>& variables) {
  variables = variables_;
  return variables_ ? S_OK : E_FAIL;
}

HResult KeldExecutable::GetStreamInfoCollection(Ref<INORVStreamInformations>& streams) {
  streams = streams_;
  return streams_ ? S_OK : E_FAIL;
}

// The collection does the storing and may change `streamName`, which is why the late-bound form
// writes the name back to its argument.
HResult KeldExecutable::StoreData(std::uint32_t access, Unknown* storage, std::string* streamName) {
  return variables_ ? variables_->Store(access, storage, streamName) : E_FAIL;
}

HResult KeldExecutable::RecallData(std::uint32_t access, Unknown* storage,
                                   std::string* streamName) {
  return variables_ ? variables_->Recall(access, storage, streamName) : E_FAIL;
}

// The reference is held until the next SetCallback or the end of this object, and null removes it.
// Only Execute passes it to the engine; ImportData runs without it.
HResult KeldExecutable::SetCallback(INORVCallBack* callback) {
  callback_ = Ref<INORVCallBack>(callback);
  return S_OK;
}

// Releases nothing: variables, bindings and callback stay until the object is destroyed.
HResult KeldExecutable::ShutDown() { return S_OK; }

// ---------------------------------------------------------------------------
// Late binding.

namespace {

// An empty or null variant reads as an empty text. No value at all means the argument cannot be
// made a text, which the callers report as a type mismatch.
std::optional<std::string> textArgument(const Variant& v) {
  const Variant& d = v.deref();
  if (d.isEmpty() || d.type() == VarType::Null) return std::string();
  return d.toString();
}

// Two kinds of nothing are kept apart: nullopt is an argument of the wrong type, while a contained
// null pointer is a permitted absent object. The pointer is borrowed from the variant and must not
// outlive it.
std::optional<Unknown*> objectArgument(const Variant& v) {
  const Variant& d = v.deref();
  if (d.isArray()) return std::nullopt;
  if (d.type() == VarType::Empty || d.type() == VarType::Null) return nullptr;
  if (d.type() == VarType::Unknown || d.type() == VarType::Dispatch) return d.objectValue().get();
  return std::nullopt;
}

// An argument passed by value has nowhere to receive the result, so the value is dropped without
// an error.
void setOut(Variant& arg, Variant value) {
  if (arg.isByRef()) arg.target() = std::move(value);
}

using Table = DispatchTable<KeldExecutable>;

// The method is a template argument, so the lambda captures nothing and one adapter serves every
// method without parameters.
template <HResult (KeldExecutable::*M)()> Table::Member plain() {
  return [](KeldExecutable& self, std::span<Variant>, Variant&) -> HResult { return (self.*M)(); };
}

template <HResult (KeldExecutable::*M)(std::uint32_t, Unknown*, std::string*)>
Table::Member storage() {
  return [](KeldExecutable& self, std::span<Variant> a, Variant&) -> HResult {
    const auto access = a[0].deref().toInt32();
    const auto object = objectArgument(a[1]);
    auto name = textArgument(a[2]);
    if (!access || !object || !name) return DISP_E_TYPEMISMATCH;
    // Automation passes the access flags as a signed number; the cast keeps the bits, so
    // -2147483648 arrives as 0x80000000.
    const HResult hr = (self.*M)(static_cast<std::uint32_t>(*access), *object, &*name);
    // The name is written back whatever the method returned, so a caller also sees it after a
    // failure.
    setOut(a[2], Variant(*name));
    return hr;
  };
}

template <HResult (KeldExecutable::*M)(const std::string&)> Table::Member named() {
  return [](KeldExecutable& self, std::span<Variant> a, Variant&) -> HResult {
    const auto name = textArgument(a[0]);
    // Only text that cannot be converted is refused here; an empty name goes through, and the
    // method itself decides what it means.
    if (!name) return DISP_E_TYPEMISMATCH;
    return (self.*M)(*name);
  };
}

}  // namespace

// Built once, on the first call, and shared by all objects, which is why the handlers take the
// object as `self`. The number after a handler is its argument count, and the handlers index their
// arguments relying on it.
const DispatchTable<KeldExecutable>& KeldExecutable::dispatchTable() {
  static const Table table = [] {
    Table t;
    t.method("Initialize", plain<&KeldExecutable::Initialize>());
    t.method("PreExecute", plain<&KeldExecutable::PreExecute>());
    t.method("Execute", plain<&KeldExecutable::Execute>());
    t.method("PostExecute", plain<&KeldExecutable::PostExecute>());
    t.method(
        "GetBindableVariables",
        [](KeldExecutable& self, std::span<Variant> a, Variant&) -> HResult {
          Ref<IBoundDataVariables> v;
          const HResult hr = self.GetBindableVariables(v);
          // The argument is set only on success, so after a failure the caller's variable keeps
          // its former value.
          if (succeeded(hr)) setOut(a[0], Variant(Ref<Unknown>(v)));
          return hr;
        },
        1);
    t.method(
        "GetStreamInfoCollection",
        [](KeldExecutable& self, std::span<Variant> a, Variant&) -> HResult {
          Ref<INORVStreamInformations> s;
          const HResult hr = self.GetStreamInfoCollection(s);
          if (succeeded(hr)) setOut(a[0], Variant(Ref<Unknown>(s)));
          return hr;
        },
        1);
    t.method("StoreData", storage<&KeldExecutable::StoreData>(), 3);
    t.method("RecallData", storage<&KeldExecutable::RecallData>(), 3);
    t.method("ImportData", named<&KeldExecutable::ImportData>(), 1);
    t.method("ExportData", named<&KeldExecutable::ExportData>(), 1);
    t.method(
        "SetCallback",
        [](KeldExecutable& self, std::span<Variant> a, Variant&) -> HResult {
          const auto object = objectArgument(a[0]);
          if (!object) return DISP_E_TYPEMISMATCH;
          Ref<INORVCallBack> callback;
          // The query's code is not needed: a callback that is still null after a real object was
          // passed shows that the interface is absent. A null object skips the query and clears
          // the callback.
          if (*object != nullptr) platform::queryInterface(*object, callback);
          if (*object != nullptr && !callback) return DISP_E_TYPEMISMATCH;
          return self.SetCallback(callback.get());
        },
        1);
    t.method("ShutDown", plain<&KeldExecutable::ShutDown>());
    return t;
  }();
  return table;
}

}  // namespace keld::engine::server
