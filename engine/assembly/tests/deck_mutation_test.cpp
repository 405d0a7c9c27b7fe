// Variants of every example deck and of the test decks run through the whole
// engine as the command-line host runs it: the server's guarded engine call,
// with the floating-point traps on (invalid operation, division by zero,
// overflow), file-open mode 3 and output level 2. A variant is a case of a
// deck with one line removed, or with one numeric field blank, 0, -1, 1E30,
// 1E-30 or a word. Every variant must end with the engine returning (-1 or 0), status
// KD7 and then KD9 with the text that fits the result, no engine file left
// open, and, when its input phase is fatal, a numbered message in the
// errors-and-warnings file that says why; when its initial calculations are
// fatal, such a message or the monitor line of the step that this build does
// not contain, at which the calculation stops. A trapped fault, an exception or a
// sanitizer report fails the variant; the failure names the deck, the case,
// the line, the mutation and the fault. With KELD_MUTATION_DECKS set to a
// folder, the deck of each failing variant is written there, to be run again
// with keldrun.
//
// Each case of a deck is mutated and run on its own (its START to its EXEC
// line, then FINISH), so a deck of several cases does not read its other
// cases again for every variant of one; each case is a test of its own, and
// the variants run in one process, every run from the engine's start values.
// The calculation phases run as this build has them: the whole initial
// calculations (geometry, fouling, representative tube groups, headers and
// pass connections, heat-load set-up), then the main calculations up to the
// first step not in this build (the marching schemes); as the later steps
// land, the variants go through them too. A deck's U file (its name with the
// last letter U) is written beside every variant.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define KELD_DEATH_CALLBACK 1
#endif

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/server/engine.h"
#include "engine/server/engine_call.h"
#include "engine/thermal/calc_seams.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace deck_mutation_test {

namespace fs = std::filesystem;
using platform::HResult;
using server::CallEnd;
using server::CallOutcome;

// The file-open mode of a run from a deck file, as the server's RunCase
// passes it, and the output level the command-line host runs with by default.
constexpr int kFileMode = 3;
constexpr int kOutputLevel = 2;

// Engine units that a run opens (deck, printed outputs, interface files,
// property-package errors, errors and warnings, connection data).
constexpr int kEngineUnits[] = {12, 14, 15, 16, 17, 18, 19, 23, 61, 70};

// Variants whose fault lies in code that this test's owners do not mend
// here: each is skipped, not run, with the reason beside it. Lift an entry
// once its fault is mended. Keep this the only place that skips a variant.
struct KnownFailure {
  const char* deck;      // as the variant names it
  int line;              // line number in the deck file
  const char* mutation;  // as the variant names it
  const char* why;
};
const std::vector<KnownFailure> kKnownFailures = {};

// ---------------------------------------------------------------------------
// Decks and their variants.

// A deck of the test's table, by its path below the source tree.
struct DeckFile {
  std::string name;  // below the source tree, for the messages
  std::string path;
};

std::vector<DeckFile> decksToMutate() {
  std::vector<DeckFile> decks;
  const fs::path source(KELD_SOURCE_DIR);
  // Every deck of examples/, so a new example case joins by itself.
  std::vector<fs::path> examples;
  for (const fs::directory_entry& e : fs::directory_iterator(source / "examples"))
    if (e.is_regular_file() && e.path().extension() == ".KDI") examples.push_back(e.path());
  std::sort(examples.begin(), examples.end());
  for (const fs::path& p : examples)
    decks.push_back({fs::relative(p, source).string(), p.string()});
  // Test decks: the glycol cooler of the example in the design option (its
  // own checks, defaults and limits), the example case of the transfer tests
  // (lengths in millimetres, no property lines), and the reference case of
  // the input transfer (internal units, every block, two performance curves,
  // an X-side databank request), and the bundle described pass by pass with
  // U-bends read from its U file (the pass map lines and the connection
  // list of the initial calculations). The free-format and the indented forms of
  // the example case are left out: past the reader they are the fixed form
  // again, so their variants would repeat its runs.
  for (const char* name :
       {"engine/assembly/tests/decks/design_glycol.KDI", "engine/input/tests/data/aircooler_si.KDI",
        "engine/input/tests/data/reference.KDI", "engine/assembly/tests/decks/inical_ubends.KDI"})
    decks.push_back({name, (source / name).string()});
  return decks;
}

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The first word of a line and whether the line is of that control kind.
bool isControl(const std::string& line, std::string_view word) {
  const std::size_t at = line.find_first_not_of(' ');
  return at != std::string::npos && upper(line.substr(at, word.size())) == word;
}

