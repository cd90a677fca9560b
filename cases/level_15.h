// Case 15: the evidence jigsaw comes before the suspects. The evidence card opens the jigsaw;
// once its five parts are placed the two suspects come in, and the pick decides the case at
// once: the criminal brings the arrest button, the innocent one the no-match stamp.
#pragma once

#include <memory>

#include "cases/evidence_jigsaw.h"

namespace casebook {

class level_15 final : public JigsawCase {
 public:
  level_15() : JigsawCase("level_15", case_content(15)) {}
  static std::unique_ptr<level_15> create() { return engine::create_layer<level_15>(); }
  static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<level_15>(); }

  // The jigsaw is done: the board clears and both suspects slide in.
  void suspect_show();
  // Officer, jail and the criminal's card leave; solved banner, level button, flag 2.
  void level_casesolved() override;
  // The suspect's card and the title leave; failed banner and level button. The stamp stays.
  void level_casefailed() override;

 protected:
  // The board and parts, the no-match stamp, the arrest, officer and jail, the title.
  void add_suspect_sprites() override;
  // Evidence card, part pick, criminal card, suspect card, arrest, in this order.
  void suspect_taps() override;
  void jigsaw_completed() override;

 private:
  void open_jigsaw_tap();
  void arrest();
};

}  // namespace casebook
