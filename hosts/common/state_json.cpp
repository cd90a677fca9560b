/*
 * Builds a JSON snapshot from the shared director, the progress flags and the caller's events.
 * state_json walks the running layer's children in draw order and hands each to node_json, which
 * sends geometry through round4 and names and contents through json_text. node_json does not
 * descend into a node's own children.
 */
#include "hosts/common/state_json.h"

#include <cmath>

#include "app/progress.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/pack/safe_text.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "hosts/common/event_log.h"

namespace hosts {
namespace {

// Rounds away float noise so dumps stay readable and stable.
double round4(double v) {
  double r = std::round(v * 1e4) / 1e4;
  // A tiny negative such as -0.00003 rounds to -0.0, which compares equal to 0 and so leaves as
  // plain 0.0, not "-0.0" in the dump.
  return r == 0 ? 0.0 : r;
}

// The text as valid UTF-8 (a byte that is not is replaced by U+FFFD), which JSON can hold.
std::string json_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = engine::utf8_length(text.substr(i));
    // Skipping one byte keeps the loop moving and retries from the next; invalid UTF-8 left in
    // would make nlohmann's dump() throw by default.
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace

nlohmann::json node_json(engine::Node& node) {
  nlohmann::json j;
  j["name"] = json_text(node.name());
  const std::string kind = node.kind();
  j["kind"] = kind;
  // The image, text and file keys exist only when the cast succeeds, so readers must treat them as
  // optional.
  if (auto* s = dynamic_cast<engine::Sprite*>(&node)) j["image"] = json_text(s->image_file());
  if (auto* l = dynamic_cast<engine::Label*>(&node)) j["text"] = json_text(l->text());
  if (auto* p = dynamic_cast<engine::ParticleSystem*>(&node)) j["file"] = json_text(p->file());
  j["x"] = round4(node.position().x);
  j["y"] = round4(node.position().y);
  const engine::Rect b = node.bounding_box();
  j["box"] = {round4(b.min_x()), round4(b.min_y()), round4(b.max_x()), round4(b.max_y())};
  j["scale"] = {round4(node.scale_x()), round4(node.scale_y())};
  j["rotation"] = round4(node.rotation());
  j["opacity"] = node.opacity();
  j["visible"] = node.visible();
  j["z"] = node.z_order();
  j["actions"] = node.running_action_count();
  return j;
}

nlohmann::json state_json(nlohmann::json events) {
  auto& director = engine::Director::get();
  engine::Layer* layer = director.running_layer();
  // Made an array up front so that no running layer gives [] and not null.
  nlohmann::json nodes = nlohmann::json::array();
  if (layer)
    for (engine::Node* n : layer->children_in_draw_order()) nodes.push_back(node_json(*n));
  nlohmann::json flags = nlohmann::json::array();
  // Cases count from 1, so case 1's flag sits at index 0.
  for (int i = 1; i <= casebook::kCaseCount; ++i) flags.push_back(casebook::progress_flag(i));
  return {{"time", game_time()},
          {"frame", director.frames()},
          {"scene", layer ? layer->class_name() : ""},
          {"running", director.animating() && !director.ended()},
          {"ended", director.ended()},
          {"nodes", std::move(nodes)},
          {"flags", std::move(flags)},
          {"events", std::move(events)}};
}

}  // namespace hosts
