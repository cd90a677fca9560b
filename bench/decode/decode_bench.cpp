// Decoding a 1024 x 768 RGBA PNG to RGBA8 in memory: the engine's decoder, and libpng
// through SDL2_image with the copy-out it needs, for comparison. Two pictures: a pack
// picture (flat colours, 35 KB) and one of noise (as hard to inflate as a photograph).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "assets/image.h"
#include "engine/backends/sdl/rgba_pixels.h"
#include "engine/pack/image_decode.h"

namespace {

std::vector<std::uint8_t> picture_bytes(bool noise) {
  if (noise) {
    casebook::assets::Image img(1024, 768);
    std::uint32_t x = 12345;
    for (auto& byte : img.rgba) {
      x = x * 1664525u + 1013904223u;
      byte = std::uint8_t(x >> 24);
    }
    return casebook::assets::encode_png(img);
  }
  std::ifstream in(CASEBOOK_BENCH_PICTURE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void EngineDecoder(benchmark::State& state) {
  const auto bytes = picture_bytes(state.range(0) == 1);
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    int w = 0, h = 0;
    if (!engine::decode_png(bytes.data(), bytes.size(), w, h, &pixels))
      state.SkipWithError("does not decode");
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(EngineDecoder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SdlImageLibpng(benchmark::State& state) {
  const auto bytes = picture_bytes(state.range(0) == 1);
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    int w = 0, h = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!engine::take_rgba_pixels(IMG_Load_RW(rw, 1), w, h, &pixels))
      state.SkipWithError("does not decode");
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(SdlImageLibpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
