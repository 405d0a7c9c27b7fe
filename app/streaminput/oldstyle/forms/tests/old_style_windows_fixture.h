#pragma once
// The old-style property windows' tests over the example's cases: the
// first stream at level 1 current, "." the decimal separator, and the
// advanced options' seams and mode emptied after each test.

#include "app/compinput/tests/deck_identity.h"
#include "app/streaminput/oldstyle/forms/advanced_window.h"
#include "app/streaminput/stream_property_services.h"

namespace keld::app::oldstyleforms {

class OldStyleWindowsTest : public app::testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    gsDecimalSep = ".";
    giStream = giCurrentStream = 0;
    giPressureLevel = giCurrentPressureLevel = 1;
  }
  void TearDown() override {
    advanceType() = 0;
    StreamPropertyWindowServices& s = streamPropertyWindowServices();
    s.advanceType = nullptr;
    s.showAdvanced = nullptr;
    DeckIdentityTest::TearDown();
  }
};

}  // namespace keld::app::oldstyleforms
