/*
 * Drives particle effects from plist files written into a scratch folder, then steps them by hand
 * and inspects the living particles. The first tests cover emission, the two position types,
 * radius motion and embedded textures; the next feed in broken files and read the warnings through
 * the log sink. The last two check the storage underneath: particles stay in birth order while
 * slots are reused, and ParticleArrays drops or closes its gaps. Texture cache and refusals are
 * shared between effects, so the fixture clears them before each test.
 */
#include "engine/particle_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "fixtures.h"
#include "png_writer.h"
#include "tests/support/embedding.h"

namespace {

using embedding::base64;
using embedding::gzip;

// A valid definition with `extra` added at the end of the dict. Tests may pass a key that is
// already in the base, such as speed or maxParticles, and they count on the later value winning.
std::string plist(const std::string& extra) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real>
<key>duration</key><real>0.3</real>
<key>emitterType</key><integer>0</integer>
<key>particleLifespan</key><real>0.5</real>
<key>speed</key><real>100</real>
<key>angle</key><real>90</real>
<key>startParticleSize</key><real>16</real>
<key>finishParticleSize</key><real>4</real>
<key>startColorAlpha</key><real>1</real>
)" + extra +
         "</dict></plist>\n";
}

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fixtures::make_folder("particles");
    fixtures::write_png(folder + "/spark.png", 8, 8);
    engine::set_asset_root(folder);
    engine::TextureCache::get().clear();
    // A refused file warns only on its first use, so refusals left from an earlier test could
    // silence a warning expected here.
    engine::ParticleSystem::clear_refusals();
  }
  std::string folder;
};

TEST_F(ParticleTest, ABurstEmitsForItsDurationAndDiesOut) {
  fixtures::write_text(folder + "/burst.plist",
                       plist("<key>textureFileName</key><string>spark.png</string>"));
  auto p = engine::ParticleSystem::create("burst.plist");
  EXPECT_EQ(p->file(), "burst.plist");
  ASSERT_NE(p->texture(), nullptr);
  EXPECT_EQ(p->texture()->width, 8);
  EXPECT_EQ(p->definition().max_particles, 20);
  // The rate is maxParticles over lifespan, 20 / 0.5 = 40 per second, so 0.3 s yields about 12
  // particles. None dies within that time, and the bounds 10 and 20 leave room for rounding and
  // for the cap.
  std::size_t peak = 0;
  for (int i = 0; i < 18; ++i) {  // 0.3 s of emission at 40 per second
    p->update(1.0 / 60);
    peak = std::max(peak, p->particles().size());
  }
  EXPECT_GE(peak, 10u);
  EXPECT_LE(peak, 20u);
  // A further second outlasts the 0.5 s life of the last particle born.
  for (int i = 0; i < 60; ++i) p->update(1.0 / 60);
  EXPECT_FALSE(p->active());
  EXPECT_TRUE(p->particles().empty());
}

TEST_F(ParticleTest, FreeParticlesStayBehindAMovingEmitterRelativeOnesFollow) {
  for (int type : {0, 1}) {
    // The same file is rewritten for each type, so the second create has to read the new contents.
    // Speed 0 leaves the emitter's move as the only thing that can shift a particle.
    fixtures::write_text(folder + "/trail.plist",
                         plist("<key>positionType</key><integer>" + std::to_string(type) +
                               "</integer><key>speed</key><real>0</real>"));
    auto p = engine::ParticleSystem::create("trail.plist");
    p->set_position({100, 100});
    p->update(0.05);
    ASSERT_FALSE(p->particles().empty());
    p->set_position({300, 100});
    // A step of no time lets the effect see the new position without ageing its particles.
    p->update(0.0);
    const engine::Point at = p->particle_position(p->particles().front());
    EXPECT_NEAR(at.x, type == 0 ? 100 : 300, 1e-3) << "positionType " << type;
  }
}

