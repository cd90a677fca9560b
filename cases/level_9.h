// Case 9, the photo case: after the search the evidence card opens a camera, five presses on
// its button show five photos one by one, and the fifth brings in the two suspects. Picking
// one gives the verdict at once: the arrest button, or the no-match stamp and the failed
// banner two seconds later. There is no magnifier, match panel or scan.
#pragma once

#include <array>
#include <memory>

#include "cases/case_scene.h"

namespace casebook {

class level_9 final : public CaseScene {
 public:
  level_9();
  static std::unique_ptr<level_9> create() { return engine::create_layer<level_9>(); }
  static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<level_9>(); }

  // The arrest has run its course: solved banner, level button, lock_var9 = 2.
  void level_casesolved() override;
  // The innocent suspect was picked: failed banner and level button.
  void level_casefailed() override;

  // Presses on camera_button so far.
  int photo_count = 0;
  // 1 once photo K was put on the camera; photo_seen_1 becomes 2 when the suspects come in.
  int photo_seen_1 = 0;
  int photo_seen_2 = 0;
  int photo_seen_3 = 0;
  int photo_seen_4 = 0;
  int photo_seen_5 = 0;

  engine::Sprite* camera_sprite = nullptr;
  engine::Sprite* photo_sprite_1 = nullptr;
  engine::Sprite* photo_sprite_2 = nullptr;
  engine::Sprite* photo_sprite_3 = nullptr;
  engine::Sprite* photo_sprite_4 = nullptr;
  engine::Sprite* photo_sprite_5 = nullptr;
  engine::Sprite* camera_button = nullptr;
  engine::Sprite* view_all_banner = nullptr;

 protected:
  // The camera, its button, the photos, the stamps, the arrest's sprites and the banner.
  void add_suspect_sprites() override;
  // Camera press, suspects in, evidence card, either card, arrest; in that order.
  void suspect_taps() override;

 private:
  // A press on the camera's button shows the next photo in place of the one before.
  void camera_press();
  // Once all five photos were seen: the camera goes and the two suspects come in.
  void suspects_come_in();
  // The evidence card opens the camera and the banner.
  void open_camera();
  // The arrest: officer and jail, the solved banner 3 s later.
  void arrest();

  std::array<engine::Sprite*, 5> photos() const;
  std::array<int*, 5> photos_seen();

  // The camera's files and places.
  const PhotoContent& photo;
};

}  // namespace casebook
