// keldrun runs a deck through the server KELD1310: its output must be the
// engine entry's own, line for line, and it finds (or registers) the server.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/engine_version.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/tests/test_folder.h"

namespace keld {
namespace {

namespace fs = std::filesystem;
using platform::test::TestFolder;
using platform::test::WindowsFolder;

const std::string kKeldrun = KELD_KELDRUN;
const std::string kKeldreg = KELD_KELDREG;
const std::string kServer = fs::canonical(KELD_SERVER_LIBRARY).string();
const std::string kFaultingServer = fs::canonical(KELD_FAULTING_SERVER).string();
const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> out;
  std::string err;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The monitor lines without the progress lines of long main iterations,
// which come by the clock, not by the case.
std::vector<std::string> withoutProgress(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& l) { return l.rfind(" Main iteration ", 0) == 0; });
  return lines;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program with the arguments (in the folder `cwd` when given);
// stdout by lines, stderr whole.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& errFile, const std::string& cwd = "") {
  // Bounded: a program that waits (on a FIFO, say) fails the test instead of hanging it.
  std::string command = cwd.empty() ? "" : "cd '" + cwd + "' && ";
  command += "timeout 60 '" + program + "'";
  for (const std::string& a : args)
    command += " '" + a + "'";
  command += " 2>'" + errFile + "'";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string text;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
    text.append(buf, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = linesOf(text);
  run.err = slurp(errFile);
  return run;
}

std::string linesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines)
    text += l + "\n";
  return text;
}

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// The monitor lines of the engine entry called directly, with the engine's
// routines installed as the server installs them.
std::vector<std::string> directRun(const std::string& deck, const std::string& workFolder) {
  using namespace engine;
  resetCommons();
  resetSeams();
  installEngineRoutines();
  std::vector<std::string> lines;
  EngineSeams& seams = engineSeams();
  seams.MonitorPrintLine = [&](std::string_view text) { lines.emplace_back(trimRight(text)); };
  seams.MonitorRunLine = [&](std::string_view text) { lines.emplace_back(trimRight(text)); };
  seams.MonitorStatus = [&](std::string_view code, std::string_view text) {
    lines.push_back(std::string(code) + " " + std::string(trimRight(text)));
  };
  RunControl rc;
  int a = 0;
  int b = 0;
  ENGRUN(2, rc, deck, fs::path(kServer).parent_path().string(), workFolder, workFolder, "", "", "",
         3, a, b);
  resetSeams();
  platform::closeAllUnits();
  platform::takeIoFailure();
  return lines;
}

TEST(Keldrun, PrintsTheEngineEntrysOwnLinesThroughTheServer) {
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
  TestFolder direct;
  TestFolder served;
  fs::copy_file(kExample, direct.file("aircooler.KDI"));
  fs::copy_file(kExample, served.file("aircooler.KDI"));

  const std::vector<std::string> expected = directRun(direct.file("aircooler.KDI"), direct.path());
  ASSERT_FALSE(expected.empty());
  const ProgramRun run =
      runProgram(kKeldrun, {served.file("aircooler.KDI")}, served.file("stderr"));
  EXPECT_EQ(withoutProgress(run.out), withoutProgress(expected));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0) << "the example's cases rate and complete";
  EXPECT_EQ(run.out.back(), "KD9 -- KELD successfully completed");
  // The version of the run line is the one keldrun --version names.
  EXPECT_EQ(run.out.front(), "  Running KELD version " + engine::versionText());

  fs::remove(served.file("stderr"));
  EXPECT_EQ(filesIn(served.path()), filesIn(direct.path()))
      << "the same engine files beside the deck";

  // The interface file beside the deck: a complete set of sections for every
  // case through the output phase, and a short set for a case that failed.
  std::vector<std::string> kdf = linesOf(slurp(served.file("aircooler.KDF")));
  for (std::string& l : kdf)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  auto count = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(text, 0) == 0; });
  };
  const auto outputs = count(run.out, "KD5 -- processing output");
  const auto failed = run.exitCode == 1 ? 1 : 0;
  EXPECT_EQ(count(kdf, " %%END OUTPUT"), outputs);
  EXPECT_EQ(count(kdf, " %%CONTROL"), outputs + failed);
  ASSERT_FALSE(kdf.empty());
  if (failed == 1) {
    EXPECT_EQ(kdf.back(), " %%END DIAGNOSTICS");
  }
}