// One case of a deck: its lines from its START line to its EXEC line (or to
// the line before the next START or FINISH), numbered as in the file.
struct DeckCase {
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;
  bool fixedFormat = true;
};

// The format word of a START line (its third word): fixed when it begins "FI".
bool fixedFormatOf(const std::string& start) {
  std::istringstream words(start);
  std::string word;
  for (int k = 0; k < 3 && (words >> word); ++k) {
  }
  return upper(word).rfind("FI", 0) == 0;
}

std::vector<DeckCase> casesOf(const std::vector<std::string>& lines) {
  std::vector<DeckCase> cases;
  DeckCase* open = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (isControl(line, "START")) {
      cases.emplace_back();
      open = &cases.back();
      open->fixedFormat = fixedFormatOf(line);
    } else if (isControl(line, "FINISH")) {
      open = nullptr;
    }
    if (open == nullptr) continue;
    open->lines.push_back(line);
    open->lineNumbers.push_back(static_cast<int>(i + 1));
    if (isControl(line, "EXEC")) open = nullptr;
  }
  return cases;
}

// One case of one deck: the unit that a test case mutates, so that the
// cases of a deck run side by side.
struct MutationTarget {
  DeckFile deck;
  int caseNumber = 0;  // 1 = the deck's first case
};

void PrintTo(const MutationTarget& t, std::ostream* os) {
  *os << t.deck.name << " case " << t.caseNumber;
}

std::vector<MutationTarget> mutationTargets() {
  std::vector<MutationTarget> targets;
  for (const DeckFile& deck : decksToMutate()) {
    const std::size_t cases = casesOf(readLines(deck.path)).size();
    for (std::size_t k = 1; k <= std::max<std::size_t>(cases, 1); ++k)
      targets.push_back({deck, static_cast<int>(k)});
  }
  return targets;
}

// A line the reader takes as data or control: neither blank nor a comment.
bool isDataLine(const std::string& line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at != std::string::npos && line[at] != '*';
}

// A number as the deck writes one: sign, digits with at most one point, and
// an optional exponent.
bool isNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t first = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
      ++i;
    if (i == first) return false;
  }
  return i == t.size();
}

// A field of a record line: where its text lies in the line.
struct Field {
  std::size_t start;
  std::size_t width;
  std::string text;
};

// The record number columns of a line, after an indentation of one blank:
// three digits.
bool isRecordLine(const std::string& line, std::size_t indent) {
  if (line.size() < indent + 3) return false;
  for (std::size_t k = indent; k < indent + 3; ++k)
    if (!std::isdigit(static_cast<unsigned char>(line[k]))) return false;
  return true;
}

// The numeric fields of a record line. Fixed format: six fields of ten
// columns from column 5 (6 when indented), cut at column 64. Free format: the
// words from that column on.
std::vector<Field> numericFields(const std::string& line, bool fixedFormat) {
  std::vector<Field> fields;
  const std::size_t indent = !line.empty() && line[0] == ' ' ? 1 : 0;
  if (!isRecordLine(line, indent)) return fields;
  const std::size_t first = indent + 4;
  constexpr std::size_t kReadWidth = 64;
  if (fixedFormat) {
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t start = first + 10 * k;
      if (start >= std::min(line.size(), kReadWidth)) break;
      const std::size_t width = std::min<std::size_t>(10, kReadWidth - start);
      const std::string slot = line.substr(start, width);
      const std::string text(trimBoth(slot));
      if (isNumber(text)) fields.push_back({start, width, text});
    }
    return fields;
  }
  std::size_t at = first;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(" ,", at);
    if (begin == std::string::npos) break;
    std::size_t end = line.find_first_of(" ,", begin);
    if (end == std::string::npos) end = line.size();
    const std::string text = line.substr(begin, end - begin);
    if (isNumber(text)) fields.push_back({begin, end - begin, text});
    at = end;
  }
  return fields;
}

