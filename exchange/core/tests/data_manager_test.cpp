/*
 * Runs DataManager against a real EXCHANGE.DAT in a temporary folder made anew for each
 * ExchangeTable test. The tests write bytes, open a manager and compare the rows, the saved flag,
 * the boxes and the log with what the file should give. Edits go through the table's cells and out
 * again by fnSaveCurrencyTable, and the result is read back from disk. The last two tests need no
 * folder and call the factor and file functions directly.
 */
#include "exchange/core/data_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/core/exchange_error.h"
#include "exchange/core/exchange_file.h"
#include "platform/atomic_file.h"
#include "platform/testing/refused_files.h"

namespace keld::exchange {
namespace {

namespace fs = std::filesystem;

// The first sign of a pair is the decimal one: 1.5 reads "1,5" under kComma, and that same text is
// no number under kPeriod.
const platform::NumericSeparators kPeriod{".", ","};
const platform::NumericSeparators kComma{",", "."};

// A window that records the boxes and focus moves.
struct RecordingView : TableView {
  std::vector<std::string> messages;
  int gridFocus = 0, sourceFocus = 0;
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void focusGrid() override { ++gridFocus; }
  void focusSource() override { ++sourceFocus; }
};

class ExchangeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so it needs a buffer it may change, and
    // the pattern becomes the folder's path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "keld_exchange_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  // One test takes away the right to write in the folder. It is given back first, since the files
  // inside could not be removed without it.
  void TearDown() override {
    ::chmod(folder.c_str(), 0700);
    fs::remove_all(folder);
  }
  std::string file() const { return folder + "/EXCHANGE.DAT"; }
  // Binary, so that line ends and NUL bytes reach the disk unchanged. The unnamed stream closes at
  // the end of the statement, so the bytes are there before a manager opens the file.
  void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
  std::string read() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Managers opened in one test share saved and view: a second open() sets the flag back to 7 for
  // the first manager too, and boxes pile up until a test clears them.
  std::unique_ptr<DataManager> open(const platform::NumericSeparators& seps = kPeriod,
                                    DataManager::Writer writer = {}) {
    saved = 7;  // neither 0 nor 1: shows whether the load set it
    // The lambda holds its own copy of the separators, since the manager may call it after the
    // reference passed to open() has ended.
    return std::make_unique<DataManager>(
        folder, saved, &view, [seps] { return seps; }, std::move(writer));
  }
  // The table's rows 1 to count, one "country|currency|symbol|factor" each.
  static std::vector<std::string> rows(DataManager& m) {
    std::vector<std::string> out;
    // An int counter, as an int16_t one could never get past the highest count, 32767.
    for (int i = 1; i <= m.fnGetCurrencyCount(); ++i) {
      const CurrencyTable& t = m.table();
      out.push_back(t.cell(i, 1) + "|" + t.cell(i, 2) + "|" + t.cell(i, 3) + "|" + t.cell(i, 4));
    }
    return out;
  }

