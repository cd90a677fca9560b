// The search phase: items found by touch fly to the item bar, their icons fade, and two
// hints make the next item not yet found pulse.
#include <cstdio>

#include "cases/case_scene.h"
#include "engine/audio.h"

namespace casebook {

// The sprite and icon pointers are copied at the time of the call, while found points at the
// scene's own flag, so writing through it changes the member.
std::array<CaseScene::Item, 5> CaseScene::items() {
  return {{{clue_sprite_1, clue_icon_1, &found_clue_1},
           {clue_sprite_2, clue_icon_2, &found_clue_2},
           {clue_sprite_3, clue_icon_3, &found_clue_3},
           {clue_sprite_4, clue_icon_4, &found_clue_4},
           {evidence_sprite, evidence_icon, &found_evidence}}};
}

// The loop has no early exit, so one touch over two overlapping items finds both. busy stays 1
// until opacity() runs.
void CaseScene::item_hits() {
  for (const Item& item : items()) {
    if (!touched(item.sprite)) continue;
    busy = 1;
    *item.found = 1;
    engine::audio().play_effect(case_sounds::kFound);
    // The item takes 0.5 s to reach the icon, then 0.5 s unseen to the park point: 1.0 s in all,
    // the same delay that opacity() is given below.
    item.sprite->run_action(engine::sequence_of(engine::move_to(0.5, item.icon->position()),
                                                engine::hide(), engine::move_to(0.5, park_point)));
    found_effect =
        add_particles("found_effect", shared_files::kFoundParticles, item.sprite->position(), 5);
    if (item.sprite == evidence_sprite) {
      new_evidence_badge->run_action(
          engine::sequence_of(engine::scale_to(1, 1.0f), engine::scale_to(1, 0.0f)));
    }
    schedule_once("opacity", 1.0, [this] { opacity(); });
  }
}

// Goes over every found item, not just the latest; an icon faded earlier is simply set to 100
// again.
void CaseScene::opacity() {
  for (const Item& item : items()) {
    if (*item.found != 1) continue;
    busy = 0;
    item.icon->set_opacity(100);
  }
}

void CaseScene::hint_step() {
  if (!touched(hint_button)) return;
  engine::audio().play_effect(case_sounds::kFound);
  hints_left = hints_left - 1;
  char text[16];
  std::snprintf(text, sizeof text, "%d", hints_left);
  hint_label->set_text(text);

  // The order of items() decides: with only found_clue_1 at 1, clue_sprite_2 pulses. The return
  // ends the loop, so one press points at one item.
  for (const Item& item : items()) {
    if (*item.found == 1) continue;
    item.sprite->run_action(
        engine::sequence_of(engine::scale_to(0.5, 1.5f), engine::scale_to(0.5, 1.0f),
                            engine::scale_to(0.5, 1.5f), engine::scale_to(0.5, 1.0f)));
    hint_effect =
        add_particles("hint_effect", shared_files::kHintParticles, hint_label->position());
    hint_effect->run_action(engine::move_to(0.5, item.sprite->position()));
    return;
  }
}

}  // namespace casebook