// The values a numeric field takes in turn; a blank field of a free-format
// line is written as "*", which the reader takes as not given.
struct Mutation {
  const char* name;
  const char* text;
};
constexpr Mutation kMutations[] = {
    {"blank", ""},
    {"0", "0"},
    {"-1", "-1"},
    {"1E30", "1E30"},
    // A value just above zero: a humidity of 1E-30 once made the dew point
    // run away; a word where a number belongs reads as not given, with a warning.
    {"1E-30", "1E-30"},
    {"word", "XYZ"},
};

std::string withField(const std::string& line, const Field& f, const Mutation& m,
                      bool fixedFormat) {
  std::string out = line;
  if (fixedFormat) {
    std::string text(m.text);
    text.insert(0, f.width > text.size() ? f.width - text.size() : 0, ' ');
    if (out.size() < f.start + f.width) out.resize(f.start + f.width, ' ');
    out.replace(f.start, f.width, text);
    return out;
  }
  out.replace(f.start, f.width, *m.text == '\0' ? "*" : m.text);
  return out;
}

// One variant: the deck it comes from, what was changed, and its lines.
struct Variant {
  int line = 0;          // line number of the changed line in the deck file
  std::string text;      // that line as the deck has it
  std::string mutation;  // "line removed" or "field 3 (30.) -> 1E30"
  std::string tag;       // the same for a file name: "removed", "field3_1E30"
  std::vector<std::string> deck;
};

// Every variant of the case, and first the case as it stands.
std::vector<Variant> variantsOf(const DeckCase& c) {
  std::vector<Variant> variants;
  const auto deckWith = [&c](std::size_t changed, const std::optional<std::string>& line) {
    std::vector<std::string> deck;
    deck.reserve(c.lines.size() + 1);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (i != changed) {
        deck.push_back(c.lines[i]);
      } else if (line) {
        deck.push_back(*line);
      }
    }
    deck.push_back("FINISH");
    return deck;
  };
  variants.push_back({c.lineNumbers.front(), c.lines.front(), "the case as it stands", "as_given",
                      deckWith(c.lines.size(), std::nullopt)});
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const std::string& line = c.lines[i];
    if (!isDataLine(line)) continue;
    variants.push_back(
        {c.lineNumbers[i], line, "line removed", "removed", deckWith(i, std::nullopt)});
    const std::vector<Field> fields = numericFields(line, c.fixedFormat);
    for (std::size_t k = 0; k < fields.size(); ++k) {
      for (const Mutation& m : kMutations) {
        if (isNumber(m.text) &&
            std::strtod(fields[k].text.c_str(), nullptr) == std::strtod(m.text, nullptr))
          continue;  // the field holds that value already
        variants.push_back(
            {c.lineNumbers[i], line,
             "field " + std::to_string(k + 1) + " (" + fields[k].text + ") -> " + m.name,
             "field" + std::to_string(k + 1) + "_" + m.name,
             deckWith(i, withField(line, fields[k], m, c.fixedFormat))});
      }
    }
  }
  return variants;
}