  std::string folder;
  int16_t saved = 1;
  RecordingView view;
};

using Rows = std::vector<std::string>;

// The NUL inside means the length has to come from sizeof, less 1 for the closing NUL; a plain
// conversion to std::string would stop after the A. B is no octal digit, so \0 stays a single
// byte.
const char kNulFile[] = "1\n\"Source\",\"\"\n\"A\0B\",\"a\",\"x\",1\n";
const char kDefaultFile[] = "1\r\n\"Source\",\"\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n";

// Each case is a whole file. A sound one sets the flag to 1 and shows no box; a damaged one leaves
// the flag at the 7 from open() and keeps the rows that could be read.
TEST_F(ExchangeTable, ReadsFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    Rows expected;
    std::string source;
    int16_t savedAfter;  // 7: left as it was
    // The damage the box and the log name (after the file's path); empty
    // for a sound file, which shows no box.
    std::string damage = {};
  };
  const std::string three =
      "3\r\n\"Source\",\"ECB 2026\"\r\n\"U.K.\",\"Pounds\",\"GBP\",1\r\n"
      "\"Bosnia, Herzegovina\",\"Marka\",\"BAM\",1.5\r\n\"Japan\",\"Yen\",\"JPY\",0.0061\r\n";
  // Several odd files count as sound. With a count of 2 and three rows, the third is left out. A
  // row with an empty country is skipped but still uses up one of the four announced. Among the
  // factors, 12abc gives 12, abc gives 0, and 1E99, too big for a single, leaves an empty cell. A
  // count that promises more rows than the file has is damage, and so is one beyond 32767, even
  // though its three rows are kept.
  const Case cases[] = {
      {"default file", kDefaultFile, {"U.K.|Pounds|GBP|1"}, "", 1},
      {"first line not a number",
       "x\r\n\"Source\",\"s\"\r\n",
       {},
       "",
       7,
       "its first line holds no currency count"},
      {"random bytes",
       std::string("\x9c\x01\xff\x00\x12,\"\n\x80", 9),
       {},
       "",
       7,
       "its first line holds no currency count"},
      {"empty file", "", {}, "", 7, "it is empty"},
      {"only blanks", " \r\n \r\n", {}, "", 7, "its first line holds no currency count"},
      {"count 0", "0\r\n\"Source\",\"s\"\r\n", {}, "s", 1},
      {"count 3, two rows",
       "3\r\n\"Source\",\"\"\r\n\"A\",\"a\",\"x\",1\r\n\"B\",\"b\",\"y\",2\r\n",
       {"A|a|x|1", "B|b|y|2"},
       "",
       7,
       "it ends after 2 of the 3 currencies it announces"},
      {"32767 announced, one present",
       "32767\r\n\"Source\",\"\"\r\n\"A\",\"a\",\"x\",1\r\n",
       {"A|a|x|1"},
       "",
       7,
       "it ends after 1 of the 32767 currencies it announces"},
      {"count 1, no source line",
       "1\r\n",
       {},
       "",
       7,
       "it ends after 0 of the 1 currency it announces"},
      {"count 2, three rows",
       "2\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"B\",\"b\",\"y\",2\n\"C\",\"c\",\"z\",3\n",
       {"A|a|x|1", "B|b|y|2"},
       "",
       1},
      {"count 40000, three rows",
       "40000\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"B\",\"b\",\"y\",2\n\"C\",\"c\",\"z\",3\n",
       {"A|a|x|1", "B|b|y|2", "C|c|z|3"},
       "",
       7,
       "its currency count is beyond 32767"},
      {"negative count",
       "-3\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n",
       {},
       "",
       7,
       "its currency count is negative"},
      {"empty country in row 2 of 4",
       "4\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"\",\"b\",\"y\",2\n\"C\",\"c\",\"z\",3\n\"D\","
       "\"d\",\"w\",4\n",
       {"A|a|x|1", "C|c|z|3", "D|d|w|4"},
       "",
       1},
      {"empty symbol", "1\n\"Source\",\"\"\n\"A\",\"a\",\"\",1\n", {"A|a||1"}, "", 1},
      {"CR LF, a comma in quotes",
       three,
       {"U.K.|Pounds|GBP|1", "Bosnia, Herzegovina|Marka|BAM|1.5", "Japan|Yen|JPY|0.0061"},
       "ECB 2026",
       1},
      {"UTF-8",
       "1\n\"Source\",\"\"\n\"C\xC3\xB4te d'Ivoire\",\"Franc\",\"XOF\",1\n",
       {"C\xC3\xB4te d'Ivoire|Franc|XOF|1"},
       "",
       1},
      {"Windows-1252",
       "1\n\"Source\",\"\x80\"\n\"C\xF4te d'Ivoire\",\"Franc\",\"XOF\",1\n",
       {"C\xC3\xB4te d'Ivoire|Franc|XOF|1"},
       "\xE2\x82\xAC",
       1},
      {"factors",
       "5\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1.5\n\"B\",\"b\",\"y\",12abc\n\"C\",\"c\",\"z\",abc\n"
       "\"D\",\"d\",\"w\",1E99\n\"E\",\"e\",\"v\",1.5E+20\n",
       {"A|a|x|1.5", "B|b|y|12", "C|c|z|0", "D|d|w|", "E|e|v|1.5E+20"},
       "",
       1},
      {"unquoted texts, blanks, junk after a quote",
       "1\n  \"Source\"  ,  src  \n  Peru , \"Sol\"xx , PEN,  2\n",
       {"Peru|Sol|PEN|2"},
       "src",
       1},
      {"unterminated quote",
       "2\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"B,\"b\",y,2\n",
       {"A|a|x|1"},
       "",
       7,
       "it ends after 1 of the 2 currencies it announces"},
      {"quote never closed",
       "2\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"B,b,y,2\n",
       {"A|a|x|1"},
       "",
       7,
       "the quoted text that starts in line 4 is not closed"},
      {"NUL bytes",
       std::string(kNulFile, sizeof kNulFile - 1),
       {std::string("A\0B|a|x|1", 9)},
       "",
       1},
  };
  for (const Case& c : cases) {
    write(c.bytes);
    view.messages.clear();
    ::testing::internal::CaptureStderr();
    // The capture ends before rows() asks for the table, so the log line has to come from the load
    // that opening the manager does.
    auto m = open();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rows(*m), c.expected) << c.what;
    // The grid has to be as long as the count. With no rows, max gives 1 and the subtraction
    // brings it to 0; with two rows it is 2 less 0.
    EXPECT_EQ(m->table().rowCount(), std::max<int>(1, m->fnGetCurrencyCount()) - (c.expected.empty() ? 1 : 0))
        << c.what << ": the grid holds the table's rows";
    EXPECT_EQ(m->table().source, c.source) << c.what;
    EXPECT_EQ(saved, c.savedAfter) << c.what;
    if (c.damage.empty()) {
      EXPECT_TRUE(view.messages.empty()) << c.what;
      EXPECT_EQ(log.find("damaged"), std::string::npos) << c.what << ": " << log;
      continue;
    }
    // One box, naming the file and the damage, and one log line.
    std::string sentence = c.damage;
    // The box starts the damage as a sentence, "It is empty", while the log keeps it in lower case
    // within brackets.
    sentence[0] = static_cast<char>(std::toupper(sentence[0]));
    EXPECT_EQ(view.messages,
              std::vector<std::string>{"The currency table file is damaged: " + file() + "\n" +
                                       sentence +
                                       ".\nThe table holds what came before the damage; "
                                       "a save replaces the file."})
        << c.what;
    // The log's count is of the rows kept, not those announced: "1 currency" for the file that
    // announces 32767, "0 currencies" for the empty one.
    const std::string count = std::to_string(c.expected.size());
    EXPECT_NE(log.find("NORVEXCHNG32: " + file() + " is damaged (" + c.damage +
                       "): the table holds the " + count +
                       (c.expected.size() == 1 ? " currency" : " currencies") +
                       " read before the damage\n"),
              std::string::npos)
        << c.what << ": " << log;
  }
}