TEST_F(ParticleTest, RadiusParticlesCircleTheEmitterAsTheirRadiusShrinks) {
  fixtures::write_text(folder + "/ring.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>10</real>
<key>emitterType</key><integer>1</integer>
<key>particleLifespan</key><real>1</real>
<key>maxRadius</key><real>100</real>
<key>minRadius</key><real>20</real>
<key>rotatePerSecond</key><real>90</real>
<key>startParticleSize</key><real>4</real>
</dict></plist>)");
  auto p = engine::ParticleSystem::create("ring.plist");
  p->set_position({200, 200});
  // Turns a particle's position back into its distance from the emitter at (200, 200) and its
  // angle in degrees.
  auto polar = [&](const engine::Particle& part) {
    const engine::Point at = p->particle_position(part);
    return std::pair{std::hypot(at.x - 200, at.y - 200),
                     std::atan2(at.y - 200, at.x - 200) * 180 / 3.14159265358979};
  };
  p->update(0.15);  // one particle, 0.15 s old
  ASSERT_EQ(p->particles().size(), 1u);
  const auto [r1, a1] = polar(p->particles().front());
  // The radius shrinks by 100 - 20 = 80 over a life of 1 s: 88 after 0.15 s and 48 after 0.65 s.
  EXPECT_NEAR(r1, 100 - 80 * 0.15, 1e-3);
  p->update(0.5);
  // Still the same particle: it lives for 1 s, and the oldest stays at the front.
  const auto [r2, a2] = polar(p->particles().front());
  EXPECT_NEAR(r2, 100 - 80 * 0.65, 1e-3) << "from max to min radius over its life";
  // The absolute difference checks the speed of the turn and leaves its direction open.
  EXPECT_NEAR(std::abs(a2 - a1), 45, 1e-2) << "90 degrees a second";
}

TEST_F(ParticleTest, ReadsAnEmbeddedGzippedTexture) {
  std::ifstream png(folder + "/spark.png", std::ios::binary);
  std::stringstream bytes;
  bytes << png.rdbuf();
  // No textureFileName is given, so the texture can only come from the embedded data.
  fixtures::write_text(folder + "/embedded.plist", plist("<key>textureImageData</key><string>" +
                                                         base64(gzip(bytes.str())) + "</string>"));
  auto p = engine::ParticleSystem::create("embedded.plist");
  ASSERT_NE(p->texture(), nullptr);
  EXPECT_EQ(p->texture()->width, 8);
  EXPECT_EQ(p->texture()->pixels.size(), 8u * 8 * 4);
}

TEST_F(ParticleTest, AnUnreadableDefinitionGivesAnEmptyEffect) {
  fixtures::write_text(folder + "/bad.plist", "<plist><array/></plist>");
  // One file has an array where the dict belongs and the other was never written. Both still give
  // an object that can be updated.
  for (const char* file : {"bad.plist", "missing.plist"}) {
    auto p = engine::ParticleSystem::create(file);
    p->update(1.0);
    EXPECT_TRUE(p->particles().empty()) << file;
    EXPECT_FALSE(p->active()) << file;
  }
}

// A plist with textureImageData holding `bytes` in base64.
std::string embedding(const std::string& bytes) {
  return plist("<key>textureImageData</key><string>" + base64(bytes) + "</string>");
}

std::string small_png() {
  fixtures::PngPicture picture;
  picture.width = picture.height = 4;
  // Each channel gets its own value, which makes a mix-up of pixels or channels visible. The
  // largest, at x = y = c = 3, is 210 and fits in a byte.
  picture.sample = [](int x, int y, int c) { return unsigned(x * 40 + y * 20 + c * 10); };
  return fixtures::write_png_bytes(picture);
}

// A file that breaks one rule, and the words its warning must hold. The name also becomes the file
// name, so each row needs its own: a file used again does not warn again.
struct Hostile {
  const char* name;
  std::string text;         // the definition file
  const char* reason;       // words of the warning
  bool image_only = false;  // only the embedded image is refused: it runs without it
};

