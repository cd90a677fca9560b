/*
 * Checks that a label takes its size and pixels from the rendered text, that a missing font leaves
 * it empty, and that a foreground event raises its generation. The fixture sets the asset root
 * before each label test, because labels name their font by bare file name. The last test uses the
 * shared notification center on its own and removes its observers before ending.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include "engine/asset_root.h"
#include "engine/notifications.h"
#include "fixtures.h"

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::set_asset_root(fixtures::font_folder()); }
};

TEST_F(LabelTest, SizeComesFromTheRenderedText) {
  auto small = engine::Label::create("02:00", "DejaVuSans-Bold.ttf", 20);
  auto big = engine::Label::create("02:00", "DejaVuSans-Bold.ttf", 40);
  EXPECT_GT(small->content_size().width, 20);
  EXPECT_GT(small->content_size().height, 10);
  EXPECT_NEAR(big->content_size().width, 2 * small->content_size().width, 4);
  const auto before = small->content_size();
  small->set_text("2");
  EXPECT_LT(small->content_size().width, before.width);
  EXPECT_EQ(small->text(), "2");
  const engine::TextImage& image = small->image();
  EXPECT_EQ(image.width, static_cast<int>(small->content_size().width));
  ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4);
  bool any_ink = false;
  // Starts at byte 3 and steps by 4, so it looks at the fourth byte of each four-byte pixel.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) any_ink |= image.pixels[i] > 128;
  EXPECT_TRUE(any_ink);
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabel) {
  auto l = engine::Label::create("text", "no-such-font.ttf", 20);
  EXPECT_EQ(l->content_size(), (engine::Size{0, 0}));
  EXPECT_TRUE(l->image().pixels.empty());
}

TEST_F(LabelTest, ANewSurfaceMakesItUploadAgain) {
  auto l = engine::Label::create("2", "DejaVuSans-Bold.ttf", 30);
  const auto generation = l->generation();
  engine::NotificationCenter::get().post(engine::kEventComeToForeground);
  EXPECT_GT(l->generation(), generation);
}

TEST(Notifications, ReachTheirObserversUntilRemoved) {
  auto& center = engine::NotificationCenter::get();
  int a = 0, b = 0;
  center.add_observer(&a, "ping", [&] { ++a; });
  center.add_observer(&b, "ping", [&] { ++b; });
  // A second name under the same key: remove_observer(&b) takes no name, so b would end at 102 if
  // this registration survived it.
  center.add_observer(&b, "other", [&] { b += 100; });
  center.post("ping");
  center.remove_observer(&a);
  center.post("ping");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  center.remove_observer(&b);
  center.post("other");
  EXPECT_EQ(b, 2);
}

}  // namespace
