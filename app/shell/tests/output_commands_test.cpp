// The decisions of the Run and Output commands, the browser's address list,
// the full-results report and the file search.
#include "app/shell/output_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/results/fullresults/full_results.h"
#include "app/shell/file_search.h"
#include "app/shell/shell_state.h"
#include "app/util/tests/app_test_support.h"
#include "platform/atomic_file.h"

namespace keld::app {
namespace output_commands_test {

namespace fs = std::filesystem;
using testing::TestFolder;

// Creates the parent folders first, because an output stream does not make them and would fail
// without a word. An existing file is replaced.
void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Entries 0 to 2 map to modes 1 to 3. An index outside them gives 0, which is none of the three
// modes.
TEST(RunCommands, EntriesGiveTheirRunModes) {
  EXPECT_EQ(runModeOfEntry(0), 1);
  EXPECT_EQ(runModeOfEntry(1), 2);
  EXPECT_EQ(runModeOfEntry(2), 3);
  EXPECT_EQ(runModeOfEntry(3), 0);
  EXPECT_EQ(runModeOfEntry(-1), 0);
}

TEST(OutputMenu, StreamEntriesFollowTheResultsFlags) {
  struct Case {
    bool read, prop, sthx;
    std::int16_t frac;
    bool p, t, c;
  };
  // Without results read, nothing is offered whatever the other flags say, as the first row shows.
  // The compositions need a positive count: 1 offers them, 0 and -1 do not.
  const Case cases[] = {
      {false, true, true, 3, false, false, false}, {true, false, false, 0, false, false, false},
      {true, true, false, 0, true, false, false},  {true, false, true, 0, false, true, false},
      {true, true, true, 1, true, true, true},     {true, true, true, -1, true, true, false},
  };
  for (const Case& c : cases) {
    const StreamOutputs s = streamOutputs(c.read, c.prop, c.sthx, c.frac);
    EXPECT_EQ(s.properties, c.p);
    EXPECT_EQ(s.heatRelease, c.t);
    EXPECT_EQ(s.compositions, c.c);
  }
}

TEST(OutputMenu, TextEntriesFollowTheCaseFolder) {
  resetShellState();
  // The prefix has to be set before the extensions, which are built from it: "KD" leads to .KDV,
  // .KDL and the others written below.
  gsProgPrefix = "KD";
  sb_SetFileExtensions();
  TestFolder folder;
  const std::string stem = folder.file("case");
  writeFile(stem + ".KDV", "brief");
  writeFile(stem + ".KDL", "listing");
  writeFile(stem + ".KDT", "");  // empty
  writeFile(stem + ".KDE", "errors");
  fs::create_directories(stem + ".KDP");  // a folder is no output
  const std::vector<TextOutput> outputs = textOutputs();
  ASSERT_EQ(outputs.size(), 5u);
  // The order is checked along with the flags, since each row is compared with the output at the
  // same index. The empty file and the folder account for the two entries that are off.
  const std::pair<const char*, bool> expected[] = {
      {"op_Brief", true}, {"op_lp", true}, {"op_tt", false}, {"op_pp", false}, {"op_errors", true}};
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(outputs[i].item);
    EXPECT_STREQ(outputs[i].item, expected[i].first);
    EXPECT_EQ(textOutputEnabled(stem, "", outputs[i].extension), expected[i].second);
    // The case being run, and no case at all, offer none.
    EXPECT_FALSE(textOutputEnabled(stem, stem, outputs[i].extension));
    EXPECT_FALSE(textOutputEnabled("", "", outputs[i].extension));
  }
  EXPECT_EQ(outputs[0].viewerKind, 5);
  EXPECT_EQ(outputs[1].viewerKind, 0);
  EXPECT_EQ(outputs[2].viewerKind, 1);
  EXPECT_EQ(outputs[3].viewerKind, 2);
  // There is no fixture here to put back the prefix and extensions, which are globals.
  resetShellState();
}

TEST(OutputMenu, UntitledCases) {
  // Only the file name decides, in any letter case; the folder and the extension are the same in
  // all three.
  EXPECT_TRUE(isUntitledCase("/work/Untitled.KDI"));
  EXPECT_TRUE(isUntitledCase("/work/UNTITLED.KDI"));
  EXPECT_FALSE(isUntitledCase("/work/case.KDI"));
}

TEST(AddressList, ANavigatedAddressMovesToTheTop) {
  std::vector<std::string> list;
  addressListAfterNavigate(list, "A");
  addressListAfterNavigate(list, "B");
  // The list is B, A at this point. Going to A again moves it to the front instead of adding a
  // second A.
  addressListAfterNavigate(list, "A");
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
  addressListAfterNavigate(list, "C");
  EXPECT_EQ(list, (std::vector<std::string>{"C", "A", "B"}));
}

// Lines of the HTML between the pre tags, in order, with the page breaks.
std::vector<std::string> preLines(const std::string& html, int& blocks) {
  std::vector<std::string> lines;
  blocks = 0;
  std::size_t at = 0;
  // The listing's own angle brackets are escaped in the HTML, so this marker can only come from
  // the report's page layout.
  while ((at = html.find("<hr>\n<pre>", at)) != std::string::npos) {
    ++blocks;
    // The marker is 10 characters long: 4 for the rule, 1 for the newline and 5 for the pre tag.
    at += 10;
    const std::size_t end = html.find("</pre>", at);
    std::string block = html.substr(at, end - at);
    std::size_t start = 0;
    while (start < block.size()) {
      const std::size_t nl = block.find('\n', start);
      lines.push_back(block.substr(start, nl - start));
      start = nl + 1;
    }
    at = end;
  }
  return lines;
}

TEST(FullResults, EachPageIsAPreBlockWithEveryLineInOrder) {
  const std::string listing =
      "1 PAGE ONE\r\n  line <a> & \"b\"\r\n0\r\n1 PAGE TWO\r\n \xe9t\xe9\x01\r\n11 PAGE THREE";
  int blocks = 0;
  const std::vector<std::string> lines = preLines(fullResultsHtml(listing, "case.html"), blocks);
  // A line that starts with "1" opens a page and keeps that character, so "11 PAGE THREE" is a
  // page too, while the "0" line stays inside page one. The byte e9 comes out as its two UTF-8
  // bytes, the control byte 01 as the replacement character, and the last line counts although it
  // has no line end.
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 PAGE ONE", "  line &lt;a&gt; &amp; &quot;b&quot;",
                                             "0", "1 PAGE TWO", " \xc3\xa9t\xc3\xa9\xef\xbf\xbd",
                                             "11 PAGE THREE"}));
  // Lines before the first page break are a block of their own.
  EXPECT_EQ(preLines(fullResultsHtml(" head\r\n1 page\r\n", "t"), blocks).size(), 2u);
  EXPECT_EQ(blocks, 2);
  // An empty listing gives no block at all, not one empty block.
  EXPECT_EQ(preLines(fullResultsHtml("", "t"), blocks).size(), 0u);
  EXPECT_EQ(blocks, 0);
}