// A regular file of a kernel folder in which no file can be made, not even by
// the superuser ("" when there is none), with that folder.
struct KernelFile {
  std::string folder;
  std::string name;
};
KernelFile kernelFile() {
  const std::string folder = "/sys/kernel";
  if (platform::fileMakingError(folder) == 0) return {};
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::ifstream readable(e.path());
    if (e.is_regular_file(ec) && readable) return {folder, e.path().filename().string()};
  }
  return {};
}

// Each call of keldrun and its exit code: the options, their values given
// after them or joined by '=', the end of the options, a run that ends with a
// fatal error, and the faults of the environment. In the arguments, the
// folder and the current folder, {work} is the case's own folder, and
// {kernel} (folder) and {file} (a file in it) a kernel folder in which no
// file can be made.
struct Call {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string out;  // a regular expression the whole standard output must match
  std::string err;  // the same for standard error
  std::string cwd = "";
  std::vector<std::string> made = {};     // files of {work} the call makes
  std::vector<std::string> notMade = {};  // files of {work} it must not make
};

TEST(Keldrun, EachCallEndsWithItsExitCode) {
  const std::string version = engine::versionText();
  const std::string usage = "usage: keldrun \\[options\\] \\[--\\] DECK\n[^]*";
  const std::string again = "\nTry 'keldrun --help'.\n";
  const std::string ran = "[^]*KD9 -- KELD successfully completed\n";
  const std::string failed = "[^]*KD9 -- KELD completed with a fatal error\n";
  // The message that names the line and item, as the engine wrote it,
  // in place of the summary 501 that only refers to the outputs.
  const std::string fatal501 =
      "keldrun: \\*\\*  ERROR  501 IN LINE  109 ITEM 1 : NUMBER OF TUBES +\\*\\*\n"
      "keldrun: \\*\\* INPUT VALUE \\(      -92\\.00\\) IS BELOW THE PERMITTED RANGE +\\*\\*\n"
      "keldrun: every message of the run is in ";
  const std::string twoRefused =
      "keldrun: \\*\\*  ERROR  501 IN LINE  109 ITEM 1 : NUMBER OF TUBES +\\*\\*\n"
      "keldrun: \\*\\* INPUT VALUE \\(      -92\\.00\\) IS BELOW THE PERMITTED RANGE +\\*\\*\n"
      "keldrun: and 1 more input value refused as above\n"
      "keldrun: every message of the run is in ";
  const std::string kernelFolder = "keldrun: no file can be made in the deck's folder ";
  const std::string denied = ": [^\n]+; the run writes its files there\n";
  const KernelFile kernel = kernelFile();
  const std::vector<Call> calls = {
      {"help", {"--help"}, 0, usage, ""},
      {"short help", {"-h", "case.KDI"}, 0, usage, ""},
      {"help with a value", {"--help=all"}, 2, "", "keldrun: option --help takes no value" + again},
      {"version", {"--version"}, 0, "keldrun \\(KELD\\) " + version + "\n", ""},
      {"version with a value", {"--version=2"}, 2, "",
       "keldrun: option --version takes no value" + again},
      {"no deck", {}, 2, "", "keldrun: no deck given" + again},
      {"two decks", {"{work}/case.KDI", "{work}/case.KDI"}, 2, "",
       "keldrun: only one deck can be run at a time" + again},
      {"unknown option", {"--fast", "{work}/case.KDI"}, 2, "",
       "keldrun: unknown option --fast" + again},
      {"a deck named like an option", {"-x.KDI"}, 2, "", "keldrun: unknown option -x.KDI" + again,
       "{work}"},
      {"a deck named like an option after --", {"--", "-x.KDI"}, 0, ran, "", "{work}",
       {"-x.KDE", "-x.KDL"}},
      {"an option after -- is a deck", {"--", "--help"}, 2, "",
       "keldrun: cannot read deck --help: No such file or directory\n", "{work}"},
      {"output level given after it", {"--output-level", "1", "{work}/case.KDI"}, 0, ran, "", "",
       {"case.KDE", "case.KDF"}, {"case.KDL"}},
      {"output level joined", {"--output-level=0", "{work}/case.KDI"}, 0, ran, "", "",
       {"case.KDE"}, {"case.KDF", "case.KDL"}},
      {"output level out of range", {"--output-level=9", "{work}/case.KDI"}, 2, "",
       "keldrun: --output-level needs 0, 1 or 2" + again},
      {"output level without its value", {"--output-level"}, 2, "",
       "keldrun: --output-level needs 0, 1 or 2" + again},
      {"work folder given after it", {"--work-folder", "{work}", "{work}/case.KDI"}, 0, ran, "",
       "", {"case.KDL"}},
      {"work folder joined", {"--work-folder={work}", "{work}/case.KDI"}, 0, ran, "", "",
       {"case.KDL"}},
      {"work folder empty", {"--work-folder=", "{work}/case.KDI"}, 2, "",
       "keldrun: --work-folder needs a folder" + again},
      {"stream bank empty", {"--stream-bank=", "{work}/case.KDI"}, 2, "",
       "keldrun: --stream-bank needs a file" + again},
      {"component bank without its value", {"{work}/case.KDI", "--component-bank"}, 2, "",
       "keldrun: --component-bank needs a file" + again},
      {"a fatal input error", {"{work}/bad.KDI"}, 1, failed, fatal501 + "{work}/bad.KDE\n", "",
       {"bad.KDE", "bad.KDT"}},
      {"a fatal input error of a bare deck name", {"bad.KDI"}, 1, failed, fatal501 + "bad.KDE\n",
       "{work}"},
      {"a fatal input error at output level 0", {"--output-level=0", "{work}/bad.KDI"}, 1, failed,
       fatal501 + "{work}/bad.KDE\n", "", {"bad.KDE"}, {"bad.KDT", "bad.KDL"}},
      {"two values refused", {"{work}/worse.KDI"}, 1, failed, twoRefused + "{work}/worse.KDE\n"},
      {"a deck whose name is an engine file's", {"{work}/case.KDE"}, 1, failed,
       "keldrun: fatal error: the input file name ends in \"E\", the letter of the engine's "
       "errors-and-warnings file, which the run would write over\n"
       "keldrun: the run wrote no errors-and-warnings file {work}/case.KDE\n"},
      {"a deck folder that cannot be used", {"{kernel}/{file}"}, 2, "",
       kernelFolder + "{kernel}" + denied},
      {"a deck folder given relative", {"kernel/{file}"}, 2, "", kernelFolder + "kernel" + denied,
       "/sys"},
      {"a deck folder of a bare deck name, absolute", {"{file}"}, 2, "",
       kernelFolder + "{kernel}" + denied, "{kernel}"},
  };
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    TestFolder work;
    TestFolder err;
    const auto fill = [&](std::string text) {
      for (const auto& [key, value] : {std::pair<std::string, std::string>{"{work}", work.path()},
                                       {"{kernel}", kernel.folder},
                                       {"{file}", kernel.name}})
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
          text.replace(at, key.size(), value);
      return text;
    };
    std::string given = call.cwd + call.err;
    for (const std::string& a : call.args)
      given += a;
    const bool needsKernel = given.find("{kernel}") != std::string::npos ||
                             given.find("{file}") != std::string::npos;
    if (needsKernel && kernel.name.empty()) continue;  // no such folder on this machine
    fs::copy_file(kExample, work.file("case.KDI"));
    fs::copy_file(kExample, work.file("-x.KDI"));
    fs::copy_file(kExample, work.file("case.KDE"));
    {
      // The example with a negative tube count: range-check error 501.
      std::ifstream in(kExample);
      std::ofstream out(work.file("bad.KDI"));
      for (std::string line; std::getline(in, line);)
        out << (line.rfind("109         92", 0) == 0 ? "109        -92" + line.substr(14) : line)
            << '\n';
    }
    {
      // The same, with the tube length of its first case negative too.
      std::ifstream in(work.file("bad.KDI"));
      std::ofstream out(work.file("worse.KDI"));
      bool first = true;
      for (std::string line; std::getline(in, line);) {
        const std::size_t length = line.find(" 5944.");
        if (first && line.rfind("109        -92", 0) == 0 && length != std::string::npos) {
          line[length] = '-';
          first = false;
        }
        out << line << '\n';
      }
    }
    std::vector<std::string> args;
    for (const std::string& a : call.args)
      args.push_back(fill(a));
    const std::set<std::string> before = filesIn(work.path());
    const ProgramRun run = runProgram(kKeldrun, args, err.file("stderr"), fill(call.cwd));
    EXPECT_EQ(run.exitCode, call.exitCode) << run.err;
    const std::string out = linesText(run.out);
    EXPECT_TRUE(std::regex_match(out, std::regex(fill(call.out)))) << out;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(fill(call.err)))) << run.err;
    for (const std::string& f : call.made)
      EXPECT_TRUE(fs::exists(work.file(f))) << f;
    for (const std::string& f : call.notMade)
      EXPECT_FALSE(fs::exists(work.file(f))) << f;
    if (call.exitCode == 2) {
      EXPECT_EQ(filesIn(work.path()), before) << "nothing was run";
    }
  }
}

