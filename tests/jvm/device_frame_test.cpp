// libcasebook.so as a device loads it: a JVM loads the library, the host's renderer thread has a
// GL ES 2 context current, and the renderer class's natives start the game and draw frames.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/gles2/offscreen_context.h"
#include "tests/jvm/embedded_vm.h"

namespace {

JNIEnv* g_env = nullptr;
std::string g_library;
std::string g_assets;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Runs the JVM host's driver (it loads the library from Java, as an app does) with these
// commands, on this thread, whose GL context is current.
void drive(const std::vector<std::string>& commands) {
  jclass driver = g_env->FindClass("org/casebook/jvmhost/Driver");
  ASSERT_NE(driver, nullptr);
  jclass string_class = g_env->FindClass("java/lang/String");
  jobjectArray args =
      g_env->NewObjectArray(static_cast<jsize>(commands.size() + 1), string_class, nullptr);
  std::vector<std::string> all = {g_library};
  all.insert(all.end(), commands.begin(), commands.end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    jstring s = g_env->NewStringUTF(all[i].c_str());
    g_env->SetObjectArrayElement(args, static_cast<jsize>(i), s);
    g_env->DeleteLocalRef(s);
  }
  g_env->CallStaticVoidMethod(
      driver, g_env->GetStaticMethodID(driver, "main", "([Ljava/lang/String;)V"), args);
  if (g_env->ExceptionCheck()) {
    g_env->ExceptionDescribe();
    FAIL() << "the driver threw";
  }
  g_env->DeleteLocalRef(args);
  g_env->DeleteLocalRef(string_class);
  g_env->DeleteLocalRef(driver);
}

// The RGBA pixel at frame point (x, y), origin bottom left as GL reads.
std::vector<unsigned char> pixel(int x, int y) {
  std::vector<unsigned char> p(4);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

TEST(DeviceFrame, TheLibraryDrawsTheTitleIntoTheHostsContext) {
  std::string error;
  auto context = engine::OffscreenContext::create(kWidth, kHeight, error);
  if (!context) GTEST_SKIP() << "no GL ES 2 context without a display: " << error;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  drive({"assets", g_assets, "surface", std::to_string(kWidth), std::to_string(kHeight), "frames",
         "3", "running"});

  // The frame shows the title: many colours, and the Play button's green at its centre.
  std::vector<unsigned char> frame(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  std::set<unsigned> colours;
  for (std::size_t i = 0; i < frame.size(); i += 4 * 97)
    colours.insert(frame[i] << 16 | frame[i + 1] << 8 | frame[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the frame is not drawn";
  const auto play = pixel(696 - 40, 323);
  EXPECT_GT(play[1], play[0]) << "Play.png's green";
  EXPECT_GT(play[1], play[2]) << "Play.png's green";

  // A new surface after the context was lost: the library rebuilds its GL objects and draws
  // the same picture in the new context.
  const auto before = pixel(100, 700);
  context.reset();
  context = engine::OffscreenContext::create(kWidth, kHeight, error);
  ASSERT_NE(context, nullptr) << error;
  glClear(GL_COLOR_BUFFER_BIT);
  drive({"surface", std::to_string(kWidth), std::to_string(kHeight), "frames", "1", "running"});
  EXPECT_EQ(pixel(100, 700), before);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string class_path;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--classpath=", 12) == 0) class_path = argv[i] + 12;
    if (std::strncmp(argv[i], "--library=", 10) == 0) g_library = argv[i] + 10;
    if (std::strncmp(argv[i], "--assets=", 9) == 0) g_assets = argv[i] + 9;
  }
  JavaVM* vm = jvmtest::create_embedded_vm(class_path, &g_env);
  if (vm == nullptr) return 1;
  const int result = RUN_ALL_TESTS();
  vm->DestroyJavaVM();
  return result;
}
