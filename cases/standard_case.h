// The standard case: the case scene shape as it stands, fed by its content row. Every row of
// the standard kind plays through it, named "level_N" after its number, so a new standard
// case is one more row of the content table and one more name at the end of this file.
#pragma once

#include <memory>

#include "cases/case_scene.h"

namespace casebook {

class StandardCase : public CaseScene {
 public:
  // The row must outlive the scene (the content table's rows do).
  explicit StandardCase(const CaseContent& row);
  // A new scene holding the standard case of that row.
  static std::unique_ptr<engine::Scene> scene(const CaseContent& row);
};

// A standard case under its own class name: level_N is the standard case of row N.
template <int N>
class StandardCaseNamed final : public StandardCase {
 public:
  StandardCaseNamed() : StandardCase(case_content(N)) {}
  static std::unique_ptr<StandardCaseNamed> create() {
    return engine::create_layer<StandardCaseNamed>();
  }
  static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<StandardCaseNamed>(); }
};

using level_1 = StandardCaseNamed<1>;
using level_2 = StandardCaseNamed<2>;
using level_3 = StandardCaseNamed<3>;
using level_4 = StandardCaseNamed<4>;
using level_5 = StandardCaseNamed<5>;
using level_6 = StandardCaseNamed<6>;
using level_7 = StandardCaseNamed<7>;
using level_8 = StandardCaseNamed<8>;
using level_10 = StandardCaseNamed<10>;
using level_11 = StandardCaseNamed<11>;
using level_12 = StandardCaseNamed<12>;
using level_13 = StandardCaseNamed<13>;
using level_14 = StandardCaseNamed<14>;
using level_17 = StandardCaseNamed<17>;
using level_18 = StandardCaseNamed<18>;
using level_19 = StandardCaseNamed<19>;

}  // namespace casebook
