// The host bridge with no Java VM attached: its calls go to the host stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host_stand_in.h"
#include "tests/jvm/bridge_cases.h"

namespace {

using bridge_test::kBridgeCases;
using casebook::DemoClass;

// Read before any test runs an operation.
const bool kShowingAtLoad = DemoClass::isAdShowing;

struct Call {
  std::string class_path, method, signature;
};

// Each test gets a new fixture, so `calls` starts empty, but the flag is static and keeps its
// value between tests: a test sets it before relying on it.
class BridgeStandIn : public ::testing::Test {
 protected:
  // The recorder holds this fixture's address, so it has to be gone before the fixture is
  // destroyed.
  void TearDown() override { engine::set_host_stand_in({}); }

  // Installs a stand-in that records every call into `calls`.
  void install_recorder() {
    engine::set_host_stand_in([this](std::string_view c, std::string_view m, std::string_view s) {
      calls.push_back({std::string(c), std::string(m), std::string(s)});
    });
  }

  std::vector<Call> calls;
};

TEST(BridgeFlag, IsTrueAtLoad) {
  EXPECT_TRUE(kShowingAtLoad);
}

// Both starting values are needed: from true alone, an operation that sets the flag looks the same
// as one that leaves it.
TEST_F(BridgeStandIn, EachOperationMakesOneCallAndSetsTheFlagByItsTable) {
  install_recorder();
  for (const auto& c : kBridgeCases) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (before ? " from true" : " from false"));
      calls.clear();
      DemoClass::isAdShowing = before;
      c.operation();
      // Stops the test here, since calls[0] does not exist when nothing was recorded.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].class_path, bridge_test::kHostClassPath);
      EXPECT_EQ(calls[0].method, c.method);
      EXPECT_EQ(calls[0].signature, c.signature);
      EXPECT_EQ(DemoClass::isAdShowing, bridge_test::showing_after(c.effect, before));
    }
  }
}

// Relies on TearDown having removed the recorder of any earlier test.
TEST_F(BridgeStandIn, WithoutAStandInNoOperationChangesTheFlag) {
  for (const auto& c : kBridgeCases) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(c.label);
      DemoClass::isAdShowing = before;
      c.operation();
      EXPECT_EQ(DemoClass::isAdShowing, before);
    }
  }
}

// The three operations between hideAd and showAd must leave the flag false, yet still be recorded:
// 1 + 3 + 1 = 5 calls.
TEST_F(BridgeStandIn, HideThenShowLeavesTheAdShowing) {
  install_recorder();
  DemoClass::isAdShowing = true;
  DemoClass::hideAd();
  DemoClass::Show_Reword_Ad();
  DemoClass::Preload_Reword_Ad();
  DemoClass::checkAdLoad();
  EXPECT_FALSE(DemoClass::isAdShowing);
  DemoClass::showAd();
  EXPECT_TRUE(DemoClass::isAdShowing);
  EXPECT_EQ(calls.size(), 5u);
}

}  // namespace
