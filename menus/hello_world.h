// The title screen: background, a figure fading in and out, a spinning Play button.
#pragma once

#include <memory>

#include "app/screen.h"

namespace casebook {

class HelloWorld final : public Screen {
 public:
  HelloWorld() : Screen("HelloWorld") {}

  static std::unique_ptr<engine::Scene> scene();
  static std::unique_ptr<HelloWorld> create();

  bool init() override;
  void touches_began(const engine::TouchSet& touches) override;
  void touches_moved(const engine::TouchSet& touches) override;
  void touches_ended(const engine::TouchSet& touches) override;
  void back_key_pressed() override;
  // Play leads to case select.
  std::vector<std::string> load_groups_for_input() const override;

  engine::Sprite* title_bg = nullptr;
  engine::Sprite* title_figure = nullptr;
  engine::Sprite* play_button = nullptr;
};

}  // namespace casebook
