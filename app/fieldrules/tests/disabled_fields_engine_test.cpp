// Disabled means ignored: on the example's first case, read by the program,
// every field the whole-form passes of the Geometry, Fins and Process forms
// (and of the Tubeside Options and X-side Performance forms under each of a
// set of options) leave disabled is given another value within its
// permitted range, the case is written by the program's writer, and the
// engine runs its input phase on the deck. Its working blocks after the
// input phase (as its block dump prints them; the input arrays left out),
// its status and its errors file are compared with those of the deck
// written without the change. The fields whose change reaches the engine
// are named, each with the engine's reason, so that a new one fails the
// test.

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/inputphase/inprun.h"
#include "engine/reports/trace_dump.h"

namespace keld::app::fieldrules::testing {
namespace disabled_fields_engine_test {

// The example's first case, from its START line to its EXEC line.
std::vector<std::string> firstExampleCase() {
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  std::vector<std::string> lines;
  bool inCase = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("START", 0) == 0) inCase = true;
    if (inCase) lines.push_back(line);
    if (inCase && line.rfind("EXEC", 0) == 0) break;
  }
  return lines;
}

// What the engine holds after the input phase of a deck's first case.
struct EngineState {
  int status = -1;
  std::vector<std::string> blocks;  // "NAME: line" for each line of each block's dump
  std::vector<std::string> errors;  // the errors-and-warnings file
};

EngineState inputPhaseOf(const std::string& deck) {
  EngineState s;
  if (!engine::test::startInputPhase(deck, 2)) return s;
  int status = 2, jexec = 2, jinput = 2, ncase = 1;
  engine::RunControl rc;
  engine::INPRUN(status, jexec, jinput, ncase, rc);
  s.status = status;
  constexpr int kDumpUnit = 47;
  for (const engine::BlockDump& b : engine::blockDumps()) {
    platform::closeUnit(kDumpUnit);
    platform::openUnitMemory(kDumpUnit, "out");
    b.dump(kDumpUnit);
    for (const std::string& line : engine::test::recordsOf(kDumpUnit))
      s.blocks.push_back(std::string(b.name) + ": " + line);
  }
  s.errors = engine::test::recordsOf(engine::test::kErrorsUnit);
  // The property package's messages on its scratch pad count as messages.
  for (const std::string& l : engine::test::recordsOf(engine::kUnitPROPAD))
    s.errors.push_back("scratch pad: " + l);
  engine::test::stopAssembledEngine();
  return s;
}

// The names of the blocks whose dump differs, and the errors file's first
// differing line.
std::string differences(const EngineState& a, const EngineState& b) {
  std::set<std::string> blocks;
  const std::size_t n = std::max(a.blocks.size(), b.blocks.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string x = i < a.blocks.size() ? a.blocks[i] : "";
    const std::string y = i < b.blocks.size() ? b.blocks[i] : "";
    if (x != y) blocks.insert((x.empty() ? y : x).substr(0, (x.empty() ? y : x).find(':')));
  }
  std::string out;
  if (a.status != b.status) out += "status " + std::to_string(b.status) + " ";
  for (const std::string& name : blocks)
    out += name + " ";
  // The first line of a message the change brought.
  for (std::size_t i = 0; a.errors != b.errors && i < b.errors.size(); ++i) {
    const std::string& y = b.errors[i];
    if ((i >= a.errors.size() || a.errors[i] != y) &&
        y.find_first_not_of(' ') != std::string::npos) {
      out += "\"" + datamodel::trimBlanks(y) + "\"";
      break;
    }
  }
  return out;
}

std::string numberText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

