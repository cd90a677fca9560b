/*
 * Checks the picture cache, mostly through sprites, which ask it for an image by file name. With
 * no PixelClaim alive, creating a sprite decodes its picture and leaves the pixels empty; while a
 * claim lives, the sprite takes its size from the header and the pixels come later through
 * decode_ahead, decode_now or finish_decode. The cache, its budget, the asset root, the log sink
 * and the known headers are shared by the whole process, so tests set what they depend on and put
 * the budget and sink back. Decode counts are compared with a baseline read inside the test.
 */
#include "engine/texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/pack/image_decode.h"
#include "engine/picture_headers.h"
#include "engine/sprite.h"
#include "fixtures.h"
#include "png_writer.h"

namespace {

// Two good pictures, and a text file under a .png name that is found but does not decode.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fixtures::make_folder("textures");
    fixtures::write_png(folder + "/small.png", 30, 20);
    fixtures::write_png(folder + "/wide.png", 200, 50);
    fixtures::write_text(folder + "/broken.png", "not a picture");
    engine::set_asset_root(folder);
    // Tests reuse names such as small.png in folders of their own, so an entry left by an earlier
    // test must not answer for this folder's file.
    engine::TextureCache::get().clear();
    engine::set_log_sink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    engine::set_log_sink({});
    engine::TextureCache::get().clear();
  }
  std::string folder;
  std::vector<std::string> lines;
};

TEST_F(TextureCacheTest, ASpriteTakesItsImageSize) {
  auto s = engine::Sprite::create("small.png");
  EXPECT_EQ(s->content_size(), (engine::Size{30, 20}));
  EXPECT_EQ(s->image_file(), "small.png");
  ASSERT_NE(s->texture(), nullptr);
  // Equal pointers show that a load by name returns the very object the sprite holds, not a second
  // decode of the file.
  EXPECT_EQ(s->texture(), engine::TextureCache::get().load("small.png")) << "shared";
}

TEST_F(TextureCacheTest, ReplacingTheImageTakesTheNewSize) {
  auto s = engine::Sprite::create("small.png");
  s->set_position({100, 100});
  s->set_scale(2, 1);
  s->set_image("wide.png");
  EXPECT_EQ(s->content_size(), (engine::Size{200, 50}));
  EXPECT_EQ(s->position(), (engine::Point{100, 100}));
  EXPECT_FLOAT_EQ(s->scale_x(), 2);
  // The box is centred on the position: 200 x 2 is 400 wide, from 100 - 200 = -100, and 50 x 1 is
  // 50 high, from 100 - 25 = 75.
  EXPECT_EQ(s->bounding_box(), (engine::Rect{{-100, 75}, {400, 50}}));
}

TEST_F(TextureCacheTest, MissingOrUnreadableImagesGiveEmptySpritesAndOneWarning) {
  for (const char* file : {"absent.png", "broken.png", "../escape.png"}) {
    // Starts the count afresh for this name. Both sprites below ask for it, so a single line shows
    // that the failure is remembered and not logged again.
    lines.clear();
    auto a = engine::Sprite::create(file);
    auto b = engine::Sprite::create(file);
    EXPECT_EQ(a->content_size(), (engine::Size{0, 0})) << file;
    EXPECT_EQ(a->texture(), nullptr) << file;
    ASSERT_EQ(lines.size(), 1u) << file;
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
  }
}

TEST_F(TextureCacheTest, ReloadDecodesEveryImageAgain) {
  auto t = engine::TextureCache::get().load("small.png");
  const auto generation = t->generation;
  engine::TextureCache::get().reload_all();
  // Read through the pointer taken before the reload: the texture is refilled in place, so holders
  // of it need not fetch it again, and a higher generation tells them that it changed.
  EXPECT_GT(t->generation, generation);
  EXPECT_EQ(t->width, 30);
  EXPECT_EQ(engine::TextureCache::get().reload_count(), 1u);
}

