#include "cases/case_scenes.h"

#include "cases/case_content.h"
#include "cases/level_15.h"
#include "cases/level_16.h"
#include "cases/level_20.h"
#include "cases/level_9.h"
#include "cases/standard_case.h"

namespace casebook {

std::unique_ptr<engine::Scene> case_scene(int case_number) {
  if (case_number < 1 || case_number > kCaseCount) return nullptr;
  const CaseContent& row = case_content(case_number);
  // Each kind but the standard one is the mechanism of one case, played by that case's class.
  switch (row.kind) {
    case CaseKind::standard:
      return StandardCase::scene(row);
    case CaseKind::side_sweep:
      return level_16::scene();
    case CaseKind::photo:
      return level_9::scene();
    case CaseKind::jigsaw_first:
      return level_15::scene();
    case CaseKind::jigsaw_after_choice:
      return level_20::scene();
  }
  return nullptr;
}

}  // namespace casebook
