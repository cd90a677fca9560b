// Picking, dragging and placing the five parts of the evidence jigsaw.
#include "cases/evidence_jigsaw.h"

#include <string>

#include "engine/audio.h"

namespace casebook {

// value() throws when the row holds no jigsaw, so this class can only be built on a row that has
// one.
JigsawCase::JigsawCase(const char* class_name, const CaseContent& row)
    : CaseScene(class_name, row), jigsaw(row.jigsaw.value()) {}

// The sprite pointers are copied but the flags are passed by address, so writes through a Part
// change the members. Call it only after add_jigsaw_sprites, or the copied pointers are null.
std::array<JigsawCase::Part, 5> JigsawCase::parts() {
  return {{{part_target_1, loose_part_1, &part_selected_1, &part_placed_1},
           {part_target_2, loose_part_2, &part_selected_2, &part_placed_2},
           {part_target_3, loose_part_3, &part_selected_3, &part_placed_3},
           {part_target_4, loose_part_4, &part_selected_4, &part_placed_4},
           {part_target_5, loose_part_5, &part_selected_5, &part_placed_5}}};
}

void JigsawCase::add_jigsaw_sprites() {
  const engine::Point wing = place_design(right_wing_x, 384);
  scan_panel = add_sprite("scan_panel", jigsaw.board, wing);
  engine::Sprite** targets[5] = {&part_target_1, &part_target_2, &part_target_3, &part_target_4,
                                 &part_target_5};
  engine::Sprite** loose[5] = {&loose_part_1, &loose_part_2, &loose_part_3, &loose_part_4,
                               &loose_part_5};
  // Target and loose part share one image. The target stays hidden until part_drop shows it in
  // place of the loose part.
  for (int k = 0; k < 5; ++k) {
    const std::string number = std::to_string(k + 1);
    *targets[k] = add_sprite("part_target_" + number, jigsaw.parts[k], wing);
    (*targets[k])->set_visible(false);
  }
  for (int k = 0; k < 5; ++k)
    *loose[k] = add_sprite("loose_part_" + std::to_string(k + 1), jigsaw.parts[k], wing);
}

void JigsawCase::add_jigsaw_title() {
  jigsaw_title = add_sprite("jigsaw_title", jigsaw.title, place_design(512, above_y), 1);
}

void JigsawCase::lay_out_jigsaw() {
  set_at(scan_panel, jigsaw.board_point);
  int k = 0;
  for (const Part& part : parts()) {
    set_at(part.target, jigsaw.targets[k]);
    set_at(part.loose, jigsaw.starts[k]);
    ++k;
  }
}

// If parts overlap under the touch, the last in order wins: touching 2 and 4 leaves only 4
// selected.
void JigsawCase::part_pick() {
  const std::array<Part, 5> all = parts();
  for (const Part& part : all) {
    if (!touched(part.loose)) continue;
    engine::audio().play_effect(case_sounds::kPick);
    for (const Part& other : all) *other.selected = 0;
    *part.selected = 1;
  }
}

void JigsawCase::touches_moved(const engine::TouchSet& touches) {
  take_touch(touches);
  for (const Part& part : parts())
    if (*part.selected == 1) part.loose->set_position(touch_point);
}

void JigsawCase::part_drop() {
  for (const Part& part : parts()) {
    if (*part.selected != 1) continue;
    // Any overlap with the part's own target is enough. The visible target then gives the exact
    // position, so the loose part needs no snapping.
    if (!part.loose->bounding_box().intersects(part.target->bounding_box())) continue;
    *part.selected = 0;
    part.target->set_visible(true);
    park(part.loose);
    *part.placed = 1;
  }
}

void JigsawCase::touches_ended(const engine::TouchSet& touches) {
  take_touch(touches);
  // Runs before the check below, so the release that places the fifth part also completes the
  // jigsaw.
  part_drop();
  if (part_placed_1 == 1 && part_placed_2 == 1 && part_placed_3 == 1 && part_placed_4 == 1 &&
      part_placed_5 == 1) {
    // The value 2 makes the check fail from now on, so jigsaw_completed runs once.
    part_placed_1 = 2;
    jigsaw_completed();
  }
  schedule_once("transparant", 4.0, [this] { transparant(); });
  log_touch_point();
}

// Parks the targets only, as part_drop has already parked each placed loose part. The title must
// have been created by then.
void JigsawCase::clear_jigsaw() {
  for (const Part& part : parts()) park(part.target);
  park(jigsaw_title);
}

}  // namespace casebook