// Files that break a rule: one warning each (not one per effect), naming the file and what is
// wrong; the effect is empty, or runs without its image when only that is refused.
TEST_F(ParticleTest, AHostileFileWarnsOnceAndTheEffectGoesWithoutIt) {
  // The bad images fail at different stages. bad_gzip stops after 30 bytes, in the middle of its
  // stream; bomb is 64 MiB of zeros, past the 16 MB limit; vast claims 60000 x 60000 pixels in its
  // header over the data of a 4 x 4 picture.
  const Hostile cases[] = {
      {"many", plist("<key>maxParticles</key><real>2e9</real>"),
       "maxParticles 2e+09 is out of range"},
      {"brief", plist("<key>particleLifespan</key><real>1e-30</real>"),
       "particleLifespan 1e-30 is out of range (0.01 .. 1000)"},
      {"nan", plist("<key>speed</key><real>nan</real>"), "speed nan is not a finite number"},
      {"inf", plist("<key>gravityy</key><real>-inf</real>"), "gravityy -inf is not a finite"},
      {"huge", plist("<key>startParticleSize</key><real>1e30</real>"),
       "startParticleSize 1e+30 is out of range"},
      {"words", plist("<key>duration</key><string>long</string>"), "duration \"long\" is not a"},
      {"emitter", plist("<key>emitterType</key><integer>3</integer>"), "emitterType is neither"},
      {"position", plist("<key>positionType</key><real>1.5</real>"), "positionType 1.5 is out"},
      {"blend", plist("<key>blendFuncSource</key><integer>5</integer>"),
       "blendFuncSource 5 is not a GL blend factor"},
      {"not_plist", "<plist><array/></plist>", "not a particle plist"},
      {"no_count", "<plist><dict><key>speed</key><real>3</real></dict></plist>", "no maxParticles"},
      {"bad_base64", plist("<key>textureImageData</key><string>%%%</string>"), "not base64", true},
      {"bad_gzip", embedding(gzip(small_png()).substr(0, 30)), "gzip data that does not inflate",
       true},
      {"not_an_image", embedding(gzip("hello")), "not a PNG", true},
      {"gif", embedding("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), "not a PNG", true},
      {"bomb", embedding(gzip(std::string(64u << 20, '\0'))), "inflates to over 16 MB", true},
      {"vast", embedding(fixtures::png_with_header_size(small_png(), 60000, 60000)),
       "60000 x 60000 pixels, over 4096", true},
  };
  std::vector<std::string> lines;
  engine::set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
  for (const Hostile& c : cases) {
    const std::string file = std::string(c.name) + ".plist";
    fixtures::write_text(folder + "/" + file, c.text);
    // Cleared once per file and not per use, so the single line expected below covers all three
    // effects.
    lines.clear();
    for (int use = 0; use < 3; ++use) {
      auto p = engine::ParticleSystem::create(file);
      // Half a second in, emission has stopped at 0.3 s, but particles live for 0.5 s, so an
      // effect that lost only its image still has some to show.
      for (int i = 0; i < 30; ++i) p->update(1.0 / 60);
      EXPECT_EQ(p->texture(), nullptr) << c.name;
      EXPECT_EQ(p->particles().empty(), !c.image_only) << c.name;
    }
    ASSERT_EQ(lines.size(), 1u) << c.name << ": " << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("\"" + file + "\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  engine::set_log_sink({});
}

TEST_F(ParticleTest, AnEmbeddedImageOfAnyPngFormatIsTaken) {
  // The same picture plain, in gzip and in zlib form: the plist does not say which, so the loader
  // has to tell from the bytes.
  for (const std::string& bytes :
       {small_png(), gzip(small_png()), fixtures::zlib_compress(small_png())}) {
    fixtures::write_text(folder + "/any.plist", embedding(bytes));
    auto p = engine::ParticleSystem::create("any.plist");
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->texture()->width, 4);
    // At four bytes a pixel, index 4 starts the second pixel, and small_png gives its red 1 * 40 +
    // 0 + 0.
    EXPECT_EQ(p->texture()->pixels[4], 40) << "red of pixel (1, 0)";
  }
}

}  // namespace

TEST_F(ParticleTest, TheLivingStayInBirthOrderAsOthersDieAroundThem) {
  // Lives from 0.01 s to 10 s: long-lived particles hold the front while those born after
  // them die, so the room left by the dead is reused and closed up many times over.
  fixtures::write_text(folder + "/mixed.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>40</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>5</real>
<key>particleLifespanVariance</key><real>4.99</real>
<key>speed</key><real>0</real>
<key>startParticleSize</key><real>4</real>
</dict></plist>)");
  auto p = engine::ParticleSystem::create("mixed.plist");
  // Free particles keep where they were born: the emitter's x, one more each frame, names
  // each particle by its frame of birth.
  std::vector<float> before;
  // 3000 frames are 50 s, five times the longest life, so the slots turn over repeatedly. Whole
  // numbers this small are exact in a float, which lets the names be compared with ==.
  for (int frame = 1; frame <= 3000; ++frame) {
    p->set_position({static_cast<float>(frame), 0});
    p->update(1.0 / 60);
    const std::vector<engine::Particle> now = p->particles();
    ASSERT_EQ(now.size(), p->particle_count());
    ASSERT_LE(now.size(), 40u);
    // Both lists are in birth order, so one forward pass matches them. With `before` {5, 9, 14}
    // and `now` {5, 14, 20} at frame 20, 5 matches at once, 9 is passed over as dead, 14 matches,
    // and 20 is newborn. Were 14 listed ahead of 5, k would run off the end looking for 5.
    std::size_t k = 0;  // how far into `before` the survivors have come
    for (const engine::Particle& q : now) {
      ASSERT_GT(q.life, 0) << "frame " << frame;
      if (q.start.x == static_cast<float>(frame)) continue;  // born this frame, after all others
      while (k < before.size() && before[k] != q.start.x) ++k;
      ASSERT_LT(k, before.size()) << "frame " << frame << ": a particle out of order, or back";
      // Uses up the matched entry, so one particle of the last frame cannot account for two in
      // this one.
      ++k;
    }
    // The newborn come last.
    for (std::size_t i = 1; i < now.size(); ++i) {
      if (now[i - 1].start.x == static_cast<float>(frame)) {
        ASSERT_EQ(now[i].start.x, static_cast<float>(frame)) << "frame " << frame;
      }
    }
    before.clear();
    for (const engine::Particle& q : now) before.push_back(q.start.x);
  }
  // Guards against an empty pass: the order checks mean little if hardly any particles are alive.
  EXPECT_GT(before.size(), 20u);
}

// make_room does the least that frees a slot at the end. With 3 of 4 slots used it moves nothing,
// and the gap stays. With the end reached it packs the living towards the start in order: lives
// {1, 0, 1, -2} keep slots 0 and 2. With four living it returns false and leaves them as they
// were.
TEST(ParticleArrays, GapsAreDroppedAtTheFrontAndClosedWhenRoomRunsOut) {
  // Each slot named by its pos_x; a life of 0 or less is a gap.
  struct Case {
    const char* what;
    std::vector<float> lives;
    std::size_t first;
    bool room;
    std::vector<float> kept;  // the names of the slots in use after make_room
  } cases[] = {
      {"room at the end", {1, 0, 1}, 0, true, {0, 1, 2}},
      {"slid to the start", {0, 0, 1, 1}, 2, true, {2, 3}},
      {"gaps squeezed out", {1, 0, 1, -2}, 0, true, {0, 2}},
      {"every slot living", {1, 1, 1, 1}, 0, false, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    engine::ParticleArrays a;
    a.allocate(4);
    for (std::size_t i = 0; i < c.lives.size(); ++i) {
      engine::Particle p;
      p.pos.x = static_cast<float>(i);
      p.life = c.lives[i];
      a.set(i, p);
    }
    // A first of 2 stands for front gaps that were already dropped, as in the second case.
    a.first = c.first;
    a.end = c.lives.size();
    EXPECT_EQ(a.make_room(), c.room) << c.what;
    std::vector<float> kept;
    for (std::size_t i = a.first; i < a.end; ++i) kept.push_back(a.get(i).pos.x);
    EXPECT_EQ(kept, c.kept) << c.what;
  }
  engine::ParticleArrays a;
  a.allocate(3);
  const float lives[] = {0, -1, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Particle p;
    p.life = lives[i];
    a.set(i, p);
  }
  a.end = 3;
  // Only `first` moves, past the lives 0 and -1 to slot 2; the living slot stays in place.
  a.drop_front_gaps();
  EXPECT_EQ(a.first, 2u);
  // With its last living slot ended, the range holds nothing but gaps, and both bounds go back to
  // 0 so that all the room is free again.
  a.life[2] = 0;
  a.drop_front_gaps();
  EXPECT_EQ(a.first, 0u) << "all gaps: the slots start again at the beginning";
  EXPECT_EQ(a.end, 0u);
}
