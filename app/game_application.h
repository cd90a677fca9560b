// The game's application object: configures the engine once, starts the music, shows the
// title, and pauses and resumes with the host activity.
#pragma once

#include "engine/application.h"

namespace casebook {

class GameApplication final : public engine::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override = default;

  bool application_did_finish_launching() override;
  void application_did_enter_background() override;
  void application_will_enter_foreground() override;
};

// The music that plays for the whole life of the process.
inline constexpr const char* background_music = "criminalmusic.mp3";

}  // namespace casebook