TEST_F(ExchangeTable, OnlyAMissingFileGivesTheDefaultRowAndWithoutABox) {
  ::testing::internal::CaptureStderr();
  auto m = open();
  EXPECT_EQ(rows(*m), Rows{"U.K.|Pounds|GBP|1"});
  EXPECT_EQ(m->table().rowCount(), 1);
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Made only after the checks for an empty log and no boxes, because a folder in the file's place
  // brings both, as the next test shows.
  fs::create_directory(file());
  auto m2 = open();
  EXPECT_EQ(rows(*m2), Rows{}) << "a folder in its place is no missing file";
}

// A table file that is no bounded regular file is refused at once (a FIFO
// is not waited on, /dev/zero not read without end): the box and the log
// name the file and the reason, the table holds no currencies, and the file
// is left as it was.
TEST_F(ExchangeTable, AFileThatIsNoBoundedRegularFileIsRefusedWithItsReason) {
  const std::pair<platform::test::RefusedKind, const char*> reasons[] = {
      {platform::test::RefusedKind::Fifo, "is not a regular file (it is a FIFO)"},
      {platform::test::RefusedKind::LinkToZero, "is not a regular file (it is a device)"},
      {platform::test::RefusedKind::Folder, "is not a regular file (it is a folder)"},
      {platform::test::RefusedKind::Oversized, "is too large (over 16777216 bytes)"}};
  // Opening a FIFO to read waits for a writer, and /dev/zero never ends, so a reader that did not
  // refuse them would hang here instead of failing.
  platform::test::Watchdog watchdog;
  for (const auto& [kind, reason] : reasons) {
    SCOPED_TRACE(reason);
    // The limit is 16 * 1024 * 1024 = 16777216 bytes; the oversized file is a single byte longer,
    // so it checks the edge itself.
    ASSERT_TRUE(platform::test::makeRefusedFile(kind, file(), 16u * 1024u * 1024u));
    view.messages.clear();
    ::testing::internal::CaptureStderr();
    auto m = open();
    EXPECT_EQ(rows(*m), Rows{});
    EXPECT_EQ(saved, 7) << "left as it was";
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Compared whole, not searched: the refusal may write this one line and nothing else.
    EXPECT_EQ(log, "NORVEXCHNG32: " + file() + " " + reason + ": the table holds no currencies\n");
    EXPECT_EQ(view.messages, std::vector<std::string>{"The currency table file cannot be read:\n" +
                                                      file() + " " + reason +
                                                      ".\nThe table holds no currencies; a save "
                                                      "replaces the file."});
    struct stat st {};
    // lstat looks at the entry itself, so for the link it tells that the link is still there and
    // not what it points to.
    ASSERT_EQ(::lstat(file().c_str(), &st), 0);
    if (kind == platform::test::RefusedKind::Oversized) {
      EXPECT_EQ(st.st_size, 16 * 1024 * 1024 + 1);
    }
  }
}

