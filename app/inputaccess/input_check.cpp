#include "app/inputaccess/input_check.h"

#include <cmath>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/item_check.h"
#include "app/inputaccess/new_item_check.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::ItemDataType;

constexpr std::int16_t kCancel = 2;

struct Stop {};  // a Cancel ends the pass

class Pass {
 public:
  explicit Pass(const InputCheckContext& c) : c_(c) {}

  void run() {
    try {
      walk();
    } catch (const Stop&) {
    }
  }

 private:
  void afterCheck() {
    if (c_.reply() == kCancel) throw Stop{};
  }

  std::string text(std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step) {
    ItemDataType v;
    c_.getValue(r, i, index, step, v);
    return v.sStrVal();
  }
  double leading(std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step) {
    return datamodel::readLeadingNumber(text(r, i, index, step));
  }

  // The value of set 0 at the position decides; the value of `set` is checked.
  void newStyle(datamodel::ItemStdDataTypes& block, std::int16_t position, std::int16_t set) {
    const ItemDataType& base = *block.Item(0, position);
    const datamodel::NewItemType& d = *c_.items->Item(base.iItemIndex());
    if (d.iMode == 0) return;
    if (d.iCalculationMode != 0 && (d.iCalculationMode & c_.currentModeMask()) == 0) return;
    ItemDataType& value = *block.Item(set, position);
    c_.newItemCheck(value, c_.records->Item(d.iRecordIndex)->sLabel, base.iItemIndex(), set);
    afterCheck();
  }

  void oldStyleValues(const CheckedGroup& g, std::int16_t stream, std::int16_t block,
                      std::int16_t component) {
    for (std::int16_t r = 0; r < g.recordCount; ++r) {
      const datamodel::RecordType& record = *g.records->Item(r);
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        std::int16_t cell = datamodel::add16(datamodel::mul16(block, g.itemCount),
                                             datamodel::add16(record.iItemIndex, j));
        c_.itemCheck(*g.values->Item(stream, cell), record, *g.enums, *g.items, j, stream,
                     component);
        afterCheck();
      }
    }
  }

  void floats(const CheckedGroup& g, std::int16_t stream, std::int16_t block,
              std::int16_t component) {
    for (std::int16_t r = 0; r < g.recordCount; ++r) {
      const datamodel::RecordType& record = *g.records->Item(r);
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        std::int16_t cell = datamodel::add16(datamodel::mul16(block, g.itemCount),
                                             datamodel::add16(record.iItemIndex, j));
        float before = g.floats->Item(stream, cell);
        scratch_.fFloatVal(before);
        c_.itemCheck(scratch_, record, *g.enums, *g.items, j, stream, component);
        if (scratch_.fFloatVal() != before) g.floats->Item(stream, cell, scratch_.fFloatVal());
        afterCheck();
      }
    }
  }

  void walk() {
    datamodel::ItemStdDataTypes& option = *c_.option;
    for (std::int32_t p = 0; p < option.Count(); ++p)
      newStyle(option, static_cast<std::int16_t>(p), 0);

    c_.setDataUnitSet(unitSetOfText(text(101, 2, 0, 0)));
    datamodel::ItemStdDataTypes& geometry = *c_.geometry;
    const std::int32_t n = geometry.Count();
    auto firstOf = [&](std::int16_t record) {
      for (std::int32_t p = 0; p < n; ++p)
        if (geometry.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record) return p;
      return n;
    };
    const std::int32_t start = firstOf(180), end = firstOf(196);
    for (std::int32_t p = 0; p < start; ++p)
      newStyle(geometry, static_cast<std::int16_t>(p), 0);
    for (std::int16_t r = 0; r < c_.record180Count; ++r)
      for (std::int32_t p = start; p < end; ++p)
        newStyle(geometry, static_cast<std::int16_t>(p), r);
    for (std::int32_t p = end; p < n; ++p)
      newStyle(geometry, static_cast<std::int16_t>(p), 0);

    datamodel::ItemStdDataTypes& process = *c_.process;
    for (std::int16_t s = 0; s < c_.streamCount; ++s) {
      c_.setDataUnitSet(unitSetOfText(text(201, 2, s, 0)));
      for (std::int32_t p = 0; p < process.Count(); ++p)
        newStyle(process, static_cast<std::int16_t>(p), s);
    }
    if (!c_.needPPP) return;

    for (std::int16_t s = 0; s < c_.streamCount; ++s) {
      const std::int16_t levels = c_.pressureLevels(s);
      for (std::int16_t level = 1; level <= levels; ++level) {
        c_.setPressureLevel(level);
        c_.setDataUnitSet(unitSetOfText(text(301, 9, s, level)));
        oldStyleValues(c_.stream, s, static_cast<std::int16_t>(level - 1), 0);
        const double kind = std::nearbyint(leading(301, 2, s, level));
        const double table = std::nearbyint(leading(301, 3, s, level));
        if (kind == 1 && table == 1) floats(c_.mixture, s, static_cast<std::int16_t>(level - 1), 0);
        if (kind != 2) continue;
        ItemDataType count;
        c_.getValue(301, 5, s, level, count);
        for (std::int16_t comp = 1; comp <= count.iIntVal(); ++comp) {
          c_.setDataUnitSet(unitSetOfText(text(401, 8, s, comp)));
          componentValues(s, comp);
          double selector = leading(401, 5, s, comp);
          if (c_.roundComponentTableSelector) selector = std::nearbyint(selector);
          if (selector == 1)
            floats(c_.componentTable, s, static_cast<std::int16_t>(comp - 1),
                   static_cast<std::int16_t>(comp - 1));
        }
      }
      c_.setPressureLevel(static_cast<std::int16_t>(levels + 1));
    }
  }

  void componentValues(std::int16_t s, std::int16_t comp) {
    const CheckedGroup& g = c_.component;
    std::int16_t running = 0;
    for (std::int16_t r = 0; r < g.recordCount; ++r) {
      const datamodel::RecordType& record = *g.records->Item(r);
      for (std::int16_t j = 0; j < record.iItemCount; ++j) {
        std::int16_t cell = datamodel::add16(datamodel::mul16(comp - 1, g.itemCount), running);
        c_.itemCheck(*g.values->Item(s, cell), record, *g.enums, *g.items, j, s,
                     static_cast<std::int16_t>(comp - 1));
        ++running;
        afterCheck();
      }
    }
  }

  const InputCheckContext& c_;
  ItemDataType scratch_;
};

}  // namespace