class DisabledFields : public RulesTest {
 protected:
  std::string path() const { return program_.file("case.KDI"); }
  void readCase(const std::vector<std::string>& lines) {
    {
      std::ofstream out(path(), std::ios::binary | std::ios::trunc);
      for (const std::string& l : lines)
        out << l << "\n";
    }
    menus.casePath = path();
    gbReadError = false;
    sb_ResetInputData();
    // As File Open reads a file of the program's own input extension.
    gbReadQRI = true;
    ASSERT_EQ(sb_ReadInputCards(path()), 0);
    ASSERT_FALSE(gbReadError);
  }
  // The case written by the program, read by the engine's input phase.
  EngineState engineReading() {
    const std::string out = program_.file("written.KDI");
    EXPECT_EQ(sb_WriteInputCards(out, caseWriteContext()), DeckWriteResult::Written);
    return inputPhaseOf(out);
  }
  // A field as (form, tab, kind and element, item).
  struct Field {
    std::int16_t form, tab;
    std::string control;
    std::int16_t item;
    std::string name() const {
      const datamodel::NewItemType& i = *fn_objItems()->Item(item);
      return "form " + std::to_string(form) + " T" + std::to_string(tab) + " " + control + " (" +
             std::to_string(i.iInpRecNum) + "." + std::to_string(i.iItemNumber) + ")";
    }
  };
  // The fields of the forms' shown tabs that their whole-form passes leave
  // disabled, in the case as it stands.
  std::vector<Field> disabledFields(const std::vector<std::int16_t>& numbers) {
    std::vector<Field> disabled;
    for (const std::int16_t n : numbers) {
      FakeForm& f = load(n);
      activate(n);
      for (std::int16_t t = 0; t < f.tabCount(); ++t) {
        if (!f.tabShown(t)) continue;
        const tabforms::TabWalk walk = tabforms::walkControlTab(
            n, t, giCalcMode, giBasicMode == 1 ? 1 : 0, tabforms::programValueReader());
        for (const tabforms::Slot& s : walk.entries) {
          ViewControl kind;
          if (s.kind == tabforms::ControlKind::Text)
            kind = ViewControl::Text;
          else if (s.kind == tabforms::ControlKind::Combo)
            kind = ViewControl::Combo;
          else if (s.kind == tabforms::ControlKind::Check)
            kind = ViewControl::Check;
          else
            continue;
          if (s.element < 0 || s.element >= f.controlCount(t, kind)) continue;
          if (f.controlEnabled(t, kind, s.element)) continue;
          disabled.push_back(
              {n, t, std::string(1, letter(kind)) + std::to_string(s.element), s.item});
        }
      }
    }
    return disabled;
  }
  // Stores entry v of a choice (or a yes/no, or a whole number) as the form
  // does, its stored text with it: the writer and the input check take a
  // choice by its text.
  static void putChoice(std::int16_t record, std::int16_t item, std::int16_t v) {
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(record, item, 0, 0, value, type);
    value.iIntVal(v);
    value.fFloatVal(static_cast<float>(v));
    value.sStrVal(datamodel::integerText(v));
    sb_PutInputValue(record, item, 0, 0, value, type);
  }
  // Gives the field's item another value within its permitted range; false
  // where the item takes none (no range, a text).
  static bool giveAnotherValue(const datamodel::NewItemType& item) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(item.iInpRecNum, item.iItemNumber, 0, 0, v, type);
    if (type == 1 || type == 2) {
      const float lo = item.fMinPerVal, hi = item.fMaxPerVal;
      if (!(hi > lo)) return false;
      float x = lo + (hi - lo) / 2;
      if (type == 1) x = std::round(x);
      const bool held =
          !v.sStrVal().empty() && v.sStrVal().find_first_not_of(' ') != std::string::npos;
      if (held && std::fabs(x - v.fFloatVal()) <= 1e-6f * std::fabs(x)) {
        x = lo + (hi - lo) / 4;
        if (type == 1) x = std::round(x);
      }
      v.sStrVal(numberText(x));
      v.fFloatVal(x);
      v.iIntVal(static_cast<std::int16_t>(type == 1 ? x : 0));
      sb_PutInputValue(item.iInpRecNum, item.iItemNumber, 0, 0, v, type);
      return true;
    }
    if (type == 0 || type == 3) {
      const std::int16_t entries = type == 0 ? std::int16_t{2} : item.iEnumCount;
      if (entries < 2) return false;
      putChoice(item.iInpRecNum, item.iItemNumber,
                static_cast<std::int16_t>((std::max<std::int16_t>(v.iIntVal(), 0) + 1) % entries));
      return true;
    }
    return false;
  }
};