TEST_F(TextureCacheTest, PixelsAreKeptOnlyForARenderer) {
  EXPECT_TRUE(engine::TextureCache::get().load("small.png")->pixels.empty());
  // Drops the image loaded without pixels, so that the load under the claim starts from nothing.
  engine::TextureCache::get().clear();
  std::shared_ptr<engine::Texture> t;
  {
    // The claim lasts for this block. The pixels are read after it has ended, so they stay with a
    // texture that is still held.
    const engine::TextureCache::PixelClaim renderer;
    t = engine::TextureCache::get().load("small.png");
  }
  ASSERT_EQ(t->pixels.size(), 30u * 20 * 4);
  // The fixture colour 0xff3366ff as RGBA bytes, top row first.
  EXPECT_EQ(t->pixels[0], 0xff);
  EXPECT_EQ(t->pixels[1], 0x33);
  EXPECT_EQ(t->pixels[2], 0x66);
  EXPECT_EQ(t->pixels[3], 0xff);
}

// Headless a scene decodes each picture as it loads it: expecting one would decode it twice
// over for nothing. With a renderer the expected are held, each once, a missing one left out.
TEST_F(TextureCacheTest, ExpectedPicturesAreHeldOnlyForARenderer) {
  auto& cache = engine::TextureCache::get();
  const std::size_t decodes = cache.decode_count();
  engine::TextureCache::ExpectedPictures expected;
  expected.expect({"small.png"});
  // No claim is alive yet, so the names are passed over: nothing is held and nothing decoded.
  EXPECT_TRUE(expected.held().empty());
  EXPECT_EQ(cache.decode_count(), decodes);
  const engine::TextureCache::PixelClaim renderer;
  expected.expect({"wide.png", "absent.png", "small.png", "wide.png"});
  // Four names give two pictures: absent.png has no file and the second wide.png is a duplicate.
  // The order of first mention is kept, which the indexes below rely on.
  ASSERT_EQ(expected.held().size(), 2u);
  EXPECT_EQ(expected.held()[0]->file, "wide.png");
  EXPECT_EQ(expected.held()[0]->expected, 1);
  EXPECT_EQ(cache.decode_count(), decodes) << "decoded ahead, not now";
  // A reference of the test's own, so that the texture can still be examined after the next list
  // drops it.
  const std::shared_ptr<engine::Texture> small = expected.held()[1];
  // A new list replaces the old one. small.png goes from 1 to 0, while wide.png, in both lists,
  // stays at 1 and does not climb to 2.
  expected.expect({"wide.png"});
  EXPECT_EQ(small->expected, 0) << "let go";
  EXPECT_EQ(expected.held()[0]->expected, 1) << "held once, still";
}

TEST(AssetPath, StaysInsideTheRoot) {
  engine::set_asset_root("/packs/one");
  EXPECT_EQ(engine::asset_path("click 2.mp3"), "/packs/one/click 2.mp3");
  EXPECT_EQ(engine::asset_path("sub/a.png"), "/packs/one/sub/a.png");
  // A refused name gives an empty path. "a/../../x.png" starts inside, but its second ".." climbs
  // above the root: a, the root, then the root's parent.
  for (const char* bad : {"", "/etc/passwd", "../x.png", "a/../../x.png", ".."})
    EXPECT_EQ(engine::asset_path(bad), "") << bad;
}

}  // namespace

