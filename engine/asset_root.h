// The folder every asset file is loaded from, by its bare file name.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Sets the folder (the host's --assets option, or the built-in default).
void set_asset_root(std::string folder);
const std::string& asset_root();

// Full path of an asset; empty for names that would leave the folder (absolute, "..").
std::string asset_path(std::string_view file);

}  // namespace engine