TEST_F(DisabledFields, AValueInADisabledFieldChangesNothingTheEngineHoldsAfterItsInput) {
  const std::vector<std::string> example = firstExampleCase();
  readCase(example);
  const EngineState base = engineReading();
  std::string errors;
  for (const std::string& l : base.errors)
    errors += l + "\n";
  ASSERT_EQ(base.status, 2) << "the example reads cleanly:\n" << errors;
  ASSERT_FALSE(base.blocks.empty());

  // The disabled fields of forms 1, 2 and 4 after their whole-form passes.
  const std::vector<Field> disabled = disabledFields({1, 2, 4});
  ASSERT_FALSE(disabled.empty()) << "the example's case leaves fields disabled";

  std::map<std::string, std::string> reached;
  int changed = 0;
  for (const Field& d : disabled) {
    readCase(example);
    const datamodel::NewItemType item = *fn_objItems()->Item(d.item);
    if (!giveAnotherValue(item)) continue;
    ++changed;
    const std::string diff = differences(base, engineReading());
    if (!diff.empty()) reached[d.name()] = diff;
  }
  EXPECT_GT(changed, 20) << "fields given another value";
  // The disabled fields the engine does not ignore, and what reads them.
  const std::string geometry = "QGTUBE ";
  const std::map<std::string, std::string> expected = {
      // The inside and outside diameters of tube types 2 to 4 with one fin
      // type: the transfer (inpset.cpp, step 4-8) copies all four types'
      // diameters into the tube geometry whatever the number of fin types.
      {"form 1 T2 E4 (120.1)", geometry},
      {"form 1 T2 E5 (120.2)", geometry},
      {"form 1 T2 E6 (120.3)", geometry},
      {"form 1 T2 E7 (120.4)", geometry},
      {"form 1 T2 E8 (120.5)", geometry},
      {"form 1 T2 E9 (120.6)", geometry},
      // The materials of fin types 2 to 4 with one fin type: the material
      // codes of every type are transferred (inpset.cpp, steps 11-12 fill
      // only those of the types in use).
      {"form 1 T4 C2 (142.1)", geometry},
      {"form 1 T4 C3 (143.1)", geometry},
      {"form 1 T4 C4 (143.4)", geometry},
      // The empty densities and conductivities of library materials: a given
      // value is taken before the material table (MATPRP, step 1).
      {"form 1 T5 E0 (141.2)", geometry},
      {"form 1 T5 E2 (141.5)", geometry},
      {"form 1 T5 E3 (141.6)", geometry},
      {"form 1 T5 E4 (142.2)", geometry},
      {"form 1 T5 E5 (142.3)", geometry},
      {"form 1 T5 E6 (143.2)", geometry},
      {"form 1 T5 E7 (143.3)", geometry},
      {"form 1 T5 E8 (143.5)", geometry},
      {"form 1 T5 E9 (143.6)", geometry},
      {"form 1 T5 E10 (142.5)", geometry},
      // The last row of the first fin type with one fin type: the checks of
      // fin type 2 (inpchk.cpp, the last row of the previous tube type) take
      // it against the number of rows, fatal 510 above it.
      {"form 2 T0 E0 (113.1)",
       "status 1 QAIRDV QCNTRL QDESGN QDVICE QFANCH QFANHW QGBUND QGTUBE QGUNIT QHUNIT QMONTR "
       "QPBUND QTFOUL QTHEAT QXFOUL UARINL UAROUT UDESGN UPUNIT UTSINL UTSOUT WEIGHT WGFTSX "
       "WHUNIT WNOISE WPDARX WPDTSX WSTPRP WTTTUX \"** FATAL ERROR  510 **\""},
      // The studs per crown and the stud width of an integral fin: the
      // transfer copies both for every fin type whatever its code
      // (inpset.cpp, step 1-2 and the studs per crown with the last rows).
      {"form 2 T0 E5 (112.1)", geometry},
      {"form 2 T0 E6 (112.2)", geometry},
      // The fouling resistance inputs the fouling option leaves out: the
      // tube-side fouling transfer copies every item of record 240.
      {"form 4 T3 E0 (240.3)", "QTFOUL "},
      {"form 4 T3 E1 (240.4)", "QTFOUL "},
  };
  EXPECT_EQ(reached, expected) << changed << " fields given another value";
}