namespace {

// An image is live while a sprite holds it and kept once none does. There is no fixture here, so
// the test sets the root, the cache and the budget itself.
TEST(TextureCacheLifetime, AnUnusedImageIsKeptWithinTheBudget) {
  const std::string folder = fixtures::make_folder("lifetime");
  fixtures::write_png(folder + "/room.png", 64, 48);
  engine::set_asset_root(folder);
  auto& cache = engine::TextureCache::get();
  cache.clear();
  cache.set_budget(engine::TextureCache::kDefaultBudget);
  {
    // Both sprites end with this block, which moves their one image from live to kept.
    auto a = engine::Sprite::create("room.png");
    auto b = engine::Sprite::create("room.png");
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(cache.live_count(), 1u);
    EXPECT_EQ(cache.kept_bytes(), 0u) << "in use, not merely kept";
  }
  EXPECT_EQ(cache.live_count(), 0u);
  // 64 x 48 pixels at 4 bytes each, 12288 bytes. The size counts in full although no renderer
  // claimed the pixels.
  EXPECT_EQ(cache.kept_bytes(), 64u * 48 * 4);
  const std::size_t decodes = cache.decode_count();
  auto again = engine::Sprite::create("room.png");
  ASSERT_NE(again->texture(), nullptr);
  EXPECT_EQ(again->content_size(), (engine::Size{64, 48}));
  EXPECT_EQ(cache.decode_count(), decodes) << "taken from the kept image";
  // Three sprites have asked for the file since the clear, yet it is listed once.
  EXPECT_EQ(cache.requested_files(), (std::vector<std::string>{"room.png"}));

  // With no budget an image goes with the last sprite that showed it.
  cache.set_budget(0);
  // Watches the texture without owning it; a shared pointer here would keep it in use and the
  // check below could not pass.
  std::weak_ptr<engine::Texture> seen = again->texture();
  again.reset();
  cache.trim();
  EXPECT_TRUE(seen.expired());
  EXPECT_EQ(cache.kept_bytes(), 0u);
  // The budget belongs to the shared cache, so leaving it at 0 would change what later tests see
  // kept.
  cache.set_budget(engine::TextureCache::kDefaultBudget);
  cache.clear();
}

TEST(TextureCacheLifetime, TheLeastRecentlyUsedGoFirst) {
  const std::string folder = fixtures::make_folder("lru");
  for (const char* f : {"a.png", "b.png", "c.png", "d.png"})
    fixtures::write_png(folder + "/" + f, 10, 10);
  engine::set_asset_root(folder);
  auto& cache = engine::TextureCache::get();
  cache.clear();
  constexpr std::size_t kImage = 10 * 10 * 4;
  // Room for two of the four images: 2 x 400 = 800 bytes.
  cache.set_budget(2 * kImage);
  auto a = engine::Sprite::create("a.png");
  auto b = engine::Sprite::create("b.png");
  auto c = engine::Sprite::create("c.png");
  b.reset();  // unused first, so least recently used
  // Only b is unused here, 400 bytes of the 800, so it stays for now. Trimming between the
  // releases sets b's disuse apart from that of a and c.
  cache.trim();
  a.reset();
  c.reset();
  // Three unused images now come to 1200 bytes against 800, so one has to go.
  cache.trim();
  EXPECT_EQ(cache.kept_bytes(), 2 * kImage);
  // a and c were in use until later than b: b went.
  std::size_t decodes = cache.decode_count();
  auto a2 = engine::Sprite::create("a.png");
  auto c2 = engine::Sprite::create("c.png");
  // a and c come back from the kept images without a decode; b, created next, costs one.
  EXPECT_EQ(cache.decode_count(), decodes);
  auto b2 = engine::Sprite::create("b.png");
  EXPECT_EQ(cache.decode_count(), decodes + 1);
  // Images in use never count against the budget, and are never let go.
  auto d = engine::Sprite::create("d.png");
  // Four images in use are 1600 bytes, twice the budget, and all stay.
  EXPECT_EQ(cache.live_count(), 4u);
  EXPECT_EQ(cache.kept_bytes(), 0u);
  // A new surface lets the unused ones go rather than decode them.
  a2.reset();
  b2.reset();
  // a and b are now unused but fit the budget exactly, so it is the reload and not the budget that
  // drops them. Decoding all four again would add 4 to this count.
  decodes = cache.decode_count();
  cache.reload_all();
  EXPECT_EQ(cache.decode_count(), decodes + 2) << "c and d, which are shown";
  EXPECT_EQ(cache.kept_bytes(), 0u);
  cache.set_budget(engine::TextureCache::kDefaultBudget);
  cache.clear();
}

}  // namespace