// A run that ends in a fault: keldrun prints the monitor's line that names
// the fault and the phase, says the run failed, and exits 1.
TEST(Keldrun, PrintsTheLineThatNamesAFaultAndItsPhase) {
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kFaultingServer), platform::S_OK);
  TestFolder work;
  fs::copy_file(kExample, work.file("case.KDI"));
  const ProgramRun run = runProgram(kKeldrun, {work.file("case.KDI")}, work.file("stderr"));
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> statuses;
  for (const std::string& line : run.out)
    if (line.rfind("KD", 0) == 0) statuses.push_back(line);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "KD1 -- processing user input data")
      << "the emergency close sends none";
  EXPECT_EQ(run.out.back(), " ** FLOATING-POINT FAULT (DIVISION BY ZERO) IN PHASE KD1");
  EXPECT_EQ(run.err, "keldrun: the run failed: ERROR (E_FAIL)\n");
}

// A folder given as the deck is refused before anything is made: no engine
// file beside it, no registration of the server.
TEST(Keldrun, AFolderAsTheDeckIsRefusedAndNothingIsCreated) {
  WindowsFolder windows;
  TestFolder work;
  TestFolder err;
  fs::create_directory(work.file("case.KDI"));
  const ProgramRun run = runProgram(kKeldrun, {work.file("case.KDI")}, err.file("stderr"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("keldrun: the deck " + work.file("case.KDI") + " is a folder"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(filesIn(work.path()), std::set<std::string>{"case.KDI"});
  EXPECT_TRUE(fs::is_empty(work.file("case.KDI")));
  EXPECT_TRUE(fs::is_empty(windows.path())) << "the server was not registered";
}

// The X-side databank is the user's: a deck that stores an entry, run by a
// keldrun whose program folder (its own copy, with the server beside it)
// ships a databank, reads the shipped entry, stores the new one in the
// user's XSUSER.DAT in the Windows folder, written from the shipped copy,
// and leaves the program folder as it was.
TEST(Keldrun, ADeckThatStoresAnXsideEntryStoresItInTheUsersCopyNotTheProgramFolder) {
  WindowsFolder windows;
  TestFolder program;
  TestFolder work;
  for (const std::string& file : {kKeldrun, kServer})
    fs::copy_file(file, program.file(fs::path(file).filename().string()));
  fs::permissions(program.file("keldrun"), fs::perms::owner_all);
  const std::string shipped =
      "         1FUZZFIN-A 0.100E+010.100E+010.100E+010.100E+01E\r\n"
      "0.400E+010.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
      "0.100E+010.433E+030.572E-010.400E-030.254E-010.120E+02\r\n"
      "0.000E+000.000E+000.205E+030.270E+040.450E+020.785E+04\r\n"
      "0.000E+000.254E-010.212E-010.000E+000.000E+000.100E+02\r\n";
  std::ofstream(program.file("XSUSER.DAT"), std::ios::binary) << shipped;
  fs::copy_file(std::string(KELD_SOURCE_DIR) + "/engine/assembly/fuzz/seeds/xside_databank.KDI",
                work.file("case.KDI"));
  const auto state = [&program] {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(program.path()))
      files.push_back(e.path().filename().string() + " " + slurp(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<std::string> before = state();

  const ProgramRun run =
      runProgram(program.file("keldrun"), {work.file("case.KDI")}, work.file("stderr"));
  EXPECT_NE(run.exitCode, -1) << run.err;
  EXPECT_TRUE(state() == before) << "the program folder changed";
  const std::string user = slurp(windows.file("XSUSER.DAT"));
  ASSERT_GE(user.size(), shipped.size()) << linesText(run.out) << run.err;
  EXPECT_EQ(user.substr(0, shipped.size()), shipped) << "started from the shipped copy";
  EXPECT_EQ(user.substr(shipped.size(), 20), "         2FUZZFIN-B ") << user;
}

// A FIFO in place of the registry file is reported, not waited on.
TEST(Keldrun, AFifoInPlaceOfTheRegistryIsReportedNotWaitedOn) {
  WindowsFolder windows;
  ASSERT_EQ(::mkfifo(windows.file(std::string(platform::kRegistryFileName)).c_str(), 0600), 0);
  TestFolder work;
  fs::copy_file(kExample, work.file("case.KDI"));
  const ProgramRun run = runProgram(kKeldrun, {work.file("case.KDI")}, work.file("stderr"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work.file("case.KDE"))) << "no engine ran";

  const ProgramRun reg = runProgram(kKeldreg, {kServer}, work.file("stderr"));
  EXPECT_EQ(reg.exitCode, 5) << "keldreg: the registration fails";
  EXPECT_NE(reg.err.find("is not a regular file"), std::string::npos) << reg.err;
}

// A link planted in place of the lineprinter output: the run refuses it by
// name and ends as a failed open does; the file it points at is unchanged.
TEST(Keldrun, ALinkInPlaceOfAnOutputIsRefusedAndItsTargetUnchanged) {
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
  TestFolder work;
  TestFolder other;
  fs::copy_file(kExample, work.file("case.KDI"));
  {
    std::ofstream victim(other.file("victim.txt"));
    victim << "precious\n";
  }
  fs::create_symlink(other.file("victim.txt"), work.file("case.KDL"));
  const ProgramRun run = runProgram(kKeldrun, {work.file("case.KDI")}, other.file("stderr"));
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), "KD9 -- KELD completed with a fatal error");
  const std::string refused = " ** FATAL ERROR: KELD FILE " + work.file("case.KDL") +
                              " COULD NOT BE USED (open: the name is a symbolic link, which is "
                              "not followed)";
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), refused), 1) << linesText(run.out);
  EXPECT_EQ(slurp(other.file("victim.txt")), "precious\n");
  EXPECT_EQ(filesIn(other.path()), (std::set<std::string>{"victim.txt", "stderr"}));
}

