// The browser's own data set beside a host's in one process: two cases read,
// edited and written in turn and interleaved give each the deck that the
// same edits give with one data set in the process.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <sstream>
#include <vector>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/storage_line_stream.h"
#include "platform/dispatch.h"
#include "platform/unknown.h"

namespace keld::browser {
namespace two_data_sets_test {

using datamodel::DBDataSet;
using testing::BrowserFixture;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The edit each case gets: a new exchanger name.
void edit(DBDataSet& ds, const std::string& name) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(2, 1, 0, 0, v, type);
  v.sStrVal(name);
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(2, 1, 0, 0, v, inputType, datamodel::idsUser, true, false, false);
}

std::unique_ptr<DBDataSet> hostDataSet() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                          datamodel::compiledDatabankName("KELD")));
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" +
                                             datamodel::kPropertyDatabankName));
  return ds;
}

class TwoDataSets : public BrowserFixture {};

// The host's case in British units (each block's units letter), with a value
// the engine cannot read ("1e2" on line 121), so that its reading stops at a
// box part-way.
std::string britishWithABox(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    for (const char* block : {"001 ", "101 ", "201 ", "301 ", "401 ", "601 ", "701 "})
      if (line.rfind(block, 0) == 0 && line.size() > 9 && line[9] == 'S') line[9] = 'B';
    if (line.rfind("121 ", 0) == 0) line.replace(4, 10, "       1e2");
    out += line + "\n";
  }
  return out;
}

// An item check that converts by the unit set of the data set's last block:
// a liquid-property temperature of the stream tables beyond its permitted
// range takes its default (0 K) in that set.
std::string resetByCheck(DBDataSet& ds) {
  datamodel::RecordTypes& records = *ds.gxtMixtureSprdShtRecords();
  std::int16_t r = 0;
  while (r + 1 < records.Count() && records.Item(r)->iRecNum != 311)
    ++r;
  datamodel::ItemDataType v;
  v.fFloatVal(5000.0f);
  v.sStrVal("5000");
  ds.ItemErrorCheck(v, *records.Item(r), *ds.gxtMixtureSprdShtEnums(),
                    *ds.gxtMixtureSprdShtItems(), 0, 0, 0, 1);
  return v.sStrVal();
}

// The browser's case alone in the process: attached by a browser of its own
// (engine as `like`'s), edited and written to `out`; `reset` takes the item
// check's reset in its data set when given.
std::string ownAloneDeck(const BrowserCore& like, const std::string& ownCase,
                         const std::string& out, std::string* reset = nullptr) {
  BrowserCore alone;
  alone.createEngine = like.createEngine;
  alone.InputFilename(ownCase);
  EXPECT_TRUE(alone.Attach());
  edit(*alone.m_objDataSet, "OWN-1");
  if (reset) *reset = resetByCheck(*alone.m_objDataSet);
  alone.m_objDataSet->fn_WriteInputData(out, nullptr);
  return slurp(out);
}

// The host's answer to the record check of a line its schema lacks (Cancel).
std::int16_t refusedRecordAnswer(DBDataSet& ds) {
  std::int16_t item = 1;
  ds.GetEnumerationValue(309, item, "Vapour");
  return ds.LastMessageAnswer();
}

