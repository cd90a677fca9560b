// Median cut with k-means refinement over the distinct colours of the pictures, weighted by
// how many pixels have each.
#include "assets/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace casebook::assets {
namespace {

// A colour as one number, red in the top byte; every fully clear pixel is 0.
using Key = std::uint32_t;

// The alpha sits in the low byte, so a pixel that shows at all never has key 0: opaque red is
// 0xFF0000FF. Dropping the red, green and blue of clear pixels makes them one entry in the
// histogram and the caches below.
Key key_of(Colour c) {
  if (c.a == 0) return 0;
  return Key(c.r) << 24 | Key(c.g) << 16 | Key(c.b) << 8 | c.a;
}

// Channels 0 to 3 are red, green, blue and alpha: i = 0 shifts by 24, i = 3 by 0.
int channel(Key k, int i) {
  return int((k >> (24 - 8 * i)) & 255);
}

Colour colour_of(Key k) {
  return {std::uint8_t(channel(k, 0)), std::uint8_t(channel(k, 1)), std::uint8_t(channel(k, 2)),
          std::uint8_t(channel(k, 3))};
}

struct Weighted {
  Key colour;
  std::uint32_t count;
};

// Colours [begin, end) of the sorted list: their summed squared error about their mean, and
// the channel along which they spread most.
struct Box {
  std::size_t begin, end;
  double error = 0;
  int axis = 0;
};

// The range must not be empty, since the weight n divides. The squared error about the mean comes
// from running sums in one pass: values 10 and 20 with one pixel each give 500 - 30 * 30 / 2 = 50.
Box measure(const std::vector<Weighted>& colours, std::size_t begin, std::size_t end) {
  double n = 0, sum[4] = {0, 0, 0, 0}, squares[4] = {0, 0, 0, 0};
  for (std::size_t i = begin; i < end; ++i) {
    const double w = colours[i].count;
    for (int k = 0; k < 4; ++k) {
      const double v = channel(colours[i].colour, k);
      sum[k] += v * w;
      squares[k] += v * v * w;
    }
    n += w;
  }
  Box box{begin, end};
  double widest = -1;
  for (int k = 0; k < 4; ++k) {
    const double spread = squares[k] - sum[k] * sum[k] / n;
    box.error += spread;
    if (spread > widest) widest = spread, box.axis = k;
  }
  // Set outright, because rounding in the subtraction could leave a tiny error, and the cutting
  // loop needs two colours to make two boxes.
  if (end - begin < 2) box.error = 0;  // one colour: nothing to cut
  return box;
}

long distance2(Key k, Colour c) {
  const long dr = channel(k, 0) - c.r, dg = channel(k, 1) - c.g, db = channel(k, 2) - c.b,
             da = channel(k, 3) - c.a;
  return dr * dr + dg * dg + db * db + da * da;
}

// The palette must hold at least one colour. On a tie the lowest index wins, and an exact match
// ends the search early.
std::size_t nearest_index(const std::vector<Colour>& palette, Key k) {
  std::size_t best = 0;
  long best_distance = distance2(k, palette[0]);
  for (std::size_t i = 1; i < palette.size() && best_distance > 0; ++i) {
    const long d = distance2(k, palette[i]);
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

constexpr int kRefinements = 6;

// The 4 x 4 ordered dither pattern and how far (in channel steps) it nudges a colour.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr float kDitherSpread = 6;

}  // namespace

Palette Palette::of(const std::vector<const Image*>& pictures, int most) {
  std::unordered_map<Key, std::uint32_t> histogram;
  for (const Image* img : pictures) {
    for (std::size_t i = 0; i < img->rgba.size(); i += 4) {
      const std::uint8_t* p = &img->rgba[i];
      ++histogram[key_of(Colour{p[0], p[1], p[2], p[3]})];
    }
  }
  std::vector<Weighted> colours;
  colours.reserve(histogram.size());
  for (const auto& [k, n] : histogram) colours.push_back({k, n});
  // A hash map has no fixed order, so sorting by key is what makes the result independent of how
  // the map was filled.
  std::sort(colours.begin(), colours.end(),
            [](const Weighted& a, const Weighted& b) { return a.colour < b.colour; });

  Palette out;
  if (colours.size() <= std::size_t(std::max(1, most))) {
    for (const Weighted& w : colours) out.colours_.push_back(colour_of(w.colour));
    return out;
  }

  // Cut the box that errs most at the weighted median of its widest channel.
  std::vector<Box> boxes{measure(colours, 0, colours.size())};
  // Each pass replaces one box with two, so the boxes stay non-empty, never overlap and together
  // cover the whole list.
  while (int(boxes.size()) < most) {
    const auto worst = std::max_element(
        boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->error <= 0) break;
    // A copy, because *worst is overwritten by the first half while box.end is still needed for
    // the second. push_back comes last since it may move the boxes and leave `worst` dangling.
    const Box box = *worst;
    const int axis = box.axis;
    // Only this box's own range is reordered, so the other boxes' indices stay valid. Ties fall
    // back to the whole key, as std::sort promises no order among equals.
    std::sort(colours.begin() + long(box.begin), colours.begin() + long(box.end),
              [axis](const Weighted& a, const Weighted& b) {
                const int ca = channel(a.colour, axis), cb = channel(b.colour, axis);
                return ca != cb ? ca < cb : a.colour < b.colour;
              });
    double total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    // Starting at begin + 1 and stopping by end - 1 leaves a colour on each side. Counts 1, 1, 6,
    // 2 total 10: below goes 1, 2, 8, and the cut falls before the last colour.
    std::size_t cut = box.begin + 1;
    double below = colours[box.begin].count;
    while (cut + 1 < box.end && below < total / 2) below += colours[cut++].count;
    *worst = measure(colours, box.begin, cut);
    boxes.push_back(measure(colours, cut, box.end));
  }
  // Per box, four channel sums weighted by pixels, then the pixel count.
  std::vector<std::array<double, 5>> sums(boxes.size());
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    sums[b] = {0, 0, 0, 0, 0};
    for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      for (int k = 0; k < 4; ++k)
        sums[b][k] += double(channel(colours[i].colour, k)) * colours[i].count;
      sums[b][4] += colours[i].count;
    }
  }
  auto means = [&]() {
    for (std::size_t b = 0; b < sums.size(); ++b) {
      if (sums[b][4] == 0) continue;  // held no pixel this round: stays where it was
      auto mean = [&](int k) { return std::uint8_t(std::lround(sums[b][k] / sums[b][4])); };
      out.colours_[b] = Colour{mean(0), mean(1), mean(2), mean(3)};
    }
  };
  // means() writes by index, so the palette needs its full size first. This first call turns the
  // boxes into starting colours.
  out.colours_.resize(boxes.size());
  means();
  // Every colour is assigned against the same palette, which moves only after the whole pass. The
  // boxes no longer matter here: a colour may change to any nearer entry.
  for (int round = 0; round < kRefinements; ++round) {
    for (auto& s : sums) s = {0, 0, 0, 0, 0};
    for (const Weighted& w : colours) {
      auto& s = sums[nearest_index(out.colours_, w.colour)];
      for (int k = 0; k < 4; ++k) s[k] += double(channel(w.colour, k)) * w.count;
      s[4] += w.count;
    }
    means();
  }
  return out;
}

