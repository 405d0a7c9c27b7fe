// keldrun runs a deck through the server KELD1310: its output must be the
// engine entry's own, line for line, and it finds (or registers) the server.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/fileio.h"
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

// Runs a program with the arguments; stdout by lines, stderr whole.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& errFile) {
  // Bounded: a program that waits (on a FIFO, say) fails the test instead of hanging it.
  std::string command = "timeout 60 '" + program + "'";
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

TEST(Keldrun, RegistersTheServerBesideItWhenTheRegistryHasNone) {
  WindowsFolder windows;
  TestFolder work;
  fs::copy_file(kExample, work.file("case.KDI"));
  const ProgramRun first = runProgram(kKeldrun, {work.file("case.KDI")}, work.file("stderr"));
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_NE(first.err.find("keldrun: registered " + kServer), std::string::npos) << first.err;
  EXPECT_EQ(first.out.back(), "KD9 -- KELD successfully completed");

  platform::Registry registry(windows.file(std::string(platform::kRegistryFileName)));
  EXPECT_EQ(registry
                .key(platform::RegistryRoot::ClassesRoot,
                     "CLSID\\{995D4718-9287-477B-B52E-912620AFFD27}\\InprocServer32")
                .value(),
            kServer);

  const ProgramRun second = runProgram(kKeldrun, {work.file("case.KDI")}, work.file("stderr"));
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.err, "") << "registered once";
  EXPECT_EQ(withoutProgress(second.out), withoutProgress(first.out));
}

TEST(Keldrun, WithoutAServerItSaysSoAndRunsNothing) {
  WindowsFolder windows;
  TestFolder alone;
  const std::string copy = alone.file("keldrun");
  fs::copy_file(kKeldrun, copy);
  fs::permissions(copy, fs::perms::owner_all);
  fs::copy_file(kExample, alone.file("case.KDI"));
  const ProgramRun run = runProgram(copy, {alone.file("case.KDI")}, alone.file("stderr"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot create the engine KELD1310.Engine"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(fs::exists(alone.file("case.KDE"))) << "no engine ran";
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
