// Case 20: the evidence jigsaw stands in for the scan. The evidence card brings in the two
// suspects; either card opens the same jigsaw, and once its five parts are placed the rebuilt
// evidence shows beside the chosen suspect with the verdict: match and the arrest for the
// criminal, no match and the failed banner for the innocent one.
#pragma once

#include <memory>

#include "cases/evidence_jigsaw.h"

namespace casebook {

class level_20 final : public JigsawCase {
 public:
  level_20() : JigsawCase("level_20", case_content(20)) {}
  static std::unique_ptr<level_20> create() { return engine::create_layer<level_20>(); }
  static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<level_20>(); }

  // The jigsaw is done and the criminal was chosen: the match and the arrest button.
  void suspect_show1();
  // The jigsaw is done and the innocent suspect was chosen: no match, then the failed banner.
  void suspect_show2();
  // Officer, jail and the criminal's card leave; solved banner, level button, flag 2.
  void level_casesolved() override;
  // The suspect's card, the stamp and the evidence leave; failed banner and level button.
  void level_casefailed() override;

  engine::Sprite* full_evidence_sprite = nullptr;

 protected:
  // The board and parts, the full evidence, both stamps, arrest, officer, jail, the title.
  void add_suspect_sprites() override;
  // Evidence card, part pick, criminal card, suspect card, arrest, in this order.
  void suspect_taps() override;
  void jigsaw_completed() override;

 private:
  void evidence_card_tap();
  void criminal_pick();
  void suspect_pick();
  // Either card: the jigsaw shows at once and both cards slide out.
  void open_jigsaw();
  // The verdict's start: the board with the rebuilt evidence on the right, the rest cleared.
  void show_evidence();
  void arrest();
};

}  // namespace casebook