// A cell holds its factor as text under the window's separators, and asking for the factor parses
// that text. The 1.5 in the file shows as "1,5" and comes back as 1.5f. A factor of abc is already
// turned into "0" by the load, so only a later edit can leave a cell that throws.
TEST_F(ExchangeTable, HeadingsAndMembers) {
  write("2\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1.5\n\"B\",\"b\",\"y\",abc\n");
  auto m = open(kComma);
  EXPECT_EQ(m->table().cell(1, 4), "1,5");
  EXPECT_FLOAT_EQ(m->fnGetCurrencyConversionFactor(1), 1.5f);
  EXPECT_EQ(m->table().cell(2, 4), "0") << "a file's factor with no number reads as 0";
  EXPECT_EQ(m->fnGetCurrencyConversionFactor(2), 0.0f);
  m->table().setCell(2, 4, "abc");
  EXPECT_THROW(m->fnGetCurrencyConversionFactor(2), ExchangeError) << "a cell edited to no number";
  // The heading row answers with its headings.
  EXPECT_EQ(m->fnGetCountryName(0), "Country");
  EXPECT_EQ(m->fnGetCurrencyName(0), "Currency");
  EXPECT_EQ(m->fnGetCurrencyAbbreviation(0), "");
  EXPECT_THROW(m->fnGetCurrencyConversionFactor(0), ExchangeError);
  // One beyond the count: the grid's row when there is one.
  m->fnSetCurrencyCount(1);
  // The count is 1 but the grid still has two rows. The country is bounded by the grid alone and
  // answers "B"; the other three are bounded by the count as well and give their error values.
  EXPECT_EQ(m->fnGetCurrencyConversionFactor(2), -1.0f);
  EXPECT_EQ(m->fnGetCountryName(2), "B");
  EXPECT_EQ(m->fnGetCurrencyName(2), "Error");
  EXPECT_EQ(m->fnGetCurrencyAbbreviation(2), "Error");
  // Outside the grid, whatever the count says.
  m->setCurrencyCount(32767);
  // With the count at 32767, rows 3 and 32767 lie within it but past the grid's two rows, so here
  // it is the grid's bound that has to hold.
  for (int16_t i : {int16_t(-1), int16_t(-32768), int16_t(3), int16_t(32767)}) {
    EXPECT_EQ(m->fnGetCurrencyConversionFactor(i), -1.0f) << i;
    EXPECT_EQ(m->fnGetCountryName(i), "") << i;
    EXPECT_EQ(m->fnGetCurrencyName(i), "Error") << i;
    EXPECT_EQ(m->fnGetCurrencyAbbreviation(i), "Error") << i;
  }
  EXPECT_EQ(m->table().rowCount(), 2) << "the grid did not grow";
  // The count setter takes only 1 or more.
  m->setCurrencyCount(2);
  // The result is 0 for a refused count and for an accepted one alike, so only reading the count
  // afterwards tells them apart.
  EXPECT_EQ(m->fnSetCurrencyCount(0), 0);
  EXPECT_EQ(m->fnSetCurrencyCount(-1), 0);
  EXPECT_EQ(m->fnGetCurrencyCount(), 2);
  // A count above the grid's two rows is accepted.
  EXPECT_EQ(m->fnSetCurrencyCount(5), 0);
  EXPECT_EQ(m->CurrencyCount(), 5);
}

