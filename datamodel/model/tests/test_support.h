/*
 * Gives the tests a controlled surrounding and ready-made input. The two scope classes swap a
 * process-wide hook of the platform layer for their own and put the old one back when they end, so
 * nested scopes unwind in reverse order. fixtureDataSet loads both fixture databanks into a new
 * data set, with the default fill replaced for the length of the load. Bytes builds databank
 * images field by field through chained calls, and blockValues flattens a data set's tables to
 * text that two runs can compare.
 */
#pragma once
// Helpers of the data-model tests: a scripted prompt, fixed separators, the
// fixture data set and a writer of databank bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "keld_test_paths.h"
#include "platform/numeric_locale.h"
#include "platform/ui.h"

namespace keld::datamodel::testing {

struct Box {
  std::string text, title;
  int flags;
};

// Installs a prompt that records every box and answers from its script; a box
// the script does not expect fails the test.
class ScriptedPrompt {
 public:
  explicit ScriptedPrompt(std::vector<int> answers = {})
      : answers_(answers.begin(), answers.end()) {
    // The prompt captures this, so the object has to stay at one address while it is installed.
    // setPrompt hands back the prompt it replaces, which the destructor needs.
    old_ =
        platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
          boxes.push_back({text, title, flags});
          if (answers_.empty()) {
            // The box is reported as a failure but still answered, so the code under test can run
            // on to its end.
            ADD_FAILURE() << "unexpected box \"" << title << "\": " << text;
            return platform::defaultButton(flags);
          }
          int a = answers_.front();
          answers_.pop_front();
          return a;
        });
  }
  // Answers left over mean that a box the test expected did not come, which fails the test just as
  // an extra box does.
  ~ScriptedPrompt() {
    platform::setPrompt(std::move(old_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers left";
  }
  void expect(int answer) { answers_.push_back(answer); }
  std::vector<Box> boxes;

 private:
  std::deque<int> answers_;
  platform::Prompt old_;
};

// Fixed locale separators while it lives.
class SeparatorScope {
 public:
  SeparatorScope(std::string decimal, std::string thousands) {
    // The separators are captured by value, because the source is called after the constructor's
    // arguments are gone.
    old_ = platform::setSeparatorSource([=] {
      return platform::NumericSeparators{decimal, thousands};
    });
  }
  ~SeparatorScope() { platform::setSeparatorSource(std::move(old_)); }

 private:
  platform::SeparatorSource old_;
};

// A stand-in default fill (the default-data loader is not in this build).
inline void installNoDefaultFill() {
  readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {};
}

// A data set with the fixture databanks loaded: program "KELD", mode 1 (mask 1).
inline std::unique_ptr<DBDataSet> fixtureDataSet(const std::string& program = "KELD",
                                                 std::int16_t mode = 1, std::int16_t mask = 1) {
  installNoDefaultFill();
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName(program);
  // Mode m gets the mask with bit m - 1 set, so mode 3 gets 4 and mode 8 gets 128. The caller's
  // pair is written afterwards and overrides its entry.
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationModes(0, 0);
  ds->CalculationModes(mode, mask);
  ds->CalculationMode(mode);
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(KELD_FIXTURE_BANK));
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(KELD_FIXTURE_PPP));
  // The seams are process-wide, so the empty fill is taken out again before the data set goes to
  // the test.
  resetReaderWriterSeams();
  return ds;
}