Colour Palette::nearest(Colour c) const {
  return colours_[nearest_index(colours_, key_of(c))];
}

Image Palette::apply(const Image& img) const {
  Image out = img;
  // Remembers the answer per distinct colour, so the search through the palette runs once for each
  // rather than once a pixel.
  std::unordered_map<Key, Colour> chosen;
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    std::uint8_t* p = &out.rgba[i];
    const Key k = key_of(Colour{p[0], p[1], p[2], p[3]});
    auto it = chosen.find(k);
    if (it == chosen.end()) it = chosen.emplace(k, colours_[nearest_index(colours_, k)]).first;
    const Colour c = it->second;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  return out;
}

Colour Palette::dithered(Colour c, int x, int y) const {
  const Colour plain = nearest(c);
  // The alpha test is needed as well: a clear pixel with leftover red, green or blue may differ
  // from its palette colour and would otherwise be nudged.
  if (plain == c || c.a == 0) return plain;
  // t runs from -0.46875 to 0.46875 and averages zero over the 16 cells. A value of 100 becomes 97
  // at (0, 0) and 103 at (0, 3).
  const float t = (kBayer[y & 3][x & 3] + 0.5f) / 16 - 0.5f;
  auto nudged = [t](std::uint8_t v) {
    return std::uint8_t(std::clamp(int(std::lround(v + t * kDitherSpread)), 0, 255));
  };
  return nearest(Colour{nudged(c.r), nudged(c.g), nudged(c.b), c.a});
}

