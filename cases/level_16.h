// Case 16: a standard case whose suspect phase sweeps sideways, brings the criminal's card
// back as the verdict arrives, and jails the card itself.
#pragma once

#include <memory>

#include "cases/case_scene.h"

namespace casebook {

class level_16 final : public CaseScene {
 public:
  level_16() : CaseScene("level_16", case_content(16)) {}
  static std::unique_ptr<level_16> create() { return engine::create_layer<level_16>(); }
  static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<level_16>(); }

  // Also takes the criminal's card away before the banner shows.
  void level_casesolved() override;

 protected:
  // A horizontal sweep at y 370 instead of the vertical one.
  const std::array<engine::Point, 8>& sweep_legs() const override;
  // At 9 s the card comes back on the left and the match panel leaves.
  void criminal_scan_started() override;
  // At 10 s the suspect's match panel leaves.
  void suspect_scan_started() override;
  // The card and the officer stand in place at once.
  void bring_officer() override;
};

}  // namespace casebook