TEST(FullResults, WrittenInTheWorkFolderOrNotAtAll) {
  TestFolder cases, work;
  // The blank and the "#" in the folder name must be taken as plain characters of the path.
  const std::string listing = cases.file("a b#c/case.KDL");
  writeFile(listing, "1 PAGE\r\n line\r\n");
  std::string error;
  const auto path = writeFullResults(listing, work.path(), error);
  ASSERT_TRUE(path) << error;
  // The report takes the listing's stem but goes to the work folder, not beside the listing.
  EXPECT_EQ(*path, work.file("case.html"));
  EXPECT_NE(platform::readWholeFile(*path, 1 << 30).value_or("").find("<pre>1 PAGE\n line\n</pre>"),
            std::string::npos);
  // A missing listing, a folder, no name, and an unwritable place fail with a reason.
  for (const std::string& bad : {cases.file("none.KDL"), cases.path(), std::string()}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(writeFullResults(bad, work.path(), error));
    EXPECT_FALSE(error.empty());
  }
  // A plain file stands where the work folder should be, so nothing can be created under it,
  // whatever rights the test runs with.
  writeFile(work.file("blocked"), "a file");
  EXPECT_FALSE(writeFullResults(listing, work.file("blocked"), error));
  EXPECT_FALSE(error.empty());
}

TEST(FullResults, ALargeListingOfEveryByte) {
  // The line runs through the byte values in turn, with "x" in place of the newline, which would
  // split it. It starts with a NUL and not with "1", so it opens no page.
  std::string line(100000, ' ');
  for (std::size_t i = 0; i < line.size(); ++i)
    line[i] = static_cast<char>(i % 256 == '\n' ? 'x' : i % 256);
  std::string listing;
  while (listing.size() < 20u << 20) listing += line + "\r\n";
  const std::string html = fullResultsHtml(listing, "big");
  int blocks = 0;
  const std::vector<std::string> lines = preLines(html, blocks);
  // Each line takes 100002 bytes with its line end, so passing 20 MiB (20971520 bytes) needs 210
  // of them.
  EXPECT_EQ(lines.size(), listing.size() / (line.size() + 2));
  EXPECT_EQ(html.find('\x01'), std::string::npos);
}

TEST(FileSearch, FindsCaseFilesInAnyLetterCaseAndStopsAtTheLimits) {
  TestFolder tree;
  writeFile(tree.file("a.kdi"), "");
  writeFile(tree.file("sub/B.KDI"), "");
  writeFile(tree.file("sub/c.KDL"), "");
  writeFile(tree.file("sub/deeper/d.Kdi"), "");
  FileSearchResult r = findCaseFiles(tree.path());
  EXPECT_EQ(r.files, (std::vector<std::string>{tree.file("a.kdi"), tree.file("sub/B.KDI"),
                                               tree.file("sub/deeper/d.Kdi")}));
  EXPECT_FALSE(r.limitReached);
  // The second argument limits the depth and the third the number of files. Here the third match
  // is cut off, which sets the flag.
  r = findCaseFiles(tree.path(), 20, 2);
  EXPECT_EQ(r.files.size(), 2u);
  EXPECT_TRUE(r.limitReached);
  // With a depth of 1 the search still reaches sub but not sub/deeper, so d.Kdi is left out, and
  // that too is reported as a limit.
  r = findCaseFiles(tree.path(), 1, 100);
  EXPECT_EQ(r.files.size(), 2u);
  EXPECT_TRUE(r.limitReached);
  EXPECT_TRUE(findCaseFiles(tree.file("missing")).folderMissing);
  // A link back up the tree is not followed.
  fs::create_directory_symlink(tree.path(), tree.file("sub/loop"));
  // The count is still the three files found before the link was made; following it would list
  // them again under sub/loop.
  EXPECT_EQ(findCaseFiles(tree.path()).files.size(), 3u);
}

}  // namespace output_commands_test
}  // namespace keld::app