// SIGTERM or SIGINT while the engine runs: the run stops at its next check
// with its fatal message and closes down as a failed run does (no second
// interface file left, the errors file with the message, the lineprinter
// output with its closing line), and keldrun then ends by the signal.
TEST(Keldrun, AStoppedRunClosesItsFilesAndEndsByTheSignal) {
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TestFolder work;
    fs::copy_file(kExample, work.file("case.KDI"));
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(kKeldrun.c_str(), kKeldrun.c_str(), work.file("case.KDI").c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* from = ::fdopen(out[0], "r");
    std::vector<std::string> lines;
    char buffer[4096];
    bool sent = false;
    while (std::fgets(buffer, sizeof buffer, from) != nullptr) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      lines.push_back(line);
      if (!sent && line == "KD1 -- processing user input data") {
        ::kill(pid, signal);
        sent = true;
      }
    }
    std::fclose(from);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "KD9 -- KELD completed with a fatal error") << linesText(lines);
    EXPECT_FALSE(fs::exists(work.file("case.KDC")));
    EXPECT_NE(slurp(work.file("case.KDE")).find("FATAL ERROR 5510"), std::string::npos);
    EXPECT_NE(slurp(work.file("case.KDL")).find("PROGRAM CLOSED DOWN FOLLOWING A FATAL ERROR"),
              std::string::npos);
  }
}