namespace {

// Pictures of sprites made while a renderer claims pixels: their size from the header at
// once, their pixels decoded ahead in frame slices or when first drawn.
class DeferredDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fixtures::make_folder("deferred");
    engine::set_asset_root(folder);
    engine::TextureCache::get().clear();
    engine::set_log_sink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    engine::set_log_sink({});
    engine::TextureCache::get().clear();
  }
  void write(const std::string& name, const std::string& bytes) {
    fixtures::write_text(folder + "/" + name, bytes);
  }
  // The bytes of a 6 x 4 PNG. The colour types used here are PNG's own: 0 grey, 2 RGB, 3 palette,
  // 4 grey with alpha, 6 RGB with alpha.
  static std::string picture(int colour_type, std::vector<std::uint8_t> trns = {}) {
    fixtures::PngPicture p;
    p.width = 6;
    p.height = 4;
    p.colour_type = colour_type;
    // Samples stay within 0 to 2, so for colour type 3 they are valid indexes into the palette of
    // three RGB entries set below.
    p.sample = [](int x, int y, int c) { return static_cast<unsigned>((x + y + c) % 3); };
    if (colour_type == 3) p.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    p.trns = std::move(trns);
    return fixtures::write_png_bytes(p);
  }
  std::string folder;
  std::vector<std::string> lines;
};

TEST_F(DeferredDecodeTest, ASpriteHasItsSizeAtOnceAndItsPixelsWhenDecoded) {
  fixtures::write_png(folder + "/room.png", 40, 30);
  const engine::TextureCache::PixelClaim renderer;
  auto& cache = engine::TextureCache::get();
  const std::size_t decodes = cache.decode_count();
  auto s = engine::Sprite::create("room.png");
  EXPECT_EQ(s->content_size(), (engine::Size{40, 30}));
  // A sprite that was not moved sits at the origin, and its box is centred there: half of 40 and
  // of 30 to either side. The box needs no pixels.
  EXPECT_EQ(s->bounding_box(), (engine::Rect{{-20, -15}, {40, 30}}));
  ASSERT_NE(s->texture(), nullptr);
  EXPECT_FALSE(s->texture()->decoded);
  EXPECT_TRUE(s->texture()->pixels.empty());
  EXPECT_EQ(cache.decode_count(), decodes);
  EXPECT_EQ(cache.pending_count(), 1u);
  EXPECT_EQ(cache.decode_ahead(0), 0u) << "no slice, no decode";
  // The return value counts the pictures dealt with in this slice, and the one decoded leaves the
  // pending count.
  EXPECT_EQ(cache.decode_ahead(1.0), 1u);
  EXPECT_TRUE(s->texture()->decoded);
  ASSERT_EQ(s->texture()->pixels.size(), 40u * 30 * 4);
  EXPECT_EQ(s->texture()->pixels[1], 0x33);
  EXPECT_EQ(cache.pending_count(), 0u);
  // A load that needs the pixels now gets them from the same image, decoded once.
  auto other = engine::Sprite::create("room.png");
  // Under a claim load() needs the pixels at once, where creating a sprite does not. They are
  // already there, so the count below has risen by one in all.
  EXPECT_EQ(cache.load("room.png"), s->texture());
  EXPECT_EQ(cache.decode_count(), decodes + 1);
}

TEST_F(DeferredDecodeTest, AnImageTooLargeForASliceWaitsAWhileThenIsDecodedAlone) {
  fixtures::write_png(folder + "/big.png", 600, 400);
  fixtures::write_png(folder + "/small.png", 8, 8);
  const engine::TextureCache::PixelClaim renderer;
  auto& cache = engine::TextureCache::get();
  auto big = engine::Sprite::create("big.png");
  auto small = engine::Sprite::create("small.png");
  // 240000 pixels at the starting guess of 20 ns each is 4.8 ms, over a 1 ms slice.
  int frames = 0;
  while (cache.decode_ahead(0.001) == 0 && frames < 100) ++frames;
  EXPECT_GT(frames, 5) << "it waited";
  EXPECT_LT(frames, 100) << "but not for ever";
  EXPECT_TRUE(big->texture()->decoded);
  EXPECT_FALSE(small->texture()->decoded) << "alone in its frame";
  EXPECT_EQ(cache.decode_ahead(0.001), 1u);
}