const KnownFailure* knownFailure(const std::string& deck, const Variant& v) {
  for (const KnownFailure& k : kKnownFailures)
    if (deck == k.deck && v.line == k.line && v.mutation == k.mutation) return &k;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Running a deck.

// The variant being run, for a sanitizer report that ends the process.
std::string gCurrentVariant;

#if defined(KELD_DEATH_CALLBACK)
void sayWhichVariant() {
  std::fprintf(stderr, "\n*** the sanitizer report above came from the deck variant: %s\n",
               gCurrentVariant.c_str());
}
#endif

// What one run left.
struct RunRecord {
  CallOutcome outcome;
  std::vector<std::string> statuses;  // "KD1 -- processing user input data"
  std::vector<std::string> printed;   // the monitor's print lines
  std::vector<std::string> errors;    // the errors-and-warnings file
  std::vector<int> openUnits;         // engine units open after the run
};

struct EngineCall {
  const std::string* deck;
  const std::string* folder;
};

// The engine entry with the arguments the server's RunCase gives it: the
// output level, run-control flag 0, the deck, the module folder, the work
// folder twice, no databank files, file-open mode 3.
int callEngine(void* context) {
  const auto* c = static_cast<const EngineCall*>(context);
  RunControl rc;
  int outputA = 0;
  int outputB = 0;
  return ENGRUN(kOutputLevel, rc, *c->deck, *c->folder, *c->folder, *c->folder, "", "", "",
                kFileMode, outputA, outputB);
}

// The folder of the runs: on a memory file system when the machine has one,
// since every run creates, writes and removes a dozen files; else in the
// temporary folder. Removed with its files at the end.
class RunFolder {
 public:
  RunFolder() {
    std::error_code ec;
    const fs::path memory("/dev/shm");
    const fs::path base = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                              ? memory
                              : fs::temp_directory_path();
    std::string pattern = (base / "keld-mutation-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class DeckRunner {
 public:
  DeckRunner()
      : deck_(folder_.file("VARIANT.KDI")), errors_(folder_.file("VARIANT.KDE")),
        work_(folder_.path()) {
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [this](std::string_view code, std::string_view text) {
      record_.statuses.push_back(std::string(code) + " " + std::string(trimRight(text)));
    };
    s.MonitorPrintLine = [this](std::string_view t) { record_.printed.emplace_back(trimRight(t)); };
    s.MonitorRunLine = [](std::string_view) {};
  }

  // Runs the deck in a fresh engine state, as a new process would. The
  // files of the previous run stay: the engine empties a file with its
  // first write. Only the errors-and-warnings file, which the checks read,
  // is removed first, so that a run that writes none is not judged by the
  // previous one's.
  // A file of the run beside the deck, named as the engine names it: the
  // deck's name with its last letter replaced.
  void writeBeside(char letter, const std::vector<std::string>& lines) {
    std::string name = deck_;
    name.back() = letter;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
      out << line << "\n";
  }

  RunRecord run(const std::vector<std::string>& lines) {
    {
      std::ofstream out(deck_, std::ios::binary | std::ios::trunc);
      for (const std::string& line : lines)
        out << line << "\n";
    }
    ::unlink(errors_.c_str());
    record_ = RunRecord{};
    resetCommons();
    EngineCall call{&deck_, &work_};
    record_.outcome = server::callEngineGuarded(kFileMode, &callEngine, &call);
    for (const int unit : kEngineUnits)
      if (platform::isOpen(unit)) record_.openUnits.push_back(unit);
    platform::closeAllUnits();
    platform::takeIoFailure();
    record_.errors = readLines(errors_);
    return std::move(record_);
  }

 private:
  RunFolder folder_;
  const std::string deck_;
  const std::string errors_;
  const std::string work_;
  RunRecord record_;
};

bool startsWith(const std::string& s, std::string_view start) { return s.rfind(start, 0) == 0; }

// What is wrong with the run, or "" when it ended as every run must.
std::string faultOf(const RunRecord& r) {
  switch (r.outcome.end) {
  case CallEnd::FloatingPointFault: return "trapped fault: " + r.outcome.what;
  case CallEnd::Exception: return "exception: " + r.outcome.what;
  case CallEnd::Returned: break;
  }
  const int result = r.outcome.result;
  if (result != -1 && result != 0) return "the engine returned " + std::to_string(result);
  if (r.statuses.empty() || !startsWith(r.statuses.back(), "KD9 ")) return "no KD9 at the end";
  const std::string& last = r.statuses.back();
  const bool fatalText = last == "KD9 -- KELD completed with a fatal error";
  if (fatalText != (result == 0)) return "the result " + std::to_string(result) + " with " + last;
  if (std::none_of(r.statuses.begin(), r.statuses.end(),
                   [](const std::string& s) { return startsWith(s, "KD7 "); }))
    return "no KD7";
  if (!r.openUnits.empty()) return "engine unit " + std::to_string(r.openUnits.front()) + " open";
  const bool inputFatal =
      std::find(r.statuses.begin(), r.statuses.end(),
                "KD1 -- fatal error detected in input data") != r.statuses.end();
  const auto saysWhy = [](const std::string& l) {
    return startsWith(l, " ** FATAL ERROR") || startsWith(l, " *** ERROR P");
  };
  if (inputFatal && std::none_of(r.errors.begin(), r.errors.end(), saysWhy))
    return "a fatal input phase without a fatal message";
  const bool initialFatal =
      std::find(r.statuses.begin(), r.statuses.end(),
                "KD2 -- fatal error detected in calclations") != r.statuses.end();
  const auto notBuilt = [](const std::string& l) {
    return l.find(" is not available in this build") != std::string::npos;
  };
  if (initialFatal && std::none_of(r.errors.begin(), r.errors.end(), saysWhy) &&
      std::none_of(r.printed.begin(), r.printed.end(), notBuilt))
    return "fatal initial calculations without a fatal message or a step not in this build";
  return "";
}

std::string lastLines(const std::vector<std::string>& lines, std::size_t n) {
  std::string s;
  for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
    s += "\n      " + lines[i];
  return s;
}

void resetEngine() {
  resetCommons();
  resetSeams();
  resetCalcSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  platform::closeAllUnits();
  platform::takeIoFailure();
}

// Where the decks of failing variants are written when the variable is set,
// to be run again by hand: DECK_case1_line68_field2_0.KDI.
void keepFailingDeck(const DeckFile& deck, int caseNumber, const Variant& v) {
  const char* folder = std::getenv("KELD_MUTATION_DECKS");
  if (folder == nullptr || *folder == '\0') return;
  const std::string file = fs::path(deck.name).stem().string() + "_case" +
                           std::to_string(caseNumber) + "_line" + std::to_string(v.line) + "_" +
                           v.tag + ".KDI";
  std::ofstream out(fs::path(folder) / file);
  for (const std::string& line : v.deck)
    out << line << "\n";
}

// The share of the variants this process runs: KELD_MUTATION_SHARD "i/n"
// runs one variant of every n in a row, so that CTest can run the shares side
// by side; unset (or malformed), every variant. The variants of a line come
// in a fixed cycle of mutations, and some mutations make far longer runs
// than others: the variant a share takes moves on by one from each n in a
// row to the next, so that every share gets a like mix of the mutations.
struct Share {
  int index = 0;
  int count = 1;
  bool holds(int variant) const { return (variant + variant / count) % count == index; }
};
Share mutationShare() {
  Share s;
  const char* text = std::getenv("KELD_MUTATION_SHARD");
  int i = 0;
  int n = 0;
  if (text != nullptr && std::sscanf(text, "%d/%d", &i, &n) == 2 && n >= 1 && i >= 0 && i < n) {
    s.index = i;
    s.count = n;
  }
  return s;
}

class DeckMutation : public ::testing::TestWithParam<MutationTarget> {
 protected:
  void SetUp() override {
    resetEngine();
    installEngineRoutines();
  }
  void TearDown() override { resetEngine(); }
};

TEST_P(DeckMutation, EveryVariantEndsWithItsMessagesAndKD9) {
  const DeckFile& deck = GetParam().deck;
  const int caseNumber = GetParam().caseNumber;
  const std::vector<DeckCase> cases = casesOf(readLines(deck.path));
  ASSERT_GE(cases.size(), static_cast<std::size_t>(caseNumber)) << deck.name << " has no case";
#if defined(KELD_DEATH_CALLBACK)
  __sanitizer_set_death_callback(&sayWhichVariant);
#endif
  DeckRunner runner;
  std::string ubends = deck.path;
  ubends.back() = 'U';
  if (fs::exists(ubends)) runner.writeBeside('U', readLines(ubends));
  std::vector<std::string> failures;
  int run = 0;
  int skipped = 0;
  const auto started = std::chrono::steady_clock::now();
  const Share share = mutationShare();
  int index = -1;
  for (const Variant& v : variantsOf(cases[static_cast<std::size_t>(caseNumber - 1)])) {
    if (!share.holds(++index)) continue;
    const std::string name = deck.name + " case " + std::to_string(caseNumber) + ", line " +
                             std::to_string(v.line) + " \"" + v.text + "\": " + v.mutation;
    if (knownFailure(deck.name, v) != nullptr) {
      ++skipped;
      continue;
    }
    gCurrentVariant = name;
    const RunRecord r = runner.run(v.deck);
    ++run;
    const std::string fault = faultOf(r);
    if (fault.empty()) continue;
    failures.push_back(name + "\n    " + fault + "\n    last status and monitor lines:" +
                       lastLines(r.statuses, 3) + lastLines(r.printed, 3));
    keepFailingDeck(deck, caseNumber, v);
  }
#if defined(KELD_DEATH_CALLBACK)
  __sanitizer_set_death_callback(nullptr);
#endif
  gCurrentVariant.clear();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s case %d: %d variants run in %.2f s, %d known failures skipped\n",
              deck.name.c_str(), caseNumber, run, seconds, skipped);
  std::string report;
  for (const std::string& f : failures)
    report += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << run
                                << " variants failed:" << report;
}

// ---------------------------------------------------------------------------
// A deck with one item only, through the server's run method as the
// command-line host calls it.

// A run monitor that keeps the status codes with their texts and the print
// lines.
class RecordingMonitor final : public platform::Object, public server::INORVMonitor {
 public:
  explicit RecordingMonitor(std::vector<std::string>* calls) : calls_(calls) {}
  HResult WinMon(const std::string& code, const std::string& text) override {
    return note(code + " " + text);
  }
  HResult WinRun(const std::string& text) override { return note(text); }
  HResult WinPrint(const std::string& text) override { return note(text); }
  HResult WinMsg(std::int32_t, const std::string& text) override { return note(text); }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<server::INORVMonitor>(this, iid);
  }

 private:
  HResult note(std::string text) {
    calls_->push_back(std::move(text));
    return platform::S_OK;
  }
  std::vector<std::string>* calls_;
};

class ServerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    resetEngine();
    installEngineRoutines();
    ASSERT_EQ(platform::makeObject<server::Engine>(nullptr, nullptr, server::IEngineRun::kIid,
                                                   engine_.out()),
              platform::S_OK);
    monitor_ = platform::makeRef<RecordingMonitor, platform::Unknown>(&calls_);
  }
  void TearDown() override { resetEngine(); }

  RunFolder folder_;
  platform::Ref<server::IEngineRun> engine_;
  std::vector<std::string> calls_;
  platform::Ref<platform::Unknown> monitor_;
};

