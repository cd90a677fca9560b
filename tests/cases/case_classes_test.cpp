// Every case opens as its own class, and the standard cases' named classes play their rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cases/case_scenes.h"
#include "cases/standard_case.h"
#include "engine/asset_root.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"

namespace {

// The class name of the one layer of a case's scene.
std::string layer_class(const std::unique_ptr<engine::Scene>& scene) {
  // Any shape other than exactly one child gives "", which equals no "level_N", so a null scene
  // shows up as a failed comparison and not as a crash.
  if (!scene || scene->children().size() != 1) return "";
  auto* layer = dynamic_cast<const engine::Layer*>(scene->children().front().get());
  return layer ? layer->class_name() : "";
}

class CaseClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::reset();
    engine::View& view = engine::Director::shared_view();
    view.set_frame_size({1024, 768});
    // Frame and design size are equal, so one design unit is one pixel here.
    view.set_design_resolution_exact_fit({1024, 768});
    engine::Director::get().set_view(&view);
    engine::set_asset_root(CASEBOOK_ASSET_PACK);
    engine::set_log_sink([](std::string_view) {});
  }
  void TearDown() override {
    engine::set_log_sink(nullptr);
    engine::Director::reset();
  }
};

TEST_F(CaseClasses, EachCaseOpensAsLevelN) {
  for (int n = 1; n <= casebook::kCaseCount; ++n)
    EXPECT_EQ(layer_class(casebook::case_scene(n)), "level_" + std::to_string(n));
  // The numbers just outside 1..kCaseCount must give a null scene, not the nearest case.
  EXPECT_EQ(casebook::case_scene(0), nullptr);
  EXPECT_EQ(casebook::case_scene(casebook::kCaseCount + 1), nullptr);
}

// `Level::scene()` takes no number, so the layer's class name is what ties the class to its row:
// `level_7` has to open a layer named "level_7" and row 7 has to be of the standard kind.
template <class Level>
void expect_standard_case(int number) {
  // The checks sit in a shared helper, so without the trace a failure would not say which case it
  // belongs to.
  SCOPED_TRACE(number);
  EXPECT_EQ(casebook::case_content(number).kind, casebook::CaseKind::standard);
  EXPECT_EQ(layer_class(Level::scene()), "level_" + std::to_string(number));
  EXPECT_NE(Level::create(), nullptr);
}

TEST_F(CaseClasses, NamedStandardClassesAreStandardRows) {
  using namespace casebook;
  // Each class is a template argument, so a loop cannot replace this list. 9, 15 and 16 have no
  // entry.
  expect_standard_case<level_1>(1);
  expect_standard_case<level_2>(2);
  expect_standard_case<level_3>(3);
  expect_standard_case<level_4>(4);
  expect_standard_case<level_5>(5);
  expect_standard_case<level_6>(6);
  expect_standard_case<level_7>(7);
  expect_standard_case<level_8>(8);
  expect_standard_case<level_10>(10);
  expect_standard_case<level_11>(11);
  expect_standard_case<level_12>(12);
  expect_standard_case<level_13>(13);
  expect_standard_case<level_14>(14);
  expect_standard_case<level_17>(17);
  expect_standard_case<level_18>(18);
  expect_standard_case<level_19>(19);
}

}  // namespace