TEST_F(ExchangeTable, SavesByteForByte) {
  auto m = open();
  ASSERT_EQ(m->fnSaveCurrencyTable(), 0);
  EXPECT_EQ(read(), kDefaultFile);
  EXPECT_EQ(saved, 1);

  write("1\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n");
  auto c = open(kComma);
  c->table().source = "ECB, 17 Dec";
  // This call takes the factor as a number and writes it into the cell under the comma, while
  // addCurrency takes it as typed text that must already use the comma.
  c->subSetCurrencyRow(1, "Bosnia, Herzegovina", "Marka", "BAM", 1.5f);
  ASSERT_TRUE(c->addCurrency("C\xC3\xB4te d'Ivoire", "Franc", "XOF", "0,0015"));
  ASSERT_TRUE(c->addCurrency("Japan", "Yen", "JPY", "1,5E+20"));
  EXPECT_EQ(c->table().cell(1, 4), "1,5");
  ASSERT_EQ(c->fnSaveCurrencyTable(), 0);
  // The file has a period whatever the window's decimal sign: the cell "1,5" is written as 1.5 and
  // the typed "0,0015" as 0.0015. The comma inside a text does no harm, as texts are quoted.
  EXPECT_EQ(read(),
            "3\r\n\"Source\",\"ECB, 17 Dec\"\r\n\"Bosnia, Herzegovina\",\"Marka\",\"BAM\",1.5\r\n"
            "\"C\xC3\xB4te d'Ivoire\",\"Franc\",\"XOF\",0.0015\r\n\"Japan\",\"Yen\",\"JPY\",1.5E+20\r\n");
  // Read back under the period, the factors are the same singles.
  auto back = open();
  EXPECT_EQ(rows(*back), (Rows{"Bosnia, Herzegovina|Marka|BAM|1.5", "C\xC3\xB4te d'Ivoire|Franc|XOF|0.0015",
                               "Japan|Yen|JPY|1.5E+20"}));
}

TEST_F(ExchangeTable, SaveRejectsRowsAndKeepsTheFile) {
  // text replaces the cell at row and column before the save, and edit replaces the source. A row
  // of 0 means that no cell is to blame, so the current cell is not checked.
  struct Case {
    const char* what;
    std::string file;
    int row, column;
    std::string text, edit;
    std::string message;
  };
  const std::string ok = "2\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n\"B\",\"b\",\"y\",2\n";
  // The first three cases need no edit, as the file itself loads into a table that cannot be
  // saved: no rows at all, an empty symbol, or a factor whose cell is empty because 1E99 does not
  // fit a single.
  const Case cases[] = {
      {"count 0", "0\n\"Source\",\"\"\n", 1, 1, "", "", "Error! Invalid Entry  in Country"},
      {"empty symbol", "1\n\"Source\",\"\"\n\"A\",\"a\",\"\",1\n", 1, 3, "", "", "Error! Invalid Entry  in Currency"},
      {"factor beyond a single", "1\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1E99\n", 1, 4, "", "",
       "Error! Invalid Entry in Currency Conversion Factor"},
      {"factor edited to text", ok, 2, 4, "1.2.3", "", "Error! Invalid Entry in Currency Conversion Factor"},
      {"quote", ok, 2, 2, "b\"c", "", "Error! A text cannot hold a double quote or a line break."},
      {"line break", ok, 2, 1, "B\nC", "", "Error! A text cannot hold a double quote or a line break."},
      {"source with a quote", ok, 0, 0, "", "say \"hi\"", "Error! A text cannot hold a double quote or a line break."},
  };
  for (const Case& c : cases) {
    write(c.file);
    view.messages.clear();
    auto m = open();
    if (c.row > 0 && !c.text.empty()) m->table().setCell(c.row, c.column, c.text);
    if (!c.edit.empty()) m->table().source = c.edit;
    // Starts the current cell at the top, so that finding it at row 2, column 4 afterwards shows
    // that the failed save moved it to the bad cell.
    m->table().setCurrent(1, 1);
    EXPECT_EQ(m->fnSaveCurrencyTable(), 1) << c.what;
    EXPECT_EQ(read(), c.file) << c.what;
    EXPECT_EQ(view.messages, std::vector<std::string>{c.message}) << c.what;
    if (c.row > 0) {
      EXPECT_EQ(m->table().currentRow(), c.row) << c.what;
      EXPECT_EQ(m->table().currentColumn(), c.column) << c.what;
    }
  }
}