TEST_F(DeferredDecodeTest, APictureWhoseHeaderReadsButWhosePixelsDoNotDrawsNothing) {
  std::string png = picture(2);
  // The first 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk (length 4, type 4,
  // data 13, checksum 4). Keeping them whole lets the size be read, while the IDAT put after them
  // holds no valid image data.
  png =
      png.substr(0, 33) + fixtures::png_chunk("IDAT", "garbage") + fixtures::png_chunk("IEND", "");
  write("torn.png", png);
  const engine::TextureCache::PixelClaim renderer;
  auto s = engine::Sprite::create("torn.png");
  EXPECT_EQ(s->content_size(), (engine::Size{6, 4}));
  // No warning yet: the header was good, and the pixels have not been tried.
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(engine::TextureCache::get().decode_now(*s->texture()));
  // The failure is remembered, so a renderer that asks again on a later frame gets the same answer
  // without a second warning.
  EXPECT_FALSE(engine::TextureCache::get().decode_now(*s->texture())) << "tried once";
  EXPECT_TRUE(s->texture()->pixels.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("torn.png"), std::string::npos) << lines[0];
}

TEST_F(DeferredDecodeTest, OpaqueOnlyWithoutAlphaOrATransparentColour) {
  // The answer comes from the file's structure, not from its pixels. In the last case tRNS names
  // the colour 0, 0, 0 as transparent, but the RGB samples of a pixel are 0, 1 and 2 in some
  // rotation, so no pixel has that colour and the picture still counts as not opaque. In the
  // palette case the two bytes are the alphas of entries 0 and 1; by the PNG standard an entry
  // without one is opaque.
  struct Case {
    const char* what;
    std::string png;
    bool opaque;
  } cases[] = {
      {"grey", picture(0), true},
      {"colour", picture(2), true},
      {"palette", picture(3), true},
      {"grey and alpha", picture(4), false},
      {"colour and alpha", picture(6), false},
      {"palette with a transparent entry", picture(3, {0xff, 0x00}), false},
      {"colour with a transparent colour", picture(2, {0, 0, 0, 0, 0, 0}), false},
  };
  const engine::TextureCache::PixelClaim renderer;
  int n = 0;
  for (const Case& c : cases) {
    // A name of its own for each case; with one shared name the cache could answer with the
    // previous case's picture.
    const std::string name = "p" + std::to_string(n++) + ".png";
    write(name, c.png);
    auto s = engine::Sprite::create(name);
    ASSERT_NE(s->texture(), nullptr) << c.what;
    EXPECT_EQ(s->texture()->opaque, c.opaque) << c.what;
  }
}

TEST_F(DeferredDecodeTest, ASurfaceLostBeforeAPictureIsDecodedLeavesItToItsTurn) {
  fixtures::write_png(folder + "/shown.png", 10, 10);
  fixtures::write_png(folder + "/later.png", 10, 10);
  const engine::TextureCache::PixelClaim renderer;
  auto& cache = engine::TextureCache::get();
  auto shown = engine::Sprite::create("shown.png");
  auto later = engine::Sprite::create("later.png");
  // Of the two pictures only this one has been decoded before the surface is lost, and that is
  // what reload_all goes by: it decodes shown.png again at once and leaves later.png pending.
  ASSERT_TRUE(cache.decode_now(*shown->texture()));
  shown->texture()->pixels.clear();  // as a renderer leaves it once uploaded
  const std::size_t decodes = cache.decode_count();
  cache.reload_all();
  EXPECT_EQ(cache.decode_count(), decodes + 1);
  EXPECT_EQ(shown->texture()->pixels.size(), 10u * 10 * 4) << "up again for the new surface";
  EXPECT_FALSE(later->texture()->decoded);
  EXPECT_EQ(cache.decode_ahead(1.0), 1u);
  EXPECT_EQ(later->texture()->pixels.size(), 10u * 10 * 4);
}

