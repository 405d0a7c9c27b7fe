/*
 * Builds the contexts that let the shared item checks and the check pass run on a DBDataSet, and
 * wraps them in functions that take the data set directly. The lambdas hold the data set by
 * reference, so a context must not outlive it, while flags, unit set and counts are copied when
 * the context is built. The wrappers therefore build a new context for every call. The pass
 * reaches the item checks through the reader/writer seams, and what one step changes, such as the
 * unit set or the reply, travels to the next through the data set's reader context.
 */
#include "datamodel/checks/library_checks.h"

#include "datamodel/checks/xside_limits_generated.h"

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/writer/check_value_format.h"

namespace keld::datamodel {

namespace {

// The conversion, reply and number text act when called, but readQRI is a copy: a change of
// ds.ReadQRI shows only in a context built afterwards.
void fillServices(CheckServices& c, DBDataSet& ds) {
  c.convert = [&ds](std::int16_t mode, std::int16_t set, std::int16_t q, float in, float& out) {
    std::string text, name;
    sb_DoUnitsConversion(mode, set, q, in, out, text, name, ds);
  };
  c.storeReply = [&ds](std::int16_t reply) { ds.readerContext().iLastMessageAnswer = reply; };
  c.numberText = [](float v) { return generalText(v); };
  c.readQRI = ds.ReadQRI;
}

// Shared by the item-check and pass contexts. The type that sb_getInputValue also takes is
// dropped, so callers get only the value.
void getValue(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
              ItemDataType& v) {
  std::int16_t type = 0;
  ds.sb_getInputValue(r, i, index, step, v, type);
}

}  // namespace

ItemCheckContext libraryItemCheckContext(DBDataSet& ds, std::int16_t pressureLevel) {
  ItemCheckContext c;
  fillServices(c, ds);
  // Copied here, so the pass must set giUnits through setDataUnitSet before it calls an item
  // check; a context built earlier would go on using the old set.
  c.dataUnitSet = ds.readerContext().giUnits;
  c.pressureLevel = pressureLevel;
  c.userDatabankFile = [&ds](bool streams) { return streams ? ds.sUDBName : ds.CUDBName; };
  c.getValue = [&ds](std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
                     ItemDataType& v) { getValue(ds, r, i, index, step, v); };
  c.markRealReset = [&ds] { ds.CreateExecutionFile = true; };
  c.showMessage = [](std::int16_t number, std::int16_t style) { ShowMessage(number, style); };
  return c;
}

NewItemCheckContext libraryNewItemCheckContext(DBDataSet& ds, std::int16_t valueSet) {
  NewItemCheckContext c;
  fillServices(c, ds);
  c.unitSetOfGroup = [&ds](std::int16_t group) { return ds.UnitsCurrentBlocks(0, group); };
  if (ds.ProgramName() == "KELD") {
    // KELD's process block holds the tube side at value set 0 and the X side
    // at 1, each in the units of its own 201 line; the X side's records from
    // 250 on are held at value set 0. The engine checks an X-side value in
    // the X side's units against the X side's limits.
    c.valueSide = [&ds, valueSet](const NewItemType& d, std::int16_t& unitSet, ItemLimits& limits) {
      const int record = d.iInpRecNum;
      // Record 204 at value set 1 takes the X side's units and limits; record 253 takes the units
      // only; record 204 at value set 0 leaves at the next line with nothing changed.
      const bool both = record >= 201 && record < 250 && valueSet == 1;
      if (!both && !(record >= 250 && record < 300)) return;
      unitSet = ds.UnitsCurrentBlocks(1, 2);
      if (!both) return;
      // An item without a row in kXSideLimits keeps the limits passed in, though its unit set has
      // already been replaced.
      for (const XSideLimits& x : kXSideLimits)
        if (x.record == record && x.item == d.iItemNumber)
          limits = {x.minExpected, x.maxExpected, x.minPermitted, x.maxPermitted};
    };
  }
  c.suppressWarningMessages = ds.SuppressWarningMessages;
  c.suppressWarningsCurrent = ds.SuppressWarningsCurrent;
  c.limitText = [](float v) { return fn_sFormatCheckValue(v); };
  return c;
}

InputCheckContext libraryInputCheckContext(DBDataSet& ds) {
  // The pointers taken with get() remain owned by the data set, so its tables must stay in place
  // while the context is used.
  InputCheckContext c;
  c.option = ds.gxtOptionData().get();
  c.geometry = ds.gxtGeomData().get();
  c.process = ds.gxtProcessData().get();
  c.records = ds.gxtRecords().get();
  c.items = ds.gxtItems().get();
  c.needPPP = ds.NeedPPP();
  c.streamCount = ds.NumberOfStreams();
  // The property groups are walked only at a pressure level of a stream; a
  // case without one needs none of their tables loaded.
  bool anyLevel = false;
  // One level on one stream is enough: streams with 0 and 3 levels give true, and no streams at
  // all give false.
  for (std::int16_t s = 0; s < c.streamCount; ++s)
    anyLevel = anyLevel || ds.NumberOfPressureLevels(s) > 0;
  if (c.needPPP && anyLevel) {
    // A group carries its data either as values or as singles, and the other pointer is null: the
    // mixture and component tables use singles.
    auto group = [](RecordTypes& records, ItemTypes& items, EnumTypes& enums, DataTypes* values,
                    SingleTypes* floats) {
      return CheckedGroup{&records,
                          &items,
                          &enums,
                          values,
                          floats,
                          to16(records.Count(), "record count"),
                          to16(items.Count(), "item count")};
    };
    c.stream = group(*ds.gxtPropertyRecords(), *ds.gxtPropertyItems(), *ds.gxtPropertyEnums(),
                     ds.gxtPropertyData().get(), nullptr);
    c.mixture = group(*ds.gxtMixtureSprdShtRecords(), *ds.gxtMixtureSprdShtItems(),
                      *ds.gxtMixtureSprdShtEnums(), nullptr, ds.gfMixtureSprdShtData().get());
    c.component = group(*ds.gxtCompRecords(), *ds.gxtCompItems(), *ds.gxtCompEnums(),
                        ds.gxtCompData().get(), nullptr);
    c.componentTable = group(*ds.gxtCompSprdShtRecords(), *ds.gxtCompSprdShtItems(),
                             *ds.gxtCompSprdShtEnums(), nullptr, ds.gfCompSprdShtData().get());
  }
  c.pressureLevels = [&ds](std::int16_t s) { return ds.NumberOfPressureLevels(s); };
  c.record180Count = ds.readerContext().iNumberOf180Records;
  c.currentModeMask = [&ds] { return ds.CalculationModes(ds.CalculationMode()); };
  c.fatalErrorFound = [&ds] { return ds.FatalErrorFound; };
  c.getValue = [&ds](std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
                     ItemDataType& v) { getValue(ds, r, i, index, step, v); };
  // Takes effect because the item check builds its context, and so reads giUnits, after this call.
  c.setDataUnitSet = [&ds](std::int16_t u) { ds.readerContext().giUnits = u; };
  c.setPressureLevel = [](std::int16_t) {};  // the level goes to the item check
  c.reply = [&ds] { return ds.readerContext().iLastMessageAnswer; };
  // Going through the seam lets a replaced check take part in the pass. The set is handed over as
  // the stream argument, which becomes the value set.
  c.newItemCheck = [&ds](ItemDataType& v, const std::string& label, std::int16_t index,
                         std::int16_t set) {
    readerWriterSeams().fn_iNewItemRangeCheck(v, label, *ds.gxtEnums(), *ds.gxtItems(), index, set,
                                              0, ds);
  };
  c.itemCheck = [&ds](ItemDataType& v, RecordType& record, EnumTypes& enums, ItemTypes& items,
                      std::int16_t offset, std::int16_t stream, std::int16_t component,
                      std::int16_t level) {
    readerWriterSeams().fn_iItemRangeCheck(v, record, enums, items, offset, stream, component,
                                           level, ds);
  };
  c.roundComponentTableSelector = true;
  return c;
}

std::int16_t fn_iItemRangeCheck(ItemDataType& value, RecordType& record, EnumTypes& enums,
                                ItemTypes& items, std::int16_t itemOffset, std::int16_t stream,
                                std::int16_t component, std::int16_t pressure, DBDataSet& ds) {
  return itemRangeCheck(value, record, enums, items, itemOffset, stream, component,
                        libraryItemCheckContext(ds, pressure));
}

std::int16_t fn_iNewItemRangeCheck(ItemDataType& value, const std::string& recordLabel,
                                   NewEnumTypes& enums, NewItemTypes& items, std::int16_t position,
                                   std::int16_t stream, std::int16_t, DBDataSet& ds) {
  // The stream argument serves as the value set, which for KELD's process block tells the tube
  // side from the X side; the component is ignored.
  return newItemRangeCheck(value, recordLabel, enums, items, position,
                           libraryNewItemCheckContext(ds, stream));
}

std::int16_t fn_iCheckInputData(DBDataSet& ds) {
  return checkInput(libraryInputCheckContext(ds)) ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace keld::datamodel
