// The program's reader and the library's read alike: each deck of the round
// trips reads in both to the same values, item by item through the shared
// schema (every value given, property value and table cell, and the case's
// shape); the case file the library writes of it reads in the program to
// the program's values, and the one the program writes reads in the library
// to the library's.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/reader_fixture.h"

namespace keld::app {
namespace {

using testing::caseListing;
using testing::Listing;
using testing::listingDifferences;
using testing::ScriptedPrompt;

class LibraryAgreement : public testing::DeckReaderTest {
 protected:
  // What the program holds after a reset and a read of the file.
  std::vector<std::string> programRead(const std::string& path) {
    readCaseFile(path);
    testing::CaseParts parts = testing::programParts();
    parts.columns = testing::shapedColumns(caseDeckShape());
    std::vector<std::string> held = caseListing(parts, Listing::ByMeaning);
    held.push_back(testing::deckShapeText(caseDeckShape()));
    return held;
  }
  // What a library data set holds after reading the file.
  static std::vector<std::string> held(datamodel::DBDataSet& ds) {
    testing::CaseParts parts = testing::libraryParts(ds);
    parts.columns = testing::shapedColumns(testing::libraryDeckShape(ds));
    std::vector<std::string> values = caseListing(parts, Listing::ByMeaning);
    values.push_back(testing::deckShapeText(testing::libraryDeckShape(ds)));
    return values;
  }
  static std::unique_ptr<datamodel::DBDataSet> libraryRead(const std::string& path) {
    auto ds = testing::libraryCase();
    ds->fn_ReadInputFile(path, nullptr);
    EXPECT_FALSE(ds->ErrorReadingInputFile || ds->ErrorReadingStart) << path;
    return ds;
  }
  std::string file(const std::string& name) const { return folder_.path() + "/" + name; }
};

TEST_F(LibraryAgreement, EveryDeckReadsAlikeAndEachWritersFileReadsInTheOther) {
  ScriptedPrompt noBox;
  for (const testing::Deck& deck : testing::tripDecks()) {
    SCOPED_TRACE(deck.name);
    const std::string d0 = file("d0.KDI");
    std::ofstream(d0, std::ios::binary | std::ios::trunc)
        << testing::withLineEnds(deck.lines, "\r\n");

    const std::vector<std::string> program = programRead(d0);
    ASSERT_EQ(sb_WriteInputCards(file("program.KDI"), caseWriteContext()),
              DeckWriteResult::Written);
    auto library = libraryRead(d0);
    const std::vector<std::string> libraryHeld = held(*library);
    EXPECT_EQ(listingDifferences(program, libraryHeld, 100000), "") << "the two readers read alike";
    ASSERT_EQ(library->sb_WriteInputData(file("library.KDI")), 0);

    EXPECT_EQ(listingDifferences(program, programRead(file("library.KDI"))), "")
        << "the library's file reads in the program";
    auto again = libraryRead(file("program.KDI"));
    EXPECT_EQ(listingDifferences(libraryHeld, held(*again)), "")
        << "the program's file reads in the library";
  }
}

}  // namespace
}  // namespace keld::app