// A storage stream that takes the deck's lines and calls `atLine` before it
// takes line `stopAt` (from 1).
class LineSink final : public platform::Object, public platform::Dispatch {
 public:
  platform::HResult memberId(std::string_view, platform::DispId& id) override {
    id = platform::kUnknownDispId;
    return platform::DISP_E_UNKNOWNNAME;
  }
  platform::HResult invoke(platform::DispId id, platform::InvokeKind,
                           std::span<platform::Variant> args, platform::Variant*) override {
    if (id != datamodel::kWriteLineMember || args.size() != 1) return platform::E_INVALIDARG;
    if (lines.size() + 1 == stopAt && atLine) atLine();
    lines.push_back(args[0].stringValue());
    return platform::S_OK;
  }
  std::vector<std::string> lines;
  std::size_t stopAt = 0;
  std::function<void()> atLine;

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// The host's deck written line by line into a storage stream, `between`
// called part-way.
std::vector<std::string> storageDeck(DBDataSet& ds, std::function<void()> between = {}) {
  platform::Ref<platform::Dispatch> stream = platform::makeRef<LineSink, platform::Dispatch>();
  auto* sink = dynamic_cast<LineSink*>(stream.get());
  sink->stopAt = 60;
  sink->atLine = std::move(between);
  ds.StructuredStorage = true;
  EXPECT_EQ(ds.fn_WriteInputData("", stream.get()), 0);
  ds.StructuredStorage = false;
  return sink->lines;
}

// Answers every box: Cancel to the record check's, OK to the others; the
// first box naming "1e2" runs `atBox` before it answers.
class BoxesWithACall {
 public:
  BoxesWithACall() {
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int) {
      texts.push_back(text);
      if (atBox && text.find("\"1e2\"") != std::string::npos) {
        std::function<void()> call = std::move(atBox);
        atBox = nullptr;
        call();
      }
      return title.rfind("Informative Message", 0) == 0 ? platform::kIdCancel : platform::kIdOk;
    });
  }
  ~BoxesWithACall() { platform::setPrompt(old_); }
  std::function<void()> atBox;
  std::vector<std::string> texts;

 private:
  platform::Prompt old_;
};

// Each data set keeps what it holds between calls and inside one: the
// host's read, stopped at its box while the browser's case is read, edited,
// checked and written; the host's write, stopped part-way for the same; the
// host's last box answer; the unit set by which an item check converts. On
// a shared library state the reads and writes inside another's fail, the
// answer is the other's, and the check converts into the other's units.
TEST_F(TwoDataSets, OneDataSetsCallsInsideTheOthersLeaveEachItsOwnState) {
  const std::string hostCase = files.file("british.KDI");
  std::ofstream(hostCase, std::ios::binary) << britishWithABox(slurp(KELD_EVERY_RECORD_CASE));
  const std::string ownCase = copyCase(KELD_EXAMPLE_CASE, "own.KDI");
  BoxesWithACall prompt;

  // Alone in the process.
  std::string hostAlone, ownAlone, hostReset, ownReset;
  std::vector<std::string> hostStorage;
  {
    auto host = hostDataSet();
    host->fn_ReadInputFile(hostCase, nullptr);
    ASSERT_FALSE(host->ErrorReadingInputFile);
    EXPECT_EQ(refusedRecordAnswer(*host), platform::kIdCancel);
    edit(*host, "HOST-1");
    hostReset = resetByCheck(*host);
    hostStorage = storageDeck(*host);
    host->fn_WriteInputData(files.file("host_alone.KDI"), nullptr);
    hostAlone = slurp(files.file("host_alone.KDI"));
  }
  ownAlone = ownAloneDeck(core, ownCase, files.file("own_alone.KDI"), &ownReset);
  ASSERT_NE(hostAlone.find("HOST-1"), std::string::npos);
  ASSERT_NE(ownAlone.find("OWN-1"), std::string::npos);
  ASSERT_NE(hostReset, ownReset) << "the check converts into each case's own units";
  ASSERT_GT(hostStorage.size(), 60u);

  // The browser's case, then the host's read; at the host's box the
  // browser's case is read again, edited, checked and written.
  ASSERT_TRUE(attach(ownCase));
  DBDataSet& own = *core.m_objDataSet;
  auto host = hostDataSet();
  int inside = 0;
  auto ownCall = [&](const char* where) {
    ++inside;
    SCOPED_TRACE(where);
    own.fn_ReadInputFile(ownCase, nullptr);
    EXPECT_FALSE(own.ErrorReadingInputFile);
    edit(own, "OWN-1");
    EXPECT_EQ(resetByCheck(own), ownReset);
    EXPECT_EQ(own.fn_WriteInputData(files.file("own_inside.KDI"), nullptr), 0);
    EXPECT_EQ(slurp(files.file("own_inside.KDI")), ownAlone);
  };
  prompt.atBox = [&] { ownCall("inside the host's read"); };
  host->fn_ReadInputFile(hostCase, nullptr);
  ASSERT_EQ(inside, 1) << "the host's read stopped at its box";
  ASSERT_FALSE(host->ErrorReadingInputFile);

  // The host's answer stays its own while the browser's case is read again.
  EXPECT_EQ(refusedRecordAnswer(*host), platform::kIdCancel);
  ASSERT_TRUE(core.Attach());
  EXPECT_EQ(host->LastMessageAnswer(), platform::kIdCancel);
  EXPECT_EQ(own.LastMessageAnswer(), platform::kIdOk) << "a read starts the answer at OK";

  // Each check converts by its own case's units, whichever was read last.
  edit(*host, "HOST-1");
  EXPECT_EQ(resetByCheck(*host), hostReset);
  edit(own, "OWN-1");
  EXPECT_EQ(resetByCheck(own), ownReset);

  // The host's write stopped part-way while the browser's case is read,
  // edited, checked and written; then both written once more.
  EXPECT_EQ(storageDeck(*host, [&] { ownCall("inside the host's write"); }), hostStorage);
  EXPECT_EQ(inside, 2);
  host->fn_WriteInputData(files.file("host_both.KDI"), nullptr);
  own.fn_WriteInputData(files.file("own_both.KDI"), nullptr);
  EXPECT_EQ(slurp(files.file("host_both.KDI")), hostAlone);
  EXPECT_EQ(slurp(files.file("own_both.KDI")), ownAlone);
}

