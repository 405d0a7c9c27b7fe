// The simulator link's preferences: their grid, and their stored form on a
// compound file through the storage wrapper.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/import/simvo_preferences.h"
#include "app/import/tests/simvo_fakes.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::psf {
namespace simvo_preferences_test {

// The preferences' grid: 21 columns, as the dialog's.
struct Grid : simvo_fakes::MemoryGrid {
  // WriteWorksheet is expected to cut these 21 columns down to 3: one leading column and one for
  // each of the two sides.
  Grid() { cols = 21; }
};

// Uses a folder of its own, so the files cannot meet the link tests' files of the same kind of
// name.
std::string caseFile(const std::string& name) {
  const std::string dir = std::string(KELD_TEST_OUTPUT_DIR) + "/simvo";
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

// The wrapper over a new compound file, or over one opened again.
platform::Ref<platform::Unknown> storageOf(const std::string& path, bool create) {
  platform::Ref<platform::Storage> root;
  // With the create flag an existing file is replaced, so a rerun does not find old streams.
  // Without it the contents are kept, which reading back depends on.
  const auto hr = create ? platform::createCompoundFile(
                               path, platform::kStgmReadWrite | platform::kStgmCreate, root)
                         : platform::openCompoundFile(path, platform::kStgmReadWrite, root);
  EXPECT_TRUE(platform::succeeded(hr)) << path;
  return makeStorageWrapper(root);
}

// Writes values straight into the preferences stream of a new file.
platform::Ref<platform::Unknown> storedValues(const std::string& name,
                                              const std::vector<platform::Variant>& values) {
  const std::string path = caseFile(name);
  {
    // The inner block releases the stream and the storage before the file is opened again below.
    // Load then reads what reached the file, not objects still open.
    auto storage = storageOf(path, true);
    platform::Ref<platform::Dispatch> d = storage.query<platform::Dispatch>();
    std::vector<platform::Variant> args{platform::Variant(kSimvoInfoStream),
                                        platform::Variant(std::int32_t{17})};
    platform::Variant stream;
    // The wrapper is called by member id, as a late bound client would: 4 on the storage returns
    // the stream object, and 7 on the stream writes one value.
    EXPECT_TRUE(platform::succeeded(d->invoke(4, platform::InvokeKind::Method, args, &stream)));
    auto s = stream.objectValue().query<platform::Dispatch>();
    for (platform::Variant v : values) {
      std::vector<platform::Variant> one{v};
      EXPECT_TRUE(platform::succeeded(s->invoke(7, platform::InvokeKind::Method, one, nullptr)));
    }
  }
  return storageOf(path, false);
}

TEST(SimvoPreferences, ANewObjectWritesTheGrid) {
  // The separator is a global of the program. The comma shows that fractions are written with it,
  // "0,9"; the last line sets the point again for the tests that follow.
  gsDecimalSep = ",";
  SIVXPREF p;
  Grid g;
  p.WriteWorksheet(g);
  // Both sides start with the same defaults: 12 points, flash type "PH" and the fractions 1, 0.9
  // and 0.6.
  for (int col : {2, 3}) {
    EXPECT_EQ(g.at(col, 3), "12");
    EXPECT_EQ(g.at(col, 4), "PH");
    EXPECT_EQ(g.at(col, 5), "1");
    EXPECT_EQ(g.at(col, 6), "0,9");
    EXPECT_EQ(g.at(col, 7), "0,6");
  }
  EXPECT_EQ(g.cols, 3);
  gsDecimalSep = ".";
}

TEST(SimvoPreferences, ReadingTheGrid) {
  gsDecimalSep = ".";
  SIVXPREF p;
  Grid g;
  p.WriteWorksheet(g);
  // The flash type is read without regard to case; "tp" is stored as 1.
  g.cells[{2, 4}] = "tp";
  // A cell of blanks counts as empty and clears the fraction; it is not refused as a bad number.
  g.cells[{3, 7}] = "   ";
  p.ReadWorksheet(g);
  EXPECT_EQ(p.sidePreferences[0].flashType, 1);
  EXPECT_FALSE(p.sidePreferences[1].PressureFraction3.has_value());
  EXPECT_TRUE(p.isDirty);

  // 1 to 1.000001 is no change; 1.0001 is.
  SIVXPREF q;
  Grid h;
  q.WriteWorksheet(h);
  h.cells[{2, 5}] = "1.000001";
  q.ReadWorksheet(h);
  EXPECT_FALSE(q.isDirty);
  h.cells[{2, 5}] = "1.0001";
  q.ReadWorksheet(h);
  EXPECT_TRUE(q.isDirty);

  // A fraction not above 0 is refused with its message; what was read
  // before stays.
  for (const std::string bad : {"0", "-0.5"}) {
    SIVXPREF r;
    Grid k;
    r.WriteWorksheet(k);
    // Row 3 is read before the fractions in rows 5 to 7, so the 20 is already stored when row 6 is
    // refused. Nothing is rolled back.
    k.cells[{2, 3}] = "20";
    k.cells[{2, 6}] = bad;
    try {
      r.ReadWorksheet(k);
      // Without this line the test would pass if no exception came, since the text is only checked
      // in the handler.
      ADD_FAILURE() << bad << " taken";
    } catch (const SimvoPreferenceError& e) {
      EXPECT_STREQ(e.what(), "Pressure Fraction 2 must be greater than 0");
    }
    EXPECT_EQ(r.sidePreferences[0].NumberOfPoints, 20);
  }
  // Points that are no number.
  SIVXPREF t;
  Grid m;
  t.WriteWorksheet(m);
  m.cells[{2, 3}] = "many";
  EXPECT_THROW(t.ReadWorksheet(m), SimvoPreferenceError);
  // One stream column: the second entry goes back to its defaults.
  SIVXPREF u;
  // Set to 30 so that a reset can be told from an entry that was left alone: the second entry must
  // still exist and hold 12.
  u.sidePreferences[1].NumberOfPoints = 30;
  Grid n;
  u.WriteWorksheet(n);
  n.cols = 2;
  u.ReadWorksheet(n);
  EXPECT_EQ(u.sidePreferences[1].NumberOfPoints, 12);
}

TEST(SimvoPreferences, SavedAndLoadedAgain) {
  const std::string path = caseFile("case.svc");
  SIVXPREF p;
  // The values differ from the defaults, such as 0.6 against 0.45 and 20 points against 12, so a
  // Load that only set defaults would be noticed.
  p.InitialEfficiency = 0.6;
  // An absent fraction must come back absent, not as its default 0.9.
  p.sidePreferences[0].PressureFraction2.reset();
  p.sidePreferences[1].PressureFraction3 = 0.25;
  p.sidePreferences[1].flashType = 1;
  p.sidePreferences[1].NumberOfPoints = 20;
  p.isDirty = true;
  {
    auto storage = storageOf(path, true);
    ASSERT_TRUE(p.Save(storage.get()));
    EXPECT_FALSE(p.isDirty);
    // Saved twice: the stream is written anew.
    ASSERT_TRUE(p.Save(storage.get()));
  }
  SIVXPREF q;
  // Marked dirty beforehand so that the check below shows Load clearing the mark.
  q.isDirty = true;
  auto storage = storageOf(path, false);
  ASSERT_TRUE(q.Load(storage.get()));
  EXPECT_FALSE(q.isDirty);
  EXPECT_DOUBLE_EQ(q.InitialEfficiency, 0.6);
  ASSERT_EQ(q.sidePreferences.size(), 2u);
  EXPECT_FALSE(q.sidePreferences[0].PressureFraction2.has_value());
  EXPECT_DOUBLE_EQ(*q.sidePreferences[0].PressureFraction3, 0.6);
  EXPECT_DOUBLE_EQ(*q.sidePreferences[1].PressureFraction3, 0.25);
  EXPECT_EQ(q.sidePreferences[1].flashType, 1);
  EXPECT_EQ(q.sidePreferences[1].NumberOfPoints, 20);
}

TEST(SimvoPreferences, StoredFormsThatAreRefused) {
  using platform::Variant;
  // Both values are away from their defaults, so the tests can tell an untouched object, 0.7 and
  // 5, from a reset one, 0.45 and 12.
  auto changed = [] {
    SIVXPREF p;
    p.InitialEfficiency = 0.7;
    p.sidePreferences[0].NumberOfPoints = 5;
    p.isDirty = true;
    return p;
  };
  // Another version: false, nothing changed.
  SIVXPREF p = changed();
  // The temporary reference keeps the storage alive until Load returns.
  EXPECT_FALSE(p.Load(storedValues("v2.svc", {Variant(std::int32_t{2})}).get()));
  EXPECT_DOUBLE_EQ(p.InitialEfficiency, 0.7);
  EXPECT_TRUE(p.isDirty);
  // Three entries, 10^9 entries, a truncated stream, a missing stream, an
  // unknown type code: the defaults, false.
  const std::vector<std::pair<std::string, std::vector<Variant>>> defaults = {
      {"three.svc", {Variant(std::int32_t{1}), Variant(0.5), Variant(std::int32_t{3})}},
      {"billion.svc", {Variant(std::int32_t{1}), Variant(0.5), Variant(std::int32_t{1000000000})}},
      {"short.svc", {Variant(std::int32_t{1}), Variant(0.5)}},
      {"missing.svc", {}},
  };
  for (const auto& [name, values] : defaults) {
    SIVXPREF q = changed();
    platform::Ref<platform::Unknown> storage;
    // No values stands for no stream at all: the file is created but nothing is opened in it.
    if (values.empty())
      storage = storageOf(caseFile(name), true);
    else
      storage = storedValues(name, values);
    EXPECT_FALSE(q.Load(storage.get())) << name;
    // Three of the files hold a readable 0.5. The result is still 0.45, so values read before the
    // failure are discarded.
    EXPECT_DOUBLE_EQ(q.InitialEfficiency, 0.45) << name;
    EXPECT_EQ(q.sidePreferences[0].NumberOfPoints, 12) << name;
    EXPECT_FALSE(q.isDirty) << name;
  }
  // An entry of version 2: that entry's defaults, false.
  SIVXPREF r = changed();
  // The stored order is version, efficiency and count, then for each entry its version, three
  // fractions, one more number and the points. The first entry is complete with 7 points; the
  // second stops at its version 2.
  r.sidePreferences[1].NumberOfPoints = 9;
  EXPECT_FALSE(r.Load(storedValues("entry2.svc", {Variant(std::int32_t{1}), Variant(0.5),
                                                  Variant(std::int32_t{2}), Variant(std::int32_t{1}),
                                                  Variant(1.0), Variant(), Variant(0.3),
                                                  Variant(std::int32_t{1}), Variant(std::int32_t{7}),
                                                  Variant(std::int32_t{2})})
                          .get()));
  // Load answers false but keeps the good first entry. Only the second goes back from 9 to 12.
  EXPECT_EQ(r.sidePreferences[0].NumberOfPoints, 7);
  EXPECT_EQ(r.sidePreferences[1].NumberOfPoints, 12);
  // The wrapper refuses a value of another type.
  const std::string path = caseFile("types.svc");
  auto storage = storageOf(path, true);
  auto d = storage.query<platform::Dispatch>();
  std::vector<Variant> args{Variant(kSimvoInfoStream), Variant(std::int32_t{17})};
  Variant stream;
  ASSERT_TRUE(platform::succeeded(d->invoke(4, platform::InvokeKind::Method, args, &stream)));
  // A boolean is not among the types the stream can store, so the write is refused with an error
  // code.
  std::vector<Variant> one{Variant(true)};
  EXPECT_EQ(stream.objectValue().query<platform::Dispatch>()->invoke(
                7, platform::InvokeKind::Method, one, nullptr),
            platform::DISP_E_TYPEMISMATCH);
}

TEST(SimvoPreferences, UnknownTypeCodes) {
  // The version as an I4 (code 3), then a value of code 99.
  const std::string path = caseFile("codes.svc");
  {
    platform::Ref<platform::Storage> root;
    ASSERT_TRUE(platform::succeeded(platform::createCompoundFile(
        path, platform::kStgmReadWrite | platform::kStgmCreate, root)));
    platform::Ref<platform::Stream> stream;
    ASSERT_TRUE(platform::succeeded(
        root->createStream(kSimvoInfoStream, platform::kStgmReadWrite, stream)));
    // The length is given because the bytes contain zeros; without it the string would end at the
    // first one.
    const std::string bytes("\x03\x00\x01\x00\x00\x00\x63\x00\x01\x02", 10);
    ASSERT_TRUE(platform::succeeded(platform::writeStreamContents(*stream, bytes)));
    ASSERT_TRUE(platform::succeeded(stream->commit()));
  }
  SIVXPREF p;
  p.InitialEfficiency = 0.8;
  EXPECT_FALSE(p.Load(storageOf(path, false).get()));
  EXPECT_DOUBLE_EQ(p.InitialEfficiency, 0.45);
}

TEST(SimvoPreferences, AFileThatIsNoCompoundFile) {
  const std::string path = caseFile("text.svc");
  std::ofstream(path, std::ios::binary) << "not a compound file";
  platform::Ref<platform::Storage> root;
  // The open fails, so root never receives a storage. Load over a wrapper of it must end like a
  // missing stream: false, with the defaults set.
  EXPECT_TRUE(platform::failed(platform::openCompoundFile(path, platform::kStgmRead, root)));
  SIVXPREF p;
  p.InitialEfficiency = 0.8;
  EXPECT_FALSE(p.Load(makeStorageWrapper(root).get()));
  EXPECT_DOUBLE_EQ(p.InitialEfficiency, 0.45);
}

}  // namespace simvo_preferences_test
}  // namespace keld::app::psf