// A decoder elsewhere (the page's worker) is handed each picture as it is loaded, and those
// decode_ahead would decode; its pixels are taken once, a decode done here meanwhile wins, and
// a failed or mis-sized answer leaves the picture to be decoded here in its turn.
TEST_F(DeferredDecodeTest, PicturesDecodedElsewhereAreTakenOnceOrDecodedHereAfterAll) {
  fixtures::write_png(folder + "/room.png", 40, 30);
  fixtures::write_png(folder + "/card.png", 12, 10);
  fixtures::write_png(folder + "/item.png", 8, 6);
  const engine::TextureCache::PixelClaim renderer;
  auto& cache = engine::TextureCache::get();
  // Holds the textures and a copy of the bytes, as the bytes reach the callback by reference and
  // are used again after it has returned.
  std::vector<std::pair<std::shared_ptr<engine::Texture>, std::vector<std::uint8_t>>> handed;
  bool take_items = false;
  cache.set_decode_elsewhere(
      [&](const std::shared_ptr<engine::Texture>& t, const std::vector<std::uint8_t>& bytes) {
        handed.emplace_back(t, bytes);
        // True takes the picture on and false declines it. Just item.png is declined, until
        // take_items is set.
        return take_items || t->file != "item.png";
      });
  auto room = engine::Sprite::create("room.png");
  auto card = engine::Sprite::create("card.png");
  auto item = engine::Sprite::create("item.png");
  ASSERT_EQ(handed.size(), 3u) << "each as it is loaded";
  EXPECT_TRUE(room->texture()->decoding_elsewhere);
  EXPECT_FALSE(item->texture()->decoding_elsewhere) << "declined";
  // decode_ahead offers the declined one again, and it is taken this time.
  take_items = true;
  // Handing a picture over counts as 1, like a decode. room and card are already elsewhere and are
  // passed over.
  EXPECT_EQ(cache.decode_ahead(1.0), 1u);
  ASSERT_EQ(handed.size(), 4u);
  EXPECT_EQ(handed[3].first, item->texture());
  EXPECT_TRUE(item->texture()->decoding_elsewhere);
  EXPECT_EQ(cache.decode_ahead(1.0), 0u) << "none handed twice, none decoded here";
  EXPECT_EQ(handed.size(), 4u);
  // The callback refers to locals of this test, so it must not outlive them. Without it,
  // decode_ahead below decodes here again.
  cache.set_decode_elsewhere({});
  EXPECT_FALSE(room->texture()->decoded);

  // The room's answer: decode_png's pixels of the bytes it was handed.
  int w = 0, h = 0;
  engine::PixelBuffer pixels;
  const std::vector<std::uint8_t>& bytes = handed[0].second;
  ASSERT_TRUE(engine::decode_png(bytes.data(), bytes.size(), w, h, &pixels));
  // Copied before the buffer is moved into finish_decode, after which pixels can no longer be
  // relied on.
  const std::uint8_t second = pixels[1];
  cache.finish_decode(*room->texture(), w, h, std::move(pixels));
  EXPECT_TRUE(room->texture()->decoded);
  EXPECT_NE(room->texture()->generation, 0u);
  ASSERT_EQ(room->texture()->pixels.size(), 40u * 30 * 4);
  EXPECT_EQ(room->texture()->pixels[1], second);
  // A second answer for a decoded picture changes nothing.
  const std::uint64_t generation = room->texture()->generation;
  // An all-zero picture of the right size: had it been taken, the byte compared below would no
  // longer match.
  cache.finish_decode(*room->texture(), 40, 30,
                      engine::PixelBuffer(std::vector<std::uint8_t>(40 * 30 * 4, 0)));
  EXPECT_EQ(room->texture()->generation, generation);
  EXPECT_EQ(room->texture()->pixels[1], second);

  // The card's answer is the wrong size: refused, and the card decoded here in its turn.
  cache.finish_decode(*card->texture(), 13, 10,
                      engine::PixelBuffer(std::vector<std::uint8_t>(13 * 10 * 4, 0)));
  // 13 x 10 does not match the 12 x 10 of the header. Refusing the answer also puts the card back
  // in the queue, so the next slice counts 1; item is still elsewhere and adds nothing.
  EXPECT_FALSE(card->texture()->decoded);
  EXPECT_EQ(cache.decode_ahead(1.0), 1u);
  EXPECT_TRUE(card->texture()->decoded);
  EXPECT_EQ(card->texture()->pixels.size(), 12u * 10 * 4);

  // Drawn before its answer: decoded at once here, and the late failure changes nothing.
  EXPECT_TRUE(cache.decode_now(*item->texture()));
  EXPECT_FALSE(item->texture()->decoding_elsewhere);
  const std::uint64_t drawn = item->texture()->generation;
  // The answer of a decoder that failed: no size and no pixels. It must not undo what decode_now
  // has done.
  cache.finish_decode(*item->texture(), 0, 0, {}, true);
  EXPECT_TRUE(item->texture()->decoded);
  EXPECT_EQ(item->texture()->generation, drawn);
  EXPECT_EQ(item->texture()->pixels.size(), 8u * 6 * 4);
}

}  // namespace