// The headings of the numbered messages in the errors-and-warnings file:
// "F503" for a fatal error, "W564" for a warning, in the order printed.
std::vector<std::string> messageHeadings(const std::vector<std::string>& lines) {
  std::vector<std::string> headings;
  for (const std::string& l : lines) {
    int n = 0;
    if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1)
      headings.push_back("F" + std::to_string(n));
    if (std::sscanf(l.c_str(), " ** WARNING %d OCCURRED", &n) == 1)
      headings.push_back("W" + std::to_string(n));
  }
  return headings;
}

// A deck of a START line, the options key line, EXEC and FINISH: every
// check that finds a missing item reports it and the checks go on (the air
// inlet state is not derived from the missing temperature), the case stops
// after its input phase, and the run closes down as after any fatal input
// error: KD7, KD9 with the fatal text, the completion flag 0 (exit code 1 of
// the command-line host), and the errors-and-warnings file ends with the
// counted warnings of the input phase.
TEST_F(ServerRun, AFourLineDeckEndsWithItsFatalMessagesAndKD9) {
  const std::string deck = folder_.file("FOUR.KDI");
  std::ofstream(deck) << "START KELD6 FIX B SIMU\n001 OPTS S\nEXEC\nFINISH\n";
  std::int16_t completed = -1;
  ASSERT_EQ(engine_->RunCase(2, deck, "", "", "", folder_.path(), nullptr, monitor_.get(), nullptr,
                             &completed),
            platform::S_OK)
      << "no trapped fault, no exception";
  EXPECT_EQ(completed, 0);
  const auto seen = [&](const std::string& call) {
    return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
  };
  EXPECT_TRUE(seen("KD1 -- fatal error detected in input data"));
  EXPECT_TRUE(seen("KD7 -- closing KELD files"));
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.back(), "KD9 -- KELD completed with a fatal error");
  for (const std::string& call : calls_)
    EXPECT_EQ(call.rfind("KD2", 0), std::string::npos) << "no calculation: " << call;

  // Passes 505, tubes 506, the tubeside inlet and outlet temperatures 545
  // and 546, the air flow 524 and the air inlet temperature 547, as the
  // checks reach them; then the counted warnings: nozzles sized by the
  // calculation (564, 565) and the tubeside pressure drop taken as a tenth of
  // the default inlet pressure (597).
  const std::vector<std::string> errors = readLines(folder_.file("FOUR.KDE"));
  EXPECT_EQ(messageHeadings(errors),
            (std::vector<std::string>{"F503", "F504", "F505", "F506", "F545", "F546", "F524",
                                      "F547", "W564", "W565", "W597"}));
  const std::vector<std::string> printed = readLines(folder_.file("FOUR.KDL"));
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(printed.back().find("PROGRAM CLOSED DOWN FOLLOWING A FATAL ERROR"), std::string::npos);
}

