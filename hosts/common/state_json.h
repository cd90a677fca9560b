// The dump every host gives: the running screen's nodes, the progress flags and the recent events.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace hosts {

// One node as the dump shows it, positions in design units.
nlohmann::json node_json(engine::Node& node);

// The whole state; events are those taken from the log since the previous dump.
nlohmann::json state_json(nlohmann::json events);

}  // namespace hosts