// The Tubeside Options and X-side Performance forms, one option at a time
// from the example's first case: each enhancement 0 to 5, the fouling
// options 1, 3, 4 and 8, the first set's formats 0, 2 and 9 and the
// simulation options 0, 7 and 8. Each setting is stored as the form hands it
// on (its item-change pass included) and is the baseline of its fields.
TEST_F(DisabledFields, TheTubesideAndXsidePerformanceFormsDisabledFieldsChangeNothingTheEngineHolds) {
  const std::vector<std::string> example = firstExampleCase();
  struct Setting {
    const char* name;
    std::int16_t record, item, value;
  };
  const Setting kSettings[] = {
      {"enhancement 0", 220, 1, 0}, {"enhancement 1", 220, 1, 1}, {"enhancement 2", 220, 1, 2},
      {"enhancement 3", 220, 1, 3}, {"enhancement 4", 220, 1, 4}, {"enhancement 5", 220, 1, 5},
      {"fouling 1", 240, 1, 1},     {"fouling 3", 240, 1, 3},     {"fouling 4", 240, 1, 4},
      {"fouling 8", 240, 1, 8},     {"format 0", 250, 3, 0},      {"format 2", 250, 3, 2},
      {"format 9", 250, 3, 9},      {"simulation 0", 0, 8, 0},    {"simulation 7", 0, 8, 7},
      {"simulation 8", 0, 8, 8},
  };
  // Each field whose change reached the engine, with what it changed (one
  // text whatever the setting, or the settings' texts joined) and the
  // settings in which it did.
  std::map<std::string, std::string> reached;
  std::map<std::string, std::string> settings;
  int changed = 0;
  for (const Setting& setting : kSettings) {
    const auto apply = [&] {
      readCase(example);
      giCurrentTabForm = 0;
      putChoice(setting.record, setting.item, setting.value);
      // The item-change pass, as the form hands the stored value on.
      change(setting.record, setting.item, setting.value);
    };
    apply();
    const EngineState base = engineReading();
    ASSERT_FALSE(base.blocks.empty()) << setting.name;
    {
      // The setting is what the case holds after the writer's check.
      datamodel::ItemDataType held;
      std::int16_t type = 0;
      sb_getInputValue(setting.record, setting.item, 0, 0, held, type);
      ASSERT_EQ(held.iIntVal(), setting.value) << setting.name;
    }
    // The case is read once for the setting: each field's change is undone
    // (its item given back the value it held) once the engine has read it.
    for (const Field& d : disabledFields({5, 6})) {
      const datamodel::NewItemType item = *fn_objItems()->Item(d.item);
      datamodel::ItemDataType held;
      std::int16_t type = 0;
      sb_getInputValue(item.iInpRecNum, item.iItemNumber, 0, 0, held, type);
      if (!giveAnotherValue(item)) continue;
      ++changed;
      const std::string diff = differences(base, engineReading());
      sb_PutInputValue(item.iInpRecNum, item.iItemNumber, 0, 0, held, type);
      if (diff.empty()) continue;
      std::string& r = reached[d.name()];
      if (r.empty())
        r = diff;
      else if (r.find(diff) == std::string::npos)
        r += " | " + diff;
      settings[d.name()] += std::string(setting.name) + ", ";
    }
  }
  EXPECT_GT(changed, 300) << "fields given another value";
  // The disabled fields the engine does not ignore, and what reads them.
  const std::string heat = "QTHEAT ", fouling = "QTFOUL ", xside = "QPBUND ";
  const std::map<std::string, std::string> expected = {
      // The enhancement tab: the tube-side heat transfer (inpset.cpp,
      // transferTubesideHeat) copies every item of records 220, 221 and 230
      // whatever the enhancement: the intensity, the two multipliers, the
      // enhanced passes (with enhancement 0), the twisted tape's thickness
      // and pitch, and the j and f data points.
      {"form 5 T1 C1 (220.2)", heat},
      {"form 5 T1 E0 (220.3)", heat},
      {"form 5 T1 E1 (220.4)", heat},
      {"form 5 T1 E2 (220.5)", heat},
      {"form 5 T1 E3 (220.6)", heat},
      {"form 5 T1 E10 (221.1)", heat},
      {"form 5 T1 E11 (221.2)", heat},
      {"form 5 T1 E4 (230.1)", heat},
      {"form 5 T1 E5 (230.2)", heat},
      {"form 5 T1 E6 (230.3)", heat},
      {"form 5 T1 E7 (230.4)", heat},
      {"form 5 T1 E8 (230.5)", heat},
      {"form 5 T1 E9 (230.6)", heat},
      // The fouling options tab: the tube-side fouling transfer (inpset.cpp,
      // transferTubesideFouling) copies every item of records 241 to 243
      // whatever the fouling option.
      {"form 5 T2 C0 (241.1)", fouling},
      {"form 5 T2 E0 (241.2)", fouling},
      {"form 5 T2 E1 (242.1)", fouling},
      {"form 5 T2 E2 (242.2)", fouling},
      {"form 5 T2 E3 (242.3)", fouling},
      {"form 5 T2 E4 (242.4)", fouling},
      {"form 5 T2 E5 (242.5)", fouling},
      {"form 5 T2 E6 (242.6)", fouling},
      {"form 5 T2 E7 (243.1)", fouling},
      {"form 5 T2 E8 (243.2)", fouling},
      {"form 5 T2 E9 (243.3)", fouling},
      // The two data points of the first set with format 0: the X-side
      // methods' transfer (inpset.cpp, transferXsideMethods) copies record
      // 254 whenever the data-form digit of the method code is below 2,
      // the program's own method (code 0) included.
      {"form 6 T1 E1 (254.1)", xside},
      {"form 6 T1 E2 (254.2)", xside},
      {"form 6 T1 E3 (254.3)", xside},
      {"form 6 T1 E4 (254.4)", xside},
      {"form 6 T1 E5 (254.5)", xside},
      {"form 6 T1 E6 (254.6)", xside},
  };
  std::string listing;
  for (const auto& [field, diff] : reached)
    listing += field + " -> " + diff + " in " + settings[field] + "\n";
  EXPECT_EQ(reached, expected) << changed << " fields given another value\n" << listing;
}

}  // namespace disabled_fields_engine_test
}  // namespace keld::app::fieldrules::testing
