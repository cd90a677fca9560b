// Case 9's suspect phase: the camera with its five photos, the choice and the verdict.
#include "cases/level_9.h"

#include <initializer_list>

#include "engine/audio.h"

namespace casebook {
namespace {

namespace sounds = case_sounds;
namespace at = case_points;
}  // namespace

level_9::level_9() : CaseScene("level_9", case_content(9)), photo(*case_content(9).photo) {}

std::array<engine::Sprite*, 5> level_9::photos() const {
  return {photo_sprite_1, photo_sprite_2, photo_sprite_3, photo_sprite_4, photo_sprite_5};
}

std::array<int*, 5> level_9::photos_seen() {
  return {&photo_seen_1, &photo_seen_2, &photo_seen_3, &photo_seen_4, &photo_seen_5};
}

void level_9::add_suspect_sprites() {
  camera_sprite = add_sprite("camera_sprite", photo.camera, design(kRightWing));
  camera_button = add_sprite("camera_button", photo.camera_button, design(kRightWing));
  camera_button->set_visible(false);
  // The first photo waits on the left, the other four on the right.
  photo_sprite_1 = add_sprite("photo_sprite_1", photo.photos[0], design(kLeftWing));
  photo_sprite_2 = add_sprite("photo_sprite_2", photo.photos[1], design(kRightWing));
  photo_sprite_3 = add_sprite("photo_sprite_3", photo.photos[2], design(kRightWing));
  photo_sprite_4 = add_sprite("photo_sprite_4", photo.photos[3], design(kRightWing));
  photo_sprite_5 = add_sprite("photo_sprite_5", photo.photos[4], design(kRightWing));
  // The match-found stamp is created like every case's, though it never comes on screen here.
  add_verdict_sprites();
  view_all_banner = add_sprite("view_all_banner", photo.banner, place_design(512, above_y), 1);
}

void level_9::suspect_taps() {
  camera_press();
  suspects_come_in();
  open_camera();
  pick_criminal_at_once();
  pick_suspect_at_once();
  arrest();
}

void level_9::camera_press() {
  if (!touched(camera_button)) return;
  engine::audio().play_effect(sounds::kTap);
  photo_count = photo_count + 1;
  if (photo_count > 5) return;
  const int k = photo_count - 1;
  const auto shots = photos();
  if (k > 0) park(shots[k - 1]);
  set_at(shots[k], photo.photo_point);
  *photos_seen()[k] = 1;
}

void level_9::suspects_come_in() {
  for (const int* seen : photos_seen())
    if (*seen != 1) return;
  photo_seen_1 = 2;
  park(camera_sprite);
  park(camera_button);
  slide(criminal_card, 0.5, at::kLeftCard);
  slide(suspect_card, 0.5, at::kRightCard);
  // The fifth photo was put on in this same touch: it never stays on screen.
  park(photo_sprite_5);
  park(view_all_banner);
}

void level_9::open_camera() {
  if (panel_opened != 0 || !touched(evidence_panel)) return;
  engine::audio().play_effect(sounds::kTap);
  panel_opened = 1;
  slide(view_all_banner, 0.5, photo.banner_point);
  park(evidence_panel);
  slide(camera_sprite, 0.5, photo.camera_point);
  slide(camera_button, 0.5, photo.camera_button_point);
}

void level_9::arrest() {
  arrest_tap({suspect_card, arrest_button, match_found_stamp, view_all_banner});
}

void level_9::level_casesolved() {
  close_solved_case({criminal_card});
}

void level_9::level_casefailed() {
  park(suspect_card);
  park(no_match_stamp);
  park(view_all_banner);
  show_outcome(failed_banner);
}
}  // namespace casebook
