// The display texts of the results: every table as listed, the option text
// kept for a code outside the table, the unit labels of the unit tables and
// the lookup of a code outside its table.

#include "app/results/tests/kdf_fixture.h"

namespace keld::app::test {
namespace {

// Checks the display tables after sb_BuildResultsTexts has filled them; the fixture empties them
// before each test, so a test that looks at them must build them or read a file first. The first
// test compares chosen entries, mostly at the ends and gaps of the tables. The others follow the
// option text through rebuilds and reads, and look codes up through codeText.
class ResultsTexts : public ResultsCase {};

TEST_F(ResultsTexts, TablesAsListed) {
  sb_BuildResultsTexts();
  // text is a reference to the table entry itself, so the loop compares what the table holds at
  // that moment. The expected degree sign is a literal apart from its C, because C is a
  // hexadecimal digit and would otherwise be taken into the escape.
  struct Case {
    const std::string& text;
    const char* expected;
  } const cases[] = {
      {gsFanTypeNames[0], "Forced"},
      {gsFanTypeNames[1], "Forced"},
      {gsFanTypeNames[3], "No Fans"},
      {gsMaterialNames[1], "User Specified"},
      {gsMaterialNames[28], "22Cr-5Ni-3Mo steel"},
      {gsMaterialNames[29], ""},
      {gsMaterialNames[30], ""},
      {gsMaterialNames[31], "Nickel alloy 200"},
      {gsMaterialNames[47], "Cr+ Alloy 20Cb"},
      {gsMaterialNames[48], ""},
      {gsMaterialNames[0], ""},
      {gsFinTypeNames[0], "G-finned"},
      {gsFinTypeNames[7], "Tube-in-plate"},
      {gsFinTypeNames[15], "Cham.Stud"},
      {gsTubeLayoutNames[1], "In-line (type 1)"},
      {gsTubeLayoutNames[5], "Staggered (type 5)"},
      {gsHeaderTypeNames[4], "Cover Plate"},
      {gvNozzleRowLabels[6], "rho V\xC2\xB2"},
      {gvTSPDPartLabels[5], "Pass Connection"},
      {gvTSPDPartLabels[8], ""},
      {gsXSidePDLabels[0], "Ground Clearance"},
      {gsXSidePDLabels[11], "Acceleration"},
      {gsXSidePDLabels[12], "Buoyancy"},
      {gsQuantityShortNames[10], "Heat Trans."},
      {gsDetQuantityNames[5], "Tubside Metal Temp. "},
      {gsDetQuantityNames[10], "Heat Transferrred"},
      {gsDesignParamNames[6], "Min. Fan Cover. (fraction)"},
      {gsDesignColumnNames[11], "Face Area (act/req)"},
      {gsDesignColumnNames[15], "Overall HTC"},
      {gsResultUnitLabels[9][1], "cP"},
      {gsResultUnitLabels[9][3], "cp"},
      {gsResultUnitLabels[2][1], "\xC2\xB0" "C"},
      {gsResultUnitLabels[4][2], "Btu/h ft\xC2\xB2 F"},
      {gsResultUnitLabels[5][3], "kcal/h"},
      {gsResultUnitLabels[21][2], "inH2O"},
      {gsResultUnitLabels[0][1], ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, c.expected);
  // The codes pick the row of the unit tables: entry 5, a metal temperature, has code 2, whose
  // labels are degrees, and entry 10, the heat transferred, has code 5, labelled kcal/h in column
  // 3.
  const std::int16_t units[] = {3, 0, 2, 4, 20, 2, 2, 4, 20, 4, 5};
  for (std::size_t q = 0; q < 11; ++q)
    EXPECT_EQ(giQuantityUnitCodes[q], units[q]) << q;
  // Each label goes with its factor: kcal/h for watts times 0.859838.
  EXPECT_NEAR(gfResultUnitFactors[5][3], 0.859838f, 1e-6f);
}

TEST_F(ResultsTexts, OptionTextKeptForAnUnknownOption) {
  read(control(13.1, 1, 2));
  EXPECT_EQ(gsRunTypeText, "Natural convection");
  // Set directly rather than through a file, so that no clearing comes between the two builds.
  giCalcOption = 10;
  sb_BuildResultsTexts();
  EXPECT_EQ(gsRunTypeText, "Natural convection") << "the texts built again keep it";
  read(control(13.1, 1, 10));
  EXPECT_EQ(gsRunTypeText, "") << "a read clears it, and option 10 names none";
}

TEST_F(ResultsTexts, CodeLookup) {
  // The codes 51, 16, 6 and 4 are the first past the end of their tables. An empty result alone
  // does not mean a code out of range, since material 29 lies inside its table and is empty too.
  sb_BuildResultsTexts();
  EXPECT_EQ(codeText(CodeTable::Material, 51), "");
  EXPECT_EQ(codeText(CodeTable::Material, -1), "");
  EXPECT_EQ(codeText(CodeTable::Material, 2), "Carbon Steel");
  EXPECT_EQ(codeText(CodeTable::FinType, 16), "");
  EXPECT_EQ(codeText(CodeTable::FinType, 9), "Serrated");
  EXPECT_EQ(codeText(CodeTable::TubeLayout, 6), "");
  EXPECT_EQ(codeText(CodeTable::HeaderType, 2), "D-header");
  EXPECT_EQ(codeText(CodeTable::FanArrangement, 2), "Induced");
  EXPECT_EQ(codeText(CodeTable::FanArrangement, 4), "");
}

}  // namespace
}  // namespace keld::app::test