TEST_F(ExchangeTable, FailedWriteShowsTheReason) {
  // A folder where the file should be: the rename over it fails, for any user.
  auto m = open();
  // The folder is made after the manager has loaded the default row, so it is the save that meets
  // it and not the load. The file put inside shows later that nothing was cleared away to make
  // room.
  fs::create_directory(file());
  std::ofstream(file() + "/keep") << "x";
  EXPECT_EQ(m->fnSaveCurrencyTable(), 1);
  // A failed save takes the flag from 7 to 0: the table counts as unsaved, and the server will ask
  // about it again.
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(view.messages.size(), 1u);
  // rfind with position 0 tests only the beginning; after the line break comes the system's
  // reason, whose wording may vary.
  EXPECT_EQ(view.messages[0].rfind("Error! The currency table could not be written: " + file() + "\n", 0), 0u)
      << view.messages[0];
  EXPECT_TRUE(fs::exists(file() + "/keep"));
}

TEST_F(ExchangeTable, FailedWriteKeepsTheOldFile) {
  write(kDefaultFile);
  auto m = open();
  m->table().setCell(1, 1, "Wales");
  ::chmod(folder.c_str(), 0500);
  // Root may write whatever the mode says, so the save would succeed and prove nothing.
  if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who writes anywhere";
  // The file itself may still be written; only the folder is closed. The save fails because it
  // needs a new entry in the folder, which is how the old bytes survive.
  EXPECT_EQ(m->fnSaveCurrencyTable(), 1);
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0].rfind("Error! The currency table could not be written: " + file() + "\n", 0), 0u)
      << view.messages[0];
  EXPECT_EQ(read(), kDefaultFile);
}