// The example deck with the trace switched on (line 013 of each case): the
// monitor output beside the deck gets the input-mode dump of each case read
// and the block dump of each case that reaches its output phase.
// What the process waits on in the kernel ("pipe_read", "fifo_open", ...).
std::string waitChannel(pid_t pid) {
  return slurp("/proc/" + std::to_string(pid) + "/wchan");
}

// A run that waits on a read which never ends (the user's X-side databank a
// FIFO that no one writes) is ended by SIGTERM or SIGINT: the engine cannot
// reach its next check, so keldrun ends by the signal a second later, and a
// second signal ends it at once.
TEST(Keldrun, ARunWaitingOnAReadIsEndedByTheSignal) {
  for (const bool twice : {false, true}) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(twice ? "two signals " : "one signal ") + std::to_string(signal));
      WindowsFolder windows;
      ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
      ASSERT_EQ(::mkfifo(windows.file("XSUSER.DAT").c_str(), 0600), 0);
      TestFolder work;
      fs::copy_file(std::string(KELD_SOURCE_DIR) + "/engine/assembly/fuzz/seeds/xside_databank.KDI",
                    work.file("case.KDI"));
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(kKeldrun.c_str(), kKeldrun.c_str(), work.file("case.KDI").c_str(), nullptr);
        ::_exit(127);
      }
      // Until the run waits on the FIFO (or has ended: the databank was refused).
      int status = 0;
      pid_t ended = 0;
      for (int k = 0; k < 600 && ended == 0; ++k) {
        const std::string channel = waitChannel(pid);
        if (channel.find("pipe") != std::string::npos || channel.find("fifo") != std::string::npos ||
            channel.find("wait_for_partner") != std::string::npos)
          break;
        ::usleep(50'000);
        ended = ::waitpid(pid, &status, WNOHANG);
      }
      if (ended == 0) {
        ::kill(pid, signal);
        if (twice) {
          ::usleep(100'000);
          ::kill(pid, signal);
        }
        // Bounded: a keldrun that does not end fails the test instead of hanging it.
        for (int k = 0; k < 400 && ended == 0; ++k) {
          ::usleep(50'000);
          ended = ::waitpid(pid, &status, WNOHANG);
        }
        if (ended == 0) {
          const std::string channel = waitChannel(pid);
          ::kill(pid, SIGKILL);
          ::waitpid(pid, &status, 0);
          ADD_FAILURE() << "keldrun did not end within 20 s of the signal (waiting in " << channel
                        << ")";
          continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      } else {
        // A run that refuses the FIFO ends by itself, with its message.
        EXPECT_TRUE(WIFEXITED(status)) << status;
      }
      EXPECT_FALSE(fs::exists(work.file("case.KDC")));
    }
  }
}

TEST(Keldrun, WritesTheTraceDumpsOfTheExampleWithTheTraceSwitchedOn) {
  WindowsFolder windows;
  ASSERT_EQ(platform::registerServerLibrary(kServer), platform::S_OK);
  TestFolder folder;
  {
    std::ifstream in(kExample);
    std::ofstream out(folder.file("traced.KDI"));
    for (std::string line; std::getline(in, line);) {
      out << line << '\n';
      if (line.rfind("011 ", 0) == 0) out << "013          1\n";
    }
  }
  const ProgramRun run = runProgram(kKeldrun, {folder.file("traced.KDI")}, folder.file("stderr"));
  EXPECT_EQ(run.err, "");
  const auto count = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  const long cases = count(run.out, "KD1 -- processing user input data");
  const long output = count(run.out, "KD5 -- processing output");
  ASSERT_GE(cases, 1);

  std::vector<std::string> monitor = linesOf(slurp(folder.file("traced.KDM")));
  for (std::string& l : monitor)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  // Each case read to its end prints the input dump (the FINISH line also
  // counts as a KD1 step).
  EXPECT_GE(count(monitor, " INPUT DATA BLOCK FLAG ARRAYS"), 1);
  EXPECT_LE(count(monitor, " INPUT DATA BLOCK FLAG ARRAYS"), cases);
  EXPECT_EQ(count(monitor, " DTPF"), count(monitor, " INPUT DATA BLOCK FLAG ARRAYS"));
  // The block dump at the end of each output phase.
  EXPECT_EQ(count(monitor, " COMMON /WTTTUX/"), output);
  EXPECT_EQ(count(monitor, " SUBROUTINE DTWOUT TRACE"),
            count(monitor, " INPUT DATA BLOCK FLAG ARRAYS") + output);
}

}  // namespace
}  // namespace keld
