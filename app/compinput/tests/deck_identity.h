#pragma once
// The property forms' identities with the deck and the engine: the case
// written by the program's deck writer, the engine run over the written deck,
// and the written case read back by the program and by the engine.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "app/compinput/tests/comp_fixture.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/program_values.h"
#include "data/databanks/tests/deck_agreement.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

class DeckIdentityTest : public ComponentTest {
 protected:
  std::string writeDeck(const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_EQ(sb_WriteInputCards(path, caseWriteContext()), DeckWriteResult::Written);
    return path;
  }
  // The deck lines of a written case, as a deck of its own.
  std::string plainDeck(const std::string& written) {
    const std::string path = folder_.path() + "/engine.KDI";
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : deckLinesOf(fileText(written)))
      out << line << "\r\n";
    return path;
  }
  // keldrun's exit code for a deck (0: the run ended without a fatal error).
  int keldrun(const std::string& deck) {
    const std::string windows = folder_.path() + "/windir";
    std::filesystem::create_directories(windows);
    const std::string command = "KELD_WINDIR='" + windows +
                                "' timeout 300 '" KELD_KELDRUN "' --output-level 0 '" + deck +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The engine's printed outputs for a deck (the run's exit code, 0 without
  // a fatal error): its files stand beside the deck, named after it.
  int keldrunPrinted(const std::string& deck) {
    const std::string windows = folder_.path() + "/windir";
    std::filesystem::create_directories(windows);
    const std::string command = "KELD_WINDIR='" + windows + "' timeout 300 '" KELD_KELDRUN "' '" +
                                deck + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file the engine wrote beside the deck: the deck's name with the last
  // letter of its extension replaced.
  static std::string engineFile(const std::string& deck, char letter) {
    std::string path = deck;
    path.back() = letter;
    return fileText(path);
  }
  // The case written, reset and read back gives what it held (unless
  // `whole` is false); the engine reads the written deck into the property
  // input the program holds.
  void writtenAndReadBack(bool whole = true) {
    const auto before = caseSnapshot(Listing::ByMeaning);
    const std::string w1 = writeDeck("w1.KDI");
    readCaseFile(w1);
    if (whole) {
      EXPECT_EQ(listingDifferences(before, caseSnapshot(Listing::ByMeaning)), "");
    }
    auto catalogue = libraryCase();
    const auto engine = databank_tests::readWithEngine(deckLinesOf(fileText(w1)));
    EXPECT_TRUE(engine->readCleanly())
        << "status " << engine->status << databank_tests::joined(engine->messages);
    ProgramValues held;
    const auto comparison = databank_tests::compareWithEngine(*engine, held, *catalogue);
    EXPECT_TRUE(comparison.findings.empty()) << databank_tests::joined(comparison.findings);
    EXPECT_GT(comparison.propertyCells, 0);
  }
};

}  // namespace keld::app::testing