// Decks of geometry that the calculation cannot take, run as the mutation
// variants are (the server's guarded call, the traps on): each ends its case
// with its numbered message, never a fault. The first case of the example
// deck, or of the bundle described pass by pass with U-bends (whose U file,
// read after the representative tube groups, is the case's own or the one
// given).
TEST(BadGeometry, EndsTheCaseWithItsNumberedMessage) {
  resetEngine();
  installEngineRoutines();
  struct Case {
    std::vector<std::pair<std::string, std::string>> lines;  // start of a line, its new text
    std::vector<std::string> ubendFile;
    int message;
    const char* why;
    const char* deck = "examples/aircooler.KDI";
  };
  const char* const ubendDeck = "engine/assembly/tests/decks/inical_ubends.KDI";
  const std::string longChain = [] {
    std::string chain;
    for (int k = 1; k <= 25; ++k)
      chain += std::to_string(k) + "-";
    return chain;
  }();
  const std::vector<Case> cases = {
      {{{"105", "105          4         4         2         *         *         1"},
        {"106", "106          1         1"},
        {"109", "109          4     5944.     6096.      63.5       30."}},
       {},
       3079,
       "one tube per row"},
      {{{"109", "109         92     5944.     6096.        0.       30."}},
       {},
       501,
       "a zero transverse pitch is refused by the range check of the input"},
      {{},
       std::vector<std::string>(kTubeGroupsMax / 25 + 1, longChain),
       3071,
       "a U-bend file of more numbers than the list holds",
       ubendDeck},
      {{}, {"1-13", "2-14"}, 3038, "U-bend chains that leave tubes unconnected", ubendDeck},
      {{{"108", "108        206         1       407         2         0         0"}},
       {},
       3005,
       "a last tube position beyond the row",
       ubendDeck},
      {{{"108", "108        206         1       406         3         0         0"}},
       {},
       3006,
       "a pass number beyond the passes",
       ubendDeck},
      {{{"603A", "603A        31      0.95        22      1.05        23       1.0"}},
       {},
       3011,
       "an inlet distribution element beyond the grid along the bundle"},
      {{{"603A", "603A        21      0.95        22      1.05        24       1.0"}},
       {},
       3012,
       "an inlet distribution element beyond the grid across the bundle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DeckCase first = casesOf(readLines(std::string(KELD_SOURCE_DIR) + "/" + c.deck)).front();
    DeckRunner runner;
    std::vector<std::string> deck;
    for (std::string line : first.lines) {
      for (const auto& [start, text] : c.lines)
        if (line.rfind(start, 0) == 0) line = text;
      deck.push_back(line);
    }
    deck.push_back("FINISH");
    std::string ownUbends = std::string(KELD_SOURCE_DIR) + "/" + c.deck;
    ownUbends.back() = 'U';
    if (!c.ubendFile.empty())
      runner.writeBeside('U', c.ubendFile);
    else if (fs::exists(ownUbends))
      runner.writeBeside('U', readLines(ownUbends));
    const RunRecord r = runner.run(deck);
    EXPECT_EQ(faultOf(r), "");
    EXPECT_EQ(r.outcome.result, 0) << "a fatal case";
    const std::string heading = " ** FATAL ERROR" + std::string(c.message < 1000 ? "  " : " ") +
                                std::to_string(c.message) + " **";
    EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), heading), r.errors.end()) << heading;
    resetCalcSeams();
  }
  resetEngine();
}

