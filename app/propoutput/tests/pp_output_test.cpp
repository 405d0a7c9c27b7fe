// The property output's tables after both fills.

#include <gtest/gtest.h>

#include "app/propoutput/pp_output.h"
#include "app/propoutput/tests/property_fixture.h"

namespace keld::app {
namespace {

// Fills the property output's global tables with sb_InitPPOutputCaptions and
// sb_InitPPOutputFormats and checks chosen entries, then checks that a second fill gives the same
// result. The tables leave index 0 blank where codes and unit sets count from 1. The last test
// stands outside this fixture because it needs the string reader to be empty.
class PPOutputTables : public test::ProgramStrings {};

TEST_F(PPOutputTables, FormatsCaptionsAndCodes) {
  sb_InitPPOutputCaptions();
  sb_InitPPOutputFormats();
  for (std::size_t c = 0; c <= kPropCodeCount; ++c) {
    EXPECT_EQ(gsPropFormats[c][0], "") << c;
    // Sets 2 and 3 must repeat set 1's format, and only code 0 has no format at all.
    EXPECT_EQ(gsPropFormats[c][2], gsPropFormats[c][1]) << c;
    EXPECT_EQ(gsPropFormats[c][3], gsPropFormats[c][1]) << c;
    EXPECT_EQ(gsPropFormats[c][1].empty(), c == 0) << c;
    // Codes 1 and 7, and those from 12 up, are not plottable.
    const bool plottable = (c >= 2 && c <= 6) || (c >= 8 && c <= 11);
    EXPECT_EQ(giPropPlottable[c], plottable) << c;
  }
  EXPECT_EQ(gsPropFormats[4][1], "####0.00000");
  EXPECT_EQ(gsPropQuantityNames[18], "dx/dh");
  EXPECT_EQ(gsPropQuantityNames[12], "Molecular Weight");
  EXPECT_EQ(giPropUnitQty[14], 12);
  EXPECT_EQ(gsCompColumnCaptions[2], "Data bank\nnumber");
  // Nine characters, one line feed and six more make 16; a carriage return before the line feed
  // would make 17.
  EXPECT_EQ(gsCompColumnCaptions[2].size(), 16u);
  EXPECT_EQ(gsCompFormats[2][3], "####0");
  EXPECT_EQ(gsThxFormats[3][2], "####0.000");
  EXPECT_EQ(giPPTwoPhaseColumn, (std::array<std::int16_t, 5>{0, 13, 14, 15, 16}));
  EXPECT_EQ(gsDataSourceNames[0], "");
  EXPECT_EQ(gsDataSourceNames[5], "Undefined");
  EXPECT_EQ(gsDataSourceNames[6], "Undefined");
  EXPECT_EQ(gsDataSourceNames[7], "DIPPR");
  EXPECT_EQ(gsPhaseTypeNames, (PPTexts<2>{"Liquid only", "Incondensable", "Two phase"}));
  EXPECT_EQ(gsEngineKeys, (PPTexts<4>{"", "VRAN", "VRIK", "VRTO", "PLEX"}));
  EXPECT_EQ(gsProfileTempCaptions[2], "Temperature Difference");
  EXPECT_EQ(gsProfileTempShortCaptions[2], "Temp Diff");
  EXPECT_EQ(gsPressureFormats[3], "###0.0");
  EXPECT_EQ(giProfileDistanceProp, 1);
  EXPECT_EQ(giProfileWallProp, 4);
  const std::vector<std::string> captions = {
      gsCapClose,       gsCapPlot,        gsCapCancel,     gsCapNextPressure, gsCapPrevPressure,
      gsCapMorePoints,  gsCapFewerPoints, gsCapNextStream, gsCapPrevStream,   gsCapRedistributors};
  // The ampersand marks the access key in a Windows caption, so its place is part of the text. The
  // pressure and stream buttons use different letters: x against N, and v against r.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Close", "P&lot", "&Cancel", "Ne&xt Pressure",
                                                "Pre&vious Pressure", "&More Points",
                                                "&Fewer Points", "&Next Stream",
                                                "P&revious Stream", "&Redistributors"}));
}

TEST_F(PPOutputTables, RunningTwiceGivesTheSameTables) {
  // The bars and commas keep neighbouring entries apart, so text that moved from one entry to the
  // next would still change the joined string.
  auto snapshot = [] {
    std::string s;
    for (const auto& row : gsPropFormats)
      for (const auto& f : row)
        s += f + "|";
    for (const auto& n : gsPropQuantityNames)
      s += n + "|";
    for (const auto& n : gsCompColumnCaptions)
      s += n + "|";
    for (auto q : giPropUnitQty)
      s += std::to_string(q) + ",";
    for (const auto& n : gsProfileTempCaptions)
      s += n + "|";
    return s + gsCapRedistributors;
  };
  sb_InitPPOutputCaptions();
  sb_InitPPOutputFormats();
  const std::string first = snapshot();
  sb_InitPPOutputCaptions();
  sb_InitPPOutputFormats();
  // A fill that added to its tables instead of overwriting them would double the texts here.
  EXPECT_EQ(snapshot(), first);
}

TEST(PPOutputStrings, CaptionsNeedTheProgramStrings) {
  // An empty reader makes the caption fill throw, so a missing setup is reported and not turned
  // into blank captions.
  setStringResourceReader({});
  EXPECT_THROW(sb_InitPPOutputCaptions(), std::logic_error);
}

}  // namespace
}  // namespace keld::app
