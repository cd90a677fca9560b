#include "cases/case_scenes.h"

#include "cases/level_15.h"
#include "cases/level_16.h"
#include "cases/level_20.h"
#include "cases/level_9.h"
#include "cases/standard_cases.h"

namespace casebook {

std::unique_ptr<engine::Scene> case_scene(int case_number) {
  using Factory = std::unique_ptr<engine::Scene> (*)();
  static constexpr Factory factories[20] = {
      &level_1::scene,  &level_2::scene,  &level_3::scene,  &level_4::scene,  &level_5::scene,
      &level_6::scene,  &level_7::scene,  &level_8::scene,  &level_9::scene,  &level_10::scene,
      &level_11::scene, &level_12::scene, &level_13::scene, &level_14::scene, &level_15::scene,
      &level_16::scene, &level_17::scene, &level_18::scene, &level_19::scene, &level_20::scene};
  if (case_number < 1 || case_number > 20) return nullptr;
  return factories[case_number - 1]();
}

}  // namespace casebook