// Numbers too small for a normal single in fields of several records of the
// example's first case, run as the mutation variants are: each reads as 0
// with warning 18 where the deck reader stores the line's values (the
// property package reads its stream lines but 302 by its own number rule,
// to which such a number is no number), and no run meets a fault. A
// subnormal once stopped the run in its input phase with a floating-point
// fault.
TEST(TinyNumbers, ReadAsZeroWithTheirWarningAndNoFault) {
  resetEngine();
  installEngineRoutines();
  struct Row {
    const char* start;  // the first line of the case that begins so
    int field;          // 1-6
    bool warned;
    const char* why;
  };
  const Row rows[] = {
      {"109", 6, true, "an item the line leaves blank (109.6)"},
      {"109", 4, true, "the transverse pitch"},
      {"202", 2, true, "the tube-side mass flow"},
      {"204", 3, true, "the tube-side inlet pressure"},
      {"161", 5, true, "a plenum item"},
      {"240", 2, true, "the tube-side fouling resistance"},
      {"253", 6, true, "the X-side fouling resistance"},
      {"302", 3, true, "a property line the deck reader reads"},
      {"303", 1, false, "a property line the package reads"},
      {"603", 2, true, "an air-inlet distribution factor"},
  };
  const char* const values[] = {"1E-45", "1E-40", "-1E-40", "1.17E-38", "1E-310"};
  const DeckCase first =
      casesOf(readLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI")).front();
  DeckRunner runner;
  for (const Row& row : rows) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(row.why) + ": " + row.start + "." + std::to_string(row.field) +
                   " = " + value);
      std::vector<std::string> deck = first.lines;
      const auto line = std::find_if(deck.begin(), deck.end(), [&](const std::string& l) {
        return l.rfind(row.start, 0) == 0;
      });
      ASSERT_NE(line, deck.end());
      const Field field{static_cast<std::size_t>(4 + 10 * (row.field - 1)), 10, ""};
      *line = withField(*line, field, Mutation{"tiny", value}, true);
      deck.push_back("FINISH");
      const RunRecord r = runner.run(deck);
      EXPECT_EQ(faultOf(r), "");
      const std::vector<std::string> headings = messageHeadings(r.errors);
      EXPECT_EQ(std::count(headings.begin(), headings.end(), "W18"), row.warned ? 1 : 0)
          << lastLines(r.errors, 12);
      resetCalcSeams();
    }
  }
  resetEngine();
}

std::string testName(const ::testing::TestParamInfo<MutationTarget>& info) {
  std::string name = info.param.deck.name + "_case" + std::to_string(info.param.caseNumber);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Decks, DeckMutation, ::testing::ValuesIn(mutationTargets()), testName);

}  // namespace deck_mutation_test
}  // namespace keld::engine
