/*
 * Checks how PRPSEL chooses a property source by stream number, and what the external-interface
 * stubs answer. Fake table and air routines replace the real ones through the engine seams; they
 * count their calls and echo temperature and pressure, so a test can see which source ran and in
 * what order it got its arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/external_interface.h"
#include "engine/control/prpsel.h"
#include "engine/control/seams.h"

namespace keld::engine {
namespace {

class PropertySelector : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSeams();
    engineSeams().PPTINT = [this](int&, int&, int&, float& t, float& p, int&, int&, int&, int&,
                                  int&, float& r1, float& r2, float& r3, float& r4, float& r5,
                                  int& status) {
      ++tableCalls_;
      // The tests pass r1 in as 9, so a zero here proves that PRPSEL cleared it before the call.
      EXPECT_EQ(r1, 0.0f) << "the results are cleared before the tables are asked";
      r1 = t;
      r2 = p;
      r3 = 3.0f;
      r4 = 4.0f;
      r5 = 5.0f;
      status = 0;
    };
    // This routine takes pressure before temperature, the reverse of PPTINT; echoing both exposes
    // a swap.
    engineSeams().AIRPRP = [this](float p, float t, float& r1, float& r2, float& r3, float& r4) {
      ++airCalls_;
      r1 = p;
      r2 = t;
      r3 = 30.0f;
      r4 = 40.0f;
    };
  }
  void TearDown() override { resetSeams(); }

  int tableCalls_ = 0;
  int airCalls_ = 0;
};

TEST_F(PropertySelector, StreamOneReadsThePropertyTables) {
  int stream = 1, order = 0, phase = 1, f1 = 1, f2 = 1, f3 = 1, f4 = 1, f5 = 0, status = -1;
  // The nines and the status of -1 are markers: a result still holding one was never written.
  float t = 300.0f, p = 2.0e5f, r1 = 9, r2 = 9, r3 = 9, r4 = 9, r5 = 9;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  EXPECT_EQ(tableCalls_, 1);
  EXPECT_EQ(airCalls_, 0);
  EXPECT_EQ(r1, 300.0f);
  EXPECT_EQ(r2, 2.0e5f);
  EXPECT_EQ(r5, 5.0f);
  EXPECT_EQ(status, 0);
}

TEST_F(PropertySelector, AnyOtherStreamReadsTheHumidAirSetOnly) {
  int stream = 2, order = 0, phase = 1, f1 = 1, f2 = 1, f3 = 1, f4 = 1, f5 = 1, status = -1;
  float t = 300.0f, p = 1.0e5f, r1 = 9, r2 = 9, r3 = 9, r4 = 9, r5 = 9;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  EXPECT_EQ(tableCalls_, 0) << "the stream property tables are never touched";
  EXPECT_EQ(airCalls_, 1);
  EXPECT_EQ(r1, 1.0e5f) << "pressure and temperature reach the air set in its own order";
  EXPECT_EQ(r2, 300.0f);
  EXPECT_EQ(r4, 40.0f);
  // The air set returns four values, so callers must not read r5 or the status for such a stream.
  EXPECT_EQ(r5, 9.0f) << "r5 and the status are not written";
  EXPECT_EQ(status, -1);
}

TEST(ExternalInterface, AnswersThatNothingIsAvailable) {
  resetCommons();
  std::string path = fixedText("/usr/share", kExtBankPathWidth);
  int count = 7;
  ExtBankNameStub(path, 10, count);
  EXPECT_EQ(count, 0);
  // The path comes back blank at its full fixed width, not as an empty string.
  EXPECT_EQ(path, blankText(kExtBankPathWidth));

  int units = 0, result = 0, error = 0;
  ExtBankOpenStub(units, path, 0, result, 37, error);
  EXPECT_EQ(result, 1) << "never opened";
  EXPECT_EQ(error, 60002);
  // The requested unit is remembered even though the open fails.
  EXPECT_EQ(externalBank.lastUnit, 37);

  FArray<int, 2> status;
  int a = 0;
  for (int call = 0; call < 3; ++call) {
    // Cleared before each call so that the 2 must be written anew every time.
    status(2) = 0;
    ExtBankFlagStub(a, a, a, a, a, status);
    EXPECT_EQ(status(2), 2);
  }

  // The external property package leaves whatever it is handed unchanged.
  float x = 1.5f;
  int n = 3;
  ExtPropStubB(x, n, x);
  ExtPropStubC(n, n, n);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace keld::engine
