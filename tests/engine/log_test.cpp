#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Log, FormatsLikePrintfIntoTheHostSink) {
  std::vector<std::string> lines;
  engine::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  engine::log("x=%f,y=%f", 696.0f, 323.5f);
  engine::log("game over");
  engine::log("%s", std::string(5000, 'a').c_str());  // longer than any fixed buffer
  engine::set_log_sink({});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "x=696.000000,y=323.500000");
  EXPECT_EQ(lines[1], "game over");
  EXPECT_EQ(lines[2].size(), 5000u);
}

}  // namespace