std::int16_t unitSetOfText(const std::string& text) {
  if (text.find('S') != std::string::npos) return 1;
  if (text.find('B') != std::string::npos) return 2;
  return 3;
}

bool checkInput(const InputCheckContext& c) {
  if (c.busy) c.busy(true);
  if (c.statusCaption) c.statusCaption("Checking Input File");
  struct Finish {
    const InputCheckContext& c;
    ~Finish() {
      if (c.statusCaption) c.statusCaption("File ready for editing");
      if (c.busy) c.busy(false);
    }
  } finish{c};
  Pass(c).run();
  return c.fatalErrorFound();
}

InputCheckContext programInputCheckContext() {
  InputCheckContext c;
  DBDataSet& ds = gobjDataSet();
  c.option = ds.gxtOptionData().get();
  c.geometry = ds.gxtGeomData().get();
  c.process = ds.gxtProcessData().get();
  c.records = ds.gxtRecords().get();
  c.items = ds.gxtItems().get();
  auto group = [](PropertyGroup& g, std::int16_t records, std::int16_t items) {
    return CheckedGroup{g.records.get(), g.items.get(), g.enums.get(), g.data.get(),
                        nullptr,         records,       items};
  };
  auto table = [](SpreadsheetGroup& g) {
    auto count = [](auto& t) { return datamodel::to16(t.Count(), "table count"); };
    return CheckedGroup{g.records.get(), g.items.get(),     g.enums.get(),  nullptr,
                        g.data.get(),    count(*g.records), count(*g.items)};
  };
  c.stream = group(gxtProperty, giPropertyRecordCount, giPropertyItemCount);
  c.component = group(gxtComp, giCompRecordCount, giCompItemCount);
  if (gbNeedPPP) {
    c.mixture = table(gxtMixtureSprdSht);
    c.componentTable = table(gxtCompSprdSht);
  }
  c.streamCount = giStreamCount;
  c.pressureLevels = [](std::int16_t s) {
    if (s < 0 || s > 15)
      throw std::out_of_range("stream " + std::to_string(s) + " outside 0 to 15");
    return giPressureLevelCounts[static_cast<std::size_t>(s)];
  };
  c.needPPP = gbNeedPPP;
  c.record180Count = giRecord180Count;
  c.currentModeMask = [] {
    if (giCalcMode < 1 || giCalcMode > 8)
      throw std::out_of_range("calculation mode " + std::to_string(giCalcMode) + " outside 1 to 8");
    return giCalcModeMasks[static_cast<std::size_t>(giCalcMode - 1)];
  };
  c.fatalErrorFound = [] { return gbFatalErrorFound; };
  c.getValue = [](std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step,
                  ItemDataType& v) {
    std::int16_t type = 0;
    sb_getInputValue(r, i, index, step, v, type);
  };
  c.setDataUnitSet = [](std::int16_t u) { giDataUnitSet = u; };
  c.setPressureLevel = [](std::int16_t level) { giPressureLevel = level; };
  c.reply = [] { return giMsgBoxReply; };
  c.newItemCheck = [](ItemDataType& v, const std::string& label, std::int16_t index,
                      std::int16_t set) {
    NewItemErrorCheck(v, label, *fn_objEnums(), *fn_objItems(), index, set, 0);
  };
  c.itemCheck = [](ItemDataType& v, const datamodel::RecordType& record,
                   datamodel::EnumTypes& enums, datamodel::ItemTypes& items, std::int16_t offset,
                   std::int16_t stream, std::int16_t component) {
    ItemErrorCheck(v, record, enums, items, offset, stream, component);
  };
  c.statusCaption = [](const std::string& text) { MainForm().StatusCaption(text); };
  c.busy = [](bool on) {
    static std::unique_ptr<platform::BusyPointer> held;
    if (on)
      held = std::make_unique<platform::BusyPointer>();
    else
      held.reset();
  };
  return c;
}

std::int16_t CheckInputFile() { return checkInput(programInputCheckContext()) ? 1 : 0; }

}  // namespace keld::app
