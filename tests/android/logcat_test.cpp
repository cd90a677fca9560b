// Log lines reach logcat through liblog (Debian's host build), with the game's tag and the
// priority their kind asks for.
#include "engine/backends/android/logcat.h"

#include <android/log.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/texture_cache.h"

namespace {

// Swaps liblog's logger for one that records into a shared list, then sends lines through the
// engine's log and its Android sink, and checks what came out. The list is a function-local
// static, so it is emptied before each measurement.
struct Logged {
  int priority;
  std::string tag;
  std::string message;
};

std::vector<Logged>& logged() {
  static std::vector<Logged> lines;
  return lines;
}

void capture(const __android_logger_data* data, const char* message) {
  // A std::string cannot be built from a null pointer, so a null tag or message is recorded as
  // empty.
  logged().push_back({data->priority, data->tag ? data->tag : "", message ? message : ""});
}

class Logcat : public ::testing::Test {
 protected:
  void SetUp() override {
    logged().clear();
    __android_log_set_logger(capture);
    // The sink goes in last, once the recording logger is ready to receive from it; TearDown
    // undoes the two in reverse.
    engine::set_log_sink(engine::android::write_to_logcat);
  }
  void TearDown() override {
    engine::set_log_sink({});
    __android_log_set_logger(__android_log_stderr_logger);
  }
};

TEST_F(Logcat, EachLineGoesOutOnceWithTheGameTagAndItsPriority) {
  struct Case {
    const char* line;
    int priority;
  };
  const Case cases[] = {
      {"warning: cannot load image \"a.png\": missing", ANDROID_LOG_WARN},
      {"error: no renderer", ANDROID_LOG_ERROR},
      {"x=12.000000,y=700.500000", ANDROID_LOG_INFO},
      {"game over", ANDROID_LOG_INFO},
      {"warnings come later", ANDROID_LOG_INFO},
      // Printed as it is: a line is never taken as a format.
      {"100% %s %n done", ANDROID_LOG_INFO},
  };
  for (const Case& c : cases) {
    logged().clear();
    // The line goes in as an argument, so this call's own formatting leaves its percent signs
    // alone.
    engine::log("%s", c.line);
    // Stops the test here, since reading logged()[0] from an empty list would be undefined.
    ASSERT_EQ(logged().size(), 1u) << c.line;
    EXPECT_EQ(logged()[0].priority, c.priority) << c.line;
    EXPECT_EQ(logged()[0].tag, "casebook") << c.line;
    EXPECT_EQ(logged()[0].message, c.line);
  }
}

TEST_F(Logcat, APacksRefusalIsAWarningNamingTheFile) {
  engine::TextureCache::get().load("no such picture.png");
  ASSERT_EQ(logged().size(), 1u);
  EXPECT_EQ(logged()[0].priority, ANDROID_LOG_WARN);
  EXPECT_NE(logged()[0].message.find("no such picture.png"), std::string::npos)
      << logged()[0].message;
  EXPECT_NE(logged()[0].message.find("missing"), std::string::npos) << logged()[0].message;
}

}  // namespace