namespace {

// A picture whose file has not come yet (a host fetching the pack in parts), known by the
// header the host gave.
TEST_F(DeferredDecodeTest, APictureKnownByItsHeaderWaitsForItsFileThenDecodes) {
  // The table of known headers is shared by the process and SetUp does not empty it, so the test
  // does so before and after.
  engine::forget_picture_headers();
  engine::know_picture_header("later.png", {40, 30, true});
  // One pixel over the largest side allowed, so the header is refused and the sprite gets no
  // texture, as for a missing file.
  engine::know_picture_header("huge.png", {engine::kMaxImageSide + 1, 10, false});
  const engine::TextureCache::PixelClaim renderer;
  auto& cache = engine::TextureCache::get();
  auto s = engine::Sprite::create("later.png");
  ASSERT_NE(s->texture(), nullptr);
  EXPECT_EQ(s->content_size(), (engine::Size{40, 30}));
  EXPECT_TRUE(s->texture()->opaque);
  EXPECT_FALSE(s->texture()->decoded);
  EXPECT_EQ(engine::Sprite::create("huge.png")->texture(), nullptr) << "not a picture's size";
  EXPECT_EQ(lines.size(), 1u) << "the huge one is missing";
  lines.clear();

  // Frames go by before the file comes: nothing is decoded, nothing is given up.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.decode_ahead(1.0), 0u);
  EXPECT_EQ(cache.pending_count(), 1u);
  EXPECT_FALSE(s->texture()->decoded);
  EXPECT_TRUE(lines.empty());

  fixtures::write_png(folder + "/later.png", 40, 30);
  // The file is on disk by now, but the picture is not tried again until files_arrived() is
  // called; a host that left the call out would see it wait on.
  EXPECT_EQ(cache.decode_ahead(1.0), 0u) << "set aside until the host says files came";
  cache.files_arrived();
  EXPECT_EQ(cache.decode_ahead(1.0), 1u);
  EXPECT_TRUE(s->texture()->decoded);
  ASSERT_EQ(s->texture()->pixels.size(), 40u * 30 * 4);
  EXPECT_EQ(s->texture()->pixels[1], 0x33);
  EXPECT_TRUE(lines.empty());
  engine::forget_picture_headers();
}

TEST_F(DeferredDecodeTest, APictureDrawnBeforeItsFileCameDrawsNothingAndSaysSo) {
  engine::forget_picture_headers();
  engine::know_picture_header("early.png", {8, 8, false});
  const engine::TextureCache::PixelClaim renderer;
  auto s = engine::Sprite::create("early.png");
  EXPECT_EQ(s->content_size(), (engine::Size{8, 8}));
  // Drawing cannot wait for the file, so this fails at once and logs a warning, where decode_ahead
  // would quietly leave the picture pending.
  EXPECT_FALSE(engine::TextureCache::get().decode_now(*s->texture()));
  EXPECT_TRUE(s->texture()->pixels.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("early.png"), std::string::npos) << lines[0];
  // A file that is there is read as it is, whatever header was given.
  fixtures::write_png(folder + "/here.png", 12, 6);
  engine::know_picture_header("here.png", {99, 99, true});
  // The header claimed 99 x 99, but the file's own 12 x 6 wins: a given header stands in only
  // while the file is absent.
  EXPECT_EQ(engine::Sprite::create("here.png")->content_size(), (engine::Size{12, 6}));
  engine::forget_picture_headers();
}

}  // namespace