TEST_F(ExchangeTable, WriterStoppedBeforeTheRenameLeavesTheOldFile) {
  write(kDefaultFile);
  // A writer that gets as far as the temporary file and stops there.
  std::string temporary;
  auto m = open(kPeriod, [&](const std::string& path, std::string_view bytes) -> std::optional<std::string> {
    temporary = path + ".partial";
    std::ofstream(temporary, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // A string from the writer is the reason of a failure and makes the save answer 1. Half of the
    // bytes are in the other file by now, and the table file must not show any of them.
    return std::string("stopped");
  });
  m->table().setCell(1, 1, "Wales");
  EXPECT_EQ(m->fnSaveCurrencyTable(), 1);
  EXPECT_EQ(read(), kDefaultFile);
}

TEST_F(ExchangeTable, DeleteAndAdd) {
  write("1\n\"Source\",\"\"\n\"A\",\"a\",\"x\",2\n");
  auto m = open();
  m->table().setCurrent(1, 2);
  m->fnDeleteCurrentRow();  // the only row: the default row
  EXPECT_EQ(rows(*m), Rows{"U.K.|Pounds|GBP|1"});
  // The table is back at its default row and counts as saved; the add below is what brings the
  // flag to 0.
  EXPECT_EQ(saved, 1);

  ASSERT_TRUE(m->addCurrency("B", "b", "y", "3"));
  EXPECT_EQ(saved, 0);
  m->table().setCurrent(3, 1);  // the row after the last: nothing
  m->fnDeleteCurrentRow();
  EXPECT_EQ(m->fnGetCurrencyCount(), 2);
  m->table().setCurrent(1, 1);
  // B moves up from row 2 to row 1 and the grid shrinks with it.
  m->fnDeleteCurrentRow();
  EXPECT_EQ(rows(*m), Rows{"B|b|y|3"});
  EXPECT_EQ(m->table().rowCount(), 1);

  // A factor that does not parse makes the add return false before it changes the count.
  EXPECT_FALSE(m->addCurrency("C", "c", "z", "abc"));
  EXPECT_FALSE(m->addCurrency("C", "c", "z", "1,5")) << "not a number under the period";
  EXPECT_EQ(m->fnGetCurrencyCount(), 1);

  // The add grows the grid to a count raised past it.
  m->setCurrencyCount(5);
  // With the count at 5 the new row is 6, so the grid grows from one row to six. An empty country
  // and symbol pass here; an empty symbol is refused by the save.
  ASSERT_TRUE(m->addCurrency("", "f", "", "6"));
  EXPECT_EQ(m->table().rowCount(), 6);
  EXPECT_EQ(m->table().cell(6, 2), "f");

  // The next row would be 32768, beyond an int16_t. The add throws and the count stays, however
  // few rows the grid has.
  m->setCurrencyCount(32767);
  try {
    m->addCurrency("X", "x", "x", "1");
    ADD_FAILURE() << "no overflow";
  } catch (const ExchangeError& e) {
    EXPECT_EQ(e.code(), ExchangeErrc::Overflow);
    EXPECT_STREQ(e.what(), "Overflow");
  }
  EXPECT_EQ(m->fnGetCurrencyCount(), 32767);
}

TEST_F(ExchangeTable, UnloadedTableIsReadAgainOnNextUse) {
  write(kDefaultFile);
  auto m = open();
  m->table().setCell(1, 1, "edited");
  // The unload drops the edited cell without saving it, and the next question about a row loads
  // the file again, so the old name returns.
  m->unload();
  EXPECT_FALSE(m->loaded());
  EXPECT_EQ(m->fnGetCountryName(1), "U.K.");
  EXPECT_TRUE(m->loaded());
}

// parseFactor wants the whole text to be a number, apart from blanks around it, and takes no
// grouping sign: "1,234.5" fails under the period. leadingFactor takes the number a text starts
// with, always with a period.
TEST(ExchangeFactors, FormatAndParse) {
  EXPECT_EQ(formatFactor(1.5f, ","), "1,5");
  EXPECT_EQ(formatFactor(1.0f, "."), "1");
  EXPECT_EQ(formatFactor(1.5e20f, "."), "1.5E+20");
  EXPECT_EQ(parseFactor(" 1234,5 ", kComma), 1234.5f);
  EXPECT_EQ(parseFactor("-2,5E-3", kComma), -2.5e-3f);
  for (const char* bad : {"", "abc", "12abc", "1E", "1E99", "1,5", "1,234.5", "."}) {
    EXPECT_FALSE(parseFactor(bad, kPeriod)) << bad;
  }
  EXPECT_EQ(leadingFactor("12abc"), 12.0f);
  // An exponent without digits is left off, so 2 remains.
  EXPECT_EQ(leadingFactor("2E"), 2.0f);
  EXPECT_EQ(leadingFactor("-.5x"), -0.5f);
  // No number at the start gives 0, not a missing value.
  EXPECT_EQ(leadingFactor("E5"), 0.0f);
  EXPECT_EQ(leadingFactor(""), 0.0f);
  // Beyond the largest single, about 3.4E38, there is no value at all, which is different from 0.
  EXPECT_FALSE(leadingFactor("3.5E39"));
}

TEST(ExchangeFile, BigInputs) {
  // A 1 MB line, 40 000 rows and a 10 MB file read without harm.
  const std::string longLine = "1\n\"Source\",\"" + std::string(1 << 20, 'a') + "\"\n\"A\",\"a\",\"x\",1\n";
  EXPECT_EQ(parseCurrencyFile(longLine).entries.size(), 1u);
  std::string many = "40000\n\"Source\",\"\"\n";
  for (int i = 0; i < 40000; ++i) many += "\"A\",\"a\",\"x\",1\n";
  const CurrencyFile f = parseCurrencyFile(many);
  // Reading stops at the highest int16_t, 32767; the other 7233 rows only set extraRows.
  EXPECT_EQ(f.entries.size(), 32767u);
  EXPECT_TRUE(f.extraRows);
  // Ten megabytes of z follow the one announced row. They are no valid row, yet they count as
  // something extra.
  std::string big = "1\n\"Source\",\"\"\n\"A\",\"a\",\"x\",1\n" + std::string(10 << 20, 'z');
  EXPECT_TRUE(parseCurrencyFile(big).extraRows);
}

}  // namespace
}  // namespace keld::exchange
