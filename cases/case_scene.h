// The shape every case scene shares: the room with its five items and the item bar, the
// countdown, the hint counter, the suspect phase's sprites waiting off screen, the outcome
// steps and the touch handlers' frame. One case is one content row fed to this shape.
#pragma once

#include <array>
#include <initializer_list>

#include "app/screen.h"
#include "cases/case_content.h"

namespace casebook {

class CaseScene : public Screen {
 public:
  // class_name names the case ("level_1"); the row gives its content and, by its number,
  // its progress flag. The row must outlive the scene.
  CaseScene(const char* class_name, const CaseContent& row);
  ~CaseScene() override;

  // Set-up: the opening sound, the state, every sprite of the case, the countdown.
  bool init() override;
  // The touch steps in their order; moved only takes the point; ended asks for the switch.
  void touches_began(const engine::TouchSet& touches) override;
  void touches_moved(const engine::TouchSet& touches) override;
  void touches_ended(const engine::TouchSet& touches) override;
  // Back to the case select screen, at any moment.
  void back_key_pressed() override;
  // Any input may end the search: what every case and this one draw after it.
  std::vector<std::string> load_groups_for_input() const override;

  // The countdown, called by the repeating timer; the elapsed time is ignored.
  void tick(float elapsed);
  // Fades the bar icons of found items and lets item hits through again.
  void opacity();
  // Switches to the suspect phase once all five items are found.
  void transparant();
  // The magnifier's sweep over the scan panel; runs once per visit.
  void magnifire_scan();
  // The arrest has run its course: solved banner, level button, progress flag 2.
  virtual void level_casesolved();
  // The innocent suspect was scanned: failed banner and level button.
  virtual void level_casefailed();

  // State, 0 = not yet, 1 = done (see the touch steps for the exceptions).
  float time_left = 0;
  float minutes = 0;
  float seconds = 0;
  int panel_opened = 0;
  int criminal_picked = 0;
  int suspect_picked = 0;
  int busy = 0;
  int hints_left = 0;
  int scan_started = 0;
  int arrested = 0;
  int found_evidence = 0;
  int found_clue_1 = 0;
  int found_clue_2 = 0;
  int found_clue_3 = 0;
  int found_clue_4 = 0;
  // 1 once the countdown ran out: from then on only the level button and the back key act.
  int timed_out = 0;

  engine::Sprite* bg_sprite = nullptr;
  engine::Sprite* panel_sprite = nullptr;
  engine::ParticleSystem* found_effect = nullptr;
  engine::ParticleSystem* hint_effect = nullptr;
  engine::Label* hint_label = nullptr;
  engine::Sprite* hint_button = nullptr;
  engine::Label* timer_label = nullptr;
  engine::Sprite* evidence_sprite = nullptr;
  engine::Sprite* evidence_icon = nullptr;
  engine::Sprite* new_evidence_badge = nullptr;
  engine::Sprite* clue_sprite_1 = nullptr;
  engine::Sprite* clue_icon_1 = nullptr;
  engine::Sprite* clue_sprite_2 = nullptr;
  engine::Sprite* clue_icon_2 = nullptr;
  engine::Sprite* clue_sprite_3 = nullptr;
  engine::Sprite* clue_icon_3 = nullptr;
  engine::Sprite* clue_sprite_4 = nullptr;
  engine::Sprite* clue_icon_4 = nullptr;
  engine::Sprite* suspects_backdrop = nullptr;
  engine::Sprite* evidence_panel = nullptr;
  engine::Sprite* suspect_card = nullptr;
  engine::Sprite* criminal_card = nullptr;
  engine::Sprite* magnifier = nullptr;
  engine::Sprite* criminal_match_panel = nullptr;
  engine::Sprite* suspect_match_panel = nullptr;
  engine::Sprite* scan_panel = nullptr;
  engine::Sprite* match_type_sprite = nullptr;
  engine::Sprite* match_found_stamp = nullptr;
  engine::Sprite* no_match_stamp = nullptr;
  engine::Sprite* arrest_button = nullptr;
  engine::Sprite* officer_sprite = nullptr;
  engine::Sprite* jail_sprite = nullptr;
  engine::Sprite* solved_banner = nullptr;
  engine::Sprite* failed_banner = nullptr;
  engine::Sprite* level_button = nullptr;