TEST_F(TwoDataSets, InTurnAndInterleavedEachDeckIsItsOwn) {
  const std::string hostCase = copyCase(KELD_EVERY_RECORD_CASE, "host.KDI");
  const std::string ownCase = copyCase(KELD_EXAMPLE_CASE, "own.KDI");
  // Alone in the process, one after the other.
  std::string hostAlone, ownAlone;
  {
    auto host = hostDataSet();
    host->fn_ReadInputFile(hostCase, nullptr);
    edit(*host, "HOST-1");
    host->fn_WriteInputData(files.file("host_alone.KDI"), nullptr);
    hostAlone = slurp(files.file("host_alone.KDI"));
  }
  ownAlone = ownAloneDeck(core, ownCase, files.file("own_alone.KDI"));
  ASSERT_NE(hostAlone.find("HOST-1"), std::string::npos);
  ASSERT_NE(ownAlone.find("OWN-1"), std::string::npos);

  // Both alive; read, edit and written interleaved, then in turn again.
  auto host = hostDataSet();
  host->fn_ReadInputFile(hostCase, nullptr);
  ASSERT_TRUE(attach(ownCase));
  DBDataSet& own = *core.m_objDataSet;
  edit(own, "OWN-1");
  edit(*host, "HOST-1");
  own.fn_WriteInputData(files.file("own_both.KDI"), nullptr);
  host->fn_WriteInputData(files.file("host_both.KDI"), nullptr);
  EXPECT_EQ(slurp(files.file("own_both.KDI")), ownAlone);
  EXPECT_EQ(slurp(files.file("host_both.KDI")), hostAlone);
  for (int round = 0; round < 2; ++round) {
    host->fn_WriteInputData(files.file("host_again.KDI"), nullptr);
    own.fn_WriteInputData(files.file("own_again.KDI"), nullptr);
    EXPECT_EQ(slurp(files.file("host_again.KDI")), hostAlone) << round;
    EXPECT_EQ(slurp(files.file("own_again.KDI")), ownAlone) << round;
  }
  // Reading one case again between the other's reading and writing.
  host->fn_ReadInputFile(hostCase, nullptr);
  core.Attach();
  edit(*host, "HOST-1");
  edit(*core.m_objDataSet, "OWN-1");
  host->fn_WriteInputData(files.file("host_last.KDI"), nullptr);
  core.m_objDataSet->fn_WriteInputData(files.file("own_last.KDI"), nullptr);
  EXPECT_EQ(slurp(files.file("host_last.KDI")), hostAlone);
  EXPECT_EQ(slurp(files.file("own_last.KDI")), ownAlone);
}

}  // namespace two_data_sets_test
}  // namespace keld::browser
