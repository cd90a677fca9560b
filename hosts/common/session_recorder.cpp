#include "hosts/common/session_recorder.h"

#include <cmath>
#include <cstdio>

#include "app/entry.h"
#include "engine/director.h"
#include "engine/output_file.h"
#include "hosts/common/frame_loop.h"

namespace hosts {
namespace {

// Marks a frame in the recording's memory; its step in microseconds follows as a varint.
// Text lines are printable, so they never hold it.
constexpr std::uint8_t kFrameMarker = 1;
constexpr double kPointsPerUnit = 100;  // a recorded design point's precision

// A number as a script writes it: up to `decimals` places, no trailing zeros.
std::string number(double v, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  // Zeros are trimmed only after a decimal point, or 100 would become 1. With two places, 12.50
  // becomes 12.5 and 3.00 becomes 3.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.001 prints as -0.00 and is trimmed to this.
  if (s == "-0") s = "0";
  return s;
}

// Null means the command is no touch; SessionRecorder::dispatch() branches on that.
const char* phase(HostCommand::Kind kind) {
  using Kind = HostCommand::Kind;
  switch (kind) {
    case Kind::touch_began:
      return "began";
    case Kind::touch_moved:
      return "moved";
    case Kind::touch_ended:
      return "ended";
    case Kind::touch_cancelled:
      return "cancelled";
    default:
      return nullptr;
  }
}

}  // namespace

namespace {

// A design coordinate as a frame pixel on a side of `frame` pixels, as the sim hands it.
float to_pixel(double v, float frame, float design) {
  return static_cast<float>(v * frame / design);
}

// The frame pixel as the game's view reads it, in design units.
float to_design(float pixel, float frame, float design) {
  const float scale = frame / design;
  return scale > 0 ? pixel / scale : pixel;
}

// The pixel on a side of `frame` pixels the view reads as `target`: the nearest float to
// it that does, when one of the few around it does.
float pixel_reading(float target, float frame, float design) {
  const float first = target * (frame / design);
  float below = first, above = first;
  for (int i = 0; i < 64; ++i) {
    if (to_design(below, frame, design) == target) return below;
    if (to_design(above, frame, design) == target) return above;
    below = std::nextafter(below, -1e30f);
    above = std::nextafter(above, 1e30f);
  }
  return first;
}

}  // namespace

engine::Point design_to_frame(double x, double y) {
  const engine::View& view = engine::Director::shared_view();
  const engine::Size design = view.design_size();
  const engine::Size frame = view.frame_size();
  return {to_pixel(x, frame.width, design.width),
          to_pixel(design.height - y, frame.height, design.height)};
}

SurfaceSize recorded_surface(int width, int height) {
  while (width > kMaxRecordedSide || height > kMaxRecordedSide) {
    width = (width + 1) / 2;
    height = (height + 1) / 2;
  }
  return {width, height};
}

namespace {

// On one axis: the pixel of a `live` side that reads as the replay's `recorded` side reads
// design coordinate `v` (in pixel order: y counted from the top); false when none does.
bool axis_pixel(double v, float live, float recorded, float design, float& pixel) {
  const float target = to_design(to_pixel(v, recorded, design), recorded, design);
  pixel = pixel_reading(target, live, design);
  return to_design(pixel, live, design) == target;
}

}  // namespace

engine::Point touch_pixels(double& x, double& y, SurfaceSize recorded) {
  const engine::View& view = engine::Director::shared_view();
  const engine::Size design = view.design_size();
  const engine::Size frame = view.frame_size();
  const float rw = static_cast<float>(recorded.width), rh = static_cast<float>(recorded.height);
  if (recorded.width <= 0 || recorded.height <= 0 || (rw == frame.width && rh == frame.height))
    return design_to_frame(x, y);
  // A point no pixel here reads alike moves by a step or two of the recording's precision.
  auto snap = [](double& v, bool flip, float live, float rec, float side, float& pixel) {
    for (double step : {0.0, 1.0, -1.0, 2.0, -2.0}) {
      const double moved = v + step / kPointsPerUnit;
      if (axis_pixel(flip ? side - moved : moved, live, rec, side, pixel)) {
        v = moved;
        return;
      }
    }
    axis_pixel(flip ? side - v : v, live, rec, side, pixel);  // the nearest there is
  };
  engine::Point at;
  snap(x, false, frame.width, rw, design.width, at.x);
  snap(y, true, frame.height, rh, design.height, at.y);
  return at;
}

void SessionRecorder::add_line(const std::string& line) {
  data_.insert(data_.end(), line.begin(), line.end());
  data_.push_back('\n');
  put(line + '\n');
}

void SessionRecorder::put(const std::string& text) {
  std::string error;
  if (!file_.is_open() || file_.write(text, error)) return;
  // Told once; the recording in memory, and the game, go on.
  std::fprintf(stderr, "casebook: %s: the recording stops being written there\n", error.c_str());
  std::fflush(stderr);
  file_.close(error);
}

// A surface line naming the surface the recording gives: `width` x `height`, or halved.
std::string SessionRecorder::surface_line(const char* verb, int width, int height) {
  recorded_ = recorded_surface(width, height);
  return std::string(verb) + " " + std::to_string(recorded_.width) + " " +
         std::to_string(recorded_.height);
}

void SessionRecorder::start(int width, int height) {
  add_line(surface_line("start", width, height));
}

void SessionRecorder::start_game(int width, int height) {
  start(width, height);
  casebook::surface_created(width, height);
}

bool SessionRecorder::write_to(const std::string& path, std::string& error) {
  if (!file_.open(path, error)) return false;
  std::string so_far = script();
  so_far.resize(so_far.size() - 5);  // without its dump line
  if (file_.write(so_far, error)) return true;
  file_.close(error);
  return false;
}

bool SessionRecorder::dispatch(HostCommand c) {
  if (const char* p = phase(c.kind)) {
    const engine::Point d = engine::Director::shared_view().frame_to_view({c.x, c.y});
    const engine::Size design = engine::Director::shared_view().design_size();
    double x = std::round(d.x * kPointsPerUnit) / kPointsPerUnit;
    double y = std::round((design.height - d.y) * kPointsPerUnit) / kPointsPerUnit;
    const engine::Point at = touch_pixels(x, y, recorded_);
    c.x = at.x;
    c.y = at.y;
    add_line(std::string("touch ") + p + " " + std::to_string(c.id) + " " + number(x, 2) + " " +
             number(y, 2));
  } else if (c.kind == HostCommand::Kind::back) {
    add_line("back");
  } else if (c.kind == HostCommand::Kind::pause) {
    add_line("pause");
  } else if (c.kind == HostCommand::Kind::resume) {
    add_line("resume");
  }
  return hosts::dispatch(c);
}

double SessionRecorder::frame(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  if (seconds > 3600) seconds = 3600;
  const auto micros = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
  data_.push_back(kFrameMarker);
  for (std::uint64_t v = micros;; v >>= 7) {
    const auto low = static_cast<std::uint8_t>(v & 0x7f);
    if (v < 0x80) {
      data_.push_back(low);
      break;
    }
    data_.push_back(low | 0x80);
  }
  ++frames_;
  // The step as a script reads it back: the double nearest micros / 10^6.
  const double step = static_cast<double>(micros) / 1e6;
  if (file_.is_open()) put("frame " + number(step, 6) + '\n');
  return step;
}

void SessionRecorder::wait(double seconds) {
  long frames = std::lround(seconds * 60);
  // A wait line holds at most an hour of frames.
  for (; frames > 0; frames -= 216000) {
    const long now = frames < 216000 ? frames : 216000;
    // Four decimals are enough to recover the count: one frame is written 0.0167, and 0.0167 * 60
    // rounds back to 1.
    add_line("wait " + number(static_cast<double>(now) / 60, 4));
  }
}

void SessionRecorder::surface_created(int width, int height) {
  add_line(surface_line("surface", width, height));
  casebook::surface_created(width, height);
}

void SessionRecorder::surface_changed(int width, int height) {
  add_line(surface_line("resize", width, height));
  casebook::surface_changed(width, height);
}

void SessionRecorder::flag(int case_number, int value) {
  add_line("flag " + std::to_string(case_number) + " " + std::to_string(value));
}

std::string SessionRecorder::script() const {
  std::string out;
  out.reserve(data_.size() * 3);
  for (std::size_t i = 0; i < data_.size();) {
    if (data_[i] != kFrameMarker) {
      out += static_cast<char>(data_[i++]);
      continue;
    }
    std::uint64_t micros = 0;
    int shift = 0;
    // Reads the whole number right after its marker, so a byte of 1 inside it is not mistaken for
    // another marker.
    for (++i; i < data_.size(); ++i, shift += 7) {
      micros |= static_cast<std::uint64_t>(data_[i] & 0x7f) << shift;
      if (!(data_[i] & 0x80)) {
        ++i;
        break;
      }
    }
    out += "frame " + number(static_cast<double>(micros) / 1e6, 6) + "\n";
  }
  return out + "dump\n";
}

bool SessionRecorder::save(const std::string& path, std::string& error) const {
  return engine::write_output(path, script(), error);
}

void SessionRecorder::finish() {
  if (!file_.is_open()) return;
  put("dump\n");
  std::string error;
  if (file_.is_open() && !file_.close(error)) {
    std::fprintf(stderr, "casebook: %s\n", error.c_str());
    std::fflush(stderr);
  }
}

}  // namespace hosts