 protected:
  // Where the cards and the match panels wait, left and right of the window.
  static constexpr engine::Point kLeftWing{left_wing_x, 384};
  static constexpr engine::Point kRightWing{right_wing_x, 384};

  // One of the five items, in item order: room sprite, bar icon, found-state.
  struct Item {
    engine::Sprite* sprite;
    engine::Sprite* icon;
    int* found;
  };
  // The five items in item order: hidden objects 1 to 4, then the key evidence.
  std::array<Item, 5> items();

  // Creates the suspect phase's sprites after the suspect card: the standard match panels,
  // scan panel, magnifier, stamps, arrest button, officer, jail and match type.
  virtual void add_suspect_sprites();
  // The verdict's sprites, waiting out of view: the match-found stamp (unless left out), the
  // no-match stamp, the arrest button, the officer and the jail.
  void add_verdict_sprites(bool with_match_found_stamp = true);
  // Touch-began step after the hint: the suspect phase's taps.
  virtual void suspect_taps();

  // Level button: back to the case select screen once an outcome shows it.
  void level_button_step();
  // Item hits: every item under the touch flies to the bar (only while not busy).
  void item_hits();
  // Hint: the first item not found pulses and a sparkle flies to it.
  void hint_step();

  // The standard suspect phase's taps, in their order: the evidence card brings the
  // suspects, a card starts the scan of that suspect, the arrest closes the case.
  void evidence_panel_tap();
  void criminal_card_tap();
  void suspect_card_tap();
  // The common start of either card tap: both cards leave, the picked one's match panel, the
  // scan panel, the match type and the magnifier come in, and the sweep is asked for.
  void start_scan(engine::Node* picked, engine::Point picked_wing, engine::Node* other,
                  engine::Point other_wing, engine::Node* match_panel);

  // The steps a case may do its own way; the standard ones are below.
  // The magnifier's eight legs over the scan panel.
  virtual const std::array<engine::Point, 8>& sweep_legs() const;
  // After the criminal's scan has been asked for, before the verdict stamp starts.
  virtual void criminal_scan_started() {}
  // After the suspect's scan and its verdict have been started.
  virtual void suspect_scan_started() {}
  // The arrest's middle, once the scan's sprites are parked: the officer comes in (over the
  // criminal's portrait where the row asks for it).
  virtual void bring_officer();
  // The arrest button's tap, taken once in every case: the tap sound, then `leaving` parked in
  // order, then the jail.
  void arrest_tap(std::initializer_list<engine::Node*> leaving);
  // The arrest's close, in every case: the officer comes, the jail drops at the row's pace
  // with the row's sounds, and the case is solved 3 s later.
  void jail_the_culprit();
  // The verdict at the pick, without a scan (cases 9 and 15): the criminal's card sends the
  // other away and brings the arrest button; the innocent's brings the no-match stamp and
  // the failed banner 2 s later.
  void pick_criminal_at_once();
  void pick_suspect_at_once();
  // A solved case's last step: officer, jail and what stood in the jail leave, the solved
  // banner and the level button show, and the flag becomes 2.
  void close_solved_case(std::initializer_list<engine::Node*> jailed);
  // Shows an outcome banner with the level button under it.
  void show_outcome(engine::Node* banner) const;

  // True while neither suspect has been picked: one suspect per case.
  bool card_pickable() const { return criminal_picked == 0 && suspect_picked == 0; }

  // A design point as a window point.
  engine::Point design(engine::Point p) const { return place_design(p.x, p.y); }
  // Moves a node at once to a design point.
  void set_at(engine::Node* node, engine::Point design_point) const;
  // Takes a node out of view, to park_point.
  void park(engine::Node* node) const { node->set_position(park_point); }
  // Starts a move-to of that length to a design point.
  void slide(engine::Node* node, double duration, engine::Point design_point) const;
  // Starts a delay followed by a move-to to a design point.
  void slide_later(engine::Node* node, double wait, double duration,
                   engine::Point design_point) const;

  // The case's content row and its progress flag.
  const CaseContent& content;
  int& progress;

 private:
  // Set-up's sprites before the suspect phase's middle (room, bar, hint, backdrop, cards).
  void add_room_and_cards();
  // Set-up's sprites after it (banners, level button, countdown label).
  void add_outcome_sprites();
};

}  // namespace casebook