// Little-endian databank bytes.
class Bytes {
 public:
  // Going through 16 bits wraps a negative number into two's complement: -2 becomes 0xFFFE and is
  // written as FE FF.
  Bytes& i16(int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    s += static_cast<char>(u & 0xFF), s += static_cast<char>(u >> 8);
    return *this;
  }
  Bytes& i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
      s += static_cast<char>((u >> (8 * k)) & 0xFF);
    return *this;
  }
  // Copies the bit pattern and does not convert the number: 1.0f is 0x3F800000 and is written as
  // 00 00 80 3F.
  Bytes& f32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return i32(static_cast<std::int32_t>(u));
  }
  // A field of exactly n bytes: longer text is cut and shorter text is filled with blanks, so
  // text("SI", 4) writes "SI" and two blanks.
  Bytes& text(const std::string& t, std::size_t n) {
    s += t.substr(0, n);
    if (t.size() < n) s += std::string(n - t.size(), ' ');
    return *this;
  }
  Bytes& var(const std::string& t) {
    i16(static_cast<int>(t.size()));
    s += t;
    return *this;
  }
  // A new-style record definition.
  Bytes& record(int group, const std::string& label, int itemCount, int itemIndex, int calcMode = 0,
                int tabType = 1, const std::string& heading = "") {
    // The order of the calls is the layout. Only the heading varies in length, so a record takes
    // 64 bytes plus the heading's.
    i16(group).i16(0).text(label, 40).i16(tabType).i16(itemCount).i16(0).i16(calcMode).i16(0).i16(
        1);
    return var(heading).i32(0).i16(itemIndex);
  }
  // A new-style item definition.
  Bytes& item(int rec, int item, int type, int recordIndex, const std::string& label = "Item",
              int enumCount = 0, int enumIndex = 0, int calcMode = 0, int mode = 1, int size = 10) {
    // All fields are of fixed width, 136 bytes an item; one left out would shift everything after
    // it.
    i16(rec)
        .i16(item)
        .i16(calcMode)
        .i16(mode)
        .i16(1)
        .text(label, 40)
        .i16(type)
        .text("", 40)
        .i16(0)
        .i16(0);
    f32(0).f32(0).f32(0).f32(0).i16(0).i16(0).i16(1).i16(size).i32(0);
    return i16(enumCount).i16(enumIndex).i16(recordIndex).i16(0).f32(0);
  }
  Bytes& enumValue(const std::string& stored, const std::string& display = "", int picture = 0) {
    return text(stored, 40).text(display, 80).i16(picture);
  }
  Bytes& value(int rec, int item, int itemIndex, int intVal = 0, float real = 0,
               const std::string& t = "") {
    return i16(rec).i16(item).i16(itemIndex).i16(intVal).f32(real).text(t, 60);
  }
  Bytes& form(const std::string& name) { return i16(0).var(name); }
  // An old-style record and item definition.
  Bytes& oldRecord(const std::string& label, int first, int last, int itemIndex, int itemCount) {
    return text(label, 40)
        .i16(first)
        .i16(last)
        .i16(itemIndex)
        .i16(itemCount)
        .i16(0)
        .i16(0)
        .i16(0)
        .i16(0)
        .i16(1)
        .i32(0);
  }
  Bytes& oldItem(const std::string& label, int type, int offset, int size,
                 const std::string& units = "A ") {
    i16(0).text(label, 40).i16(type).i16(0).i16(0).text(units, 2).i16(0).text("", 40).f32(0).i16(0);
    return f32(0).f32(0).f32(0).f32(0).i16(0).i16(301).i16(offset).i16(size).i32(0);
  }
  std::string s;
};

// The values of the start, option, geometry, process, 600 and 700 blocks of
// a data set, column by column, one "column:position=text|integer|real" line
// a value.
inline std::string blockValues(DBDataSet& ds) {
  std::string all;
  ItemDataTypes* blocks[] = {ds.gxtStartData().get(), ds.gxtOptionData().get(),
                             ds.gxtGeomData().get(),  ds.gxtProcessData().get(),
                             ds.gxt600Data().get(),   ds.gxt700Data().get()};
  for (ItemDataTypes* block : blocks) {
    // Column 0 is the template and is listed for a block without a grid too; with a grid,
    // gridWidth() is the last column, hence the inclusive loop.
    const int columns = block->hasGrid() ? block->gridWidth() : 0;
    for (int c = 0; c <= columns; ++c)
      for (std::int32_t p = 0; p < block->Count(); ++p) {
        const auto v = block->Item(static_cast<std::int16_t>(c), static_cast<std::int16_t>(p));
        // std::to_string writes six decimals, so a real of 0.0254 is listed as 0.025400.
        all += std::to_string(c) + ":" + std::to_string(p) + "=" + trimBlanks(v->sStrVal()) +
               "|" + std::to_string(v->iIntVal()) + "|" + std::to_string(v->fFloatVal()) + "\n";
      }
  }
  return all;
}

}  // namespace keld::datamodel::testing
