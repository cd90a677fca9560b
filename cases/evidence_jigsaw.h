// The evidence jigsaw of cases 15 and 20: the evidence torn into five parts. Each part is
// shown twice: its target, invisible in its place on the board until the part is placed, and
// a loose copy the player drags. A touch picks the loose part under it, moving the touch
// carries the picked part by its centre, and releasing it over its own place puts it there.
#pragma once

#include <array>

#include "cases/case_scene.h"

namespace casebook {

class JigsawCase : public CaseScene {
 public:
  // The row must have jigsaw content.
  JigsawCase(const char* class_name, const CaseContent& row);

  // Drag: the picked part's centre follows the finger.
  void touches_moved(const engine::TouchSet& touches) override;
  // Drop: the picked part snaps when it overlaps its own place; the fifth snap completes the
  // jigsaw, once. Then the switch is asked for and the touch point logged, as in every case.
  void touches_ended(const engine::TouchSet& touches) override;

  // Part K: 1 while it is the picked part (at most one is); 1 once placed, and part_placed_1
  // becomes 2 when the jigsaw is completed, so completion is acted on once.
  int part_selected_1 = 0;
  int part_selected_2 = 0;
  int part_selected_3 = 0;
  int part_selected_4 = 0;
  int part_selected_5 = 0;
  int part_placed_1 = 0;
  int part_placed_2 = 0;
  int part_placed_3 = 0;
  int part_placed_4 = 0;
  int part_placed_5 = 0;

  engine::Sprite* part_target_1 = nullptr;
  engine::Sprite* part_target_2 = nullptr;
  engine::Sprite* part_target_3 = nullptr;
  engine::Sprite* part_target_4 = nullptr;
  engine::Sprite* part_target_5 = nullptr;
  engine::Sprite* loose_part_1 = nullptr;
  engine::Sprite* loose_part_2 = nullptr;
  engine::Sprite* loose_part_3 = nullptr;
  engine::Sprite* loose_part_4 = nullptr;
  engine::Sprite* loose_part_5 = nullptr;
  engine::Sprite* jigsaw_title = nullptr;

 protected:
  // One part: its target on the board, its loose copy, its two flags.
  struct Part {
    engine::Sprite* target;
    engine::Sprite* loose;
    int* selected;
    int* placed;
  };
  // The five parts in order.
  std::array<Part, 5> parts();

  // Creates the board (in the scan panel's role), the five targets (invisible) and the five
  // loose parts, all waiting on the right wing.
  void add_jigsaw_sprites();
  // Creates the title, waiting above the screen.
  void add_jigsaw_title();
  // Shows the board, the targets in their places and the loose parts at their start points.
  void lay_out_jigsaw();
  // Touch-began step: the loose part under the touch becomes the picked one; where loose
  // parts overlap, the highest-numbered one wins.
  void part_pick();
  // Takes the targets and the title off the board once the jigsaw is done.
  void clear_jigsaw();
  // Run once, by the touch end that placed the fifth part.
  virtual void jigsaw_completed() = 0;

  const JigsawContent& jigsaw;

 private:
  // The picked part, released: placed when its box overlaps its own place's box.
  void part_drop();
};

}  // namespace casebook