Image Palette::dithered(const Image& img) const {
  Image out = img;
  std::unordered_map<std::uint64_t, Colour> chosen;  // colour and place in the pattern
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Colour c = img.at(x, y);
      // The place affects the result only through x & 3 and y & 3, so four bits below the 32-bit
      // colour suffice: (5, 6) gives 2 * 4 + 1 = 9.
      const std::uint64_t k = std::uint64_t(key_of(c)) << 4 | std::uint64_t((y & 3) * 4 + (x & 3));
      auto it = chosen.find(k);
      if (it == chosen.end()) it = chosen.emplace(k, dithered(c, x, y)).first;
      out.set(x, y, it->second);
    }
  }
  return out;
}

Image Palette::diffused(const Image& img) const {
  Image out = img;
  const int w = img.width;
  // The error carried into this row and the next, per channel, one pixel of margin each side.
  std::vector<float> here(std::size_t(w + 2) * 3), below(here.size());
  std::unordered_map<Key, std::size_t> chosen;
  for (int y = 0; y < img.height; ++y) {
    // What the previous row left in `below` becomes this row's carried error, and the old buffer
    // is cleared for the next row.
    std::swap(here, below);
    std::fill(below.begin(), below.end(), 0.0f);
    for (int x = 0; x < w; ++x) {
      const Colour c = img.at(x, y);
      float want[3];
      std::uint8_t v[3];
      for (int k = 0; k < 3; ++k) {
        const float channel = k == 0 ? c.r : k == 1 ? c.g : c.b;
        // Pixel x reads slot x + 1, so the margin slots take error that falls off the sides and
        // are never read.
        want[k] = channel + here[std::size_t(x + 1) * 3 + k];
        v[k] = std::uint8_t(std::clamp(int(std::lround(want[k])), 0, 255));
      }
      const Key key = key_of(Colour{v[0], v[1], v[2], c.a});
      auto it = chosen.find(key);
      if (it == chosen.end()) it = chosen.emplace(key, nearest_index(colours_, key)).first;
      const Colour got = colours_[it->second];
      out.set(x, y, got);
      // A clear pixel passes nothing on, and the error that reached it ends here.
      if (c.a == 0) continue;
      const float got_v[3] = {float(got.r), float(got.g), float(got.b)};
      for (int k = 0; k < 3; ++k) {
        // Measured from the unclamped value, so what clamping cut off is carried too. An error of
        // 16 sends 7 right, 3 below left, 5 below and 1 below right, 16 in all.
        const float e = want[k] - got_v[k];
        here[std::size_t(x + 2) * 3 + k] += e * 7 / 16;
        below[std::size_t(x) * 3 + k] += e * 3 / 16;
        below[std::size_t(x + 1) * 3 + k] += e * 5 / 16;
        below[std::size_t(x + 2) * 3 + k] += e * 1 / 16;
      }
    }
  }
  return out;
}

}  // namespace casebook::assets
