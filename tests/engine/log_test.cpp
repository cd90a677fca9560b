#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pack/safe_text.h"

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

// What a line quotes from a pack stays one line of valid UTF-8: controls and bytes that are
// not a character are escaped, and a quoted value is cut between characters.
TEST(Log, LinesAndQuotedValuesAreSafeText) {
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } rows[] = {
      {"plain and accented", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8d",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8d"},
      {"a new line forging a line", "a\nwarning: x", "a\\nwarning: x"},
      {"a terminal escape", "\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"a C1 control",
       "\xc2\x9b"
       "31m",
       "\\u009b31m"},
      {"a lone byte", "\xe9t\xff", "\\xe9t\\xff"},
      {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a cut character", "ab\xe2\x82", "ab\\xe2\\x82"},
  };
  for (const auto& r : rows) EXPECT_EQ(engine::safe_text(r.in), r.out) << r.what;

  std::vector<std::string> lines;
  engine::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  engine::log("speed %s", "1\n2\xff");
  engine::set_log_sink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "speed 1\\n2\\xff");

  // 1 + 2 * 30 bytes of "x\xc3\xa9...": byte 40 falls inside a character.
  std::string accents = "x";
  for (int i = 0; i < 30; ++i) accents += "\xc3\xa9";
  std::string kept = "\"x";
  for (int i = 0; i < 19; ++i) kept += "\xc3\xa9";
  EXPECT_EQ(engine::quoted(accents, 40), kept + "...\"");
  EXPECT_EQ(engine::quoted("say \"hi\" \\ ok"), "\"say \\\"hi\\\" \\\\ ok\"");
  EXPECT_EQ(engine::quoted(""), "\"\"");
}

}  // namespace
